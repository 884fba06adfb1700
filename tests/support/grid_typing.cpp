#include "support/grid_typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>

#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "platform/qt_text.h"

namespace testsupport {

void TypeIntoCell(platform::DbGrid* grid, int row, const char* field, const QString& text) {
  platform::DbfItemModel* m = grid->dataModel();
  const QModelIndex i = m->index(row, m->columnOfField(field));
  ASSERT_TRUE(i.isValid()) << field;
  grid->setFocus();
  grid->scrollTo(i);
  // A click on the cell that is already current and selected would start
  // Qt's delayed editing, which then refuses F2 until the double-click
  // interval is over.
  if (grid->currentIndex() != i || !grid->selectionModel()->isSelected(i))
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
  ASSERT_EQ(grid->currentIndex(), i) << field;
  // F2 opens the editor with the cell's text selected: what is typed replaces it.
  QTest::keyClick(grid, Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(editor && editor != grid) << field;
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
  if (text.isEmpty())
    QTest::keyClick(editor, Qt::Key_Delete);
  else
    QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
}

void TypeIntoEdit(platform::DbEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty())
    QTest::keyClick(edit, Qt::Key_Delete);
  else
    QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
  QApplication::processEvents();
}

void TypeKeys(const QString& text) {
  for (QChar k : text) {
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr) << "no widget has the focus";
    QTest::keyClick(foco, k.toLatin1());
  }
}

void PressKey(Qt::Key key) {
  QWidget* foco = QApplication::focusWidget();
  ASSERT_NE(foco, nullptr) << "no widget has the focus";
  QTest::keyClick(foco, key);
  QApplication::processEvents();  // the delegate commits on a queued call
}

std::vector<std::string> GridColumn(platform::DbGrid* grid, const char* field) {
  std::vector<std::string> v;
  platform::DbfItemModel* m = grid->dataModel();
  const int c = m->columnOfField(field);
  for (int r = 0; r < m->rowCount(); ++r)
    v.push_back(platform::toCp1252(m->data(m->index(r, c), Qt::EditRole).toString()));
  return v;
}

}  // namespace testsupport
