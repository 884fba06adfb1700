#pragma once
// The search dialog over a table: the user picks the field to search by
// (one of the table's single-field tags), types the start of a value, and
// the list below moves to the nearest row as he types; OK makes that row
// the table's current row. The component keeps the caption and the table;
// the dialog itself is made on each run and shown through execModal.

#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/core/dbf_cursor.h"

class QComboBox;
class QLineEdit;
class QTableView;

namespace platform {

class DbfItemModel;

class DbSearchDialog : public QObject {
  Q_OBJECT
 public:
  explicit DbSearchDialog(QObject* parent = nullptr);
  void setTable(DbfCursor* table) { table_ = table; }
  DbfCursor* table() const { return table_; }
  void setCaption(const QString& caption) { caption_ = caption; }
  const QString& caption() const { return caption_; }
  // The fields offered to search by (those with a single-field tag are
  // kept); none given: every single-field tag of the table.
  void setSearchFields(const QStringList& fields) { fields_ = fields; }

  // Shows the dialog; true when the user pressed OK on a row, which is then
  // the table's current row.
  bool execute();

 private:
  DbfCursor* table_ = nullptr;
  QString caption_;
  QStringList fields_;
};

// The dialog of DbSearchDialog: a second cursor on the same table, so that
// the table's own tag, filter and position stay until OK.
class DbSearchForm : public QDialog {
  Q_OBJECT
 public:
  DbSearchForm(DbfCursor& table, const QStringList& fields, const QString& caption, QWidget* parent = nullptr);
  ~DbSearchForm() override;
  // The table row chosen, -1 when none.
  int64_t chosenRow() const;

 private:
  void searchByChanged();
  void textChanged(const QString& text);

  DbfCursor& table_;
  DbfCursor search_;
  QComboBox* by_;
  QLineEdit* text_;
  QTableView* list_;
  DbfItemModel* model_ = nullptr;
};

}  // namespace platform
