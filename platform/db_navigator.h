#pragma once
// The navigator bar of a table: first, prior page, prior, next, next page,
// last, insert (a new row after the last), delete (after a question), edit,
// post, cancel, refresh and search (through a search dialog). Every button
// first writes what is still being typed in a cell editor or field. Each button is a tool button named
// after its role ("First", "Prior", ...) and can be hidden. After a button
// has done its work the bar reports it, so that the program can follow up.

#include <QWidget>
#include <array>

#include "platform/core/dbf_cursor.h"

class QToolButton;

namespace platform {

class DbSearchDialog;

class DbNavigator : public QWidget {
  Q_OBJECT
 public:
  enum Button { First, PriorPage, Prior, Next, NextPage, Last, Insert, Delete, Edit, Post, Cancel, Refresh, Search };
  static constexpr int ButtonCount = Search + 1;

  explicit DbNavigator(QWidget* parent = nullptr);
  void setTable(DbfCursor* table) { table_ = table; }
  DbfCursor* table() const { return table_; }
  // The dialog the search button opens (not owned); none hides the button.
  void setSearchDialog(DbSearchDialog* dialog);
  void setButtonVisible(Button button, bool visible);
  bool buttonVisible(Button button) const;
  QToolButton* button(Button button) const { return buttons_[button]; }
  // Takes the button hints from dbTexts() again.
  void retranslate();
  // Rows moved by the page buttons.
  int pageSize = 10;

  // Does what the button does; false when nothing was done (no table, a
  // refused delete or post, a cancelled search).
  bool press(Button button);

 signals:
  void clicked(platform::DbNavigator::Button button);

 private:
  DbfCursor* table_ = nullptr;
  DbSearchDialog* search_ = nullptr;
  std::array<QToolButton*, ButtonCount> buttons_{};
};

}  // namespace platform
