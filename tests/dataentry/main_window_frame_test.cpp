// The frame plugged into the real main window: made hidden at start-up,
// freed with the document's windows, made again and docked in the data panel.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "shell/core/app_state.h"
#include "shell/main_form.h"
#include "support/main_window_fixture.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

TEST(MainWindowDataFrame, TheWindowMakesDocksAndFreesTheFrame) {
  testsupport::TempStartFolder dir;
  std::filesystem::create_directories(platform::vtempFolder());
  platform::ScopedRecordingUi ui;
  testsupport::ResetDocumentState();
  model::LiberarTablas();
  shell::Fabricas = {};
  shell::Fabricas.MarcoDatos = dataentry::CrearMarcoDatos;
  shell::TMainForm* ventana = shell::IniciarAplicacion(false);
  ASSERT_NE(ventana, nullptr);
  // At start-up the frame exists, hidden, in the data panel.
  auto* inicial = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(inicial, nullptr);
  EXPECT_EQ(dataentry::MarcoDatos, inicial);
  EXPECT_EQ(inicial->parentWidget(), ventana->PanelDat);
  EXPECT_TRUE(inicial->isHidden());

  // A document replaces the data: the windows go and the frame comes back
  // filled from the new model.
  testsupport::BuildTinySchool();
  model::ProfIndeterminado = model::AulasAlternativas = model::AulaIndeterminada = model::ConexFlexibles = 0;
  shell::ValidacionActiva = 0;
  ventana->CerrarVentanas();
  shell::ValidacionActiva = 1;
  EXPECT_EQ(shell::MarcoDatos, nullptr);
  EXPECT_EQ(dataentry::MarcoDatos, nullptr);
  ventana->CrearTablasTrabajo();
  ventana->AbrirMarcoDatos(0);
  auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(marco, nullptr);
  EXPECT_EQ(marco->parentWidget(), ventana->PanelDat);
  EXPECT_FALSE(marco->isHidden());
  EXPECT_EQ(database::DataMod->TablaProf.recordCount(), 4);
  EXPECT_EQ(database::DataMod->TablaAsig.recordCount(), 10);

  shell::TerminarAplicacion(ventana);
  shell::Fabricas = {};
  EXPECT_EQ(dataentry::MarcoDatos, nullptr);
}
