/*
 * A gtest fixture that builds a small school in the model, creates the working tables and a data
 * module, and puts a TMarcoDatos frame up for each test. SetUp must run before Open, because the
 * frame is created over the data and tables SetUp leaves. The remaining helpers drive the frame's
 * grids, edits and navigators with simulated mouse clicks and key presses, then read back cell
 * text and the errors table. TearDown destroys the frame before the data module.
 */
#include "data_frame_fixture.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "database/core/entity_tables.h"
#include "database/core/error_table.h"
#include "database/core/working_tables.h"
#include "editors/core/data_validation.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/db_navigator.h"
#include "platform/dbf_item_model.h"
#include "platform/qt_text.h"
#include "shell/core/app_state.h"
#include "shell/core/document_state.h"

namespace testsupport {

// The model and shell flags are globals, so each test resets them before building the school.
// PrepararDatos runs after the TIPO fields are cleared, and the working tables are created last.
void DataFrameTest::SetUp() {
  // CrearTablasTrabajo copies the Temp twins into this folder and fails without it.
  std::filesystem::create_directories(platform::vtempFolder());
  model::ProfIndeterminado = model::AulasAlternativas = model::AulaIndeterminada = model::ConexFlexibles = 0;
  shell::NoNuevosNombres = 0;
  shell::VistaPrGrAs = 0;
  shell::ValidacionActiva = 1;
  editors::ValidacionActiva = 1;
  database::HayErrores = database::HayErroresAsig = 0;
  // Every sort field becomes ASIG except the subject-name view's, which sorts on ABREV.
  for (std::string& c : dataentry::CampoOrden) c = "ASIG";
  dataentry::CampoOrden[dataentry::OrdenNomAsg] = "ABREV";
  school = BuildFeaturesSchool();
  for (int l = 0; l < model::NumLineasAsig; ++l) model::LineasAsig[l].TIPO[0] = 0;
  model::PrepararDatos();
  data = std::make_unique<database::TDataMod>();
  database::CrearTablasTrabajo();
}

void DataFrameTest::TearDown() {
  Close();
  data.reset();
  shell::ValidacionActiva = 1;
}

void DataFrameTest::Open(int modo, bool mostrar) {
  frame = std::make_unique<dataentry::TMarcoDatos>(nullptr, modo);
  if (!mostrar) return;
  frame->resize(1200, 700);
  frame->show();
  QApplication::setActiveWindow(frame.get());
  QApplication::processEvents();
}

void DataFrameTest::Close() {
  if (!frame) return;
  // Validation is off only while the frame is destroyed and is switched back on at once.
  shell::ValidacionActiva = 0;
  frame.reset();
  shell::ValidacionActiva = 1;
}

void DataFrameTest::Tab(QWidget* tab) {
  // Processing events lets the tab change take effect before the test acts on the new page.
  frame->PageControl->setCurrentWidget(tab);
  QApplication::processEvents();
}

void DataFrameTest::TypeInto(platform::DbGrid* grid, int row, const char* field, const QString& text) {
  platform::DbfItemModel* m = grid->dataModel();
  const QModelIndex i = m->index(row, m->columnOfField(field));
  // An invalid index means the grid shows no column for that field.
  ASSERT_TRUE(i.isValid()) << field;
  grid->setFocus();
  grid->scrollTo(i);
  // A click on the cell that is already current and selected would start
  // Qt's delayed editing, which then refuses F2 until the double-click
  // interval is over.
  if (grid->currentIndex() != i || !grid->selectionModel()->isSelected(i))
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
  ASSERT_EQ(grid->currentIndex(), i) << field;
  // F2 opens the editor with the cell's text selected: what is typed replaces it.
  QTest::keyClick(grid, Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(editor && editor != grid) << field;
  // Selecting all makes the typed text replace the cell; an empty text clears it with Delete, and
  // Return commits.
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
  if (text.isEmpty())
    QTest::keyClick(editor, Qt::Key_Delete);
  else
    QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
}

void DataFrameTest::TypeInto(platform::DbEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty())
    QTest::keyClick(edit, Qt::Key_Delete);
  else
    QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
  QApplication::processEvents();
}

// Goes to the first row, then clicks Next at most 50 times; a row past that limit fails the
// assertion.
void DataFrameTest::NavigateTo(platform::DbNavigator* nav, const std::string& abrev) {
  nav->button(platform::DbNavigator::First)->click();
  for (int i = 0; i < 50 && nav->table()->text("ABREV") != abrev; ++i)
    nav->button(platform::DbNavigator::Next)->click();
  ASSERT_EQ(nav->table()->text("ABREV"), abrev);
}

// Clicks the N column of the row; keys carries the modifiers, so the same helper can extend a
// selection.
void DataFrameTest::Click(platform::DbGrid* grid, int row, Qt::KeyboardModifiers keys) {
  platform::DbfItemModel* m = grid->dataModel();
  const QModelIndex i = m->index(row, m->columnOfField("N"));
  grid->scrollTo(i);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, grid->visualRect(i).center());
  QApplication::processEvents();
}

std::vector<std::string> DataFrameTest::Column(platform::DbGrid* grid, const char* field) {
  std::vector<std::string> v;
  platform::DbfItemModel* m = grid->dataModel();
  const int c = m->columnOfField(field);
  // EditRole text is converted to cp1252 so it compares with the tables' byte strings.
  for (int r = 0; r < m->rowCount(); ++r) v.push_back(platform::toCp1252(m->data(m->index(r, c), Qt::EditRole).toString()));
  return v;
}

// Returns the first row whose cell matches exactly, or -1 when none does.
int DataFrameTest::RowOf(platform::DbGrid* grid, const char* field, const char* text) {
  const std::vector<std::string> v = Column(grid, field);
  for (size_t r = 0; r < v.size(); ++r)
    if (v[r] == text) return static_cast<int>(r);
  return -1;
}

// Returns nothing while the errors table is closed; otherwise only the rows the cursor currently
// shows.
std::vector<std::string> DataFrameTest::Errors() {
  std::vector<std::string> v;
  platform::DbfCursor& e = data->TablaErrores;
  if (!e.isOpen()) return v;
  const int f = e.fieldIndex("TEXTO");
  for (uint32_t r : e.visibleRows()) v.push_back(e.textAt(r, f));
  return v;
}

}  // namespace testsupport
