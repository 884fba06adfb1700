// The search on schools of one and of two time frames: a school of real size
// and one at the format's limits (10,000 lines, about 19,000 sessions, 1,000
// rooms). With two frames every other group lies in frame 1, whose hours
// start half an hour later; the teachers and the special rooms serve both
// frames, and some special rooms take two rings at once. Every ring is
// placed once, from the last session down as a full run walks them, at the
// power given; reports the candidate cells evaluated per second of the one
// thread's CPU time.
#include <benchmark/benchmark.h>

#include <vector>

#include "generation/engine/generation_state.h"
#include "generation/engine/ring_search.h"
#include "model/rings.h"
#include "model/tables.h"
#include "support/search_runs.h"
#include "support/synthetic_school.h"

namespace {

// School 0: about 900 session hours at 95% (31 groups); school 1: the
// format's limits at 80%. Four of the special rooms take two rings.
bool BuildSchool(int escuela, int marcos) {
  benchsupport::SyntheticSchoolSpec forma =
      escuela == 0 ? benchsupport::SpecForLoad(900, 95) : benchsupport::SpecAtTheLimit(80);
  forma.dosMarcos = marcos == 2;
  forma.aulasDobles = 4;
  return benchsupport::ColegioConSesiones(forma);
}

void BM_BusquedaPorMarcos(benchmark::State& state) {
  const int escuela = static_cast<int>(state.range(0)), marcos = static_cast<int>(state.range(1));
  if (!BuildSchool(escuela, marcos)) {
    state.SkipWithError("session creation failed");
    return;
  }
  const std::vector<int> anillos = benchsupport::AnillosDeUnaPasada();
  int sesiones = 0, enMarco1 = 0;
  for (int i = 0; i <= model::UltimaSesion; ++i)
    if (model::Sesiones[i].Linea != model::SinValor) {
      ++sesiones;
      enMarco1 += model::Sesiones[i].Marco == 1;
    }

  benchsupport::ContadorEvaluaciones control;
  generation::InstalarControl(&control);
  generation::Potencia = static_cast<uint8_t>(state.range(2));
  generation::ModoColocar = 1;
  generation::ReiniciarCachesProfesor();

  int colocados = 0;
  long long evaluaciones = 0;
  double segundos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int s : anillos) model::QuitarSesion(s);
    generation::FijarSemilla(1);
    generation::EstadoGeneracion = generation::GenEnMarcha;
    generation::SesionEnCurso = model::UltimaSesion;
    control.evaluaciones = 0;
    colocados = 0;
    state.ResumeTiming();

    const double inicio = benchsupport::SegundosCpu();
    for (int s : anillos) {
      generation::EstadoGeneracion = generation::GenEnMarcha;
      if (generation::ColocarAnilloNormal(s, -1) == 1 && model::Sesiones[s].Celda != model::NoColocada) ++colocados;
    }
    segundos = benchsupport::SegundosCpu() - inicio;
    evaluaciones = control.evaluaciones;
  }
  generation::InstalarControl(nullptr);

  state.counters["sesiones"] = sesiones;
  state.counters["en_marco_1"] = enMarco1;
  state.counters["aulas"] = model::NumAulas;
  state.counters["anillos"] = static_cast<double>(anillos.size());
  state.counters["colocados"] = colocados;
  state.counters["evaluaciones"] = static_cast<double>(evaluaciones);
  state.counters["cpu_s"] = segundos;
  state.counters["eval_por_s"] = segundos > 0 ? static_cast<double>(evaluaciones) / segundos : 0;
}

}  // namespace

// Arguments: school (0 real size, 1 at the limits), time frames, power.
BENCHMARK(BM_BusquedaPorMarcos)
    ->Args({0, 1, 3})
    ->Args({0, 2, 3})
    ->Args({1, 1, 3})
    ->Args({1, 2, 3})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
