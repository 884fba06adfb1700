#pragma once
// The data-aware grid: a table view over the item model of a cursor.
//
// - Columns by field, with widths in characters, titles that "~" breaks
//   into two lines, and group headers over adjacent columns.
// - Title buttons: a click on a title reports the field; the title colours
//   come from the model (DbfItemModel::setTitleColors).
// - Cell colours through a callback, asked for every painted cell.
// - A row selection kept by the program (bookmarks), painted highlighted.
// - The grid's current row is the cursor's current row, both ways.
// - In-cell editors per field: text (with the field's width and a key
//   filter), a lookup combo (DbLookup), a combo of fixed items, and check
//   boxes for the model's check fields. An edit is posted at once.
// - Keys: Down on the last row appends a row, Insert inserts one, Ctrl+Del
//   deletes the current row after asking, Esc drops an unposted row; each
//   can be switched off.

#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <vector>

#include "platform/core/dbf_cursor.h"

namespace platform {

class DbfItemModel;
class DbLookup;

struct DbGridColumn {
  DbGridColumn(QString f, int w = 10, QString t = {}, QString g = {})
      : field(std::move(f)), width(w), title(std::move(t)), group(std::move(g)) {}
  QString field;
  int width = 10;   // display width in characters
  QString title;    // empty: the model's title for the field
  QString group;    // a group header shown above adjacent columns of one group
};

// One painted cell, for the colour callback.
struct DbGridCell {
  int64_t tableRow = -1;  // the table row, -1 for an unposted new row
  int row = -1;           // the row as the grid shows it, from 0
  QString field;
  bool selected = false;  // the row is in the grid's row selection
  bool focused = false;   // the grid's current cell
  QColor background;      // in: what the grid would paint; out: what it paints
  QColor foreground;
};

class DbGrid : public QTableView {
  Q_OBJECT
 public:
  explicit DbGrid(QWidget* parent = nullptr);
  ~DbGrid() override;

  // The model (not owned; several grids may share one).
  void setDataModel(DbfItemModel* model);
  DbfItemModel* dataModel() const { return model_; }
  DbfCursor* dataCursor() const;

  // The column layout: sets the model's columns and titles, the widths and
  // the groups.
  void setColumns(const std::vector<DbGridColumn>& columns);
  const std::vector<DbGridColumn>& columns() const { return layout_; }
  void setColumnWidthChars(const QString& field, int chars);
  int columnWidthChars(const QString& field) const;  // 0 when unknown
  QString groupOfColumn(int column) const;
  // Recomputes the column widths (after titles changed).
  void applyWidths();

  // The field of the current column, and a move to the column of a field.
  QString currentField() const;
  void setCurrentField(const QString& field);

  // In-cell editors by field. Fields without one edit as text.
  void setLookupEditor(const QString& field, DbLookup* lookup);
  DbLookup* lookupEditor(const QString& field) const;
  void setItemsEditor(const QString& field, const QStringList& items);
  void clearEditor(const QString& field);
  // Called for every character typed into a cell: may change it; false
  // drops it.
  std::function<bool(const QString& field, QChar& key)> keyFilter;
  // Called for every painted cell.
  std::function<void(DbGridCell& cell)> cellColors;

  // Fields that Tab and Backtab pass over (a row number the program keeps):
  // Tab from the last column leads to the next row's first column that is
  // not one of them. A click still reaches them.
  void setTabStop(const QString& field, bool stop);
  bool tabStop(const QString& field) const { return !noTabStop_.contains(field.toUpper()); }

  // Row operations by keyboard.
  void setAllowAppend(bool allow) { allowAppend_ = allow; }
  void setAllowInsert(bool allow) { allowInsert_ = allow; }
  void setAllowDelete(bool allow) { allowDelete_ = allow; }
  bool allowAppend() const { return allowAppend_; }
  bool allowInsert() const { return allowInsert_; }
  bool allowDelete() const { return allowDelete_; }
  // A read-only grid edits nothing and adds or deletes no rows.
  void setGridReadOnly(bool readOnly);
  bool gridReadOnly() const { return readOnly_; }

  // The row selection (rows of the table, kept until cleared).
  const std::vector<DbfBookmark>& selectedRows() const { return selected_; }
  bool isRowSelected(int64_t tableRow) const;
  bool isCurrentRowSelected() const;
  void selectCurrentRow();
  // Adds a row of the table to the selection (a visible row, not already in).
  void selectTableRow(int64_t tableRow);
  void unselectCurrentRow();
  void clearRowSelection();
  // Sorts the selection into the order of the cursor's rows.
  void sortRowSelection();

  // Writes what the open cell editor holds into the row and closes the
  // editor, as leaving the cell does; false when no editor is open.
  bool commitOpenEditor();

  // Deletes the current row after the question of the navigator; true when
  // deleted.
  bool deleteCurrentRow();
  // Asked after that question, before the row goes: false keeps it (the
  // owner's own questions about what the row is used for).
  std::function<bool()> confirmDelete;

 signals:
  void titleButtonClick(const QString& field);
  // After a mouse press has moved the current cell.
  void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void keyUp(int key, Qt::KeyboardModifiers modifiers);
  // The current cell moved to another row or column.
  void cellChanged();
  // The grid is about to move the cursor off its current row (to another
  // row, or to a row it appends or inserts): the row is still the cursor's,
  // and the move posts what is written into it now.
  void rowLeaving();
  // The focus came into the grid (or one of its editors) from outside, and
  // left it.
  void entered();
  void exited();

 public slots:
  void reset() override;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  friend class DbGridDelegate;
  friend class DbGridHeader;
  struct Editor {
    QPointer<DbLookup> lookup;
    QStringList items;
  };
  void followCursor(int row);
  // The cell Tab (MoveNext) or Backtab (MovePrevious) lands on from i: i,
  // or the next one on that way that is a tab stop.
  QModelIndex tabStopFrom(QModelIndex i, CursorAction action) const;
  void focusMoved(QWidget* old, QWidget* now);
  int widthOf(int column) const;

  DbfItemModel* model_ = nullptr;
  std::vector<DbGridColumn> layout_;
  QHash<QString, int> widths_;
  QHash<QString, QString> groups_;
  QHash<QString, Editor> editors_;
  QSet<QString> noTabStop_;
  std::vector<DbfBookmark> selected_;
  QString currentField_;
  bool following_ = false;
  QPointer<QWidget> committing_;  // the editor whose value is being written
  QPointer<QWidget> moved_;       // an editor whose write moved the rows
  bool allowAppend_ = true;
  bool allowInsert_ = true;
  bool allowDelete_ = true;
  bool readOnly_ = false;
  bool focusWithin_ = false;
  QList<QMetaObject::Connection> modelConnections_;
};

// Writes what every open cell editor of the grids inside w holds: an OK that
// posts a grid's table runs it first, so that the value still being typed
// into a cell (a drop-down cell does not write it when the button takes the
// focus) is not lost.
void commitOpenEditors(QWidget* w);

}  // namespace platform
