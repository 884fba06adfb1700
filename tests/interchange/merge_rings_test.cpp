// A merge of two timetables, ring by ring: every ring placed in either file
// stands in the merged document at the hours its file gave it, moved by the
// file's start, or the merge's list names it with the reason; no ring
// stands anywhere else; every ring the list leaves unplaced is named by a
// placed member of it. Random pairs of the small schools in one and two
// time frames, in whole and half hours, the second with other session
// patterns on the lines both have and lines of its own, either of them at
// random with a gap in its flexible connection (a record of no line in a
// ring), merged into an open
// document of either shape with the second timetable beginning at every
// hour; the merged document is saved, read back by the program's reader and
// counted here, opened again and rebuilt, each time with the same rings.
//
// TESALUMA_SEMILLA_FUSION sets the seed, TESALUMA_PASOS_FUSION the number of
// merges (each pair of shapes and start in turn).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "database/core/error_table.h"
#include "editors/core/data_validation.h"
#include "import_fixture.h"
#include "interchange/core/exchange_export.h"
#include "interchange/core/exchange_import.h"
#include "interchange/core/timetable_merge.h"
#include "model/data_preparation.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"
#include "merge_documents.h"
#include "support/error_rows.h"
#include "support/occupancy_check.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

using namespace model;
using testsupport::FeaturesVariant;

namespace {

template <size_t N>
std::string Texto(const char (&campo)[N]) {
  return std::string(campo, strnlen(campo, N));
}

// A placed ring as the test counts it from the session records alone: the
// subject, group, teacher and first room of its line, and the half hours of
// the combined day (day x 2 x hours + half hour) its members cover. The
// descriptions are those under which the merge's list may name it, one per
// member: "file: subject group teacher, día d, hora h" in its file's grid.
struct Anillo {
  std::string linea;
  std::vector<int> celdas;
  std::vector<std::string> nombres;
};

// The rings of a table of sessions with at least one placed member of a
// line; clave gives a line's key (empty for none), celda a member's cell in
// the combined day (-1 past it).
template <class Clave, class Celda>
std::vector<Anillo> Anillos(std::span<const TSesion> sesiones, Clave clave, Celda celda) {
  const int n = static_cast<int>(sesiones.size());
  std::vector<char> visto(static_cast<size_t>(n), 0);
  std::vector<Anillo> anillos;
  for (int s = 0; s < n; ++s) {
    if (visto[s]) continue;
    Anillo a;
    int m = s;
    for (int pasos = 0; pasos <= n && m >= 0 && m < n && !visto[m]; ++pasos, m = sesiones[m].Siguiente) {
      visto[m] = 1;
      const TSesion& x = sesiones[m];
      const std::string linea = clave(x.Linea);
      if (linea.empty() || x.Celda < 0) continue;
      a.linea = linea;
      for (int c = x.Celda; c < x.Celda + x.Longitud; ++c) a.celdas.push_back(celda(c));
    }
    if (a.celdas.empty()) continue;
    std::sort(a.celdas.begin(), a.celdas.end());
    anillos.push_back(std::move(a));
  }
  return anillos;
}

// A line's key in the model's tables.
std::string ClaveModelo(int linea) {
  if (linea < 0 || linea >= NumLineasAsig || LineasAsig[linea].Id == SinValor) return {};
  const TLineaAsig& l = LineasAsig[linea];
  return Texto(l.ASIG) + " " + Texto(l.GRUP) + " " + Texto(l.PROF) + " " + Texto(l.AULA[0]);
}

std::vector<Anillo> AnillosDelModelo() {
  return Anillos(std::vector<TSesion>(Sesiones, Sesiones + UltimaSesion + 1), ClaveModelo, [](int c) { return c; });
}

// The rings of a document as the program's reader parsed it, counted here:
// every ring a closed cycle, every record of a line one time unit of the
// mode the header states.
::testing::AssertionResult AnillosDelArchivo(const shell::TDocumentoLeido& d, std::vector<Anillo>& anillos) {
  const int n = static_cast<int>(d.sesiones.size());
  const int u = d.valores[shell::HMediasHoras] ? 1 : 2;
  std::vector<int> entradas(static_cast<size_t>(n), 0);
  for (int s = 0; s < n; ++s) {
    const TSesion& x = d.sesiones[s];
    if (x.Siguiente < 0 || x.Siguiente >= n) return ::testing::AssertionFailure() << "record " << s << " links out";
    ++entradas[x.Siguiente];
    if (x.Linea >= 0 && x.Linea < static_cast<int>(d.lineas.size()) && x.Longitud != u)
      return ::testing::AssertionFailure() << "record " << s << " of length " << int{x.Longitud} << " in a "
                                           << (u == 1 ? "half-hour" : "whole-hour") << " file";
  }
  for (int s = 0; s < n; ++s)
    if (entradas[s] != 1) return ::testing::AssertionFailure() << "record " << s << " follows " << entradas[s];
  anillos = Anillos(
      d.sesiones,
      [&](int l) {
        if (l < 0 || l >= static_cast<int>(d.lineas.size()) || !d.lineas[l].ASIG[0]) return std::string();
        const TLineaAsig& x = d.lineas[l];
        return Texto(x.ASIG) + " " + Texto(x.GRUP) + " " + Texto(x.PROF) + " " + Texto(x.AULA[0]);
      },
      [](int c) { return c; });
  return ::testing::AssertionSuccess();
}

// The rings of a timetable in the model as the merge will take it: its
// file name, its cells moved by its start into the combined day of horas
// hours, and each member described as the merge describes it.
std::vector<Anillo> AnillosDeArchivo(const std::string& archivo, int comienzo, int horas) {
  const int h = NumHoras;
  auto mover = [&](int c) {
    const int k = c % (2 * h) + 2 * (comienzo - 1);
    return k < 2 * horas ? c / (2 * h) * 2 * horas + k : -1;
  };
  std::vector<TSesion> sesiones(Sesiones, Sesiones + UltimaSesion + 1);
  std::vector<Anillo> anillos = Anillos(sesiones, ClaveModelo, mover);
  // The descriptions, ring by ring in the same order.
  auto abrev = [](const TRecurso* tabla, int num, int i) {
    return i >= 0 && i < num ? " " + Texto(tabla[i].ABREV) : std::string();
  };
  std::vector<char> visto(sesiones.size(), 0);
  size_t k = 0;
  for (int s = 0; s <= UltimaSesion && k < anillos.size(); ++s) {
    if (visto[s]) continue;
    std::vector<std::string> nombres;
    bool colocado = false;
    RecorrerAnillo(s, [&](int m) {
      visto[m] = 1;
      const TSesion& x = Sesiones[m];
      if (ClaveModelo(x.Linea).empty() || x.Celda < 0) return true;
      colocado = true;
      const int franja = x.Celda % (2 * h);
      nombres.push_back(archivo + ": " + Texto(NombresAsig[x.NombreAsig].ABREV) + abrev(Grupos, NumGrupos, x.Grupo) +
                        abrev(Profesores, NumProfesores, x.Profesor) + ", d\xED" "a " +
                        std::to_string(x.Celda / (2 * h) + 1) + ", hora " + std::to_string(franja / 2 + 1) +
                        (franja % 2 ? ",5" : ""));
      return true;
    });
    if (colocado) anillos[k++].nombres = std::move(nombres);
  }
  return anillos;
}

std::string Mostrar(const Anillo& a) {
  std::string t = a.linea + " @";
  for (int c : a.celdas) t += " " + std::to_string(c);
  return t;
}

// Every ring of both files stands in the merged timetable at its own cells
// or is named in the merge's list as left unplaced; no ring stands at cells
// where no ring of its line stood, and none is both kept and named. Rings
// alike in line and cells are counted together.
::testing::AssertionResult CadaAnilloEnSuHoraONombrado(const std::vector<Anillo>& entrada,
                                                       const std::vector<Anillo>& resultado,
                                                       const std::vector<std::string>& lista) {
  struct Cuenta {
    int entrada = 0, nombrados = 0, resultado = 0;
  };
  std::map<std::pair<std::string, std::vector<int>>, Cuenta> cuentas;
  auto nombrado = [&](const Anillo& a) {
    for (const std::string& n : a.nombres)
      for (const std::string& l : lista)
        if (l.rfind(n + ": queda sin colocar (", 0) == 0) return true;
    return false;
  };
  // Every line of the list that leaves a ring unplaced names it by one of
  // its placed members: file, subject, group, teacher, day and hour.
  std::string fallos;
  for (const std::string& l : lista) {
    const size_t fin = l.find(": queda sin colocar (");
    if (fin == std::string::npos) continue;
    const std::string quien = l.substr(0, fin);
    const bool deUnAnillo = std::any_of(entrada.begin(), entrada.end(), [&](const Anillo& a) {
      return std::find(a.nombres.begin(), a.nombres.end(), quien) != a.nombres.end();
    });
    if (!deUnAnillo) fallos += "\"" + l + "\" names no placed lesson of the files\n";
  }
  for (const Anillo& a : entrada) {
    Cuenta& c = cuentas[{a.linea, a.celdas}];
    ++c.entrada;
    c.nombrados += nombrado(a);
  }
  for (const Anillo& a : resultado) ++cuentas[{a.linea, a.celdas}].resultado;
  for (const auto& [clave, c] : cuentas) {
    const std::string que = Mostrar({clave.first, clave.second, {}});
    if (c.resultado > c.entrada)
      fallos += que + ": " + std::to_string(c.resultado) + " in the merge, " + std::to_string(c.entrada) +
                " in the files\n";
    else if (c.resultado + c.nombrados < c.entrada)
      fallos += que + ": lost without a word (" + std::to_string(c.entrada - c.resultado) + " of " +
                std::to_string(c.entrada) + " not kept, " + std::to_string(c.nombrados) + " named)\n";
    else if (c.resultado + c.nombrados > c.entrada)
      fallos += que + ": named as unplaced and kept\n";
  }
  if (fallos.empty()) return ::testing::AssertionSuccess();
  std::string todo;
  for (const std::string& l : lista) todo += "  " + l + "\n";
  return ::testing::AssertionFailure() << fallos << "the list:\n" << todo;
}

// Whether two lists of rings hold the same rings, whatever their order.
::testing::AssertionResult MismosAnillos(std::vector<Anillo> a, std::vector<Anillo> b) {
  auto orden = [](const Anillo& x, const Anillo& y) {
    return std::tie(x.linea, x.celdas) < std::tie(y.linea, y.celdas);
  };
  std::sort(a.begin(), a.end(), orden);
  std::sort(b.begin(), b.end(), orden);
  std::string fallos;
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && orden(a[i], b[j]))) {
      fallos += "  gone: " + Mostrar(a[i++]) + "\n";
    } else if (i == a.size() || orden(b[j], a[i])) {
      fallos += "  new: " + Mostrar(b[j++]) + "\n";
    } else {
      ++i;
      ++j;
    }
  }
  if (fallos.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fallos;
}

constexpr FeaturesVariant Formas[] = {FeaturesVariant::Plain, FeaturesVariant::TwoFrames,
                                      FeaturesVariant::HalfHours, FeaturesVariant::TwoFramesHalfHours};
const char* Nombre(FeaturesVariant v) {
  switch (v) {
    case FeaturesVariant::Plain: return "one frame, whole hours";
    case FeaturesVariant::TwoFrames: return "two frames, whole hours";
    case FeaturesVariant::HalfHours: return "one frame, half hours";
    default: return "two frames, half hours";
  }
}

// The features school of a shape with the period tables it has, laid out
// in its mode, as the open document.
testsupport::FeaturesSchool Escuela(FeaturesVariant v) {
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool(v);
  testsupport::FillFeaturesPeriods(v);
  shell::PartirHoras(FranjasMarco, NumHoras, model::MediasHoras != 0);
  shell::CubrirFormaDocumento();
  return f;
}

// Other session patterns for a line of the tiny school, by its hours.
const char* OtroReparto(const char* nhoras, std::mt19937& azar) {
  static const std::map<std::string, std::vector<const char*>> repartos = {
      {"4", {"22", "211", "121", "1111"}}, {"3", {"21", "12", "111"}}, {"2", {"2", "11"}}};
  const auto it = repartos.find(nhoras);
  if (it == repartos.end()) return nullptr;
  return it->second[azar() % it->second.size()];
}

// A timetable of a shape with its sessions placed at random. The second
// one has other session patterns on some lines it shares with the first,
// and at random a group or a teacher of its own, so that some of its lines
// are its own. With valido, the teacher row of MUS counts the one group that
// has it, so that the data check passes (the merged data too, when both
// files have that row).
std::string Horario(FeaturesVariant v, bool segundo, bool valido, std::mt19937& azar) {
  const testsupport::FeaturesSchool f = Escuela(v);
  if (valido) AsigProfs[f.filaAsigProf].NGR[1] = 0;
  // At random the flexible connection's second level has one hour less than
  // its first: the column it leaves empty holds a record of no line in the
  // ring of the first level's lesson there.
  if (azar() % 2) {
    TLineaAsig& l = LineasAsig[f.lineasFlexible[1]];
    std::strcpy(l.NHORAS, "1");
    std::strcpy(l.SESI, "1");
    std::strcpy(l.SESICON, "1");
  }
  if (segundo) {
    for (int l : f.tiny.lineas)
      if (azar() % 2)
        if (const char* sesi = OtroReparto(LineasAsig[l].NHORAS, azar)) std::strcpy(LineasAsig[l].SESI, sesi);
    if (azar() % 3 == 0) {
      std::strcpy(Grupos[1].ABREV, "2B");
      for (int l = 0; l < NumLineasAsig; ++l)
        if (!std::strcmp(LineasAsig[l].GRUP, "1B")) std::strcpy(LineasAsig[l].GRUP, "2B");
    }
    if (azar() % 3 == 0) {
      const int p = testsupport::AddTeacher("PR7");
      const int l = f.tiny.lineas[azar() % f.tiny.lineas.size()];
      std::strcpy(LineasAsig[l].PROF, "PR7");
      LineasAsig[l].IndProfesor = p;
    }
  }
  EXPECT_EQ(1, PrepararDatos());
  EXPECT_EQ(1, testsupport::BuildSessionsFromLines());
  // A lesson of the indeterminate teacher is placed with one of the row's
  // teachers chosen, as placing by hand and the search choose one.
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Profesor == Variable)
      Sesiones[s].ProfesorElegido = testsupport::TeacherIndex(BuscarPrimerMiembro(s) % 2 ? "PR1" : "PR2");
  // Each ring tried at a few cells in turn, at random.
  const int u = 2 - model::MediasHoras, unidades = NumDias * NumHoras * 2 / u;
  std::vector<int> anclas;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (LineaDeSesionValida(Sesiones[s].Linea) && BuscarPrimerMiembro(s) == s) anclas.push_back(s);
  std::shuffle(anclas.begin(), anclas.end(), azar);
  for (int a : anclas)
    for (int intento = 0; intento < 12 && Sesiones[a].Celda == NoColocada; ++intento)
      ColocarSesion(a, static_cast<int>(azar() % unidades) * u);
  HaySolucion = 1;
  return shell::ImagenDocumento();
}

class MergeRingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    PrepararDatosActivo = 1;
    editors::ValidacionActiva = 1;
  }

  // Merges two random timetables of shapes a and b, the second beginning
  // at hour comienzo, into an open document of one of the two shapes, and
  // checks the merged timetable ring by ring, saved, read, opened and
  // rebuilt.
  void Fundir(FeaturesVariant a, FeaturesVariant b, int comienzo, std::mt19937& azar) {
    const int horas = std::min(std::max(6, comienzo + 5), 20);
    const bool validos = azar() % 2;
    const std::string uno = Horario(a, false, validos, azar);
    const std::vector<Anillo> anillosUno = AnillosDeArchivo("uno.dat", 1, horas);
    const std::string dos = Horario(b, true, validos, azar);
    std::vector<Anillo> entrada = AnillosDeArchivo("dos.dat", comienzo, horas);
    entrada.insert(entrada.end(), anillosUno.begin(), anillosUno.end());
    // The open document: the second as built, or the first's school with
    // its period tables or with the default ones (opened without its
    // settings file: every hour of the tables in whole hours past its own).
    if (const int abierto = static_cast<int>(azar() % 3)) {
      Escuela(a);
      if (abierto == 2) shell::RejillaHorariaPorDefecto();
    }

    interchange::TFusionHorarios fusion;
    fusion.HorariosLeidos = 2;
    fusion.ComienzoHorario1 = 1;
    fusion.ComienzoHorario2 = comienzo;
    ui->boxes.clear();
    ui->answers = {platform::Answer::Yes};
    ASSERT_EQ(1, fusion.FundirImagenes(uno, dos, "uno.dat", "dos.dat")) << Boxes();
    ui->answers.clear();
    shell::CubrirFormaDocumento();
    ASSERT_EQ(horas, NumHoras);
    const std::vector<Anillo> fundidos = AnillosDelModelo();
    EXPECT_TRUE(CadaAnilloEnSuHoraONombrado(entrada, fundidos, fusion.NoConservado));
    EXPECT_TRUE(testsupport::CheckOccupancy());
    EXPECT_TRUE(testsupport::CheckMembersOnTheirRingsDay());
    EXPECT_TRUE(testsupport::CheckPeriodTablesInOrder());
    EXPECT_TRUE(testsupport::CheckNoClashesByClockTime());
    EXPECT_TRUE(testsupport::CheckJudgeKeepsEveryRing());
    if (HasFailure()) return;

    // Saved, read back by the reader and counted here, opened again.
    const std::string ruta = dir.file("fundido.DAT");
    ASSERT_EQ(1, shell::GuardarHorario(ruta.c_str())) << Boxes();
    shell::TResultadoLectura resultado;
    std::string motivo;
    const auto bytes = shell::LeerArchivoDocumento(ruta, resultado, motivo);
    ASSERT_TRUE(bytes) << motivo;
    shell::TDocumentoLeido d;
    ASSERT_EQ(shell::TResultadoLectura::Correcto, shell::AnalizarDocumento(*bytes, d, motivo)) << motivo;
    std::vector<Anillo> guardados;
    ASSERT_TRUE(AnillosDelArchivo(d, guardados));
    EXPECT_TRUE(MismosAnillos(fundidos, guardados)) << "in the saved file";
    ui->boxes.clear();
    ASSERT_EQ(1, shell::LeerHorario(ruta.c_str(), &motivo)) << motivo;
    EXPECT_TRUE(ui->boxes.empty()) << Boxes();
    EXPECT_TRUE(MismosAnillos(fundidos, AnillosDelModelo())) << "opened again";
    // The merged records are those its data build: a rebuild (the views'
    // after a merge, with automatic reorganisation) carries every ring where
    // it stands. The validators are silent, as when a document is read: the
    // merged data may not pass the data check (the sums of a shared teacher
    // row), and the rebuild would not run.
    editors::ValidacionActiva = 0;
    const int rehecho = RegenerarSesiones(false);
    editors::ValidacionActiva = 1;
    ASSERT_EQ(1, rehecho) << Boxes();
    EXPECT_TRUE(MismosAnillos(fundidos, AnillosDelModelo())) << "rebuilt";
  }

  std::string Boxes() const {
    std::string all;
    for (const auto& b : ui.recorder.boxes) all += b.text + "\n";
    return all;
  }

  testsupport::TempStartFolder dir;
  testsupport::ScopedErrorTable errores;
  platform::ScopedRecordingUi ui;
};

uint32_t Semilla() {
  const char* s = std::getenv("TESALUMA_SEMILLA_FUSION");
  return s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : 8501u;
}
int Pasos() {
  const char* s = std::getenv("TESALUMA_PASOS_FUSION");
  return s ? std::atoi(s) : 64;
}

}  // namespace

// Every pair of shapes in turn, the second timetable beginning at each
// hour of the first one's day, right after it, and near the end of the
// combined day (what falls past hour 20 is named).
TEST_F(MergeRingsTest, EveryRingOfBothTimetablesStandsAtItsOwnTimeOrIsNamed) {
  const uint32_t semilla = Semilla();
  std::mt19937 azar(semilla);
  const int comienzos[] = {1, 2, 3, 7, 4, 5, 6, 17};
  for (int paso = 0; paso < Pasos(); ++paso) {
    const FeaturesVariant a = Formas[paso % 4], b = Formas[paso / 4 % 4];
    const int comienzo = comienzos[paso / 16 % 8];
    SCOPED_TRACE("seed " + std::to_string(semilla) + ", merge " + std::to_string(paso) + ": " + Nombre(a) + " with " +
                 Nombre(b) + " from hour " + std::to_string(comienzo));
    Fundir(a, b, comienzo, azar);
    if (HasFailure()) return;
  }
}

// A whole-hour timetable merged with a half-hour one that begins at its
// first hour: EF 3ESOA is a line of both, in one two-hour session in the
// first and two of one hour in the second, whose Wednesday one takes the
// first's EF off; MAT of the second takes TUT's hour. TUT is left unplaced
// and named; it never takes EF's place, and EF stays where the second file
// has it.
TEST_F(MergeRingsTest, ALessonLeftUnplacedNeverTakesThePlaceOfAnotherOfItsGroup) {
  auto escuela = [](bool medias, std::initializer_list<testsupport::LineSpec> lineas) {
    testsupport::ResetModel();
    model::MediasHoras = medias;
    for (const char* asig : {"TUT", "EF", "MAT"}) testsupport::AddSubjectName(asig);
    for (const char* prof : {"P002", "P010", "P003"}) testsupport::AddTeacher(prof);
    testsupport::AddGroup("3ESOA", "ESO", "3", "A");
    testsupport::AddRoom("A1");
    for (const auto& l : lineas) testsupport::AddLine(l);
    testsupport::FillDefaultPeriods();
    shell::PartirHoras(FranjasMarco, NumHoras, medias);
    EXPECT_EQ(1, PrepararDatos());
    EXPECT_EQ(1, testsupport::BuildSessionsFromLines());
  };
  auto colocar = [](const char* asig, int dia, int hora) {
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Celda == NoColocada && !std::strcmp(LineasAsig[Sesiones[s].Linea].ASIG, asig) &&
          BuscarPrimerMiembro(s) == s) {
        ColocarSesion(s, CeldaDeDiaFranja(dia - 1, 2 * (hora - 1)));
        ASSERT_NE(NoColocada, Sesiones[s].Celda) << asig;
        return;
      }
    FAIL() << asig;
  };
  escuela(false, {{.asig = "TUT", .grupo = "3ESOA", .prof = "P002", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"},
                  {.asig = "EF", .grupo = "3ESOA", .prof = "P010", .aulas = {"A1"}, .nhoras = "2", .sesi = "2"}});
  colocar("TUT", 5, 4);
  colocar("EF", 3, 1);
  HaySolucion = 1;
  const std::string uno = shell::ImagenDocumento();
  const std::vector<Anillo> anillosUno = AnillosDeArchivo("uno.dat", 1, 6);
  escuela(true, {{.asig = "EF", .grupo = "3ESOA", .prof = "P010", .aulas = {"A1"}, .nhoras = "2", .sesi = "11"},
                 {.asig = "MAT", .grupo = "3ESOA", .prof = "P003", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"}});
  colocar("EF", 3, 1);
  colocar("EF", 4, 2);
  colocar("MAT", 5, 4);
  HaySolucion = 1;
  const std::string dos = shell::ImagenDocumento();
  std::vector<Anillo> entrada = AnillosDeArchivo("dos.dat", 1, 6);
  entrada.insert(entrada.end(), anillosUno.begin(), anillosUno.end());

  interchange::TFusionHorarios fusion;
  fusion.HorariosLeidos = 2;
  fusion.ComienzoHorario1 = fusion.ComienzoHorario2 = 1;
  ui->answers = {platform::Answer::Yes};
  ASSERT_EQ(1, fusion.FundirImagenes(uno, dos, "uno.dat", "dos.dat")) << Boxes();
  EXPECT_TRUE(CadaAnilloEnSuHoraONombrado(entrada, AnillosDelModelo(), fusion.NoConservado));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

namespace {

// Minutes of the day of a time "h:mm" or "hh:mm"; -1 for another text.
int Minutos(const std::string& hora) {
  const size_t dos = hora.find(':');
  if (dos == std::string::npos || dos == 0) return -1;
  return std::atoi(hora.substr(0, dos).c_str()) * 60 + std::atoi(hora.substr(dos + 1).c_str());
}

}  // namespace

// A whole-hour timetable merged into an open half-hour document (its own
// six hours in halves, the default period tables past them in whole hours)
// with a half-hour one after it: every hour of the merged day is laid out
// in halves, each second half starting where its first ends, so that the
// exchange tables the export writes for the converters hold no two units
// that overlap, and their import gives back each hour whole.
TEST_F(MergeRingsTest, AHalfHourMergeLaysEveryHourOfTheDayInHalves) {
  const std::string uno = testsupport::FirstTimetable();
  testsupport::BuildFeaturesSchool(FeaturesVariant::HalfHours);
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  testsupport::PlaceRingsWhereTheyFit();
  HaySolucion = 1;
  const std::string dos = shell::ImagenDocumento();
  // The open document: six hours in halves, as a document opened without
  // its settings file has them.
  testsupport::BuildFeaturesSchool(FeaturesVariant::HalfHours);
  shell::RejillaHorariaPorDefecto();

  interchange::TFusionHorarios fusion;
  fusion.HorariosLeidos = 2;
  fusion.ComienzoHorario1 = 1;
  fusion.ComienzoHorario2 = 7;
  ui->answers = {platform::Answer::Yes};
  ASSERT_EQ(1, fusion.FundirImagenes(uno, dos, "uno.dat", "dos.dat")) << Boxes();
  ASSERT_EQ(1, model::MediasHoras);
  ASSERT_EQ(12, NumHoras);
  EXPECT_TRUE(testsupport::CheckPeriodTablesInOrder()) << "as the merge placed the sessions";
  shell::CubrirFormaDocumento();
  EXPECT_TRUE(testsupport::CheckPeriodTablesInOrder());
  EXPECT_TRUE(testsupport::CheckNoClashesByClockTime());

  // The export's day and hour rows, one per half hour, in order.
  platform::DbfDatabase vtemp(dir.path());
  testsupport::ImportTest::Table(vtemp, "DIASHORAST.DBF",
                                 {testsupport::C("DIHO", 10), testsupport::C("DIA", 20), testsupport::C("TEXTODIA", 20),
                                  testsupport::C("HORA", 8), testsupport::C("HORADESDE", 8),
                                  testsupport::C("HORAHASTA", 8), testsupport::C("MINUTOS", 8),
                                  testsupport::C("MARCO", 1)},
                                 {});
  interchange::ActualizarDiasHoras(vtemp);
  const auto filas = testsupport::ImportTest::Read(vtemp, "DIASHORAST.DBF", {"DIA", "MARCO", "HORADESDE", "MINUTOS"});
  std::vector<std::pair<int, int>> unidades;  // start, length of each unit of day 1
  for (const auto& f : filas)
    if (f[0] == "1" && f[1] == "0") unidades.emplace_back(Minutos(f[2]), std::atoi(f[3].c_str()));
  ASSERT_EQ(24u, unidades.size());
  for (size_t k = 1; k < unidades.size(); ++k)
    EXPECT_LE(unidades[k - 1].first + unidades[k - 1].second, unidades[k].first) << "unit " << k;
  // Read back, each hour starts at its first half and runs to the end of
  // its second.
  const std::optional<interchange::TDiasHorasImportados> leidas = interchange::LeerDiasHoras(vtemp);
  ASSERT_TRUE(leidas);
  ASSERT_EQ(12, leidas->numHoras);
  for (int h = 0; h < 12; ++h) {
    SCOPED_TRACE("hour " + std::to_string(h + 1));
    const auto& f = leidas->franjas[0][static_cast<size_t>(h)];
    ASSERT_TRUE(f.inicio && f.duracion);
    EXPECT_EQ(unidades[2 * h].first, Minutos(*f.inicio));
    EXPECT_EQ(unidades[2 * h + 1].first + unidades[2 * h + 1].second - unidades[2 * h].first,
              std::atoi(f.duracion->c_str()));
  }
}

// The open document's period tables hold only its own six hours: past them
// the rows are what deleting hours left (copies of an earlier hour, here
// 04:00 in frame 0). The combined day has eight, and the tables the document
// keeps continue the day there (hour 7 of frame 0 at 06:00), so that a
// teacher's lesson of frame 0 at hour 7 (first file) meets, by the clock,
// their lesson of frame 1 at hour 6, 05:30 to 06:30 (second file): one of
// them is left unplaced and named, the other keeps its time, and fitting
// the settings to the merged document afterwards changes no period. In
// whole hours and with the second file in half hours, which splits every
// hour of the combined day.
TEST_F(MergeRingsTest, TheMergeJudgesByThePeriodsTheMergedDocumentKeeps) {
  for (const bool mediasSegundo : {false, true}) {
    SCOPED_TRACE(mediasSegundo ? "the second file in half hours" : "both files in whole hours");
    auto escuela = [](bool medias, int horas, const char* grupo, int marco) {
      testsupport::ResetModel();
      model::MediasHoras = medias;
      DosMarcos = 1;
      NumHoras = horas;
      testsupport::AddSubjectName("MAT");
      testsupport::AddTeacher("P001");
      testsupport::AddGroup(grupo, "ESO", "1", grupo + 4, marco);
      testsupport::AddRoom("A1");
      testsupport::AddLine({.asig = "MAT", .grupo = grupo, .prof = "P001", .aulas = {"A1"}, .nhoras = "2", .sesi = "11"});
      testsupport::FillDefaultPeriods();
      shell::PartirHoras(FranjasMarco, NumHoras, medias);
      EXPECT_EQ(1, PrepararDatos());
      EXPECT_EQ(1, testsupport::BuildSessionsFromLines());
    };
    auto colocar = [](int hora) {
      ColocarSesion(BuscarPrimerMiembro(0), CeldaDeDiaFranja(0, 2 * (hora - 1)));
      ASSERT_NE(NoColocada, Sesiones[0].Celda) << "hour " << hora;
      HaySolucion = 1;
    };
    escuela(false, 8, "1ESOA", 0);
    colocar(7);
    const std::string uno = shell::ImagenDocumento();
    std::vector<Anillo> entrada = AnillosDeArchivo("uno.dat", 1, 8);
    escuela(mediasSegundo, 6, "1ESOB", 1);
    colocar(6);
    const std::string dos = shell::ImagenDocumento();
    const std::vector<Anillo> anillosDos = AnillosDeArchivo("dos.dat", 1, 8);
    entrada.insert(entrada.end(), anillosDos.begin(), anillosDos.end());

    // The open document: six whole hours; the rows past them repeat hour 5.
    testsupport::FillDefaultPeriods();
    for (auto& marco : FranjasMarco)
      for (int k = 12; k < FranjasPorMarco; ++k) marco[k] = marco[8 + k % 2];
    model::MediasHoras = 0;
    NumHoras = 6;
    shell::HorasFranjas = shell::HorasConfiguracion = 6;

    interchange::TFusionHorarios fusion;
    fusion.HorariosLeidos = 2;
    fusion.ComienzoHorario1 = fusion.ComienzoHorario2 = 1;
    ui->answers = {platform::Answer::Yes};
    ASSERT_EQ(1, fusion.FundirImagenes(uno, dos, "uno.dat", "dos.dat")) << Boxes();
    ASSERT_EQ(8, NumHoras);
    ASSERT_EQ(mediasSegundo ? 1 : 0, model::MediasHoras);
    EXPECT_TRUE(CadaAnilloEnSuHoraONombrado(entrada, AnillosDelModelo(), fusion.NoConservado));
    EXPECT_EQ(1u, AnillosDelModelo().size());

    std::vector<std::pair<int, int>> periodos, cubiertos;
    for (const auto& marco : FranjasMarco)
      for (int k = 0; k < 2 * NumHoras; ++k) periodos.emplace_back(marco[k].MinutoInicio, marco[k].MinutosDuracion);
    shell::CubrirFormaDocumento();
    for (const auto& marco : FranjasMarco)
      for (int k = 0; k < 2 * NumHoras; ++k) cubiertos.emplace_back(marco[k].MinutoInicio, marco[k].MinutosDuracion);
    EXPECT_EQ(periodos, cubiertos);
    EXPECT_TRUE(testsupport::CheckNoClashesByClockTime());
    EXPECT_TRUE(testsupport::CheckPeriodTablesInOrder());
  }
}
