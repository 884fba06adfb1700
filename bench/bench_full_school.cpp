// The search on a school shaped like most secondary schools: every group's
// week full, mostly two-hour sessions, teachers near their weekly maximum.
// A first pass places every ring it can at power 2 (not timed); the rings it
// leaves are the hard ones, and those are placed again one by one at the
// power given, as "Poner no colocadas" does. Reports candidate cells
// evaluated per second and the time per hard ring, both in CPU time of the
// one thread. The number of hard rings tried is bounded so that the high
// powers finish in a fixed time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "generation/engine/generation_state.h"
#include "generation/engine/ring_search.h"
#include "model/rings.h"
#include "model/tables.h"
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

}  // namespace

// Arguments: power, hard rings tried at most.
BENCHMARK(BM_ColegioLleno)
    ->Args({3, 8})
    ->Args({4, 8})
    ->Args({5, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
