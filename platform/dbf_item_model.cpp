#include "platform/dbf_item_model.h"

#include <algorithm>

#include "platform/qt_text.h"

namespace platform {

DbfItemModel::DbfItemModel(DbfCursor* cursor, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor) {
  DbfListener l;
  l.dataChange = [this](DbfChange change, int field) { onChange(change, field); };
  listener_ = cursor_->addListener(std::move(l));
  resync();
}

DbfItemModel::~DbfItemModel() { cursor_->removeListener(listener_); }

void DbfItemModel::setColumns(const QStringList& fieldNames) {
  names_ = fieldNames;
  resync();
}

int DbfItemModel::columnOfField(const QString& fieldName) const {
  if (!cursor_->isOpen()) return -1;
  const int f = cursor_->fieldIndex(fieldName.toStdString());
  auto it = std::find(fields_.begin(), fields_.end(), f);
  return f < 0 || it == fields_.end() ? -1 : static_cast<int>(it - fields_.begin());
}

int DbfItemModel::fieldOfColumn(int column) const {
  return column >= 0 && column < static_cast<int>(fields_.size()) ? fields_[column] : -1;
}

void DbfItemModel::setTitle(int column, const QString& title) {
  if (column < 0 || column >= static_cast<int>(titles_.size())) return;
  titles_[column] = title;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void DbfItemModel::setReadOnly(int column, bool readOnly) {
  if (column < 0 || column >= static_cast<int>(readOnly_.size())) return;
  readOnly_[column] = readOnly;
}

void DbfItemModel::resync() {
  beginResetModel();
  rows_.clear();
  const size_t oldColumns = fields_.size();
  fields_.clear();
  if (cursor_->isOpen()) {
    if (names_.isEmpty()) {
      for (int f = 0; f < cursor_->fieldCount(); ++f) fields_.push_back(f);
    } else {
      for (const QString& n : names_) {
        const int f = cursor_->fieldIndex(n.toStdString());
        if (f >= 0) fields_.push_back(f);
      }
    }
    rows_ = cursor_->visibleRows();
  }
  if (fields_.size() != oldColumns) {
    titles_.assign(fields_.size(), QString());
    readOnly_.assign(fields_.size(), false);
  }
  current_ = currentRow();
  endResetModel();
  emit currentRowChanged(current_);
}

int DbfItemModel::pendingRow() const {
  if (!cursor_->isOpen() || cursor_->state() != DbfState::Insert) return -1;
  const int64_t before = cursor_->insertBeforeRow();
  if (before >= 0) {
    auto it = std::find(rows_.begin(), rows_.end(), static_cast<uint32_t>(before));
    if (it != rows_.end()) return static_cast<int>(it - rows_.begin());
  }
  return static_cast<int>(rows_.size());
}

int DbfItemModel::currentRow() const {
  const int pending = pendingRow();
  if (pending >= 0) return pending;
  if (!cursor_->isOpen() || cursor_->currentRow() < 0) return -1;
  auto it = std::find(rows_.begin(), rows_.end(), static_cast<uint32_t>(cursor_->currentRow()));
  return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

bool DbfItemModel::setCurrentRow(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  const int pending = pendingRow();
  if (pending >= 0 && row == pending) return true;
  const int index = pending >= 0 && row > pending ? row - 1 : row;
  return cursor_->gotoRow(rows_[index]);
}

void DbfItemModel::onChange(DbfChange change, int field) {
  if (change == DbfChange::Dataset) {
    resync();
    return;
  }
  const int row = currentRow();
  if (change == DbfChange::Field) {
    auto it = std::find(fields_.begin(), fields_.end(), field);
    if (row >= 0 && it != fields_.end()) {
      const QModelIndex i = index(row, static_cast<int>(it - fields_.begin()));
      emit dataChanged(i, i);
    }
    return;
  }
  if (row != current_) {
    current_ = row;
    emit currentRowChanged(row);
  }
}

int DbfItemModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(rows_.size()) + (pendingRow() >= 0 ? 1 : 0);
}

int DbfItemModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant DbfItemModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  if (!cursor_->isOpen()) return {};
  const int field = fieldOfColumn(index.column());
  if (field < 0) return {};
  const int pending = pendingRow();
  int row = index.row();
  if (pending >= 0) {
    if (row == pending) return fromCp1252(cursor_->text(field));
    if (row > pending) --row;
  }
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  // The row being edited shows its unposted values.
  if (cursor_->state() == DbfState::Edit && cursor_->currentRow() == rows_[row])
    return fromCp1252(cursor_->text(field));
  return fromCp1252(cursor_->textAt(rows_[row], field));
}

QVariant DbfItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= static_cast<int>(fields_.size())) return {};
  if (!titles_[section].isEmpty()) return titles_[section];
  return QString::fromStdString(cursor_->fieldDef(fields_[section]).name);
}

Qt::ItemFlags DbfItemModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (index.column() < static_cast<int>(readOnly_.size()) && !readOnly_[index.column()])
    f |= Qt::ItemIsEditable;
  return f;
}

bool DbfItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !cursor_->isOpen()) return false;
  if (!(flags(index) & Qt::ItemIsEditable)) return false;
  const int field = fieldOfColumn(index.column());
  if (field < 0) return false;
  if (index.row() != pendingRow() && !setCurrentRow(index.row())) return false;
  try {
    cursor_->edit();
    cursor_->setText(field, toCp1252(value.toString()));
    return cursor_->post();
  } catch (const DbfError&) {
    cursor_->cancel();
    return false;
  }
}

}  // namespace platform
