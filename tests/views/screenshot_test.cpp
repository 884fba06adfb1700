// Pictures of the solution view on a generated school, made on request:
// scripts/view-screenshot runs these (disabled by default) under Xvfb and
// keeps the group timetable as docs/solution_view.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "model/tables.h"
#include "platform/core/folders.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/main_form.h"
#include "support/entity_tables.h"
#include "support/main_window_fixture.h"
#include "views/view_services.h"
#include "support/showcase_school.h"
#include "views/view_fixture.h"

namespace {

using namespace testsupport;

class Screenshot : public ViewTest {
 protected:
  // Saves a picture of the whole view as <TESALUMA_CAPTURA> with the
  // suffix (empty for the main picture).
  void Save(const char* sufijo) {
    const char* ruta = std::getenv("TESALUMA_CAPTURA");
    ASSERT_NE(ruta, nullptr) << "TESALUMA_CAPTURA names the picture to write";
    QString nombre = QString::fromLocal8Bit(ruta);
    if (*sufijo) nombre.replace(QStringLiteral(".png"), QString::fromLatin1(sufijo) + QStringLiteral(".png"));
    QApplication::processEvents();
    ASSERT_TRUE(view->grab().save(nombre)) << nombre.toStdString();
  }
};

TEST_F(Screenshot, DISABLED_GeneratedSchool) {
  ResetViewConfigs();
  ASSERT_EQ(GenerateShowcaseSchool(), 0);
  OpenView();
  view->resize(780, 430);
  ShowTab(view->TabGrupo);
  GoToEntity(2, "1A");
  // The cursor on a session, as after a click.
  const QPoint p = PointIn(1, 2);
  Press(p);
  Release(p);
  Save("");
  view->resize(1300, 700);
  ShowTab(view->TabGrupos);
  Save("_grupos");
  ShowTab(view->TabProfe);
  GoToEntity(1, "PNS");
  Save("_profesor");
  ShowTab(view->TabAula);
  GoToEntity(3, "LAB");
  Save("_aula");
}

// The main window as a user sees it after opening a generated document:
// the data-entry frame's place (here a stand-in that fills the entity
// tables) above the docked view.
TEST(MainWindowScreenshot, DISABLED_OpenedDocument) {
  const char* ruta = std::getenv("TESALUMA_CAPTURA");
  ASSERT_NE(ruta, nullptr);
  PinLook();
  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  std::filesystem::create_directories(platform::vtempFolder());
  ResetDocumentState();
  shell::Fabricas = {};
  model::LiberarTablas();
  auto ventana = std::make_unique<shell::TMainForm>(nullptr, false);
  ventana->FormActivate();
  database::TModuloDatos modulo;
  views::InstalarVistas();
  shell::Fabricas.MarcoDatos = [](shell::TMainForm&, int) -> QWidget* {
    FillEntityTables();
    return new QWidget;
  };
  ResetViewConfigs();
  ASSERT_EQ(GenerateShowcaseSchool(), 0);
  shell::FijarArchivoActual(dir.file("instituto.DAT"));
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  ResetDocumentState();
  ui->files.push_back(dir.file("instituto.DAT"));
  ventana->resize(1280, 800);
  ventana->show();
  ventana->FileOpen();
  ventana->FijarAltoPanelSol(560);
  QApplication::processEvents();
  QString nombre = QString::fromLocal8Bit(ruta);
  nombre.replace(QStringLiteral(".png"), QStringLiteral("_ventana.png"));
  ASSERT_TRUE(ventana->grab().save(nombre));
  ventana.reset();
  shell::Fabricas = {};
  views::Servicios = {};
  ResetDocumentState();
}

}  // namespace
