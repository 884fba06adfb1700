// Switching the tabs and the entities of a solution view on a generated
// 900-hour school, offscreen: each iteration changes what the view shows
// and paints its grid at once (a full repaint of the visible timetable, as
// after a change). Goal: under 50 ms a repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "database/core/data_module_core.h"
#include "database/core/working_tables.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/entity_tables.h"
#include "support/generated_school.h"
#include "views/entity_navigator.h"
#include "views/solution_view.h"
#include "views/timetable_grid.h"

namespace {

struct Escuela {
  std::filesystem::path carpeta;
  std::unique_ptr<database::TModuloDatos> modulo;
  std::unique_ptr<views::TMarcoSoluc> vista;
  int colocadas = 0;
  int grupos = 0;
  int profesores = 0;
};

platform::RecordingUi ui;

std::unique_ptr<Escuela> escuela_;

// The school, generated once, and a view of it.
Escuela& LaEscuela() {
  if (!escuela_) escuela_ = std::make_unique<Escuela>([] {
    Escuela x;
    platform::installUi(&ui);
    x.carpeta = std::filesystem::temp_directory_path() / "tesaluma_bench_views";
    const benchsupport::GeneratedSchool escuela = benchsupport::GenerateSyntheticSchool(x.carpeta.string(), 900, 80);
    x.colocadas = escuela.colocadas;
    x.grupos = escuela.grupos;
    x.profesores = escuela.profesores;

    x.modulo = std::make_unique<database::TModuloDatos>();
    database::CrearTablasTrabajo();
    testsupport::FillEntityTables();
    shell::ReorganizacionAutomatica = 0;
    shell::SesionesActualizadas = 1;
    x.vista = std::make_unique<views::TMarcoSoluc>();
    x.vista->resize(1400, 900);
    x.vista->show();
    QApplication::processEvents();
    return x;
  }());
  return *escuela_;
}

void Repintar(views::TMarcoSoluc& v) { v.RejillaActual->viewport()->repaint(); }

void Contadores(benchmark::State& state, const Escuela& e) {
  state.counters["grupos"] = e.grupos;
  state.counters["profesores"] = e.profesores;
  state.counters["sesiones_colocadas"] = e.colocadas;
}

// Each iteration goes to the next of the six timetable tabs and paints it.
void BM_CambiarPestana(benchmark::State& state) {
  Escuela& e = LaEscuela();
  views::TMarcoSoluc& v = *e.vista;
  QWidget* tabs[] = {v.TabProfe, v.TabGrupo, v.TabAula, v.TabProfes, v.TabGrupos, v.TabAulas};
  int i = 0;
  for (auto _ : state) {
    v.PageControl->setCurrentWidget(tabs[i++ % 6]);
    Repintar(v);
  }
  Contadores(state, e);
}

// Each iteration shows the next teacher, group or room on a single-entity
// tab (arg 1..3) and paints it.
void BM_CambiarEntidad(benchmark::State& state) {
  Escuela& e = LaEscuela();
  views::TMarcoSoluc& v = *e.vista;
  const int tipo = static_cast<int>(state.range(0));
  QWidget* tab = tipo == 1 ? v.TabProfe : tipo == 2 ? v.TabGrupo : v.TabAula;
  views::TNavegadorEntidad* nav = tipo == 1 ? v.wwDBNavigatorProf : tipo == 2 ? v.wwDBNavigatorGrup : v.wwDBNavigatorAula;
  platform::DbfCursor* tabla = tipo == 1 ? v.TablaProf.get() : tipo == 2 ? v.TablaGrup.get() : v.TablaAula.get();
  v.PageControl->setCurrentWidget(tab);
  for (auto _ : state) {
    nav->Siguiente();
    if (tabla->eof()) nav->Primero();
    Repintar(v);
  }
  Contadores(state, e);
}

// A repaint of an all-entity tab (arg 4..6) with nothing changed.
void BM_RepintarTodas(benchmark::State& state) {
  Escuela& e = LaEscuela();
  views::TMarcoSoluc& v = *e.vista;
  const int tipo = static_cast<int>(state.range(0));
  v.PageControl->setCurrentWidget(tipo == 4 ? v.TabProfes : tipo == 5 ? v.TabGrupos : v.TabAulas);
  for (auto _ : state) Repintar(v);
  Contadores(state, e);
}

BENCHMARK(BM_CambiarPestana)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CambiarEntidad)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepintarTodas)->Arg(4)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The view goes before the application that shows it.
  escuela_.reset();
  return 0;
}
