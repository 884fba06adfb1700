// A run started from the menu of the real main window with the real
// data-entry frame: what the user typed in the frame's tables is stored and
// validated before the dialog opens, and the run places it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSplitter>

#include "app/generation_services.h"
#include "app/main_form.h"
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
#include "platform/core/ui_services.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "platform/modal.h"
#include "shell/core/app_state.h"
#include "support/main_window_fixture.h"
#include "support/occupancy_check.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

namespace {

// The real main window with the data-entry frame and the generation entry
// plugged in, in a temporary start folder.
class GenerationWithFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    programa.PlugIn(false);
    generation::InstalarGeneracion();
    ventana = programa.Start();
    ASSERT_NE(ventana, nullptr);
    testsupport::BuildTinySchool();
    testsupport::FillDefaultPeriods();  // the validation checks the periods
    model::ProfIndeterminado = model::AulasAlternativas = model::AulaIndeterminada = model::ConexFlexibles = 0;
  }
  void TearDown() override { programa.Stop(); }
  // The school in memory becomes the open document, the frame in front.
  void AbrirDocumento() {
    testsupport::RemakeWorkingTables(*ventana);
    ventana->AbrirMarcoDatos(0);
    shell::FijarArchivoActual(dir.file("horario.DAT"));
  }

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
};

}  // namespace

TEST_F(GenerationWithFrame, TheFrameStoresWhatWasTypedBeforeTheRunPlacesIt) {
  AbrirDocumento();

  // The user gives the first subject line three sessions instead of four.
  platform::DbfCursor& asig = database::DataMod->TablaAsig;
  ASSERT_TRUE(asig.isOpen());
  asig.first();
  const std::string primera = asig.text("ASIG") + " " + asig.text("GRUP");
  asig.edit();
  asig.setText("NHORAS", "3");
  asig.setText("SESI", "111");
  ASSERT_TRUE(asig.post());

  EXPECT_EQ(testsupport::GenerateAllFromTheMenu(*ventana), 1);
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
}

// "¿ HACER COMPROBACIONES ?" answered Sí, and the checks find a teacher with
// fewer free hours than classes: the run stops, and the user sees why: the
// error list with the warnings in view, and the status saying so.
TEST_F(GenerationWithFrame, ChecksThatFindWarningsShowThemAndSaySoInTheStatus) {
  ventana->resize(1200, 800);
  ventana->show();
  // PR1 teaches 8 hours but is free on Monday's first two hours only.
  model::TRecurso& pr1 = model::Profesores[0];
  ASSERT_STREQ(pr1.ABREV, "PR1");
  for (int c = 0; c < 2 * model::NumDias * model::NumHoras; ++c) pr1.Cuadro[c] = c < 4 ? '.' : 'x';
  AbrirDocumento();
  auto* marco = qobject_cast<dataentry::TMarcoDatos*>(shell::MarcoDatos);
  ASSERT_NE(marco, nullptr);
  QApplication::processEvents();
  ASSERT_EQ(marco->SplitErrores->sizes().value(1), 0);

  ui->answers = {platform::Answer::Yes};  // ¿ HACER COMPROBACIONES ?
  bool cerrado = false;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    if (qobject_cast<generation::TFormGenerar*>(&d)) {
      d.findChild<QPushButton*>(QStringLiteral("BGenerar"))->click();
      cerrado = !d.isVisible() || d.result() != 0;
    }
    return d.result();
  });
  ventana->findChild<QAction*>(QStringLiteral("MPonerTodas"))->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(cerrado);
  bool preguntado = false;
  for (const auto& b : ui->boxes) preguntado = preguntado || b.text.find("HACER COMPROBACIONES") != std::string::npos;
  EXPECT_TRUE(preguntado);
  // The error list is in view and holds the warning.
  EXPECT_GT(marco->SplitErrores->sizes().value(1), 0);
  EXPECT_TRUE(marco->isVisible());
  EXPECT_EQ(database::DataMod->TablaErrores.text("TEXTO"), "ADVERTENCIAS");
  std::string filas;
  platform::DbfItemModel* m = marco->gridErrores->dataModel();
  for (int r = 0; r < m->rowCount(); ++r)
    filas += m->index(r, m->columnOfField("TEXTO")).data().toString().toStdString() + "\n";
  EXPECT_NE(filas.find("PR1"), std::string::npos) << filas;
  // The warnings themselves are in view under their heading, not below the
  // bottom of the list (a few rows high) behind the empty error headings.
  QApplication::processEvents();
  platform::DbGrid* lista = marco->gridErrores;
  const int encabezado = m->currentRow();
  ASSERT_GE(encabezado, 0);
  ASSERT_LT(encabezado + 1, m->rowCount());
  auto enVista = [&](int fila) {
    const QRect r = lista->visualRect(m->index(fila, m->columnOfField("TEXTO")));
    return r.top() >= 0 && r.bottom() < lista->viewport()->height();
  };
  EXPECT_TRUE(enVista(encabezado)) << filas;
  EXPECT_TRUE(enVista(encabezado + 1)) << filas;
  // The status says the checks found warnings.
  ASSERT_FALSE(ui->statusTexts.empty());
  EXPECT_NE(ui->statusTexts.back().second.find("advertencias"), std::string::npos) << ui->statusTexts.back().second;
}
