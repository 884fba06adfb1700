/*
 * Checks that DbfItemModel shows the rows of a DbfCursor over a small indexed table, in the
 * cursor's index order, and keeps its current row in step with the cursor both ways. Each test
 * builds the same three-row table in a temporary folder through the Rooms fixture. It then drives
 * the cursor or the model and reads cells, headers, flags and signals back.
 */
#include <gtest/gtest.h>

#include "platform/dbf_item_model.h"
#include "support/temp_folder.h"

using namespace platform;
using testsupport::TempStartFolder;

namespace {

// Constructing Rooms creates and fills table "aula", so each test starts from the same three rows.
// Later cursors open the same table through db.
struct Rooms {
  TempStartFolder dir;
  DbfDatabase db{dir.path()};
  Rooms() {
    db.createTable("aula", {numericField("N", 6), charField("ABREV", 10), charField("NOMBRE", 80)},
                   {indexOn("N"), indexOn("ABREV")});
    DbfCursor c(db, "aula");
    c.open();
    // N falls by 10 per row: LAB=30, GIM=20, A1=10. Ordered by N, the rows are therefore A1, GIM,
    // LAB, the reverse of the order they were appended in.
    int n = 30;
    for (const char* a : {"LAB", "GIM", "A1"}) {
      c.append();
      c.setInt("N", n);
      n -= 10;
      c.setText("ABREV", a);
      c.setText("NOMBRE", std::string("Sal\xF3n ") + a);
      c.post();
    }
  }
};

QString cell(const QAbstractItemModel& m, int row, int col) {
  return m.data(m.index(row, col), Qt::DisplayRole).toString();
}

}  // namespace

TEST(DbfItemModel, ShowsTheCursorRowsAndFollowsItsCurrentRowBothWays) {
  Rooms r;
  DbfCursor c(r.db, "aula");
  // The index is chosen before open(), so the model's rows follow N from the start: A1 is row 0
  // and LAB is row 2.
  c.setIndexName("N");
  c.open();
  DbfItemModel m(&c);
  m.setColumns({"ABREV", "NOMBRE"});
  m.setTitle(1, "Nombre");
  m.setReadOnly(0, true);
  ASSERT_EQ(m.rowCount(), 3);
  ASSERT_EQ(m.columnCount(), 2);
  EXPECT_EQ(cell(m, 0, 0), "A1");
  EXPECT_EQ(cell(m, 2, 1), QString::fromUtf8("Salón LAB"));
  EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "ABREV");
  EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Nombre");
  EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);

  int signalled = -1;
  QObject::connect(&m, &DbfItemModel::currentRowChanged, [&](int row) { signalled = row; });
  // The cursor moves on its own here, yet the model reports the new row and emits
  // currentRowChanged.
  c.last();
  EXPECT_EQ(m.currentRow(), 2);
  EXPECT_EQ(signalled, 2);
  EXPECT_TRUE(m.setCurrentRow(1));
  EXPECT_EQ(c.text("ABREV"), "GIM");

  // An edit through the model is posted; a re-order follows the index.
  EXPECT_TRUE(m.setData(m.index(1, 1), QString::fromUtf8("Gimnasio ñ"), Qt::EditRole));
  EXPECT_EQ(c.text("NOMBRE"), "Gimnasio \xF1");
  // Ordered by ABREV the rows are A1, GIM, LAB, so the edited GIM row is still row 1.
  c.setIndexName("ABREV");
  EXPECT_EQ(cell(m, 1, 0), "GIM");
  EXPECT_EQ(cell(m, 1, 1), QString::fromUtf8("Gimnasio ñ"));

  // A pending new row shows at the end until it is posted or dropped.
  c.append();
  EXPECT_EQ(m.rowCount(), 4);
  EXPECT_EQ(m.currentRow(), 3);
  c.cancel();
  EXPECT_EQ(m.rowCount(), 3);

  // Inserted before the current row, placed by its key once posted.
  c.first();
  c.next();
  // The cursor sits on row 1 (GIM), so the pending row takes row 1.
  c.insert();
  EXPECT_EQ(m.currentRow(), 1);
  EXPECT_TRUE(m.setData(m.index(1, 1), "Aula nueva", Qt::EditRole));
  // setData on the pending row posts it, so the cursor is back in Browse.
  EXPECT_EQ(c.state(), DbfState::Browse);
  EXPECT_EQ(m.rowCount(), 4);
  EXPECT_EQ(cell(m, 0, 1), "Aula nueva");  // blank ABREV sorts first
  EXPECT_EQ(m.currentRow(), 0);
}

TEST(DbfItemModel, FrozenCursorHoldsTheViewUntilEnabled) {
  Rooms r;
  DbfCursor c(r.db, "aula");
  c.open();
  DbfItemModel m(&c);
  int resets = 0;
  QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++resets; });
  c.disableControls();
  for (int i = 0; i < 3; ++i) {
    c.append();
    c.setText("ABREV", "X" + std::to_string(i));
    c.post();
  }
  c.setFilter(DbfFilter::equals("ABREV", "X1"));
  c.setFiltered(true);
  // The model still reports the three rows it had before the freeze. The cursor now holds six
  // rows, of which the filter keeps one.
  EXPECT_EQ(m.rowCount(), 3);  // not repainted while frozen
  EXPECT_EQ(resets, 0);
  c.enableControls();
  // All changes made while frozen produce exactly one reset.
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(m.rowCount(), 1);
  EXPECT_EQ(cell(m, 0, 1), "X1");
}
