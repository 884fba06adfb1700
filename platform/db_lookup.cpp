/*
 * Implements the lookup component and its combo control. DbLookup only stores what a list shows
 * and relays the combos' events as its signals. DbLookupCombo builds its popup widgets once, but
 * builds a fresh DbfItemModel over the lookup table each time the list drops, and deletes it when
 * the list closes. followText moves the list's current row to the first row whose lookup field
 * starts with the edit's text. pick writes that row's value into the edit and then commits it.
 * commit writes through the field link when the combo is bound, then emits valueChosen.
 */
#include "platform/db_lookup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/dbf_item_model.h"
#include "platform/qt_text.h"

namespace platform {

// ---------------------------------------------------------------------------
// Component

DbLookup::DbLookup(QObject* parent) : QObject(parent) {}

void DbLookup::setTable(DbfCursor* table) {
  // Setting the same table emits no tableChanged, so open lists are not rebuilt.
  if (table == table_) return;
  table_ = table;
  emit tableChanged();
}

QStringList DbLookup::displayFields() const {
  return displayFields_.isEmpty() ? QStringList{lookupField_} : displayFields_;
}

void DbLookup::setButtonCaption(int button, const QString& caption) {
  // Buttons 1 and 2 map to slots 0 and 1; any other number is ignored.
  if (button == 1 || button == 2) buttons_[button - 1] = caption;
}

QString DbLookup::buttonCaption(int button) const {
  return button == 1 || button == 2 ? buttons_[button - 1] : QString();
}

// ---------------------------------------------------------------------------
// Combo

DbLookupCombo::DbLookupCombo(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("Edit"));
  drop_ = new QToolButton(this);
  drop_->setObjectName(QStringLiteral("DropButton"));
  drop_->setArrowType(Qt::DownArrow);
  // The drop button takes no focus, so a click on it does not take the focus from the edit and
  // does not cause a FocusOut commit.
  drop_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(edit_, 1);
  layout->addWidget(drop_);
  // Focus given to the combo goes to the edit, where the event filter sees FocusIn and FocusOut.
  setFocusProxy(edit_);
  setFocusPolicy(Qt::StrongFocus);
  edit_->installEventFilter(this);
  connect(drop_, &QToolButton::clicked, this, [this] { listVisible() ? closeList() : dropDown(); });
  // textEdited comes only from typing, not from setText, so a refresh or a pick does not start a
  // new search.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (listVisible()) followText(t);
  });
}

DbLookupCombo::~DbLookupCombo() { delete model_; }

void DbLookupCombo::setLookup(DbLookup* lookup) {
  // Detaches from the previous component, so its tableChanged no longer rebuilds this list.
  if (lookup_) disconnect(lookup_, nullptr, this, nullptr);
  lookup_ = lookup;
  if (lookup_)
    connect(lookup_, &DbLookup::tableChanged, this, [this] {
      if (listVisible()) buildList();
    });
}

void DbLookupCombo::setField(DbfCursor* cursor, const QString& field) {
  link_.attach(cursor, field, [this] { refreshFromField(); });
}

void DbLookupCombo::refreshFromField() {
  // Makes commit a no-op while the field's own value is loaded.
  refreshing_ = true;
  const int w = link_.width();
  // A width of 0 or less keeps the current maximum length.
  if (w > 0) edit_->setMaxLength(w);
  edit_->setText(link_.value());
  // Clearing the modified flag keeps commit from writing back the value just read.
  edit_->setModified(false);
  refreshing_ = false;
}

QString DbLookupCombo::text() const { return edit_->text(); }

void DbLookupCombo::setText(const QString& text) { edit_->setText(text); }

// A length of 0 or less restores QLineEdit's default maximum of 32767.
void DbLookupCombo::setMaxLength(int length) { edit_->setMaxLength(length > 0 ? length : 32767); }

bool DbLookupCombo::listVisible() const { return popup_ && popup_->isVisible(); }

void DbLookupCombo::buildList() {
  // Dropping the previous model means a changed filter or a replaced table shows on the next
  // build.
  delete model_;
  model_ = nullptr;
  DbfCursor* table = lookup_ ? lookup_->table() : nullptr;
  // The popup, caption, list and buttons are created once and reused by later builds.
  if (!popup_) {
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setObjectName(QStringLiteral("LookupList"));
    popup_->setFrameShape(QFrame::Box);
    auto* v = new QVBoxLayout(popup_);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    caption_ = new QLabel(popup_);
    caption_->setObjectName(QStringLiteral("Caption"));
    v->addWidget(caption_);
    list_ = new QTableView(popup_);
    list_->setObjectName(QStringLiteral("List"));
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    list_->installEventFilter(this);
    connect(list_, &QTableView::clicked, this, [this](const QModelIndex& i) { pick(i.row()); });
    v->addWidget(list_, 1);
    auto* h = new QHBoxLayout;
    for (int b = 0; b < 2; ++b) {
      buttons_[b] = new QPushButton(popup_);
      buttons_[b]->setObjectName(QStringLiteral("UserButton%1").arg(b + 1));
      buttons_[b]->setFocusPolicy(Qt::NoFocus);
      connect(buttons_[b], &QPushButton::clicked, this, [this, b] {
        if (lookup_) lookup_->pressButton(b + 1);
        // The program's handler may have changed the table's rows, so the list is positioned on
        // the text again.
        followText(edit_->text());
      });
      h->addWidget(buttons_[b]);
    }
    h->addStretch(1);
    v->addLayout(h);
  }
  caption_->setText(lookup_ ? lookup_->caption() : QString());
  caption_->setVisible(!caption_->text().isEmpty());
  for (int b = 0; b < 2; ++b) {
    const QString c = lookup_ ? lookup_->buttonCaption(b + 1) : QString();
    buttons_[b]->setText(c);
    buttons_[b]->setVisible(!c.isEmpty());
  }
  // Without an open table the list is empty and model_ stays null, so followText and pick do
  // nothing.
  if (!table || !table->isOpen()) {
    list_->setModel(nullptr);
    return;
  }
  model_ = new DbfItemModel(table);
  model_->setColumns(lookup_->displayFields());
  for (int c = 0; c < model_->columnCount(); ++c) model_->setReadOnly(c, true);
  list_->setModel(model_);
  // Columns as wide as what they show, within reason.
  list_->resizeColumnsToContents();
  int total = 0;
  for (int c = 0; c < model_->columnCount(); ++c) {
    // Each column is its content width plus 8, kept within 40 and 400: 100 gives 108, 20 gives 40,
    // 600 gives 400.
    const int w = std::clamp(list_->columnWidth(c) + 8, 40, 400);
    list_->setColumnWidth(c, w);
    total += w;
  }
  const QFontMetrics fm = list_->fontMetrics();
  // The popup is at least as wide as the combo and 14 text lines high; columns of 108 and 40 ask
  // for a width of 172.
  popup_->resize(std::max(total + 24, width()), fm.height() * 14);
}

void DbLookupCombo::dropDown() {
  buildList();
  if (!popup_) return;
  QPoint p = mapToGlobal(QPoint(0, height()));
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    // If the popup would pass the screen's bottom it opens above the combo; if it would pass the
    // right edge it moves left, but not past the left edge.
    if (p.y() + popup_->height() > area.bottom()) p.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
    if (p.x() + popup_->width() > area.right()) p.setX(std::max(area.left(), area.right() - popup_->width()));
  }
  popup_->move(p);
  popup_->show();
  followText(edit_->text());
  list_->setFocus();
  // What is typed next starts a new search (selected after the focus moved,
  // which would drop the selection).
  edit_->selectAll();
}

void DbLookupCombo::closeList() {
  if (popup_) popup_->hide();
  delete model_;
  model_ = nullptr;
  if (list_) list_->setModel(nullptr);
}

void DbLookupCombo::followText(const QString& text) {
  if (!model_ || !lookup_) return;
  DbfCursor* table = lookup_->table();
  // A lookup field the table lacks stops the search with the selection left as it was.
  const int f = table->fieldIndex(lookup_->lookupField().toStdString());
  if (f < 0) return;
  int found = -1;
  if (!text.isEmpty()) {
    // A linear scan that picks the first row whose text starts with the typed text, ignoring case:
    // "ab" matches "ABC" and "Abbey", and the first of them wins.
    for (int r = 0; r < model_->rowCount() && found < 0; ++r) {
      const int64_t row = model_->tableRow(r);
      if (row >= 0 && fromCp1252(table->textAt(static_cast<uint32_t>(row), f)).startsWith(text, Qt::CaseInsensitive))
        found = r;
    }
  }
  // Empty text selects the first row; text with no match clears the selection.
  if (found < 0 && model_->rowCount() > 0 && text.isEmpty()) found = 0;
  if (found >= 0) {
    list_->setCurrentIndex(model_->index(found, 0));
    list_->scrollTo(model_->index(found, 0));
  } else {
    list_->clearSelection();
  }
}

void DbLookupCombo::pick(int row) {
  if (!model_ || !lookup_) return;
  DbfCursor* table = lookup_->table();
  const int64_t tableRow = model_->tableRow(row);
  const int f = table->fieldIndex(lookup_->lookupField().toStdString());
  if (tableRow < 0 || f < 0) return;
  const QString value = fromCp1252(table->textAt(static_cast<uint32_t>(tableRow), f));
  // The lookup table follows the pick, as the list's own table does.
  table->gotoRow(static_cast<uint32_t>(tableRow));
  edit_->setText(value);
  // setText clears the modified flag, so it is set again; without it a bound commit would write
  // nothing.
  edit_->setModified(true);
  // The list is closed before the edit takes the focus, so listVisible is false when commit runs.
  closeList();
  edit_->setFocus();
  if (lookup_) lookup_->closeList(true);
  commit();
}

void DbLookupCombo::commit() {
  if (refreshing_) return;
  if (link_.cursor()) {
    // A bound combo writes only an edited text; if the write fails, the field's value is shown
    // again, and valueChosen is still emitted.
    if (!edit_->isModified()) return;
    edit_->setModified(false);
    if (!link_.write(edit_->text())) refreshFromField();
  }
  emit valueChosen(edit_->text());
}

bool DbLookupCombo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    if (event->type() == QEvent::FocusIn && lookup_ && link_.cursor()) lookup_->enter();
    // While the list is open the focus has gone to it, so no commit happens then.
    if (event->type() == QEvent::FocusOut && link_.cursor() && !listVisible()) commit();
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (k->key() == Qt::Key_F4 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier))) {
        dropDown();
        return true;
      }
      // Enter commits a bound combo but is not consumed, so the edit and its parents still see it.
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && link_.cursor()) commit();
    }
  } else if (watched == list_ && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Enter is consumed even when the list has no current row.
        if (list_->currentIndex().isValid()) pick(list_->currentIndex().row());
        return true;
      case Qt::Key_Escape:
        closeList();
        edit_->setFocus();
        // Esc closes without a pick, so closeUp reports false.
        if (lookup_) lookup_->closeList(false);
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End:
        // Navigation keys are left for the list view to move its current row.
        return false;
      default:
        // What is typed goes on into the edit, and the list follows it.
        if (!k->text().isEmpty() || k->key() == Qt::Key_Backspace) {
          // The key is resent to the edit as a copy; a lone Backspace is passed on the same way.
          QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text());
          QApplication::sendEvent(edit_, &copy);
          followText(edit_->text());
          return true;
        }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace platform
