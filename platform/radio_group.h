#pragma once
// A radio group: a titled box of exclusive choices in one or more columns,
// with the index of the chosen item (-1 none). The items carry no names of
// their own, so a form's translation by component names changes the title
// and leaves the items as they are.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace platform {

class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent = nullptr);

  int itemIndex() const;
  void setItemIndex(int index);
  int count() const;
  QRadioButton* item(int index) const;

 signals:
  // A click on an item (not a change made by setItemIndex).
  void clicked(int index);

 private:
  QButtonGroup* group_;
};

}  // namespace platform
