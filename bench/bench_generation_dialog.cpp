// A whole generation run started from the generation dialog, against the
// same run headless, on the synthetic schools: the dialog's share of the
// time (its labels, clocks, squares and the passes of the event loop it
// lets run every 20 ms), and a check that both place every session alike
// with the same seed.
//
// Both runs do what the dialog's Generar does for "PonerTodas": the solution
// emptied, data preparation, line ordering and session creation, then the
// full-run loop with its review passes and its end. Power 3, every
// condition at level 0 (power 1 in the review passes, contiguity 2/1 in the
// second, as the dialog reads them), seed 1, a silent user interface; a stop after a
// ring that cannot be placed is resumed at once (the dialog's clock is moved
// past its pause).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "database/core/data_module_core.h"
#include "database/core/working_tables.h"
#include "generation/core/condition_tree.h"
#include "generation/core/run_start.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "generation/generation_form.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_state.h"
#include "support/occupancy_check.h"
#include "support/synthetic_school.h"

namespace {

// The synthetic school of the headless generation benchmark.
void Escuela(int horas, int carga) {
  const auto forma = benchsupport::SpecForLoad(horas, carga);
  benchsupport::BuildSyntheticSchool(forma);
  benchsupport::MakeSubjectsDistinctPerGroup();
  if (horas >= 900) benchsupport::AddIndeterminateTeachersAndRoomChoices(25);
  for (int p = 0; p < model::NumProfesores; ++p) model::Profesores[p].MAXHDIA = forma.horas;
}

void Condiciones() {
  using namespace generation;
  ReiniciarRun();
  Potencia = 3;
  PonderacionMax = PonderacionMin = AlternanciaMax = AlternanciaMin = 0;
  ContiguidadMax = ContiguidadMin = PreferenciasMax = PreferenciasMin = 0;
  MinSesionesProf = 0;
  GenAvanzada = 0;
  TiempoParada = 0;
  SemillaEntrada = [] { return 1u; };
  PrepararEntrada("PonerTodas");
  model::HacerComprobaciones = 0;
  // The previous run's solution is not to be saved first.
  model::SolucionModificada = 0;
}

// Cells and chosen rooms and teachers of every session.
std::vector<int> Colocacion() {
  std::vector<int> c;
  for (int i = 0; i <= model::UltimaSesion; ++i) {
    const model::TSesion& x = model::Sesiones[i];
    c.insert(c.end(), {x.Linea, x.Celda, x.AulaElegida, x.ProfesorElegido});
  }
  return c;
}

// The headless side of the run reads the conditions as the dialog reads its
// controls (power 3, contiguity "No"): power 1 in the review passes and
// contiguity 2/1 in the second.
class FinDeRun : public generation::TVistaGeneracion {
 public:
  void AspectoFinal() override { ++fin; }
  void LeerCondiciones() override {
    generation::Potencia = generation::PasadaRepaso != 0 ? 1 : 3;
    generation::AplicarOpcion(generation::TCondicion::Contiguidad, 0);
  }
  int fin = 0;
};

// The headless run: what Generar does, without the dialog.
void RunSinDialogo() {
  using namespace model;
  FinDeRun vista;
  generation::InstalarVista(&vista);
  HaySolucion = 1;
  PrepararDatosActivo = 1;
  VaciarSolucion(1);
  if (PrepararDatos() == 1) {
    PrepararDatosActivo = 0;
    if (OrganizarLineas() == 1 && CrearSesiones() == 1) {
      generation::SesionEnCurso = UltimaSesion;
      generation::BuclePonerTodas();
      while (vista.fin == 0 && !generation::MemoriaAgotada) {
        generation::EstadoGeneracion = generation::GenEnMarcha;
        generation::BuclePonerTodas();
      }
    }
    PrepararDatosActivo = 1;
  }
  generation::InstalarVista(nullptr);
}

double reloj = 0;

// The run through the dialog's Generar; every automatic resume is let
// happen at once by moving the dialog's clock past the pause.
int RunConDialogo(generation::TFormGenerar& d) {
  d.findChild<QPushButton*>(QStringLiteral("BGenerar"))->click();
  int reanudaciones = 0;
  while (generation::HoraFallo != 0 && !generation::ParadaUsuario && reanudaciones < 1000) {
    reloj += 2;
    d.Timer1Timer();
    ++reanudaciones;
  }
  return reanudaciones;
}

void BM_GeneracionSinDialogo(benchmark::State& state) {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  for (auto _ : state) {
    state.PauseTiming();
    Escuela(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Condiciones();
    state.ResumeTiming();
    RunSinDialogo();
  }
  state.counters["sin_col"] = generation::ContarNoColocadas();
  platform::installUi(nullptr);
}

void BM_GeneracionConDialogo(benchmark::State& state) {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  const int horas = static_cast<int>(state.range(0)), carga = static_cast<int>(state.range(1));
  // The same school headless first, for the comparison.
  Escuela(horas, carga);
  Condiciones();
  RunSinDialogo();
  const std::vector<int> sinDialogo = Colocacion();

  // The dialog keeps the real time for its clocks and yields; only its
  // automatic resume is hurried (its pause is measured on this clock).
  int reanudaciones = 0;
  bool iguales = false, limpio = false;
  for (auto _ : state) {
    state.PauseTiming();
    Escuela(horas, carga);
    Condiciones();
    auto d = std::make_unique<generation::TFormGenerar>();
    d->findChild<QSlider*>(QStringLiteral("TrackBarPotencia"))->setValue(3);
    d->show();
    // As a user sees it before pressing Generar: laid out and painted.
    QApplication::processEvents();
    const auto inicio = std::chrono::steady_clock::now();
    reloj = 0;
    generation::TFormGenerar::Reloj = [inicio] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() + reloj;
    };
    state.ResumeTiming();
    reanudaciones = RunConDialogo(*d);
    state.PauseTiming();
    iguales = Colocacion() == sinDialogo;
    limpio = static_cast<bool>(testsupport::CheckOccupancy());
    d.reset();
    generation::TFormGenerar::Reloj = {};
    state.ResumeTiming();
  }
  state.counters["sin_col"] = generation::ContarNoColocadas();
  state.counters["reanudaciones"] = reanudaciones;
  state.counters["igual_que_sin_dialogo"] = iguales ? 1 : 0;
  state.counters["invariante_ok"] = limpio ? 1 : 0;
  platform::installUi(nullptr);
}

// Arguments: session hours, load of groups and teachers (%).
BENCHMARK(BM_GeneracionSinDialogo)->Args({900, 80})->Args({900, 90})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneracionConDialogo)->Args({900, 80})->Args({900, 90})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // A start folder of its own with the shipped files; the working tables,
  // the weight sets and the backup copy of each run go there.
  const auto carpeta = std::filesystem::temp_directory_path() / "tesaluma_bench_dialogo";
  std::filesystem::remove_all(carpeta);
  platform::WriteFailure error;
  if (!platform::prepareStartFolder(carpeta.string(), TESALUMA_SOURCE_DIR "/data", &error)) {
    std::fprintf(stderr, "%s: %s\n", error.path.c_str(), error.reason.c_str());
    return 1;
  }
  database::CrearTablasTrabajo();
  database::TModuloDatos modulo;
  shell::FijarArchivoActual((carpeta / "horario.DAT").string());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
