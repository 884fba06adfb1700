// The keys of the "Asignaturas" grid as a new user meets them: Down on the
// last line starts a new line that Escape or leaving the tab drops while
// nothing was typed into it; Tab past the last column leads to the next
// line without opening its number, keeping what was typed; the error list
// names a line by the number the grid shows and forgets an error once the
// line is mended.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "data_frame_fixture.h"
#include "database/core/error_table.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "support/grid_typing.h"

using namespace model;
using platform::DbfCursor;
using testsupport::DataFrameTest;

namespace {

int LineasEnUso() {
  int n = 0;
  for (int l = 0; l < MaxLineasAsig; ++l) n += LineasAsig[l].Id != SinValor;
  return n;
}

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
