// From data to sessions on large schools: validation and the data check run
// every time the user leaves a tab or starts a generation; line ordering and
// session creation start every generation run; regeneration runs whenever a
// solution view is shown after a data edit.
#include <benchmark/benchmark.h>

#include "database/core/error_table.h"
#include "editors/core/data_validation.h"
#include "editors/core/line_validation.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_state.h"
#include "support/page_faults.h"
#include "support/synthetic_school.h"

namespace {

benchsupport::SyntheticSchoolSpec Spec(int lineas) {
  benchsupport::SyntheticSchoolSpec forma;
  forma.lineas = lineas;
  forma.conexiones = lineas / 40;
  forma.flexibles = forma.conexiones / 5;
  // Loads high enough that 10,000 lines stay within 1,000 groups and teachers.
  forma.horasGrupo = 32;
  forma.horasProfesor = 25;
  return forma;
}

// The arrays the data check writes, as line ordering allocates them.
struct FigurasComprobacion {
  FigurasComprobacion() { model::ReservarFigurasOrdenacion(); }
  ~FigurasComprobacion() { model::LiberarFigurasOrdenacion(); }
};

void BM_ValidarLineasAsig(benchmark::State& state) {
  benchsupport::BuildSyntheticSchool(Spec(static_cast<int>(state.range(0))));
  model::PrepararDatosActivo = 1;
  model::PrepararDatos();
  editors::ValidacionActiva = 1;
  for (auto _ : state) editors::ValidarLineasAsig();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The whole data check: numbering, every validator, preparation, class
// hours and usable cells; with the warnings when range(1) is 1.
void BM_ComprobarDatos(benchmark::State& state) {
  benchsupport::BuildSyntheticSchool(Spec(static_cast<int>(state.range(0))));
  platform::RecordingUi ui;
  platform::installUi(&ui);
  model::PrepararDatosActivo = 1;
  model::PrepararDatos();
  editors::ValidacionActiva = 1;
  FigurasComprobacion figuras;
  for (auto _ : state) {
    model::HacerComprobaciones = static_cast<uint8_t>(state.range(1));
    ui.answers = {platform::Answer::Yes};
    ui.boxes.clear();
    ui.statusTexts.clear();
    benchmark::DoNotOptimize(model::ComprobarDatos());
  }
  platform::installUi(nullptr);
  model::HacerComprobaciones = 1;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OrganizarYCrearSesiones(benchmark::State& state) {
  benchsupport::BuildSyntheticSchool(Spec(static_cast<int>(state.range(0))));
  model::PrepararDatosActivo = 1;
  editors::ValidacionActiva = 1;
  model::HacerComprobaciones = 0;
  for (auto _ : state) {
    model::VaciarSolucion(0);
    if (!model::OrganizarLineas() || !model::CrearSesiones()) state.SkipWithError("session creation failed");
  }
  model::HacerComprobaciones = 1;
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Regeneration with unchanged data: every ring matches its own new ring;
// fallos the minor page faults per call, fallos_2a those of the second
// rebuild of the process (run one row per process to read it).
void BM_RegenerarSesiones(benchmark::State& state) {
  benchsupport::BuildSyntheticSchool(Spec(static_cast<int>(state.range(0))));
  model::PrepararDatosActivo = 1;
  editors::ValidacionActiva = 1;
  model::HacerComprobaciones = 0;
  model::VaciarSolucion(0);
  if (!model::OrganizarLineas() || !model::CrearSesiones()) state.SkipWithError("session creation failed");
  // Place every ring at the first cell its anchor takes without a conflict.
  const int colocadas = benchsupport::PlaceRingsInTurn();
  platform::RecordingUi ui;
  platform::installUi(&ui);
  shell::VersionHorario = 'K';
  // The timetable as a save or an opening leaves it, not marked changed: a
  // view's rebuild after a data edit then tells by comparing whether it
  // changed the timetable (the same rings in another record order do not).
  // A first run settles what the placement above left clashing (and marks
  // the timetable changed): the first call counted, so that fallos_2a is
  // the second rebuild of the process.
  model::SolucionModificada = 0;
  benchsupport::FallosPorLlamada fallos("RegenerarSesiones");
  fallos.Medir([] { return model::RegenerarSesiones(); });
  model::SolucionModificada = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fallos.Medir([] { return model::RegenerarSesiones(); }));
  }
  fallos.Informar(state);
  platform::installUi(nullptr);
  model::HacerComprobaciones = 1;
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["colocadas"] = colocadas;
}

}  // namespace

// Schools of growing size: a step that handles one thing at a time must grow
// with the school, not with its square.
BENCHMARK(BM_ValidarLineasAsig)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComprobarDatos)
    ->ArgsProduct({{600, 2500, 5000, 10000}, {0, 1}})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrganizarYCrearSesiones)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerarSesiones)->Arg(600)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
