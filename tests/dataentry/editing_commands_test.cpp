// The data-entry frame's editing commands driven through their menu items
// and the grids: cut, copy, paste, delete, suppress, recover, duplicate and
// replicate through the deposit table, the filter dialog, and the refusal of
// a row that finds no free record.
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <set>

#include "data_frame_fixture.h"
#include "dataentry/core/deposit.h"
#include "model/tables.h"
#include "platform/db_filter_dialog.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "platform/modal.h"
#include "shell/core/document_state.h"
#include "support/entity_tables.h"
#include "support/small_schools.h"

using namespace model;
using platform::Answer;
using platform::DbfCursor;
using testsupport::DataFrameTest;

namespace {

using testsupport::Ids;

bool SinRepetidos(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return std::adjacent_find(v.begin(), v.end()) == v.end();
}

using testsupport::LineasEnUso;

}  // namespace

TEST_F(DataFrameTest, PastingTwiceGivesNewRecordsEachTime) {
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  DbfCursor& t = M().TablaAsig;
  EXPECT_FALSE(F().MCopiar->isEnabled());
  Click(g, 0, Qt::ControlModifier);
  Click(g, 1, Qt::ControlModifier);
  ASSERT_EQ(g->selectedRows().size(), 2u);
  EXPECT_TRUE(F().MCopiar->isEnabled());
  EXPECT_TRUE(F().MCortar->isEnabled());
  const std::string a = Column(g, "ASIG")[0], b = Column(g, "ASIG")[1];

  F().MCopiar->trigger();
  EXPECT_TRUE(F().MPegar->isEnabled());
  // The selection stays after a copy.
  EXPECT_EQ(g->selectedRows().size(), 2u);
  const int filas = t.recordCount(), lineas = LineasEnUso();
  F().MPegar->trigger();
  F().MPegar->trigger();
  EXPECT_EQ(t.recordCount(), filas + 4);
  EXPECT_EQ(LineasEnUso(), lineas + 4);
  const std::vector<int> ids = Ids(t);
  EXPECT_TRUE(SinRepetidos(ids));
  // Every row is its own line in memory.
  int copias = 0;
  for (int id : ids) {
    EXPECT_EQ(LineasAsig[id].Id, id);
    const std::string asig = LineasAsig[id].ASIG;
    copias += asig == a || asig == b;
  }
  EXPECT_GE(copias, 6);
  EXPECT_EQ(shell::ArchivoModificado, 1);
}

TEST_F(DataFrameTest, SuppressedLineComesBackAndCutDisablesRecovery) {
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  DbfCursor& t = M().TablaAsig;
  const int dib = school.lineaVariasAulas;
  Click(g, RowOf(g, "ASIG", "DIB"));
  const int filas = t.recordCount();
  EXPECT_FALSE(F().MRecuperarLinea->isEnabled());
  F().MSuprimirLinea->trigger();
  EXPECT_EQ(t.recordCount(), filas - 1);
  EXPECT_EQ(RowOf(g, "ASIG", "DIB"), -1);
  EXPECT_EQ(LineasAsig[dib].Id, SinValor);
  EXPECT_TRUE(F().MRecuperarLinea->isEnabled());

  F().MRecuperarLinea->trigger();
  EXPECT_EQ(t.recordCount(), filas);
  const int fila = RowOf(g, "ASIG", "DIB");
  ASSERT_NE(fila, -1);
  ASSERT_TRUE(M().TablaAsig.gotoRow(static_cast<uint32_t>(g->dataModel()->tableRow(fila))));
  const int id = t.asInt("ID");
  EXPECT_STREQ(LineasAsig[id].ASIG, "DIB");
  EXPECT_STREQ(LineasAsig[id].AULA[1], "A2");
  EXPECT_TRUE(SinRepetidos(Ids(t)));

  // A cut fills the deposit anew: nothing is given back after it.
  Click(g, 0, Qt::ControlModifier);
  F().MCortar->trigger();
  EXPECT_FALSE(F().MRecuperarLinea->isEnabled());
  EXPECT_FALSE(F().MCortar->isEnabled());
  EXPECT_TRUE(F().MPegar->isEnabled());
  EXPECT_TRUE(g->selectedRows().empty());
  EXPECT_EQ(t.recordCount(), filas - 1);
}

TEST_F(DataFrameTest, CopyWithoutSelectionEmptiesTheDepositAndDeleteTakesTheRows) {
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  DbfCursor& t = M().TablaAsig;
  Click(g, 2, Qt::ControlModifier);
  F().Copiar();
  ASSERT_EQ(F().TablaDeposito->recordCount(), 1);
  // A plain click empties the selection and switches the selection commands off.
  Click(g, 3);
  EXPECT_TRUE(g->selectedRows().empty());
  EXPECT_FALSE(F().MCopiar->isEnabled());
  EXPECT_FALSE(F().MBorrar->isEnabled());
  F().Copiar();
  EXPECT_EQ(F().TablaDeposito->recordCount(), 0);
  EXPECT_TRUE(F().MPegar->isEnabled());
  const int filas = t.recordCount();
  F().Pegar();
  EXPECT_EQ(t.recordCount(), filas);

  // Delete: the rows go, and so do their lines; the deposit keeps nothing.
  Click(g, 0, Qt::ControlModifier);
  Click(g, 1, Qt::ControlModifier);
  std::vector<int> borradas;
  for (const platform::DbfBookmark& b : g->selectedRows()) borradas.push_back(std::atoi(t.textAt(b.row, t.fieldIndex("ID")).c_str()));
  shell::ArchivoModificado = 0;
  F().MBorrar->trigger();
  EXPECT_EQ(t.recordCount(), filas - 2);
  for (int id : borradas) EXPECT_EQ(LineasAsig[id].Id, SinValor);
  EXPECT_EQ(F().TablaDeposito->recordCount(), 0);
  EXPECT_FALSE(F().MPegar->isEnabled());
  EXPECT_FALSE(F().MRecuperarLinea->isEnabled());
  EXPECT_EQ(shell::ArchivoModificado, 1);
}

TEST_F(DataFrameTest, ReplicatingALineMakesOneCopyPerOtherEntity) {
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  DbfCursor& t = M().TablaAsig;
  struct Caso {
    const char* asig;
    const char* prof;
    QAction* dataentry::TMarcoDatos::*accion;
    const char* campo;
    std::set<std::string> nuevos;
  };
  const Caso casos[] = {
      // The "*" line goes to every real teacher.
      {"MUS", "*", &dataentry::TMarcoDatos::MReplicarLineaProfes, "PROF", {"PR1", "PR2", "PR3", "PR4"}},
      // A teacher of the line's abbreviation gets none.
      {"ETI", "PR3", &dataentry::TMarcoDatos::MReplicarLineaProfes, "PROF", {"PR1", "PR2", "PR4"}},
      {"REL", "PR4", &dataentry::TMarcoDatos::MReplicarLineaGrupos, "GRUP", {"1B"}},
  };
  for (const Caso& c : casos) {
    const int filas = t.recordCount();
    Click(g, RowOf(g, "ASIG", c.asig));
    ASSERT_TRUE(F().MReplicarLinea->isEnabled());
    (F().*c.accion)->trigger();
    std::multiset<std::string> hechos;
    for (int id : Ids(t))
      if (std::string(LineasAsig[id].ASIG) == c.asig && std::string(LineasAsig[id].PROF) != c.prof &&
          std::string(c.campo) == "PROF")
        hechos.insert(LineasAsig[id].PROF);
      else if (std::string(LineasAsig[id].ASIG) == c.asig && std::string(c.campo) == "GRUP" &&
               std::string(LineasAsig[id].GRUP) != "1A")
        hechos.insert(LineasAsig[id].GRUP);
    EXPECT_EQ(std::set<std::string>(hechos.begin(), hechos.end()), c.nuevos) << c.asig;
    EXPECT_EQ(hechos.size(), c.nuevos.size()) << c.asig;
    EXPECT_EQ(t.recordCount(), filas + static_cast<int>(c.nuevos.size())) << c.asig;
  }
  EXPECT_TRUE(SinRepetidos(Ids(t)));
}

TEST_F(DataFrameTest, DepositFollowsTheStructureOfTheTableCopied) {
  Open();
  platform::DbGrid* n = F().DBGridNomAsg;
  Click(n, 0, Qt::ControlModifier);
  F().Copiar();
  EXPECT_EQ(F().TablaDeposito->fieldCount(), M().TablaNomAsg.fieldCount());
  ASSERT_EQ(F().TablaDeposito->recordCount(), 1);

  // On the lines the deposit of names is another structure: nothing pastes.
  Tab(F().TabAsig);
  const int filas = M().TablaAsig.recordCount();
  EXPECT_TRUE(F().DepositoDistinto());
  F().Pegar();
  F().RecuperarLinea();
  EXPECT_EQ(M().TablaAsig.recordCount(), filas);
  // A copy there makes the deposit again with the fields of the lines.
  Click(F().DBGridAsig, 0, Qt::ControlModifier);
  F().Copiar();
  EXPECT_FALSE(F().DepositoDistinto());
  EXPECT_EQ(F().TablaDeposito->fieldCount(), M().TablaAsig.fieldCount());
  EXPECT_EQ(F().TablaDeposito->fieldDef(3).name, "ASIG");
  F().Pegar();
  EXPECT_EQ(M().TablaAsig.recordCount(), filas + 1);
}

TEST_F(DataFrameTest, ARowThatFindsNoFreeRecordIsRefused) {
  struct Caso {
    const char* nombre;
    std::function<void(dataentry::TMarcoDatos&)> preparar;
    std::function<void(dataentry::TMarcoDatos&)> orden;
  };
  const Caso casos[] = {
      {"pegar", [](dataentry::TMarcoDatos& f) { f.Copiar(); }, [](dataentry::TMarcoDatos& f) { f.Pegar(); }},
      {"recuperar", [](dataentry::TMarcoDatos& f) { f.SuprimirLinea(false); },
       [](dataentry::TMarcoDatos& f) { f.RecuperarLinea(); }},
      {"replicar", [](dataentry::TMarcoDatos&) {}, [](dataentry::TMarcoDatos& f) { f.ReplicarLinea(1); }},
  };
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  DbfCursor& t = M().TablaAsig;
  for (const Caso& c : casos) {
    Click(g, 0);
    Click(g, 0, Qt::ControlModifier);
    c.preparar(F());
    // Every line record in use.
    std::vector<int> libres;
    for (int l = 0; l < MaxLineasAsig; ++l)
      if (LineasAsig[l].Id == SinValor) {
        LineasAsig[l].Id = l;
        libres.push_back(l);
      }
    const int filas = t.recordCount();
    const size_t cajas = ui->boxes.size();
    c.orden(F());
    EXPECT_EQ(t.recordCount(), filas) << c.nombre;
    EXPECT_TRUE(SinRepetidos(Ids(t))) << c.nombre;
    ASSERT_EQ(ui->boxes.size(), cajas + 1) << c.nombre;
    // The translated message with the table's capacity in its placeholder.
    EXPECT_NE(ui->boxes.back().text.find("registro libre"), std::string::npos) << c.nombre;
    EXPECT_NE(ui->boxes.back().text.find("10000"), std::string::npos) << c.nombre;
    for (int l : libres) LineasAsig[l].Id = SinValor;
  }
}

TEST_F(DataFrameTest, DuplicateAndInsertLine) {
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  DbfCursor& t = M().TablaAsig;
  const int filas = t.recordCount();
  Click(g, RowOf(g, "ASIG", "DIB"));
  F().MDuplicarLinea->trigger();
  EXPECT_EQ(t.recordCount(), filas + 1);
  int dib = 0;
  for (int id : Ids(t)) dib += std::string(LineasAsig[id].ASIG) == "DIB";
  EXPECT_EQ(dib, 2);
  EXPECT_TRUE(SinRepetidos(Ids(t)));

  // A new row takes the number of the row it comes before.
  Click(g, 2);
  const int n = t.asInt("N");
  F().MInsertar->trigger();
  EXPECT_EQ(t.asInt("N"), n);
  EXPECT_EQ(g->currentField(), "EDIFICIO");
}

// Every line suppressed: Insertar still gives a new row; a new row nothing
// was typed into is dropped when the tables are stored or the tab is left
// (no blank line is stored),
// and the lines tab shown again opens one new row; what is typed into it
// becomes a line.
TEST_F(DataFrameTest, AnEmptiedLinesTableTakesNewRowsAndStoresOnlyTypedOnes) {
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  DbfCursor& t = M().TablaAsig;
  for (int i = 0; i < 100 && t.recordCount() > 0; ++i) {
    Click(g, 0);
    F().MSuprimirLinea->trigger();
  }
  ASSERT_EQ(t.recordCount(), 0);
  ASSERT_EQ(LineasEnUso(), 0);

  g->setFocus();
  F().MInsertar->trigger();
  EXPECT_EQ(t.state(), platform::DbfState::Insert);
  EXPECT_EQ(g->dataModel()->rowCount(), 1);

  // Storing the tables in memory, as saving does, stores no line either.
  F().GuardarTablasEnMemoria();
  EXPECT_EQ(LineasEnUso(), 0);

  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    Tab(F().TabGrupos);
    EXPECT_EQ(LineasEnUso(), 0);
    EXPECT_EQ(t.recordCount(), 0);
    Tab(F().TabAsig);
    EXPECT_EQ(t.state(), platform::DbfState::Insert);
    EXPECT_FALSE(t.modified());
    EXPECT_EQ(g->dataModel()->rowCount(), 1);
  }

  QApplication::setActiveWindow(&F());
  g->setFocus();
  TypeInto(g, 0, "ASIG", "DIB");
  Tab(F().TabGrupos);
  EXPECT_EQ(LineasEnUso(), 1);
  Tab(F().TabAsig);
  EXPECT_EQ(t.state(), platform::DbfState::Browse);
  EXPECT_EQ(Column(g, "ASIG"), std::vector<std::string>{"DIB"});
}

TEST_F(DataFrameTest, FilterDialogAndFilterBarExcludeEachOther) {
  Open();
  Tab(F().TabAsig);
  DbfCursor& t = M().TablaAsig;
  ASSERT_TRUE(F().MFiltro->isEnabled());
  {
    platform::ScopedModalDriver driver([](QDialog& d) {
      static_cast<platform::DbFilterForm&>(d).setValue("ASIG", "mat");
      return static_cast<int>(QDialog::Accepted);
    });
    F().MFiltro->trigger();
  }
  EXPECT_EQ(Column(F().DBGridAsig, "ASIG"), (std::vector<std::string>{"MAT", "MAT"}));
  // The lines keep the numbers they have among all lines.
  EXPECT_EQ(Column(F().DBGridAsig, "N"), (std::vector<std::string>{"11", "12"}));
  EXPECT_TRUE(F().Draw3D8->isHidden());
  EXPECT_TRUE(F().DBGridAsigIButton->isEnabled());
  EXPECT_EQ(ui->boxes.back().text, "Filtro activado");

  {
    platform::ScopedModalDriver driver([](QDialog& d) {
      d.findChild<QAbstractButton*>("NewSearchBtn")->click();
      return static_cast<int>(QDialog::Accepted);
    });
    F().DBGridAsigIButton->click();
  }
  EXPECT_TRUE(t.recordFilter().empty());
  EXPECT_EQ(t.recordCount(), static_cast<int>(Column(F().DBGridAsig, "ASIG").size()));
  EXPECT_FALSE(F().Draw3D8->isHidden());
  EXPECT_FALSE(F().DBGridAsigIButton->isEnabled());
  EXPECT_EQ(ui->boxes.back().text, "Filtro desactivado");
}
