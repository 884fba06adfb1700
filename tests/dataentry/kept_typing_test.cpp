// What the user types into the frame stays where it was typed: a name in
// use goes only after the in-use question, every new row has a record of its
// own, the commands act on the row the user sees, a moved line keeps its
// conditions, and a rename or an emptied abbreviation never leaves a line
// pointing at nothing.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstring>

#include "data_frame_fixture.h"
#include "frame_template.h"
#include "model/availability.h"
#include "model/data_preparation.h"
#include "model/lookups.h"
#include "model/tables.h"
#include "platform/db_controls.h"
#include "platform/db_lookup.h"
#include "platform/db_grid.h"
#include "platform/db_navigator.h"
#include "platform/dbf_item_model.h"
#include "shell/core/app_state.h"
#include "shell/core/document_state.h"
#include "support/entity_tables.h"
#include "support/grid_typing.h"

using namespace model;
using platform::Answer;
using platform::DbfCursor;
using testsupport::DataFrameTest;

namespace {

using testsupport::Ids;

int LineasCon(const char* asig) {
  int n = 0;
  for (int l = 0; l < NumLineasAsig; ++l) n += LineasAsig[l].Id != SinValor && std::strcmp(LineasAsig[l].ASIG, asig) == 0;
  return n;
}

}  // namespace

// Every way of taking a subject name away asks the in-use question first;
// No takes nothing away.
TEST_F(DataFrameTest, ANameInUseGoesOnlyAfterTheQuestion) {
  struct Caso {
    const char* nombre;
    std::function<void(dataentry::TMarcoDatos&)> orden;
    bool teclado;     // the keyboard's own question comes first
    const char* asig;  // a name answered Yes (all are answered No first)
  };
  const Caso casos[] = {
      {"cortar", [](dataentry::TMarcoDatos& f) { f.MCortar->trigger(); }, false, "LEN"},
      {"borrar", [](dataentry::TMarcoDatos& f) { f.MBorrar->trigger(); }, false, "ING"},
      {"suprimir", [](dataentry::TMarcoDatos& f) { f.MSuprimirLinea->trigger(); }, false, "CIE"},
      {"teclado",
       [](dataentry::TMarcoDatos& f) {
         f.DBGridNomAsg->setFocus();
         QTest::keyClick(f.DBGridNomAsg, Qt::Key_Delete, Qt::ControlModifier);
       },
       true, "EF"},
  };
  Open();
  platform::DbGrid* g = F().DBGridNomAsg;
  for (const Caso& c : casos) {
    for (Answer respuesta : {Answer::No, Answer::Yes}) {
      const char* asig = respuesta == Answer::No ? "MAT" : c.asig;
      const int fila = RowOf(g, "ABREV", asig);
      ASSERT_NE(fila, -1) << c.nombre << " " << asig;
      const int filas = M().TablaNomAsg.recordCount(), lineas = LineasCon(asig);
      ASSERT_GT(lineas, 0);
      Click(g, fila);
      Click(g, fila, Qt::ControlModifier);
      ui->answers.clear();
      if (c.teclado) ui->answers.push_back(Answer::Yes);
      ui->answers.push_back(respuesta);
      const size_t cajas = ui->boxes.size();
      c.orden(F());
      bool preguntado = false;
      for (size_t b = cajas; b < ui->boxes.size(); ++b)
        preguntado = preguntado || ui->boxes[b].text.find("Hay asignaturas que usan este nombre") != std::string::npos;
      EXPECT_TRUE(preguntado) << c.nombre;
      if (respuesta == Answer::No) {
        EXPECT_EQ(M().TablaNomAsg.recordCount(), filas) << c.nombre;
        EXPECT_NE(RowOf(g, "ABREV", asig), -1) << c.nombre;
        EXPECT_EQ(LineasCon(asig), lineas) << c.nombre;
      } else {
        EXPECT_EQ(M().TablaNomAsg.recordCount(), filas - 1) << c.nombre;
        EXPECT_EQ(RowOf(g, "ABREV", asig), -1) << c.nombre;
        EXPECT_EQ(LineasCon(asig), 0) << c.nombre;
      }
      Click(g, 0);
    }
  }
}

// Rows inserted one after the other, nothing typed into them yet, each take
// a record of their own.
TEST_F(DataFrameTest, EveryNewRowTakesARecordOfItsOwn) {
  struct Caso {
    QWidget* dataentry::TMarcoDatos::*pestana;
    platform::DbGrid* dataentry::TMarcoDatos::*grid;
    const char* campo;
  };
  const Caso casos[] = {
      {&dataentry::TMarcoDatos::TabAsigProf, &dataentry::TMarcoDatos::DBGridAsigDeProf, "NIVEL"},
      {&dataentry::TMarcoDatos::TabAsig, &dataentry::TMarcoDatos::DBGridAsig, "NHORAS"},
      {&dataentry::TMarcoDatos::TabNomAsg, &dataentry::TMarcoDatos::DBGridNomAsg, "NOMBRE"},
      {&dataentry::TMarcoDatos::TabProfes, &dataentry::TMarcoDatos::DBGridAsigProf, "NHORAS"},
  };
  Open();
  for (const Caso& c : casos) {
    Tab(F().*c.pestana);
    platform::DbGrid* g = F().*c.grid;
    DbfCursor& t = *g->dataCursor();
    QApplication::setActiveWindow(&F());
    g->setFocus();
    QApplication::processEvents();
    Click(g, 0);
    const int filas = t.recordCount();
    ASSERT_TRUE(F().MInsertar->isEnabled()) << c.campo;
    F().MInsertar->trigger();
    F().MInsertar->trigger();
    F().MInsertar->trigger();
    // The last new row may still be pending.
    std::vector<int> ids = Ids(t);
    if (t.state() == platform::DbfState::Insert) ids.push_back(t.asInt("ID"));
    ASSERT_EQ(static_cast<int>(ids.size()), filas + 3) << c.campo;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << c.campo;
  }
}

namespace {

// What the group dialog writes for a group made from a template: the group
// and its lines, on free records, into the working tables.
void GrupoDePlantilla(QWidget*, char tipo) {
  if (tipo != 'G') return;
  database::TDataMod& m = *database::DataMod;
  DbfCursor grupos(m.Database, m.TablaGrup.tableName());
  grupos.open();
  grupos.append();
  grupos.setInt("N", 100);
  grupos.setInt("ID", 2);
  grupos.setText("ABREV", "2A");
  grupos.setText("NIVEL", "ESO");
  grupos.setText("CURSO", "2");
  grupos.post();
  DbfCursor lineas(m.Database, m.TablaAsig.tableName());
  lineas.open();
  int id = 0;
  while (LineasAsig[id].Id != SinValor) ++id;
  for (const char* asig : {"MAT", "LEN"}) {
    lineas.append();
    lineas.setInt("N", lineas.recordCount() + 1);
    lineas.setInt("ID", id++);
    lineas.setText("ASIG", asig);
    lineas.setText("GRUP", "2A");
    lineas.setText("NHORAS", "3");
    lineas.post();
  }
}

}  // namespace

// After a group is made from a template the commands still act on the grid
// on screen: "Suprimir línea" takes the line the user picked there.
TEST_F(DataFrameTest, AfterATemplateGroupTheCommandsActOnTheGridShown) {
  dataentry::AccionesMarcoDatos.AnadirDesdePlantilla = GrupoDePlantilla;
  Open();
  Tab(F().TabGrupos);
  NavigateTo(F().wwDBNavigatorGrup, "1A");
  F().BAnadirGrupo->click();
  EXPECT_EQ(F().DatasetActual, &M().TablaAsigEstruct);
  EXPECT_EQ(F().GridActual, F().DBGridAsigGrup);
  platform::DbGrid* g = F().DBGridAsigGrup;
  QApplication::setActiveWindow(&F());
  g->setFocus();
  QApplication::processEvents();
  const int fila = RowOf(g, "ASIG", "ING");
  ASSERT_NE(fila, -1);
  Click(g, fila);
  const int id = M().TablaAsigEstruct.asInt("ID");
  ASSERT_STREQ(LineasAsig[id].ASIG, "ING");
  int lineas = 0;
  for (int l = 0; l < MaxLineasAsig; ++l) lineas += LineasAsig[l].Id != SinValor;
  ASSERT_TRUE(F().MSuprimirLinea->isEnabled());
  F().MSuprimirLinea->trigger();
  EXPECT_EQ(LineasAsig[id].Id, SinValor);
  int despues = 0;
  for (int l = 0; l < MaxLineasAsig; ++l) despues += LineasAsig[l].Id != SinValor;
  EXPECT_EQ(despues, lineas - 1);
  EXPECT_EQ(RowOf(g, "ASIG", "ING"), -1);
  // The new group and its lines came in.
  EXPECT_EQ(LineasCon("LEN"), 3);
  dataentry::AccionesMarcoDatos = {};
}

// A school without connections shows the connections tab with its grid
// disabled; back on the lines tab, the commands act on the lines grid again.
TEST_F(DataFrameTest, BackFromAnEmptyConnectionsTabTheCommandsActOnTheLines) {
  for (int l = 0; l < NumLineasAsig; ++l) LineasAsig[l].NCON = LineasAsig[l].NCONFLEX = SinValor;
  PrepararDatos();
  Open();
  Tab(F().TabAsig);
  ASSERT_EQ(F().DatasetActual, &M().TablaAsig);
  Tab(F().TabConex);
  ASSERT_TRUE(M().TablaConex.isEmpty());
  Tab(F().TabAsig);
  EXPECT_EQ(F().DatasetActual, &M().TablaAsig);
  EXPECT_EQ(F().GridActual, F().DBGridAsig);
  EXPECT_TRUE(F().MInsertar->isEnabled());
  EXPECT_TRUE(F().MSuprimirLinea->isEnabled());
}

namespace {

// Conditions of their own on a line: preference codes and a few prohibited
// cells in its availability grid.
void ConCondiciones(TLineaAsig& l) {
  char texto[] = "L1(3,4),M2(1,2)";
  CodificarPref(l.CodigosPref, texto);
  std::memset(l.Cuadro, '.', sizeof l.Cuadro);
  l.Cuadro[0] = l.Cuadro[1] = 'x';
  l.Cuadro[13] = 'z';
}

bool MismasCondiciones(const TLineaAsig& a, const TLineaAsig& b) {
  return std::memcmp(a.CodigosPref, b.CodigosPref, sizeof a.CodigosPref) == 0 &&
         std::memcmp(a.Cuadro, b.Cuadro, sizeof a.Cuadro) == 0;
}

std::vector<int> LineasDe(const char* asig) {
  std::vector<int> v;
  for (int l = 0; l < MaxLineasAsig; ++l)
    if (LineasAsig[l].Id != SinValor && std::strcmp(LineasAsig[l].ASIG, asig) == 0) v.push_back(l);
  return v;
}

}  // namespace

// A duplicated, cut and pasted, or suppressed and recovered line keeps its
// own conditions; a record freed by a deletion is free as a new one is.
TEST_F(DataFrameTest, AMovedLineKeepsItsConditions) {
  TLineaAsig modelo = LineasAsig[school.lineaVariasAulas];
  ConCondiciones(modelo);
  std::memcpy(LineasAsig[school.lineaVariasAulas].CodigosPref, modelo.CodigosPref, sizeof modelo.CodigosPref);
  std::memcpy(LineasAsig[school.lineaVariasAulas].Cuadro, modelo.Cuadro, sizeof modelo.Cuadro);
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  struct Caso {
    const char* nombre;
    std::function<void(dataentry::TMarcoDatos&)> orden;
    size_t copias;
  };
  const Caso casos[] = {
      {"duplicar", [](dataentry::TMarcoDatos& f) { f.MDuplicarLinea->trigger(); }, 2},
      {"cortar y pegar",
       [this](dataentry::TMarcoDatos& f) {
         Click(f.DBGridAsig, RowOf(f.DBGridAsig, "ASIG", "DIB"), Qt::ControlModifier);
         f.MCortar->trigger();
         Click(f.DBGridAsig, 0);
         f.MPegar->trigger();
       },
       2},
      {"suprimir y recuperar",
       [](dataentry::TMarcoDatos& f) {
         f.MSuprimirLinea->trigger();
         f.MRecuperarLinea->trigger();
       },
       2},
  };
  for (const Caso& c : casos) {
    Click(g, RowOf(g, "ASIG", "DIB"));
    c.orden(F());
    const std::vector<int> dib = LineasDe("DIB");
    ASSERT_EQ(dib.size(), c.copias) << c.nombre;
    for (int l : dib) EXPECT_TRUE(MismasCondiciones(LineasAsig[l], modelo)) << c.nombre << " " << l;
  }
  // A deleted line's record is free as a new one is: no zero in its grid.
  Click(g, RowOf(g, "ASIG", "DIB"));
  Click(g, RowOf(g, "ASIG", "DIB"), Qt::ControlModifier);
  F().MBorrar->trigger();
  ASSERT_EQ(LineasDe("DIB").size(), 1u);
  for (int l = 0; l < MaxLineasAsig; ++l)
    if (LineasAsig[l].Id == SinValor)
      ASSERT_EQ(std::memchr(LineasAsig[l].Cuadro, 0, sizeof LineasAsig[l].Cuadro), nullptr) << l;
}

// Duplicating a new row nothing was typed into brings back nothing of what
// the deposit held from before.
TEST_F(DataFrameTest, DuplicatingAnEmptyNewRowBringsNothingElse) {
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  DbfCursor& t = M().TablaAsig;
  // The deposit holds DIB.
  Click(g, RowOf(g, "ASIG", "DIB"));
  F().MSuprimirLinea->trigger();
  F().MRecuperarLinea->trigger();
  ASSERT_EQ(LineasDe("DIB").size(), 1u);
  const int filas = t.recordCount();
  // A new row at the end, as the Down key makes it.
  Click(g, g->dataModel()->rowCount() - 1);
  g->setFocus();
  QTest::keyClick(g, Qt::Key_Down);
  ASSERT_EQ(t.state(), platform::DbfState::Insert);
  F().MDuplicarLinea->trigger();
  EXPECT_EQ(LineasDe("DIB").size(), 1u);
  const std::vector<std::string> asig = Column(g, "ASIG");
  EXPECT_EQ(std::count(asig.begin(), asig.end(), "DIB"), 1);
  EXPECT_LE(t.recordCount(), filas + 2);
}

// A teacher-subject row or a department line whose subject is changed to
// "-" keeps the change when the tab is shown again (it is refilled from
// memory) and in memory.
TEST_F(DataFrameTest, ARowKeepsASubjectChangedToADash) {
  TAsigDepart& d = AsigDeparts[0];
  d.Id = 0;
  d.MARCA = 1;
  std::strcpy(d.DEPART, "-");
  std::strcpy(d.ASIG, "ETI");
  d.IndNombreAsig = BuscarNombreAsig("ETI", -1);
  std::strcpy(d.NIVEL, "ESO");
  std::strcpy(d.CURSO, "1");
  NumAsigDepart = 1;
  Open();
  struct Caso {
    QWidget* dataentry::TMarcoDatos::*pestana;
    platform::DbGrid* dataentry::TMarcoDatos::*grid;
    const char* antes;
    const char* (*memoria)(const testsupport::FeaturesSchool&);
  };
  const Caso casos[] = {
      {&dataentry::TMarcoDatos::TabAsigProf, &dataentry::TMarcoDatos::DBGridAsigDeProf, "MUS",
       [](const testsupport::FeaturesSchool& e) -> const char* { return AsigProfs[e.filaAsigProf].ASIG; }},
      {&dataentry::TMarcoDatos::TabDepart, &dataentry::TMarcoDatos::DBGridAsigDepart, "ETI",
       [](const testsupport::FeaturesSchool&) -> const char* { return AsigDeparts[0].ASIG; }},
  };
  for (const Caso& c : casos) {
    Tab(F().*c.pestana);
    platform::DbGrid* g = F().*c.grid;
    ASSERT_EQ(Column(g, "ASIG"), std::vector<std::string>{c.antes});
    TypeInto(g, 0, "ASIG", "-");
    Tab(F().TabComent);
    Tab(F().*c.pestana);
    EXPECT_EQ(Column(g, "ASIG"), std::vector<std::string>{"-"}) << c.antes;
    EXPECT_STREQ(c.memoria(school), "-");
  }
  EXPECT_EQ(AsigProfs[school.filaAsigProf].IndNombreAsig, SinValor);
}

// An abbreviation that lines use cannot be emptied: a message says so and
// the abbreviation, the lines and the rows that name it stay as they were.
TEST_F(DataFrameTest, AnAbbreviationInUseIsNotEmptied) {
  struct Caso {
    QWidget* dataentry::TMarcoDatos::*pestana;
    platform::DbNavigator* dataentry::TMarcoDatos::*navegador;  // null: the names grid
    platform::DbEdit* dataentry::TMarcoDatos::*edit;
    const char* abrev;
  };
  const Caso casos[] = {
      {&dataentry::TMarcoDatos::TabNomAsg, nullptr, nullptr, "MAT"},
      {&dataentry::TMarcoDatos::TabProfes, &dataentry::TMarcoDatos::wwDBNavigatorProf,
       &dataentry::TMarcoDatos::wwDBEditAbrevProf, "PR1"},
      {&dataentry::TMarcoDatos::TabGrupos, &dataentry::TMarcoDatos::wwDBNavigatorGrup,
       &dataentry::TMarcoDatos::wwDBEditAbrevGrup, "1A"},
      {&dataentry::TMarcoDatos::TabAulas, &dataentry::TMarcoDatos::wwDBNavigatorAula,
       &dataentry::TMarcoDatos::wwDBEditAbrevAula, "A1"},
  };
  Open();
  for (const Caso& c : casos) {
    Tab(F().*c.pestana);
    auto usos = [&] {
      int n = 0;
      for (int l = 0; l < NumLineasAsig; ++l) {
        const TLineaAsig& x = LineasAsig[l];
        if (x.Id == SinValor) continue;
        n += std::strcmp(x.ASIG, c.abrev) == 0 || std::strcmp(x.PROF, c.abrev) == 0 ||
             std::strcmp(x.GRUP, c.abrev) == 0;
        for (const auto& a : x.AULA) n += std::strcmp(a, c.abrev) == 0;
      }
      return n;
    };
    const int antes = usos();
    ASSERT_GT(antes, 0) << c.abrev;
    const size_t cajas = ui->boxes.size();
    if (c.navegador) {
      NavigateTo(F().*c.navegador, c.abrev);
      TypeInto(F().*c.edit, "");
      EXPECT_EQ((F().*c.navegador)->table()->text("ABREV"), c.abrev);
    } else {
      TypeInto(F().DBGridNomAsg, RowOf(F().DBGridNomAsg, "ABREV", c.abrev), "ABREV", "");
      EXPECT_NE(RowOf(F().DBGridNomAsg, "ABREV", c.abrev), -1);
    }
    EXPECT_EQ(usos(), antes) << c.abrev;
    ASSERT_EQ(ui->boxes.size(), cajas + 1) << c.abrev;
    EXPECT_NE(ui->boxes.back().text.find("abreviatura"), std::string::npos) << ui->boxes.back().text;
  }
}

// A line whose subject was emptied is still a line: a new line of the
// cross table takes a free record, not that line's.
TEST_F(DataFrameTest, ANewCrossTableLineTakesAFreeRecord) {
  shell::VistaPrGrAs = 1;
  Open();
  Tab(F().TabAsig);
  const int dib = school.lineaVariasAulas;
  TypeInto(F().DBGridAsig, RowOf(F().DBGridAsig, "ASIG", "DIB"), "ASIG", "");
  ASSERT_EQ(LineasAsig[dib].ASIG[0], 0);
  const TLineaAsig antes = LineasAsig[dib];
  Tab(F().TabPGA);
  QTableView* t = F().OvcTablePGA;
  auto* m = t->model();
  auto pulsar = [&](int fila, int columna) {
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(m->index(fila - 1, columna - 1)).center());
    QApplication::processEvents();
  };
  pulsar(1, 2);
  pulsar(1, 2);
  F().BNuevaAsig->click();
  F().wwDBLookupComboDlgAsig2->setText("CIE");
  F().EdNHoras->setText("5");
  F().wwDBLookupComboDlgPGAExit(F().wwDBLookupComboDlgAsig2);
  const int nueva = F().LineaEnCelda(1, 2);
  ASSERT_NE(nueva, SinValor);
  EXPECT_NE(nueva, dib);
  EXPECT_STREQ(LineasAsig[nueva].ASIG, "CIE");
  EXPECT_STREQ(LineasAsig[dib].PROF, antes.PROF);
  EXPECT_STREQ(LineasAsig[dib].NHORAS, antes.NHORAS);
  EXPECT_STREQ(LineasAsig[dib].AULA[1], antes.AULA[1]);
  shell::VistaPrGrAs = 0;
}

// A rename reaches every place that names the entity by its text: the
// lines' subject, activity, teacher, group and every room of a line with
// several, the teacher-subject rows and the department lines; after the
// frame stores its tables again every line still names the same entity.
TEST_F(DataFrameTest, ARenameReachesEveryTextThatNamesTheEntity) {
  const int eti = BuscarNombreAsig("ETI", -1);
  const int rel = BuscarNombreAsig("REL", -1);
  ASSERT_NE(eti, SinValor);
  NombresAsig[eti].ACTIV = 1;
  // REL 1A takes ETI as its activity.
  const int linea = school.lineasConexion[0];
  ASSERT_STREQ(LineasAsig[linea].ASIG, "REL");
  std::strcpy(LineasAsig[linea].ACTIV, "ETI");
  LineasAsig[linea].IndActividad = eti;
  // A department line of ETI given by PR1.
  TAsigDepart& d = AsigDeparts[0];
  d.Id = 0;
  d.MARCA = 1;
  std::strcpy(d.DEPART, "-");
  std::strcpy(d.ASIG, "ETI");
  d.IndNombreAsig = eti;
  std::strcpy(d.NIVEL, "ESO");
  std::strcpy(d.CURSO, "1");
  std::strcpy(d.PR[0], "PR1");
  d.IndPR[0] = 0;
  d.NGR[0] = 1;
  NumAsigDepart = 1;
  PrepararDatos();
  Open();
  const int dib = school.lineaVariasAulas;

  Tab(F().TabNomAsg);
  TypeInto(F().DBGridNomAsg, RowOf(F().DBGridNomAsg, "ABREV", "ETI"), "ABREV", "ETX");
  Tab(F().TabProfes);
  NavigateTo(F().wwDBNavigatorProf, "PR1");
  TypeInto(F().wwDBEditAbrevProf, "PRX");
  Tab(F().TabAulas);
  NavigateTo(F().wwDBNavigatorAula, "A2");
  TypeInto(F().wwDBEditAbrevAula, "A9");
  Tab(F().TabGrupos);
  NavigateTo(F().wwDBNavigatorGrup, "1B");
  TypeInto(F().wwDBEditAbrevGrup, "1Z");
  Tab(F().TabAsig);
  // The lines are stored again from their rows, as every save does.
  F().GuardarTablasEnMemoria();
  PrepararDatos();

  EXPECT_STREQ(LineasAsig[linea].ACTIV, "ETX");
  EXPECT_EQ(LineasAsig[linea].IndActividad, eti);
  EXPECT_EQ(LineasAsig[linea].IndNombreAsig, rel);
  EXPECT_STREQ(LineasAsig[dib].AULA[1], "A9");
  EXPECT_STREQ(LineasAsig[dib].GRUP, "1Z");
  EXPECT_EQ(LineasAsig[dib].IndAula, Variable);
  int eti1b = 0;
  for (int l = 0; l < NumLineasAsig; ++l) eti1b += LineasAsig[l].Id != SinValor && std::strcmp(LineasAsig[l].ASIG, "ETX") == 0;
  EXPECT_EQ(eti1b, 1);
  EXPECT_STREQ(AsigProfs[school.filaAsigProf].PR[0], "PRX");
  EXPECT_EQ(AsigProfs[school.filaAsigProf].IndPR[0], 0);
  EXPECT_STREQ(AsigDeparts[0].ASIG, "ETX");
  EXPECT_EQ(AsigDeparts[0].IndNombreAsig, eti);
  EXPECT_STREQ(AsigDeparts[0].PR[0], "PRX");
  EXPECT_EQ(AsigDeparts[0].IndPR[0], 0);
}

// A double click on an error row lands on the row and the field the error
// names, whatever the table.
TEST_F(DataFrameTest, TheErrorJumpLandsOnTheFieldTheErrorNames) {
  struct Caso {
    QWidget* dataentry::TMarcoDatos::*pestana;
    platform::DbGrid* dataentry::TMarcoDatos::*grid;
    const char* filaCampo;  // the row typed into: the one whose field holds valor
    const char* valor;
    const char* campo;  // the field typed into, the one the jump selects
    const char* texto;  // what was typed
    const char* error;  // a piece of the error's text
  };
  const Caso casos[] = {
      {&dataentry::TMarcoDatos::TabAsig, &dataentry::TMarcoDatos::DBGridAsig, "ASIG", "DIB", "GRUP", "9Z",
       "Grupo desconocido"},
      {&dataentry::TMarcoDatos::TabAsig, &dataentry::TMarcoDatos::DBGridAsig, "ASIG", "ETI", "SESI", "9",
       "Total de sesiones"},
      {&dataentry::TMarcoDatos::TabNomAsg, &dataentry::TMarcoDatos::DBGridNomAsg, "ABREV", "ING", "POND", "9",
       "Ponderaci"},
      {&dataentry::TMarcoDatos::TabAsigProf, &dataentry::TMarcoDatos::DBGridAsigDeProf, "ASIG", "MUS", "NIVEL", "BAC",
       "No existe Nivel/Curso"},
  };
  for (const Caso& c : casos) {
    // Each case on the school as built.
    TearDown();
    SetUp();
    Open();
    Tab(F().*c.pestana);
    platform::DbGrid* g = F().*c.grid;
    const int fila = RowOf(g, c.filaCampo, c.valor);
    ASSERT_NE(fila, -1) << c.error;
    TypeInto(g, fila, c.campo, c.texto);
    // Leaving the tab validates it.
    Tab(F().TabComent);
    DbfCursor& e = M().TablaErrores;
    bool hallado = false;
    for (uint32_t r : e.visibleRows())
      if (!hallado && e.textAt(r, e.fieldIndex("TEXTO")).find(c.error) != std::string::npos) hallado = e.gotoRow(r);
    ASSERT_TRUE(hallado) << c.error;
    F().gridErroresDblClick();
    ASSERT_EQ(F().PestanaActiva(), F().*c.pestana) << c.error;
    EXPECT_EQ(g->dataCursor()->text(c.filaCampo), c.valor) << c.error;
    EXPECT_EQ(g->currentField(), c.campo) << c.error;
  }
}

namespace {

bool NumerosUnicos(const std::vector<std::string>& n) {
  std::vector<std::string> v = n;
  std::sort(v.begin(), v.end());
  return std::adjacent_find(v.begin(), v.end()) == v.end();
}

}  // namespace

// Every row a grid shows keeps a number of its own, whatever command put it
// there: inserted, pasted, recovered, duplicated, replicated, appended after
// a deletion, or made with a group from a template.
TEST_F(DataFrameTest, EveryRowKeepsANumberOfItsOwn) {
  testsupport::PlantillaEscuela();
  testsupport::InstalarDialogos();
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  DbfCursor& t = M().TablaAsig;
  struct Caso {
    const char* nombre;
    std::function<void()> orden;
  };
  const Caso casos[] = {
      {"insertar", [this] { F().MInsertar->trigger(); }},
      {"insertar otra", [this] { F().MInsertar->trigger(); }},
      {"copiar y pegar",
       [this] {
         Click(F().DBGridAsig, 2, Qt::ControlModifier);
         Click(F().DBGridAsig, 3, Qt::ControlModifier);
         F().MCopiar->trigger();
         Click(F().DBGridAsig, 5);
         F().MPegar->trigger();
       }},
      {"suprimir y recuperar",
       [this] {
         F().MSuprimirLinea->trigger();
         F().MRecuperarLinea->trigger();
       }},
      {"duplicar", [this] { F().MDuplicarLinea->trigger(); }},
      {"replicar", [this] { F().MReplicarLineaProfes->trigger(); }},
      {"borrar y añadir al final",
       [this] {
         Click(F().DBGridAsig, 1, Qt::ControlModifier);
         F().MBorrar->trigger();
         platform::DbGrid* g = F().DBGridAsig;
         Click(g, g->dataModel()->rowCount() - 1);
         g->setFocus();
         QTest::keyClick(g, Qt::Key_Down);
         TypeInto(g, g->dataModel()->rowCount() - 1, "NHORAS", "2");
       }},
  };
  for (const Caso& c : casos) {
    Click(g, 4);
    c.orden();
    if (t.state() != platform::DbfState::Browse) t.post();
    EXPECT_TRUE(NumerosUnicos(Column(g, "N"))) << c.nombre << ": " << ::testing::PrintToString(Column(g, "N"));
  }
  // A group made from a template: the lines, the names and the groups.
  Tab(F().TabGrupos);
  ASSERT_TRUE(testsupport::CrearGrupoDePlantilla(F(), "C"));
  for (auto [pestana, grid] : {std::pair{F().TabAsig, F().DBGridAsig}, std::pair{F().TabNomAsg, F().DBGridNomAsg}}) {
    Tab(pestana);
    EXPECT_TRUE(NumerosUnicos(Column(grid, "N"))) << ::testing::PrintToString(Column(grid, "N"));
  }
  std::vector<std::string> grupos;
  for (uint32_t r : M().TablaGrup.visibleRows()) grupos.push_back(M().TablaGrup.textAt(r, M().TablaGrup.fieldIndex("N")));
  EXPECT_TRUE(NumerosUnicos(grupos)) << ::testing::PrintToString(grupos);
}

// The hours typed into the last line, left with Enter, give the line its
// sessions however the row is then left: a click on a column title or on
// another tab applies the cell rules as moving to another cell does.
TEST_F(DataFrameTest, HoursTypedLastGetTheirSessionsWhenATitleOrTabIsClickedNext) {
  for (const bool titulo : {true, false}) {
    SCOPED_TRACE(titulo ? "title" : "tab");
    TearDown();
    SetUp();
    Open();
    QApplication::setActiveWindow(&F());
    Tab(F().TabAsig);
    platform::DbGrid* g = F().DBGridAsig;
    platform::DbfItemModel* m = g->dataModel();
    const int filas = m->rowCount();
    g->setFocus();
    g->setCurrentIndex(m->index(filas - 1, m->columnOfField("NHORAS")));
    testsupport::PressKey(Qt::Key_Down);
    ASSERT_EQ(m->rowCount(), filas + 1);
    g->setCurrentIndex(m->index(filas, m->columnOfField("ASIG")));
    testsupport::TypeKeys(QStringLiteral("LEN"));
    g->setCurrentIndex(m->index(filas, m->columnOfField("GRUP")));
    testsupport::TypeKeys(QStringLiteral("1A"));
    g->setCurrentIndex(m->index(filas, m->columnOfField("NHORAS")));
    testsupport::TypeKeys(QStringLiteral("3"));
    testsupport::PressKey(Qt::Key_Return);
    const int id = M().TablaAsig.asInt("ID");
    if (titulo) {
      QHeaderView* h = g->horizontalHeader();
      QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                        QPoint(h->sectionViewportPosition(m->columnOfField("GRUP")) + 5, h->height() / 2));
      QApplication::processEvents();
    } else {
      Tab(F().TabProfes);
    }
    EXPECT_STREQ(LineasAsig[id].NHORAS, "3");
    EXPECT_STREQ(LineasAsig[id].SESI, "111");
  }
}
