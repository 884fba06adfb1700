#include "platform/db_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

#include "platform/core/ui_services.h"
#include "platform/db_controls.h"
#include "platform/db_lookup.h"
#include "platform/db_texts.h"
#include "platform/dbf_item_model.h"
#include "platform/qt_text.h"

namespace platform {

namespace {

// The width of a line of a title in the header's font. The widths of every
// column are worked out again whenever a title changes, and a frame names its
// titles one by one when it is built and at each change of language, so the
// same few lines are measured over and over: each is laid out once while the
// header's font and resolution stay the same.
int titleLineWidth(const QWidget* header, const QString& line) {
  // Kept for the life of the process: a font must not outlive the
  // application at exit.
  static QFont* font = nullptr;
  static int dpi = 0;
  static QHash<QString, int>* widths = nullptr;
  if (!font || header->font() != *font || header->logicalDpiX() != dpi) {
    if (!font) {
      font = new QFont;
      widths = new QHash<QString, int>;
    }
    *font = header->font();
    dpi = header->logicalDpiX();
    widths->clear();
  }
  const auto it = widths->constFind(line);
  if (it != widths->constEnd()) return *it;
  const int w = header->fontMetrics().horizontalAdvance(line);
  widths->insert(line, w);
  return w;
}

}  // namespace

// ---------------------------------------------------------------------------
// Header: titles of one or two lines, group headers above them, title
// colours from the model.

class DbGridHeader : public QHeaderView {
 public:
  explicit DbGridHeader(DbGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
  }

  int groupBand() const { return fontMetrics().height() + 6; }

  bool hasGroups() const {
    for (int c = 0; c < count(); ++c)
      if (!grid_->groupOfColumn(c).isEmpty()) return true;
    return false;
  }

 protected:
  QSize sectionSizeFromContents(int logicalIndex) const override {
    QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Every title gets room for two lines, so that one- and two-line titles
    // share one height, and a group band when the grid has groups.
    const int lines = std::max(2, static_cast<int>(model()
                                                       ->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole)
                                                       .toString()
                                                       .count(QLatin1Char('\n'))) +
                                      1);
    s.setHeight(std::max(s.height(), lines * fontMetrics().height() + 8));
    if (hasGroups()) s.setHeight(s.height() + groupBand());
    return s;
  }

  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    if (!hasGroups()) {
      QHeaderView::paintSection(painter, rect, logicalIndex);
      return;
    }
    const int band = groupBand();
    const QString group = grid_->groupOfColumn(logicalIndex);
    const QRect below = rect.adjusted(0, band, 0, 0);
    painter->save();
    QHeaderView::paintSection(painter, below, logicalIndex);
    painter->restore();
    // The band: one cell spanning the group's adjacent columns.
    int first = logicalIndex, last = logicalIndex;
    if (!group.isEmpty()) {
      while (first > 0 && grid_->groupOfColumn(first - 1) == group) --first;
      while (last + 1 < count() && grid_->groupOfColumn(last + 1) == group) ++last;
    }
    const int x0 = sectionViewportPosition(first);
    const int x1 = sectionViewportPosition(last) + sectionSize(last);
    const QRect span(x0, rect.y(), x1 - x0, band);
    painter->save();
    painter->setClipRect(QRect(rect.x(), rect.y(), rect.width(), band));
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = span;
    opt.section = logicalIndex;
    opt.text = group;
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
  }

 private:
  DbGrid* grid_;
};

// ---------------------------------------------------------------------------
// Delegate: cell colours, in-cell editors and the key filter.

class DbGridDelegate : public QStyledItemDelegate {
 public:
  explicit DbGridDelegate(DbGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    DbfItemModel* m = grid_->model_;
    const QString field = m->fieldNameOfColumn(index.column());
    const int f = m->fieldOfColumn(index.column());
    const int width = f >= 0 && m->cursor()->isOpen() ? m->cursor()->fieldDef(f).width : 0;
    const auto e = grid_->editors_.constFind(field);
    if (e != grid_->editors_.constEnd() && e->lookup) {
      auto* combo = new DbLookupCombo(parent);
      combo->setLookup(e->lookup);
      combo->setMaxLength(width);
      QObject::connect(combo, &DbLookupCombo::valueChosen, combo, [this, combo] {
        auto* self = const_cast<DbGridDelegate*>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo);
      });
      e->lookup->enter();
      return combo;
    }
    if (e != grid_->editors_.constEnd() && !e->items.isEmpty()) {
      auto* combo = new QComboBox(parent);
      combo->addItems(e->items);
      return combo;
    }
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
      if (width > 0) line->setMaxLength(width);
      line->setFrame(false);
      // A number cell takes what a number field's edit takes: letters typed
      // into it are refused as they are typed.
      if (f >= 0 && m->cursor()->isOpen()) {
        const DbfField& d = m->cursor()->fieldDef(f);
        line->setValidator(numberValidator(d.type, d.width, d.decimals, line));
      }
    }
    return w;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString v = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<DbLookupCombo*>(editor)) {
      combo->setText(v);
      return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      int i = combo->findText(v);
      if (i < 0) i = combo->findText(v.trimmed());
      combo->setCurrentIndex(i);
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    QString v;
    if (auto* combo = qobject_cast<DbLookupCombo*>(editor))
      v = combo->text();
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
      v = combo->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
      v = line->text();
    else
      return QStyledItemDelegate::setModelData(editor, model, index);
    // An unchanged value is not written: no post, no record events.
    if (v == index.data(Qt::EditRole).toString()) return;
    model->setData(index, v, Qt::EditRole);
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    QRect r = option.rect;
    if (qobject_cast<DbLookupCombo*>(editor)) r.setWidth(std::max(r.width(), 60));
    editor->setGeometry(r);
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    DbfItemModel* m = grid_->model_;
    if (!m) return;
    DbGridCell cell;
    cell.tableRow = m->tableRow(index.row());
    cell.row = index.row();
    cell.field = m->fieldNameOfColumn(index.column());
    cell.selected = cell.tableRow >= 0 && grid_->isRowSelected(cell.tableRow);
    cell.focused = index == grid_->currentIndex();
    const QPalette& p = grid_->palette();
    if (cell.selected && !cell.focused) {
      cell.background = p.color(QPalette::Highlight);
      cell.foreground = p.color(QPalette::HighlightedText);
    } else {
      cell.background = p.color(QPalette::Base);
      cell.foreground = p.color(QPalette::Text);
    }
    const QColor background = cell.background;
    if (grid_->cellColors) grid_->cellColors(cell);
    if (cell.focused) return;  // the current cell keeps the style's highlight
    if (cell.selected || cell.background != background) option->backgroundBrush = cell.background;
    option->palette.setColor(QPalette::Text, cell.foreground);
  }

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && grid_->keyFilter) {
      auto* line = qobject_cast<QLineEdit*>(object);
      auto* k = static_cast<QKeyEvent*>(event);
      if (line && !k->text().isEmpty() && k->text().at(0).isPrint() &&
          !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QChar key = k->text().at(0);
        const QString field = grid_->model_->fieldNameOfColumn(grid_->currentIndex().column());
        if (!grid_->keyFilter(field, key)) return true;
        if (key != k->text().at(0)) {
          line->insert(QString(key));
          return true;
        }
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  DbGrid* grid_;
};

// ---------------------------------------------------------------------------
// Grid

DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
  setHorizontalHeader(new DbGridHeader(this));
  setItemDelegate(new DbGridDelegate(this));
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  setAlternatingRowColors(false);
  setWordWrap(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (model_) emit titleButtonClick(model_->fieldNameOfColumn(column));
  });
  connect(qApp, &QApplication::focusChanged, this, &DbGrid::focusMoved);
}

DbGrid::~DbGrid() { disconnect(qApp, &QApplication::focusChanged, this, &DbGrid::focusMoved); }

DbfCursor* DbGrid::dataCursor() const { return model_ ? model_->cursor() : nullptr; }

void DbGrid::setDataModel(DbfItemModel* model) {
  for (const QMetaObject::Connection& c : modelConnections_) disconnect(c);
  modelConnections_.clear();
  model_ = model;
  setModel(model);
  if (!model_) return;
  modelConnections_ << connect(model_, &DbfItemModel::currentRowChanged, this, &DbGrid::followCursor)
                    << connect(model_, &QAbstractItemModel::modelReset, this, [this] { applyWidths(); })
                    << connect(model_, &QAbstractItemModel::headerDataChanged, this, [this] { applyWidths(); });
  applyWidths();
  followCursor(model_->currentRow());
}

void DbGrid::setColumns(const std::vector<DbGridColumn>& columns) {
  layout_ = columns;
  widths_.clear();
  groups_.clear();
  QStringList fields;
  std::vector<std::pair<QString, QString>> titles;
  for (const DbGridColumn& c : columns) {
    const QString f = c.field.toUpper();
    fields << f;
    widths_[f] = c.width;
    if (!c.group.isEmpty()) groups_[f] = c.group;
    if (!c.title.isEmpty()) titles.emplace_back(f, c.title);
  }
  if (model_) model_->setFieldTitles(titles);
  if (model_) model_->setColumns(fields);
  applyWidths();
}

void DbGrid::setColumnWidthChars(const QString& field, int chars) {
  widths_[field.toUpper()] = chars;
  applyWidths();
}

int DbGrid::columnWidthChars(const QString& field) const { return widths_.value(field.toUpper(), 0); }

QString DbGrid::groupOfColumn(int column) const {
  return model_ ? groups_.value(model_->fieldNameOfColumn(column)) : QString();
}

int DbGrid::widthOf(int column) const {
  const QFontMetrics fm = fontMetrics();
  const QString field = model_->fieldNameOfColumn(column);
  int chars = widths_.value(field, 0);
  if (chars <= 0 && model_->cursor()->isOpen() && model_->fieldOfColumn(column) >= 0)
    chars = std::min(model_->cursor()->fieldDef(model_->fieldOfColumn(column)).width, 40);
  int w = fm.horizontalAdvance(QLatin1Char('0')) * std::max(chars, 1) + 10;
  // A title is never cut: the column is at least as wide as its longest line.
  for (const QString& line : model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().split('\n'))
    w = std::max(w, titleLineWidth(horizontalHeader(), line) + 14);
  return w;
}

void DbGrid::applyWidths() {
  if (!model_) return;
  for (int c = 0; c < model_->columnCount(); ++c) setColumnWidth(c, widthOf(c));
  horizontalHeader()->resizeSections(QHeaderView::Interactive);
  horizontalHeader()->updateGeometry();
}

QString DbGrid::currentField() const {
  if (!model_) return {};
  const QModelIndex i = currentIndex();
  return i.isValid() ? model_->fieldNameOfColumn(i.column()) : currentField_;
}

void DbGrid::setCurrentField(const QString& field) {
  currentField_ = field.toUpper();
  if (!model_) return;
  const int c = model_->columnOfField(field);
  const int r = model_->currentRow();
  if (c < 0 || r < 0) return;
  following_ = true;
  setCurrentIndex(model_->index(r, c));
  following_ = false;
}

void DbGrid::setLookupEditor(const QString& field, DbLookup* lookup) {
  editors_[field.toUpper()] = Editor{lookup, {}};
}

DbLookup* DbGrid::lookupEditor(const QString& field) const {
  const auto e = editors_.constFind(field.toUpper());
  return e == editors_.constEnd() ? nullptr : e->lookup.data();
}

void DbGrid::setItemsEditor(const QString& field, const QStringList& items) {
  editors_[field.toUpper()] = Editor{nullptr, items};
}

void DbGrid::clearEditor(const QString& field) { editors_.remove(field.toUpper()); }

void DbGrid::setTabStop(const QString& field, bool stop) {
  if (stop)
    noTabStop_.remove(field.toUpper());
  else
    noTabStop_.insert(field.toUpper());
}

QModelIndex DbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  QModelIndex i = tabStopFrom(QTableView::moveCursor(action, modifiers), action);
  const QModelIndex here = currentIndex();
  if (action != MoveNext || !model_ || !i.isValid() || !here.isValid()) return i;
  if (i.row() > here.row() || (i.row() == here.row() && i.column() > here.column())) return i;
  // Tab from the last column of the last row goes on into a new row, as
  // Down does, never round to the first row; a new row nothing was typed
  // into, or a grid that adds none, keeps the cursor where it is.
  DbfCursor* c = dataCursor();
  if (!c || !c->isOpen() || readOnly_ || !allowAppend_ || (c->state() == DbfState::Insert && !c->modified()))
    return here;
  emit rowLeaving();
  c->append();
  const int nueva = model_->currentRow();
  const QModelIndex primera = tabStopFrom(model_->index(nueva, 0), MoveNext);
  return primera.row() == nueva ? primera : model_->index(nueva, 0);
}

QModelIndex DbGrid::tabStopFrom(QModelIndex i, CursorAction action) const {
  if ((action != MoveNext && action != MovePrevious) || noTabStop_.isEmpty() || !model_) return i;
  // Tab and Backtab go on past the columns that are no tab stops, from row
  // to row as the view does; at most once round every column of the row.
  const int columnas = model_->columnCount(), filas = model_->rowCount();
  for (int paso = 0; i.isValid() && paso < columnas; ++paso) {
    if (!isColumnHidden(i.column()) && !noTabStop_.contains(model_->fieldNameOfColumn(i.column()))) break;
    int fila = i.row(), columna = i.column() + (action == MoveNext ? 1 : -1);
    if (columna >= columnas) {
      columna = 0;
      fila = (fila + 1) % filas;
    } else if (columna < 0) {
      columna = columnas - 1;
      fila = (fila + filas - 1) % filas;
    }
    i = model_->index(fila, columna);
  }
  return i;
}

void DbGrid::setGridReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                           : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  setSelectionBehavior(readOnly ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DbGrid::followCursor(int row) {
  if (!model_) return;
  following_ = true;
  if (row < 0) {
    setCurrentIndex(QModelIndex());
  } else {
    int c = model_->columnOfField(currentField_);
    if (c < 0) c = std::clamp(currentIndex().column(), 0, std::max(0, model_->columnCount() - 1));
    const QModelIndex i = model_->index(row, c);
    if (i != currentIndex()) setCurrentIndex(i);
    scrollTo(i);
  }
  following_ = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (following_ || !model_) {
    if (current.isValid() && model_) currentField_ = model_->fieldNameOfColumn(current.column());
    return;
  }
  if (current.isValid()) {
    currentField_ = model_->fieldNameOfColumn(current.column());
    // A view that lost its current cell (a reset of the model) picks one of
    // its own accord: the cursor's row stays and the view follows it.
    if (!previous.isValid() && model_->currentRow() >= 0 && current.row() != model_->currentRow()) {
      followCursor(model_->currentRow());
      return;
    }
    if (current.row() != model_->currentRow()) {
      if (model_->currentRow() >= 0) emit rowLeaving();
      if (!model_->setCurrentRow(current.row())) {
        // The move was refused (a row that cannot be posted): stay.
        followCursor(model_->currentRow());
        return;
      }
    }
  }
  if (current.row() != previous.row() || current.column() != previous.column()) emit cellChanged();
}

void DbGrid::commitData(QWidget* editor) {
  committing_ = editor;
  QTableView::commitData(editor);
  committing_ = nullptr;
}

void DbGrid::reset() {
  // The value written moved the rows (a new row stored after the others, an
  // abbreviation that sorts elsewhere): the editors go, the focus stays in
  // the grid, and the cursor's row is followed to where it stands now.
  if (committing_) {
    moved_ = committing_;
    QWidget* enfocado = QApplication::focusWidget();
    if (enfocado && (enfocado == committing_ || committing_->isAncestorOf(enfocado))) setFocus();
  }
  QTableView::reset();
}

void DbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (!editor || editor != moved_) {
    QTableView::closeEditor(editor, hint);
    return;
  }
  moved_ = nullptr;
  // Tab and Backtab lead on from the row where it stands now, as they would
  // have from where it stood.
  if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) return;
  const QModelIndex i =
      moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
  if (!i.isValid()) return;
  setCurrentIndex(i);
  if ((i.flags() & Qt::ItemIsEditable) && !(editTriggers() & QAbstractItemView::CurrentChanged)) edit(i);
}

bool DbGrid::commitOpenEditor() {
  QPointer<QWidget> editor = state() == QAbstractItemView::EditingState ? indexWidget(currentIndex()) : nullptr;
  if (!editor) return false;
  commitData(editor);
  if (editor) closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

void commitOpenEditors(QWidget* w) {
  if (!w) return;
  for (DbGrid* g : w->findChildren<DbGrid*>()) g->commitOpenEditor();
}

bool DbGrid::deleteCurrentRow() {
  DbfCursor* c = dataCursor();
  if (!c || !c->isOpen()) return false;
  if (c->state() == DbfState::Insert) {
    c->cancel();
    return true;
  }
  if (c->currentRow() < 0) return false;
  if (ui().messageBox(toCp1252(dbTexts().deleteRecord), toCp1252(QApplication::applicationName()),
                     MessageIcon::Question, Buttons::YesNo) != Answer::Yes)
    return false;
  if (confirmDelete && !confirmDelete()) return false;
  try {
    return c->remove();
  } catch (const DbfError&) {
    return false;
  }
}

void DbGrid::keyPressEvent(QKeyEvent* event) {
  DbfCursor* c = dataCursor();
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
  // Down in the cell editor of the last row (an editor a click on the
  // current cell opened late, or one the user opened) leaves the cell as it
  // leaves any row: the value is written and the editor closed, and Down
  // then does what it does on the grid, so that a new row follows and what
  // is typed next goes there, not over the row left.
  if (c && c->isOpen() && state() == QAbstractItemView::EditingState && event->key() == Qt::Key_Down && plain &&
      model_->currentRow() == model_->rowCount() - 1) {
    if (QWidget* editor = indexWidget(currentIndex())) {
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }
  if (c && c->isOpen() && state() != QAbstractItemView::EditingState) {
    if (event->key() == Qt::Key_Down && plain && !readOnly_ && allowAppend_ && c->state() != DbfState::Insert &&
        model_->currentRow() == model_->rowCount() - 1) {
      emit rowLeaving();
      c->append();
      return;
    }
    if (event->key() == Qt::Key_Insert && plain && !readOnly_ && allowInsert_) {
      if (model_->currentRow() >= 0) emit rowLeaving();
      c->insert();
      return;
    }
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier) && !readOnly_ &&
        allowDelete_) {
      deleteCurrentRow();
      return;
    }
    if (event->key() == Qt::Key_Escape && (c->state() == DbfState::Insert || c->state() == DbfState::Edit)) {
      c->cancel();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

void DbGrid::keyReleaseEvent(QKeyEvent* event) {
  QTableView::keyReleaseEvent(event);
  emit keyUp(event->key(), event->modifiers());
}

void DbGrid::mousePressEvent(QMouseEvent* event) {
  QTableView::mousePressEvent(event);
  emit mouseDown(event->button(), event->modifiers());
}

void DbGrid::focusMoved(QWidget* old, QWidget* now) {
  const bool within = now && (now == this || isAncestorOf(now));
  if (within == focusWithin_) return;
  focusWithin_ = within;
  (void)old;
  if (within)
    emit entered();
  else
    emit exited();
}

// --- Row selection ----------------------------------------------------------

bool DbGrid::isRowSelected(int64_t tableRow) const {
  return std::any_of(selected_.begin(), selected_.end(), [&](const DbfBookmark& b) { return b.row == tableRow; });
}

bool DbGrid::isCurrentRowSelected() const {
  DbfCursor* c = dataCursor();
  return c && c->isOpen() && c->currentRow() >= 0 && isRowSelected(c->currentRow());
}

void DbGrid::selectCurrentRow() {
  DbfCursor* c = dataCursor();
  if (!c || !c->isOpen() || c->currentRow() < 0 || isCurrentRowSelected()) return;
  selected_.push_back(c->bookmark());
  viewport()->update();
}

void DbGrid::selectTableRow(int64_t tableRow) {
  if (tableRow < 0 || isRowSelected(tableRow)) return;
  selected_.push_back(DbfBookmark{tableRow});
  viewport()->update();
}

void DbGrid::unselectCurrentRow() {
  DbfCursor* c = dataCursor();
  if (!c || !c->isOpen()) return;
  const int64_t row = c->currentRow();
  selected_.erase(std::remove_if(selected_.begin(), selected_.end(), [&](const DbfBookmark& b) { return b.row == row; }),
                  selected_.end());
  viewport()->update();
}

void DbGrid::clearRowSelection() {
  selected_.clear();
  viewport()->update();
}

void DbGrid::sortRowSelection() {
  DbfCursor* c = dataCursor();
  if (!c || !c->isOpen()) return;
  const std::vector<uint32_t> order = c->visibleRows();
  std::vector<DbfBookmark> sorted;
  for (uint32_t r : order)
    if (isRowSelected(r)) sorted.push_back(DbfBookmark{r});
  // Rows no longer visible keep their place at the end.
  for (const DbfBookmark& b : selected_)
    if (std::find(order.begin(), order.end(), static_cast<uint32_t>(b.row)) == order.end()) sorted.push_back(b);
  selected_ = std::move(sorted);
}

}  // namespace platform
