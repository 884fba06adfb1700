// Saving and opening a timetable document at full capacity: 10,000 subject
// lines and 20,000 sessions, half of them placed. The goal is under 100 ms
// each on one core.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/data_preparation.h"
#include "model/tables.h"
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

// The school with 20,000 single-member rings over its lines.
void FullSchool() {
  benchsupport::SyntheticSchoolSpec forma;
  forma.lineas = model::MaxLineasAsig;
  forma.conexiones = forma.lineas / 40;
  forma.flexibles = forma.conexiones / 5;
  // Fuller weeks, so that 10,000 lines fit in 1,000 groups and teachers.
  forma.horasGrupo = 30;
  forma.horasProfesor = 26;
  benchsupport::BuildSyntheticSchool(forma);
  model::PrepararDatosActivo = 1;
  model::PrepararDatos();
  model::VaciarSolucion(1);
  for (int s = 0; s < model::MaxSesiones; ++s) {
    model::TSesion& x = model::Sesiones[s];
    const model::TLineaAsig& l = model::LineasAsig[s % model::NumLineasAsig];
    x.Linea = s % model::NumLineasAsig;
    x.NombreAsig = l.IndNombreAsig;
    x.Grupo = l.IndGrupo;
    x.Profesor = l.IndProfesor;
    x.Aula = l.IndAula;
    x.Siguiente = s;
    x.Longitud = 2;
    x.Celda = s % 2 ? model::NoColocada : (s / 2) % 60;
  }
  model::UltimaSesion = model::MaxSesiones - 1;
  for (int p = 0; p < model::NumProfesores; ++p)
    if (!model::Profesores[p].DEPART[0]) model::Profesores[p].DEPART[0] = '-';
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
  for (auto _ : state) benchmark::DoNotOptimize(shell::LeerHorario(nullptr));
  state.counters["sesiones"] = model::UltimaSesion + 1;
}

}  // namespace

BENCHMARK(BM_GuardarHorario)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeerHorario)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
