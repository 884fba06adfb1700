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
// one time unit of the mode its header states. A random sequence of what a
// user does around the switch (runs, hand moves, splits, new and deleted
// hours, merges with an earlier state of the timetable in either mode,
// rebuilds, one over unchanged data with the records in another order)
// saves and reopens now and then.
//
// TESALUMA_SEMILLA_MEDIAS sets the random sequence's seed (added to the
// shape's number), TESALUMA_PASOS_MEDIAS its steps per shape.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <cstring>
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
#include "generation/engine/run_loops.h"
#include "interchange/core/timetable_merge.h"
#include "model/data_check.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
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
#include "support/connection_grids.h"
#include "support/frame_rooms.h"
#include "support/generation_run.h"
#include "support/occupancy_check.h"
#include "support/search_control.h"
#include "support/session_building.h"
#include "support/small_schools.h"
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

class HalfHourSwitchTest : public testsupport::RunViewTest {
 protected:

  // A features school with its period tables and its sessions generated
  // ("Poner todas"), the document named.
  testsupport::FeaturesSchool Escuela(FeaturesVariant v) {
    const testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool(v);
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
    Registros archivo{d.sesiones, d.valores[shell::HMediasHoras], d.valores[shell::HDias], d.valores[shell::HHoras],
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
    ui->boxes.clear();
    ASSERT_EQ(shell::ResultadoOK, Cambiar(false)) << (ui->boxes.empty() ? "" : ui->boxes[0].text);
    EXPECT_EQ(0, MediasHoras);
    EXPECT_TRUE(Entero()) << "after switching off";
    EXPECT_EQ(medias, PorReloj());
    ASSERT_NO_FATAL_FAILURE(GuardarYAbrir("switched off"));
    EXPECT_EQ(0, MediasHoras);
    EXPECT_EQ(horas, Horas());
    EXPECT_EQ(medias, PorReloj());
  }
}

// A '½' typed into a line while a whole-hour timetable is in memory: the
// validation the data-entry frame runs on the lines puts the document in
// half hours as the parameters' OK does, with the period tables split and
// the records rebuilt in halves. Before, it set the mode alone, and a save
// wrote whole-hour records under a half-hour header.
TEST_F(HalfHourSwitchTest, AHalfHourLineValidatedSplitsTheTimetableWithTheMode) {
  const testsupport::FeaturesSchool f = Escuela(FeaturesVariant::Plain);
  // The indeterminate teacher's row offers one group, as its one line needs,
  // so that the data validate clean.
  AsigProfs[f.filaAsigProf].NGR[1] = 0;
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
  // The fixture keeps validation off for its runs; the data-entry frame has it on.
  editors::ValidacionActiva = 1;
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
    ASSERT_EQ(shell::ResultadoOK, Cambiar(false));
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
    editors::ValidacionActiva = 1;
    HacerComprobaciones = 1;
    const Documento antes = FotoMedias();
    ui->boxes.clear();
    EXPECT_EQ(shell::ResultadoCancelar, Cambiar(true));
    editors::ValidacionActiva = 0;
    EXPECT_TRUE(antes == FotoMedias());
    ASSERT_FALSE(ui->boxes.empty());
    EXPECT_NE(std::string::npos, ui->boxes.back().text.find("No se han podido rehacer las sesiones"));
    EXPECT_TRUE(Entero());
  }
}

namespace {

constexpr int PasosPorFormaMedias = 60;
constexpr int PasosEntreGuardadosMedias = 15;

uint32_t SemillaMedias(FeaturesVariant v) {
  const char* s = std::getenv("TESALUMA_SEMILLA_MEDIAS");
  return (s ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : 7301u) + static_cast<uint32_t>(v);
}
int PasosMedias() {
  const char* s = std::getenv("TESALUMA_PASOS_MEDIAS");
  return s ? std::atoi(s) : PasosPorFormaMedias;
}

// What a user does around the switch, at random.
class Usuario {
 public:
  Usuario(uint32_t semilla, platform::RecordingUi& ui) : azar_(semilla), ui_(ui) {
    imagenes_[MediasHoras ? 1 : 0] = shell::ImagenDocumento();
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
    if (k < 32) return Generar();
    if (k < 48) return Cortar();
    if (k < 66) return Pegar();
    if (k < 76) return Disgregar();
    if (k < 84) return Reconstruir();
    if (k < 92) return Estructura();
    return Fundir();
  }

  std::string fallo;
  int cambios = 0, rechazos = 0;  // switches made and refused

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

  // Half hours switched on or off as the dialog's OK does; refused, it
  // leaves the document as it was. Refused for a session on a half hour,
  // the user mostly takes off the session the message names and tries
  // again.
  std::string Medias() {
    const bool medias = !MediasHoras;
    std::string que = std::string("half hours ") + (medias ? "on" : "off");
    for (int intento = 0;; ++intento) {
      const Documento antes = FotoMedias();
      const int r = Cambiar(medias);
      que += " -> " + std::to_string(r);
      ++(r == shell::ResultadoOK ? cambios : rechazos);
      if (r == shell::ResultadoOK) {
        if (MediasHoras != medias) fallo = "the OK did not switch half hours";
        imagenes_[MediasHoras ? 1 : 0] = shell::ImagenDocumento();
        return que;
      }
      if (!(antes == FotoMedias())) fallo = "a refused switch changed the document";
      int s = -1;
      if (medias || intento >= 30 || Numero(5) == 0 || ComprobarMediasHoras(&s) != 2) return que;
      QuitarSesion(s);
      RecontarUsosAsigProf();
      que += ", " + std::to_string(s) + " taken off";
    }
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
};

class HalfHourSequenceTest : public HalfHourSwitchTest, public ::testing::WithParamInterface<FeaturesVariant> {};

}  // namespace

// Random steps around the switch; after each one the records agree with the
// mode and the timetable holds no clash; every few steps the document is
// saved, its file checked, and opened again as it was.
TEST_P(HalfHourSequenceTest, TheRecordsAgreeWithTheModeThroughEveryStep) {
  Escuela(GetParam());
  const uint32_t semilla = SemillaMedias(GetParam());
  Usuario u(semilla, ui.recorder);
  platform::ScopedModalDriver driver([&](QDialog& d) { return u.Dialogo(d); });
  std::vector<std::string> ultimos;
  const int pasos = PasosMedias();
  for (int paso = 0; paso < pasos; ++paso) {
    ui->boxes.clear();
    ultimos.push_back(u.Paso());
    if (ultimos.size() > 6) ultimos.erase(ultimos.begin());
    std::string donde = std::string(testsupport::FeaturesVariantName(GetParam())) + ", seed " + std::to_string(semilla) + ", step " +
                        std::to_string(paso) + "; the last steps:";
    for (const std::string& x : ultimos) donde += "\n  " + x;
    ASSERT_TRUE(u.fallo.empty()) << u.fallo << "\n" << donde;
    ASSERT_TRUE(Entero()) << donde;
    ASSERT_TRUE(testsupport::CheckUseCounters()) << donde;
    ASSERT_TRUE(testsupport::CheckPeriodTablesInOrder()) << donde;
    if ((paso + 1) % PasosEntreGuardadosMedias == 0) {
      ASSERT_NO_FATAL_FAILURE(GuardarYAbrir(donde));
      if (HasFailure()) return;
    }
  }
  // The sequence did switch both ways (a school whose lines use half hours
  // only refuses) and refuse: the default one, and any long one.
  if (pasos >= 300 || (pasos >= PasosPorFormaMedias && !std::getenv("TESALUMA_SEMILLA_MEDIAS"))) {
    EXPECT_GT(u.rechazos, 0);
    if (GetParam() != FeaturesVariant::TwoFramesHalfHours) EXPECT_GT(u.cambios, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HalfHourSequenceTest,
                         ::testing::Values(FeaturesVariant::Plain, FeaturesVariant::TwoFrames,
                                           FeaturesVariant::TwoFramesHalfHours),
                         [](const ::testing::TestParamInfo<FeaturesVariant>& i) { return testsupport::FeaturesVariantName(i.param); });
