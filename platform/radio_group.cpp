/*
 * Shows a titled box of radio buttons whose ids are their item indexes, laid out row by row across
 * the given columns. A QButtonGroup keeps them exclusive, and its idClicked signal is forwarded as
 * clicked, so only user clicks raise it.
 */
#include "platform/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace platform {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  auto* rejilla = new QGridLayout(this);
  rejilla->setContentsMargins(6, 4, 6, 4);
  if (columns < 1) columns = 1;
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    group_->addButton(b, i);
    rejilla->addWidget(b, i / columns, i % columns);
  }
  connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
  if (QAbstractButton* b = group_->button(index)) {
    b->setChecked(true);
    return;
  }
  // An index with no button clears the choice: an exclusive group will not let its checked button
  // be unchecked, so exclusivity is lifted for that one step.
  if (QAbstractButton* b = group_->checkedButton()) {
    group_->setExclusive(false);
    b->setChecked(false);
    group_->setExclusive(true);
  }
}

int RadioGroup::count() const { return static_cast<int>(group_->buttons().size()); }

QRadioButton* RadioGroup::item(int index) const { return qobject_cast<QRadioButton*>(group_->button(index)); }

}  // namespace platform
