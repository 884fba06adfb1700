// Half-hour mode switched in the general parameters (the dialog's OK,
// AceptarParametros as TFormParaGen::BOKClick calls it) with a timetable in
// memory: the session records take the new unit at the OK, so that whatever
// runs next (a save, a generation run, a paste, a split) reads a mode and
// records that agree, and a saved document opens with the mode the user
// chose and every lesson at the same clock time.
//
// The saved file is judged by the program's own parser and by a count of
// its records written here: every ring a closed cycle, every placed member
// where its ring's first cell and its offset put it, every record of a line
// one time unit of the mode its header states. The switch keeps every
// lesson at its time with its people and room, a connection's layout going
// over to the new unit whatever its shape, or names before anything is kept
// the lessons it cannot keep, and Cancelar leaves the document as it was.
// A random sequence of what a user does around the switch over the six
// shapes of the features school (runs, hand moves, splits, new and deleted
// hours, merges with an earlier state of the timetable in either mode,
// rebuilds, one over unchanged data with the records in another order, a
// connection line's teacher changed or exchanged, '½' taken out of the
// lines) checks that after every switch, and that a switch made back at
// once gives every lesson back, and saves and reopens now and then.
//
// TESALUMA_SEMILLA_MEDIAS sets the random sequence's seed (added to the
// shape's number), TESALUMA_PASOS_MEDIAS its steps per shape.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "editors/core/data_validation.h"
#include "editors/core/line_validation.h"
#include "generation/change_viewer.h"
#include "generation/core/run_start.h"
#include "generation/engine/advanced_search.h"
#include "generation/engine/combinations.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/manual_placement.h"
#include "generation/engine/member_test.h"
#include "generation/engine/move_analysis.h"
#include "generation/engine/run_loops.h"
#include "interchange/core/timetable_merge.h"
#include "model/data_check.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_agreement.h"
#include "model/session_creation.h"
#include "model/session_regeneration.h"
#include "model/solution_canonical.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/modal.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/grid_shape.h"
#include "shell/core/settings_file.h"
#include "support/connection_grids.h"
#include "support/frame_rooms.h"
#include "support/fresh_process.h"
#include "support/generation_run.h"
#include "support/occupancy_check.h"
#include "support/rebuild_check.h"
#include "support/search_control.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/core/session_exchange.h"
#include "views/core/view_state.h"
#include "views/room_choice.h"
#include "views/view_fixture.h"
#include "views/view_services.h"

using namespace model;
using testsupport::FeaturesVariant;

namespace {

// --- What the records must be, counted here from the records alone --------

// A period's start and length in minutes, from its texts ("hh:mm", minutes).
std::pair<int, int> Periodo(const TFranjaMarco& f) {
  const std::string inicio(f.Inicio.Texto, std::min<size_t>(f.Inicio.Longitud, sizeof f.Inicio.Texto));
  const std::string duracion(f.Duracion.Texto, strnlen(f.Duracion.Texto, sizeof f.Duracion.Texto));
  if (inicio.size() != 5) return {-1, 0};
  return {std::atoi(inicio.substr(0, 2).c_str()) * 60 + std::atoi(inicio.substr(3, 2).c_str()),
          duracion.empty() ? 60 : std::atoi(duracion.c_str())};
}

// The records of a timetable as a document holds them: the sessions, the
// header's half-hour mode and grid, the number of lines.
struct Registros {
  std::vector<TSesion> sesiones;
  int medias = 0, dias = 0, horas = 0, lineas = 0;
};

Registros RegistrosEnMemoria() {
  Registros r;
  r.sesiones.assign(Sesiones, Sesiones + UltimaSesion + 1);
  r.medias = MediasHoras;
  r.dias = NumDias;
  r.horas = NumHoras;
  r.lineas = NumLineasAsig;
  return r;
}

bool DeLinea(const Registros& r, const TSesion& x) { return x.Linea >= 0 && x.Linea < r.lineas; }

// Every ring whole and every record in the unit the mode states: each
// record the next member of exactly one record, every chain coming back to
// where it started; each record of a line one time unit long (one cell in
// half-hour mode, two in whole hours, there starting on a whole hour) and
// inside the week; the members of a line in a ring all placed or none, the
// placed ones where one first cell and their offsets (block offset and
// ordinal, in time units) put them, on one day.
::testing::AssertionResult Concuerdan(const Registros& r) {
  const int n = static_cast<int>(r.sesiones.size());
  const int u = r.medias ? 1 : 2, dia = 2 * r.horas, semana = r.dias * dia;
  std::vector<std::string> fallos;
  auto fallo = [&](int s, const std::string& que) {
    if (fallos.size() < 6) fallos.push_back("record " + std::to_string(s) + ": " + que);
    else fallos.resize(7, "...");
  };
  auto resultado = [&] {
    if (fallos.empty()) return ::testing::AssertionSuccess();
    auto a = ::testing::AssertionFailure();
    for (const std::string& f : fallos) a << f << "\n";
    return a;
  };
  std::vector<int> entradas(static_cast<size_t>(n), 0);
  for (int s = 0; s < n; ++s) {
    const int sig = r.sesiones[s].Siguiente;
    if (sig < 0 || sig >= n) {
      fallo(s, "next member " + std::to_string(sig) + " outside the table");
      continue;
    }
    ++entradas[static_cast<size_t>(sig)];
  }
  for (int s = 0; s < n; ++s)
    if (entradas[static_cast<size_t>(s)] != 1) fallo(s, "the next member of " + std::to_string(entradas[s]) + " records");
  if (!fallos.empty()) return resultado();
  for (int s = 0; s < n; ++s) {
    const TSesion& x = r.sesiones[s];
    if (!DeLinea(r, x)) continue;
    if (x.Longitud != u)
      fallo(s, "length " + std::to_string(x.Longitud) + " in " + (r.medias ? "half-hour" : "whole-hour") + " mode");
    if (x.Celda >= 0 && (x.Celda + x.Longitud > semana || x.Celda % u != 0))
      fallo(s, "at cell " + std::to_string(x.Celda) + " in " + (r.medias ? "half-hour" : "whole-hour") + " mode");
  }
  for (int s = 0; s < n; ++s) {
    // Each ring once, from its smallest member.
    std::vector<int> miembros{s};
    bool menor = true;
    for (int m = r.sesiones[s].Siguiente; m != s && menor; m = r.sesiones[m].Siguiente) {
      menor = m > s;
      miembros.push_back(m);
    }
    if (!menor) continue;
    int colocados = 0, deLinea = 0, base = 0;
    bool mismaBase = true;
    for (int m : miembros) {
      const TSesion& x = r.sesiones[m];
      if (!DeLinea(r, x)) continue;
      ++deLinea;
      if (x.Celda < 0) continue;
      const int b = x.Celda - (x.DesplBloque + x.Ordinal) * u;
      if (colocados++ == 0) base = b;
      mismaBase = mismaBase && b == base && x.Celda / dia == base / dia;
    }
    if (colocados != 0 && colocados != deLinea)
      fallo(s, "ring with " + std::to_string(colocados) + " of " + std::to_string(deLinea) + " members placed");
    else if (!mismaBase)
      fallo(s, "ring whose members are not where its first cell and their offsets put them");
  }
  return resultado();
}

// The lessons by clock time: for each line, day and frame the periods its
// placed records cover, periods that meet joined (whole hours and their two
// halves compare equal).
using Reloj = std::vector<std::tuple<int, int, int, int, int>>;  // line, frame, day, from, to
Reloj PorReloj(const Registros& r, const TFranjaMarco (&franjas)[NumMarcos][FranjasPorMarco]) {
  Reloj v;
  for (const TSesion& x : r.sesiones) {
    if (!DeLinea(r, x) || x.Celda < 0) continue;
    const auto [inicio, duracion] = Periodo(franjas[x.Marco][x.Celda % (2 * r.horas)]);
    v.emplace_back(x.Linea, x.Marco, x.Celda / (2 * r.horas), inicio, inicio + duracion);
  }
  std::sort(v.begin(), v.end());
  Reloj juntos;
  for (const auto& p : v) {
    if (!juntos.empty()) {
      auto& [l, m, d, desde, hasta] = juntos.back();
      if (l == std::get<0>(p) && m == std::get<1>(p) && d == std::get<2>(p) && hasta == std::get<3>(p)) {
        hasta = std::get<4>(p);
        continue;
      }
    }
    juntos.push_back(p);
  }
  return juntos;
}
Reloj PorReloj() { return PorReloj(RegistrosEnMemoria(), FranjasMarco); }

std::string MostrarMedias(const Reloj& v) {
  std::string t;
  for (const auto& [l, m, d, desde, hasta] : v)
    t += " " + std::to_string(l) + "/" + std::to_string(m) + "@" + std::to_string(d) + ":" + std::to_string(desde) +
         "-" + std::to_string(hasta);
  return t;
}

// The hours of the day as the tables give them: each frame's rows of the
// hours in whole-hour mode, of every half in half-hour mode.
std::vector<std::pair<int, int>> Horas() {
  std::vector<std::pair<int, int>> v;
  for (int m = 0; m < (DosMarcos ? 2 : 1); ++m)
    for (int k = 0; k < 2 * NumHoras; k += MediasHoras ? 1 : 2) v.push_back(Periodo(FranjasMarco[m][k]));
  return v;
}

// The settings a document carries that the sequence touches.
std::vector<int> Ajustes() {
  return {MediasHoras, DosMarcos, NumDias, NumHoras, Cortes[0], MaxHorasDia, MinHorasDia};
}

// Half-hour mode switched as the general parameters' OK does it.
int Cambiar(bool medias) {
  shell::TEntradasParametros e = shell::LeerParametros();
  e.MediasHoras = medias;
  return shell::AceptarParametros(e);
}

// Two timetables merged into the open document as the merge's command does
// it, both beginning at the first hour, the question a mix of whole-hour
// and half-hour timetables asks answered yes; the period tables then cover
// the merged day.
int Combinar(const std::string& primero, const std::string& segundo, platform::RecordingUi& ui) {
  interchange::TFusionHorarios fusion;
  fusion.HorariosLeidos = 2;
  fusion.ComienzoHorario1 = fusion.ComienzoHorario2 = 1;
  ui.answers = {platform::Answer::Yes};
  const int r = fusion.FundirImagenes(primero, segundo, "uno.dat", "dos.dat");
  ui.answers.clear();
  if (r == 1) shell::CubrirFormaDocumento();
  HaySolucion = 1;
  return r;
}

// The switch runs on schools whose data pass validation, with validation
// on, as the program runs it.
class HalfHourSwitchTest : public testsupport::RunViewTest {
 protected:
  void SetUp() override {
    RunViewTest::SetUp();
    editors::ValidacionActiva = 1;
  }

  void IdaYVueltaSinPerder(const std::vector<testsupport::ClockLesson>& lecciones,
                           const std::vector<testsupport::PlacedLesson>& registros);
  // A school of shape v whose flexible connection's two lines share a
  // teacher, laid out and placed ("Poner todas") in half hours or not.
  testsupport::FeaturesSchool EscuelaFlexibleDeUnProfesor(FeaturesVariant v, bool medias);

  // A features school with its period tables and its sessions generated
  // ("Poner todas"), the document named.
  testsupport::FeaturesSchool Escuela(FeaturesVariant v) {
    const testsupport::FeaturesSchool f = testsupport::BuildValidFeaturesSchool(v);
    testsupport::FillFeaturesPeriods(v);
    shell::PartirHoras(FranjasMarco, NumHoras, MediasHoras != 0);
    shell::CubrirFormaDocumento();
    EXPECT_EQ(1, testsupport::BuildSessionsFromLines());
    HaySolucion = 1;
    views::InstalarEdicionManual();
    generation::InstalarVisorCambios();
    shell::FijarArchivoActual(documento);
    Generar();
    return f;
  }
  // The school of that shape with its timetable, antes done to it before
  // its timetable is made (which is then made again), despues after (then
  // rebuilt).
  testsupport::FeaturesSchool Escuela(FeaturesVariant v,
                                      const std::function<void(const testsupport::FeaturesSchool&)>& antes,
                                      const std::function<void(const testsupport::FeaturesSchool&)>& despues) {
    const testsupport::FeaturesSchool f = Escuela(v);
    if (antes) {
      antes(f);
      Generar();
    }
    if (despues) {
      despues(f);
      EXPECT_EQ(1, RegenerarSesiones());
    }
    return f;
  }
  // "Poner todas" from a fresh table of sessions, as the generation dialog
  // starts it.
  void Generar() {
    VaciarSolucion(1);
    ASSERT_EQ(1, OrganizarLineas());
    ASSERT_EQ(1, CrearSesiones());
    HaySolucion = 1;
    views::VaciarListaPermutacion();
    generation::RecordarAula = -1;
    testsupport::ResetRun();
    generation::ModoGeneracion = "PonerTodas";
    testsupport::RunWithResumes(generation::BuclePonerTodas, 5);
  }

  // The document saved, checked by the program's parser and by the count
  // above, and opened again: it comes back with the same mode, settings,
  // hours and lessons by clock time, and agrees with itself.
  void GuardarYAbrir(const std::string& donde = {}) {
    SCOPED_TRACE(donde);
    const Reloj reloj = PorReloj();
    const auto horas = Horas();
    const auto ajustes = Ajustes();
    ASSERT_EQ(1, shell::GuardarHorario(documento.c_str()));
    shell::TResultadoLectura resultado;
    std::string motivo;
    const auto bytes = shell::LeerArchivoDocumento(documento, resultado, motivo);
    ASSERT_TRUE(bytes) << motivo;
    shell::TDocumentoLeido d;
    ASSERT_EQ(shell::TResultadoLectura::Correcto, shell::AnalizarDocumento(*bytes, d, motivo)) << motivo;
    Registros archivo{{d.sesiones.begin(), d.sesiones.end()}, d.valores[shell::HMediasHoras], d.valores[shell::HDias], d.valores[shell::HHoras],
                      d.valores[shell::HLineas]};
    ASSERT_TRUE(Concuerdan(archivo)) << "in the saved file";
    ui->boxes.clear();
    ASSERT_EQ(1, shell::LeerHorario(documento.c_str(), &motivo)) << motivo;
    EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    EXPECT_EQ(ajustes, Ajustes());
    EXPECT_EQ(horas, Horas());
    EXPECT_EQ(reloj, PorReloj()) << "saved:" << MostrarMedias(reloj) << "\nopened:" << MostrarMedias(PorReloj());
    EXPECT_TRUE(Concuerdan(RegistrosEnMemoria())) << "after opening";
    EXPECT_TRUE(testsupport::CheckOccupancy());
    EXPECT_TRUE(testsupport::CheckNoClashesByClockTime());
    EXPECT_TRUE(testsupport::CheckPeriodTablesInOrder());
    HaySolucion = 1;
  }

  // The timetable's invariants after a step.
  static ::testing::AssertionResult Entero() {
    if (auto r = Concuerdan(RegistrosEnMemoria()); !r) return r;
    if (auto r = testsupport::CheckOccupancy(); !r) return r;
    if (auto r = testsupport::CheckMembersOnTheirRingsDay(); !r) return r;
    if (auto r = testsupport::CheckUseCounters(); !r) return r;
    return testsupport::CheckNoClashesByClockTime();
  }

  std::string documento = dir.file("horario.DAT");
};

// The first member of a placed ring of line l.
int AnilloColocado(int l) {
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == l && Sesiones[s].Celda >= 0 && BuscarPrimerMiembro(s) == s) return s;
  return -1;
}

// A text with each run of blanks made one blank, as a message box lists a
// lesson (the change viewer's columns closed up).
std::string Junto(const std::string& t) {
  std::string r;
  for (char c : t)
    if (c != ' ' || r.empty() || r.back() != ' ') r += c;
  return r;
}

// How the question before a switch names a lesson: by the first member of
// its session, its description and its day and hour as the change viewer
// writes them, closed up, with the subject, group, teacher and room its
// line gives it now (a line given another teacher and not rebuilt since
// names the new one).
std::string NombreEnPregunta(const TSesion& x) {
  TSesion y = x;
  if (const TLineaAsig* l = AccederLineaAsig(x.Linea); l && l->Id != SinValor) {
    y.NombreAsig = l->IndNombreAsig;
    y.Grupo = l->IndGrupo;
    y.Profesor = l->IndProfesor;
    y.Aula = l->IndAula;
  }
  return Junto(" - " + generation::DescribirSesionBreve(y) + " " + generation::TextoDiaHora(y.Celda));
}

// A placed lesson: the records of one session, and the name the question
// before a switch gives it.
struct Leccion {
  std::vector<TSesion> registros;
  std::string nombre;
};
std::vector<Leccion> LeccionesNombradas() {
  const int u = 2 - MediasHoras;
  std::map<std::pair<int, int>, Leccion> sesiones;  // by line and first cell
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (x.Celda < 0 || !LineaDeSesionValida(x.Linea)) continue;
    Leccion& l = sesiones[{x.Linea, x.Celda - x.Ordinal * u}];
    l.registros.push_back(x);
    if (x.Ordinal == 0) l.nombre = NombreEnPregunta(x);
  }
  std::vector<Leccion> v;
  for (auto& [clave, l] : sesiones) v.push_back(std::move(l));
  return v;
}

// Whether each lesson is still placed over the cells it covered, on its
// line with its group, teacher and room at each of them (a whole hour or
// its two halves), or was named in texto (the question before the change),
// and not both. A line given another teacher since its sessions were built
// gives its lessons that teacher.
::testing::AssertionResult SiguenONombradas(const std::vector<Leccion>& antes, const std::string& texto) {
  auto sigue = [](const TSesion& x) {
    for (int c = x.Celda; c < x.Celda + x.Longitud; ++c) {
      bool cubierta = false;
      for (int s = 0; s <= UltimaSesion && !cubierta; ++s) {
        const TSesion& y = Sesiones[s];
        const int profesor = ObtenerProfesorSesion(y);
        cubierta = y.Linea == x.Linea && y.Celda >= 0 && y.Celda <= c && c < y.Celda + y.Longitud &&
                   ObtenerGrupoSesion(y) == ObtenerGrupoSesion(x) &&
                   (profesor == ObtenerProfesorSesion(x) || profesor == LineasAsig[y.Linea].IndProfesor) &&
                   ObtenerAulaSesion(y) == ObtenerAulaSesion(x);
      }
      if (!cubierta) return false;
    }
    return true;
  };
  std::string fallos;
  for (const Leccion& l : antes) {
    const bool queda = std::all_of(l.registros.begin(), l.registros.end(), sigue);
    const bool nombrada = !l.nombre.empty() && (texto + "\n").find(l.nombre + "\n") != std::string::npos;
    if (queda == nombrada) fallos += "\n" + l.nombre + (queda ? " stayed and was named" : " went unnamed");
  }
  if (fallos.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fallos << "\nthe question:\n" << texto;
}

}  // namespace

// Half hours switched off after the timetable was made in half hours (by a
// run, or by the rebuild that switching on brings): the OK joins the records
// into whole hours, so the saved file's header and records agree, and it
// opens in whole hours with every lesson where it was.
TEST_F(HalfHourSwitchTest, SwitchedOffTheSavedDocumentHoldsWholeHours) {
  for (bool generar : {false, true}) {
    SCOPED_TRACE(generar ? "generated in half hours" : "rebuilt in half hours");
    Escuela(FeaturesVariant::TwoFrames);
    const Reloj enteras = PorReloj();
    const auto horas = Horas();
    ASSERT_EQ(shell::ResultadoOK, Cambiar(true));
    EXPECT_TRUE(Entero()) << "after switching on";
    if (generar) Generar();
    else ASSERT_EQ(1, RegenerarSesiones());
    ASSERT_NO_FATAL_FAILURE(GuardarYAbrir("in half hours"));
    const Reloj medias = PorReloj();
    if (!generar) EXPECT_EQ(enteras, medias);
    // A run in half hours may give the two halves of an hour of a two-room
    // lesson two rooms, which a whole-hour record cannot hold: such a
    // lesson is named in the question, answered Aceptar, and goes. Every
    // other lesson keeps its time, people and room.
    const std::vector<Leccion> lecciones = LeccionesNombradas();
    ui->boxes.clear();
    ui->answers = {platform::Answer::Ok};
    ASSERT_EQ(shell::ResultadoOK, Cambiar(false)) << (ui->boxes.empty() ? "" : ui->boxes[0].text);
    ui->answers.clear();
    if (!generar) EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
    EXPECT_TRUE(SiguenONombradas(lecciones, ui->boxes.empty() ? "" : ui->boxes[0].text));
    EXPECT_EQ(0, MediasHoras);
    EXPECT_TRUE(Entero()) << "after switching off";
    if (!generar) EXPECT_EQ(medias, PorReloj());
    ASSERT_NO_FATAL_FAILURE(GuardarYAbrir("switched off"));
    EXPECT_EQ(0, MediasHoras);
    EXPECT_EQ(horas, Horas());
  }
}

// A '½' typed into a line while a whole-hour timetable is in memory: the
// validation the data-entry frame runs on the lines puts the document in
// half hours as the parameters' OK does, with the period tables split and
// the records rebuilt in halves. Before, it set the mode alone, and a save
// wrote whole-hour records under a half-hour header.
TEST_F(HalfHourSwitchTest, AHalfHourLineValidatedSplitsTheTimetableWithTheMode) {
  Escuela(FeaturesVariant::Plain);
  ASSERT_EQ(0, MediasHoras);
  // A line of three hours taught as two sessions of an hour and a half; its
  // rings are new, every other lesson keeps its clock time.
  const int cie = 3;
  ASSERT_STREQ("21", LineasAsig[cie].SESI);
  auto otras = [&] {
    Reloj v = PorReloj();
    std::erase_if(v, [&](const auto& p) { return std::get<0>(p) == cie; });
    return v;
  };
  const Reloj enteras = otras();
  std::strcpy(LineasAsig[cie].SESI, "1\xBD" "1\xBD");
  editors::ValidarLineasAsig();
  EXPECT_EQ(1, MediasHoras);
  EXPECT_TRUE(Entero()) << "after validating";
  EXPECT_EQ(enteras, otras());
  ASSERT_NO_FATAL_FAILURE(GuardarYAbrir("a half-hour line"));
  EXPECT_EQ(1, MediasHoras);
  EXPECT_EQ(enteras, otras());
}

// Half hours switched off, then a run that goes on without rebuilding the
// sessions (the dialog's Generar of a run already started): it places
// records of the mode in force, inside the week and without clashes.
TEST_F(HalfHourSwitchTest, SwitchedOffARunPlacesWholeHours) {
  for (FeaturesVariant v : {FeaturesVariant::Plain, FeaturesVariant::TwoFrames}) {
    SCOPED_TRACE(static_cast<int>(v));
    Escuela(v);
    ASSERT_EQ(shell::ResultadoOK, Cambiar(true));
    Generar();
    // Lessons whose halves of an hour the run put in two rooms go.
    ui->answers = {platform::Answer::Ok};
    ASSERT_EQ(shell::ResultadoOK, Cambiar(false));
    ui->answers.clear();
    // A third of the rings taken off, for the run to place again.
    int quitados = 0;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Celda >= 0 && BuscarPrimerMiembro(s) == s && s % 3 == 0) {
        QuitarSesion(s);
        ++quitados;
      }
    ASSERT_GT(quitados, 3);
    RecontarUsosAsigProf();
    testsupport::ResetRun();
    generation::ModoGeneracion = "PonerNoColocadas";
    generation::SesionEnCurso = UltimaSesion;
    testsupport::RunWithResumes(generation::BuclePonerNoColocadas, 3);
    EXPECT_TRUE(Entero());
    EXPECT_TRUE(testsupport::CheckUseCounters());
  }
}

// Half hours switched on, then a two-hour lesson cut and pasted back where
// it was: its halves follow each other half an hour apart, and splitting it
// leaves four half-hour rings on four cells.
TEST_F(HalfHourSwitchTest, SwitchedOnATwoHourLessonPastedBackSplitsIntoItsHalves) {
  const testsupport::FeaturesSchool f = Escuela(FeaturesVariant::Plain);
  int linea = -1;
  for (int l : f.tiny.lineas)
    if (std::strcmp(LineasAsig[l].SESI, "2") == 0) linea = l;
  ASSERT_GE(linea, 0);
  ASSERT_EQ(shell::ResultadoOK, Cambiar(true));
  const int s = AnilloColocado(linea);
  ASSERT_GE(s, 0);
  const int celda = Sesiones[s].Celda;
  const Reloj antes = PorReloj();
  // The change viewer, shown for a rule the generated place breaks, is
  // answered "Poner".
  platform::ScopedModalDriver driver([](QDialog& d) {
    auto* v = qobject_cast<generation::TFormVerCambios*>(&d);
    if (!v) ADD_FAILURE() << "the paste back showed " << d.objectName().toStdString();
    (v ? v->BPoner : nullptr)->click();
    return d.result();
  });
  QuitarSesion(s);
  RecontarUsosAsigProf();
  generation::ValorarEstadoActual();
  generation::VaciarCombinaciones(1);
  SesionEditada = SesionCopiada = s;
  TextoCopiado.Celda = -1;
  generation::PegarSesion(DiaDeCelda(celda), FranjaDeCelda(celda));
  ASSERT_EQ(celda, Sesiones[s].Celda);
  EXPECT_TRUE(Entero()) << "after the paste";
  EXPECT_EQ(antes, PorReloj());
  DisgregarSesion(s);
  EXPECT_TRUE(Entero()) << "after the split";
  EXPECT_EQ(antes, PorReloj());
  std::vector<int> celdas;
  for (int m = 0; m <= UltimaSesion; ++m)
    if (Sesiones[m].Linea == linea && Sesiones[m].Celda >= celda && Sesiones[m].Celda < celda + 4)
      celdas.push_back(Sesiones[m].Celda);
  std::sort(celdas.begin(), celdas.end());
  EXPECT_EQ((std::vector<int>{celda, celda + 1, celda + 2, celda + 3}), celdas);
}

// A timetable in whole hours merged with the same one in half hours, either
// way round: the merged document is in half hours, its period tables split
// into halves and every record one half hour (the whole-hour file's records
// split, each placed one at its hour), so that moving an hour, saving and
// opening keep every lesson where it was.
TEST_F(HalfHourSwitchTest, AMergeOfWholeAndHalfHoursHoldsHalfHourRecordsAndTables) {
  for (bool enterasPrimero : {false, true}) {
    SCOPED_TRACE(enterasPrimero ? "whole hours first" : "half hours first");
    Escuela(FeaturesVariant::Plain);
    const std::string enteras = shell::ImagenDocumento();
    ASSERT_EQ(shell::ResultadoOK, Cambiar(true));
    const std::string medias = shell::ImagenDocumento();
    // The open document in the mode of the first file.
    if (enterasPrimero) ASSERT_EQ(shell::ResultadoOK, Cambiar(false));
    ASSERT_EQ(1, enterasPrimero ? Combinar(enteras, medias, ui.recorder) : Combinar(medias, enteras, ui.recorder));
    EXPECT_EQ(1, MediasHoras);
    EXPECT_TRUE(testsupport::CheckPeriodTablesInOrder());
    EXPECT_TRUE(Entero()) << "after the merge";
    ASSERT_NO_FATAL_FAILURE(GuardarYAbrir("merged"));
    views::VaciarListaPermutacion();
    shell::InsertarHora(0);
    shell::AjustarHorasVistas();
    EXPECT_TRUE(Entero()) << "after a new first hour";
    ASSERT_NO_FATAL_FAILURE(GuardarYAbrir("a new first hour"));
  }
}

// Two states of the features school, each saved by the program, merged as
// the merge's command does it (the random sequence of the switch met them):
// the second holds the pieces of a flexible block split member by member
// that the first lays out in one row. What the merge leaves is what a
// rebuild keeps, in this process and in a new one that opens the saved
// file. The merge's rebuild made one ring of the pieces of two lines placed
// at the same cells, which the next rebuild took off.
TEST_F(HalfHourSwitchTest, AMergeLeavesWhatARebuildKeeps) {
  Escuela(FeaturesVariant::Plain);
  auto leer = [](const char* nombre) {
    return testsupport::ReadFile(std::string(TESALUMA_FIXTURES) + "/documents/" + nombre);
  };
  const std::string primero = leer("merge_flexible_split_first.DAT");
  const std::string segundo = leer("merge_flexible_split_second.DAT");
  ASSERT_FALSE(primero.empty() || segundo.empty());
  ASSERT_EQ(1, Combinar(primero, segundo, ui.recorder));
  EXPECT_TRUE(testsupport::CheckAFreshProcessPreparesItTheSame());
  EXPECT_TRUE(testsupport::CheckRebuildsMoveNothing(true));
}

namespace {

// What a refused switch must leave as it was: the mode, the hours, every
// session record and the connection grids.
struct Documento {
  int medias;
  std::vector<std::pair<int, int>> horas;
  std::vector<std::tuple<int, int, int, int, int, int>> sesiones;  // line, cell, length, next, ordinal, column
  std::vector<std::vector<testsupport::ConnectionCell>> rejillas;
  bool operator==(const Documento&) const = default;
};
Documento FotoMedias() {
  Documento d{MediasHoras, Horas(), {}, {}};
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    d.sesiones.emplace_back(x.Linea, x.Celda, x.Longitud, x.Siguiente, x.Ordinal, x.ColumnaConexion);
  }
  for (int k = 0; k < MaxConexiones; ++k) {
    const TConexion& c = Conexiones[k];
    d.rejillas.push_back(testsupport::ConnectionCells(k, (c.Filas + 1) * c.Columnas + 1));
  }
  return d;
}

// What differs between two states, for a failure's message: the mode, the
// hours, the session records (index: line, cell, length, next, ordinal,
// column) and the grids' cells.
std::string Diferencias(const Documento& a, const Documento& b) {
  std::string t;
  if (a.medias != b.medias) t += "\n  half hours " + std::to_string(a.medias) + " / " + std::to_string(b.medias);
  if (a.horas != b.horas) t += "\n  the hours differ";
  if (a.sesiones.size() != b.sesiones.size())
    t += "\n  " + std::to_string(a.sesiones.size()) + " / " + std::to_string(b.sesiones.size()) + " records";
  for (size_t i = 0; i < std::min(a.sesiones.size(), b.sesiones.size()); ++i)
    if (a.sesiones[i] != b.sesiones[i]) {
      auto texto = [](const auto& x) {
        const auto& [linea, celda, longitud, siguiente, ordinal, columna] = x;
        return std::to_string(linea) + "@" + std::to_string(celda) + " len " + std::to_string(longitud) + " next " +
               std::to_string(siguiente) + " ord " + std::to_string(ordinal) + " col " + std::to_string(columna);
      };
      t += "\n  record " + std::to_string(i) + ": " + texto(a.sesiones[i]) + " / " + texto(b.sesiones[i]);
    }
  for (size_t k = 0; k < std::min(a.rejillas.size(), b.rejillas.size()); ++k) {
    if (a.rejillas[k] == b.rejillas[k]) continue;
    t += "\n  connection " + std::to_string(k) + ":";
    for (size_t i = 0; i < std::max(a.rejillas[k].size(), b.rejillas[k].size()); ++i) {
      auto celda = [i](const std::vector<testsupport::ConnectionCell>& v) {
        if (i >= v.size()) return std::string("none");
        const auto& [linea, longitud, ordinal, partes, despl, conexion, id, valor, sesion] = v[i];
        return "line " + std::to_string(linea) + " len " + std::to_string(longitud) + " ord " +
               std::to_string(ordinal) + " np " + std::to_string(partes) + " offset " + std::to_string(despl) +
               " id " + std::to_string(id) + " value " + std::to_string(valor) + " session " + std::to_string(sesion);
      };
      if (celda(a.rejillas[k]) != celda(b.rejillas[k]))
        t += "\n    cell " + std::to_string(i) + ": " + celda(a.rejillas[k]) + " / " + celda(b.rejillas[k]);
    }
  }
  return t;
}


}  // namespace

// A switch that cannot be applied is refused with a message and changes
// nothing: half hours switched off while a lesson's halves stand apart (the
// message names it), and switched on while the data check fails (the
// sessions cannot be rebuilt in half hours).
TEST_F(HalfHourSwitchTest, ASwitchThatCannotBeAppliedChangesNothing) {
  {
    SCOPED_TRACE("the halves of a one-hour lesson apart");
    const testsupport::FeaturesSchool f = Escuela(FeaturesVariant::Plain);
    ASSERT_EQ(shell::ResultadoOK, Cambiar(true));
    const int linea = f.tiny.lineas[0];  // MAT 1A, four lessons of one hour
    const int s = AnilloColocado(linea);
    ASSERT_GE(s, 0);
    const int segunda = Sesiones[s].Siguiente;
    ASSERT_NE(s, segunda);
    DisgregarSesion(s);
    ASSERT_EQ(segunda, Sesiones[segunda].Siguiente);
    // The second half moved to the start of an hour of another day.
    QuitarSesion(segunda);
    bool puesta = false;
    for (int c = 0; c < 2 * NumDias * NumHoras && !puesta; c += 2) {
      if (DiaDeCelda(c) == DiaDeCelda(Sesiones[s].Celda)) continue;
      ColocarSesion(segunda, c);
      puesta = AnilloEntero(segunda);
      if (!puesta) QuitarSesion(segunda);
    }
    ASSERT_TRUE(puesta);
    RecontarUsosAsigProf();
    const Documento antes = FotoMedias();
    ui->boxes.clear();
    EXPECT_EQ(shell::ResultadoCancelar, Cambiar(false));
    EXPECT_TRUE(antes == FotoMedias());
    ASSERT_EQ(1u, ui->boxes.size());
    EXPECT_NE(std::string::npos, ui->boxes[0].text.find("sesiones puestas en medias horas"));
    // Either half is named.
    const std::string& texto = ui->boxes[0].text;
    EXPECT_TRUE(texto.find(shell::DescribirColocada(Sesiones[s])) != std::string::npos ||
                texto.find(shell::DescribirColocada(Sesiones[segunda])) != std::string::npos)
        << texto;
    EXPECT_TRUE(Entero());
  }
  {
    SCOPED_TRACE("a data check that fails");
    Escuela(FeaturesVariant::TwoFrames);
    testsupport::AddLine({.asig = "XX", .grupo = "1A", .prof = "PR1", .nhoras = "1", .sesi = "1"});
    HacerComprobaciones = 1;
    // The cell each grid has after its rows holds what a document read
    // from a file leaves there (the grid's last cell in the file, which
    // the writer writes back from there): the random sequence's seed
    // 9449602 came to a block number in it, and the refused switch, which
    // gave the grids back in new storage, left that cell empty.
    for (int k = 0; k < MaxConexiones; ++k)
      if (TConexion& c = Conexiones[k]; c.Rejilla && c.Filas > 0 && c.Columnas > 0)
        c.Rejilla[(c.Filas + 1) * c.Columnas].Longitud = 31;
    const Documento antes = FotoMedias();
    const std::string imagen = shell::ImagenDocumento();
    ui->boxes.clear();
    // Refused on the data's errors: the dialog sends the user to them.
    EXPECT_EQ(shell::ResultadoErroresDatos, Cambiar(true));
    EXPECT_TRUE(antes == FotoMedias()) << Diferencias(antes, FotoMedias());
    EXPECT_EQ(imagen, shell::ImagenDocumento()) << "the document's bytes";
    ASSERT_FALSE(ui->boxes.empty());
    EXPECT_NE(std::string::npos, ui->boxes.back().text.find("No se han podido rehacer las sesiones"));
    EXPECT_TRUE(Entero());
  }
}

namespace {

// The features school's flexible connection taught by one teacher: TEC 1B
// given TEC 1A's teacher PR1 (its text and, as the data-entry frame stores
// a row, its index), so that its layout lays the two lines apart, each in
// columns of its own.
void UnProfesorEnLaFlexible(const testsupport::FeaturesSchool& f) {
  TLineaAsig& tec1b = LineasAsig[f.lineasFlexible[1]];
  std::strcpy(tec1b.PROF, "PR1");
  tec1b.IndProfesor = LineasAsig[f.lineasFlexible[0]].IndProfesor;
}

testsupport::FeaturesSchool HalfHourSwitchTest::EscuelaFlexibleDeUnProfesor(FeaturesVariant v, bool medias) {
  const testsupport::FeaturesSchool f = testsupport::BuildValidFeaturesSchool(v);
  UnProfesorEnLaFlexible(f);
  testsupport::FillFeaturesPeriods(v);
  MediasHoras = medias;
  shell::PartirHoras(FranjasMarco, NumHoras, medias);
  shell::CubrirFormaDocumento();
  EXPECT_EQ(1, testsupport::BuildSessionsFromLines());
  HaySolucion = 1;
  views::InstalarEdicionManual();
  generation::InstalarVisorCambios();
  Generar();
  return f;
}

// The lessons of the lines given, placed, by the clock.
std::vector<testsupport::ClockLesson> LeccionesDe(const std::vector<int>& lineas) {
  std::vector<testsupport::ClockLesson> v = testsupport::ClockLessons();
  std::erase_if(v, [&](const testsupport::ClockLesson& l) {
    return std::find(lineas.begin(), lineas.end(), std::get<0>(l)) == lineas.end();
  });
  return v;
}

// The texts of the boxes shown since the last look, joined.
std::string Cajas(const platform::RecordingUi& ui) {
  std::string t;
  for (const auto& b : ui.boxes) t += b.text + "\n";
  return t;
}

}  // namespace

// Half hours switched on, then off: each switch says nothing and keeps
// every lesson at its time (lecciones), and off again gives back every
// placement as it was (registros).
void HalfHourSwitchTest::IdaYVueltaSinPerder(const std::vector<testsupport::ClockLesson>& lecciones,
                                             const std::vector<testsupport::PlacedLesson>& registros) {
  platform::RecordingUi& ui = this->ui.recorder;
  ui.boxes.clear();
  ASSERT_EQ(shell::ResultadoOK, Cambiar(true)) << Cajas(ui);
  EXPECT_EQ(1, MediasHoras);
  EXPECT_TRUE(ui.boxes.empty()) << Cajas(ui);
  EXPECT_EQ(lecciones, testsupport::ClockLessons())
      << testsupport::MissingClockLessons(lecciones, testsupport::ClockLessons());
  EXPECT_TRUE(testsupport::CheckAFreshProcessPreparesItTheSame()) << "switched on";
  EXPECT_TRUE(testsupport::CheckRebuildsMoveNothing(true));
  EXPECT_TRUE(Entero());
  ASSERT_EQ(shell::ResultadoOK, Cambiar(false)) << Cajas(ui);
  EXPECT_TRUE(ui.boxes.empty()) << Cajas(ui);
  EXPECT_EQ(lecciones, testsupport::ClockLessons());
  EXPECT_EQ(registros, testsupport::PlacedLessons());
  EXPECT_TRUE(testsupport::CheckAFreshProcessPreparesItTheSame()) << "switched off";
  EXPECT_TRUE(testsupport::CheckRebuildsMoveNothing(true));
  EXPECT_TRUE(Entero());
}

// A flexible connection whose two lines share a teacher is laid out with
// each line in columns of its own; given TEC 1B another teacher, the
// rebuild keeps that layout and every placed lesson. Half hours switched on
// then keep every lesson at its time, saying nothing, and switched off give
// back every placement as it was. The layout goes over to the other unit
// with its columns (each whole-hour column becomes its two halves, and two
// halves of one hour become its column again): laid out afresh in the new
// unit, the two lines stood in the same columns, no old ring had a new ring
// of its shape, and all eight placed cells were taken off, for good.
TEST_F(HalfHourSwitchTest, AFlexibleConnectionLaidApartKeepsItsLessonsThroughTheSwitchAndBack) {
  const testsupport::FeaturesSchool f = Escuela(FeaturesVariant::Plain);
  UnProfesorEnLaFlexible(f);
  Generar();
  std::strcpy(LineasAsig[f.lineasFlexible[1]].PROF, "PR2");
  ui->boxes.clear();
  ASSERT_EQ(1, RegenerarSesiones());
  EXPECT_TRUE(ui->boxes.empty()) << Cajas(ui.recorder);
  const auto tec = LeccionesDe(f.lineasFlexible);
  ASSERT_EQ(4u, tec.size()) << "the flexible connection is not all placed";
  IdaYVueltaSinPerder(testsupport::ClockLessons(), testsupport::PlacedLessons());
}

// A rebuild in half hours keeps a flexible connection's lessons when one of
// its lines is given another teacher, as a rebuild in whole hours does: the
// layout in force and the one the new data give differ only in the order
// of their columns and in the numbers of their sessions of several units,
// which name a session and are compared as such. Compared by their values,
// the layout in force was dropped in half hours, where every lesson of an
// hour is a session of two units, and its eight placed cells with it.
TEST_F(HalfHourSwitchTest, ATeacherChangeInAFlexibleConnectionKeepsItsLessonsInEitherUnit) {
  for (const bool medias : {false, true}) {
    SCOPED_TRACE(medias ? "half hours" : "whole hours");
    const testsupport::FeaturesSchool f = EscuelaFlexibleDeUnProfesor(FeaturesVariant::TwoFrames, medias);
    const auto tec = LeccionesDe(f.lineasFlexible);
    ASSERT_EQ(4u, tec.size()) << "the flexible connection is not all placed";
    const auto lecciones = testsupport::ClockLessons();
    // A new teacher, free at every hour.
    const int pr5 = testsupport::AddTeacher("PR5");
    std::strcpy(LineasAsig[f.lineasFlexible[1]].PROF, "PR5");
    ui->boxes.clear();
    ASSERT_EQ(1, RegenerarSesiones());
    EXPECT_TRUE(ui->boxes.empty()) << Cajas(ui.recorder);
    // The same lessons, TEC 1B's with its new teacher.
    auto esperadas = lecciones;
    for (auto& l : esperadas)
      if (std::get<0>(l) == f.lineasFlexible[1]) std::get<6>(l) = pr5;
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(esperadas, testsupport::ClockLessons())
        << testsupport::MissingClockLessons(esperadas, testsupport::ClockLessons());
    EXPECT_TRUE(testsupport::CheckRebuildsMoveNothing(true));
  }
}

namespace {

// A placed session of several hours of line l split: outside the flexible
// connections as the session panel's "Disgregar" splits it (the panel
// offers it there only), or (enLaFlexible) its block in a flexible
// connection member by member, as the structure editor splits a block that
// a new hour cuts.
void DisgregarBloque(int l, bool enLaFlexible) {
  int s = -1;
  for (int m = 0; m <= UltimaSesion && s < 0; ++m)
    if (Sesiones[m].Linea == l && Sesiones[m].Celda >= 0 && BuscarPrimerMiembro(m) == m &&
        Sesiones[m].Siguiente != m && (Sesiones[m].NConFlex != SinValor) == enLaFlexible)
      s = m;
  ASSERT_GE(s, 0) << "line " << l << " has no placed block";
  auto miembros = [&] {
    int n = 0;
    RecorrerAnillo(s, [&](int) { return ++n > 0; });
    return n;
  };
  const int antes = miembros();
  DisgregarSesion(s, enLaFlexible);
  ASSERT_LT(miembros(), antes) << "line " << l << "'s block was not split";
}

// A shape of a connection for the switch: the school it is in and what is
// done to the features school before its timetable is made (antes) and
// after (despues, then rebuilt).
struct FormaConexion {
  const char* nombre;
  FeaturesVariant escuela;
  std::function<void(const testsupport::FeaturesSchool&)> antes, despues;
  bool reconstruir = true;  // a rebuild after despues (else the switch comes straight after it)
};

std::vector<FormaConexion> FormasConexion() {
  auto bloques = [](int linea) {
    TLineaAsig& l = LineasAsig[linea];
    std::strcpy(l.SESI, "2");
    std::strcpy(l.SESICON, "2");
  };
  // A line of two two-hour blocks, one in the connection and one outside.
  auto bloquesFuera = [](int linea) {
    TLineaAsig& l = LineasAsig[linea];
    std::strcpy(l.NHORAS, "4");
    std::strcpy(l.SESI, "22");
    std::strcpy(l.SESICON, "2");
  };
  std::vector<FormaConexion> formas;
  for (FeaturesVariant v : {FeaturesVariant::Plain, FeaturesVariant::TwoFrames}) {
    formas.push_back({"a fixed connection", v, {}, {}});
    formas.push_back({"a fixed connection of two-hour blocks", v,
                      [=](const testsupport::FeaturesSchool& f) {
                        for (int l : f.lineasConexion) bloques(l);
                      },
                      {}});
    formas.push_back({"a flexible connection laid together", v, {}, {}});
    formas.push_back({"a flexible connection laid apart", v, UnProfesorEnLaFlexible, {}});
    formas.push_back({"a flexible connection laid apart, kept after a teacher change", v, UnProfesorEnLaFlexible,
                      [](const testsupport::FeaturesSchool& f) {
                        std::strcpy(LineasAsig[f.lineasFlexible[1]].PROF, "PR2");
                      }});
    formas.push_back({"a flexible connection of two-hour blocks laid apart", v,
                      [=](const testsupport::FeaturesSchool& f) {
                        UnProfesorEnLaFlexible(f);
                        for (int l : f.lineasFlexible) bloques(l);
                      },
                      {}});
    // Blocks split by hand: each of their hours a ring of its own, which
    // the switch carries to its two halves. A line of a flexible connection
    // with a two-hour block in it and one outside, either split; a fixed
    // connection's block is split column by column.
    for (const bool aparte : {false, true})
      for (const bool enLaFlexible : {false, true})
        formas.push_back({aparte ? (enLaFlexible ? "a flexible connection laid apart, its block split member by member"
                                                 : "a flexible connection laid apart, a line's block outside it split")
                                 : (enLaFlexible ? "a flexible connection laid together, its block split member by member"
                                                 : "a flexible connection laid together, a line's block outside it split"),
                          v,
                          [=](const testsupport::FeaturesSchool& f) {
                            if (aparte) UnProfesorEnLaFlexible(f);
                            for (int l : f.lineasFlexible) bloquesFuera(l);
                          },
                          [=](const testsupport::FeaturesSchool& f) {
                            DisgregarBloque(f.lineasFlexible[aparte ? 1 : 0], enLaFlexible);
                          }});
    formas.push_back({"a fixed connection of two-hour blocks, one block split", v,
                      [=](const testsupport::FeaturesSchool& f) {
                        for (int l : f.lineasConexion) bloques(l);
                      },
                      [](const testsupport::FeaturesSchool& f) { DisgregarBloque(f.lineasConexion[0], false); }});
    formas.push_back({"a fixed connection of two-hour blocks, one block split, not rebuilt", v,
                      [=](const testsupport::FeaturesSchool& f) {
                        for (int l : f.lineasConexion) bloques(l);
                      },
                      [](const testsupport::FeaturesSchool& f) { DisgregarBloque(f.lineasConexion[0], false); },
                      false});
    // A new hour in the middle of a fixed connection's block splits it
    // member by member, as the structure editor does.
    formas.push_back({"a fixed connection of two-hour blocks, one block a new hour cuts", v,
                      [=](const testsupport::FeaturesSchool& f) {
                        for (int l : f.lineasConexion) bloques(l);
                      },
                      [](const testsupport::FeaturesSchool& f) {
                        int celda = -1;
                        for (int m = 0; m <= UltimaSesion && celda < 0; ++m)
                          if (Sesiones[m].Linea == f.lineasConexion[0] && Sesiones[m].Celda >= 0 &&
                              BuscarPrimerMiembro(m) == m)
                            celda = Sesiones[m].Celda;
                        ASSERT_GE(celda, 0) << "the connection's block is not placed";
                        views::VaciarListaPermutacion();
                        shell::InsertarHora(FranjaDeCelda(celda) / 2 + 1);
                        shell::AjustarHorasVistas();
                      },
                      false});
  }
  return formas;
}

}  // namespace

// Half hours switched on and off over every shape of a connection (fixed or
// flexible, its lines laid apart or together, sessions of one hour or
// blocks of two, a block split by hand, one time frame or two): every
// lesson keeps its time, the switch asks nothing, a rebuild over the data
// as they are then moves nothing, and on and then off gives back every
// placement. A flexible connection's block split member by member went at
// the switch: the two halves of each piece lie in two columns of the new
// grid, and the rebuild looked for them side by side. After each switch a
// new process that reads the saved document, prepares its data in full and
// rebuilds finds it as it was: a fixed connection's split block kept the
// cells of one unsplit session, which that rebuild wrote back as the
// pieces.
TEST_F(HalfHourSwitchTest, TheSwitchKeepsEveryShapeOfAConnection) {
  for (const FormaConexion& forma : FormasConexion()) {
    SCOPED_TRACE(std::string(forma.nombre) + (forma.escuela == FeaturesVariant::TwoFrames ? ", two frames" : ""));
    const testsupport::FeaturesSchool f =
        Escuela(forma.escuela, forma.antes, forma.reconstruir ? forma.despues : nullptr);
    if (!forma.reconstruir) forma.despues(f);
    std::vector<int> conectadas = f.lineasConexion;
    conectadas.insert(conectadas.end(), f.lineasFlexible.begin(), f.lineasFlexible.end());
    ASSERT_GE(LeccionesDe(conectadas).size(), 4u) << "the connections are not placed";
    const auto lecciones = testsupport::ClockLessons();
    const auto registros = testsupport::PlacedLessons();
    IdaYVueltaSinPerder(lecciones, registros);
  }
}

// The documents below, written by the program's writer from the features
// school as the program takes it (its data pass validation), each laid out
// in its own unit: in whole hours with TEC 1B given TEC 1A's teacher, so
// that the flexible connection is laid apart, then given PR2 and rebuilt;
// in half hours over two frames, with no line of half hours, the two lines
// sharing a teacher. Written again with TESALUMA_WRITE_DOCUMENT_FIXTURES=1.
TEST_F(HalfHourSwitchTest, FlexibleApartDocumentsAreWrittenByTheProgram) {
  if (!std::getenv("TESALUMA_WRITE_DOCUMENT_FIXTURES")) GTEST_SKIP() << "writes the fixtures only when asked";
  for (const bool medias : {false, true}) {
    const std::string nombre =
        medias ? "flexible_apart_half_hours_two_frames.DAT" : "flexible_apart_whole_hours.DAT";
    SCOPED_TRACE(nombre);
    const FeaturesVariant v = medias ? FeaturesVariant::TwoFrames : FeaturesVariant::Plain;
    const testsupport::FeaturesSchool f = EscuelaFlexibleDeUnProfesor(v, medias);
    if (!medias) {
      std::strcpy(LineasAsig[f.lineasFlexible[1]].PROF, "PR2");
      ASSERT_EQ(1, RegenerarSesiones());
    }
    ASSERT_EQ(4u, LeccionesDe(f.lineasFlexible).size()) << "the flexible connection is not all placed";
    const std::string ruta = std::string(TESALUMA_FIXTURES) + "/documents/" + nombre;
    ASSERT_EQ(1, shell::GuardarHorario(ruta.c_str()));
    // The document alone: opened without its settings file, it takes the
    // default period tables, which are the ones it was made with.
    std::filesystem::remove(std::filesystem::path(ruta).replace_extension(".CFG"));
  }
}

// Documents saved with a flexible connection laid apart in their own unit
// (tests/fixtures/documents, above) open and switch as a document whose
// layout went over at a switch does: every lesson keeps its time, people
// and room or is named before it goes, in half hours a teacher change
// keeps them too, and back and forth again gives back every placement.
TEST_F(HalfHourSwitchTest, DocumentsSavedBeforeOpenAndSwitchTheSameWay) {
  for (const bool medias : {false, true}) {
    const std::string nombre =
        medias ? "flexible_apart_half_hours_two_frames.DAT" : "flexible_apart_whole_hours.DAT";
    SCOPED_TRACE(nombre);
    const std::string ruta = dir.file(nombre);
    std::filesystem::copy_file(std::string(TESALUMA_FIXTURES) + "/documents/" + nombre, ruta,
                               std::filesystem::copy_options::overwrite_existing);
    std::string motivo;
    ASSERT_EQ(1, shell::LeerHorario(ruta.c_str(), &motivo)) << motivo;
    HaySolucion = 1;
    ASSERT_EQ(medias ? 1 : 0, MediasHoras);
    const int tec1b = 13;
    ASSERT_STREQ("TEC", NombresAsig[LineasAsig[tec1b].IndNombreAsig].ABREV);
    ASSERT_STREQ(medias ? "PR1" : "PR2", LineasAsig[tec1b].PROF);
    ASSERT_EQ(4u, LeccionesDe({tec1b - 1, tec1b}).size());
    if (medias) {
      // TEC 1B given a new teacher, free at every hour.
      const auto lecciones = testsupport::ClockLessons();
      testsupport::AddTeacher("PR5");
      std::strcpy(LineasAsig[tec1b].PROF, "PR5");
      ui->boxes.clear();
      ASSERT_EQ(1, RegenerarSesiones());
      EXPECT_TRUE(ui->boxes.empty()) << Cajas(ui.recorder);
      EXPECT_EQ(4u, LeccionesDe({tec1b - 1, tec1b}).size());
      EXPECT_EQ(lecciones.size(), testsupport::ClockLessons().size());
    }
    // Every lesson keeps its time, people and room, nothing is asked, and
    // switched back, every lesson comes back as it was.
    const std::vector<Leccion> nombradas = LeccionesNombradas();
    ui->boxes.clear();
    ui->answers = {platform::Answer::Ok};
    ASSERT_EQ(shell::ResultadoOK, Cambiar(!medias)) << Cajas(ui.recorder);
    ui->answers.clear();
    const std::string pregunta = ui->boxes.empty() ? "" : ui->boxes[0].text;
    EXPECT_EQ("", pregunta);
    EXPECT_TRUE(SiguenONombradas(nombradas, pregunta));
    ASSERT_NO_FATAL_FAILURE(GuardarYAbrir("switched"));
    const auto lecciones = testsupport::ClockLessons();
    const auto registros = testsupport::PlacedLessons();
    for (const bool vuelta : {medias, !medias}) {
      ui->boxes.clear();
      ASSERT_EQ(shell::ResultadoOK, Cambiar(vuelta));
      EXPECT_TRUE(ui->boxes.empty()) << Cajas(ui.recorder);
      EXPECT_EQ(lecciones, testsupport::ClockLessons());
      EXPECT_TRUE(Entero());
    }
    EXPECT_EQ(registros, testsupport::PlacedLessons());
  }
}

namespace {

// The document as a switch refused at its question must leave it: what
// saving would write, the settings, the mode and whether the sessions stand
// as their data build them.
std::string Todo() {
  return shell::ImagenModelo() + shell::ImagenConfiguracionComparacion() + std::to_string(MediasHoras) +
         std::to_string(shell::SesionesActualizadas);
}

// The placed records of a line.
std::vector<TSesion> ColocadasDe(int linea) {
  std::vector<TSesion> v;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == linea && Sesiones[s].Celda >= 0) v.push_back(Sesiones[s]);
  return v;
}

}  // namespace

// A switch whose rebuild must take lessons off names each of them before
// anything is kept, as the change viewer names a lesson (subject, group,
// teacher, room, length, connection, day and hour; its columns closed up
// in the box), with the teacher its line now gives it, under its cause: a
// change of the data not yet rebuilt, or the new parameters. Cancelar
// leaves the document as it was and the dialog closes; Aceptar keeps the
// switch, and the lessons named are the ones taken off. Before, the switch
// took them off first and then said only that some sessions had been
// taken off.
TEST_F(HalfHourSwitchTest, ASwitchThatTakesLessonsOffNamesThemFirstAndCanBeCancelled) {
  struct Caso {
    const char* nombre;
    const char* cabecera;
    std::function<int(const testsupport::FeaturesSchool&)> preparar;  // the line that loses lessons
  };
  const Caso casos[] = {
      // A gap inside a block lasts one unit of the mode: an hour in whole
      // hours, half an hour in half hours. The connection's block of a
      // lesson and a gap is another block in half hours.
      {"a block with a gap", "Con los nuevos par\xE1metros estas sesiones no tienen sitio",
       [this](const testsupport::FeaturesSchool& f) {
         for (int l : f.lineasConexion) std::strcpy(LineasAsig[l].SESICON, "(1.1)");
         Generar();
         return f.lineasConexion[0];
       }},
      // TEC 1B given TEC 1A's teacher while they stand side by side, and no
      // rebuild since.
      {"a teacher change not rebuilt", "Con los cambios efectuados en los datos estas sesiones no tienen sitio",
       [](const testsupport::FeaturesSchool& f) {
         UnProfesorEnLaFlexible(f);
         shell::SesionesActualizadas = 0;
         return f.lineasFlexible[1];
       }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const testsupport::FeaturesSchool f = Escuela(FeaturesVariant::Plain);
    shell::SesionesActualizadas = 1;
    const int linea = caso.preparar(f);
    const std::vector<TSesion> suyas = ColocadasDe(linea);
    ASSERT_FALSE(suyas.empty());
    std::vector<std::string> nombres;
    for (const TSesion& x : suyas) nombres.push_back(NombreEnPregunta(x));
    const std::string antes = Todo();
    const Documento foto = FotoMedias();
    for (const platform::Answer respuesta : {platform::Answer::Cancel, platform::Answer::Ok}) {
      ui->boxes.clear();
      ui->answers = {respuesta};
      const int r = Cambiar(true);
      ui->answers.clear();
      ASSERT_EQ(1u, ui->boxes.size()) << Cajas(ui.recorder);
      const std::string texto = ui->boxes[0].text;
      EXPECT_EQ(platform::Buttons::OkCancel, ui->boxes[0].buttons);
      EXPECT_EQ(0u, texto.rfind(caso.cabecera, 0)) << texto;
      if (respuesta == platform::Answer::Cancel) {
        EXPECT_EQ(shell::ResultadoCancelar, r);
        EXPECT_EQ(antes, Todo());
        EXPECT_TRUE(foto == FotoMedias());
        EXPECT_TRUE(Entero());
        continue;
      }
      EXPECT_EQ(shell::ResultadoOK, r);
      EXPECT_EQ(1, MediasHoras);
      EXPECT_TRUE(Entero());
      // Each lesson of the line that went is named, and none that stayed.
      int idas = 0;
      for (size_t i = 0; i < suyas.size(); ++i) {
        if (suyas[i].Ordinal != 0) continue;
        bool sigue = false;
        for (const TSesion& y : ColocadasDe(linea)) sigue = sigue || y.Celda == suyas[i].Celda;
        idas += !sigue;
        EXPECT_EQ(!sigue, (texto + "\n").find(nombres[i] + "\n") != std::string::npos)
            << nombres[i] << (sigue ? " stayed" : " went") << "\n" << texto;
      }
      EXPECT_GT(idas, 0);
    }
  }
}

namespace {

constexpr int PasosPorFormaMedias = 60;
constexpr int PasosEntreGuardadosMedias = 15;

uint32_t SemillaMedias(FeaturesVariant v) {
  const char* s = std::getenv("TESALUMA_SEMILLA_MEDIAS");
  return (s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : 7307u) + static_cast<uint32_t>(v);
}
int PasosMedias() {
  const char* s = std::getenv("TESALUMA_PASOS_MEDIAS");
  return s ? std::atoi(s) : PasosPorFormaMedias;
}

// What a user does around the switch, at random.
class Usuario {
 public:
  Usuario(const testsupport::FeaturesSchool& f, uint32_t semilla, platform::RecordingUi& ui)
      : azar_(semilla), ui_(ui) {
    imagenes_[MediasHoras ? 1 : 0] = shell::ImagenDocumento();
    for (const std::vector<int>* v : {&f.lineasConexion, &f.lineasFlexible, &f.lineasFlexibleMedias})
      conectadas_.insert(conectadas_.end(), v->begin(), v->end());
  }
  int Numero(int n) { return n <= 0 ? 0 : static_cast<int>(azar_() % static_cast<uint32_t>(n)); }

  // The change viewer and the room question, answered at random.
  int Dialogo(QDialog& d) {
    auto pulsar = [&](QPushButton* b) {
      b->click();
      return d.result();
    };
    if (auto* v = qobject_cast<generation::TFormVerCambios*>(&d))
      return pulsar(Numero(2) ? v->BPoner : v->BNoPoner);
    if (auto* a = qobject_cast<views::TFormSelecAula*>(&d))
      return pulsar(Numero(2) && a->BOK->isVisibleTo(a) ? a->BOK : a->BCancelar);
    ADD_FAILURE() << "an unexpected dialog: " << d.objectName().toStdString();
    return 0;
  }

  std::string Paso() {
    fallo.clear();
    const int k = Numero(100);
    if (k < 20) return Medias();
    if (k < 30) return Profesor();
    if (k < 35) return Intercambio();
    if (k < 40 && ComprobarMediasHoras() == 1) return Enteras();
    if (k < 50) return Generar();
    if (k < 60) return Cortar();
    if (k < 74) return Pegar();
    if (k < 82) return Disgregar();
    if (k < 88) return Reconstruir();
    if (k < 94) return Estructura();
    return Fundir();
  }

  std::string fallo;
  int cambios = 0, rechazos = 0;  // switches made, and refused or cancelled

 private:
  std::vector<int> Anillos(bool colocados) {
    std::vector<int> r;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (LineaDeSesionValida(Sesiones[s].Linea) && BuscarPrimerMiembro(s) == s &&
          (CeldaDeAnillo(s) >= 0) == colocados)
        r.push_back(s);
    return r;
  }
  int Uno(const std::vector<int>& v) { return v.empty() ? -1 : v[static_cast<size_t>(Numero(static_cast<int>(v.size())))]; }

  // Half hours switched on or off as the dialog's OK does, its question
  // before lessons leave answered at random. Switched, every lesson is still
  // over its cells with its people and room, or was named in the question,
  // and the sessions stand as the data build them; cancelled at the
  // question, or refused, the document is as it was. Refused for a session
  // on a half hour, the user mostly takes off the session the message names
  // and tries again. Now and then the switch is made back at once: when
  // neither way asked, every lesson is back at its time with its people and
  // room.
  std::string Medias() {
    const bool medias = !MediasHoras;
    std::string que = std::string("half hours ") + (medias ? "on" : "off");
    for (int intento = 0;; ++intento) {
      const Documento antes = FotoMedias();
      const std::string todo = Todo();
      const std::vector<Leccion> lecciones = LeccionesNombradas();
      const auto reloj = testsupport::ClockLessons();
      const bool aceptar = Numero(4) > 0;
      // Switched and back at once, the timetable is the one it was when it
      // stood as its data build it.
      const bool alDia = shell::SesionesActualizadas || SesionesAlDiaConLosDatos();
      const int r = CambiarRespondiendo(medias, aceptar);
      que += " -> " + std::to_string(r) + (pregunta_.empty() ? "" : aceptar ? ", asked, Aceptar" : ", asked, Cancelar");
      if (r == shell::ResultadoOK) {
        ++cambios;
        if (MediasHoras != medias) fallo = "the OK did not switch half hours";
        else if (auto k = SiguenONombradas(lecciones, pregunta_); !k)
          fallo = "the switch moved lessons:" + std::string(k.message());
        else if (auto k = testsupport::CheckRebuildsMoveNothing(true); !k)
          fallo = "after the switch: " + std::string(k.message());
        imagenes_[MediasHoras ? 1 : 0] = shell::ImagenDocumento();
        if (!fallo.empty() || !pregunta_.empty() || !alDia || Numero(3) != 0) return que;
        const int vuelta = CambiarRespondiendo(!medias, false);
        que += ", and back -> " + std::to_string(vuelta);
        if (vuelta != shell::ResultadoOK || !pregunta_.empty() || testsupport::ClockLessons() != reloj)
          fallo = "switched and back, not every lesson came back:" +
                  testsupport::MissingClockLessons(reloj, testsupport::ClockLessons()) + "\n" + pregunta_;
        imagenes_[MediasHoras ? 1 : 0] = shell::ImagenDocumento();
        return que;
      }
      ++rechazos;
      if (const Documento despues = FotoMedias(); !(antes == despues))
        fallo = "a refused switch changed the document:" + Diferencias(antes, despues);
      if (!pregunta_.empty()) {
        if (todo != Todo()) fallo = "a switch cancelled at its question changed the document";
        return que;
      }
      int s = -1;
      if (medias || intento >= 30 || Numero(5) == 0 || ComprobarMediasHoras(&s) != 2) return que;
      QuitarSesion(s);
      RecontarUsosAsigProf();
      que += ", " + std::to_string(s) + " taken off";
    }
  }

  // The switch as the dialog's OK makes it, its question before lessons
  // leave (kept in pregunta_, empty when none) answered Aceptar or
  // Cancelar.
  int CambiarRespondiendo(bool medias, bool aceptar) {
    ui_.boxes.clear();
    ui_.answers = {aceptar ? platform::Answer::Ok : platform::Answer::Cancel};
    const int r = Cambiar(medias);
    ui_.answers.clear();
    pregunta_.clear();
    for (const auto& caja : ui_.boxes)
      if (caja.buttons == platform::Buttons::OkCancel) pregunta_ = caja.text;
    return r;
  }

  // A line of a connection given another teacher, its text and index as
  // the data-entry frame stores a row: rebuilt at once, as the views do
  // when they are shown again (every lesson kept or taken off), or left for
  // a later step (a switch, a run, a rebuild).
  std::string Profesor() {
    const int l = Uno(conectadas_);
    if (l < 0) return "teacher: no connection";
    const int p = Numero(std::min(NumProfesores, 4));
    TLineaAsig& linea = LineasAsig[l];
    std::snprintf(linea.PROF, sizeof linea.PROF, "%s", Profesores[p].ABREV);
    linea.IndProfesor = p;
    shell::SesionesActualizadas = 0;
    const std::string que = "teacher of line " + std::to_string(l) + ": " + Profesores[p].ABREV;
    if (Numero(2)) return que + ", not rebuilt";
    const auto antes = testsupport::PlacedLessons();
    if (RegenerarSesiones() != 1) return que + ", rebuild failed";
    if (auto k = testsupport::CheckOnlyKeptOrTakenOff(antes, testsupport::PlacedLessons()); !k)
      fallo = "the rebuild after a teacher change: " + std::string(k.message());
    return que + ", rebuilt";
  }

  // The exchange of the teachers of a line of a connection and another
  // line, its change viewer answered at random.
  std::string Intercambio() {
    std::vector<int> lineas;
    for (int l = 0; l < NumLineasAsig; ++l)
      if (LineasAsig[l].Id != SinValor && IndiceValido(LineasAsig[l].IndProfesor)) lineas.push_back(l);
    const int a = Uno(conectadas_), c = Uno(lineas);
    if (a < 0 || c < 0 || LineasAsig[a].IndProfesor == LineasAsig[c].IndProfesor) return "teachers: the same";
    auto texto = [](int l) {
      const TLineaAsig& x = LineasAsig[l];
      return views::TLineaTexto{std::string(NombresAsig[x.IndNombreAsig].ABREV), x.GRUP, x.PROF};
    };
    generation::ValorarEstadoActual();
    generation::VaciarCombinaciones(1);
    const int r =
        views::IntercambiarProfesores(texto(a), texto(c), generation::EnlacesColocacion.MostrarCambiosMovimiento);
    return "teachers of lines " + std::to_string(a) + " and " + std::to_string(c) + " -> " + std::to_string(r);
  }

  // The lines whose hours hold '½' given whole hours ("1½" becomes "1"), as
  // the data-entry frame stores them, and the sessions rebuilt, as the
  // views do when they are shown again: half hours can then be switched
  // off.
  std::string Enteras() {
    for (int l = 0; l < NumLineasAsig; ++l) {
      TLineaAsig& linea = LineasAsig[l];
      if (!LineaUsaMediasHoras(linea)) continue;
      for (char* texto : {linea.NHORAS, linea.SESI, linea.SESICON}) {
        char* const fin = texto + std::strlen(texto);
        std::fill(std::remove(texto, fin, '\xBD'), fin, 0);
      }
    }
    shell::SesionesActualizadas = 0;
    return "whole hours in every line, rebuilt -> " + std::to_string(RegenerarSesiones());
  }

  // A run, after the rebuild the dialog's Generar makes, or going on
  // without it, as a run already started does.
  std::string Generar() {
    const bool reanudar = Numero(2);
    const char* modo = Numero(2) ? "PonerNoColocadas" : "MoverMarcadas";
    generation::Potencia = 1;
    generation::PrepararEntrada(modo);
    generation::EstadoGeneracion = generation::GenEnMarcha;
    if (!reanudar && generation::PrepararRegeneracion() != 1) return std::string("run ") + modo + ": not prepared";
    generation::SesionEnCurso = UltimaSesion;
    testsupport::RunWithResumes(modo[0] == 'P' ? generation::BuclePonerNoColocadas : generation::BucleMoverMarcadas,
                                2);
    return std::string("run ") + modo + (reanudar ? " going on" : "");
  }

  std::string Cortar() {
    const int s = Uno(Anillos(true));
    if (s < 0) return "cut: nothing";
    QuitarSesion(s);
    RecontarUsosAsigProf();
    return "cut " + std::to_string(s);
  }

  std::string Pegar() {
    const int s = Uno(Anillos(false));
    if (s < 0) return "paste: nothing";
    const int celda = Numero(NumDias * NumHoras * 2) & (MediasHoras ? ~0 : ~1);
    generation::ValorarEstadoActual();
    generation::VaciarCombinaciones(1);
    SesionEditada = SesionCopiada = s;
    TextoCopiado.Celda = -1;
    const int r = generation::PegarSesion(DiaDeCelda(celda), FranjaDeCelda(celda));
    return "paste " + std::to_string(s) + " at " + std::to_string(celda) + " -> " + std::to_string(r);
  }

  std::string Disgregar() {
    const int s = Uno(Anillos(Numero(3) > 0));
    if (s < 0) return "split: nothing";
    DisgregarSesion(s);
    return "split " + std::to_string(s);
  }

  // The views' rebuild; then, over the data it was made from, the records
  // laid out as another document with the same timetable may hold them
  // (the rings shuffled, each one's members reversed) and rebuilt again:
  // every session comes back as it was, and nothing is said.
  std::string Reconstruir() {
    const int r = RegenerarSesiones();
    if (r != 1) return "rebuild -> " + std::to_string(r);
    const std::string solucion = SolucionCanonica();
    std::vector<int> orden(static_cast<size_t>(UltimaSesion + 1));
    std::iota(orden.begin(), orden.end(), 0);
    std::shuffle(orden.begin(), orden.end(), azar_);
    testsupport::ReorderRings(orden, true);
    ui_.boxes.clear();
    if (RegenerarSesiones() != 1 || SolucionCanonica() != solucion)
      fallo = "a rebuild over unchanged data, the records in another order, changed the sessions";
    else if (!ui_.boxes.empty())
      fallo = "a rebuild over unchanged data said: " + ui_.boxes[0].text;
    return "rebuild twice, the records reordered";
  }

  // The structure editor's new or deleted hour, the day kept at 5 to 8
  // hours, and the settings fitted to it.
  std::string Estructura() {
    const bool insertar = NumHoras <= 5 || (NumHoras < 8 && Numero(2));
    const int a = Numero(insertar ? NumHoras + 1 : NumHoras);
    views::VaciarListaPermutacion();
    if (insertar) shell::InsertarHora(a);
    else shell::EliminarHora(a);
    shell::AjustarHorasVistas();
    return std::string(insertar ? "insert" : "delete") + " hour " + std::to_string(a);
  }

  // The timetable merged with the last state it had in whole hours or in
  // half hours (taken at each switch), either one first, both beginning at
  // the first hour, as the merge's command does it; the question a mix of
  // whole-hour and half-hour timetables asks is answered yes.
  std::string Fundir() {
    const std::string abierto = shell::ImagenDocumento();
    const std::string& otro = imagenes_[Numero(2)];
    if (otro.empty()) return "merge: nothing";
    const bool otroPrimero = Numero(2);
    const int r = otroPrimero ? Combinar(otro, abierto, ui_) : Combinar(abierto, otro, ui_);
    return std::string("merge ") + (otroPrimero ? "an earlier state first" : "an earlier state second") + " -> " +
           std::to_string(r) + ", half hours " + std::to_string(MediasHoras);
  }

  std::mt19937 azar_;
  platform::RecordingUi& ui_;
  std::string imagenes_[2];  // the last document image in whole hours, in half hours
  std::vector<int> conectadas_;  // the lines of the connections
  std::string pregunta_;  // the question of the last switch, empty when none
};

class HalfHourSequenceTest : public HalfHourSwitchTest, public ::testing::WithParamInterface<FeaturesVariant> {
 protected:
  // Returns the switches made and those refused or cancelled.
  std::pair<int, int> Recorrer(FeaturesVariant forma, uint32_t semilla, int pasos);
};

}  // namespace

// Random steps around the switch over a school of shape forma: pasos steps
// of the sequence of semilla; after each one the records agree with the
// mode and the timetable holds no clash; every few steps the document is
// saved, its file checked, and opened again as it was.
std::pair<int, int> HalfHourSequenceTest::Recorrer(FeaturesVariant forma, uint32_t semilla, int pasos) {
  const testsupport::FeaturesSchool f = Escuela(forma);
  Usuario u(f, semilla, ui.recorder);
  platform::ScopedModalDriver driver([&](QDialog& d) { return u.Dialogo(d); });
  std::vector<std::string> ultimos;
  for (int paso = 0; paso < pasos; ++paso) {
    ui->boxes.clear();
    ultimos.push_back(u.Paso());
    if (ultimos.size() > 6) ultimos.erase(ultimos.begin());
    std::string donde = std::string(testsupport::FeaturesVariantName(forma)) + ", seed " + std::to_string(semilla) + ", step " +
                        std::to_string(paso) + "; the last steps:";
    for (const std::string& x : ultimos) donde += "\n  " + x;
    EXPECT_TRUE(u.fallo.empty()) << u.fallo << "\n" << donde;
    EXPECT_TRUE(Entero()) << donde;
    EXPECT_TRUE(testsupport::CheckUseCounters()) << donde;
    EXPECT_TRUE(testsupport::CheckPeriodTablesInOrder()) << donde;
    EXPECT_TRUE(testsupport::CheckAFreshProcessPreparesItTheSame()) << donde;
    if (HasFailure()) break;
    if ((paso + 1) % PasosEntreGuardadosMedias == 0) {
      GuardarYAbrir(donde);
      if (HasFailure()) break;
    }
  }
  return {u.cambios, u.rechazos};
}

TEST_P(HalfHourSequenceTest, TheRecordsAgreeWithTheModeThroughEveryStep) {
  const int pasos = PasosMedias();
  const auto [cambios, rechazos] = Recorrer(GetParam(), SemillaMedias(GetParam()), pasos);
  // The sequence did switch both ways and refuse: the default one, and any
  // long one. A school whose lines use half hours refuses until a step gives
  // them whole hours, and a merge with an earlier state may bring them back:
  // a long sequence switches there too.
  const bool conMedias = GetParam() == FeaturesVariant::HalfHours || GetParam() == FeaturesVariant::TwoFramesHalfHours ||
                         GetParam() == FeaturesVariant::FlexibleTwoFramesHalfHours;
  if (!HasFailure() && (pasos >= 300 || (pasos >= PasosPorFormaMedias && !std::getenv("TESALUMA_SEMILLA_MEDIAS")))) {
    EXPECT_GT(rechazos, 0);
    if (!conMedias) EXPECT_GT(cambios, 2);
    if (conMedias && pasos >= 300) EXPECT_GT(cambios, 0);
  }
}

// Found by the sequence: TEC 1B given TEC 1A's teacher earlier (its layout
// then lays the two lines apart), then TEC 1A's teacher exchanged with a
// line outside the connection; half hours switched on laid the flexible
// connection out afresh in the new unit instead of keeping its layout, and
// its four placed lessons went, unnamed.
TEST_F(HalfHourSequenceTest, TheSwitchKeepsAFlexibleConnectionAfterAnExchangeOfTeachers) {
  Recorrer(FeaturesVariant::TwoFramesHalfHours, 14, 87);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HalfHourSequenceTest,
                         ::testing::Values(FeaturesVariant::Plain, FeaturesVariant::TwoFrames,
                                           FeaturesVariant::HalfHours, FeaturesVariant::TwoFramesHalfHours,
                                           FeaturesVariant::FlexibleTwoFramesHalfHours,
                                           FeaturesVariant::TwoFramesRoomOfTwo),
                         [](const ::testing::TestParamInfo<FeaturesVariant>& i) { return testsupport::FeaturesVariantName(i.param); });


namespace {

// The general parameters' OK with frame 1's periods moved by minutos and
// made menos minutes shorter.
int MoverMarco1(int minutos, int menos = 0) {
  shell::TEntradasParametros e = shell::LeerParametros();
  for (TFranjaMarco& f : e.Franjas[1]) {
    const auto [inicio, duracion] = Periodo(f);
    if (inicio < 0) continue;
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d:%02d", (inicio + minutos) / 60, (inicio + minutos) % 60);
    std::memcpy(f.Inicio.Texto, texto, 5);
    const int n = std::snprintf(texto, sizeof texto, "%d", duracion - menos);
    std::memset(f.Duracion.Texto, 0, sizeof f.Duracion.Texto);
    std::memcpy(f.Duracion.Texto, texto, static_cast<size_t>(n));
    f.Duracion.Longitud = static_cast<uint8_t>(n);
  }
  return shell::AceptarParametros(e);
}

}  // namespace

// The period tables alone changed at the OK with a timetable in memory:
// with two frames, frame 1 an hour later makes lessons of the two frames
// that did not meet meet (a teacher of both groups in two places). Each
// lesson that must go is named before anything is kept, as the half-hour
// switch names them; Cancelar leaves the document, the tables and the
// dialog's boxes as they were; Aceptar takes off exactly the lessons named,
// and the timetable then stands by the new tables, so that the views' next
// rebuild takes nothing off. Before, the OK kept the tables and the
// clashing lessons without a word, and the next rebuild took them off
// saying only "algunas sesiones". With one frame a cell is the clock: the
// tables move no lesson, and nothing is asked; nor with two when frame 1's
// periods are only made shorter, and the same periods meet.
TEST_F(HalfHourSwitchTest, NewPeriodTimesNameTheLessonsTheyTakeOffFirstAndCanBeCancelled) {
  struct Caso {
    FeaturesVariant v;
    int minutos, menos;
  };
  for (const Caso caso : {Caso{FeaturesVariant::TwoFrames, 60, 0}, Caso{FeaturesVariant::TwoFramesHalfHours, 60, 0},
                          Caso{FeaturesVariant::Plain, 60, 0}, Caso{FeaturesVariant::TwoFrames, 0, 10}}) {
    const FeaturesVariant v = caso.v;
    const bool pregunta = v != FeaturesVariant::Plain && caso.menos == 0;
    SCOPED_TRACE(std::string(testsupport::FeaturesVariantName(v)) + (caso.menos ? ", shorter" : ", later"));
    Escuela(v);
    shell::SesionesActualizadas = 1;
    const std::string antes = Todo();
    const Documento foto = FotoMedias();
    const std::vector<Leccion> lecciones = LeccionesNombradas();
    for (const platform::Answer respuesta : {platform::Answer::Cancel, platform::Answer::Ok}) {
      ui->boxes.clear();
      ui->answers = {respuesta};
      const int r = MoverMarco1(caso.minutos, caso.menos);
      ui->answers.clear();
      if (!pregunta) {
        EXPECT_EQ(shell::ResultadoOK, r);
        EXPECT_TRUE(ui->boxes.empty()) << Cajas(ui.recorder);
        EXPECT_TRUE(SiguenONombradas(lecciones, ""));
        EXPECT_TRUE(Entero());
        EXPECT_TRUE(testsupport::CheckRebuildsMoveNothing(true));
        break;
      }
      ASSERT_EQ(1u, ui->boxes.size()) << Cajas(ui.recorder);
      const std::string texto = ui->boxes[0].text;
      EXPECT_EQ(platform::Buttons::OkCancel, ui->boxes[0].buttons);
      EXPECT_EQ(0u, texto.rfind("Con los nuevos par\xE1metros estas sesiones no tienen sitio", 0)) << texto;
      if (respuesta == platform::Answer::Cancel) {
        EXPECT_EQ(shell::ResultadoCancelar, r);
        EXPECT_TRUE(antes == Todo()) << "cancelled at its question, the OK changed the document";
        EXPECT_TRUE(foto == FotoMedias());
        EXPECT_TRUE(Entero());
        continue;
      }
      EXPECT_EQ(shell::ResultadoOK, r);
      EXPECT_TRUE(SiguenONombradas(lecciones, texto));
      EXPECT_TRUE(Entero());
      EXPECT_TRUE(testsupport::CheckRebuildsMoveNothing(true));
    }
  }
}

// Half hours switched off after the '½' was taken out of the lines, the
// sessions not rebuilt since: the old sessions of those lines still lie on
// half hours, but the switch rebuilds over the data first, and is judged on
// what that leaves. What the change of the data takes off is named apart;
// Cancelar leaves everything as it was, Aceptar switches. Before, the
// switch was refused for sessions the data no longer build. A session the
// data still build on a half hour refuses it after that rebuild, changing
// nothing.
TEST_F(HalfHourSwitchTest, SwitchedOffAfterTheDataLostTheirHalfHoursIsJudgedOnWhatTheDataBuild) {
  for (const bool apartada : {false, true}) {
    SCOPED_TRACE(apartada ? "a half of an hour moved apart" : "only the lines' half hours");
    const testsupport::FeaturesSchool f = Escuela(FeaturesVariant::HalfHours);
    if (apartada) {
      // MAT 1A's first lesson split, its second half moved to the second
      // half of another hour.
      const int s = AnilloColocado(f.tiny.lineas[0]);
      ASSERT_GE(s, 0);
      const int segunda = Sesiones[s].Siguiente;
      DisgregarSesion(s);
      QuitarSesion(segunda);
      bool puesta = false;
      for (int c = 1; c < 2 * NumDias * NumHoras && !puesta; c += 2) {
        ColocarSesion(segunda, c);
        puesta = AnilloEntero(segunda);
        if (!puesta) QuitarSesion(segunda);
      }
      ASSERT_TRUE(puesta);
      RecontarUsosAsigProf();
    }
    for (const int l : f.lineasMedias)
      for (char* texto : {LineasAsig[l].NHORAS, LineasAsig[l].SESI, LineasAsig[l].SESICON}) {
        char* const fin = texto + std::strlen(texto);
        std::fill(std::remove(texto, fin, '\xBD'), fin, 0);
      }
    shell::SesionesActualizadas = 0;
    ASSERT_EQ(2, ComprobarMediasHoras());
    const std::string antes = Todo();
    const std::vector<Leccion> lecciones = LeccionesNombradas();
    for (const platform::Answer respuesta : {platform::Answer::Cancel, platform::Answer::Ok}) {
      ui->boxes.clear();
      ui->answers = {respuesta};
      const int r = Cambiar(false);
      ui->answers.clear();
      ASSERT_EQ(1u, ui->boxes.size()) << Cajas(ui.recorder);
      const std::string texto = ui->boxes[0].text;
      EXPECT_TRUE(Entero());
      if (apartada) {
        EXPECT_EQ(shell::ResultadoCancelar, r);
        EXPECT_TRUE(antes == Todo()) << "a refused switch changed the document";
        EXPECT_NE(std::string::npos, texto.find("sesiones puestas en medias horas")) << texto;
        break;
      }
      EXPECT_EQ(0u, texto.rfind("Con los cambios efectuados en los datos", 0)) << texto;
      if (respuesta == platform::Answer::Cancel) {
        EXPECT_EQ(shell::ResultadoCancelar, r);
        EXPECT_TRUE(antes == Todo()) << "a switch cancelled at its question changed the document";
        continue;
      }
      EXPECT_EQ(shell::ResultadoOK, r);
      EXPECT_EQ(0, MediasHoras);
      EXPECT_TRUE(SiguenONombradas(lecciones, texto));
      EXPECT_TRUE(Entero());
    }
  }
}

// A '½' typed into a line of a whole-hour timetable switches half hours on
// at the lines' validation. Over every shape of a connection the switch
// keeps every lesson of the other lines (the changed line's own lessons go
// as a change of the data takes them off, told afterwards). A connection's
// block with a gap is another block in half hours, where the gap lasts
// half an hour: its lessons must go, and are named first; Cancelar leaves
// the document as it was, in whole hours, also through the rebuild a view
// then makes. Before, the switch took them off and then said only that
// some sessions had been taken off.
TEST_F(HalfHourSwitchTest, AHalfHourTypedIntoALineNamesTheOtherLessonsTheSwitchTakesOffFirst) {
  std::vector<FormaConexion> formas = FormasConexion();
  formas.push_back({"a fixed connection's block with a gap", FeaturesVariant::Plain,
                    [](const testsupport::FeaturesSchool& f) {
                      for (int l : f.lineasConexion) std::strcpy(LineasAsig[l].SESICON, "(1.1)");
                    },
                    {}});
  const int cie = 3;  // CIE 1A, "21": taught as two sessions of an hour and a half
  for (const FormaConexion& forma : formas) {
    // With two frames the features school's data have warnings, which the
    // data check of the switch's rebuild asks about: the one-frame shapes
    // show the road (TheSwitchKeepsEveryShapeOfAConnection runs the same
    // switch over both).
    if (forma.escuela != FeaturesVariant::Plain) continue;
    const bool hueco = &forma == &formas.back();
    SCOPED_TRACE(forma.nombre);
    Escuela(forma.escuela, forma.antes, forma.despues);
    ASSERT_STREQ("21", LineasAsig[cie].SESI);
    auto otras = [&] {
      Reloj v = PorReloj();
      std::erase_if(v, [&](const auto& p) { return std::get<0>(p) == cie; });
      return v;
    };
    const Reloj antes = otras();
    std::strcpy(LineasAsig[cie].SESI, "1\xBD" "1\xBD");
    for (const platform::Answer respuesta : {platform::Answer::Cancel, platform::Answer::Ok}) {
      const std::string todo = Todo();
      const std::vector<Leccion> lecciones = LeccionesNombradas();
      ui->boxes.clear();
      ui->answers = {respuesta};
      editors::ValidarLineasAsig();
      ui->answers.clear();
      std::string pregunta;
      for (const auto& caja : ui->boxes)
        if (caja.buttons == platform::Buttons::OkCancel) pregunta += caja.text;
      if (!hueco) {
        EXPECT_EQ("", pregunta);
        EXPECT_EQ(1, MediasHoras);
        EXPECT_EQ(antes, otras()) << "missing:" << MostrarMedias(antes);
        EXPECT_TRUE(Entero());
        break;
      }
      EXPECT_EQ(0u, pregunta.rfind("Con los cambios efectuados en los datos", 0)) << pregunta;
      if (respuesta == platform::Answer::Cancel) {
        EXPECT_EQ(0, MediasHoras);
        EXPECT_TRUE(todo == Todo()) << "cancelled at its question, the switch changed the document";
        // The rebuild a view makes validates the lines, and switches
        // nothing: the lessons of the other lines stay.
        ui->boxes.clear();
        ASSERT_EQ(1, RegenerarSesiones());
        EXPECT_EQ(0, MediasHoras);
        EXPECT_EQ(antes, otras());
        EXPECT_TRUE(Entero());
        continue;
      }
      EXPECT_EQ(1, MediasHoras);
      EXPECT_TRUE(SiguenONombradas(lecciones, pregunta));
      EXPECT_TRUE(Entero());
    }
  }
}

