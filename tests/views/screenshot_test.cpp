// Pictures of the solution view on a generated school, made on request:
// scripts/view-screenshot runs these (disabled by default) under Xvfb and
// keeps the group timetable as docs/solution_view.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/main_form.h"
#include "generation/change_viewer.h"
#include "model/tables.h"
#include "platform/modal.h"
#include "platform/core/folders.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "support/entity_tables.h"
#include "support/main_window_fixture.h"
#include "support/showcase_school.h"
#include "views/clipboard_copy.h"
#include "views/room_choice.h"
#include "views/view_fixture.h"
#include "views/view_services.h"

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

// The room question and the change viewer of a drag of a two-room music
// lesson of 1A over another lesson of the group.
TEST_F(Screenshot, DISABLED_ChangeViewerAndRoomChoice) {
  ResetViewConfigs();
  ASSERT_EQ(GenerateShowcaseSchool(), 0);
  views::InstalarEdicionManual();
  generation::InstalarVisorCambios();
  // MUS of 1A may also use the workshop.
  int mus = -1;
  for (int l = 0; l < model::NumLineasAsig && mus < 0; ++l)
    if (!std::strcmp(model::LineasAsig[l].ASIG, "MUS") && !std::strcmp(model::LineasAsig[l].GRUP, "1A")) mus = l;
  ASSERT_GE(mus, 0);
  std::strcpy(model::LineasAsig[mus].AULA[1], "TAL");
  int s = -1;
  for (int i = 0; i <= model::UltimaSesion; ++i)
    if (model::Sesiones[i].Linea == mus) {
      model::Sesiones[i].AulaElegida = model::Sesiones[i].Aula;
      model::Sesiones[i].Aula = model::Variable;
      if (s < 0 && model::Sesiones[i].Celda >= 0) s = i;
    }
  ASSERT_GE(s, 0);
  // A period of another day holding another lesson of 1A, with the
  // teacher and the music room free.
  const int dosH = 2 * model::NumHoras;
  const int desde = model::Sesiones[s].Celda;
  const int prof = model::Sesiones[s].Profesor, aula = model::Sesiones[s].AulaElegida;
  auto libre = [](const model::TRecurso& r, int c) { return r.Ocupacion[c] == model::CeldaLibre; };
  int destino = -1;
  for (int c = 0; c < model::NumDias * dosH && destino < 0; c += 2)
    if (c / dosH != desde / dosH && !libre(model::Grupos[0], c) && libre(model::Profesores[prof], c) &&
        libre(model::Aulas[aula], c))
      destino = c;
  ASSERT_GE(destino, 0);
  OpenView();
  view->resize(780, 430);
  ShowTab(view->TabGrupo);
  GoToEntity(2, "1A");
  platform::ScopedModalDriver driver([&](QDialog& d) {
    QApplication::processEvents();
    QString nombre = QString::fromLocal8Bit(std::getenv("TESALUMA_CAPTURA"));
    if (auto* a = qobject_cast<views::TFormSelecAula*>(&d)) {
      a->CBCualquiera->setChecked(false);
      a->adjustSize();
      QApplication::processEvents();
      nombre.replace(QStringLiteral(".png"), QStringLiteral("_aula_elegir.png"));
      EXPECT_TRUE(d.grab().save(nombre));
      a->BOK->click();
    } else {
      d.setWindowState(Qt::WindowNoState);
      d.resize(1300, 760);
      QApplication::processEvents();
      nombre.replace(QStringLiteral(".png"), QStringLiteral("_cambios.png"));
      EXPECT_TRUE(d.grab().save(nombre));
      d.findChild<QPushButton*>(QStringLiteral("BNoPoner"))->click();
    }
    return d.result();
  });
  Drag(PointIn(desde / dosH, desde % dosH), PointIn(destino / dosH, destino % dosH));
}

// The dialogs of the clipboard copy, the rotation palette and the exchange
// (both tabs), opened from group 1A's timetable.
TEST_F(Screenshot, DISABLED_CopyRotationAndExchangeDialogs) {
  ResetViewConfigs();
  ASSERT_EQ(GenerateShowcaseSchool(), 0);
  OpenView();
  view->resize(780, 430);
  ShowTab(view->TabGrupo);
  GoToEntity(2, "1A");
  const QPoint p = PointIn(1, 2);
  Press(p);
  Release(p);
  auto guardar = [](QWidget& d, const char* sufijo) {
    QApplication::processEvents();
    QString nombre = QString::fromLocal8Bit(std::getenv("TESALUMA_CAPTURA"));
    nombre.replace(QStringLiteral(".png"), QString::fromLatin1(sufijo) + QStringLiteral(".png"));
    EXPECT_TRUE(d.grab().save(nombre)) << nombre.toStdString();
  };
  {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      guardar(d, "_portapapeles");
      return 0;
    });
    views::CopiarPortapapeles(*view);
  }
  {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      guardar(d, "_permutar");
      return 2;
    });
    view->PopupMenuSolPopup();
    view->Item("MPermutar")->trigger();
  }
  {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      guardar(d, "_intercambiar");
      auto* pagina = d.findChild<QTabWidget*>(QStringLiteral("PageControl"));
      pagina->setCurrentIndex(1);
      guardar(d, "_intercambiar_profesores");
      return 2;
    });
    view->PopupMenuSolPopup();
    view->Item("MIntercambiar")->trigger();
  }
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
  shell::Fabricas.MarcoDatos = [](shell::TVentanaPrincipal&, int) -> QWidget* {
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
