#pragma once
// Lookup combos: a text field whose value is picked from the rows of a
// second table.
//
// DbLookup is the component that says what a combo lists: the lookup table
// (a cursor, replaceable, whose filter the program may change), the lookup
// field whose text is the value written, the fields the list shows, the
// caption of the list and up to two user buttons under it. One component
// serves every combo made from it (all the in-cell editors of a grid
// column). DbLookupCombo is the control: an edit with a drop button; the
// list drops below it, follows what is typed, and writes the lookup field
// of the row picked. The value typed need not be in the list.

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/core/dbf_cursor.h"
#include "platform/db_controls.h"

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace platform {

class DbfItemModel;

class DbLookup : public QObject {
  Q_OBJECT
 public:
  explicit DbLookup(QObject* parent = nullptr);

  void setTable(DbfCursor* table);
  DbfCursor* table() const { return table_; }
  void setLookupField(const QString& field) { lookupField_ = field.toUpper(); }
  const QString& lookupField() const { return lookupField_; }
  // The fields the list shows, in order (the lookup field alone when none).
  void setDisplayFields(const QStringList& fields) { displayFields_ = fields; }
  QStringList displayFields() const;
  void setCaption(const QString& caption) { caption_ = caption; }
  const QString& caption() const { return caption_; }
  // Captions of the two user buttons (1 and 2); an empty caption hides it.
  void setButtonCaption(int button, const QString& caption);
  QString buttonCaption(int button) const;
  // Free for the program (the state of a user button, for one).
  int tag = 0;

  // Called by the combos.
  void enter() { emit entered(); }
  void pressButton(int button) { emit userButtonClicked(button); }
  void closeList(bool chosen) { emit closeUp(chosen); }

 signals:
  // A combo of this component takes the focus or starts an edit.
  void entered();
  // The list closed; chosen when a row was picked.
  void closeUp(bool chosen);
  void userButtonClicked(int button);
  // The table was replaced: open lists show the new one.
  void tableChanged();

 private:
  DbfCursor* table_ = nullptr;
  QString lookupField_ = QStringLiteral("ABREV");
  QStringList displayFields_;
  QString caption_;
  QString buttons_[2];
};

class DbLookupCombo : public QWidget {
  Q_OBJECT
 public:
  explicit DbLookupCombo(QWidget* parent = nullptr);
  ~DbLookupCombo() override;

  void setLookup(DbLookup* lookup);
  DbLookup* lookup() const { return lookup_; }
  // Bound use: the combo shows and writes a field of a table (a record
  // editor). Unbound (an in-cell editor) it only holds its text.
  void setField(DbfCursor* cursor, const QString& field);
  QString text() const;
  void setText(const QString& text);
  void setMaxLength(int length);
  QLineEdit* lineEdit() const { return edit_; }

  // Drops the list, positioned on the row whose lookup field equals the
  // text; closes it.
  void dropDown();
  void closeList();
  bool listVisible() const;
  QTableView* listView() const { return list_; }
  // Picks the list row (model row) as the user does with a click.
  void pick(int row);

 signals:
  // The user picked a row, or committed a typed text (Enter, leaving the edit).
  void valueChosen(const QString& value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildList();
  void followText(const QString& text);
  void commit();
  void refreshFromField();

  QLineEdit* edit_;
  QToolButton* drop_;
  QPointer<DbLookup> lookup_;
  DbFieldLink link_;
  QFrame* popup_ = nullptr;
  QLabel* caption_ = nullptr;
  QTableView* list_ = nullptr;
  QPushButton* buttons_[2] = {nullptr, nullptr};
  DbfItemModel* model_ = nullptr;
  bool refreshing_ = false;
};

}  // namespace platform
