// Changing the structure of a timetable that exists, on schools of growing
// size up to the format's limits: a new hour and a deleted hour (the
// structure editor, which moves every placed session and rebuilds the
// sessions), the first new hour after the document was opened, and half
// hours switched on, where the half-hour sessions just fit in a document
// (accepted) and where they would pass the most it holds (refused; the
// general parameters' OK), and off again, the rebuild over unchanged data
// on the two-frame schools, a new hour cancelled while a change of the
// data waits to be rebuilt, and new period times in the general
// parameters. Each reports its minor page faults per call (fallos)
// beside its time; the half-hour switch and the new period times also the
// resident memory after their runs and its peak during them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/model_services.h"
#include "editors/core/data_validation.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/ring_walk.h"
#include "model/session_creation.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "services/document_flags.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "shell/core/settings_file.h"
#include "support/child_output.h"
#include "support/page_faults.h"
#include "support/placed_school.h"
#include "support/synthetic_school.h"

namespace {

using benchsupport::CambiarProfesorSinRegenerar;
using benchsupport::Colocadas;
using benchsupport::EscuelaColocada;

// A field of this process's status in kB (VmRSS the resident memory, VmHWM
// its peak), 0 when it cannot be read.
long EstadoKb(const char* campo = "VmRSS:") {
  std::ifstream f("/proc/self/status");
  std::string linea;
  while (std::getline(f, linea))
    if (linea.rfind(campo, 0) == 0) return std::stol(linea.substr(std::strlen(campo)));
  return 0;
}
long ResidenteKb() { return EstadoKb(); }

// The resident memory of a step's runs: built before the first run, the
// peak counted afresh from there (the kernel's peak is reset), Informar
// sets residente_mib, the resident memory after the runs, and pico_mib,
// its peak during them (the untimed work between runs included).
class MemoriaDeLasCorridas {
 public:
  MemoriaDeLasCorridas() { std::ofstream("/proc/self/clear_refs") << "5"; }
  void Informar(benchmark::State& state) const {
    state.counters["residente_mib"] = static_cast<double>(EstadoKb()) / 1024;
    state.counters["pico_mib"] = static_cast<double>(EstadoKb("VmHWM:")) / 1024;
  }
};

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
  const MemoriaDeLasCorridas memoria;
  for (auto _ : state) {
    shell::TEntradasParametros e = shell::LeerParametros();
    e.MediasHoras = true;
    rechazos += fallos.Medir([&] { return shell::AceptarParametros(e) == shell::ResultadoCancelar; });
    ui.boxes.clear();
  }
  fallos.Informar(state);
  memoria.Informar(state);
  state.counters["sesiones"] = model::UltimaSesion + 1;
  if (rechazos != static_cast<int>(state.iterations())) state.SkipWithError("the switch was not refused");
  platform::installUi(nullptr);
}

// Half hours switched on (medias) or off at the general parameters' OK,
// switched the other way between runs (not timed) when the timetable
// stands in the unit timed.
void MediasHorasCambiadas(benchmark::State& state, bool medias) {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  EscuelaColocada(ui, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int aceptados = 0;
  auto cambiar = [&](bool m) {
    shell::TEntradasParametros e = shell::LeerParametros();
    e.MediasHoras = m;
    ui.answers = {platform::Answer::Ok, platform::Answer::Ok};
    const int resultado = shell::AceptarParametros(e);
    ui.boxes.clear();
    return resultado != shell::ResultadoCancelar && (model::MediasHoras != 0) == m;
  };
  benchsupport::FallosPorLlamada fallos;
  const MemoriaDeLasCorridas memoria;
  for (auto _ : state) {
    if ((model::MediasHoras != 0) == medias) {
      state.PauseTiming();
      cambiar(!medias);
      state.ResumeTiming();
    }
    aceptados += fallos.Medir([&] { return cambiar(medias); });
  }
  // Every run ends in whole hours, so that the next run builds its school
  // over the same memory (after half hours the C library's thresholds
  // stand elsewhere, and the switch on faulted 570 pages per call, not
  // 240).
  if (medias) cambiar(false);
  fallos.Informar(state);
  memoria.Informar(state);
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["colocadas"] = Colocadas();
  if (aceptados != static_cast<int>(state.iterations())) state.SkipWithError("the switch was not taken");
  platform::installUi(nullptr);
}

// Half hours switched on where the half-hour sessions fit in a document
// (the 5,000-line school: about 19,000 half-hour sessions of the 20,000 a
// document holds).
void BM_MediasHorasAceptadas(benchmark::State& state) { MediasHorasCambiadas(state, true); }

// Half hours switched off, the timetable made in half hours by switching
// them on (the two-frame school at the limit is in half hours already):
// the OK joins the half-hour records into whole hours.
void BM_MediasHorasQuitadas(benchmark::State& state) { MediasHorasCambiadas(state, false); }

// The general parameters' OK with new period times on the two-frame school:
// frame 1's periods an hour later (acortar 0), so that lessons of the two
// frames that did not meet meet (half an hour later, each period would
// meet fewer of frame 0's, and nothing would go), and the OK rebuilds the
// sessions by the new tables to name each lesson that must go, answered
// Cancelar; or
// ten minutes shorter (acortar 1), the same periods meeting, so that the
// sessions stand by the new tables and nothing is rebuilt or asked. Every
// run starts from the same document and tables.
void BM_FranjasCambiadas(benchmark::State& state) {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  EscuelaColocada(ui, static_cast<int>(state.range(0)), 1);
  const bool acortar = state.range(1) != 0;
  model::TFranjaMarco franjas[model::NumMarcos][model::FranjasPorMarco];
  std::memcpy(franjas, model::FranjasMarco, sizeof franjas);
  int esperados = 0;
  benchsupport::FallosPorLlamada fallos;
  const MemoriaDeLasCorridas memoria;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(model::FranjasMarco, franjas, sizeof franjas);
    model::CalcularMinutosFranjas();
    model::CalcularSolapeFranjas();
    shell::TEntradasParametros e = shell::LeerParametros();
    for (model::TFranjaMarco& f : e.Franjas[1]) {
      if (f.Inicio.Longitud != 5) continue;
      const int inicio = ((f.Inicio.Texto[0] - '0') * 10 + f.Inicio.Texto[1] - '0') * 60 +
                         (f.Inicio.Texto[3] - '0') * 10 + f.Inicio.Texto[4] - '0' + (acortar ? 0 : 60);
      char texto[16];
      std::snprintf(texto, sizeof texto, "%02d:%02d", inicio / 60 % 100, inicio % 60);
      std::memcpy(f.Inicio.Texto, texto, 5);
      if (acortar) {
        const std::string duracion(f.Duracion.Texto, std::min<size_t>(f.Duracion.Longitud, sizeof f.Duracion.Texto));
        const int n = std::snprintf(texto, sizeof texto, "%d", std::atoi(duracion.c_str()) - 10);
        std::memset(f.Duracion.Texto, 0, sizeof f.Duracion.Texto);
        std::memcpy(f.Duracion.Texto, texto, static_cast<size_t>(n));
        f.Duracion.Longitud = static_cast<uint8_t>(n);
      }
    }
    ui.boxes.clear();
    ui.answers = {platform::Answer::Cancel};
    state.ResumeTiming();
    const int r = fallos.Medir([&] { return shell::AceptarParametros(e); });
    esperados += acortar ? r == shell::ResultadoOK && ui.boxes.empty()
                         : r == shell::ResultadoCancelar && ui.boxes.size() == 1;
  }
  fallos.Informar(state);
  memoria.Informar(state);
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["colocadas"] = Colocadas();
  if (esperados != static_cast<int>(state.iterations()))
    state.SkipWithError(acortar ? "the OK asked or was refused" : "the OK did not ask, or was not cancelled");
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

// A new third hour with a change of the data pending (a line's teacher
// changed and not rebuilt), cancelled at the question that names what the
// change of the data takes off: the edit rebuilds over the data first and
// again after the move, and Cancelar puts everything back, so every run
// starts from the same document.
void BM_CancelarConDatosPendientes(benchmark::State& state) {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  EscuelaColocada(ui, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!CambiarProfesorSinRegenerar()) {
    state.SkipWithError("no two loose lines placed at one cell");
    platform::installUi(nullptr);
    return;
  }
  // The timetable as a save or an opening leaves it: not marked changed, so
  // the rebuild over the data tells by comparing whether it changed it.
  model::SolucionModificada = 0;
  const int horas = model::NumHoras;
  benchsupport::FallosPorLlamada fallos("CancelarConDatosPendientes");
  bool preguntado = true;
  for (auto _ : state) {
    ui.boxes.clear();
    ui.answers = {platform::Answer::Cancel};
    if (fallos.Medir([] { return shell::InsertarHora(2); })) preguntado = false;
    preguntado = preguntado && ui.boxes.size() == 1 &&
                 ui.boxes[0].text.find("cambios efectuados en los datos") != std::string::npos;
  }
  fallos.Informar(state);
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["colocadas"] = Colocadas();
  if (!preguntado || model::NumHoras != horas || shell::SesionesActualizadas != 0)
    state.SkipWithError("the edit did not ask about the change of the data, or was not cancelled");
  platform::installUi(nullptr);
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

// --- The memory a process keeps after a large school -----------------------

// The folder of the placed schools of 10,000 and 200 lines, which the
// parent saves once and the children are given.
std::string carpetaMemoria;
const std::string& CarpetaMemoria() {
  if (carpetaMemoria.empty()) {
    std::string plantilla = (std::filesystem::temp_directory_path() / "tesaluma-bench-XXXXXX").string();
    if (!mkdtemp(plantilla.data())) std::abort();
    carpetaMemoria = plantilla;
  }
  return carpetaMemoria;
}
std::string DocumentoMemoria(int lineas) { return CarpetaMemoria() + "/colegio" + std::to_string(lineas) + ".DAT"; }

// The document opened and worked on as a user works: the question whether
// to save, a new hour taken and deleted again, a line's teacher changed
// and a new hour cancelled at the question, the sessions rebuilt as a view
// rebuilds them, a save and the question again. False on any failure.
bool TrabajarCon(platform::RecordingUi& ui, int lineas) {
  const std::string ruta = DocumentoMemoria(lineas);
  if (shell::LeerHorario(ruta.c_str()) != 1) return false;
  shell::CambiosSinGuardar();
  ui.answers = {platform::Answer::Ok};
  if (!shell::InsertarHora(2)) return false;
  ui.answers = {platform::Answer::Ok};
  if (!shell::EliminarHora(2)) return false;
  if (!CambiarProfesorSinRegenerar()) return false;
  ui.answers = {platform::Answer::Cancel};
  if (shell::InsertarHora(2)) return false;
  if (model::RegenerarSesiones() != 1) return false;
  if (shell::GuardarHorario(nullptr) != 1) return false;
  shell::CambiosSinGuardar();
  ui.boxes.clear();
  ui.statusTexts.clear();
  return true;
}

// The child process (arguments: --memoria, the folder, the lines of each
// school): works with each school in turn, then prints its resident memory
// (kB).
int HijoMemoria(int argc, char** argv) {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  // As at the program's start-up: the data check runs the validators.
  shell::InstalarServiciosModelo();
  for (int i = 3; i < argc; ++i)
    if (!TrabajarCon(ui, std::atoi(argv[i]))) return 1;
  std::printf("%ld\n", ResidenteKb());
  platform::installUi(nullptr);
  return 0;
}

// Runs this program as a child that works with the schools of those lines
// in turn; its resident memory in kB, -1 on any failure.
long ResidenteDeHijo(const std::vector<int>& escuelas) {
  std::vector<std::string> args = {"bench_structure", "--memoria", CarpetaMemoria()};
  for (int e : escuelas) args.push_back(std::to_string(e));
  const std::optional<std::string> salida = benchsupport::SalidaDeHijo(std::move(args));
  return salida ? std::atol(salida->c_str()) : -1;
}

// The resident memory of a process that has worked with the small school
// (200 lines) alone (argument 0), and with the 10,000-line school before it
// (argument 1): what a process keeps must be sized to the document it
// holds. Each in a process of its own; the schools are saved once.
void BM_MemoriaTrasColegioGrande(benchmark::State& state) {
  const bool grande = state.range(0) != 0;
  static bool guardados = false;
  if (!guardados) {
    platform::RecordingUi ui;
    platform::installUi(&ui);
    for (int lineas : {10000, 200}) {
      EscuelaColocada(ui, lineas, 0);
      shell::FijarArchivoActual(DocumentoMemoria(lineas));
      if (shell::GuardarHorario(nullptr) != 1) {
        state.SkipWithError("GuardarHorario failed");
        platform::installUi(nullptr);
        return;
      }
    }
    platform::installUi(nullptr);
    guardados = true;
  }
  long kb = -1;
  for (auto _ : state) kb = ResidenteDeHijo(grande ? std::vector<int>{10000, 200} : std::vector<int>{200});
  if (kb < 0) state.SkipWithError("the child process failed");
  state.counters["residente_mib"] = static_cast<double>(kb) / 1024.0;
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
BENCHMARK(BM_CancelarConDatosPendientes)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"lineas", "marcos"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MediasHorasAceptadas)
    ->ArgsProduct({{600, 2500, 5000}, {0, 1}})
    ->ArgNames({"lineas", "marcos"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MediasHorasQuitadas)
    ->ArgsProduct({{600, 2500, 5000}, {0, 1}})
    ->Args({5000, 2})
    ->ArgNames({"lineas", "marcos"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MediasHorasRechazadas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FranjasCambiadas)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"lineas", "acortar"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerarSinCambios)
    ->Args({10000, 1})
    ->Args({5000, 2})
    ->ArgNames({"lineas", "marcos"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_MemoriaTrasColegioGrande)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--memoria") {
    carpetaMemoria = argv[2];
    return HijoMemoria(argc, argv);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!carpetaMemoria.empty()) std::filesystem::remove_all(carpetaMemoria);
  return 0;
}
