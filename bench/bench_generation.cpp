// A whole generation run (the full-run loop with its review passes) on
// synthetic schools, headless: no sounds, no pauses, a fixed seed, every
// stop after a failed ring resumed at once as the automatic resume does.
// Reports the sessions unplaced after the main pass and after the review
// passes, the candidate cells evaluated, the peak of the search tree and of
// the process memory, the valuation of the timetable and whether the
// occupancy invariant and the teachers' use counters hold.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "database/core/error_table.h"
#include "generation/engine/advanced_search.h"
#include "generation/engine/combinations.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "support/occupancy_check.h"
#include "support/search_runs.h"
#include "support/synthetic_school.h"

namespace {

class CountingControl : public generation::TControlBusqueda {
 public:
  void MostrarMemoria() override {
    ++evaluaciones;
    picoMemoria = std::max(picoMemoria, generation::MemoriaUsada);
  }
  long long evaluaciones = 0;
  int picoMemoria = 0;
};

class RunView : public generation::TVistaGeneracion {
 public:
  void AspectoFinal() override { ++fin; }
  void InicioRepaso(int n) override {
    noColocadasRepaso = n;
    enRepaso = true;
  }
  // Repasar shows the running look before pass 1 and again after it.
  void AspectoEnMarcha() override {
    if (enRepaso && generation::PasadaRepaso == 0) noColocadasPasada1 = generation::ContarNoColocadas();
  }
  int fin = 0;
  int noColocadasRepaso = -1;
  int noColocadasPasada1 = -1;
  bool enRepaso = false;
};

long PicoMemoriaKb() {
  std::ifstream f("/proc/self/status");
  std::string linea;
  while (std::getline(f, linea))
    if (linea.rfind("VmHWM:", 0) == 0) return std::stol(linea.substr(6));
  return 0;
}

void BM_PonerTodas(benchmark::State& state) {
  const int horas = static_cast<int>(state.range(0));
  const int carga = static_cast<int>(state.range(1));
  const auto forma = benchsupport::SpecForLoad(horas, carga);
  // A folder of its own for the backup copy written at the end of the run.
  const auto carpeta = std::filesystem::temp_directory_path() / "tesaluma_bench_generation";
  std::filesystem::create_directories(carpeta);
  std::filesystem::current_path(carpeta);

  CountingControl control;
  RunView vista;
  generation::InstalarControl(&control);
  generation::InstalarVista(&vista);
  platform::RecordingUi ui;  // silent: sounds and messages only recorded
  platform::installUi(&ui);

  int sesiones = 0, noColocadasPrincipal = 0, noColocadas = 0, reanudaciones = 0;
  benchsupport::ExtraFeatures extra;
  bool limpio = false, contadores = false;
  for (auto _ : state) {
    state.PauseTiming();
    benchsupport::BuildSyntheticSchool(forma);
    benchsupport::MakeSubjectsDistinctPerGroup();
    // "*" teachers and several-room lines in the larger schools.
    if (horas >= 900) extra = benchsupport::AddIndeterminateTeachersAndRoomChoices(25);
    for (int p = 0; p < model::NumProfesores; ++p) model::Profesores[p].MAXHDIA = forma.horas;
    // The data check runs the validators, so a school they reject stops the
    // benchmark; the run itself has them silent.
    if (!benchsupport::CrearSesionesDelColegio()) {
      state.SkipWithError(database::HayErrores ? "the data check rejected the school" : "session creation failed");
      break;
    }
    sesiones = 0;
    for (int i = 0; i <= model::UltimaSesion; ++i)
      if (model::Sesiones[i].Linea != model::SinValor) ++sesiones;
    benchsupport::PrepararRunCompleto();
    control.evaluaciones = 0;
    control.picoMemoria = 0;
    vista.fin = 0;
    vista.noColocadasRepaso = -1;
    vista.noColocadasPasada1 = -1;
    vista.enRepaso = false;
    reanudaciones = 0;
    state.ResumeTiming();

    generation::BuclePonerTodas();
    while (vista.fin == 0 && !generation::MemoriaAgotada) {
      ++reanudaciones;
      generation::EstadoGeneracion = generation::GenEnMarcha;
      generation::BuclePonerTodas();
    }

    state.PauseTiming();
    noColocadas = generation::ContarNoColocadas();
    noColocadasPrincipal = vista.noColocadasRepaso >= 0 ? vista.noColocadasRepaso : noColocadas;
    limpio = static_cast<bool>(testsupport::CheckOccupancy());
    contadores = static_cast<bool>(testsupport::CheckUseCounters());
    state.ResumeTiming();
  }
  generation::PesoHuecos = generation::PesoProhib = generation::PesoPrefer = 1;
  generation::ValorarEstadoActual();
  const generation::TCombinacion& v = generation::Combinaciones[generation::ValoracionActual];
  generation::InstalarControl(nullptr);
  generation::InstalarVista(nullptr);
  platform::installUi(nullptr);

  state.counters["sesiones"] = sesiones;
  state.counters["sin_col_principal"] = noColocadasPrincipal;
  state.counters["sin_col_pasada1"] = vista.noColocadasPasada1 >= 0 ? vista.noColocadasPasada1 : noColocadas;
  state.counters["sin_col_final"] = noColocadas;
  state.counters["reanudaciones"] = reanudaciones;
  state.counters["evaluaciones"] = static_cast<double>(control.evaluaciones);
  state.counters["nodos_pico"] = control.picoMemoria / generation::MemoriaNodo;
  state.counters["mem_arbol_kb"] = control.picoMemoria / 1024.0;
  state.counters["mem_pico_mb"] = PicoMemoriaKb() / 1024.0;
  state.counters["huecos"] = v.huecos;
  state.counters["horas_x"] = v.horasProhibidas;
  state.counters["horas_p"] = v.horasNoDeseadas;
  state.counters["codigos"] = v.fallosPreferencias;
  state.counters["profes_asterisco"] = extra.indeterminados;
  state.counters["lineas_varias_aulas"] = extra.variasAulas;
  state.counters["invariante_ok"] = limpio ? 1 : 0;
  state.counters["contadores_ok"] = contadores ? 1 : 0;
}

// What one candidate cell costs in a whole run as the school grows: the
// same shape at 600, 2,500, 5,000 and 10,000 lines (a room for every ten
// lines, one connection per 40 lines, groups and teachers at 80%), and a
// school of two time frames in half-hour mode with as many sessions as a
// document holds. A full run as BM_PonerTodas runs it (power 3, every
// condition at level 0, seed 1, resumed after every stop). The figures are
// the candidate cells evaluated and the run's CPU time per candidate; the
// instructions per candidate come from callgrind over the run alone:
//   valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='generation::BuclePonerTodas()'
//     bench_generation --benchmark_filter='BM_CosteCandidato/600/0$'
// divided by the counter "evaluaciones".
void BM_CosteCandidato(benchmark::State& state) {
  const int lineas = static_cast<int>(state.range(0));
  const bool medias = state.range(1) != 0;
  benchsupport::SyntheticSchoolSpec forma = benchsupport::SpecForLines(lineas, static_cast<int>(state.range(2)));
  forma.dosMarcos = medias;

  CountingControl control;
  RunView vista;
  generation::InstalarControl(&control);
  generation::InstalarVista(&vista);
  platform::RecordingUi ui;
  platform::installUi(&ui);
  const auto carpeta = std::filesystem::temp_directory_path() / "tesaluma_bench_generation";
  std::filesystem::create_directories(carpeta);
  std::filesystem::current_path(carpeta);

  int sesiones = 0, noColocadas = 0;
  double segundos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    benchsupport::BuildSyntheticSchool(forma);
    benchsupport::MakeSubjectsDistinctPerGroup();
    for (int p = 0; p < model::NumProfesores; ++p) model::Profesores[p].MAXHDIA = static_cast<int16_t>(forma.horas);
    // The sessions are made in the unit in force.
    model::MediasHoras = medias ? 1 : 0;
    if (!benchsupport::CrearSesionesDelColegio()) {
      state.SkipWithError("session creation failed");
      break;
    }
    sesiones = 0;
    for (int i = 0; i <= model::UltimaSesion; ++i) sesiones += model::Sesiones[i].Linea != model::SinValor;
    benchsupport::PrepararRunCompleto();
    control.evaluaciones = 0;
    vista.fin = 0;
    state.ResumeTiming();

    const double inicio = benchsupport::SegundosCpu();
    generation::BuclePonerTodas();
    while (vista.fin == 0 && !generation::MemoriaAgotada) {
      generation::EstadoGeneracion = generation::GenEnMarcha;
      generation::BuclePonerTodas();
    }
    segundos = benchsupport::SegundosCpu() - inicio;
    noColocadas = generation::ContarNoColocadas();
  }
  generation::InstalarControl(nullptr);
  generation::InstalarVista(nullptr);
  platform::installUi(nullptr);

  state.counters["lineas"] = model::NumLineasAsig;
  state.counters["aulas"] = model::NumAulas;
  state.counters["sesiones"] = sesiones;
  state.counters["registros"] = model::UltimaSesion + 1;
  state.counters["sin_col_final"] = noColocadas;
  state.counters["evaluaciones"] = static_cast<double>(control.evaluaciones);
  state.counters["cpu_s"] = segundos;
  state.counters["ns_por_eval"] = control.evaluaciones > 0 ? segundos * 1e9 / static_cast<double>(control.evaluaciones) : 0;
}

}  // namespace

// Arguments: session hours, load of groups and teachers (%).
BENCHMARK(BM_PonerTodas)
    ->Args({150, 80})
    ->Args({900, 80})
    ->Args({900, 90})
    ->Args({900, 95})
    ->Args({5000, 80})
    ->Args({5000, 90})
    ->Args({5000, 95})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Arguments: lines, half hours in two frames (1) or whole hours in one (0),
// load of groups and teachers (%). The half-hour school's 4,900 lines make
// about as many session records as a document holds.
BENCHMARK(BM_CosteCandidato)
    ->ArgsProduct({{600, 2500, 5000, 10000}, {0}, {70, 80}})
    ->Args({4900, 1, 70})
    ->Args({4900, 1, 80})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
