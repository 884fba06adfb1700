// A Yedra file of a growing number of subjects through the converter's
// import (the converter's "exportar": the file parsed, then every step that
// builds the exchange tables), as the wizard runs it when the user brings a
// school in. Every other list of the file stays the same size, so the time
// per subject shows whether a step looks each subject up in an index or
// walks a table for it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "converters/common/conversion.h"
#include "converters/common/documento_xml.h"
#include "converters/sauce/sauce_importar.h"
#include "converters/yedra/yedra_exportar.h"
#include "converters/yedra/yedra_importar.h"
#include "platform/core/ui_services.h"
#include "support/page_faults.h"

namespace {

// The school's fixed lists: 500 courses of two groups each (1,000 groups,
// the most the main program takes), 200 teachers, 100 rooms, one school
// day of six periods. Subject i is taught in course i mod 500, so every
// subject gives two lines (8,000 lines at 4,000 subjects); its code is left
// empty, as Yedra's files may, and comes from the first 10 characters of
// its name ("Materia 12"), which most subjects share with others: each
// clash is made unique by a counter. With the file's two tasks, 3,998
// subjects are the most subject names the main program takes (4,000); from
// 4,000 on the file is refused at the subject that passes them.
constexpr int kCursos = 500;

std::string Entrada(std::initializer_list<std::string> valores) {
  std::string e = "<grupo_datos>";
  for (const std::string& v : valores) e += "<dato>" + v + "</dato>";
  return e + "</grupo_datos>\n";
}

std::string Lista(const char* seq, const std::string& entradas) {
  return std::string("<grupo_datos seq=\"") + seq + "\">\n" + entradas + "</grupo_datos>\n";
}

std::string ArchivoYedra(int materias) {
  std::string m, cursos, unidades, empleados, dependencias, tramos;
  for (int i = 0; i < materias; ++i)
    m += Entrada({std::to_string(1000 + i % kCursos), "M" + std::to_string(i), "Materia " + std::to_string(i), "",
                  "180"});
  for (int c = 0; c < kCursos; ++c) {
    cursos += Entrada({std::to_string(1000 + c), std::to_string(c % 4 + 1) + "º Curso " + std::to_string(c)});
    for (const char* letra : {"A", "B"})
      unidades += Entrada({"U" + std::to_string(c) + letra, "C" + std::to_string(c) + " " + letra,
                           std::to_string(1000 + c)});
  }
  for (int p = 0; p < 200; ++p)
    empleados += Entrada({"E" + std::to_string(p), "01/09/2020", "Departamento", "Apellido" + std::to_string(p),
                          "Segundo", "Nombre", ""});
  for (int a = 0; a < 100; ++a) dependencias += Entrada({"A" + std::to_string(a), "Aula " + std::to_string(a)});
  for (int h = 0; h < 6; ++h)
    tramos += Entrada({"T" + std::to_string(h + 1), std::to_string(h + 1) + "ª", std::to_string(480 + 60 * h),
                       std::to_string(535 + 60 * h), "J1"});
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SERVICIO>\n<BLOQUE_DATOS>\n" +
         Lista("ANNO_ACADEMICO", "<dato nombre_dato=\"C_ANNO\">2024/2025</dato>\n") + Lista("MATERIAS", m) +
         Lista("ACTIVIDADES", Entrada({"A1", "513", "Horas lectivas"}) + Entrada({"A2", "600", "Guardia"})) +
         Lista("EMPLEADOS", empleados) + Lista("DEPENDENCIAS", dependencias) +
         Lista("CURSOS_DEL_CENTRO", cursos) + Lista("UNIDADES", unidades) +
         Lista("JORNADAS_ESCOLARES", Entrada({"J1", "Jornada ordinaria", "10/09/2024", "20/06/2025"})) +
         Lista("TRAMOS_HORARIOS", tramos) + "</BLOQUE_DATOS>\n</SERVICIO>\n";
}

// The peak resident memory of the process so far (VmHWM), in MiB.
double PicoMemoriaMib() {
  std::ifstream f("/proc/self/status");
  std::string linea;
  while (std::getline(f, linea))
    if (linea.rfind("VmHWM:", 0) == 0) return std::stod(linea.substr(6)) / 1024;
  return 0;
}

// range(0) subjects. Counters: filas, the rows of the tables built (0 when
// the file is refused); rechazado, 1 when it is; fallos, the minor page
// faults per call from the second; mem_pico_mib, the process's peak
// resident memory after the runs of this size (the sizes run in growing
// order, so it is this size's own); mib, the file's size.
void BM_ExportarYedra(benchmark::State& state) {
  platform::ScopedRecordingUi ui;
  const std::string xml = ArchivoYedra(static_cast<int>(state.range(0)));
  benchsupport::FallosPorLlamada fallos;
  size_t filas = 0;
  bool rechazado = false;
  for (auto _ : state) {
    fallos.Medir([&] {
      converters::DocumentoXML documento;
      std::string error;
      if (!documento.CargarTexto(xml, &error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      try {
        const auto tablas = converters::yedra::ConvertirYedra(documento, {}, [] {
          return std::optional<converters::MarcosElegidos>();
        });
        filas = 0;
        if (tablas)
          for (const auto& t : tablas->tablas) filas += t.filas.size();
        rechazado = false;
      } catch (const converters::ErrorConversion&) {
        filas = 0;
        rechazado = true;
      }
    });
  }
  fallos.Informar(state);
  state.counters["filas"] = static_cast<double>(filas);
  state.counters["rechazado"] = rechazado;
  state.counters["mem_pico_mib"] = PicoMemoriaMib();
  state.counters["mib"] = static_cast<double>(xml.size()) / (1 << 20);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportarYedra)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3998)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(70000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The way back ("importar"): the exchange tables of a school of n placed
// sessions, as the main program's export leaves them, written into the
// administration system's file. The school grows with its sessions: a
// teacher, a group and a room per 20 sessions (1,000 each at 20,000, the
// most the main program holds), a subject per 5 (4,000), a line per 2
// sessions (10,000), the sessions spread over 5 days of 8 hours.
interchange::TablasIntercambio TablasDeVuelta(interchange::Variante variante, int sesiones) {
  using interchange::TablasIntercambio;
  const bool yedra = variante == interchange::Variante::Yedra;
  TablasIntercambio t = TablasIntercambio::ParaImportacion(variante);
  const int profesores = sesiones / 20, grupos = sesiones / 20, aulas = sesiones / 20, materias = sesiones / 5;
  const char* curso = yedra ? "OFERTAMATRI" : "CLAVECURSO";
  for (int m = 0; m < materias; ++m) {
    const std::string n = std::to_string(m);
    t.Tabla(interchange::kASIGNOMT).Anadir().Texto("COD", "S" + n).Texto("NOMBRE", "Materia " + n);
    t.Tabla(interchange::kASIGNOMT2).Anadir().Texto("COD", "S" + n).Texto("MATERIA", "M" + n).Texto(curso, "101");
  }
  for (int g = 0; g < grupos; ++g)
    t.Tabla(interchange::kGRUPOST)
        .Anadir()
        .Texto("ABREV", "G" + std::to_string(g))
        .Texto("CLAVE", "U" + std::to_string(g))
        .Texto("CLAVECURSO", "101");
  for (int l = 0; l < sesiones / 2; ++l)
    t.Tabla(interchange::kASIGT)
        .Anadir()
        .Texto("CASIG", "S" + std::to_string(l % materias))
        .Texto("CGRUP", "G" + std::to_string(l % grupos))
        .Texto("CLAVE", "M" + std::to_string(l % materias))
        .Texto("CLAVECURSO", "101");
  for (int p = 0; p < profesores; ++p)
    t.Tabla(interchange::kPROFT)
        .Anadir()
        .Texto("ABREV", "P" + std::to_string(p))
        .Texto("X_EMPLEADO", "E" + std::to_string(p))
        .Texto("F_TOMAPOS", "01/09/2020");
  for (int a = 0; a < aulas; ++a)
    t.Tabla(interchange::kAULAT).Anadir().Texto("ABREV", "A" + std::to_string(a)).Texto("DEPCENTRO",
                                                                                        "D" + std::to_string(a));
  for (int d = 1; d <= 5; ++d)
    for (int h = 1; h <= 8; ++h)
      t.Tabla(interchange::kDIASHORAST)
          .Anadir()
          .Texto("DIHO", std::to_string(d) + std::to_string(h))
          .Texto("DIA", std::to_string(d))
          .Texto("HORA", std::to_string(h))
          .Texto("CODDIHO", "T" + std::to_string(h))
          .Texto("HORADESDE", std::to_string(7 + h) + ":00")
          .Texto("HORAHASTA", std::to_string(7 + h) + ":55")
          .Texto("MARCO", "0");
  if (yedra) t.Tabla(interchange::kPERIODOS).Anadir().Texto("FECINI", "10/09/2024").Texto("FECFIN", "20/06/2025");
  interchange::TablaIntercambio soluc;
  soluc.definicion = interchange::DefinicionIntercambio(variante, interchange::kSOLUC);
  for (int i = 0; i < sesiones; ++i) {
    const int l = i / 2;
    soluc.Anadir()
        .Texto("ASIG", "S" + std::to_string(l % materias))
        .Texto("PROF", "P" + std::to_string(i % profesores))
        .Texto("CODGRUPO", "G" + std::to_string(l % grupos))
        .Texto("AULA", "A" + std::to_string(i % aulas))
        .Numero("DIA", 1 + (i / 8) % 5)
        .Numero("HORA", 1 + i % 8)
        .Numero("SESIONES", 1)
        .Texto("MARCO", "0");
  }
  t.tablas.push_back(std::move(soluc));
  return t;
}

// range(0) sessions, range(1) 0 for Yedra, 1 for Sauce: the file's tree
// built, not saved. Counters: escritas, the sessions written; fallos, the
// minor page faults per call from the second; mem_pico_mib as above.
void BM_Vuelta(benchmark::State& state) {
  platform::ScopedRecordingUi ui;
  const bool yedra = state.range(1) == 0;
  const auto variante = yedra ? interchange::Variante::Yedra : interchange::Variante::Sauce;
  const interchange::TablasIntercambio tablas = TablasDeVuelta(variante, static_cast<int>(state.range(0)));
  const std::string xml = yedra ? "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"ANNO_ACADEMICO\"><dato "
                                  "nombre_dato=\"C_ANNO\">2024/2025</dato></grupo_datos></BLOQUE_DATOS></SERVICIO>"
                                : "<SERVICIO><SALIDAS/></SERVICIO>";
  benchsupport::FallosPorLlamada fallos;
  size_t omitidas = 0;
  for (auto _ : state) {
    converters::DocumentoXML documento;
    std::string error;
    if (!documento.CargarTexto(xml, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    omitidas = fallos.Medir([&] {
      return (yedra ? converters::yedra::ConvertirAYedra(tablas, documento, "16/12/2026 8:00:00")
                    : converters::sauce::ConvertirASauce(tablas, documento))
          .size();
    });
  }
  fallos.Informar(state);
  state.counters["escritas"] = static_cast<double>(state.range(0)) - static_cast<double>(omitidas);
  state.counters["mem_pico_mib"] = PicoMemoriaMib();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Vuelta)
    ->ArgsProduct({{2500, 5000, 10000, 20000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
