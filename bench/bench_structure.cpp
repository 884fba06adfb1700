// Changing the structure of a timetable that exists, on schools of growing
// size up to the format's limits: a new hour and a deleted hour (the
// structure editor, which moves every placed session and rebuilds the
// sessions), the first new hour after the document was opened, and half
// hours switched on, where the half-hour sessions just fit in a document
// (accepted) and where they would pass the most it holds (refused; the
// general parameters' OK), and the rebuild over unchanged data on the
// two-frame schools. Each reports its minor page faults per call (fallos)
// beside its time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editors/core/data_validation.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "services/document_flags.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "shell/core/settings_file.h"
#include "support/page_faults.h"
#include "support/synthetic_school.h"

namespace {

// `lineas` lines, one connection per 40 (a fifth flexible), groups loaded to
// 32 and teachers to 25 weekly hours, as the sessions benchmarks; with
// marcos 1 or 2 every other group in a second frame half an hour later, and
// with 2 in half hours (switched on in the general parameters: 5,000 lines
// give about 19,000 half-hour sessions of the 20,000 a document holds).
// Every ring placed at the first cell its anchor takes, a rebuild settling
// what that left clashing, and the sessions up to date, as after a view was
// shown.
void EscuelaColocada(platform::RecordingUi& ui, int lineas, int marcos) {
  benchsupport::SyntheticSchoolSpec forma;
  forma.lineas = lineas;
  forma.conexiones = forma.lineas / 40;
  forma.flexibles = forma.conexiones / 5;
  forma.horasGrupo = 32;
  forma.horasProfesor = 25;
  forma.dosMarcos = marcos != 0;
  benchsupport::BuildSyntheticSchool(forma);
  // One frame takes the period times of a new document; two keep the
  // school's, frame 1 half an hour after frame 0.
  if (!forma.dosMarcos) shell::RejillaHorariaPorDefecto();
  model::PrepararDatosActivo = 1;
  editors::ValidacionActiva = 1;
  model::HacerComprobaciones = 0;
  model::VaciarSolucion(0);
  if (!model::OrganizarLineas() || !model::CrearSesiones()) return;
  benchsupport::PlaceRingsInTurn();
  model::HaySolucion = 1;
  shell::VersionHorario = 'K';
  model::RegenerarSesiones();
  model::HacerComprobaciones = 1;
  shell::SesionesActualizadas = 1;
  shell::HorasFranjas = model::NumHoras;
  if (marcos == 2) {
    shell::TEntradasParametros e = shell::LeerParametros();
    e.MediasHoras = true;
    ui.answers = {platform::Answer::Ok, platform::Answer::Ok};
    shell::AceptarParametros(e);
    ui.boxes.clear();
  }
}

int Colocadas() {
  int n = 0;
  for (int s = 0; s <= model::UltimaSesion; ++s) n += model::Sesiones[s].Celda >= 0;
  return n;
}

// A new third hour (every later session moves on), deleted again between
// runs.
void BM_InsertarHora(benchmark::State& state) {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  EscuelaColocada(ui, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  benchsupport::FallosPorLlamada fallos;
  for (auto _ : state) {
    ui.answers = {platform::Answer::Ok};
    fallos.Medir([] { shell::InsertarHora(2); });
    state.PauseTiming();
    ui.answers = {platform::Answer::Ok};
    shell::EliminarHora(2);
    state.ResumeTiming();
  }
  fallos.Informar(state);
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["colocadas"] = Colocadas();
  platform::installUi(nullptr);
}

// The third hour deleted (every later session moves up), after it was
// inserted empty between runs.
void BM_EliminarHora(benchmark::State& state) {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  EscuelaColocada(ui, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  benchsupport::FallosPorLlamada fallos;
  for (auto _ : state) {
    state.PauseTiming();
    ui.answers = {platform::Answer::Ok};
    shell::InsertarHora(2);
    state.ResumeTiming();
    ui.answers = {platform::Answer::Ok};
    fallos.Medir([] { shell::EliminarHora(2); });
  }
  fallos.Informar(state);
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["colocadas"] = Colocadas();
  platform::installUi(nullptr);
}

// Half hours switched on where every hour would become two sessions, more
// than a document holds: the OK refuses, and nothing changes.
void BM_MediasHorasRechazadas(benchmark::State& state) {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  EscuelaColocada(ui, 10000, 0);
  int rechazos = 0;
  benchsupport::FallosPorLlamada fallos;
  for (auto _ : state) {
    shell::TEntradasParametros e = shell::LeerParametros();
    e.MediasHoras = true;
    rechazos += fallos.Medir([&] { return shell::AceptarParametros(e) == shell::ResultadoCancelar; });
    ui.boxes.clear();
  }
  fallos.Informar(state);
  state.counters["sesiones"] = model::UltimaSesion + 1;
  if (rechazos != static_cast<int>(state.iterations())) state.SkipWithError("the switch was not refused");
  platform::installUi(nullptr);
}

// Half hours switched on where the half-hour sessions fit in a document
// (the 5,000-line school: about 19,000 half-hour sessions of the 20,000 a
// document holds), and off again between runs.
void BM_MediasHorasAceptadas(benchmark::State& state) {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  EscuelaColocada(ui, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int aceptados = 0;
  auto cambiar = [&](bool medias) {
    shell::TEntradasParametros e = shell::LeerParametros();
    e.MediasHoras = medias;
    ui.answers = {platform::Answer::Ok, platform::Answer::Ok};
    const int resultado = shell::AceptarParametros(e);
    ui.boxes.clear();
    return resultado != shell::ResultadoCancelar && (model::MediasHoras != 0) == medias;
  };
  benchsupport::FallosPorLlamada fallos;
  for (auto _ : state) {
    aceptados += fallos.Medir([&] { return cambiar(true); });
    state.PauseTiming();
    cambiar(false);
    state.ResumeTiming();
  }
  fallos.Informar(state);
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["colocadas"] = Colocadas();
  if (aceptados != static_cast<int>(state.iterations())) state.SkipWithError("the switch was not taken");
  platform::installUi(nullptr);
}

// The first new hour after the document was opened: the placed school saved
// once, opened again before every run (not timed). Its sessions stand as
// its data build them, so the edit rebuilds them once.
void BM_InsertarHoraTrasAbrir(benchmark::State& state) {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  EscuelaColocada(ui, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::string carpeta = (std::filesystem::temp_directory_path() / "tesaluma-bench-XXXXXX").string();
  if (!mkdtemp(carpeta.data())) std::abort();
  const std::string ruta = carpeta + "/estructura.DAT";
  shell::FijarArchivoActual(ruta);
  if (shell::GuardarHorario(nullptr) != 1) state.SkipWithError("GuardarHorario failed");
  benchsupport::FallosPorLlamada fallos;
  for (auto _ : state) {
    state.PauseTiming();
    if (shell::LeerHorario(ruta.c_str()) != 1) state.SkipWithError("LeerHorario failed");
    ui.boxes.clear();
    state.ResumeTiming();
    ui.answers = {platform::Answer::Ok};
    fallos.Medir([] { shell::InsertarHora(2); });
  }
  fallos.Informar(state);
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["colocadas"] = Colocadas();
  platform::installUi(nullptr);
  std::filesystem::remove_all(carpeta);
}

// The rebuild over unchanged data, as a view runs it after a data edit:
// every ring matches its own new ring.
void BM_RegenerarSinCambios(benchmark::State& state) {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  EscuelaColocada(ui, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  benchsupport::FallosPorLlamada fallos;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fallos.Medir([] { return model::RegenerarSesiones(); }));
  }
  fallos.Informar(state);
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["colocadas"] = Colocadas();
  platform::installUi(nullptr);
}

}  // namespace

// Schools of growing size (lines), with one time frame and with two, and
// the two-frame school in half hours near the most a document holds.
void Colegios(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{600, 2500, 5000, 10000}, {0, 1}});
  b->Args({5000, 2});
  b->ArgNames({"lineas", "marcos"});
}
BENCHMARK(BM_InsertarHora)->Apply(Colegios)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EliminarHora)->Apply(Colegios)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertarHoraTrasAbrir)
    ->ArgsProduct({{10000}, {0, 1}})
    ->Args({5000, 2})
    ->ArgNames({"lineas", "marcos"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MediasHorasAceptadas)
    ->ArgsProduct({{600, 2500, 5000}, {0, 1}})
    ->ArgNames({"lineas", "marcos"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MediasHorasRechazadas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerarSinCambios)
    ->Args({10000, 1})
    ->Args({5000, 2})
    ->ArgNames({"lineas", "marcos"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
