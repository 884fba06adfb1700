// Session services for editing by hand: flags, taking out, use counters,
// free texts and the session search.
#include <gtest/gtest.h>

#include <cstring>

#include "model/availability.h"
#include "model/manual_edit.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/small_schools.h"

using namespace model;

namespace {

// Bundles a features school with the ring-start sessions of two of its lines; the tests address
// these sessions through group 0's cells, where the day and slot arguments reach cell day*12+slot
// (day 1, slot 0 is cell 12).
struct Placed {
  testsupport::FeaturesSchool f;
  std::vector<int> mat;  // 1A MAT, four one-hour rings
  std::vector<int> cie;  // 1A CIE "21": a two-member ring and a one-member ring
};
// Places two MAT rings and the two-member CIE ring at cell 2; p.cie[1], the one-member ring, stays
// unplaced, so tests can check that bulk flag changes pass over unplaced sessions.
Placed BuildPlaced() {
  Placed p;
  p.f = testsupport::BuildFeaturesSchool();
  p.mat = testsupport::AddLineSessions(p.f.tiny.lineas[0]);
  p.cie = testsupport::AddLineSessions(p.f.tiny.lineas[3]);
  ColocarSesion(p.mat[0], 0);   // Monday, hour 1
  ColocarSesion(p.mat[1], 12);  // Tuesday, hour 1
  ColocarSesion(p.cie[0], 2);   // Monday, hours 2 and 3
  return p;
}

// Reads a session's Estado flag byte, where SesFija, SesMarcada and SesBloqueada are separate
// bits.
uint8_t RingState(int s) { return Sesiones[s].Estado; }

}  // namespace

// Marking and fixing act on every member of the clicked ring, whichever member's cell is used, and
// a ring holds one of the two flags at a time.
TEST(ManualEditTest, FixAndMarkExcludeEachOther) {
  Placed p = BuildPlaced();
  int s = p.cie[0];
  // Cleared so the final check shows that flag toggles alone never count as a change to the
  // solution.
  SolucionModificada = 0;
  AlternarMarcada(Grupos, 0, 0, 2);
  EXPECT_EQ(SesMarcada, RingState(s));
  EXPECT_EQ(SesMarcada, RingState(s + 1));
  AlternarFija(Grupos, 0, 0, 4);  // through the second member's cell
  EXPECT_EQ(SesFija, RingState(s));
  EXPECT_EQ(SesFija, RingState(s + 1));
  // Toggling the fix on a fixed ring clears its flags to 0; it does not go back to marked.
  AlternarFija(Grupos, 0, 0, 2);
  EXPECT_EQ(0, RingState(s));
  // Slot 1 lies inside MAT's placed hour at cell 0, so it still finds that session.
  AlternarFija(Grupos, 0, 0, 1);  // the second half of MAT's hour
  EXPECT_EQ(SesFija, RingState(p.mat[0]));
  // A cell with no session changes no flags, including those of the ring just cleared.
  AlternarFija(Grupos, 0, 0, 7);  // a free cell
  EXPECT_EQ(0, RingState(s));
  EXPECT_EQ(0, SolucionModificada);
}

// FijarTodo gives every placed session the fix state of the clicked one; MarcarTodo does the same
// with marks; SesBloqueada is never touched.
TEST(ManualEditTest, FijarTodoCopiesTheClickedFlagToTheWholeTimetable) {
  Placed p = BuildPlaced();
  Sesiones[p.mat[0]].Estado = SesFija;
  Sesiones[p.mat[1]].Estado = SesMarcada | SesBloqueada;
  // Slot 6 holds nothing, so the earlier SesFija on MAT survives.
  FijarTodo(Grupos, 0, 0, 6);  // free cell: nothing
  EXPECT_EQ(SesFija, RingState(p.mat[0]));
  FijarTodo(Grupos, 0, 0, 2);  // CIE is neither fixed nor marked
  EXPECT_EQ(0, RingState(p.mat[0]));
  EXPECT_EQ(SesBloqueada, RingState(p.mat[1])) << "the lock stays";
  Sesiones[p.cie[0]].Estado = SesFija;
  FijarTodo(Grupos, 0, 0, 2);
  EXPECT_EQ(SesFija, RingState(p.mat[0]));
  EXPECT_EQ(SesFija, RingState(p.cie[0] + 1));
  MarcarTodo(Grupos, 0, 0, 2);  // the clicked one is not marked: every mark and fix cleared
  EXPECT_EQ(0, RingState(p.mat[0]));
  Sesiones[p.mat[0]].Estado = SesFija;
  // FijarHorario fixes the placed sessions; all four placed sessions end up fixed, CIE's included,
  // while the unplaced ring keeps 0.
  FijarHorario(Profesores, 0, 0, 0);  // PR1 teaches MAT
  for (int s : {p.mat[0], p.mat[1], p.cie[0], p.cie[0] + 1}) EXPECT_EQ(SesFija, RingState(s) & SesFija) << s;
  EXPECT_EQ(0, RingState(p.cie[1])) << "unplaced sessions keep their flags";
}

// Taking a ring out through one member's cell unplaces all its members, keeps their flags, resets
// AulaElegida to SinValor and sets SolucionModificada.
TEST(ManualEditTest, QuitarSesionCeldaKeepsTheFlagsAndForgetsTheChosenRoom) {
  Placed p = BuildPlaced();
  int s = p.cie[0];
  for (int m : {s, s + 1}) {
    Sesiones[m].Estado = SesFija;
    Sesiones[m].AulaElegida = 1;
  }
  SolucionModificada = 0;
  // Teacher record 3, day 0, slot 3 falls inside the CIE ring placed at cell 2.
  QuitarSesionCelda(Profesores, 3, 0, 3, -1);  // PR4 teaches CIE
  EXPECT_EQ(NoColocada, Sesiones[s].Celda);
  EXPECT_EQ(NoColocada, Sesiones[s + 1].Celda);
  EXPECT_EQ(SesFija, RingState(s));
  EXPECT_EQ(SesFija, RingState(s + 1));
  EXPECT_EQ(SinValor, Sesiones[s + 1].AulaElegida);
  EXPECT_EQ(1, SolucionModificada);
  EXPECT_TRUE(testsupport::CheckOccupancy());

  // Members whose flags differ keep each its own, whichever cell is cleared.
  ColocarSesion(s, 2);
  // Members are given different flags so that taking the ring out shows each member's flags being
  // kept separately.
  Sesiones[s].Estado = SesFija;
  Sesiones[s + 1].Estado = SesMarcada;
  QuitarSesionCelda(Grupos, 0, 0, 2, -1);
  EXPECT_EQ(SesFija, RingState(s));
  EXPECT_EQ(SesMarcada, RingState(s + 1));
}

// The Usos counters of an AsigProf row count lines, not sessions: a teacher's counter rises on the
// first placed session of a line and falls only when that line's last placed session is taken out.
TEST(ManualEditTest, UseCountersCountEachLineAndTeacherOnce) {
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  // MUS 1A "*" with SESI "11", and MUS 1B "*" with one two-hour session.
  testsupport::LineSpec mus2{.asig = "MUS", .grupo = "1B", .prof = "*", .aulas = {"A2"}, .nhoras = "2", .sesi = "2"};
  int linea2 = testsupport::AddLine(mus2);
  std::vector<int> a = testsupport::AddLineSessions(f.lineaIndeterminada);
  std::vector<int> b = testsupport::AddLineSessions(linea2);
  // Every session gets teacher 0, so all the counting lands in Usos[0].
  for (int m = 0; m <= UltimaSesion; ++m) Sesiones[m].ProfesorElegido = 0;  // PR1
  // A reference, so each later read sees the counter as the calls below change it.
  const uint8_t& usosPR1 = AsigProfs[f.filaAsigProf].Usos[0];
  // Precondition: the indeterminate line's sessions share the row whose counter is read.
  ASSERT_EQ(f.filaAsigProf, Sesiones[a[0]].FilaAsigProf);

  auto poner = [](int s, int celda) {
    ColocarSesion(s, celda);
    // Every member once, as the paste does.
    ContarUsoAsigProf(s);
    // Siguiente links ring members; a one-member ring points to itself, and the check stops that
    // session from being counted twice.
    if (Sesiones[s].Siguiente != s) ContarUsoAsigProf(Sesiones[s].Siguiente);
  };
  poner(a[0], 0);
  EXPECT_EQ(1, usosPR1);
  poner(a[1], 12);
  EXPECT_EQ(1, usosPR1) << "the line already had the teacher";
  poner(b[0], 24);
  EXPECT_EQ(2, usosPR1) << "a two-member ring of another line counts once";

  // Group 1 (1B), day 2, slot 0 is cell 24, where the two-member ring of b was placed.
  QuitarSesionCelda(Grupos, 1, 2, 0, -1);
  EXPECT_EQ(1, usosPR1) << "one decrement for the two members";
  QuitarSesionCelda(Grupos, 0, 0, 0, -1);
  EXPECT_EQ(1, usosPR1) << "the line keeps the teacher in its other session";
  QuitarSesionCelda(Grupos, 0, 1, 0, -1);
  EXPECT_EQ(0, usosPR1);
  // An extra decrement on a counter already at 0 leaves it at 0 rather than wrapping the uint8_t.
  DescontarUsoAsigProf(a[0]);
  EXPECT_EQ(0, usosPR1) << "never below 0";

  // After reading a solution: each placed session takes its row, counted once per line.
  VaciarSolucion(0);
  std::vector<int> c = testsupport::AddLineSessions(f.lineaIndeterminada);
  for (int s : c) {
    Sesiones[s].ProfesorElegido = 1;  // PR2
    // FilaAsigProf is cleared so AsignarFilaAsigProf must find the row again from the line and
    // teacher.
    Sesiones[s].FilaAsigProf = SinValor;
    // 6*s gives each session its own cell.
    ColocarSesion(s, 6 * s);
    AsignarFilaAsigProf(s);
  }
  EXPECT_EQ(f.filaAsigProf, Sesiones[c[1]].FilaAsigProf);
  // Two placed sessions of the same line with teacher 1 still count once.
  EXPECT_EQ(1, AsigProfs[f.filaAsigProf].Usos[1]);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

// ReservarTextoLibre hands out a free-text record; a placed record whose text lines are empty is
// reused, and its Celda is reset to -1.
TEST(ManualEditTest, FreeTextsAreFoundReservedAndRemoved) {
  Placed p = BuildPlaced();
  EXPECT_EQ(0, ReservarTextoLibre());
  TTextoLibre& t = TextosLibres[0];
  t.Celda = static_cast<int16_t>(CeldaDeDiaFranja(1, 4));
  t.Profesor = 1;
  EXPECT_EQ(0, ReservarTextoLibre()) << "record 0 is placed but its lines are empty: reused";
  EXPECT_EQ(-1, TextosLibres[0].Celda);
  t.Celda = static_cast<int16_t>(CeldaDeDiaFranja(1, 4));
  t.Profesor = 1;
  t.Grupo = t.Aula = SinValor;
  std::strcpy(t.TEXTO[0], "Guardia");
  // Record 0 now has text, so the next free record is 1.
  EXPECT_EQ(1, ReservarTextoLibre());
  // BuscarTextoLibre matches on day, slot, table and record, so teacher 0 or group 1 at the same
  // place finds nothing.
  EXPECT_EQ(0, BuscarTextoLibre(1, 4, Profesores, 1));
  EXPECT_EQ(-1, BuscarTextoLibre(1, 4, Profesores, 0));
  EXPECT_EQ(-1, BuscarTextoLibre(1, 4, Grupos, 1));
  // Taking out a teacher's cell also removes a free text placed there, clearing its cell and its
  // teacher.
  QuitarSesionCelda(Profesores, 1, 1, 4, -1);
  EXPECT_EQ(-1, TextosLibres[0].Celda);
  EXPECT_EQ(SinValor, TextosLibres[0].Profesor);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

// ValidarNombresSesion checks subject, group, teacher and room in that order; on the first one it
// cannot resolve it shows one error box and returns 1.
TEST(ManualEditTest, ValidarNombresSesionNamesTheFirstUnknownField) {
  testsupport::BuildTinySchool();
  struct Case {
    const char *asig, *grupo, *prof, *aula;
    const char* mensaje;  // nullptr: resolved
  };
  for (Case k : {Case{"", "", "", "", "Se debe escribir un nombre de asignatura."},
                 Case{"XXX", "", "", "", "Asignatura desconocida."},
                 Case{"MAT", "9Z", "NOPE", "", "Grupo desconocido."},
                 Case{"MAT", "1A", "NOPE", "", "Profesor desconocido."},
                 Case{"MAT", "", "", "NOPE", "Aula desconocida."}, Case{"MAT", "", "", "", nullptr}}) {
    // Captures message boxes for the loop iteration instead of showing them.
    platform::ScopedRecordingUi ui;
    std::strcpy(BuscaAsig, k.asig);
    std::strcpy(BuscaGrupo, k.grupo);
    std::strcpy(BuscaProf, k.prof);
    std::strcpy(BuscaAula, k.aula);
    // The -5 starting values show which outputs the call wrote.
    int asig = -5, grupo = -5, prof = -5, aula = -5;
    int r = ValidarNombresSesion(asig, grupo, prof, aula);
    if (!k.mensaje) {
      EXPECT_EQ(0, r);
      EXPECT_EQ(0, asig);
      EXPECT_EQ(SinValor, grupo) << "an empty field searches every group";
      EXPECT_TRUE(ui->boxes.empty());
      continue;
    }
    EXPECT_EQ(1, r) << k.mensaje;
    ASSERT_EQ(1u, ui->boxes.size()) << k.mensaje;
    EXPECT_EQ(k.mensaje, ui->boxes[0].text);
    EXPECT_EQ(platform::MessageIcon::Error, ui->boxes[0].icon);
  }
}

// With sessions 0..2 renamed, the MAT sessions are 3 (placed at cell 0) and 7 (unplaced); a search
// from 0 returns the unplaced 7 and sets SesionCopiada to it.
TEST(ManualEditTest, BuscarSesionPrefersUnplacedSessionsFromTheStart) {
  testsupport::TinySchool t = testsupport::BuildTinySchool();
  testsupport::AddSessionsForLines({t.lineas[0], t.lineas[1]});  // MAT 0..3, LEN 4..7
  for (int i : {0, 1, 2}) Sesiones[i].NombreAsig = 4;               // EF: out of the search
  Sesiones[7].NombreAsig = 0;                                       // a MAT session at 7
  ColocarSesion(3, 0);
  std::strcpy(BuscaAsig, "MAT");
  BuscaGrupo[0] = BuscaProf[0] = BuscaAula[0] = BuscaSesion[0] = BuscaTipo[0] = 0;
  platform::ScopedRecordingUi ui;
  EXPECT_EQ(7, BuscarSesion(0));
  EXPECT_EQ(7, SesionCopiada);
  EXPECT_EQ(3, BuscarSesion(3));
  // BuscaSesion narrows the search to a session length; with no match the result and SesionCopiada
  // are -1, and an exclamation box is shown.
  std::strcpy(BuscaSesion, "2");  // no two-hour MAT session
  EXPECT_EQ(-1, BuscarSesion(0));
  EXPECT_EQ(-1, SesionCopiada);
  EXPECT_STREQ("Sesi\xF3n desconocida", TextoSesionBuscada);
  ASSERT_EQ(1u, ui->boxes.size());
  EXPECT_EQ(platform::MessageIcon::Exclamation, ui->boxes[0].icon);
  // The next session of the same subject and group comes after 3, wrapping round.
  EXPECT_EQ(7, BuscarSiguienteSesion(3));
  EXPECT_EQ(3, BuscarSiguienteSesion(7));
  // Session 3 sits at cell 0, shown as day 1, hour 1: the text counts from 1.
  EXPECT_STREQ("Dia: 1, Hora: 1", TextoSesionBuscada);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

// Inside a placed connections run, BuscarInicioBloque returns the session before the run's block;
// outside one, it returns the session before the given one, and -1 stays -1.
TEST(ManualEditTest, BuscarInicioBloqueStepsBackOverTheConnectionsRun) {
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  std::vector<int> mat = testsupport::AddLineSessions(f.tiny.lineas[0]);
  int rel = f.lineasConexion[0], eti = f.lineasConexion[1];
  std::vector<int> bloques = testsupport::AddConnectionBlocks(f.conexionNormal, {{rel, rel}, {eti, eti}}, {1, 2});
  ColocarSesion(bloques[0], 6);
  EXPECT_EQ(bloques[0] - 1, BuscarInicioBloque(bloques[0] + 1)) << "the run of cell 6 starts at the block";
  EXPECT_EQ(mat[1] - 1, BuscarInicioBloque(mat[1])) << "outside connections: the one before";
  EXPECT_EQ(-1, BuscarInicioBloque(-1));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

// A result of 1 allows the cell; each negative value names what refused it, and the checks run in
// order: x prohibitions, then the teacher's codes, then p preferences, so the first in that order
// decides.
TEST(ManualEditTest, ComprobarPrefSesionTestsProhibitionsBeforeCodesBeforePreferences) {
  struct Case {
    const char* que;
    char grupo, profesor, aula, linea;  // grid characters at cells 12..13 ('.' none)
    const char* codigosProfesor;
    int esperado;
  };
  const Case casos[] = {
      {"nothing", '.', '.', '.', '.', "", 1},
      {"teacher p, group x", 'x', 'p', '.', '.', "", -1},
      {"teacher z", '.', 'z', 'p', '.', "", -2},
      {"room x", '.', '.', 'x', '.', "", -3},
      {"line x", '.', '.', '.', 'x', "", -7},
      {"group p", 'p', '.', '.', 'p', "", -4},
      {"room p", '.', '.', 'p', 'p', "", -6},
      {"line p", '.', '.', '.', 'p', "", -8},
      {"teacher's count code before a group p", 'p', '.', '.', '.', "5x(0,1)", -11},
      {"a code that writes x", '.', '.', '.', '.', "Mx(0,1)", -2},
  };
  for (const Case& k : casos) {
    // Rebuilt on each case so grid characters and codes from the earlier cases do not carry over.
    testsupport::TinySchool t = testsupport::BuildTinySchool();
    int s = testsupport::AddLineSessions(t.lineas[3])[0];  // CIE 1A, PR4, LAB: two hours
    for (int c : {12, 13}) {
      Grupos[0].Cuadro[c] = k.grupo;
      Profesores[3].Cuadro[c] = k.profesor;
      Aulas[2].Cuadro[c] = k.aula;
    }
    // The line's character on the second hour: the whole session is examined.
    LineasAsig[t.lineas[3]].Cuadro[14] = k.linea;
    char texto[81];
    std::strcpy(texto, k.codigosProfesor);
    // The teacher's codes are encoded before the check; an empty text is used where a case needs
    // no codes.
    CodificarPref(Profesores[3].CodigosPref, texto);
    EXPECT_EQ(k.esperado, ComprobarPrefSesion(s, 12)) << k.que;
  }
}

// ComprobarPrefCopiada checks the copied free text against its owners' grids at the given cell; a
// SinValor group is not checked, and a teacher 'p' gives -5 where a session gives -4 for a group.
TEST(ManualEditTest, ComprobarPrefCopiadaTestsTheCopiedTextsOwners) {
  testsupport::BuildTinySchool();
  TextoCopiado = TTextoLibre{};
  TextoCopiado.Celda = 3;
  TextoCopiado.Grupo = SinValor;
  TextoCopiado.Profesor = 1;
  TextoCopiado.Aula = Variable;  // no concrete room: never read
  EXPECT_EQ(1, ComprobarPrefCopiada(3));
  Profesores[1].Cuadro[3] = 'p';
  EXPECT_EQ(-5, ComprobarPrefCopiada(3));
  Profesores[1].Cuadro[3] = 'x';
  EXPECT_EQ(-2, ComprobarPrefCopiada(3));
  // Cell 4 carries no mark on the teacher's grid, so it is allowed.
  EXPECT_EQ(1, ComprobarPrefCopiada(4));
}
