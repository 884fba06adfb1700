/*
 * Keeps a Qt table model in step with a DbfCursor: the constructor registers onChange as the
 * cursor's listener, and resync rebuilds the shown field list and the cached visible table rows
 * whenever the dataset or the column settings change. An unposted new row (cursor in Insert state)
 * is spliced into the model rows at pendingRow, so every mapping between model rows and table rows
 * (tableRow, rowOfTableRow, setCurrentRow, textOf) shifts the rows after it by one. Per-field
 * settings are kept under upper-cased names; data, headerData and flags read them, and setData
 * writes through the cursor and posts at once.
 */
#include "platform/dbf_item_model.h"

#include <algorithm>

#include "platform/db_texts.h"
#include "platform/qt_text.h"

namespace platform {

namespace {

// Field names are matched without regard to case, as the table does.
QString key(const QString& field) { return field.toUpper(); }

}  // namespace

DbfItemModel::DbfItemModel(DbfCursor* cursor, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor) {
  DbfListener l;
  l.dataChange = [this](DbfChange change, int field) { onChange(change, field); };
  // The listener id is kept for the destructor, which calls the cursor again, so the cursor must
  // still exist when the model is destroyed.
  listener_ = cursor_->addListener(std::move(l));
  // Fills columns and rows before any view asks; with no columns chosen yet, every field of an
  // open cursor becomes a column.
  resync();
}

DbfItemModel::~DbfItemModel() { cursor_->removeListener(listener_); }

void DbfItemModel::setColumns(const QStringList& fieldNames) {
  names_ = fieldNames;
  resync();
}

// Linear search over the shown columns; fieldNames_ holds upper-cased names, so "name" and "NAME"
// find the same column, and a hidden or absent field gives -1.
int DbfItemModel::columnOfField(const QString& fieldName) const {
  const QString k = key(fieldName);
  for (size_t c = 0; c < fieldNames_.size(); ++c)
    if (fieldNames_[c] == k) return static_cast<int>(c);
  return -1;
}

int DbfItemModel::fieldOfColumn(int column) const {
  return column >= 0 && column < static_cast<int>(fields_.size()) ? fields_[column] : -1;
}

QString DbfItemModel::fieldNameOfColumn(int column) const {
  return column >= 0 && column < static_cast<int>(fieldNames_.size()) ? fieldNames_[column] : QString();
}

void DbfItemModel::setFieldTitle(const QString& field, const QString& title) {
  // The title is stored even when the field has no column, so it applies if the field is shown
  // later; only a shown column's header is signalled.
  titles_[key(field)] = title;
  const int c = columnOfField(field);
  if (c >= 0) emit headerDataChanged(Qt::Horizontal, c, c);
}

void DbfItemModel::setFieldTitles(const std::vector<std::pair<QString, QString>>& titles) {
  int first = -1, last = -1;
  for (const auto& [field, title] : titles) {
    titles_[key(field)] = title;
    const int c = columnOfField(field);
    if (c < 0) continue;
    // Example: titles naming columns 4 and 1 plus an unshown field give first 1 and last 4, one
    // header change over columns 1 to 4, including the columns between them.
    first = first < 0 ? c : std::min(first, c);
    last = std::max(last, c);
  }
  if (first >= 0) emit headerDataChanged(Qt::Horizontal, first, last);
}

QString DbfItemModel::fieldTitle(const QString& field) const {
  const auto it = titles_.constFind(key(field));
  return it == titles_.constEnd() ? QString() : *it;
}

void DbfItemModel::setFieldLabel(const QString& field, const QString& label) {
  // The label is kept with the cursor, not in this model, so it is shared by whatever else reads
  // the cursor's display labels.
  setDisplayLabel(cursor_, field, label);
  const int c = columnOfField(field);
  if (c >= 0) emit headerDataChanged(Qt::Horizontal, c, c);
}

QString DbfItemModel::fieldLabel(const QString& field) const {
  const QString l = displayLabel(cursor_, field);
  return l.isEmpty() ? key(field) : l;
}

void DbfItemModel::setFieldReadOnly(const QString& field, bool readOnly) {
  // No signal is emitted here; the setting only affects later calls to flags and setData.
  if (readOnly)
    readOnly_.insert(key(field));
  else
    readOnly_.remove(key(field));
}

void DbfItemModel::setTitle(int column, const QString& title) {
  if (column >= 0 && column < static_cast<int>(fieldNames_.size())) setFieldTitle(fieldNames_[column], title);
}

void DbfItemModel::setReadOnly(int column, bool readOnly) {
  if (column >= 0 && column < static_cast<int>(fieldNames_.size()))
    setFieldReadOnly(fieldNames_[column], readOnly);
}

void DbfItemModel::setFieldHidden(const QString& field, bool hidden) {
  const QString k = key(field);
  // An unchanged setting returns early, sparing the views a resync that would reset the model when
  // the columns change.
  if (hidden == hidden_.contains(k)) return;
  if (hidden)
    hidden_.insert(k);
  else
    hidden_.remove(k);
  resync();
}

bool DbfItemModel::fieldHidden(const QString& field) const { return hidden_.contains(key(field)); }

void DbfItemModel::setFieldCheck(const QString& field, const QString& on, const QString& off) {
  checks_[key(field)] = {on, off};
}

bool DbfItemModel::isCheckField(const QString& field) const { return checks_.contains(key(field)); }

void DbfItemModel::setLookupColumn(const QString& name, const QString& keyField, DbfCursor* lookup,
                                   const QString& lookupKey, const QString& resultField) {
  // keyField is kept as an upper-cased QString for this cursor's fieldIndex; lookupKey and
  // resultField as std::string for the lookup cursor.
  lookups_[key(name)] = {key(keyField), lookup, key(lookupKey).toStdString(), key(resultField).toStdString()};
  resync();
}

QString DbfItemModel::lookupText(int row, const Lookup& l) const {
  const int k = cursor_->fieldIndex(l.keyField.toStdString());
  if (k < 0 || !l.table || !l.table->isOpen()) return {};
  // The key goes through textOf, so a row being edited or inserted looks up its unposted value.
  const std::string value = toCp1252(textOf(row, k));
  const int lk = l.table->fieldIndex(l.lookupKey), lr = l.table->fieldIndex(l.resultField);
  if (lk < 0 || lr < 0 || value.empty()) return {};
  // Linear scan of the lookup table's visible rows; the first row whose key bytes match exactly
  // wins, with no trimming or case folding.
  for (uint32_t r : l.table->visibleRows())
    if (l.table->textAt(r, lk) == value) return fromCp1252(l.table->textAt(r, lr));
  return {};
}

void DbfItemModel::setTitleColors(std::function<QColor(const QString& field)> colors) {
  titleColors_ = std::move(colors);
  if (!fields_.empty()) emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(fields_.size()) - 1);
}

void DbfItemModel::resync() {
  std::vector<int> fields;
  std::vector<QString> names;
  std::vector<uint32_t> rows;
  // A closed cursor leaves all three lists empty, giving a model of no rows and no columns.
  if (cursor_->isOpen()) {
    auto add = [&](int f) {
      const QString name = key(QString::fromStdString(cursor_->fieldDef(f).name));
      if (hidden_.contains(name)) return;
      fields.push_back(f);
      names.push_back(name);
    };
    // Look-up columns appear only where setColumns names them, never in the all-fields case.
    if (names_.isEmpty()) {
      for (int f = 0; f < cursor_->fieldCount(); ++f) add(f);
    } else {
      for (const QString& n : names_) {
        const int f = cursor_->fieldIndex(n.toStdString());
        if (f >= 0) {
          add(f);
        } else if (lookups_.contains(key(n)) && !hidden_.contains(key(n))) {
          fields.push_back(-1);  // a look-up column: no field of the table
          names.push_back(key(n));
        }
      }
    }
    rows = cursor_->visibleRows();
  }
  // The same rows in the same order (a posted edit, or a new row posted
  // where it was shown): the views keep their state and open editors, and
  // only repaint.
  const int pending = pendingRow();
  // Builds the row sequence as a view sees it: table rows widened to int64, with -1 in the pending
  // slot, which is clamped to the end.
  auto shown = [](const std::vector<uint32_t>& list, int pendingAt) {
    std::vector<int64_t> v(list.begin(), list.end());
    if (pendingAt >= 0) v.insert(v.begin() + std::min<size_t>(pendingAt, v.size()), -1);
    return v;
  };
  const std::vector<int64_t> before = shown(rows_, shownPending_), after = shown(rows, pending);
  bool same = fields == fields_ && before.size() == after.size();
  for (size_t i = 0; same && i < before.size(); ++i)
    same = before[i] == after[i] || (before[i] < 0 && std::find(rows_.begin(), rows_.end(), after[i]) == rows_.end());
  // No reset here: every cell is repainted and currentRowChanged fires only if the current row
  // moved.
  if (same) {
    rows_ = std::move(rows);
    shownPending_ = pending;
    if (rowCount() > 0 && columnCount() > 0)
      emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    const int row = currentRow();
    if (row != current_) {
      current_ = row;
      emit currentRowChanged(row);
    }
    return;
  }
  // Any other difference resets the model, and currentRowChanged is emitted even when the row is
  // unchanged.
  beginResetModel();
  fields_ = std::move(fields);
  fieldNames_ = std::move(names);
  rows_ = std::move(rows);
  // Recomputed after rows_ is replaced, because pendingRow searches rows_.
  shownPending_ = pendingRow();
  current_ = currentRow();
  endResetModel();
  emit currentRowChanged(current_);
}

// The new row shows just before the table row it will be inserted before, else at the end.
// Example: rows_ [5, 8, 12] with insertBeforeRow 8 gives 1; with 20, which is not shown, gives 3.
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
  // While inserting, the pending row is the current row whatever the cursor's current table row
  // is.
  if (pending >= 0) return pending;
  if (!cursor_->isOpen() || cursor_->currentRow() < 0) return -1;
  return rowOfTableRow(cursor_->currentRow());
}

bool DbfItemModel::setCurrentRow(int row) {
  const int pending = pendingRow();
  // The pending row is already current, so nothing moves and the call succeeds.
  if (pending >= 0 && row == pending) return true;
  // Rows after the pending one map one lower: with pending at 1, model row 3 is rows_[2].
  const int index = pending >= 0 && row > pending ? row - 1 : row;
  if (index < 0 || index >= static_cast<int>(rows_.size())) return false;
  return cursor_->gotoRow(rows_[index]);
}

int64_t DbfItemModel::tableRow(int row) const {
  const int pending = pendingRow();
  if (pending >= 0) {
    if (row == pending) return -1;
    if (row > pending) --row;
  }
  if (row < 0 || row >= static_cast<int>(rows_.size())) return -1;
  return rows_[row];
}

int DbfItemModel::rowOfTableRow(int64_t tableRow) const {
  if (tableRow < 0) return -1;
  auto it = std::find(rows_.begin(), rows_.end(), static_cast<uint32_t>(tableRow));
  if (it == rows_.end()) return -1;
  int row = static_cast<int>(it - rows_.begin());
  const int pending = pendingRow();
  // The inverse shift: a row at or after the pending slot moves one lower in the view, so its
  // model row is one higher.
  if (pending >= 0 && row >= pending) ++row;
  return row;
}

void DbfItemModel::onChange(DbfChange change, int field) {
  // A dataset change rebuilds; a field change repaints the current row; any other change only
  // follows the current row.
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
    // Look-up columns follow their key field.
    if (row >= 0 && !lookups_.isEmpty() && !fields_.empty())
      emit dataChanged(index(row, 0), index(row, static_cast<int>(fields_.size()) - 1));
    return;
  }
  if (row != current_) {
    current_ = row;
    emit currentRowChanged(row);
  }
}

int DbfItemModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // One extra row while an insert is pending.
  return static_cast<int>(rows_.size()) + (pendingRow() >= 0 ? 1 : 0);
}

int DbfItemModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QString DbfItemModel::textOf(int row, int field) const {
  const int pending = pendingRow();
  if (pending >= 0) {
    // The pending row has no table row; its text comes from the cursor's edit buffer.
    if (row == pending) return fromCp1252(cursor_->text(field));
    if (row > pending) --row;
  }
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  // The row being edited shows its unposted values.
  if (cursor_->state() == DbfState::Edit && cursor_->currentRow() == rows_[row])
    return fromCp1252(cursor_->text(field));
  return fromCp1252(cursor_->textAt(rows_[row], field));
}

QVariant DbfItemModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !cursor_->isOpen()) return {};
  const int field = fieldOfColumn(index.column());
  // Look-up columns answer only the display and edit roles.
  if (field < 0) {
    const auto l = lookups_.constFind(fieldNameOfColumn(index.column()));
    if (l == lookups_.constEnd() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return lookupText(index.row(), *l);
  }
  const QString name = fieldNames_[index.column()];
  const auto check = checks_.constFind(name);
  switch (role) {
    case Qt::DisplayRole:
      // A check field shows no text, only its check box; the edit role still gives the stored
      // text.
      if (check != checks_.constEnd()) return {};
      return textOf(index.row(), field);
    case Qt::EditRole:
      return textOf(index.row(), field);
    case Qt::CheckStateRole:
      if (check == checks_.constEnd()) return {};
      // The stored text is trimmed and compared with on exactly; anything else, including empty
      // text, is unchecked.
      return textOf(index.row(), field).trimmed() == check->on ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
      if (isNumericKind(cursor_->fieldDef(field).type))
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default:
      return {};
  }
}

QVariant DbfItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers number the model rows from 1.
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  if (section < 0 || section >= static_cast<int>(fields_.size())) return {};
  const QString& name = fieldNames_[section];
  if (role == Qt::ForegroundRole) {
    if (!titleColors_) return {};
    const QColor c = titleColors_(name);
    return c.isValid() ? QVariant(c) : QVariant();
  }
  if (role != Qt::DisplayRole) return {};
  // Title first, then the cursor's label, then the upper-cased field name; "~" becomes a line
  // break only here, fieldTitle keeps it.
  QString t = fieldTitle(name);
  if (t.isEmpty()) t = fieldLabel(name);
  t.replace(QLatin1Char('~'), QLatin1Char('\n'));
  return t;
}

Qt::ItemFlags DbfItemModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  const QString name = fieldNameOfColumn(index.column());
  // Read-only and look-up columns can be selected but neither edited nor checked; check fields are
  // checkable instead of editable.
  if (readOnly_.contains(name) || lookups_.contains(name)) return f;
  if (checks_.contains(name)) return f | Qt::ItemIsUserCheckable;
  return f | Qt::ItemIsEditable;
}

bool DbfItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !cursor_->isOpen()) return false;
  const int field = fieldOfColumn(index.column());
  // Look-up columns have no table field to write.
  if (field < 0) return false;
  const QString name = fieldNames_[index.column()];
  QString text;
  if (role == Qt::CheckStateRole) {
    const auto check = checks_.constFind(name);
    if (check == checks_.constEnd() || readOnly_.contains(name)) return false;
    // The check state is stored as the field's on or off text.
    text = value.toInt() == Qt::Checked ? check->on : check->off;
  } else if (role == Qt::EditRole) {
    if (!(flags(index) & Qt::ItemIsEditable)) return false;
    text = value.toString();
  } else {
    return false;
  }
  // The pending row is already the cursor's edit target; any other row needs the cursor moved to
  // it first, and a failed move writes nothing.
  if (index.row() != pendingRow() && !setCurrentRow(index.row())) return false;
  // A false result from setFieldText returns before anything is posted.
  if (!setFieldText(*cursor_, field, toCp1252(text))) return false;
  // A DbfError from post is caught and cancel is called, so the refused change is not left
  // unposted on the cursor.
  try {
    return cursor_->post();
  } catch (const DbfError&) {
    cursor_->cancel();
    return false;
  }
}

}  // namespace platform
