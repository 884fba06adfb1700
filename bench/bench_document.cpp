// Saving and opening a timetable document at full capacity: 10,000 subject
// lines and 20,000 sessions, half of them placed. The goal is under 100 ms
// each on one core. And opening small documents again and again in one
// process, as a user opens one after another and a fuzz target reads its
// inputs: that must cost what the documents hold, not the tables' capacity.
// Run after the full document (the default order), the small ones show a
// process that opened a large school before; run alone
// (--benchmark_filter=Pequeno), one that opened only small ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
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

// The school with 20,000 single-member rings over its lines; with
// mediasHoras, in two time frames (every other group in frame 1) and in
// half-hour mode, every ring half an hour long.
void FullSchool(bool mediasHoras = false) {
  benchsupport::SyntheticSchoolSpec forma;
  forma.lineas = model::MaxLineasAsig;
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
  for (int s = 0; s < model::MaxSesiones; ++s) {
    if (mediasHoras)
      PonerSesion(s, s % model::NumLineasAsig, s % 2 ? model::NoColocada : (s / 2) % celdas, 1);
    else
      PonerSesion(s, s % model::NumLineasAsig, s % 2 ? model::NoColocada : (s / 2) % 60);
  }
  CerrarColegio(model::MaxSesiones);
}

// The pages of the tables that emptying dropped, per opening.
benchmark::Counter PaginasDevueltasPorLectura(size_t antes) {
  return benchmark::Counter(static_cast<double>(model::PaginasDevueltas() - antes), benchmark::Counter::kAvgIterations);
}

// Argument 0: the one-frame school in whole hours; 1: the two-frame school
// in half hours.
const char* NombreColegio(int64_t medias) { return medias ? "/llenoMedias.DAT" : "/lleno.DAT"; }

void BM_GuardarHorario(benchmark::State& state) {
  FullSchool(state.range(0) != 0);
  shell::FijarArchivoActual(Folder() + NombreColegio(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(shell::GuardarHorario(nullptr));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(shell::ArchivoActual));
}

void BM_LeerHorario(benchmark::State& state) {
  FullSchool(state.range(0) != 0);
  shell::FijarArchivoActual(Folder() + NombreColegio(state.range(0)));
  if (shell::GuardarHorario(nullptr) != 1) state.SkipWithError("GuardarHorario failed");
  const size_t devueltas = model::PaginasDevueltas();
  for (auto _ : state) benchmark::DoNotOptimize(shell::LeerHorario(nullptr));
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["paginas_devueltas"] = PaginasDevueltasPorLectura(devueltas);
}

// The question whether the document has changes to save, asked of the
// school just opened (argument 0 as above), in three states (argument 1):
// 0 nothing changed since; 1 the session records in another order each
// time (as a rebuild leaves them: the same timetable, nothing to save);
// 2 one placed ring moved to another cell (a change to save).
void BM_CambiosSinGuardar(benchmark::State& state) {
  const bool medias = state.range(0) != 0;
  const int64_t estado = state.range(1);
  FullSchool(medias);
  shell::FijarArchivoActual(Folder() + NombreColegio(state.range(0)));
  if (shell::GuardarHorario(nullptr) != 1 || shell::LeerHorario(nullptr) != 1) {
    state.SkipWithError("the school could not be saved and opened");
    return;
  }
  const int n = model::UltimaSesion + 1;
  if (estado == 2) {
    int s = 0;
    while (s < n && model::Sesiones[s].Celda < 0) ++s;
    model::Sesiones[s].Celda = model::Sesiones[s].Celda == 0 ? 1 : 0;
  }
  bool respuesta = false;
  for (auto _ : state) {
    if (estado == 1) {
      // The one-member rings backwards: every link still to itself.
      state.PauseTiming();
      std::reverse(model::Sesiones, model::Sesiones + n);
      for (int s = 0; s < n; ++s) model::Sesiones[s].Siguiente = s;
      state.ResumeTiming();
    }
    respuesta = shell::CambiosSinGuardar();
    benchmark::DoNotOptimize(respuesta);
  }
  if (respuesta != (estado == 2)) state.SkipWithError("the question gave the wrong answer");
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

BENCHMARK(BM_GuardarHorario)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerHorario)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CambiosSinGuardar)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"medias", "estado"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerHorarioPequeno)->Arg(20)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
