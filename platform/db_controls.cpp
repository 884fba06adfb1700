/*
 * Binds Qt widgets to one field of a DbfCursor. Each widget owns a DbFieldLink: attach registers a
 * cursor listener that calls the widget's refresh, value() reads the field as Unicode, and write()
 * sets the field text and posts it. A refreshing_ flag in each widget keeps its own setters,
 * called during refresh, from writing back. DbDataSource re-emits the cursor's notifications as Qt
 * signals. findNearestKey and DbKeySearch move the cursor to the nearest key while text is typed.
 */
#include "platform/db_controls.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "platform/qt_text.h"

namespace platform {

// ---------------------------------------------------------------------------
// Field link

DbFieldLink::~DbFieldLink() { detach(); }

// Detaching first removes any earlier listener. The listener captures this, so the destructor's
// detach must run before the link goes. The closing refresh shows the current value at once.
void DbFieldLink::attach(DbfCursor* cursor, const QString& field, std::function<void()> refresh) {
  detach();
  cursor_ = cursor;
  field_ = field.toUpper();
  if (!cursor_) return;
  DbfListener l;
  const std::string name = field_.toStdString();
  l.dataChange = [this, refresh, name](DbfChange change, int f) {
    // A change of another field, or of a field while the cursor is closed, is ignored; every other
    // change refreshes.
    if (change == DbfChange::Field && (!cursor_->isOpen() || f != cursor_->fieldIndex(name))) return;
    refresh();
  };
  listener_ = cursor_->addListener(std::move(l));
  refresh();
}

void DbFieldLink::detach() {
  if (cursor_ && listener_ >= 0) cursor_->removeListener(listener_);
  cursor_ = nullptr;
  listener_ = -1;
}

bool DbFieldLink::active() const {
  if (!cursor_ || !cursor_->isOpen() || !cursor_->hasField(field_.toStdString())) return false;
  // A field has a value to show while a new row is being inserted or while there is a current row.
  return cursor_->state() == DbfState::Insert || cursor_->currentRow() >= 0;
}

QString DbFieldLink::value() const {
  if (!active()) return {};
  return fromCp1252(cursor_->text(field_.toStdString()));
}

int DbFieldLink::width() const {
  if (!cursor_ || !cursor_->isOpen()) return 0;
  const int f = cursor_->fieldIndex(field_.toStdString());
  // 0 when the field is unknown, which DbEdit takes as no length limit.
  return f < 0 ? 0 : cursor_->fieldDef(f).width;
}

bool DbFieldLink::numeric() const {
  if (!cursor_ || !cursor_->isOpen()) return false;
  const int f = cursor_->fieldIndex(field_.toStdString());
  return f >= 0 && (cursor_->fieldDef(f).type == 'N' || cursor_->fieldDef(f).type == 'F');
}

bool DbFieldLink::write(const QString& text) {
  if (!cursor_ || !cursor_->isOpen() || !cursor_->hasField(field_.toStdString())) return false;
  // Text equal to the stored value posts nothing and counts as written.
  if (active() && value() == text) return true;
  if (!setFieldText(*cursor_, cursor_->fieldIndex(field_.toStdString()), toCp1252(text))) return false;
  try {
    // While inserting without postNewRow, the value stays in the pending row. A failed post,
    // whether it returns false or throws DbfError, cancels the edit and returns false, so the
    // widget refreshes back to the stored value.
    if (!postNewRow && cursor_->state() == DbfState::Insert) return true;
    if (cursor_->post()) return true;
  } catch (const DbfError&) {
  }
  cursor_->cancel();
  return false;
}

// ---------------------------------------------------------------------------
// Data source

DbDataSource::DbDataSource(DbfCursor* table, QObject* parent) : QObject(parent), table_(table) {
  DbfListener l;
  l.dataChange = [this](DbfChange change, int field) { emit dataChange(change, field); };
  l.updateData = [this] { emit updateData(); };
  listener_ = table_->addListener(std::move(l));
}

// The table must outlive the data source, which removes its listener here.
DbDataSource::~DbDataSource() { table_->removeListener(listener_); }

// ---------------------------------------------------------------------------
// Text edit

QValidator* numberValidator(char type, int width, int decimals, QObject* parent) {
  // Width 5 with no decimals gives "-?\d{0,4}". Width 8 with 2 decimals gives max(1, 8-2-2) = 4
  // whole digits: "-?\d{0,4}(\.\d{0,2})?". Other types get no validator.
  if ((type != 'N' && type != 'F') || width <= 0) return nullptr;
  // The sign takes a place of the width, and so do the point and the
  // decimals of a field that has them.
  if (decimals <= 0)
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?\\d{0,%1}").arg(std::max(1, width - 1))), parent);
  return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,%1}(\\.\\d{0,%2})?")
                                                                .arg(std::max(1, width - decimals - 2))
                                                                .arg(decimals)),
                                         parent);
}

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::returnPressed, this, &DbEdit::commit);
}

void DbEdit::setField(DbfCursor* cursor, const QString& field) {
  link_.attach(cursor, field, [this] { refresh(); });
}

void DbEdit::refresh() {
  if (refreshing_) return;
  refreshing_ = true;
  const int w = link_.width();
  // 32767 is QLineEdit's default maximum length.
  setMaxLength(w > 0 ? w : 32767);
  const int numberWidth = link_.numeric() ? std::max(w, 0) : 0;
  // The validator is rebuilt only when the width changes. It is built with no decimals, so it
  // takes an optional sign and digits. A text field has a width of 0, for which numberValidator
  // returns null, leaving no validator.
  if (numberWidth != validatorDigits_) {
    validatorDigits_ = numberWidth;
    delete validator();
    setValidator(numberValidator('N', numberWidth, 0, this));
  }
  setText(link_.value());
  // A value shown, not typed, starts at its first character: setText leaves
  // the cursor at the end, which scrolls a long value's start out of sight.
  if (!hasFocus()) setCursorPosition(0);
  // Cleared so that the shown value does not count as typed and is not written back by the next
  // commit.
  setModified(false);
  refreshing_ = false;
}

void DbEdit::commit() {
  if (refreshing_ || !isModified()) return;
  // Cleared before writing, so the same edit is not written again by a later Return or focus-out.
  // A refused write shows the stored value again.
  setModified(false);
  if (!link_.write(text())) refresh();
}

void DbEdit::keyPressEvent(QKeyEvent* event) {
  // keyFilter sees a key's first printable character and may change it: false swallows the key,
  // and a changed character is inserted in place of the typed one.
  if (keyFilter && !event->text().isEmpty() && event->text().at(0).isPrint()) {
    QChar key = event->text().at(0);
    if (!keyFilter(key)) return;
    if (key != event->text().at(0)) {
      insert(QString(key));
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void DbEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Given the focus by the keyboard or by the program (after "+" the new
  // row's first field), the whole value is selected, so that what is typed
  // replaces a proposed value instead of joining it; a click places the
  // cursor where it falls.
  if (event->reason() == Qt::OtherFocusReason) selectAll();
}

void DbEdit::focusOutEvent(QFocusEvent* event) {
  // The value is written before the edit loses the focus.
  commit();
  QLineEdit::focusOutEvent(event);
}

// ---------------------------------------------------------------------------
// Spin box

DbSpinBox::DbSpinBox(QWidget* parent) : QSpinBox(parent) {
  connect(this, &QSpinBox::valueChanged, this, [this](int v) {
    // Every value change writes at once. refreshing_ stops the setValue inside refresh from
    // writing.
    if (!refreshing_ && !link_.write(QString::number(v))) refresh();
  });
}

void DbSpinBox::setField(DbfCursor* cursor, const QString& field) {
  link_.attach(cursor, field, [this] { refresh(); });
}

void DbSpinBox::refresh() {
  refreshing_ = true;
  setEnabled(link_.active());
  // Text that is not a number shows as 0.
  setValue(link_.value().trimmed().toInt());
  refreshing_ = false;
}

// ---------------------------------------------------------------------------
// Text of several lines

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent) {}

void DbMemo::setField(DbfCursor* cursor, const QString& field) {
  link_.attach(cursor, field, [this] { refresh(); });
}

void DbMemo::refresh() {
  if (refreshing_) return;
  refreshing_ = true;
  const QString v = link_.value();
  // The text is set only when it differs, so an unchanged value keeps the cursor and the undo
  // history.
  if (toPlainText() != v) setPlainText(v);
  refreshing_ = false;
}

void DbMemo::commit() {
  // Nothing is written without a cursor or when the text equals the stored value.
  if (refreshing_ || !link_.cursor() || toPlainText() == link_.value()) return;
  if (!link_.write(toPlainText())) refresh();
}

void DbMemo::focusOutEvent(QFocusEvent* event) {
  commit();
  QPlainTextEdit::focusOutEvent(event);
}

// ---------------------------------------------------------------------------
// Combo of fixed items

DbComboBox::DbComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this](int) {
    if (!refreshing_ && !link_.write(currentText())) refresh();
  });
}

void DbComboBox::setField(DbfCursor* cursor, const QString& field) {
  link_.attach(cursor, field, [this] { refresh(); });
}

void DbComboBox::refresh() {
  refreshing_ = true;
  const QString v = link_.value();
  int i = findText(v);
  // A stored value with trailing spaces matches its trimmed item. No match gives index -1, which
  // shows no item.
  if (i < 0 && !v.trimmed().isEmpty()) i = findText(v.trimmed());
  setCurrentIndex(i);
  refreshing_ = false;
}

// ---------------------------------------------------------------------------
// Key search

bool findNearestKey(DbfCursor& cursor, const QString& text) {
  if (!cursor.isOpen()) return false;
  const std::vector<std::string> keyFields = cursor.indexFields();
  if (keyFields.empty()) return false;
  // Only a single numeric key field is searched by number. Text that does not parse leaves the
  // cursor where it is and returns false. Any other key is searched with the text as its one
  // value.
  if (keyFields.size() == 1) {
    const int f = cursor.fieldIndex(keyFields[0]);
    if (f >= 0 && (cursor.fieldDef(f).type == 'N' || cursor.fieldDef(f).type == 'F')) {
      bool ok = false;
      const double n = text.trimmed().toDouble(&ok);
      if (!ok) return false;
      cursor.findNearest({DbfValue(n)});
      return true;
    }
  }
  cursor.findNearest({DbfValue(toCp1252(text))});
  return true;
}

DbKeySearch::DbKeySearch(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { search(t); });
}

// Without a cursor nothing is searched and the answer is false.
bool DbKeySearch::search(const QString& text) { return cursor_ && findNearestKey(*cursor_, text); }

}  // namespace platform
