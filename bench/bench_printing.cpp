// The timetable printouts on a generated 900-hour school: the layout of the
// report (controls created once) and its run, which fills and lays out every
// teacher's, group's or room's timetable into pages, one per detail band or
// all of a kind as rows of one table. Goal: each printout laid out in under
// 2 s.
//
// With TESALUMA_PDF naming a file, the teachers' individual printout is also
// written there as PDF once, to look at (pdftoppm turns its pages into
// pictures); TESALUMA_PDF_TODOS does the same for the all-teachers printout.
// TESALUMA_DOCUMENTO names a document (.DAT) to save the generated school in,
// with its settings file, to open in the program (docs/printing.md).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "database/core/data_module_core.h"
#include "database/core/working_tables.h"
#include "model/tables.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/ui_services.h"
#include "platform/report_export.h"
#include "printing/all_timetables_report.h"
#include "printing/timetable_report.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "support/entity_tables.h"
#include "support/generated_school.h"

namespace {

struct Escuela {
  std::unique_ptr<database::TModuloDatos> modulo;
  benchsupport::GeneratedSchool datos;
};

platform::RecordingUi ui;
std::unique_ptr<Escuela> escuela_;

Escuela& LaEscuela() {
  if (!escuela_) {
    escuela_ = std::make_unique<Escuela>();
    platform::installUi(&ui);
    const auto carpeta = std::filesystem::temp_directory_path() / "tesaluma_bench_printing";
    escuela_->datos = benchsupport::GenerateSyntheticSchool(carpeta.string(), 900, 80);
    if (const char* documento = std::getenv("TESALUMA_DOCUMENTO")) {
      shell::FijarArchivoActual(documento);
      if (shell::GuardarHorario(nullptr) != 1) std::fprintf(stderr, "%s was not written\n", documento);
    }
    escuela_->modulo = std::make_unique<database::TModuloDatos>();
    database::CrearTablasTrabajo();
    testsupport::FillEntityTables();
    printing::SeleccionHorario = {};
    printing::SeleccionHorario.Ancho = 210;
    printing::SeleccionHorario.Alto = 297;
    printing::SeleccionHorario.Columnas = 1;
    printing::SeleccionHorario.MargenIzquierdo = printing::SeleccionHorario.MargenSuperior =
        printing::SeleccionHorario.MargenDerecho = printing::SeleccionHorario.MargenInferior = 10;
    printing::SeleccionHorarios = printing::SeleccionHorario;
  }
  return *escuela_;
}

shell::TConfigVista& Config(int tipo) {
  return tipo == 1 ? shell::ConfigProfe : tipo == 2 ? shell::ConfigGrupo : shell::ConfigAula;
}

const char* Tabla(int tipo) { return tipo == 1 ? "PROF.DBF" : tipo == 2 ? "GRUP.DBF" : "AULA.DBF"; }

// The whole printout of a kind (arg 1 teachers, 2 groups, 3 rooms): the
// layout built and the report run.
void BM_ImprimirHorarios(benchmark::State& state) {
  Escuela& e = LaEscuela();
  const int tipo = static_cast<int>(state.range(0));
  int paginas = 0;
  for (auto _ : state) {
    platform::DbfCursor tabla(e.modulo->Database, Tabla(tipo));
    tabla.setIndexName("N");
    tabla.open();
    printing::TFormHorario informe(tipo, Config(tipo), tabla);
    informe.PrepararPagina();
    paginas = informe.QR.run().pageCount();
  }
  state.counters["paginas"] = paginas;
  state.counters["profesores"] = e.datos.profesores;
  state.counters["grupos"] = e.datos.grupos;
  state.counters["sesiones_colocadas"] = e.datos.colocadas;
}

// A second run of the same report, as printing from the preview does.
void BM_RepetirHorariosProfesores(benchmark::State& state) {
  Escuela& e = LaEscuela();
  platform::DbfCursor tabla(e.modulo->Database, Tabla(1));
  tabla.setIndexName("N");
  tabla.open();
  printing::TFormHorario informe(1, Config(1), tabla);
  informe.PrepararPagina();
  if (const char* pdf = std::getenv("TESALUMA_PDF"))
    platform::exportReport(informe.QR.run(), platform::ExportFormat::Pdf, QString::fromLocal8Bit(pdf));
  for (auto _ : state) benchmark::DoNotOptimize(informe.QR.run().pageCount());
}

shell::TConfigVista& ConfigTodos(int tipo) {
  return tipo == 1 ? shell::ConfigProfes : tipo == 2 ? shell::ConfigGrupos : shell::ConfigAulas;
}

// The all-timetables printout of a kind (arg 1 teachers, 2 groups, 3 rooms):
// the layout built and the report run, every row on every horizontal pass.
void BM_ImprimirTodosHorarios(benchmark::State& state) {
  LaEscuela();
  const int tipo = static_cast<int>(state.range(0));
  std::vector<int> filas(static_cast<size_t>(tipo == 1   ? model::NumProfesores
                                             : tipo == 2 ? model::NumGrupos
                                                         : model::NumAulas));
  std::iota(filas.begin(), filas.end(), 0);
  int paginas = 0, pasadas = 0, soloCabecera = 0;
  for (auto _ : state) {
    printing::TFormHorarios informe(tipo, ConfigTodos(tipo), filas);
    informe.CalcularDisposicion();
    const platform::ReportDocument doc = informe.QR.run();
    paginas = doc.pageCount();
    pasadas = static_cast<int>(informe.Pasadas.size());
    soloCabecera = 0;
    for (const platform::RecordedPage& p : doc.pages)
      if (std::none_of(p.items.begin(), p.items.end(),
                       [](const platform::RecordedItem& i) { return i.element == QStringLiteral("LabNombreST"); }))
        ++soloCabecera;
    static bool escrito = false;
    if (tipo == 1 && !escrito)
      if (const char* pdf = std::getenv("TESALUMA_PDF_TODOS")) {
        platform::exportReport(doc, platform::ExportFormat::Pdf, QString::fromLocal8Bit(pdf));
        escrito = true;
      }
  }
  state.counters["filas"] = static_cast<double>(filas.size());
  state.counters["paginas"] = paginas;
  state.counters["pasadas"] = pasadas;
  // Pages that hold only the page header: must be 0.
  state.counters["paginas_solo_cabecera"] = soloCabecera;
}

BENCHMARK(BM_ImprimirHorarios)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepetirHorariosProfesores)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImprimirTodosHorarios)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  escuela_.reset();
  return 0;
}
