#pragma once
// A Qt item model over a table cursor, for the data-aware grids, lookup
// combos and edits: one column per chosen field (titles, display labels,
// read-only, check-box and hidden fields settable by field name), one row
// per visible row of the cursor in its order, and the cursor's current row
// followed both ways. While the cursor's controls are disabled the model
// hears nothing and the views do not repaint; enabling them re-syncs the
// model.
//
// Several views may share one model (one data source behind several grids):
// what is set here by field name shows in all of them.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/dbf_cursor.h"

namespace platform {

class DbfItemModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit DbfItemModel(DbfCursor* cursor, QObject* parent = nullptr);
  ~DbfItemModel() override;

  DbfCursor* cursor() const { return cursor_; }

  // The columns, by field name; none given means every field in order.
  // Fields the table lacks and hidden fields are left out.
  void setColumns(const QStringList& fieldNames);
  const QStringList& columnFields() const { return names_; }
  int columnOfField(const QString& fieldName) const;  // -1 when not shown
  int fieldOfColumn(int column) const;                // field index, -1 when none
  QString fieldNameOfColumn(int column) const;

  // Column titles ("~" breaks a title into two lines), display labels (the
  // title when none is set; they belong to the cursor, see db_texts.h) and
  // read-only columns, by field name. The column forms act on the field
  // shown in that column.
  void setFieldTitle(const QString& field, const QString& title);
  // Several titles at once, with one change of the header over the columns
  // they name: a view that fits its columns to their titles does so once,
  // not once per title.
  void setFieldTitles(const std::vector<std::pair<QString, QString>>& titles);
  QString fieldTitle(const QString& field) const;  // as set, "~" kept
  void setFieldLabel(const QString& field, const QString& label);
  QString fieldLabel(const QString& field) const;  // the field name when none is set
  void setFieldReadOnly(const QString& field, bool readOnly);
  void setTitle(int column, const QString& title);
  void setReadOnly(int column, bool readOnly);
  // A hidden field has no column in any view of the model.
  void setFieldHidden(const QString& field, bool hidden);
  bool fieldHidden(const QString& field) const;
  // A check-box field: shown as a check box, written as on or off.
  void setFieldCheck(const QString& field, const QString& on, const QString& off);
  bool isCheckField(const QString& field) const;
  // A look-up column: not a field of the table but the resultField of the
  // row of lookup whose lookupKey equals this row's keyField (empty when
  // none). It is read-only and named like a field (the name must not be a
  // field of the table); the views show it where setColumns names it.
  void setLookupColumn(const QString& name, const QString& keyField, DbfCursor* lookup,
                       const QString& lookupKey, const QString& resultField);
  // The colour of a column title, asked whenever a title is painted
  // (invalid: the style's colour).
  void setTitleColors(std::function<QColor(const QString& field)> colors);

  // The model row of the cursor's current row (-1 when none), and a move of
  // the cursor to a model row.
  int currentRow() const;
  bool setCurrentRow(int row);
  // The table row shown at a model row (-1 for the pending new row or none).
  int64_t tableRow(int row) const;
  // The model row that shows a table row, -1 when not shown.
  int rowOfTableRow(int64_t tableRow) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Writes the value into the row's field and posts it at once; false when
  // the value does not fit or a handler refuses the post.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  void currentRowChanged(int row);

 private:
  struct Check {
    QString on, off;
  };
  struct Lookup {
    QString keyField;
    DbfCursor* table = nullptr;
    std::string lookupKey, resultField;
  };
  QString lookupText(int row, const Lookup& l) const;
  void resync();
  void onChange(DbfChange change, int field);
  int pendingRow() const;  // model row of the unposted new row, -1 when none
  QString textOf(int row, int field) const;

  DbfCursor* cursor_;
  int listener_ = -1;
  QStringList names_;
  std::vector<int> fields_;
  std::vector<QString> fieldNames_;
  QHash<QString, QString> titles_;
  QSet<QString> readOnly_;
  QSet<QString> hidden_;
  QHash<QString, Check> checks_;
  QHash<QString, Lookup> lookups_;
  std::function<QColor(const QString&)> titleColors_;
  std::vector<uint32_t> rows_;
  int shownPending_ = -1;  // the pending new row as the views last saw it
  int current_ = -1;
};

}  // namespace platform
