// The data-aware controls over a small table of lines and a lookup table of
// subject names: grid, in-cell editors, record edits, lookup combo,
// navigator, search dialog and key search.
#include <gtest/gtest.h>

#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "platform/core/ui_services.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "platform/db_search_dialog.h"
#include "platform/db_texts.h"
#include "platform/dbf_item_model.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "support/grid_typing.h"
#include "support/temp_folder.h"

using namespace platform;
using testsupport::TempStartFolder;

namespace {

// lin: N, ASIG, NHORAS, TIPO, MARCA; nom: ABREV, NOMBRE.
struct Tables {
  TempStartFolder dir;
  DbfDatabase db{dir.path()};
  Tables() {
    db.createTable("lin",
                   {numericField("N", 6), charField("ASIG", 10), charField("NHORAS", 3), charField("TIPO", 1),
                    logicalField("MARCA")},
                   {indexOn("N"), indexOn("ASIG")});
    db.createTable("nom", {charField("ABREV", 10), charField("NOMBRE", 40)}, {indexOn("ABREV")});
    DbfCursor l(db, "lin");
    l.open();
    int n = 1;
    for (const char* a : {"MAT", "LEN", "ING"}) {
      l.append();
      l.setInt("N", n++);
      l.setText("ASIG", a);
      l.setText("NHORAS", "3");
      l.post();
    }
    l.close();
    DbfCursor m(db, "nom");
    m.open();
    for (const char* a : {"CIE", "ING", "LEN", "MAT"}) {
      m.append();
      m.setText("ABREV", a);
      m.setText("NOMBRE", std::string("Nombre ") + a);
      m.post();
    }
  }
};

// A grid over lin in N order, shown on screen (offscreen platform).
struct GridFixture : ::testing::Test {
  Tables t;
  DbfCursor lin{t.db, "lin"};
  DbfCursor nom{t.db, "nom"};
  std::unique_ptr<DbfItemModel> model;
  std::unique_ptr<DbGrid> grid;
  ScopedRecordingUi ui;

  void SetUp() override {
    lin.setIndexName("N");
    lin.open();
    nom.setIndexName("ABREV");
    nom.open();
    model = std::make_unique<DbfItemModel>(&lin);
    grid = std::make_unique<DbGrid>();
    grid->setDataModel(model.get());
    grid->setColumns({{"N", 4, "N\xC2\xBA"}, {"ASIG", 10, "Asig."}, {"NHORAS", 3, "N\xC2\xBA~Hor"}, {"TIPO", 4, "Tipo"}});
    grid->resize(600, 300);
    grid->show();
    QApplication::setActiveWindow(grid.get());
    QApplication::processEvents();
  }
  void TearDown() override {
    grid.reset();
    model.reset();
  }

  QModelIndex cell(int row, const char* field) { return model->index(row, model->columnOfField(field)); }
  void clickCell(int row, const char* field, Qt::KeyboardModifiers mods = {}) {
    const QRect r = grid->visualRect(cell(row, field));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, r.center());
  }
  // Types into a cell as a user does: the first key opens the editor, the
  // rest go to it, Enter ends the edit.
  void typeInto(int row, const char* field, const QString& text) {
    clickCell(row, field);
    QTest::keyClicks(grid.get(), text.left(1));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid.get());
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits on a queued call
  }
};

}  // namespace

TEST_F(GridFixture, TitlesBreakAtTildeAndTitleClicksReportTheField) {
  EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("Nº\nHor"));
  EXPECT_EQ(model->fieldTitle("NHORAS"), QString::fromUtf8("Nº~Hor"));
  // Room for two lines of title, and no title wider than its column.
  const QFontMetrics fm = grid->horizontalHeader()->fontMetrics();
  EXPECT_GE(grid->horizontalHeader()->height(), 2 * fm.height());
  EXPECT_GE(grid->columnWidth(2), fm.horizontalAdvance(QString::fromUtf8("Nº")));
  EXPECT_GE(grid->columnWidth(1), fm.horizontalAdvance(QString("0")) * 10);

  QSignalSpy clicks(grid.get(), &DbGrid::titleButtonClick);
  const QHeaderView* h = grid->horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][0].toString(), "ASIG");

  model->setTitleColors([](const QString& f) { return f == "ASIG" ? QColor(Qt::red) : QColor(); });
  EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::ForegroundRole).isValid());
}

TEST_F(GridFixture, CurrentRowFollowsTheCursorBothWays) {
  lin.last();
  EXPECT_EQ(grid->currentIndex().row(), 2);
  clickCell(1, "ASIG");
  EXPECT_EQ(lin.text("ASIG"), "LEN");
  EXPECT_EQ(grid->currentField(), "ASIG");
  grid->setCurrentField("NHORAS");
  lin.first();
  EXPECT_EQ(grid->currentIndex(), cell(0, "NHORAS"));
  // A hidden field has no column in any grid of the model.
  model->setFieldHidden("TIPO", true);
  EXPECT_EQ(model->columnOfField("TIPO"), -1);
  EXPECT_EQ(model->columnCount(), 3);
}

TEST_F(GridFixture, TypedTextIsPostedAndTheKeyFilterChangesOrDropsKeys) {
  typeInto(0, "ASIG", "FIS");
  EXPECT_EQ(lin.state(), DbfState::Browse);
  lin.first();
  EXPECT_EQ(lin.text("ASIG"), "FIS");

  // Hours take digits; '"' stands for the half character, anything else is dropped.
  grid->keyFilter = [](const QString& field, QChar& key) {
    if (field != "NHORAS") return true;
    if (key == '"') key = QChar(0xBD);
    return key.isDigit() || key == QChar(0xBD);
  };
  typeInto(1, "NHORAS", "2x\"");
  lin.first();
  lin.next();
  EXPECT_EQ(lin.text("NHORAS"), "2\xBD");
  // The width of the field bounds the text.
  typeInto(2, "ASIG", "ABCDEFGHIJKLM");
  lin.last();
  EXPECT_EQ(lin.text("ASIG"), "ABCDEFGHIJ");
}

// A value whose write moves its row (the grid shows the table in the order
// of that field): the cursor goes with the row, the focus stays in the grid,
// and Tab leads to the row's next cell, where the next keys are typed.
TEST_F(GridFixture, TabAfterAValueThatMovesItsRowLeadsOnInThatRow) {
  lin.setIndexName("ASIG");  // ING, LEN, MAT
  QApplication::processEvents();
  clickCell(0, "ASIG");
  QTest::keyClicks(grid.get(), QStringLiteral("Z"));
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, grid.get());
  QTest::keyClicks(editor, QStringLiteral("OO"));
  QTest::keyClick(editor, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(grid->currentIndex(), cell(2, "NHORAS"));
  EXPECT_EQ(cell(2, "ASIG").data().toString(), QStringLiteral("ZOO"));
  // The next cell is being edited, as after a Tab that moved nothing.
  QWidget* siguiente = QApplication::focusWidget();
  ASSERT_TRUE(siguiente && grid->isAncestorOf(siguiente));
  QTest::keyClick(siguiente, Qt::Key_End);
  QTest::keyClick(siguiente, Qt::Key_Backspace);
  QTest::keyClicks(siguiente, QStringLiteral("5"));
  QTest::keyClick(siguiente, Qt::Key_Return);
  QApplication::processEvents();
  lin.last();
  EXPECT_EQ(lin.text("ASIG"), "ZOO");
  EXPECT_EQ(lin.text("NHORAS"), "5");
}

TEST_F(GridFixture, KeysAppendInsertDropAndDeleteRows) {
  int nuevas = 0;
  lin.onNewRecord = [&](DbfCursor& c) {
    ++nuevas;
    c.setInt("N", 10 + nuevas);
  };
  lin.last();
  grid->setFocus();
  QTest::keyClick(grid.get(), Qt::Key_Down);
  EXPECT_EQ(lin.state(), DbfState::Insert);
  EXPECT_EQ(model->rowCount(), 4);
  // Esc drops the unposted row.
  QTest::keyClick(grid.get(), Qt::Key_Escape);
  EXPECT_EQ(model->rowCount(), 3);
  // A new row typed into is posted.
  QTest::keyClick(grid.get(), Qt::Key_Down);
  typeInto(3, "ASIG", "REL");
  EXPECT_EQ(lin.recordCount(), 4);
  EXPECT_EQ(nuevas, 2);

  // Ctrl+Del asks first; No keeps the row, Yes deletes it.
  lin.first();
  grid->setFocus();
  ui->answers = {Answer::No, Answer::Yes};
  QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(lin.recordCount(), 4);
  QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(lin.recordCount(), 3);
  ASSERT_EQ(ui->boxes.size(), 2u);
  EXPECT_EQ(ui->boxes[0].text, toCp1252(dbTexts().deleteRecord));

  // Switched off, the keys do nothing.
  grid->setAllowAppend(false);
  grid->setAllowDelete(false);
  lin.last();
  QTest::keyClick(grid.get(), Qt::Key_Down);
  QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(lin.state(), DbfState::Browse);
  EXPECT_EQ(lin.recordCount(), 3);
}

// A click on the current cell opens its editor after the double-click
// interval. Down on the last row appends a row whether that editor is open
// yet or not, and what is typed next goes into the new row: the row left
// keeps its value.
TEST_F(GridFixture, AClickOnTheCurrentCellThenDownEditsTheNewRow) {
  lin.onNewRecord = [](DbfCursor& c) { c.setInt("N", 4); };
  const int intervalo = QApplication::doubleClickInterval();
  for (const int espera : {intervalo + 200, 100}) {
    SCOPED_TRACE(espera);
    clickCell(0, "ASIG");
    QTest::qWait(intervalo + 100);  // no click makes a double click with the next
    clickCell(2, "ASIG");
    QTest::qWait(intervalo + 100);
    clickCell(2, "ASIG");  // the current cell: its editor opens later
    QTest::qWait(espera);           // Down before or after the editor opens
    testsupport::PressKey(Qt::Key_Down);
    EXPECT_EQ(lin.state(), DbfState::Insert);
    // The first letter is also that of a row of the grid.
    testsupport::TypeKeys(QStringLiteral("MUS"));
    testsupport::PressKey(Qt::Key_Return);
    QTest::qWait(intervalo + 100);
    EXPECT_EQ(QApplication::focusWidget(), grid.get());  // no editor open
    std::vector<std::string> asig;
    lin.setIndexName("N");
    for (lin.first(); !lin.eof(); lin.next()) asig.push_back(lin.text("ASIG"));
    EXPECT_EQ(asig, (std::vector<std::string>{"MAT", "LEN", "ING", "MUS"}));
    // The next round starts from the three rows.
    lin.last();
    if (lin.text("ASIG") == "MUS") lin.remove();
    QApplication::processEvents();
  }
}

// A number cell refuses what no number is: letters typed into the new
// row's number, or a sign alone, leave that row standing, and what is typed
// after Tab goes into it, never over the row above.
TEST_F(GridFixture, WhatANumberCellCannotTakeKeepsTheNewRowAndWritesOverNoOther) {
  lin.onNewRecord = [](DbfCursor& c) { c.setInt("N", 4); };
  for (const char* numero : {"LEN", "-"}) {
    SCOPED_TRACE(numero);
    lin.last();
    grid->setFocus();
    testsupport::PressKey(Qt::Key_Down);
    ASSERT_EQ(lin.state(), DbfState::Insert);
    testsupport::PressKey(Qt::Key_Home);
    ASSERT_EQ(grid->currentIndex(), cell(3, "N"));
    testsupport::TypeKeys(QString::fromLatin1(numero));
    testsupport::PressKey(Qt::Key_Tab);
    EXPECT_EQ(lin.state(), DbfState::Insert);
    EXPECT_EQ(grid->currentIndex(), cell(3, "ASIG"));
    testsupport::TypeKeys(QStringLiteral("REL"));
    testsupport::PressKey(Qt::Key_Return);
    EXPECT_EQ(testsupport::GridColumn(grid.get(), "ASIG"), (std::vector<std::string>{"MAT", "LEN", "ING", "REL"}));
    EXPECT_EQ(lin.recordCount(), 4);
    // The next round starts from the three rows.
    lin.last();
    if (lin.text("ASIG") == "REL") lin.remove();
    QApplication::processEvents();
  }
}

// Tab from the last column of the last row starts a new row at its first
// tab stop, as Down does, so the next subject typed goes there and not over
// the first row; Tab along a new row nothing was typed into stays in it.
TEST_F(GridFixture, TabPastTheLastRowStartsANewRow) {
  lin.onNewRecord = [](DbfCursor& c) { c.setInt("N", 4); };
  grid->setTabStop("N", false);
  for (const bool editando : {false, true}) {
    SCOPED_TRACE(editando);
    clickCell(2, "TIPO");
    if (editando) testsupport::TypeKeys(QStringLiteral("G"));
    testsupport::PressKey(Qt::Key_Tab);
    ASSERT_EQ(lin.state(), DbfState::Insert);
    EXPECT_EQ(grid->currentIndex(), cell(3, "ASIG"));
    for (int i = 0; i < 4; ++i) testsupport::PressKey(Qt::Key_Tab);
    EXPECT_EQ(model->rowCount(), 4);
    clickCell(3, "ASIG");
    testsupport::TypeKeys(QStringLiteral("REL"));
    testsupport::PressKey(Qt::Key_Return);
    EXPECT_EQ(testsupport::GridColumn(grid.get(), "ASIG"), (std::vector<std::string>{"MAT", "LEN", "ING", "REL"}));
    EXPECT_EQ(lin.recordCount(), 4);
    lin.last();
    if (lin.text("ASIG") == "REL") lin.remove();
    QApplication::processEvents();
  }
}

TEST_F(GridFixture, CellColoursComeFromTheCallbackAndSelectedRowsAreMarked) {
  grid->cellColors = [](DbGridCell& c) {
    if (c.selected) {
      c.background = QColor(0, 0, 255);
      c.foreground = Qt::white;
    } else if (c.field == "ASIG" && c.tableRow == 1) {
      c.background = QColor(0, 200, 0);
    }
  };
  lin.first();  // MAT, table row 0
  grid->selectCurrentRow();
  lin.last();  // ING, row 2
  grid->selectCurrentRow();
  lin.first();
  lin.next();  // LEN, row 1: the current row
  grid->setCurrentField("N");
  QApplication::processEvents();
  const QImage img = grid->viewport()->grab().toImage();
  auto colourAt = [&](int row, const char* field) {
    const QRect r = grid->visualRect(cell(row, field));
    return img.pixelColor(r.left() + 2, r.top() + 2);
  };
  EXPECT_EQ(colourAt(1, "ASIG"), QColor(0, 200, 0));
  EXPECT_EQ(colourAt(0, "ASIG"), QColor(0, 0, 255));
  EXPECT_EQ(colourAt(2, "NHORAS"), QColor(0, 0, 255));
  EXPECT_EQ(colourAt(1, "NHORAS"), grid->palette().color(QPalette::Base));

  // The selection sorts into the cursor's order and clears.
  lin.setIndexName("ASIG");  // ING, LEN, MAT
  grid->sortRowSelection();
  ASSERT_EQ(grid->selectedRows().size(), 2u);
  EXPECT_EQ(grid->selectedRows()[0].row, 2);
  EXPECT_EQ(grid->selectedRows()[1].row, 0);
  lin.first();
  EXPECT_TRUE(grid->isCurrentRowSelected());
  grid->unselectCurrentRow();
  EXPECT_FALSE(grid->isCurrentRowSelected());
  grid->clearRowSelection();
  EXPECT_TRUE(grid->selectedRows().empty());
}

TEST_F(GridFixture, LookupItemsAndCheckEditorsWriteTheirValues) {
  DbLookup lookup;
  lookup.setTable(&nom);
  lookup.setLookupField("ABREV");
  lookup.setDisplayFields({"ABREV", "NOMBRE"});
  lookup.setCaption("Lista de nombres");
  lookup.setButtonCaption(1, "Todo");
  grid->setLookupEditor("ASIG", &lookup);
  QSignalSpy entered(&lookup, &DbLookup::entered);
  QSignalSpy closed(&lookup, &DbLookup::closeUp);
  QSignalSpy button(&lookup, &DbLookup::userButtonClicked);

  clickCell(0, "ASIG");
  QTest::keyClick(grid.get(), Qt::Key_F2);
  auto* combo = grid->findChild<DbLookupCombo*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(entered.size(), 1);
  EXPECT_EQ(combo->text(), "MAT");
  combo->dropDown();
  ASSERT_TRUE(combo->listVisible());
  EXPECT_EQ(combo->findChild<QLabel*>("Caption")->text(), "Lista de nombres");
  QTableView* list = combo->listView();
  EXPECT_EQ(list->model()->rowCount(), 4);
  EXPECT_EQ(list->currentIndex().row(), 3);  // on MAT
  auto* b1 = combo->findChild<QPushButton*>("UserButton1");
  ASSERT_TRUE(b1 && b1->isVisible());
  EXPECT_FALSE(combo->findChild<QPushButton*>("UserButton2")->isVisible());
  b1->click();
  EXPECT_EQ(button.size(), 1);
  // Typing into the list goes to the edit and moves the list.
  QTest::keyClicks(list, "C");
  EXPECT_EQ(list->currentIndex().row(), 0);
  QTest::keyClick(list, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(closed.size(), 1);
  EXPECT_TRUE(closed[0][0].toBool());
  lin.first();
  EXPECT_EQ(lin.text("ASIG"), "CIE");
  EXPECT_EQ(lin.state(), DbfState::Browse);

  // A combo of fixed items.
  grid->setItemsEditor("TIPO", {" ", "G", "B"});
  clickCell(1, "TIPO");
  QTest::keyClick(grid.get(), Qt::Key_F2);
  auto* items = grid->findChild<QComboBox*>();
  ASSERT_NE(items, nullptr);
  items->setCurrentIndex(1);
  QTest::keyClick(items, Qt::Key_Return);
  QApplication::processEvents();
  lin.first();
  lin.next();
  EXPECT_EQ(lin.text("TIPO"), "G");

  // A check field toggles between its two values.
  model->setFieldCheck("MARCA", "T", "F");
  grid->setColumns({{"N", 4}, {"ASIG", 10}, {"MARCA", 2}});
  EXPECT_TRUE(model->setData(cell(0, "MARCA"), Qt::Checked, Qt::CheckStateRole));
  lin.first();
  EXPECT_TRUE(lin.asBool("MARCA"));
  EXPECT_EQ(model->data(cell(0, "MARCA"), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_TRUE(model->setData(cell(0, "MARCA"), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_FALSE(lin.asBool("MARCA"));
}

TEST(DbControls, RecordEditsFollowTheCursorAndPostWhatIsTyped) {
  Tables t;
  DbfCursor lin(t.db, "lin");
  lin.setIndexName("N");
  lin.open();
  QWidget panel;
  auto* asig = new DbEdit(&panel);
  asig->setField(&lin, "ASIG");
  auto* n = new DbEdit(&panel);
  n->setField(&lin, "N");
  auto* tipo = new DbComboBox(&panel);
  tipo->addItems({" ", "G", "B"});
  tipo->setField(&lin, "TIPO");
  DbfCursor nom(t.db, "nom");
  nom.setIndexName("ABREV");
  nom.open();
  DbLookup lookup;
  lookup.setTable(&nom);
  auto* combo = new DbLookupCombo(&panel);
  combo->setLookup(&lookup);
  combo->setField(&lin, "NHORAS");
  panel.show();

  EXPECT_EQ(asig->text(), "MAT");
  EXPECT_EQ(asig->maxLength(), 10);
  lin.next();
  EXPECT_EQ(asig->text(), "LEN");
  EXPECT_EQ(n->text(), "2");
  // A shown value starts at its first character, so a long one in a narrow
  // edit is read from its start.
  EXPECT_EQ(asig->cursorPosition(), 0);

  asig->setFocus();
  asig->selectAll();
  QTest::keyClicks(asig, "FIS");
  QTest::keyClick(asig, Qt::Key_Return);
  EXPECT_EQ(lin.text("ASIG"), "FIS");
  EXPECT_EQ(lin.state(), DbfState::Browse);

  // Numbers take digits only; letters never reach the field.
  n->setFocus();
  n->selectAll();
  QTest::keyClicks(n, "7x");
  QTest::keyClick(n, Qt::Key_Return);
  EXPECT_EQ(lin.asInt("N"), 7);
  // On a row being added, a sign alone is no number: the row stays, with
  // what was typed into it before.
  lin.append();
  n->setFocus();
  n->selectAll();
  QTest::keyClicks(n, "-");
  QTest::keyClick(n, Qt::Key_Return);
  EXPECT_EQ(lin.state(), DbfState::Insert);
  asig->setFocus();
  asig->selectAll();
  QTest::keyClicks(asig, "REL");
  QTest::keyClick(asig, Qt::Key_Return);
  EXPECT_EQ(lin.text("ASIG"), "REL");
  std::vector<std::string> asignaturas;
  for (lin.first(); !lin.eof(); lin.next()) asignaturas.push_back(lin.text("ASIG"));
  std::sort(asignaturas.begin(), asignaturas.end());
  EXPECT_EQ(asignaturas, (std::vector<std::string>{"FIS", "ING", "MAT", "REL"}));

  tipo->setCurrentIndex(2);
  emit tipo->activated(2);
  EXPECT_EQ(lin.text("TIPO"), "B");

  // The bound lookup combo writes the picked row's lookup field.
  combo->dropDown();
  combo->pick(0);
  EXPECT_EQ(lin.text("NHORAS"), "CIE");
  EXPECT_EQ(nom.text("ABREV"), "CIE");
}

// A record edit on an empty table makes the row, and what was typed goes
// into it, also where the new-record handler stores the new row itself
// with values of its own: those never take the place of what was typed. It
// was dropped, the edit showing the handler's value.
TEST(DbControls, WhatIsTypedIntoAnEmptyTableGoesIntoTheRowItMakes) {
  Tables t;
  t.db.createTable("vacia", {charField("ABREV", 10), charField("NOMBRE", 40)}, {indexOn("ABREV")});
  DbfCursor vacia(t.db, "vacia");
  vacia.open();
  vacia.onNewRecord = [](DbfCursor& c) {
    c.setText("ABREV", "10");
    c.post();
  };
  QWidget panel;
  auto* abrev = new DbEdit(&panel);
  abrev->setField(&vacia, "ABREV");
  panel.show();
  abrev->setFocus();
  QTest::keyClicks(abrev, "ANA");
  QTest::keyClick(abrev, Qt::Key_Return);
  EXPECT_EQ(vacia.recordCount(), 1);
  EXPECT_EQ(vacia.text("ABREV"), "ANA");
  EXPECT_EQ(vacia.state(), DbfState::Browse);
  EXPECT_EQ(abrev->text(), "ANA");
}

TEST(DbControls, SpinBoxesPostEachValueAndMemosWhatWasTyped) {
  Tables t;
  DbfCursor lin(t.db, "lin");
  lin.setIndexName("N");
  lin.open();
  QWidget panel;
  auto* n = new DbSpinBox(&panel);
  n->setRange(0, 100);
  n->setField(&lin, "N");
  auto* asig = new DbMemo(&panel);
  asig->setField(&lin, "ASIG");
  panel.show();
  EXPECT_EQ(n->value(), 1);
  EXPECT_EQ(asig->toPlainText(), "MAT");
  lin.next();
  EXPECT_EQ(n->value(), 2);

  n->setValue(42);
  EXPECT_EQ(lin.asInt("N"), 42);
  EXPECT_EQ(lin.state(), DbfState::Browse);

  asig->setFocus();
  asig->selectAll();
  QTest::keyClicks(asig, "FIS");
  EXPECT_EQ(lin.text("ASIG"), "LEN");  // not while typing
  asig->commit();                      // leaving the control, or the form's OK
  EXPECT_EQ(lin.text("ASIG"), "FIS");
  EXPECT_EQ(asig->toPlainText(), "FIS");
}

TEST(DbControls, NavigatorMovesDeletesInsertsAndSearches) {
  Tables t;
  ScopedRecordingUi ui;
  DbfCursor lin(t.db, "lin");
  lin.setIndexName("N");
  lin.open();
  int nuevas = 0;
  lin.onNewRecord = [&](DbfCursor& c) {
    ++nuevas;
    c.setInt("N", 9);
    c.setText("ASIG", "NUE");
    c.post();
  };
  DbNavigator nav;
  nav.setTable(&lin);
  QSignalSpy clicked(&nav, &DbNavigator::clicked);
  nav.button(DbNavigator::Last)->click();
  EXPECT_EQ(lin.text("ASIG"), "ING");
  nav.button(DbNavigator::Prior)->click();
  EXPECT_EQ(lin.text("ASIG"), "LEN");
  nav.button(DbNavigator::First)->click();
  EXPECT_EQ(lin.text("ASIG"), "MAT");
  EXPECT_EQ(clicked.size(), 3);

  ui->answers = {Answer::No, Answer::Yes};
  nav.button(DbNavigator::Delete)->click();
  EXPECT_EQ(lin.recordCount(), 3);
  EXPECT_EQ(clicked.size(), 3);  // a refused delete is not reported
  nav.button(DbNavigator::Delete)->click();
  EXPECT_EQ(lin.recordCount(), 2);
  EXPECT_EQ(lin.text("ASIG"), "LEN");
  nav.button(DbNavigator::Insert)->click();
  EXPECT_EQ(nuevas, 1);
  EXPECT_EQ(lin.recordCount(), 3);

  // The search dialog: by ASIG, "IN" finds ING; OK makes it current.
  EXPECT_TRUE(nav.button(DbNavigator::Search)->isHidden());
  DbSearchDialog search;
  search.setTable(&lin);
  search.setCaption("Buscar");
  nav.setSearchDialog(&search);
  EXPECT_FALSE(nav.button(DbNavigator::Search)->isHidden());
  lin.first();
  std::string seen;
  ScopedModalDriver driver([&](QDialog& d) {
    seen = d.windowTitle().toStdString();
    auto* by = d.findChild<QComboBox*>("SearchBy");
    by->setCurrentIndex(by->findData("ASIG"));
    QTest::keyClicks(d.findChild<QLineEdit*>("SearchText"), "IN");
    d.findChild<QPushButton*>("OKBtn")->click();
    return d.result();
  });
  nav.button(DbNavigator::Search)->click();
  EXPECT_EQ(seen, "Buscar");
  EXPECT_EQ(lin.text("ASIG"), "ING");
  EXPECT_EQ(lin.indexName(), "N");  // the table keeps its own tag
}

TEST(DbControls, KeySearchMovesToTheNearestKeyOfTheCurrentTag) {
  Tables t;
  DbfCursor lin(t.db, "lin");
  lin.setIndexName("ASIG");
  lin.open();
  DbKeySearch search;
  search.setTable(&lin);
  QTest::keyClicks(&search, "L");
  EXPECT_EQ(lin.text("ASIG"), "LEN");
  QTest::keyClicks(&search, "Z");  // "LZ": the next key after it
  EXPECT_EQ(lin.text("ASIG"), "MAT");
  lin.setIndexName("N");
  search.clear();
  QTest::keyClicks(&search, "3");
  EXPECT_EQ(lin.text("ASIG"), "ING");
  EXPECT_TRUE(search.search("2"));
  EXPECT_EQ(lin.text("ASIG"), "LEN");
  EXPECT_FALSE(search.search("x"));  // not a number on a numeric key
}
