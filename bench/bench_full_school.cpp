// The search on a school shaped like most secondary schools: every group's
// week full, mostly two-hour sessions, teachers near their weekly maximum.
// A first pass places every ring it can at power 2 (not timed); the rings it
// leaves are the hard ones, and those are placed again one by one at the
// power given, as "Poner no colocadas" does. Reports candidate cells
// evaluated per second and the time per hard ring, both in CPU time of the
// one thread. The number of hard rings tried is bounded so that the high
// powers finish in a fixed time.
//
// BM_PonerNoColocadas runs the "Poner no colocadas" step itself over the
// rings the power-2 pass leaves: the loop with its figures of unplaced
// sessions kept at every ring, resumed after every ring it fails, as the
// automatic resume does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <sys/resource.h>

#include "generation/engine/generation_state.h"
#include "generation/engine/ring_search.h"
#include "generation/engine/run_loops.h"
#include "model/rings.h"
#include "model/tables.h"
#include "support/digests.h"
#include "support/search_runs.h"
#include "support/synthetic_school.h"

namespace {

// The full-class school: 5 days of 7 hours, groups at 35 weekly hours.
bool BuildFullSchool() {
  auto forma = benchsupport::SpecForLoad(800, 100);
  forma.sesionesDobles = true;
  forma.horasProfesor = 34;
  return benchsupport::ColegioConSesiones(forma);
}

void BM_ColegioLleno(benchmark::State& state) {
  const int potencia = static_cast<int>(state.range(0));
  const size_t maxDificiles = static_cast<size_t>(state.range(1));
  if (!BuildFullSchool()) {
    state.SkipWithError("session creation failed");
    return;
  }
  const std::vector<int> anillos = benchsupport::AnillosDeUnaPasada();
  int sesiones = 0, horasSesion = 0;
  for (int i = 0; i <= model::UltimaSesion; ++i)
    if (model::Sesiones[i].Linea != model::SinValor) {
      ++sesiones;
      horasSesion += model::Sesiones[i].Longitud / 2;
    }

  benchsupport::ContadorEvaluaciones control;
  generation::InstalarControl(&control);
  generation::ModoColocar = 1;
  benchsupport::CondicionesEnCero();

  std::vector<double> tiempos;
  std::vector<int> dificiles;
  int colocados = 0;
  long long evaluaciones = 0;
  double segundos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int s : anillos) model::QuitarSesion(s);
    generation::FijarSemilla(1);
    generation::Potencia = 2;
    dificiles.clear();
    for (int s : anillos) {
      generation::EstadoGeneracion = generation::GenEnMarcha;
      generation::SesionEnCurso = s;
      generation::ColocarAnilloNormal(s, -1);
      if (model::Sesiones[s].Celda == model::NoColocada && dificiles.size() < maxDificiles) dificiles.push_back(s);
    }
    generation::Potencia = static_cast<uint8_t>(potencia);
    control.evaluaciones = 0;
    tiempos.clear();
    colocados = 0;
    state.ResumeTiming();

    const double inicio = benchsupport::SegundosCpu();
    for (int s : dificiles) {
      const double t0 = benchsupport::SegundosCpu();
      generation::EstadoGeneracion = generation::GenEnMarcha;
      generation::SesionEnCurso = s;
      generation::ColocarAnilloNormal(s, -1);
      if (model::Sesiones[s].Celda != model::NoColocada) ++colocados;
      tiempos.push_back(benchsupport::SegundosCpu() - t0);
    }
    segundos = benchsupport::SegundosCpu() - inicio;
    evaluaciones = control.evaluaciones;
  }
  generation::InstalarControl(nullptr);

  double media = 0;
  for (double t : tiempos) media += t;
  if (!tiempos.empty()) media /= static_cast<double>(tiempos.size());
  state.counters["sesiones"] = sesiones;
  state.counters["horas"] = horasSesion;
  state.counters["dificiles"] = static_cast<double>(dificiles.size());
  state.counters["colocados"] = colocados;
  state.counters["evaluaciones"] = static_cast<double>(evaluaciones);
  state.counters["eval_por_s"] = segundos > 0 ? static_cast<double>(evaluaciones) / segundos : 0;
  state.counters["s_por_anillo"] = media;
}

// The minor page faults of the process so far.
long FallosMenores() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_minflt;
}

// Counts the ends of the run (FinGeneracion).
class VistaFin : public generation::TVistaGeneracion {
 public:
  void AspectoFinal() override { ++fin; }
  int fin = 0;
};

// The step timed: "Poner no colocadas" from the top of the session table,
// resumed after each stop until it ends. Kept out of line so that callgrind
// can count it alone (--toggle-collect='*PonerNoColocadasHastaElFin*').
__attribute__((noinline)) int PonerNoColocadasHastaElFin(VistaFin& vista) {
  int reanudaciones = 0;
  vista.fin = 0;
  generation::SesionEnCurso = model::UltimaSesion;
  generation::BuclePonerNoColocadas();
  while (vista.fin == 0 && !generation::MemoriaAgotada) {
    ++reanudaciones;
    generation::EstadoGeneracion = generation::GenEnMarcha;
    generation::BuclePonerNoColocadas();
  }
  return reanudaciones;
}

// Argument: the power of the step. Every call starts from the same
// timetable (the power-2 pass, not timed); the wall and CPU times and the
// minor page faults are those of the calls after the first.
void BM_PonerNoColocadas(benchmark::State& state) {
  const int potencia = static_cast<int>(state.range(0));
  if (!BuildFullSchool()) {
    state.SkipWithError("session creation failed");
    return;
  }
  // A folder of its own for the backup copy written at the end of the step.
  const auto carpeta = std::filesystem::temp_directory_path() / "tesaluma_bench_full_school";
  std::filesystem::create_directories(carpeta);
  std::filesystem::current_path(carpeta);
  const std::vector<int> anillos = benchsupport::AnillosDeUnaPasada();
  benchsupport::ContadorEvaluaciones control;
  VistaFin vista;
  generation::InstalarControl(&control);
  generation::InstalarVista(&vista);

  int llamadas = 0, medidas = 0, sinColocarAntes = 0, sinColocar = 0, reanudaciones = 0;
  long long evaluaciones = 0;
  long fallos = 0;
  double pared = 0, cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int s : anillos) model::QuitarSesion(s);
    benchsupport::PrepararRunCompleto();
    generation::Potencia = 2;
    for (int s : anillos) {
      generation::EstadoGeneracion = generation::GenEnMarcha;
      generation::SesionEnCurso = s;
      generation::ColocarAnilloNormal(s, -1);
    }
    sinColocarAntes = generation::ContarNoColocadas();
    generation::ReiniciarRun();
    generation::ModoGeneracion = "PonerNoColocadas";
    generation::Potencia = static_cast<uint8_t>(potencia);
    control.evaluaciones = 0;
    state.ResumeTiming();

    const long fallos0 = FallosMenores();
    const double cpu0 = benchsupport::SegundosCpu();
    const auto pared0 = std::chrono::steady_clock::now();
    reanudaciones = PonerNoColocadasHastaElFin(vista);
    const std::chrono::duration<double> duracion = std::chrono::steady_clock::now() - pared0;
    if (++llamadas > 1) {
      ++medidas;
      pared += duracion.count();
      cpu += benchsupport::SegundosCpu() - cpu0;
      fallos += FallosMenores() - fallos0;
    }
    evaluaciones = control.evaluaciones;
  }
  sinColocar = generation::ContarNoColocadas();
  const uint64_t colocacion = benchsupport::HuellaSesiones(), archivo = benchsupport::HuellaArchivo();
  generation::InstalarControl(nullptr);
  generation::InstalarVista(nullptr);

  char huellas[64];
  std::snprintf(huellas, sizeof huellas, "sesiones %016" PRIx64 " archivo %016" PRIx64, colocacion, archivo);
  state.SetLabel(huellas);
  const double n = medidas > 0 ? medidas : 1;
  state.counters["sin_col_antes"] = sinColocarAntes;
  state.counters["sin_col"] = sinColocar;
  state.counters["reanudaciones"] = reanudaciones;
  state.counters["evaluaciones"] = static_cast<double>(evaluaciones);
  state.counters["ms_pared"] = 1000 * pared / n;
  state.counters["ms_cpu"] = 1000 * cpu / n;
  state.counters["fallos_menores"] = static_cast<double>(fallos) / n;
}

}  // namespace

// Arguments: power, hard rings tried at most.
BENCHMARK(BM_ColegioLleno)
    ->Args({3, 8})
    ->Args({4, 8})
    ->Args({5, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Argument: power. Three calls, so that two are measured.
BENCHMARK(BM_PonerNoColocadas)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
