// Saving and opening a timetable document at full capacity: 10,000 subject
// lines and 20,000 sessions, half of them placed. The goal is under 100 ms
// each on one core. And opening small documents again and again in one
// process, as a user opens one after another and a fuzz target reads its
// inputs: that must cost what the documents hold, not the tables' capacity.
// Run after the full document (the default order), the small ones show a
// process that opened a large school before; run alone
// (--benchmark_filter=Pequeno), one that opened only small ones.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/data_preparation.h"
#include "model/tables.h"
#include "model/time_grid.h"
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

// Session s: a one-member ring of line `linea`, one hour long, at `celda`.
void PonerSesion(int s, int linea, int celda) {
  model::TSesion& x = model::Sesiones[s];
  const model::TLineaAsig& l = model::LineasAsig[linea];
  x.Linea = linea;
  x.NombreAsig = l.IndNombreAsig;
  x.Grupo = l.IndGrupo;
  x.Profesor = l.IndProfesor;
  x.Aula = l.IndAula;
  x.Siguiente = s;
  x.Longitud = 2;
  x.Celda = celda;
}

// Sessions [0, sesiones) in use, and every teacher in a department.
void CerrarColegio(int sesiones) {
  model::UltimaSesion = sesiones - 1;
  for (int p = 0; p < model::NumProfesores; ++p)
    if (!model::Profesores[p].DEPART[0]) model::Profesores[p].DEPART[0] = '-';
}

// The school with 20,000 single-member rings over its lines.
void FullSchool() {
  benchsupport::SyntheticSchoolSpec forma;
  forma.lineas = model::MaxLineasAsig;
  forma.conexiones = forma.lineas / 40;
  forma.flexibles = forma.conexiones / 5;
  // Fuller weeks, so that 10,000 lines fit in 1,000 groups and teachers.
  forma.horasGrupo = 30;
  forma.horasProfesor = 26;
  ColegioSinSesiones(forma);
  for (int s = 0; s < model::MaxSesiones; ++s)
    PonerSesion(s, s % model::NumLineasAsig, s % 2 ? model::NoColocada : (s / 2) % 60);
  CerrarColegio(model::MaxSesiones);
}

// The pages of the tables that emptying dropped, per opening.
benchmark::Counter PaginasDevueltasPorLectura(size_t antes) {
  return benchmark::Counter(static_cast<double>(model::PaginasDevueltas() - antes), benchmark::Counter::kAvgIterations);
}

void BM_GuardarHorario(benchmark::State& state) {
  FullSchool();
  shell::FijarArchivoActual(Folder() + "/lleno.DAT");
  for (auto _ : state) benchmark::DoNotOptimize(shell::GuardarHorario(nullptr));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(shell::ArchivoActual));
}

void BM_LeerHorario(benchmark::State& state) {
  FullSchool();
  shell::FijarArchivoActual(Folder() + "/lleno.DAT");
  if (shell::GuardarHorario(nullptr) != 1) state.SkipWithError("GuardarHorario failed");
  const size_t devueltas = model::PaginasDevueltas();
  for (auto _ : state) benchmark::DoNotOptimize(shell::LeerHorario(nullptr));
  state.counters["sesiones"] = model::UltimaSesion + 1;
  state.counters["paginas_devueltas"] = PaginasDevueltasPorLectura(devueltas);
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

BENCHMARK(BM_GuardarHorario)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerHorario)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerHorarioPequeno)->Arg(20)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
