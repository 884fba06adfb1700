// Data preparation runs after every data edit: it must stay proportional to
// the data. Timed on synthetic schools of 2,000 lines with 50 connections
// (the size the edit loop is held to) and larger, with the connections in
// the same proportion, to show how it grows.
#include <benchmark/benchmark.h>

#include "model/connection_layout.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "support/synthetic_school.h"

namespace {

void PrepareSchool(benchmark::State& state, bool redistribuir) {
  benchsupport::SyntheticSchoolSpec forma;
  forma.lineas = static_cast<int>(state.range(0));
  forma.conexiones = forma.lineas / 40;
  forma.flexibles = forma.conexiones / 5;
  const auto escuela = benchsupport::BuildSyntheticSchool(forma);
  model::PrepararDatosActivo = 1;
  model::ConexionARedistribuir = model::SinValor;
  if (model::PrepararDatos() != 1) state.SkipWithError("PrepararDatos failed");
  for (auto _ : state) {
    // The data-entry frame asks for one connection to be laid out afresh.
    if (redistribuir) model::ConexionARedistribuir = forma.conexiones;
    benchmark::DoNotOptimize(model::PrepararDatos());
    model::ConexionARedistribuir = model::SinValor;
  }
  state.SetItemsProcessed(state.iterations() * forma.lineas);
  state.counters["grupos"] = escuela.grupos;
  state.counters["profesores"] = escuela.profesores;
  state.counters["conexiones"] = forma.conexiones;
}

void BM_PrepararDatos(benchmark::State& state) { PrepareSchool(state, false); }
void BM_PrepararDatosRedistribuyendo(benchmark::State& state) { PrepareSchool(state, true); }

}  // namespace

BENCHMARK(BM_PrepararDatos)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepararDatosRedistribuyendo)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
