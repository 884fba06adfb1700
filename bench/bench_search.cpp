// The search that places one ring, timed on whole synthetic schools: every
// ring placed one by one with the power given, as a full run places them.
// Reports the rings placed, candidate cells evaluated per second and the
// time per ring (median, 95th percentile, maximum).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <chrono>
#include <vector>

#include "generation/engine/combinations.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/ring_search.h"
#include "model/rings.h"
#include "model/tables.h"
#include "support/search_runs.h"
#include "support/synthetic_school.h"

// Every allocation of the program is counted, to show that evaluating a
// candidate cell allocates nothing (only the search's tree nodes do).
namespace {
std::atomic<long long> asignaciones{0};
}
void* operator new(std::size_t n) {
  ++asignaciones;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_ColocarTodosLosAnillos(benchmark::State& state) {
  const int horas = static_cast<int>(state.range(0));
  const int carga = static_cast<int>(state.range(1));
  const auto forma = benchsupport::SpecForLoad(horas, carga);
  if (!benchsupport::ColegioConSesiones(forma)) {
    state.SkipWithError("session creation failed");
    return;
  }
  const std::vector<int> anillos = benchsupport::AnillosDeUnaPasada();
  int horasSesion = 0;
  for (int i = 0; i <= model::UltimaSesion; ++i) if (model::Sesiones[i].Linea != model::SinValor) horasSesion += model::Sesiones[i].Longitud / 2;

  benchsupport::ContadorEvaluaciones control;
  generation::InstalarControl(&control);
  generation::Potencia = static_cast<uint8_t>(state.range(2));
  generation::ModoColocar = 1;
  generation::ReiniciarCachesProfesor();

  std::vector<double> tiempos;
  int colocados = 0;
  long long evaluaciones = 0;
  double segundos = 0;
  long long nuevas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int s : anillos) model::QuitarSesion(s);
    generation::FijarSemilla(1);
    generation::EstadoGeneracion = generation::GenEnMarcha;
    generation::SesionEnCurso = model::UltimaSesion;
    control.evaluaciones = 0;
    tiempos.clear();
    tiempos.reserve(anillos.size());
    colocados = 0;
    const long long asignacionesAntes = asignaciones;
    state.ResumeTiming();

    const auto inicio = std::chrono::steady_clock::now();
    for (int s : anillos) {
      const auto t0 = std::chrono::steady_clock::now();
      generation::EstadoGeneracion = generation::GenEnMarcha;
      if (generation::ColocarAnilloNormal(s, -1) == 1 && model::Sesiones[s].Celda != model::NoColocada) ++colocados;
      tiempos.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    evaluaciones = control.evaluaciones;
    nuevas = asignaciones - asignacionesAntes;
  }
  generation::InstalarControl(nullptr);

  std::sort(tiempos.begin(), tiempos.end());
  auto percentil = [&](double p) {
    return tiempos.empty() ? 0.0 : tiempos[std::min(tiempos.size() - 1, static_cast<size_t>(p * tiempos.size()))];
  };
  state.counters["horas"] = horasSesion;
  state.counters["anillos"] = static_cast<double>(anillos.size());
  state.counters["colocados"] = colocados;
  state.counters["eval_por_s"] = segundos > 0 ? evaluaciones / segundos : 0;
  state.counters["asignaciones"] = static_cast<double>(nuevas);
  state.counters["us_mediana"] = percentil(0.5);
  state.counters["us_p95"] = percentil(0.95);
  state.counters["us_max"] = tiempos.empty() ? 0.0 : tiempos.back();
}

}  // namespace

// Arguments: session hours, load of groups and teachers (%), power.
BENCHMARK(BM_ColocarTodosLosAnillos)
    ->Args({150, 80, 3})
    ->Args({150, 90, 3})
    ->Args({900, 80, 2})
    ->Args({900, 80, 3})
    ->Args({900, 90, 3})
    ->Args({5000, 80, 3})
    ->Args({5000, 90, 3})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
