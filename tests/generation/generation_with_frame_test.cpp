// A run started from the menu of the real main window with the real
// data-entry frame: what the user typed in the frame's tables is stored and
// validated before the dialog opens, and the run places it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>

#include "database/core/error_table.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "generation/engine/run_loops.h"
#include "generation/generation_entry.h"
#include "generation/generation_form.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/document_state.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/modal.h"
#include "shell/core/app_state.h"
#include "shell/main_form.h"
#include "support/main_window_fixture.h"
#include "support/occupancy_check.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

TEST(GenerationWithFrame, TheFrameStoresWhatWasTypedBeforeTheRunPlacesIt) {
  testsupport::TempStartFolder dir;
  std::filesystem::create_directories(platform::vtempFolder());
  platform::ScopedRecordingUi ui;
  testsupport::ResetDocumentState();
  model::LiberarTablas();
  shell::Fabricas = {};
  shell::Fabricas.MarcoDatos = dataentry::CrearMarcoDatos;
  const generation::TEnlacesGeneracion antes = generation::EnlacesGeneracion;
  generation::InstalarGeneracion();
  shell::TMainForm* ventana = shell::IniciarAplicacion(false);
  ASSERT_NE(ventana, nullptr);
  testsupport::BuildTinySchool();
  testsupport::FillDefaultPeriods();  // the validation checks the periods
  model::ProfIndeterminado = model::AulasAlternativas = model::AulaIndeterminada = model::ConexFlexibles = 0;
  shell::ValidacionActiva = 0;
  ventana->CerrarVentanas();
  shell::ValidacionActiva = 1;
  ventana->CrearTablasTrabajo();
  ventana->AbrirMarcoDatos(0);
  shell::FijarArchivoActual(dir.file("horario.DAT"));

  // The user gives the first subject line three sessions instead of four.
  platform::DbfCursor& asig = database::DataMod->TablaAsig;
  ASSERT_TRUE(asig.isOpen());
  asig.first();
  const std::string primera = asig.text("ASIG") + " " + asig.text("GRUP");
  asig.edit();
  asig.setText("NHORAS", "3");
  asig.setText("SESI", "111");
  ASSERT_TRUE(asig.post());

  int dialogos = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (qobject_cast<generation::TFormGenerar*>(&d)) {
      ++dialogos;
      d.findChild<QPushButton*>(QStringLiteral("BGenerar"))->click();
      d.findChild<QPushButton*>(QStringLiteral("BSalir"))->click();
    }
    return d.result();
  });
  ventana->findChild<QAction*>(QStringLiteral("MPonerTodas"))->trigger();
  EXPECT_EQ(dialogos, 1);
  EXPECT_EQ(database::HayErrores, 0);
  int sesiones = 0;
  for (int i = 0; i <= model::UltimaSesion; ++i) {
    const model::TSesion& x = model::Sesiones[i];
    if (x.Linea >= model::MaxLineasAsig) continue;
    const model::TLineaAsig& l = model::LineasAsig[x.Linea];
    if (std::string(l.ASIG) + " " + l.GRUP == primera) ++sesiones;
  }
  EXPECT_EQ(sesiones, 3) << primera;
  EXPECT_EQ(generation::ContarNoColocadas(), 0);
  EXPECT_TRUE(testsupport::CheckOccupancy());

  shell::TerminarAplicacion(ventana);
  shell::Fabricas = {};
  generation::EnlacesGeneracion = antes;
}
