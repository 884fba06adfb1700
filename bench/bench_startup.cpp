// Start-up and load on a small school (about 300 sessions): allocating the
// tables and opening the document, and the peak memory of a process that
// opens the document and generates it without windows.
//
// Both are measured in a fresh child process (this program run again with a
// mode argument): the cost of first touching the tables' pages, and the peak
// of a process, only show in a process that has not touched them yet. The
// document is built and saved once by the parent, in a folder of its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/model_services.h"
#include "editors/core/data_validation.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/session_creation.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "shell/core/app_state.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "support/child_output.h"
#include "support/search_runs.h"
#include "support/synthetic_school.h"

namespace {

double Segundos() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long PicoMemoriaKb() {
  std::ifstream f("/proc/self/status");
  std::string linea;
  while (std::getline(f, linea))
    if (linea.rfind("VmHWM:", 0) == 0) return std::stol(linea.substr(6));
  return 0;
}

class Vista : public generation::TVistaGeneracion {
 public:
  void AspectoFinal() override { ++fin; }
  int fin = 0;
};

// A whole run at power 3 with the dialog's default conditions, every stop
// resumed at once.
void Generar() {
  Vista vista;
  generation::InstalarVista(&vista);
  benchsupport::PrepararRunCompleto();
  generation::BuclePonerTodas();
  while (vista.fin == 0 && !generation::MemoriaAgotada) {
    generation::EstadoGeneracion = generation::GenEnMarcha;
    generation::BuclePonerTodas();
  }
  generation::InstalarVista(nullptr);
}

// The folder of the document; the parent creates it and saves the school.
std::string Carpeta() {
  return (std::filesystem::temp_directory_path() / "tesaluma_bench_startup").string();
}
std::string Documento() { return Carpeta() + "/pequeno.DAT"; }

// Builds the small school, generates it and saves it; the number of sessions.
int GuardarColegioPequeno() {
  std::filesystem::create_directories(Carpeta());
  std::filesystem::current_path(Carpeta());
  platform::RecordingUi ui;
  platform::installUi(&ui);
  benchsupport::BuildSyntheticSchool(benchsupport::SpecForLoad(300, 80));
  benchsupport::MakeSubjectsDistinctPerGroup();
  for (int p = 0; p < model::NumProfesores; ++p) model::Profesores[p].MAXHDIA = 7;
  int sesiones = -1;
  if (benchsupport::CrearSesionesDelColegio()) {
    Generar();
    shell::FijarArchivoActual(Documento());
    if (shell::GuardarHorario(nullptr) == 1) sesiones = model::UltimaSesion + 1;
  }
  platform::installUi(nullptr);
  return sesiones;
}

// --- Child modes: print their figures on one line of standard output --------

// "crear_ms abrir_ms": allocating the tables, then opening the document.
int HijoAbrir() {
  platform::RecordingUi ui;
  platform::installUi(&ui);
  shell::InstalarServiciosModelo();
  const double t0 = Segundos();
  if (model::CrearTablas() != 1) return 1;
  const double t1 = Segundos();
  if (shell::LeerHorario(Documento().c_str()) != 1) return 2;
  const double t2 = Segundos();
  std::printf("%f %f\n", (t1 - t0) * 1e3, (t2 - t1) * 1e3);
  platform::installUi(nullptr);
  return 0;
}

// "pico_kb colocadas": opens the document, creates its sessions afresh and
// generates them, then reports the peak resident memory of the process.
int HijoGenerar() {
  std::filesystem::current_path(Carpeta());
  platform::RecordingUi ui;
  platform::installUi(&ui);
  // As at the program's start-up: the data check runs the validators.
  shell::InstalarServiciosModelo();
  if (model::CrearTablas() != 1) return 1;
  if (shell::LeerHorario(Documento().c_str()) != 1) return 2;
  // As the dialog's full run starts: the solution emptied, the data prepared,
  // the lines ordered and the sessions created afresh. The feasibility
  // warnings are not asked for: nobody is there to answer them.
  model::HacerComprobaciones = 0;
  editors::ValidacionActiva = 1;
  model::PrepararDatosActivo = 1;
  model::VaciarSolucion(1);
  if (model::PrepararDatos() != 1) return 3;
  model::PrepararDatosActivo = 0;
  if (model::OrganizarLineas() != 1) return 4;
  if (model::CrearSesiones() != 1) return 5;
  editors::ValidacionActiva = 0;
  model::HacerComprobaciones = 1;
  Generar();
  model::PrepararDatosActivo = 1;
  std::printf("%ld %d\n", PicoMemoriaKb(), model::UltimaSesion + 1 - generation::ContarNoColocadas());
  platform::installUi(nullptr);
  return 0;
}

// Runs this program with the mode and gives the line it printed, empty on
// any failure.
std::string EjecutarHijo(const char* modo) {
  return benchsupport::SalidaDeHijo({"bench_startup", modo}).value_or(std::string());
}

int sesionesGuardadas = -1;

// Allocating the tables and opening the document, each in a new process;
// the manual time is the two together.
void BM_CrearTablasYAbrir(benchmark::State& state) {
  double crear = 0, abrir = 0;
  for (auto _ : state) {
    const std::string linea = EjecutarHijo("--abrir");
    double c = 0, a = 0;
    if (std::sscanf(linea.c_str(), "%lf %lf", &c, &a) != 2) {
      state.SkipWithError("the child process failed");
      return;
    }
    crear += c;
    abrir += a;
    state.SetIterationTime((c + a) / 1e3);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["sesiones"] = sesionesGuardadas;
  state.counters["crear_ms"] = crear / n;
  state.counters["abrir_ms"] = abrir / n;
}

// The peak memory of a process that opens the document and generates it.
void BM_AbrirYGenerarMemoria(benchmark::State& state) {
  long pico = 0;
  int colocadas = 0;
  for (auto _ : state) {
    const std::string linea = EjecutarHijo("--generar");
    if (std::sscanf(linea.c_str(), "%ld %d", &pico, &colocadas) != 2) {
      state.SkipWithError("the child process failed");
      return;
    }
  }
  state.counters["sesiones"] = sesionesGuardadas;
  state.counters["colocadas"] = colocadas;
  state.counters["mem_pico_mib"] = static_cast<double>(pico) / 1024.0;
}

}  // namespace

BENCHMARK(BM_CrearTablasYAbrir)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirYGenerarMemoria)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--abrir") == 0) return HijoAbrir();
  if (argc == 2 && std::strcmp(argv[1], "--generar") == 0) return HijoGenerar();
  sesionesGuardadas = GuardarColegioPequeno();
  if (sesionesGuardadas < 0) {
    std::fprintf(stderr, "could not build and save the small school\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
