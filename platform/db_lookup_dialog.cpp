/*
 * Runs a multi-row lookup over a table. DbLookupDialog checks that its table is open and attached
 * to a database, builds a fresh DbLookupForm on each execute, shows it through execModal and, on
 * OK, copies the lookup field's values from the selected rows into selected_. The form opens its
 * own cursor on the same table, carrying over the table's tag and filter, and lists that cursor
 * through a DbfItemModel. It detaches and deletes the model before closing the cursor.
 */
#include "platform/db_lookup_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/dbf_item_model.h"
#include "platform/modal.h"
#include "platform/qt_text.h"

namespace platform {

DbLookupDialog::DbLookupDialog(QObject* parent) : QObject(parent) {}

bool DbLookupDialog::execute() {
  // Cleared first, so a refused or cancelled run leaves no values from an earlier run.
  selected_.clear();
  if (!table_ || !table_->isOpen() || !table_->database()) return false;
  DbLookupForm form(*table_, columns_, caption_, QApplication::activeWindow());
  if (execModal(form) != QDialog::Accepted) return false;
  // Read while the form still exists; its cursor closes when form goes out of scope.
  selected_ = form.selectedValues(lookupField_);
  return true;
}

DbLookupForm::DbLookupForm(DbfCursor& table, const QVector<QPair<QString, QString>>& columns, const QString& caption,
                           QWidget* parent)
    : QDialog(parent), lookup_(*table.database(), table.tableName()) {
  setObjectName(QStringLiteral("DbLookupForm"));
  setWindowTitle(caption);
  lookup_.setIndexName(table.indexName());
  lookup_.setFilter(table.filter());
  lookup_.setFiltered(table.filtered());
  lookup_.open();

  auto* v = new QVBoxLayout(this);
  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("List"));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  model_ = new DbfItemModel(&lookup_, this);
  QStringList campos;
  // Columns naming a field the table lacks are dropped, so the model only lists existing fields;
  // titles are still set for every pair given.
  for (const auto& c : columns)
    if (lookup_.hasField(c.first.toUpper().toStdString())) campos << c.first.toUpper();
  model_->setColumns(campos);
  for (const auto& c : columns) model_->setFieldTitle(c.first.toUpper(), c.second);
  list_->setModel(model_);
  list_->horizontalHeader()->setStretchLastSection(true);
  v->addWidget(list_, 1);

  addOkCancelButtons(*this, *v);
  resize(420, 380);
}

DbLookupForm::~DbLookupForm() {
  // The view lets go of the model before it is deleted, and the model goes before lookup_ closes,
  // since the model reads from that cursor.
  list_->setModel(nullptr);
  delete model_;
  model_ = nullptr;
  lookup_.close();
}

QStringList DbLookupForm::selectedValues(const QString& field) const {
  QStringList valores;
  const int f = lookup_.fieldIndex(field.toUpper().toStdString());
  if (f < 0 || !list_->selectionModel()) return valores;
  QModelIndexList filas = list_->selectionModel()->selectedRows();
  // selectedRows follows selection order; sorting by row gives list order, e.g. selecting row 5
  // and then row 2 yields row 2's value and then row 5's.
  std::sort(filas.begin(), filas.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& i : filas) {
    // A view row maps to a table row through the model; a negative result is skipped.
    const int64_t fila = model_->tableRow(i.row());
    if (fila >= 0) valores << fromCp1252(lookup_.textAt(static_cast<uint32_t>(fila), f));
  }
  return valores;
}

}  // namespace platform
