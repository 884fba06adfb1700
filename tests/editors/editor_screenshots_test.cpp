// Pictures of the condition editors on the showcase school, made on request
// (disabled by default): run under Xvfb with TESALUMA_CAPTURA naming the
// picture to write, e.g.
//   TESALUMA_CAPTURA=/tmp/editores.png xvfb-run -a -s '-screen 0 1400x900x24' \
//     build/tests/test_editors --gtest_also_run_disabled_tests --gtest_filter='EditorScreenshots.*'
// Each picture gets a suffix: _preferencias, _lineas, _colores, _conexion,
// _rejilla (the connection grid enlarged), _asistente, _selector.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/main_form.h"
#include "database/data_mod.h"
#include "dataentry/connection_panel.h"
#include "dataentry/data_frame.h"
#include "editors/colour_form.h"
#include "editors/preference_assistant.h"
#include "editors/preferences_form.h"
#include "model/availability.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "services/document_flags.h"
#include "shell/core/app_state.h"
#include "support/screen_captures.h"
#include "support/session_building.h"
#include "support/showcase_school.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"
#include "support/entity_tables.h"
#include "views/connection_grid.h"

namespace {

void Guardar(QWidget* w, const char* sufijo, int escala = 1) { testsupport::GuardarCaptura(w, sufijo, escala); }

// Copies the text into a zeroed 81-byte buffer, at most 80 characters, so `CodificarPref` always
// gets a terminated string even when the text is longer; the encoded result is written into
// `codigos`.
void Codigos(char* codigos, const char* texto) {
  char t[81] = {};
  std::strncpy(t, texto, 80);
  model::CodificarPref(codigos, t);
}

// Disabled, so it runs only with `--gtest_also_run_disabled_tests`; each `Guardar` call writes one
// picture named by its suffix.
TEST(EditorScreenshots, DISABLED_ShowcaseSchool) {
  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  // The lambda fills the model before the window and its data frame are built, so the frame opens
  // on the showcase school.
  shell::TMainForm* ventana = testsupport::VentanaConMarco([] {
    // The showcase school with two connections, some conditions and the
    // sessions placed where they fit.
    testsupport::BuildShowcaseSchool();
    using testsupport::LineSpec;
    // These four lines form flexible connection 1: the two 2A lines on level 1 and the two 2B
    // lines on level 2, each with its own session split.
    testsupport::AddLine(LineSpec{.asig = "TEC", .grupo = "2A", .prof = "DOV", .aulas = {"TAL"}, .nhoras = "3",
                                  .sesi = "21", .nconflex = 1, .nivelcon = 1, .sesicon = "21"});
    testsupport::AddLine(LineSpec{.asig = "MUS", .grupo = "2A", .prof = "IMB", .aulas = {"AMU"}, .nhoras = "1",
                                  .sesi = "1", .nconflex = 1, .nivelcon = 1, .sesicon = "1"});
    testsupport::AddLine(LineSpec{.asig = "MUS", .grupo = "2B", .prof = "IMB", .aulas = {"AMU"}, .nhoras = "2",
                                  .sesi = "11", .nconflex = 1, .nivelcon = 2, .sesicon = "11"});
    testsupport::AddLine(LineSpec{.asig = "TEC", .grupo = "2B", .prof = "DOV", .aulas = {"TAL"}, .nhoras = "2",
                                  .sesi = "2", .nconflex = 1, .nivelcon = 2, .sesicon = "2"});
    shell::MacrosPreferencias = 1;
    Codigos(model::Profesores[0].CodigosPref, "Lx(0,2),Vp(4,6),2z(5,6)");
    Codigos(model::Grupos[0].CodigosPref, "Mo(1,2)");
    // Marks `'p'` in entries 2*12+8 to 2*12+11, that is indices 32 to 35, of the first teacher's
    // table.
    for (int h = 8; h < 12; ++h) model::Profesores[0].Cuadro[2 * 12 + h] = 'p';
    model::Aulas[4].Cuadro[2] = model::Aulas[4].Cuadro[3] = '2';
    // Data preparation comes before the sessions are built and the rings are placed.
    model::PrepararDatos();
    testsupport::BuildSessionsFromLines();
    testsupport::PlaceRingsWhereTheyFit();
  });
  ASSERT_NE(ventana, nullptr);
  auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(marco, nullptr);
  database::TDataMod& m = *database::DataMod;

  // Each tab switch is followed by `processEvents` so the tab is shown before a row is chosen and
  // its panel refreshed.
  marco->PageControl->setCurrentWidget(marco->TabProfes);
  QApplication::processEvents();
  // `IrAFila` must find the row; otherwise the test stops here rather than capture the wrong
  // record.
  ASSERT_TRUE(testsupport::IrAFila(m.TablaProf, "ABREV", "AGL"));
  marco->RefrescarPref();
  Guardar(ventana, "_preferencias");

  marco->PageControl->setCurrentWidget(marco->TabAsig);
  marco->MostrarPanelPref();
  ASSERT_TRUE(testsupport::IrAFila(m.TablaAsig, "ASIG", "MAT"));
  marco->RefrescarPref();
  // When the preferences form exists, its grid is entered for room preferences before the capture.
  if (auto* f = qobject_cast<editors::TFormPref*>(shell::FormPref)) f->gridPrefEnter(editors::PrefAula);
  Guardar(ventana, "_lineas");

  marco->PageControl->setCurrentWidget(marco->TabNomAsg);
  QApplication::processEvents();
  ASSERT_TRUE(testsupport::IrAFila(m.TablaNomAsg, "ABREV", "CIE"));
  marco->MostrarPanelColor();
  Guardar(ventana, "_colores");

  marco->PageControl->setCurrentWidget(marco->TabConex);
  QApplication::processEvents();
  marco->MostrarPanelConex();
  Guardar(ventana, "_conexion");
  // The connection grid alone, enlarged five times, as the `_rejilla` picture.
  if (auto* p = qobject_cast<editors::TFormDistriConex*>(shell::FormDistriConex)) Guardar(p->DGConex, "_rejilla", 5);

  // The assistant and the colour selector are built on their own, outside the main window, and
  // shown only to be captured.
  editors::TFormPrefAsist asistente;
  asistente.FijarMuestra("Lx(0,2),Vp(4,6),2z(5,6)");
  asistente.show();
  Guardar(&asistente, "_asistente");

  editors::TFormColor selector;
  selector.ColorFondo = model::NombresAsig[3].COLORFONDO;
  selector.EstiloFondo = 7;
  selector.show();
  Guardar(&selector, "_selector");

  // After the window is closed, `Fabricas` is emptied so no factory set up for this window is left
  // behind for later tests.
  shell::TerminarAplicacion(ventana);
  shell::Fabricas = {};
}

}  // namespace
