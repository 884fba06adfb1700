#pragma once
// A lookup dialog over a table in which the user selects several rows: the
// component keeps the table, the caption, the field whose values it hands
// back and the columns it lists with their titles; the dialog itself is
// made on each run, on a second cursor of the same table (the table's own
// position and order stay), and shown through execModal.

#include <QDialog>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/core/dbf_cursor.h"

class QTableView;

namespace platform {

class DbfItemModel;

class DbLookupDialog : public QObject {
  Q_OBJECT
 public:
  explicit DbLookupDialog(QObject* parent = nullptr);
  void setTable(DbfCursor* table) { table_ = table; }
  DbfCursor* table() const { return table_; }
  void setCaption(const QString& caption) { caption_ = caption; }
  const QString& caption() const { return caption_; }
  // The field whose values execute hands back (ABREV by default).
  void setLookupField(const QString& field) { lookupField_ = field.toUpper(); }
  // The columns listed: field and title, in order.
  void setColumns(const QVector<QPair<QString, QString>>& columns) { columns_ = columns; }

  // Shows the dialog; true when the user pressed OK. The values of the
  // lookup field of the rows selected then, in list order.
  bool execute();
  const QStringList& selectedValues() const { return selected_; }

 private:
  DbfCursor* table_ = nullptr;
  QString caption_;
  QString lookupField_ = QStringLiteral("ABREV");
  QVector<QPair<QString, QString>> columns_;
  QStringList selected_;
};

// The dialog of DbLookupDialog: the list "List" (rows selected with the
// mouse, Ctrl and Shift) and the buttons "OKBtn" and "CancelBtn".
class DbLookupForm : public QDialog {
  Q_OBJECT
 public:
  DbLookupForm(DbfCursor& table, const QVector<QPair<QString, QString>>& columns, const QString& caption,
               QWidget* parent = nullptr);
  ~DbLookupForm() override;
  // The values of a field in the selected rows, in list order.
  QStringList selectedValues(const QString& field) const;
  QTableView* list() const { return list_; }

 private:
  DbfCursor lookup_;
  QTableView* list_;
  DbfItemModel* model_ = nullptr;
};

}  // namespace platform
