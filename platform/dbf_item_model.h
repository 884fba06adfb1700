#pragma once
// A Qt item model over a table cursor, for the data-aware grids, lookup
// combos and edits: one column per chosen field (titles and read-only
// columns settable), one row per visible row of the cursor in its order,
// and the cursor's current row followed both ways. While the cursor's
// controls are disabled the model hears nothing and the views do not
// repaint; enabling them re-syncs the model.

#include <QAbstractTableModel>
#include <QStringList>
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
  void setColumns(const QStringList& fieldNames);
  int columnOfField(const QString& fieldName) const;  // -1 when not shown
  int fieldOfColumn(int column) const;
  void setTitle(int column, const QString& title);
  void setReadOnly(int column, bool readOnly);

  // The model row of the cursor's current row (-1 when none), and a move of
  // the cursor to a model row.
  int currentRow() const;
  bool setCurrentRow(int row);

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
  void resync();
  void onChange(DbfChange change, int field);
  int pendingRow() const;  // model row of the unposted new row, -1 when none

  DbfCursor* cursor_;
  int listener_ = -1;
  QStringList names_;
  std::vector<int> fields_;
  std::vector<QString> titles_;
  std::vector<bool> readOnly_;
  std::vector<uint32_t> rows_;
  int current_ = -1;
};

}  // namespace platform
