// Every interactive step as the user meets it: in a process of its own that
// opened the saved school, the step's first call and the calls after it,
// each with its wall time and minor page faults. Nothing ran the step in
// that process before its first call (no warm-up, no school built in
// memory), so the second call shows what the first left to the next: a
// step that gives its storage back to the system, or grows it afresh, pays
// a page fault for every page it touches again.
//
// The schools are the structure benchmarks' placed schools (support/
// placed_school.h), saved once by the parent: the school at the format's
// limits in one frame (10,000 lines, 1,000 rooms and 20,000 sessions, as
// many as a document holds; marcos 0), the two-frame school of 5,000 lines
// in whole hours (9,446 records; marcos 1: the half-hour switch on from
// a document opened in whole hours) and the same in half hours near the
// format's limit (18,892 records; marcos 2).
// Each row runs this program again as a child (--paso) that opens the
// school, runs the step LlamadasPorProceso times and prints each call's
// figures, the resident memory and digests of the timetable and of the
// file a save would write.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/model_services.h"
#include "generation/core/run_start.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "services/document_flags.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "support/child_output.h"
#include "support/digests.h"
#include "support/page_faults.h"
#include "support/placed_school.h"

namespace {

constexpr int LlamadasPorProceso = 4;

// The steps (argument paso).
enum Paso {
  Reabrir,                 // the document opened again (the first call is the opening)
  NuevaHora,               // a new third hour (deleted again between calls, not counted)
  HoraQuitada,             // the third hour deleted (inserted empty between calls, not counted)
  CancelarConDatos,        // a new hour cancelled while a change of the data waits to be rebuilt
  Regenerar,               // the rebuild a view runs
  MediasHorasSi,           // half hours switched on at the general parameters' OK (refused on 10,000 lines)
  MediasHorasNo,           // half hours switched off (switched on again between calls, not counted)
  FranjasNuevas,           // the OK with new period times: ten minutes shorter, then back
  FranjasCanceladas,       // frame 1's periods an hour later, Cancelar at the question (two frames)
  Guardar,                 // a save
  NumPasos
};
const char* const NombresPasos[NumPasos] = {
    "reabrir", "nueva_hora", "hora_quitada", "cancelar_con_datos", "regenerar", "medias_si", "medias_no",
    "franjas_nuevas", "franjas_canceladas", "guardar"};

// A field of this process's status in kB (VmRSS the resident memory, VmHWM
// its peak), 0 when it cannot be read.
long EstadoKb(const char* campo) {
  std::ifstream f("/proc/self/status");
  std::string linea;
  while (std::getline(f, linea))
    if (linea.rfind(campo, 0) == 0) return std::stol(linea.substr(std::strlen(campo)));
  return 0;
}

std::string carpeta;
std::string Documento(int marcos) { return carpeta + "/colegio" + std::to_string(marcos) + ".DAT"; }

// Every period of the frame `marco` moved by `minutos` and made `acortar`
// minutes shorter.
void CambiarFranjas(shell::TEntradasParametros& e, int marco, int minutos, int acortar) {
  for (model::TFranjaMarco& f : e.Franjas[marco]) {
    if (f.Inicio.Longitud != 5) continue;
    const int inicio = ((f.Inicio.Texto[0] - '0') * 10 + f.Inicio.Texto[1] - '0') * 60 +
                       (f.Inicio.Texto[3] - '0') * 10 + f.Inicio.Texto[4] - '0' + minutos;
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d:%02d", inicio / 60 % 100, inicio % 60);
    std::memcpy(f.Inicio.Texto, texto, 5);
    if (acortar == 0) continue;
    const std::string duracion(f.Duracion.Texto, std::min<size_t>(f.Duracion.Longitud, sizeof f.Duracion.Texto));
    const int n = std::snprintf(texto, sizeof texto, "%d", std::atoi(duracion.c_str()) - acortar);
    std::memset(f.Duracion.Texto, 0, sizeof f.Duracion.Texto);
    std::memcpy(f.Duracion.Texto, texto, static_cast<size_t>(n));
    f.Duracion.Longitud = static_cast<uint8_t>(n);
  }
}

// The process's CPU time (user and system) in milliseconds, to the
// nanosecond the clock gives: a step's call takes some tens of them.
double MsCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The second call of the step, a function of its own (and on the stack,
// not a jump to the step) so that callgrind counts its instructions alone
// (--toggle-collect='*SegundaLlamada*') and a profile of the page faults
// tells its own.
[[gnu::noipa]] bool SegundaLlamada(const std::function<bool()>& paso) {
  const bool hecho = paso();
  benchmark::DoNotOptimize(hecho);
  return hecho;
}

// The first call likewise (--toggle-collect='*PrimeraLlamada*'; noipa keeps
// the two apart, which the compiler would fold into one): what the
// step does once after opening that its later calls do not.
[[gnu::noipa]] bool PrimeraLlamada(const std::function<bool()>& paso) {
  const bool hecho = paso();
  benchmark::DoNotOptimize(hecho);
  return hecho;
}

// The child (arguments: --paso, the folder, the frames of the school, the
// step): opens the school, runs the step, and prints one line per call
// (wall ms, minor page faults, CPU ms), then the resident memory and its
// peak (kB) and the digests. Status 1 when a call did not do what it
// should.
int Hijo(char** argv) {
  carpeta = argv[2];
  const int marcos = std::atoi(argv[3]);
  const int paso = std::atoi(argv[4]);
  platform::RecordingUi ui;
  platform::installUi(&ui);
  // As at the program's start-up: the data check runs the validators.
  shell::InstalarServiciosModelo();
  const std::string ruta = Documento(marcos);
  std::function<bool()> llamada, entre;
  bool alternar = false;  // FranjasNuevas: back to the times read, every other call
  if (paso == Reabrir) {
    llamada = [&] { return shell::LeerHorario(ruta.c_str()) == 1; };
  } else {
    if (shell::LeerHorario(ruta.c_str()) != 1) return 1;
    ui.boxes.clear();
  }
  switch (paso) {
    case NuevaHora:
      llamada = [&] { ui.answers = {platform::Answer::Ok}; return shell::InsertarHora(2); };
      entre = [&] { ui.answers = {platform::Answer::Ok}; return shell::EliminarHora(2); };
      break;
    case HoraQuitada:
      llamada = [&] { ui.answers = {platform::Answer::Ok}; return shell::EliminarHora(2); };
      entre = [&] { ui.answers = {platform::Answer::Ok}; return shell::InsertarHora(2); };
      break;
    case CancelarConDatos:
      if (!benchsupport::CambiarProfesorSinRegenerar()) return 1;
      // As a save or an opening leaves it: not marked changed.
      model::SolucionModificada = 0;
      llamada = [&] {
        ui.boxes.clear();
        ui.answers = {platform::Answer::Cancel};
        return !shell::InsertarHora(2) && ui.boxes.size() == 1 &&
               ui.boxes[0].text.find("cambios efectuados en los datos") != std::string::npos;
      };
      break;
    case Regenerar:
      llamada = [] { return model::RegenerarSesiones() == 1; };
      break;
    case MediasHorasSi:
    case MediasHorasNo: {
      const bool medias = paso == MediasHorasSi;
      auto cambiar = [&ui](bool m) {
        return [&ui, m] {
          const int r = benchsupport::Aceptar(ui, [m](shell::TEntradasParametros& e) { e.MediasHoras = m; });
          return r != shell::ResultadoCancelar && (model::MediasHoras != 0) == m;
        };
      };
      // Refused where the half-hour sessions would not fit in a document.
      if (medias && marcos == 0)
        llamada = [&ui] {
          return benchsupport::Aceptar(ui, [](shell::TEntradasParametros& e) { e.MediasHoras = true; }) ==
                 shell::ResultadoCancelar;
        };
      else
        llamada = cambiar(medias);
      if (!(medias && marcos == 0)) {
        if ((model::MediasHoras != 0) == medias && !cambiar(!medias)()) return 1;
        entre = cambiar(!medias);
      }
      break;
    }
    case FranjasNuevas:
      llamada = [&] {
        const int r = benchsupport::Aceptar(
            ui, [&](shell::TEntradasParametros& e) { CambiarFranjas(e, 0, 0, alternar ? -10 : 10); },
            platform::Answer::Ok);
        alternar = !alternar;
        return r == shell::ResultadoOK;
      };
      break;
    case FranjasCanceladas:
      if (marcos == 0) return 1;
      llamada = [&] {
        ui.boxes.clear();
        shell::TEntradasParametros e = shell::LeerParametros();
        CambiarFranjas(e, 1, 60, 0);
        ui.answers = {platform::Answer::Cancel};
        const int r = shell::AceptarParametros(e);
        const bool preguntado = ui.boxes.size() == 1;
        ui.boxes.clear();
        return r == shell::ResultadoCancelar && preguntado;
      };
      break;
    case Guardar: {
      shell::FijarArchivoActual(carpeta + "/guardado" + std::to_string(marcos) + ".DAT");
      llamada = [] { return shell::GuardarHorario(nullptr) == 1; };
      break;
    }
    default:
      break;
  }
  if (!llamada) return 1;
  for (int i = 0; i < LlamadasPorProceso; ++i) {
    const long fallos0 = benchsupport::FallosMenores();
    const double cpu0 = MsCpu();
    const auto inicio = std::chrono::steady_clock::now();
    const bool bien = i == 0 ? PrimeraLlamada(llamada) : i == 1 ? SegundaLlamada(llamada) : llamada();
    const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - inicio;
    const double cpuMs = MsCpu() - cpu0;
    const long fallos = benchsupport::FallosMenores() - fallos0;
    if (!bien) return 1;
    std::printf("%.3f %ld %.3f\n", ms.count(), fallos, cpuMs);
    if (entre && i + 1 < LlamadasPorProceso && !entre()) return 1;
  }
  std::printf("%ld %ld %016" PRIx64 " %016" PRIx64 "\n", EstadoKb("VmRSS:"), EstadoKb("VmHWM:"),
              benchsupport::HuellaSesiones(), benchsupport::HuellaArchivo());
  platform::installUi(nullptr);
  return 0;
}

// Counts the ends of a generation run (FinGeneracion shows the dialog's
// final look).
class VistaFin : public generation::TVistaGeneracion {
 public:
  void AspectoFinal() override { ++fin; }
  int fin = 0;
};


// The FNV-1a digest of a file's bytes.
uint64_t HuellaDeArchivo(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  benchsupport::Fnv h;
  for (char c; f.get(c);) h.Byte(static_cast<uint8_t>(c));
  return h.h;
}

// The user's whole session with the saved school, kept out of line so that
// callgrind counts it alone (--toggle-collect='*AbrirGenerarGuardar*'): the
// document opened, Generar pressed in the generation dialog opened on
// "Poner no colocadas" (the entry of a placed document: the sessions
// rebuilt from the data as the dialog's first press does, then the unplaced
// ones placed, each stop resumed, and the backup copy at the run's end) and
// the document saved under another name. False when a step failed.
[[gnu::noinline]] bool AbrirGenerarGuardar(const std::string& ruta, const std::string& guardado, VistaFin& vista) {
  if (shell::LeerHorario(ruta.c_str()) != 1) return false;
  // The search's random choices seeded alike in every run (the program
  // takes the seed from the clock).
  generation::SemillaEntrada = [] { return 1u; };
  generation::PrepararEntrada("PonerNoColocadas");
  // What the dialog sets as it opens and reads as Generar is pressed.
  generation::Potencia = static_cast<uint8_t>(std::clamp<int>(generation::Potencia, 1, 6));
  generation::EstadoGeneracion = generation::GenEnMarcha;
  generation::PasadaRepaso = 0;
  generation::SesionEnCurso = generation::SesionReanudacion = model::UltimaSesion;
  if (generation::PrepararRegeneracion() != 1) return false;
  generation::SesionEnCurso = model::UltimaSesion;
  generation::BuclePonerNoColocadas();
  for (int reanudaciones = 0; vista.fin == 0 && !generation::MemoriaAgotada && reanudaciones < 100000;
       ++reanudaciones) {
    generation::EstadoGeneracion = generation::GenEnMarcha;
    generation::BuclePonerNoColocadas();
  }
  if (vista.fin == 0) return false;
  shell::FijarArchivoActual(guardado);
  return shell::GuardarHorario(nullptr) == 1;
}

// The child of BM_AbrirGenerarGuardar (arguments: --generar, the folder,
// the frames of the school): prints the CPU ms (user and system) and wall
// ms of the session, the process's CPU ms from its start, the minor page
// faults of the session, the resident memory and its peak (kB), the
// sessions left unplaced, and the digests of the sessions and of the saved
// file's bytes.
int HijoGenerar(char** argv) {
  carpeta = argv[2];
  const int marcos = std::atoi(argv[3]);
  platform::RecordingUi ui;
  platform::installUi(&ui);
  shell::InstalarServiciosModelo();
  // The backup copy at the run's end goes to the folder of the last file
  // dialog: a folder of this run's.
  const std::string copias = carpeta + "/copias" + std::to_string(marcos);
  std::filesystem::create_directories(copias);
  platform::setCurrentFolder(copias);
  VistaFin vista;
  generation::InstalarVista(&vista);
  const std::string guardado = carpeta + "/generado" + std::to_string(marcos) + ".DAT";
  const long fallos0 = benchsupport::FallosMenores();
  const double cpu0 = MsCpu();
  const auto inicio = std::chrono::steady_clock::now();
  const bool bien = AbrirGenerarGuardar(Documento(marcos), guardado, vista);
  const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - inicio;
  const double cpu = MsCpu();
  const long fallos = benchsupport::FallosMenores() - fallos0;
  generation::InstalarVista(nullptr);
  platform::installUi(nullptr);
  if (!bien) return 1;
  int sinColocar = 0;
  for (int s = 0; s <= model::UltimaSesion; ++s) sinColocar += model::Sesiones[s].Celda < 0;
  std::printf("%.3f %.3f %.3f %ld %ld %ld %d %016" PRIx64 " %016" PRIx64 "\n", cpu - cpu0, ms.count(), cpu, fallos,
              EstadoKb("VmRSS:"), EstadoKb("VmHWM:"), sinColocar, benchsupport::HuellaSesiones(),
              HuellaDeArchivo(guardado));
  return 0;
}

// The schools saved once, in a folder of this run (or in `en`, which is
// kept).
void GuardarColegios(const char* en = nullptr) {
  static bool guardados = false;
  if (guardados) return;
  std::string plantilla = (std::filesystem::temp_directory_path() / "tesaluma-bench-XXXXXX").string();
  if (en)
    std::filesystem::create_directories(en);
  else if (!mkdtemp(plantilla.data()))
    std::abort();
  carpeta = en ? en : plantilla;
  platform::RecordingUi ui;
  platform::installUi(&ui);
  for (const auto& [marcos, lineas] : {std::pair{0, 10000}, std::pair{1, 5000}, std::pair{2, 5000}}) {
    if (marcos == 0)
      benchsupport::EscuelaColocadaAlLimite(ui);
    else
      benchsupport::EscuelaColocada(ui, lineas, marcos);
    if (marcos == 0 && model::UltimaSesion + 1 != model::MaxSesiones) std::abort();
    shell::FijarArchivoActual(Documento(marcos));
    if (shell::GuardarHorario(nullptr) != 1) std::abort();
  }
  platform::installUi(nullptr);
  guardados = true;
}

// Arguments: the step, the school (marcos 0, 1 or 2). Counters: ms_<n>,
// cpu_ms_<n> and fallos_<n>, the wall time, the CPU time (user and system)
// and the minor page faults of the step's n-th call in the process (1 to
// LlamadasPorProceso); fallos_max the most of the calls after the first;
// residente_mib and pico_mib the resident memory at the end and its peak;
// the digests in the label.
void BM_PasoTrasAbrir(benchmark::State& state) {
  GuardarColegios();
  const int paso = static_cast<int>(state.range(0)), marcos = static_cast<int>(state.range(1));
  std::optional<std::string> salida;
  for (auto _ : state)
    salida = benchsupport::SalidaDeHijo(
        {"bench_steps_after_opening", "--paso", carpeta, std::to_string(marcos), std::to_string(paso)});
  if (!salida) {
    state.SkipWithError("the child process failed, or the step did not do what it should");
    return;
  }
  std::istringstream lineas(*salida);
  double maximo = 0;
  for (int i = 1; i <= LlamadasPorProceso; ++i) {
    double ms = 0, fallos = 0, cpuMs = 0;
    lineas >> ms >> fallos >> cpuMs;
    state.counters["ms_" + std::to_string(i)] = ms;
    state.counters["cpu_ms_" + std::to_string(i)] = cpuMs;
    state.counters["fallos_" + std::to_string(i)] = fallos;
    if (i > 1) maximo = std::max(maximo, fallos);
  }
  long residente = 0, pico = 0;
  std::string sesiones, archivo;
  lineas >> residente >> pico >> sesiones >> archivo;
  state.counters["fallos_max"] = maximo;
  state.counters["residente_mib"] = static_cast<double>(residente) / 1024;
  state.counters["pico_mib"] = static_cast<double>(pico) / 1024;
  state.SetLabel(std::string(NombresPasos[paso]) + " sesiones " + sesiones + " archivo " + archivo);
}

// Argument: the school (marcos 0, 1 or 2). One child process opens the
// saved school, runs a generation as the generation dialog's Generar does
// for a placed document and saves it (AbrirGenerarGuardar). Counters:
// cpu_ms and ms, the CPU time (user and system) and wall time of the three;
// cpu_proceso_ms the child's CPU time from its start; fallos the minor page
// faults of the three; residente_mib and pico_mib the resident memory at
// the end and its peak; sin_colocar the sessions left unplaced; the digests
// of the sessions and of the saved file's bytes in the label.
void BM_AbrirGenerarGuardar(benchmark::State& state) {
  GuardarColegios();
  const int marcos = static_cast<int>(state.range(0));
  std::optional<std::string> salida;
  for (auto _ : state)
    salida = benchsupport::SalidaDeHijo({"bench_steps_after_opening", "--generar", carpeta, std::to_string(marcos)});
  if (!salida) {
    state.SkipWithError("the child process failed, or a step did not do what it should");
    return;
  }
  std::istringstream campos(*salida);
  double cpu = 0, ms = 0, cpuProceso = 0;
  long fallos = 0, residente = 0, pico = 0;
  int sinColocar = 0;
  std::string sesiones, archivo;
  campos >> cpu >> ms >> cpuProceso >> fallos >> residente >> pico >> sinColocar >> sesiones >> archivo;
  state.counters["cpu_ms"] = cpu;
  state.counters["ms"] = ms;
  state.counters["cpu_proceso_ms"] = cpuProceso;
  state.counters["fallos"] = static_cast<double>(fallos);
  state.counters["residente_mib"] = static_cast<double>(residente) / 1024;
  state.counters["pico_mib"] = static_cast<double>(pico) / 1024;
  state.counters["sin_colocar"] = sinColocar;
  state.SetLabel("sesiones " + sesiones + " archivo " + archivo);
}

void Pasos(benchmark::internal::Benchmark* b) {
  for (int marcos : {0, 1, 2})
    for (int paso = 0; paso < NumPasos; ++paso)
      if (marcos != 0 || (paso != FranjasCanceladas && paso != MediasHorasNo)) b->Args({paso, marcos});
  b->ArgNames({"paso", "marcos"});
}

}  // namespace

BENCHMARK(BM_PasoTrasAbrir)->Apply(Pasos)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirGenerarGuardar)->ArgName("marcos")->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// bench_steps_after_opening --colegios FOLDER saves the schools there and
// ends; bench_steps_after_opening --paso FOLDER MARCOS PASO is the child, to
// be run by hand too (under callgrind, --toggle-collect='*SegundaLlamada*'
// counts the second call's instructions); bench_steps_after_opening
// --generar FOLDER MARCOS is the child of BM_AbrirGenerarGuardar
// (--toggle-collect='*AbrirGenerarGuardar*').
int main(int argc, char** argv) {
  if (argc >= 5 && std::string(argv[1]) == "--paso") return Hijo(argv);
  if (argc >= 4 && std::string(argv[1]) == "--generar") return HijoGenerar(argv);
  if (argc == 3 && std::string(argv[1]) == "--colegios") {
    GuardarColegios(argv[2]);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!carpeta.empty()) std::filesystem::remove_all(carpeta);
  return 0;
}
