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
    generation::ReiniciarRun();
    generation::Potencia = 3;
    generation::PonderacionMax = generation::PonderacionMin = 0;
    generation::AlternanciaMax = generation::AlternanciaMin = 0;
    generation::ContiguidadMax = generation::ContiguidadMin = 0;
    generation::PreferenciasMax = generation::PreferenciasMin = 0;
    generation::MinSesionesProf = 0;
    generation::GenAvanzada = 0;
    generation::ReiniciarCachesProfesor();
    generation::FijarSemilla(1);
    generation::SesionEnCurso = model::UltimaSesion;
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

BENCHMARK_MAIN();
