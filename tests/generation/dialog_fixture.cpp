/*
 * Builds the shared fixture for the generation dialog tests. SetUp opens the main window and data
 * module, creates the working tables and copies the tree files. It resets the run globals and
 * swaps the seed and the dialog's clock for test-controlled ones. It then installs a modal driver
 * that hands each generation dialog to alGenerar and closes it with BSalir if it is still shown.
 * TearDown restores those globals. The helpers fill grup.DBF, trigger menu entries, and drive a
 * run through its resumes by moving the clock.
 */
#include "generation/dialog_fixture.h"

#include <QAction>
#include <filesystem>

#include "database/core/working_tables.h"
#include "editors/core/data_validation.h"
#include "generation/core/run_start.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "generation/generation_entry.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "shell/core/document_state.h"
#include "support/search_control.h"
#include "support/small_schools.h"

namespace testsupport {

void GenerationDialogTest::SetUp() {
  MainWindowTest::SetUp();
  modulo = std::make_unique<database::TModuloDatos>();
  database::CrearTablasTrabajo();
  // The start folder holds the shipped tree files, as at start-up.
  for (const char* nombre : {"nodos1.tvw", "nodos2.tvw"})
    std::filesystem::copy_file(std::string(TESALUMA_SOURCE_DIR "/data/") + nombre, dir.file(nombre));
  // The backup copy and the document's settings of a finished run stay here.
  shell::FijarArchivoActual(dir.file("horario.DAT"));
  ResetGenerationGlobals();
  generation::ReiniciarRun();
  generation::ModoGeneracion.clear();
  generation::TiempoParada = 10;
  generation::TiempoMaxSesion = 0;
  // The previous seed source is kept so TearDown can put it back; a fixed seed of 7 makes every
  // run repeatable.
  semillaPrevia_ = generation::SemillaEntrada;
  generation::SemillaEntrada = [] { return 7u; };
  // Each read is counted in lecturasReloj and returns reloj, so the dialog's time moves only when
  // a test changes reloj.
  generation::TFormGenerar::Reloj = [this] {
    ++lecturasReloj;
    return reloj;
  };
  // An interval of 0 lets the search yield at every check; TearDown sets it back to 0.020.
  generation::TFormGenerar::IntervaloCesion = 0;
  driver = std::make_unique<platform::ScopedModalDriver>([this](QDialog& d) {
    if (auto* g = qobject_cast<generation::TFormGenerar*>(&d)) {
      ++dialogosGenerar;
      if (alGenerar) alGenerar(*g);
      if (d.isVisible() && Visible(d, "BSalir")) Boton(d, "BSalir")->click();
      return d.result();
    }
    // Any other dialog goes to alDialogo, or returns 0 when none is set.
    return alDialogo ? alDialogo(d) : 0;
  });
}

void GenerationDialogTest::TearDown() {
  driver.reset();
  generation::EnlacesGeneracion = {};
  generation::SemillaEntrada = semillaPrevia_;
  generation::TFormGenerar::Reloj = {};
  generation::TFormGenerar::IntervaloCesion = 0.020;
  generation::PasadaRepaso = 0;
  editors::ValidacionActiva = 1;
  MainWindowTest::TearDown();
  modulo.reset();
}

void GenerationDialogTest::BuildSchool() {
  BuildTinySchool();
  FillGroupsTable();
  // The school stands open as a document.
  shell::HorarioCargado = 1;
}

void GenerationDialogTest::FillGroupsTable() {
  platform::DbfCursor t(modulo->Database, "grup.DBF");
  t.open();
  for (int g = 0; g < model::NumGrupos; ++g) {
    // Empty slots are skipped, so row IDs are model indices with gaps; for example, groups 0 and 2
    // give rows 0 and 2.
    if (model::Grupos[g].Id == model::SinValor) continue;
    t.append();
    t.setInt("ID", g);
    t.post();
  }
  t.close();
}

void GenerationDialogTest::Menu(const char* entrada) {
  auto* a = form->findChild<QAction*>(QString::fromLatin1(entrada));
  // A failing ASSERT here returns only from Menu, not from the calling test.
  ASSERT_NE(a, nullptr) << entrada;
  ASSERT_TRUE(a->isEnabled()) << entrada;
  a->trigger();
}

void GenerationDialogTest::GenerarHastaElFin(generation::TFormGenerar& d) {
  Boton(d, "BGenerar")->click();
  // The loop runs while a failure awaits its resume and no user stop is set, at most 100 times.
  // Each step moves the clock 100 s past any pause before firing the timer.
  for (int i = 0; i < 100 && generation::HoraFallo != 0 && !generation::ParadaUsuario; ++i) {
    reloj += 100;
    d.Timer1Timer();
  }
}

QPushButton* GenerationDialogTest::Boton(QWidget& w, const char* nombre) {
  auto* b = w.findChild<QPushButton*>(QString::fromLatin1(nombre));
  EXPECT_NE(b, nullptr) << nombre;
  return b;
}

bool GenerationDialogTest::Visible(QWidget& w, const char* nombre) {
  QPushButton* b = Boton(w, nombre);
  // isVisibleTo judges visibility relative to the dialog, so the check holds while the dialog
  // itself is hidden.
  return b && b->isVisibleTo(&w);
}

}  // namespace testsupport
