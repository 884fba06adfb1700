#pragma once
// The filter dialog over a table: the user gives values for some fields
// and the table keeps the rows whose value of each such field begins with
// the text given (without regard to case). The criteria are the table's
// record filter (DbfCursor::setRecordFilter); a dialog left without values
// removes it. The component keeps the caption, the table and the field
// offered first; the dialog is made on each run and shown through
// execModal.

#include <QDialog>
#include <QObject>
#include <QString>
#include <map>
#include <vector>
#include <string>

#include "platform/core/dbf_cursor.h"

class QLineEdit;
class QListWidget;
class QRadioButton;

namespace platform {

class DbFilterDialog : public QObject {
  Q_OBJECT
 public:
  explicit DbFilterDialog(QObject* parent = nullptr);
  void setTable(DbfCursor* table) { table_ = table; }
  DbfCursor* table() const { return table_; }
  void setCaption(const QString& caption) { caption_ = caption; }
  const QString& caption() const { return caption_; }
  // The field chosen when the dialog opens.
  void setDefaultField(const QString& field) { defaultField_ = field.toUpper(); }

  // Shows the dialog; on OK the table's record filter becomes the values
  // given. True when OK was pressed.
  bool execute();
  // The criteria the table holds now (empty: no record filter).
  bool hasCriteria() const;
  // Removes every criterion and the table's record filter.
  void clearCriteria();

 private:
  DbfCursor* table_ = nullptr;
  QString caption_;
  QString defaultField_;
};

// The dialog of DbFilterDialog: "FieldList" (the fields, by display label),
// "FieldValue" (the value of the chosen field), "AllFields" and
// "SearchedFields" (every field or those with a value), "ClearBtn" (empties
// the chosen field's value), "NewSearchBtn" (empties every value), "OKBtn"
// and "CancelBtn".
class DbFilterForm : public QDialog {
  Q_OBJECT
 public:
  DbFilterForm(DbfCursor& table, const QString& defaultField, const QString& caption, QWidget* parent = nullptr);
  // The values given, by field name (code page 1252), empty ones left out.
  std::vector<DbfCriterion> criteria() const;
  // Chooses a field and gives it a value, as the user does.
  void setValue(const QString& field, const QString& value);

 private:
  void fillList();
  void fieldChosen();

  std::map<std::string, std::string> values_;
  QStringList fields_;
  QListWidget* list_;
  QLineEdit* value_;
  QRadioButton* all_;
  QRadioButton* searched_;
  QString current_;
  bool filling_ = false;
};

}  // namespace platform
