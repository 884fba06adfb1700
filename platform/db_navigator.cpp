#include "platform/db_navigator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "platform/core/ui_services.h"
#include "platform/db_search_dialog.h"
#include "platform/db_texts.h"
#include "platform/guarded_application.h"
#include "platform/pending_edit.h"
#include "platform/qt_text.h"

namespace platform {

namespace {

struct Look {
  const char* name;
  const char* text;  // a symbol where the style has no icon
  QStyle::StandardPixmap icon;
  bool useIcon;
};

const Look looks[DbNavigator::ButtonCount] = {
    {"First", "|<", QStyle::SP_MediaSkipBackward, true},
    {"PriorPage", "<<", QStyle::SP_MediaSeekBackward, true},
    {"Prior", "<", QStyle::SP_ArrowLeft, true},
    {"Next", ">", QStyle::SP_ArrowRight, true},
    {"NextPage", ">>", QStyle::SP_MediaSeekForward, true},
    {"Last", ">|", QStyle::SP_MediaSkipForward, true},
    {"Insert", "+", QStyle::SP_FileDialogNewFolder, false},
    {"Delete", "-", QStyle::SP_TrashIcon, false},
    {"Edit", "^", QStyle::SP_FileDialogDetailedView, false},
    {"Post", "\xE2\x9C\x93", QStyle::SP_DialogApplyButton, false},
    {"Cancel", "x", QStyle::SP_DialogCancelButton, false},
    {"Refresh", "\xE2\x9F\xB3", QStyle::SP_BrowserReload, false},
    {"Search", "?", QStyle::SP_FileDialogContentsView, true},
};

}  // namespace

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent) {
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(1);
  for (int b = 0; b < ButtonCount; ++b) {
    auto* t = new QToolButton(this);
    t->setObjectName(QString::fromLatin1(looks[b].name));
    t->setAutoRaise(false);
    t->setFocusPolicy(Qt::NoFocus);
    if (looks[b].useIcon)
      t->setIcon(style()->standardIcon(looks[b].icon));
    else
      t->setText(QString::fromUtf8(looks[b].text));
    connect(t, &QToolButton::clicked, this, [this, b] { press(static_cast<Button>(b)); });
    buttons_[b] = t;
    h->addWidget(t);
  }
  h->addStretch(1);
  retranslate();
  buttons_[Search]->hide();
  // Edit, post and cancel are implied by the controls, which post at once.
  for (Button b : {Edit, Post, Cancel, Refresh}) buttons_[b]->hide();
}

void DbNavigator::retranslate() {
  for (int b = 0; b < ButtonCount; ++b) buttons_[b]->setToolTip(dbTexts().navigatorHints[b]);
}

void DbNavigator::setSearchDialog(DbSearchDialog* dialog) {
  search_ = dialog;
  buttons_[Search]->setVisible(dialog != nullptr);
}

void DbNavigator::setButtonVisible(Button button, bool visible) { buttons_[button]->setVisible(visible); }

bool DbNavigator::buttonVisible(Button button) const { return !buttons_[button]->isHidden(); }

bool DbNavigator::press(Button button) {
  if (!table_ || !table_->isOpen()) return false;
  // The buttons take no focus: a cell editor or a field still open holds
  // what the user typed, which is written before the button moves or adds
  // a row, as leaving the editor would write it.
  commitPendingEdit();
  bool done = true;
  try {
    switch (button) {
      case First: table_->first(); break;
      case PriorPage: table_->moveBy(-pageSize); break;
      case Prior: table_->prior(); break;
      case Next: table_->next(); break;
      case NextPage: table_->moveBy(pageSize); break;
      case Last: table_->last(); break;
      // The new row comes after the last one, below every row being typed.
      case Insert: done = table_->append(); break;
      case Delete:
        if (table_->state() == DbfState::Insert) {
          table_->cancel();
        } else if (table_->currentRow() < 0) {
          done = false;
        } else {
          done = ui().messageBox(toCp1252(dbTexts().deleteRecord), toCp1252(QApplication::applicationName()),
                                  MessageIcon::Question, Buttons::YesNo) == Answer::Yes &&
                  table_->remove();
        }
        break;
      case Edit: table_->edit(); break;
      case Post: done = table_->post(); break;
      case Cancel: table_->cancel(); break;
      case Refresh: table_->refresh(); break;
      case Search: done = search_ && search_->execute(); break;
    }
  } catch (const DbfError&) {
    // Said as the program says a command's failure (a write refused names
    // the file, the system's reason in the program's language).
    reportException(std::current_exception());
    done = false;
  }
  if (done) emit clicked(button);
  return done;
}

}  // namespace platform
