#pragma once
// Record editors bound to one field of a table cursor: a text edit, a spin
// box, a text of several lines, a combo of fixed items, and the key-search
// field. Each shows the field of the
// cursor's current row and follows every move and change of the cursor; an
// edit is written into the field and posted at once when the user leaves
// the control (Enter, Tab or a click elsewhere).

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QValidator>
#include <QString>
#include <functional>

#include "platform/core/dbf_cursor.h"

namespace platform {

// The tie between a control and a field: listens to the cursor, reads the
// current value and writes a new one.
class DbFieldLink {
 public:
  DbFieldLink() = default;
  ~DbFieldLink();
  DbFieldLink(const DbFieldLink&) = delete;
  DbFieldLink& operator=(const DbFieldLink&) = delete;

  // refresh runs whenever the shown value may have changed.
  void attach(DbfCursor* cursor, const QString& field, std::function<void()> refresh);
  void detach();
  DbfCursor* cursor() const { return cursor_; }
  const QString& field() const { return field_; }
  // The cursor is open, the table has the field and a row is current.
  bool active() const;
  QString value() const;  // "" when not active
  int width() const;      // the field's width in characters, 0 when unknown
  bool numeric() const;
  // Writes text into the field of the current row (appending a row on an
  // empty table, as an edit does) and posts it. False, with the row as it
  // was, when the value does not fit the field or a handler refuses it.
  // A new row is left unposted when postNewRow is false: it is posted by
  // the next move (for a record whose key is made of several fields).
  bool write(const QString& text);
  bool postNewRow = true;

 private:
  DbfCursor* cursor_ = nullptr;
  QString field_;
  int listener_ = -1;
};

// The data source of a table: the record-change events of a cursor as
// signals (every move, every change of the rows or of a field of the
// current row; and updateData before a post), for the program's handlers.
// Like every listener it hears nothing while the cursor's controls are
// disabled.
class DbDataSource : public QObject {
  Q_OBJECT
 public:
  explicit DbDataSource(DbfCursor* table, QObject* parent = nullptr);
  ~DbDataSource() override;
  DbfCursor* table() const { return table_; }

 signals:
  void dataChange(platform::DbfChange change, int field);
  void updateData();

 private:
  DbfCursor* table_;
  int listener_ = -1;
};

// A key filter: may change the typed character; false drops it.
using DbKeyFilter = std::function<bool(QChar& key)>;

// What a number field (dBase type N or F) takes as it is typed: a minus and
// digits, and the point with the decimals of a field that has them, no more
// than its width holds. Null for the fields of other types, which take any
// text.
QValidator* numberValidator(char type, int width, int decimals, QObject* parent);

// A text edit of one field. Numeric fields take digits only.
class DbEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit DbEdit(QWidget* parent = nullptr);
  void setField(DbfCursor* cursor, const QString& field);
  const DbFieldLink& link() const { return link_; }
  // Whether leaving the edit posts a new row (true) or only writes its field.
  void setPostsNewRow(bool posts) { link_.postNewRow = posts; }
  DbKeyFilter keyFilter;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void refresh();
  void commit();
  DbFieldLink link_;
  bool refreshing_ = false;
  int validatorDigits_ = 0;
};

// A number field in a spin box: every value the user sets is written into
// the field and posted.
class DbSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit DbSpinBox(QWidget* parent = nullptr);
  void setField(DbfCursor* cursor, const QString& field);
  const DbFieldLink& link() const { return link_; }

 private:
  void refresh();
  DbFieldLink link_;
  bool refreshing_ = false;
};

// A text field of several lines (word-wrapped); written into the field and
// posted when the user leaves the control, or on commit().
class DbMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit DbMemo(QWidget* parent = nullptr);
  void setField(DbfCursor* cursor, const QString& field);
  const DbFieldLink& link() const { return link_; }
  // Writes what the user typed, when it differs from the field.
  void commit();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void refresh();
  DbFieldLink link_;
  bool refreshing_ = false;
};

// A combo of fixed items whose chosen text is written into the field.
class DbComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit DbComboBox(QWidget* parent = nullptr);
  void setField(DbfCursor* cursor, const QString& field);
  const DbFieldLink& link() const { return link_; }

 private:
  void refresh();
  DbFieldLink link_;
  bool refreshing_ = false;
};

// The key-search field: what is typed moves the cursor to the first row
// whose key on the current tag begins with (or, for a number, is at least)
// the text.
class DbKeySearch : public QLineEdit {
  Q_OBJECT
 public:
  explicit DbKeySearch(QWidget* parent = nullptr);
  void setTable(DbfCursor* cursor) { cursor_ = cursor; }
  DbfCursor* table() const { return cursor_; }
  // Moves the cursor to the nearest key; false when the cursor has no tag.
  bool search(const QString& text);

 private:
  DbfCursor* cursor_ = nullptr;
};

// The nearest-key search shared by the key-search field and the search
// dialog: on the cursor's current tag, a text key for a text field, a
// number for a numeric one (a text that is not a number finds nothing).
bool findNearestKey(DbfCursor& cursor, const QString& text);

}  // namespace platform
