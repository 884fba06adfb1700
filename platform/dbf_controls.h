#pragma once
// Data-aware controls over a table cursor: a navigator (first, prior, next,
// last, insert, delete, post, cancel) and the binding of plain Qt edits to
// fields of the cursor's current row.
//
// A bound edit shows the current row's field and follows every move; the
// user's typing puts the cursor into edit state and writes the field, so a
// post (the navigator's, or the cursor's own on a move) stores it. Texts
// cross the boundary as code page 1252 bytes.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/core/dbf_cursor.h"

class QAbstractSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace platform {

class DbfNavigator : public QWidget {
  Q_OBJECT
 public:
  enum Button { First = 1, Prior = 2, Next = 4, Last = 8, Insert = 16, Delete = 32, Post = 64, Cancel = 128 };

  // buttons: the Button values to show, or-ed.
  DbfNavigator(int buttons, QWidget* parent = nullptr);
  ~DbfNavigator() override;

  // The cursor the buttons act on (null: all disabled).
  void setCursor(DbfCursor* cursor);
  DbfCursor* cursor() const { return cursor_; }

  // Asked before Delete removes the current row; an empty function deletes
  // without asking.
  std::function<bool()> confirmDelete;

  // The button of one kind (null when not shown). Its objectName is
  // "nb" + First, Prior, Next, Last, Insert, Delete, Post or Cancel.
  QToolButton* button(Button which) const;

  // Re-reads the cursor's state into the buttons' enabled state.
  void updateButtons();

 signals:
  // After a button acted on the cursor.
  void clicked(int which);

 private:
  void press(Button which);

  DbfCursor* cursor_ = nullptr;
  int listener_ = -1;
  std::vector<std::pair<Button, QToolButton*>> buttons_;
};

// Binds edits to fields of one cursor; the binding lives as long as the
// owner object given.
class DbfFieldBinding : public QObject {
  Q_OBJECT
 public:
  DbfFieldBinding(DbfCursor* cursor, QObject* owner);
  ~DbfFieldBinding() override;

  void bind(QLineEdit* edit, const std::string& field);
  void bind(QPlainTextEdit* edit, const std::string& field);
  void bind(QSpinBox* edit, const std::string& field);

  // Shows the current row in every bound edit.
  void load();

 private:
  struct Link {
    QPointer<QWidget> widget;
    std::string field;
  };
  void userChanged(const Link& link);
  void store(const Link& link);

  DbfCursor* cursor_;
  int listener_ = -1;
  bool loading_ = false;
  std::vector<Link> links_;
};

}  // namespace platform
