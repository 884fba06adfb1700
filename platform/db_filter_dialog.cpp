/*
 * Runs the filter dialog over a table and turns what the user types into the table's record
 * filter. DbFilterDialog checks the table, builds a DbFilterForm for each run and, on OK only,
 * hands the form's criteria to the table. The form keeps one value per field name in values_, in
 * code page 1252, seeded from the filter already set. current_ names the field being edited, and
 * fillList and fieldChosen keep it, the list and the value box in step.
 */
#include "platform/db_filter_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/db_texts.h"
#include "platform/modal.h"
#include "platform/qt_text.h"

namespace platform {

DbFilterDialog::DbFilterDialog(QObject* parent) : QObject(parent) {}

bool DbFilterDialog::execute() {
  // A missing or closed table shows nothing and counts as Cancel.
  if (!table_ || !table_->isOpen()) return false;
  DbFilterForm form(*table_, defaultField_, caption_, QApplication::activeWindow());
  if (execModal(form) != QDialog::Accepted) return false;
  // Replaces the whole filter, so an OK with no values passes an empty vector.
  table_->setRecordFilter(form.criteria());
  return true;
}

bool DbFilterDialog::hasCriteria() const { return table_ && !table_->recordFilter().empty(); }

void DbFilterDialog::clearCriteria() {
  if (table_ && table_->isOpen() && !table_->recordFilter().empty()) table_->clearRecordFilter();
}

DbFilterForm::DbFilterForm(DbfCursor& table, const QString& defaultField, const QString& caption, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("DbFilterForm"));
  setWindowTitle(caption);
  // The filter already set is shown again, so the dialog opens on the criteria it last gave.
  for (const DbfCriterion& c : table.recordFilter()) values_[c.field] = c.value;
  // Every field but the memos, by display label where the program set one.
  QStringList labels;
  for (int f = 0; f < table.fieldCount(); ++f) {
    const DbfField& d = table.fieldDef(f);
    if (d.type == 'M') continue;
    const QString name = QString::fromStdString(d.name);
    // labels stays empty here; it is filled further down from fields_, one label per entry and in
    // the same order.
    fields_ << name;
  }

  auto* v = new QVBoxLayout(this);
  auto* h = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* which = new QGroupBox(this);
  auto* w = new QHBoxLayout(which);
  all_ = new QRadioButton(dbTexts().allFields, which);
  all_->setObjectName(QStringLiteral("AllFields"));
  searched_ = new QRadioButton(dbTexts().searchedFields, which);
  searched_->setObjectName(QStringLiteral("SearchedFields"));
  all_->setChecked(true);
  w->addWidget(all_);
  w->addWidget(searched_);
  left->addWidget(which);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("FieldList"));
  left->addWidget(list_, 1);
  h->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  auto* label = new QLabel(dbTexts().fieldValue, this);
  value_ = new QLineEdit(this);
  value_->setObjectName(QStringLiteral("FieldValue"));
  label->setBuddy(value_);
  right->addWidget(label);
  right->addWidget(value_);
  auto* clear = new QPushButton(dbTexts().clearValue, this);
  clear->setObjectName(QStringLiteral("ClearBtn"));
  auto* again = new QPushButton(dbTexts().newSearch, this);
  again->setObjectName(QStringLiteral("NewSearchBtn"));
  right->addWidget(clear);
  right->addWidget(again);
  right->addStretch(1);
  h->addLayout(right, 1);
  v->addLayout(h, 1);

  addOkCancelButtons(*this, *v);

  // The field labels come from the table's display labels.
  auto labelOf = [&table](const QString& f) {
    QString l = displayLabel(&table, f);
    // A '~' in a display label becomes a space; with no label, the field name itself is shown.
    return l.isEmpty() ? f : l.replace(QLatin1Char('~'), QLatin1Char(' '));
  };
  for (const QString& f : fields_) labels << labelOf(f);
  // Kept on the list widget so that fillList can name the items again after each clear.
  list_->setProperty("labels", labels);

  // toggled fires on both switches, since checking either radio button unchecks all_ or checks it.
  connect(all_, &QRadioButton::toggled, this, [this] { fillList(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { fieldChosen(); });
  // textEdited comes only from typing (or setValue), not from the setText of fieldChosen, so
  // showing a value never writes it back.
  connect(value_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (current_.isEmpty()) return;
    const std::string v = toCp1252(t);
    // An emptied value is erased rather than stored, so "SearchedFields" stops listing that field.
    if (v.empty())
      values_.erase(current_.toStdString());
    else
      values_[current_.toStdString()] = v;
  });
  connect(clear, &QPushButton::clicked, this, [this] {
    if (!current_.isEmpty()) values_.erase(current_.toStdString());
    value_->clear();
  });
  connect(again, &QPushButton::clicked, this, [this] {
    values_.clear();
    value_->clear();
    fillList();
  });
  fillList();
  // A default field missing from fields_ gives -1, fields_.value(-1) is empty, no row matches, and
  // the row fillList chose (the first) stays.
  const int first = fields_.indexOf(defaultField.isEmpty() ? fields_.value(0) : defaultField);
  for (int r = 0; r < list_->count(); ++r)
    if (list_->item(r)->data(Qt::UserRole).toString() == fields_.value(first)) list_->setCurrentRow(r);
  resize(480, 360);
}

void DbFilterForm::fillList() {
  // Clearing and refilling the list fires currentRowChanged; filling_ makes fieldChosen ignore
  // those signals, so current_ survives the refill.
  filling_ = true;
  const QStringList labels = list_->property("labels").toStringList();
  list_->clear();
  for (int i = 0; i < fields_.size(); ++i) {
    if (searched_->isChecked() && !values_.count(fields_[i].toStdString())) continue;
    auto* item = new QListWidgetItem(labels.value(i, fields_[i]), list_);
    item->setData(Qt::UserRole, fields_[i]);
  }
  filling_ = false;
  const int r = [&] {
    for (int i = 0; i < list_->count(); ++i)
      if (list_->item(i)->data(Qt::UserRole).toString() == current_) return i;
    // The field chosen before stays chosen if it is still listed; otherwise the first row, or none
    // in an empty "SearchedFields" list.
    return list_->count() ? 0 : -1;
  }();
  list_->setCurrentRow(r);
  // Called directly so that an empty list still clears current_ and the value box.
  fieldChosen();
}

void DbFilterForm::fieldChosen() {
  if (filling_) return;
  QListWidgetItem* i = list_->currentItem();
  current_ = i ? i->data(Qt::UserRole).toString() : QString();
  const auto v = values_.find(current_.toStdString());
  value_->setText(v == values_.end() ? QString() : fromCp1252(v->second));
}

std::vector<DbfCriterion> DbFilterForm::criteria() const {
  std::vector<DbfCriterion> c;
  // In the table's field order.
  for (const QString& f : fields_) {
    const auto v = values_.find(f.toStdString());
    // Empty values can still come from the filter the form was seeded with; they are left out
    // here.
    if (v != values_.end() && !v->second.empty()) c.push_back({v->first, v->second});
  }
  return c;
}

void DbFilterForm::setValue(const QString& field, const QString& value) {
  // Shows every field first, so that a field with no value yet can be found in the list.
  all_->setChecked(true);
  for (int r = 0; r < list_->count(); ++r)
    if (list_->item(r)->data(Qt::UserRole).toString() == field.toUpper()) list_->setCurrentRow(r);
  value_->setText(value);
  // setText does not emit textEdited; emitting it by hand stores the value in values_ as typing
  // would.
  emit value_->textEdited(value);
}

}  // namespace platform
