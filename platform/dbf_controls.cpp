/*
 * Implements a navigator bar and edit-to-field bindings over a DbfCursor. Each registers a cursor
 * listener: the navigator re-reads its buttons' enabled state on every change, and the binding
 * reloads every bound edit. Typing in a bound edit starts edit state and writes the field. The
 * loading_ flag keeps that write from echoing back as a reload, and keeps a reload from firing a
 * write.
 */
#include "platform/dbf_controls.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

#include "platform/core/dbf_format.h"
#include "platform/qt_text.h"

namespace platform {

namespace {

struct TipoBoton {
  DbfNavigator::Button boton;
  const char* nombre;
  const char* texto;
  const char* ayuda;
};
// The order here is the order of the buttons in the bar; each button's flag decides whether it is
// made.
const TipoBoton Botones[] = {
    {DbfNavigator::First, "nbFirst", "|\u25C0", "Primero"},   {DbfNavigator::Prior, "nbPrior", "\u25C0", "Anterior"},
    {DbfNavigator::Next, "nbNext", "\u25B6", "Siguiente"},     {DbfNavigator::Last, "nbLast", "\u25B6|", "Último"},
    {DbfNavigator::Insert, "nbInsert", "+", "Insertar"},       {DbfNavigator::Delete, "nbDelete", "\u2212", "Borrar"},
    {DbfNavigator::Post, "nbPost", "\u2713", "Guardar"},       {DbfNavigator::Cancel, "nbCancel", "\u2715", "Cancelar"},
};

// True while the current row has unposted changes or is a new row.
bool Editando(const DbfCursor& c) { return c.state() == DbfState::Edit || c.state() == DbfState::Insert; }

}  // namespace

DbfNavigator::DbfNavigator(int buttons, QWidget* parent) : QWidget(parent) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(1);
  for (const TipoBoton& t : Botones) {
    // Flags are bits, e.g. First|Next|Post = 1|4|64 = 69 makes three buttons.
    if (!(buttons & t.boton)) continue;
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(t.nombre));
    b->setText(QString::fromUtf8(t.texto));
    b->setToolTip(QString::fromUtf8(t.ayuda));
    b->setMinimumWidth(26);
    const Button cual = t.boton;
    connect(b, &QToolButton::clicked, this, [this, cual] { press(cual); });
    l->addWidget(b);
    buttons_.push_back({cual, b});
  }
  l->addStretch(1);
  updateButtons();
}

DbfNavigator::~DbfNavigator() { setCursor(nullptr); }

void DbfNavigator::setCursor(DbfCursor* cursor) {
  // The old cursor's listener is removed before switching, so it stops calling into this bar; the
  // destructor passes null to rely on this.
  if (cursor_ && listener_ >= 0) cursor_->removeListener(listener_);
  listener_ = -1;
  cursor_ = cursor;
  // Any change on the cursor refreshes the buttons.
  if (cursor_) listener_ = cursor_->addListener({[this](DbfChange, int) { updateButtons(); }, {}});
  updateButtons();
}

QToolButton* DbfNavigator::button(Button which) const {
  for (const auto& [cual, b] : buttons_)
    if (cual == which) return b;
  return nullptr;
}

void DbfNavigator::updateButtons() {
  const bool abierto = cursor_ && cursor_->isOpen();
  const bool vacio = !abierto || cursor_->isEmpty();
  const bool editando = abierto && Editando(*cursor_);
  for (const auto& [cual, b] : buttons_) {
    bool activo = abierto;
    switch (cual) {
      case First:
      // While editing, First and Prior stay enabled even at the first row; Next and Last likewise
      // at the last.
      case Prior: activo = abierto && !vacio && (!cursor_->bof() || editando); break;
      case Next:
      case Last: activo = abierto && !vacio && (!cursor_->eof() || editando); break;
      case Insert: activo = abierto; break;
      // Delete is off while editing, so a row being typed can only be posted or cancelled.
      case Delete: activo = abierto && !vacio && !editando; break;
      case Post:
      case Cancel: activo = editando; break;
    }
    b->setEnabled(activo);
  }
}

void DbfNavigator::press(Button which) {
  if (!cursor_ || !cursor_->isOpen()) return;
  try {
    switch (which) {
      case First: cursor_->first(); break;
      case Prior: cursor_->prior(); break;
      case Next: cursor_->next(); break;
      case Last: cursor_->last(); break;
      case Insert: cursor_->insert(); break;
      case Delete:
        // With no confirmDelete set, the row is removed without asking.
        if (!confirmDelete || confirmDelete()) cursor_->remove();
        break;
      case Post: cursor_->post(); break;
      case Cancel: cursor_->cancel(); break;
    }
  } catch (const DbfError&) {
    // The row stays as it was; the edits show the cursor's state.
  }
  // Runs even after a caught failure, so the buttons show the cursor's actual state; clicked is
  // emitted in both cases.
  updateButtons();
  emit clicked(which);
}

DbfFieldBinding::DbfFieldBinding(DbfCursor* cursor, QObject* owner) : QObject(owner), cursor_(cursor) {
  // While loading_ is set, the change comes from this binding's own write or load, so the edits
  // are not reloaded over the user's typing.
  listener_ = cursor_->addListener({[this](DbfChange, int) {
                                      if (!loading_) load();
                                    },
                                    {}});
}

DbfFieldBinding::~DbfFieldBinding() {
  if (listener_ >= 0) cursor_->removeListener(listener_);
}

void DbfFieldBinding::bind(QLineEdit* edit, const std::string& field) {
  links_.push_back({edit, field});
  const size_t i = links_.size() - 1;
  // The index, not a reference, is captured because later push_back calls can move the vector's
  // elements.
  connect(edit, &QLineEdit::textEdited, this, [this, i] { userChanged(links_[i]); });
  load();
}

void DbfFieldBinding::bind(QPlainTextEdit* edit, const std::string& field) {
  links_.push_back({edit, field});
  const size_t i = links_.size() - 1;
  connect(edit, &QPlainTextEdit::textChanged, this, [this, i] { userChanged(links_[i]); });
  load();
}

void DbfFieldBinding::bind(QSpinBox* edit, const std::string& field) {
  links_.push_back({edit, field});
  const size_t i = links_.size() - 1;
  connect(edit, &QSpinBox::valueChanged, this, [this, i] { userChanged(links_[i]); });
  load();
}

void DbfFieldBinding::load() {
  loading_ = true;
  const bool fila = cursor_->isOpen() && !cursor_->isEmpty();
  for (const Link& l : links_) {
    // QPointer becomes null when an edit is destroyed; such links are skipped, not removed.
    if (!l.widget) continue;
    const int campo = cursor_->isOpen() ? cursor_->fieldIndex(l.field) : -1;
    const bool hay = fila && campo >= 0;
    if (auto* e = qobject_cast<QLineEdit*>(l.widget)) {
      e->setText(hay ? fromCp1252(cursor_->text(campo)) : QString());
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(l.widget)) {
      const QString t = hay ? fromCp1252(cursor_->text(campo)) : QString();
      // Compared first because setPlainText emits textChanged and moves the caret back to the
      // start even for identical text.
      if (e->toPlainText() != t) e->setPlainText(t);
    } else if (auto* e = qobject_cast<QSpinBox*>(l.widget)) {
      e->setValue(hay ? cursor_->asInt(campo) : 0);
    }
    // An edit is disabled when the cursor is closed or lacks the field; an empty table blanks the
    // edit but leaves it enabled.
    l.widget->setEnabled(cursor_->isOpen() && campo >= 0);
  }
  loading_ = false;
}

void DbfFieldBinding::userChanged(const Link& link) {
  // Returns during load, so the signals that setPlainText and setValue raise are not written back
  // to the field.
  if (loading_ || !link.widget || !cursor_->isOpen()) return;
  loading_ = true;
  try {
    // The first keystroke on a browsed row switches the cursor into edit state.
    if (!Editando(*cursor_)) cursor_->edit();
    store(link);
  } catch (const DbfError&) {
    // A value the field cannot hold is left out; the edit shows it until
    // the row is read again.
  }
  // Reset outside the try, so a caught failure does not leave loading_ set and the binding deaf to
  // later changes.
  loading_ = false;
}

void DbfFieldBinding::store(const Link& link) {
  const int campo = cursor_->fieldIndex(link.field);
  // A field the cursor does not have is ignored.
  if (campo < 0) return;
  if (auto* e = qobject_cast<QLineEdit*>(link.widget))
    cursor_->setText(campo, toCp1252(e->text()));
  else if (auto* e = qobject_cast<QPlainTextEdit*>(link.widget))
    cursor_->setText(campo, toCp1252(e->toPlainText()));
  else if (auto* e = qobject_cast<QSpinBox*>(link.widget))
    cursor_->setInt(campo, e->value());
}

}  // namespace platform
