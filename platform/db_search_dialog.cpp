/*
 * Runs an incremental search over a table. DbSearchDialog builds a DbSearchForm on each execute,
 * shows it with execModal and, on OK, moves the table to the row where the form's cursor stands.
 * The form opens a second cursor on the same table with the table's filter. Its combo box offers
 * only fields that have a tag named after that field alone, and choosing a field switches the
 * cursor to that tag. Typing seeks the nearest key through findNearestKey, and two connections
 * keep the model's current row and the view's current index in step.
 */
#include "platform/db_search_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/db_controls.h"
#include "platform/db_texts.h"
#include "platform/dbf_item_model.h"
#include "platform/modal.h"

namespace platform {

DbSearchDialog::DbSearchDialog(QObject* parent) : QObject(parent) {}

bool DbSearchDialog::execute() {
  if (!table_ || !table_->isOpen() || !table_->database()) return false;
  DbSearchForm form(*table_, fields_, caption_, QApplication::activeWindow());
  if (execModal(form) != QDialog::Accepted) return false;
  const int64_t row = form.chosenRow();
  // A row of -1 fails without moving the table; otherwise the result of gotoRow decides.
  return row >= 0 && table_->gotoRow(static_cast<uint32_t>(row));
}

DbSearchForm::DbSearchForm(DbfCursor& table, const QStringList& fields, const QString& caption, QWidget* parent)
    : QDialog(parent), table_(table), search_(*table.database(), table.tableName()) {
  setObjectName(QStringLiteral("DbSearchForm"));
  setWindowTitle(caption);
  search_.setFilter(table.filter());
  search_.setFiltered(table.filtered());
  search_.open();

  // The fields with a single-field tag, in the order asked for.
  QStringList tagged;
  for (const DbfIndexDef& t : search_.structure().indexes) {
    const std::vector<std::string> k = t.keyFields();
    // Only a tag named exactly as its single key field counts, so the tag can later be chosen by
    // field name through setIndexName.
    if (k.size() == 1 && t.name == k[0]) tagged << QString::fromStdString(k[0]);
  }
  QStringList offered;
  // Asked-for fields are upper-cased and kept only when tagged; with none asked, every tagged
  // field is offered in tag order.
  for (const QString& f : fields.isEmpty() ? tagged : fields)
    if (tagged.contains(f.toUpper())) offered << f.toUpper();

  auto* v = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  by_ = new QComboBox(this);
  by_->setObjectName(QStringLiteral("SearchBy"));
  for (const QString& f : offered) {
    const QString label = displayLabel(&table, f);
    // The field name stays as item data; a label is shown with each '~' turned into a space.
    by_->addItem(label.isEmpty() ? f : QString(label).replace(QLatin1Char('~'), QLatin1Char(' ')), f);
  }
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("SearchText"));
  auto* l1 = new QLabel(dbTexts().searchBy, this);
  l1->setBuddy(by_);
  auto* l2 = new QLabel(dbTexts().searchChars, this);
  l2->setBuddy(text_);
  form->addRow(l1, by_);
  form->addRow(l2, text_);
  v->addLayout(form);

  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("List"));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  model_ = new DbfItemModel(&search_, this);
  model_->setColumns(offered);
  for (const QString& f : offered) {
    const QString label = displayLabel(&table, f);
    if (!label.isEmpty()) model_->setFieldTitle(f, label);
  }
  list_->setModel(model_);
  connect(model_, &DbfItemModel::currentRowChanged, this, [this](int row) {
    // Moves the highlight when the cursor moves, e.g. after a key seek.
    if (row >= 0) list_->setCurrentIndex(model_->index(row, 0));
  });
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& i) {
            // The row check stops the two connections from feeding each other back and forth.
            if (i.isValid() && i.row() != model_->currentRow()) model_->setCurrentRow(i.row());
          });
  connect(list_, &QTableView::doubleClicked, this, &QDialog::accept);
  v->addWidget(list_, 1);

  addOkCancelButtons(*this, *v);

  connect(by_, &QComboBox::currentIndexChanged, this, [this] { searchByChanged(); });
  connect(text_, &QLineEdit::textChanged, this, &DbSearchForm::textChanged);
  // Start on the table's own row, searching by its tag when it offers one.
  const std::vector<std::string> own = table.indexFields();
  // A field is preselected only when the table's own index has a single field and that field is
  // offered; findData gives -1 otherwise.
  if (own.size() == 1) {
    const int i = by_->findData(QString::fromStdString(own[0]));
    if (i >= 0) by_->setCurrentIndex(i);
  }
  // Called directly because setCurrentIndex emits nothing when the index does not change, e.g.
  // when no field was preselected or the first item was chosen.
  searchByChanged();
  // Done after the tag is set, so the search starts on the table's own row.
  if (table.currentRow() >= 0) search_.gotoRow(static_cast<uint32_t>(table.currentRow()));
  resize(520, 420);
}

DbSearchForm::~DbSearchForm() {
  delete model_;
  model_ = nullptr;
  search_.close();
}

// Both eof and bof at once mean the cursor stands on no row, e.g. in an empty or fully filtered
// table.
int64_t DbSearchForm::chosenRow() const { return search_.eof() && search_.bof() ? -1 : search_.currentRow(); }

void DbSearchForm::searchByChanged() {
  const QString f = by_->currentData().toString();
  // An empty combo (no tagged field offered) leaves the cursor's tag alone.
  if (f.isEmpty()) return;
  search_.setIndexName(f.toStdString());
  textChanged(text_->text());
}

void DbSearchForm::textChanged(const QString& text) {
  // Empty text does not move the cursor, so clearing the box keeps the last row found.
  if (!text.isEmpty()) findNearestKey(search_, text);
}

}  // namespace platform
