// The keys of the "Asignaturas" grid as a new user meets them: Down on the
// last line starts a new line that Escape or leaving the tab drops while
// nothing was typed into it; Tab past the last column leads to the next
// line without opening its number, keeping what was typed; the error list
// names a line by the number the grid shows and forgets an error once the
// line is mended.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "data_frame_fixture.h"
#include "database/core/error_table.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/db_grid.h"
#include "platform/db_navigator.h"
#include "platform/dbf_item_model.h"
#include "support/grid_typing.h"
#include "support/small_schools.h"

using namespace model;
using platform::DbfCursor;
using testsupport::DataFrameTest;

namespace {

using testsupport::LineasEnUso;

bool Contiene(const std::vector<std::string>& textos, const char* parte) {
  return std::any_of(textos.begin(), textos.end(),
                     [&](const std::string& t) { return t.find(parte) != std::string::npos; });
}

}  // namespace

// Down on the last line adds a line, as the help says; while nothing is
// typed into it Escape takes it away, and leaving the tab stores nothing.
TEST_F(DataFrameTest, ALineAddedWithDownAndLeftEmptyIsDropped) {
  struct Caso {
    const char* nombre;
    bool escape;  // else the tab is left
  };
  for (const Caso& c : {Caso{"escape", true}, Caso{"tab left", false}}) {
    SCOPED_TRACE(c.nombre);
    Open();
    Tab(F().TabAsig);
    platform::DbGrid* g = F().DBGridAsig;
    DbfCursor& t = M().TablaAsig;
    const int filas = t.recordCount(), lineas = LineasEnUso();
    platform::DbfItemModel* m = g->dataModel();
    g->setFocus();
    g->setCurrentIndex(m->index(m->rowCount() - 1, m->columnOfField("ASIG")));
    QApplication::processEvents();
    testsupport::PressKey(Qt::Key_Down);
    ASSERT_EQ(m->rowCount(), filas + 1);
    // Along the new line, as to see what it asks for.
    testsupport::PressKey(Qt::Key_Right);
    testsupport::PressKey(Qt::Key_Right);
    if (c.escape) {
      testsupport::PressKey(Qt::Key_Escape);
      EXPECT_EQ(m->rowCount(), filas);
    } else {
      Tab(F().TabNomAsg);
    }
    EXPECT_EQ(t.recordCount(), filas);
    EXPECT_EQ(LineasEnUso(), lineas);
    EXPECT_FALSE(Contiene(Errors(), "Asignatura desconocida"));
    EXPECT_FALSE(database::HayErroresAsig);
    Close();
  }
}

// Tab from the last column goes on to the next line's first column after
// its number, which it does not open; what was typed before Tab stays, in
// the last column and in the one before it.
TEST_F(DataFrameTest, TabPastTheLastColumnLeadsToTheNextLineAndKeepsTheValue) {
  ConexFlexibles = 1;
  Open();
  Tab(F().TabAsig);
  platform::DbGrid* g = F().DBGridAsig;
  platform::DbfItemModel* m = g->dataModel();
  DbfCursor& t = M().TablaAsig;
  const std::vector<std::string> numeros = Column(g, "N");
  const int fila = 1;
  g->setFocus();
  const QModelIndex flex = m->index(fila, m->columnOfField("NCONFLEX"));
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(flex).center());
  ASSERT_EQ(g->currentIndex(), flex);
  t.gotoRow(t.currentRow());
  const int id = t.asInt("ID");
  testsupport::TypeKeys(QStringLiteral("7"));
  testsupport::PressKey(Qt::Key_Tab);
  EXPECT_EQ(g->currentField(), QStringLiteral("NIVELCON"));
  testsupport::TypeKeys(QStringLiteral("3"));
  testsupport::PressKey(Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(g->currentIndex().row(), fila + 1);
  EXPECT_EQ(g->currentField(), QStringLiteral("ASIG"));
  EXPECT_EQ(Column(g, "N"), numeros);
  EXPECT_EQ(LineasAsig[id].NCONFLEX, 7);
  EXPECT_EQ(LineasAsig[id].NIVELCON, 3);
  // No editor stands open over the number.
  EXPECT_EQ(g->indexWidget(m->index(fila + 1, m->columnOfField("N"))), nullptr);
  EXPECT_EQ(t.recordCount(), static_cast<int>(numeros.size()));
}

// The error list names a line by the number its grid shows (an entity tab
// numbers its own lines), with its subject and group; a line mended in the
// grid leaves the list at once, and a line still wrong stays in it.
TEST_F(DataFrameTest, TheErrorListNamesALineByItsNumberAndLetsAMendedLineGo) {
  Open();
  Tab(F().TabProfes);
  platform::DbGrid* g = F().DBGridAsigProf;
  platform::DbfItemModel* m = g->dataModel();
  // A teacher with two lines or more.
  for (int i = 0; i < 10 && m->rowCount() < 2; ++i)
    F().wwDBNavigatorProf->button(platform::DbNavigator::Next)->click();
  ASSERT_GE(m->rowCount(), 2);
  // Two of the teacher's lines with more hours than the week holds.
  int ids[2];
  std::string errores[2];
  for (int fila : {0, 1}) {
    ASSERT_TRUE(m->setCurrentRow(fila));
    ids[fila] = M().TablaAsigEstruct.asInt("ID");
    std::strcpy(LineasAsig[ids[fila]].NHORAS, "99");
    std::string quien = Column(g, "ASIG")[fila];
    if (!Column(g, "GRUP")[fila].empty()) quien += " " + Column(g, "GRUP")[fila];
    errores[fila] =
        platform::utf8ToCp1252("Nº de horas incorrecto en línea nº ") + Column(g, "N")[fila] + " (" + quien + ")";
  }
  // As entering the timetable below the tabs validates everything.
  F().ValidarDatos();
  for (const std::string& e : errores) EXPECT_TRUE(Contiene(Errors(), e.c_str())) << e;

  // On "Asignaturas" (the tab left validates again), the first line gets
  // hours the week holds.
  Tab(F().TabAsig);
  platform::DbGrid* lineas = F().DBGridAsig;
  // The grid's row of a line (the grid does not show the ID).
  auto filaDe = [&](int id) {
    for (int r = 0; r < lineas->dataModel()->rowCount(); ++r)
      if (lineas->dataModel()->setCurrentRow(r) && M().TablaAsig.asInt("ID") == id) return r;
    return -1;
  };
  auto error = [&](int k) {
    const int fila = filaDe(ids[k]);
    std::string quien = Column(lineas, "ASIG")[fila];
    if (!Column(lineas, "GRUP")[fila].empty()) quien += " " + Column(lineas, "GRUP")[fila];
    return platform::utf8ToCp1252("Nº de horas incorrecto en línea nº ") + Column(lineas, "N")[fila] + " (" +
           quien + ")";
  };
  const std::string primera = error(0), segunda = error(1);
  ASSERT_TRUE(Contiene(Errors(), primera.c_str())) << primera;
  ASSERT_TRUE(Contiene(Errors(), segunda.c_str())) << segunda;
  const QModelIndex horas = lineas->dataModel()->index(filaDe(ids[0]), lineas->dataModel()->columnOfField("NHORAS"));
  QApplication::setActiveWindow(&F());
  lineas->setFocus();
  lineas->setCurrentIndex(horas);
  QApplication::processEvents();
  testsupport::TypeKeys(QStringLiteral("2"));
  testsupport::PressKey(Qt::Key_Return);
  ASSERT_STREQ(LineasAsig[ids[0]].NHORAS, "2");
  EXPECT_FALSE(Contiene(Errors(), primera.c_str()));
  EXPECT_TRUE(Contiene(Errors(), segunda.c_str()));
  EXPECT_TRUE(database::HayErroresAsig);
}
