// Saving and opening a timetable document, on schools of growing size up to
// the format's capacity: 10,000 subject lines and 20,000 sessions, half of
// them placed. The goal is under 100 ms each on one core, and opening a
// document again no slower than opening it the first time. And opening small documents again and again in one
// process, as a user opens one after another and a fuzz target reads its
// inputs: that must cost what the documents hold, not the tables' capacity.
// Run after the full document (the default order), the small ones show a
// process that opened a large school before; run alone
// (--benchmark_filter=Pequeno), one that opened only small ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "database/core/working_tables.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/folders.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "support/page_faults.h"
#include "support/synthetic_school.h"

namespace {

std::string Folder() {
  static const std::string folder = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tesaluma-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
  }();
  return folder;
}

// Builds the school and prepares its data, with no session yet.
void ColegioSinSesiones(const benchsupport::SyntheticSchoolSpec& forma) {
  benchsupport::BuildSyntheticSchool(forma);
  model::PrepararDatosActivo = 1;
  model::PrepararDatos();
  model::VaciarSolucion(1);
}

// Session s: a one-member ring of line `linea`, `longitud` cells long (an
// hour, or half an hour in half-hour mode), at `celda`, in its group's time
// frame.
void PonerSesion(int s, int linea, int celda, int longitud = 2) {
  model::TSesion& x = model::Sesiones[s];
  const model::TLineaAsig& l = model::LineasAsig[linea];
  x.Linea = linea;
  x.NombreAsig = l.IndNombreAsig;
  x.Grupo = l.IndGrupo;
  x.Profesor = l.IndProfesor;
  x.Aula = l.IndAula;
  x.Siguiente = s;
  x.Longitud = static_cast<uint8_t>(longitud);
  x.Celda = celda;
  x.Marco = static_cast<uint8_t>(model::IndiceValido(l.IndGrupo) ? model::Grupos[l.IndGrupo].BANDAH : 0);
}

// Sessions [0, sesiones) in use, and every teacher in a department.
void CerrarColegio(int sesiones) {
  model::UltimaSesion = sesiones - 1;
  for (int p = 0; p < model::NumProfesores; ++p)
    if (!model::Profesores[p].DEPART[0]) model::Profesores[p].DEPART[0] = '-';
}

// A school of `lineas` lines with two single-member rings per line (at
// 10,000 lines the 20,000 a document holds); with mediasHoras, in two time
// frames (every other group in frame 1) and in half-hour mode, every ring
// half an hour long.
void FullSchool(int lineas, bool mediasHoras = false) {
  benchsupport::SyntheticSchoolSpec forma;
  forma.lineas = lineas;
  forma.conexiones = forma.lineas / 40;
  forma.flexibles = forma.conexiones / 5;
  // Fuller weeks, so that 10,000 lines fit in 1,000 groups and teachers.
  forma.horasGrupo = 30;
  forma.horasProfesor = 26;
  forma.dosMarcos = mediasHoras;
  benchsupport::BuildSyntheticSchool(forma);
  // The connections are laid out in the unit in force.
  model::MediasHoras = mediasHoras ? 1 : 0;
  model::PrepararDatosActivo = 1;
  model::PrepararDatos();
  model::VaciarSolucion(1);
  const int celdas = 2 * model::NumDias * model::NumHoras;
  const int sesiones = std::min(2 * lineas, model::MaxSesiones);
  for (int s = 0; s < sesiones; ++s) {
    if (mediasHoras)
      PonerSesion(s, s % model::NumLineasAsig, s % 2 ? model::NoColocada : (s / 2) % celdas, 1);
    else
      PonerSesion(s, s % model::NumLineasAsig, s % 2 ? model::NoColocada : (s / 2) % 60);
  }
  CerrarColegio(sesiones);
}

// The pages of the tables that emptying dropped, per opening.
benchmark::Counter PaginasDevueltasPorLectura(size_t antes) {
  return benchmark::Counter(static_cast<double>(model::PaginasDevueltas() - antes), benchmark::Counter::kAvgIterations);
}

// Argument 0: the lines; argument 1: 0 the one-frame school in whole hours,
// 1 the two-frame school in half hours.
std::string NombreColegio(const benchmark::State& state) {
  return Folder() + "/colegio" + std::to_string(state.range(0)) + (state.range(1) ? "Medias.DAT" : ".DAT");
}

void ColegioDeArgumentos(const benchmark::State& state) {
  FullSchool(static_cast<int>(state.range(0)), state.range(1) != 0);
  shell::FijarArchivoActual(NombreColegio(state));
}

// fallos: the minor page faults per save; fallos_2a those of the second
// save of the process (run one row per process to read it).
void BM_GuardarHorario(benchmark::State& state) {
  ColegioDeArgumentos(state);
  benchsupport::FallosPorLlamada fallos("GuardarHorario");
  for (auto _ : state) benchmark::DoNotOptimize(fallos.Medir([] { return shell::GuardarHorario(nullptr); }));
  fallos.Informar(state);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(shell::ArchivoActual));
}

// Every run opens the document again; primera_ms is the first opening of
// it in this process, which a reopening must not be slower than.
void BM_LeerHorario(benchmark::State& state) {
  ColegioDeArgumentos(state);
  if (shell::GuardarHorario(nullptr) != 1) state.SkipWithError("GuardarHorario failed");
  const auto inicio = std::chrono::steady_clock::now();
  if (shell::LeerHorario(nullptr) != 1) state.SkipWithError("LeerHorario failed");
  const std::chrono::duration<double, std::milli> primera = std::chrono::steady_clock::now() - inicio;
  const size_t devueltas = model::PaginasDevueltas();
  for (auto _ : state) benchmark::DoNotOptimize(shell::LeerHorario(nullptr));
  state.counters["primera_ms"] = primera.count();
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["paginas_devueltas"] = PaginasDevueltasPorLectura(devueltas);
}

// The page faults of this process so far.
double FallosDePagina() { return static_cast<double>(benchsupport::FallosMenores()); }

// The document opened as the program's Abrir opens it: the question
// whether to save, the working tables made anew in the start folder, the
// reading.
int AbrirComoElPrograma() {
  shell::CambiosSinGuardar();
  database::CrearTablasTrabajo();
  return shell::LeerHorario(nullptr);
}

// Every opening after the first: a function of its own, so that callgrind
// counts their instructions alone (--toggle-collect='*Reabrir*').
[[gnu::noinline]] int Reabrir() { return AbrirComoElPrograma(); }

// Saves the document in a child process: the one that opens it has then
// only opened documents, as the program has when it opens one after
// another. (A save of its own leaves the C library's thresholds raised by
// the image it freed, which hides what a reading gives back to the system.)
bool GuardarEnOtroProceso() {
  const pid_t hijo = fork();
  if (hijo == 0) _exit(shell::GuardarHorario(nullptr) == 1 ? 0 : 1);
  int estado = 0;
  return hijo > 0 && waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// Every run opens the document again as Abrir does. primera_ms and
// primera_fallos are the first opening in this process; the time, fallos
// (minor page faults, by getrusage) and fallos_max (those of the opening
// that had most) are the ten openings after it, in one run (the counters
// of the runs the library repeats would show a process already warm). Run
// one row per process (--benchmark_filter) to see what the openings give
// back to the system and ask for again.
void BM_AbrirDeNuevo(benchmark::State& state) {
  ColegioDeArgumentos(state);
  std::filesystem::create_directories(Folder() + "/VTEMP");
  platform::setStartFolder(Folder());
  if (!GuardarEnOtroProceso()) state.SkipWithError("GuardarHorario failed");
  const double fallos0 = FallosDePagina();
  const auto inicio = std::chrono::steady_clock::now();
  if (AbrirComoElPrograma() != 1) state.SkipWithError("LeerHorario failed");
  const std::chrono::duration<double, std::milli> primera = std::chrono::steady_clock::now() - inicio;
  const double fallos1 = FallosDePagina();
  double maximo = 0;
  for (auto _ : state) {
    const double antes = FallosDePagina();
    benchmark::DoNotOptimize(Reabrir());
    maximo = std::max(maximo, FallosDePagina() - antes);
  }
  state.counters["primera_ms"] = primera.count();
  state.counters["primera_fallos"] = fallos1 - fallos0;
  state.counters["fallos"] = benchmark::Counter(FallosDePagina() - fallos1, benchmark::Counter::kAvgIterations);
  state.counters["fallos_max"] = maximo;
}

// The question whether the document has changes to save, asked of the
// school just opened (arguments 0 and 1 as above), in four states
// (argument 2):
// 0 nothing changed since; 1 the session records in another order each
// time (as a rebuild leaves them: the same timetable, nothing to save);
// 2 one placed ring moved to another cell (a change to save); 3 the
// document opened again and one placed ring moved before each question
// (not timed): the first question after a change. fallos: the minor page
// faults per question.
void BM_CambiosSinGuardar(benchmark::State& state) {
  const int64_t estado = state.range(2);
  ColegioDeArgumentos(state);
  // The school places its rings with no regard to clashes, and opening
  // takes off every ring that meets another in a group or teacher (at
  // 10,000 lines in whole hours 5,132 of the 10,000 placed): the document
  // just opened rightly differs from its file. Saved once more, the file
  // holds what opening keeps, and the document opened from it is the one
  // asked about.
  if (shell::GuardarHorario(nullptr) != 1 || shell::LeerHorario(nullptr) != 1 ||
      shell::GuardarHorario(nullptr) != 1 || shell::LeerHorario(nullptr) != 1) {
    state.SkipWithError("the school could not be saved and opened");
    return;
  }
  const int n = model::UltimaSesion + 1;
  auto moverAnillo = [n] {
    int s = 0;
    while (s < n && model::Sesiones[s].Celda < 0) ++s;
    model::Sesiones[s].Celda = model::Sesiones[s].Celda == 0 ? 1 : 0;
  };
  if (estado == 2) moverAnillo();
  bool respuesta = false;
  benchsupport::FallosPorLlamada fallos;
  for (auto _ : state) {
    if (estado == 3) {
      state.PauseTiming();
      if (shell::LeerHorario(nullptr) != 1) state.SkipWithError("LeerHorario failed");
      moverAnillo();
      state.ResumeTiming();
    }
    if (estado == 1) {
      // The one-member rings backwards: every link still to itself.
      state.PauseTiming();
      std::reverse(model::Sesiones, model::Sesiones + n);
      for (int s = 0; s < n; ++s) model::Sesiones[s].Siguiente = s;
      state.ResumeTiming();
    }
    respuesta = fallos.Medir([] { return shell::CambiosSinGuardar(); });
    benchmark::DoNotOptimize(respuesta);
  }
  fallos.Informar(state);
  if (respuesta != (estado >= 2)) state.SkipWithError("the question gave the wrong answer");
  state.counters["sesiones"] = n;
}

// A small school of about `horas` weekly session hours (5 days of 7 hours),
// one one-hour session per line, placed at the first hour its group, teacher
// and room have free, saved once; then opened again and again.
void BM_LeerHorarioPequeno(benchmark::State& state) {
  const int horas = static_cast<int>(state.range(0));
  ColegioSinSesiones(benchsupport::SpecForLoad(horas, 80));
  const int celdas = model::NumDias * model::NumHoras;
  std::set<std::pair<int, int>> ocupadas;  // (resource, hour); resources numbered by kind
  auto libre = [&](int recurso, int base, int hora) {
    return recurso < 0 || !ocupadas.count({base + recurso, hora});
  };
  for (int s = 0; s < model::NumLineasAsig; ++s) {
    const model::TLineaAsig& l = model::LineasAsig[s];
    int celda = model::NoColocada;
    for (int h = 0; h < celdas && celda == model::NoColocada; ++h) {
      if (!libre(l.IndGrupo, 0, h) || !libre(l.IndProfesor, 10000, h) || !libre(l.IndAula, 20000, h)) continue;
      for (auto [recurso, base] : {std::pair{l.IndGrupo, 0}, {l.IndProfesor, 10000}, {l.IndAula, 20000}})
        if (recurso >= 0) ocupadas.insert({base + recurso, h});
      celda = 2 * h;
    }
    PonerSesion(s, s, celda);
  }
  CerrarColegio(model::NumLineasAsig);
  shell::FijarArchivoActual(Folder() + "/pequeno" + std::to_string(horas) + ".DAT");
  if (shell::GuardarHorario(nullptr) != 1) state.SkipWithError("GuardarHorario failed");
  const size_t devueltas = model::PaginasDevueltas();
  for (auto _ : state) benchmark::DoNotOptimize(shell::LeerHorario(nullptr));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(shell::ArchivoActual));
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["paginas_devueltas"] = PaginasDevueltasPorLectura(devueltas);
}

}  // namespace

// Schools of growing size in whole hours, and the two-frame half-hour
// school at the format's limit.
void Colegios(benchmark::internal::Benchmark* b) {
  for (int lineas : {600, 2500, 5000, 10000}) b->Args({lineas, 0});
  b->Args({10000, 1});
  b->ArgNames({"lineas", "medias"});
}
void ColegiosYEstados(benchmark::internal::Benchmark* b) {
  for (int estado : {0, 1, 2, 3}) {
    for (int lineas : {600, 2500, 5000, 10000}) b->Args({lineas, 0, estado});
    b->Args({10000, 1, estado});
  }
  b->ArgNames({"lineas", "medias", "estado"});
}

BENCHMARK(BM_GuardarHorario)->Apply(Colegios)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerHorario)->Apply(Colegios)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirDeNuevo)->Apply(Colegios)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CambiosSinGuardar)->Apply(ColegiosYEstados)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerHorarioPequeno)->Arg(20)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
