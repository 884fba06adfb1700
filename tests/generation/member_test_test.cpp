// The member slot test: result codes, the rings it lists, the room it
// chooses and the incident it writes.
#include <gtest/gtest.h>

#include <algorithm>

#include "generation/engine/generation_state.h"
#include "generation/engine/member_test.h"
#include "generation/engine/ring_search.h"
#include "generation/engine/search_rings.h"
#include "model/data_preparation.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/search_control.h"
#include "support/small_schools.h"

using namespace model;
using namespace generation;
using testsupport::CIE1A;
using testsupport::EF1A;
using testsupport::ING1A;
using testsupport::ING1B;
using testsupport::LEN1A;
using testsupport::LEN1B;
using testsupport::MAT1A;
using testsupport::MAT1B;

namespace {

// The tiny school with the sessions of every line; returns the ring starts
// of each line in line order.
std::vector<std::vector<int>> TinyWithSessions() {
  auto escuela = testsupport::BuildTinySchool();
  testsupport::ResetGenerationGlobals();
  std::vector<std::vector<int>> anillos;
  for (int l : escuela.lineas) anillos.push_back(testsupport::AddLineSessions(l));
  return anillos;
}

// The same with two time frames: group 1B in frame 1, whose hours start
// half an hour after 1A's (frame 1's hour h meets frame 0's hours h and
// h + 1), the frames' overlaps worked out.
std::vector<std::vector<int>> TwoFramesWithSessions() {
  auto escuela = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
  testsupport::ResetGenerationGlobals();
  std::vector<std::vector<int>> anillos;
  for (int l : escuela.tiny.lineas) anillos.push_back(testsupport::AddLineSessions(l));
  CalcularSolapeFranjas();
  return anillos;
}

struct Listed {
  int result;
  std::vector<int> rings;
};
Listed Probar(int miembro, int anclaje) {
  int lista[LongListaDesplazados];
  std::fill(std::begin(lista), std::end(lista), -1);
  Listed r{ComprobarMiembroCelda(miembro, anclaje, lista, 0), {}};
  for (int x : lista)
    if (x != -1) r.rings.push_back(x);
  return r;
}

}  // namespace

TEST(MemberTest, DayEndCutsAndClosedRoomsGiveTheirCodes) {
  auto a = TinyWithSessions();
  testsupport::SetCuts({3});  // cut cell 6
  const int cie2h = a[CIE1A][0];  // two hours in LAB
  ASSERT_EQ(4, Sesiones[cie2h].Longitud * Sesiones[cie2h].NumPartes);
  struct Case {
    int anclaje, esperado;
  } cases[] = {{0, 0}, {4, FueraDeDia}, {6, 0}, {10, FueraDeDia}, {12 * 4 + 10, FueraDeDia}};
  for (const Case& c : cases) EXPECT_EQ(c.esperado, Probar(cie2h, c.anclaje).result) << c.anclaje;

  Aulas[2].Cuadro[12] = 'z';
  EXPECT_EQ(AnilloInamovible, Probar(cie2h, 12).result);
  DosMarcos = 1;  // with two frames too
  EXPECT_EQ(AnilloInamovible, Probar(cie2h, 12).result);
  DosMarcos = 0;
}

TEST(MemberTest, BlockingRingsAreListedAndFixedOnesForbidTheCell) {
  auto a = TinyWithSessions();
  const int mat = a[MAT1A][0], len = a[LEN1A][0], matOtra = a[MAT1A][1];
  ColocarSesion(len, 0);
  EXPECT_EQ((std::vector<int>{len}), Probar(mat, 0).rings);
  Sesiones[len].Estado = SesFija;
  EXPECT_EQ(AnilloInamovible, Probar(mat, 0).result);

  // The same subject for the group that day must leave, unless type 'B'.
  ColocarSesion(matOtra, 4);
  EXPECT_EQ((std::vector<int>{matOtra}), Probar(mat, 8).rings);
  Sesiones[mat].Tipo = 'B';
  EXPECT_TRUE(Probar(mat, 8).rings.empty());
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(MemberTest, ARingLockedBySearchStaysOnlyUntilThatSearchEnds) {
  auto a = TinyWithSessions();
  const int mat = a[MAT1A][0], len = a[LEN1A][0];
  ColocarSesion(len, 0);
  const std::vector<int> listado{len};
  // Outside a search a lock is not taken.
  BloquearAnillo(len);
  EXPECT_EQ(listado, Probar(mat, 0).rings);

  EmpezarBusquedaAnillos();
  BloquearAnillo(len);
  EXPECT_EQ(AnilloInamovible, Probar(mat, 0).result);
  DesbloquearAnillo(len);
  EXPECT_EQ(listado, Probar(mat, 0).rings);
  BloquearAnillo(len);  // locked again after an unlock
  EXPECT_EQ(AnilloInamovible, Probar(mat, 0).result);
  TerminarBusquedaAnillos();
  EXPECT_EQ(listado, Probar(mat, 0).rings) << "outside the search";
  EmpezarBusquedaAnillos();
  EXPECT_EQ(listado, Probar(mat, 0).rings) << "in the next search";
  // A search that did not end leaves no lock to the next one either.
  BloquearAnillo(len);
  EmpezarBusquedaAnillos();
  EXPECT_EQ(listado, Probar(mat, 0).rings);
  TerminarBusquedaAnillos();
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(MemberTest, ARingIsListedOnceWhicheverMemberNamesIt) {
  // A connection block of two rows: both members are at offset 0, so each
  // one found in the occupancy names itself as the anchor.
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  const int a = testsupport::AddConnectionBlocks(f.conexionNormal, {{f.lineasConexion[0]}, {f.lineasConexion[1]}}, {1})[0];
  int lista[LongListaDesplazados];
  std::fill(std::begin(lista), std::end(lista), -1);
  EXPECT_EQ(1, AnadirAnilloDesplazado(lista, a + 1));
  EXPECT_EQ(0, AnadirAnilloDesplazado(lista, a));
  EXPECT_EQ(0, AnadirAnilloDesplazado(lista, a + 1));
  EXPECT_EQ(1, ContarDesplazados(lista));
}

TEST(MemberTest, WithinASearchRingsAreListedAsOutsideOneAndARingRebuiltBetweenSearchesIsSeenAfresh) {
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  const int a = testsupport::AddConnectionBlocks(f.conexionNormal, {{f.lineasConexion[0]}, {f.lineasConexion[1]}}, {1})[0];
  const int b = a + 1;
  // Each shape of the two members' chains, and the rings named in turn.
  struct Case {
    const char* forma;
    int siguienteA, siguienteB;
    std::vector<int> esperado;  // result of adding b, a, b
  } cases[] = {
      {"one ring", b, a, {1, 0, 0}},
      {"two rings of one member", a, b, {1, 1, 0}},
      {"a chain that does not come back", b, b, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    Sesiones[a].Siguiente = c.siguienteA;
    Sesiones[b].Siguiente = c.siguienteB;
    // Outside a search, in one, and in one with the list of an evaluation.
    for (int modo : {0, 1, 2}) {
      if (modo > 0) EmpezarBusquedaAnillos();
      int lista[LongListaDesplazados];
      std::fill(std::begin(lista), std::end(lista), -1);
      if (modo == 2) EmpezarListaDesplazados(lista);
      std::vector<int> r;
      for (int s : {b, a, b}) r.push_back(AnadirAnilloDesplazado(lista, s));
      EXPECT_EQ(c.esperado, r) << c.forma << " mode " << modo;
      EXPECT_EQ(std::count(r.begin(), r.end(), 1), ContarDesplazados(lista)) << c.forma << " mode " << modo;
      if (modo == 2) TerminarListaDesplazados();
      if (modo > 0) TerminarBusquedaAnillos();
    }
  }
}

TEST(MemberTest, EachEvaluationStartsWithNoRoomTakenByATeacherAndNoPupilsCounted) {
  VaciarProfesoresAulas(4);
  FijarProfesorAula(2, 5);
  FijarProfesorAula(6, 5);  // beyond the rooms in use
  VaciarProfesoresAulas(4);
  EXPECT_EQ(SinValor, EstadoAulas[2].Profesor);
  EXPECT_EQ(5, EstadoAulas[6].Profesor);
  // More rooms in use: every one of them is cleared.
  VaciarProfesoresAulas(8);
  EXPECT_EQ(SinValor, EstadoAulas[6].Profesor);

  // The pupils' counts of the teachers, the same way.
  VaciarAlumnosProfesores(4);
  SumarAlumnosProfesor(2, 30);
  SumarAlumnosProfesor(2, 5);
  SumarAlumnosProfesor(6, 20);  // beyond the teachers in use
  EXPECT_EQ(35, AlumnosProfesor[2]);
  VaciarAlumnosProfesores(4);
  EXPECT_EQ(0, AlumnosProfesor[2]);
  EXPECT_EQ(20, AlumnosProfesor[6]);
  VaciarAlumnosProfesores(8);
  EXPECT_EQ(0, AlumnosProfesor[6]);
}

TEST(MemberTest, TeacherAtHisDailyMaximumListsHisRingsOfThatDay) {
  auto a = TinyWithSessions();
  const int t = 2;  // PR3: ING and EF of both groups
  Profesores[t].MAXHDIA = 2;
  const int ingA = a[ING1A][0], ingB = a[ING1B][0], ef = a[EF1A][0];
  ColocarSesion(ingA, 0);
  ColocarSesion(ingB, 2);
  Listed r = Probar(ef, 4);  // two hours more: 4 cells allowed, 8 wanted
  std::sort(r.rings.begin(), r.rings.end());
  EXPECT_EQ(2, r.result);
  EXPECT_EQ((std::vector<int>{ingA, ingB}), r.rings);

  Sesiones[ingA].Estado = SesFija;
  EXPECT_EQ(ExcedeMaximoDiario, Probar(ef, 4).result);
  // Another day is free.
  EXPECT_EQ(0, Probar(ef, 12).result);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(MemberTest, WithTwoFramesTheRingsHoldingTheGroupOrTeacherAtTheMembersTimeMustLeave) {
  auto a = TwoFramesWithSessions();
  // PR1 teaches MAT 1B in frame 1 on Monday 1:30-2:30 (frame 1's cell 2); a
  // LEN 1B ring given to group 1A holds 1A in frame 1 on Monday 4:30-5:30.
  const int mat1B = a[MAT1B][0], len1B = a[LEN1B][0];
  ColocarSesion(mat1B, 2);
  Sesiones[len1B].GrupoReasignado = 0;
  ColocarSesion(len1B, 8);
  ASSERT_EQ(8, Sesiones[len1B].Celda);
  // MAT 1A (frame 0, PR1, group 1A) at each Monday hour of frame 0.
  const std::vector<int> ninguno;
  const std::vector<int> esperados[6] = {ninguno, {mat1B}, {mat1B}, ninguno, {len1B}, {len1B}};
  for (bool enBusqueda : {false, true}) {
    if (enBusqueda) EmpezarBusquedaAnillos();
    for (int hora = 0; hora < 6; ++hora)
      EXPECT_EQ(esperados[hora], Probar(a[MAT1A][0], 2 * hora).rings) << "hour " << hora << (enBusqueda ? " in a search" : "");
    if (enBusqueda) TerminarBusquedaAnillos();
  }
  // A ring that cannot leave forbids the cells it holds by the clock.
  Sesiones[mat1B].Estado = SesFija;
  EXPECT_EQ(AnilloInamovible, Probar(a[MAT1A][0], 4).result);
  EXPECT_EQ(0, Probar(a[MAT1A][0], 6).result);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(MemberTest, WithTwoFramesTheTeachersDailyMaximumCountsHisHoursByTheClock) {
  auto a = TwoFramesWithSessions();
  // Frame 1's periods last 40 minutes: 08:30, 09:10, 09:50, ...
  testsupport::SetPeriods(0, {480, 540, 600, 660, 720, 780}, {60, 60, 60, 60, 60, 60});
  testsupport::SetPeriods(1, {510, 550, 590, 630, 670, 710}, {40, 40, 40, 40, 40, 40});
  CalcularSolapeFranjas();
  // PR3 teaches ING 1B in frame 1 on Monday 08:30-10:30, three lessons of
  // 40 minutes: two hours by the clock, six cells of his layers.
  const std::vector<int>& ing1B = a[ING1B];
  for (int i = 0; i < 3; ++i) ColocarSesion(ing1B[i], 2 * i);
  const int ing1A = a[ING1A][0];  // frame 0, 13:00-14:00: meets none of them
  struct Case {
    const char* nombre;
    int maximo;
    int fijas;  // ING 1B rings that may not leave
    int resultado;
  } cases[] = {
      {"three hours take a fourth", 3, 0, 0},
      {"two hours: every lesson of the day must leave", 2, 0, 3},
      {"the one that cannot leave still leaves room", 2, 1, 2},
      {"those that cannot leave fill the day", 2, 3, ExcedeMaximoDiario},
  };
  for (bool enBusqueda : {false, true}) {
    if (enBusqueda) EmpezarBusquedaAnillos();
    for (const Case& c : cases) {
      Profesores[2].MAXHDIA = static_cast<int16_t>(c.maximo);
      for (int i = 0; i < 3; ++i) Sesiones[ing1B[i]].Estado = i < c.fijas ? SesFija : 0;
      const Listed r = Probar(ing1A, 10);
      EXPECT_EQ(c.resultado, r.result) << c.nombre << (enBusqueda ? " in a search" : "");
      // The movable lessons are listed when the maximum is passed.
      const std::vector<int> salen = c.resultado == 0 ? std::vector<int>{}
                                                      : std::vector<int>(ing1B.begin() + c.fijas, ing1B.end());
      if (c.resultado != ExcedeMaximoDiario) {
        EXPECT_EQ(salen, r.rings) << c.nombre;
      }
    }
    if (enBusqueda) TerminarBusquedaAnillos();
  }
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(MemberTest, WithinASearchTheDayTestsFollowEachChangeOfTheDayAndOfTheLocks) {
  // Within a search what the test reads of a group's and a teacher's day is
  // remembered; each probe here follows a change made since the last one.
  auto a = TinyWithSessions();
  Profesores[2].MAXHDIA = 2;  // PR3: ING and EF of both groups
  const int ingA = a[ING1A][0], ingB = a[ING1B][0], ef = a[EF1A][0];
  const int mat = a[MAT1A][0], matOtra = a[MAT1A][1];
  EmpezarBusquedaAnillos();
  auto anillos = [](int miembro, int anclaje) {
    Listed r = Probar(miembro, anclaje);
    std::sort(r.rings.begin(), r.rings.end());
    return r.rings;
  };
  // The teacher's day: placed, a second one placed, locked, unlocked and taken out.
  ColocarSesion(ingA, 0);
  EXPECT_EQ((std::vector<int>{ingA}), anillos(ef, 4));
  ColocarSesion(ingB, 2);
  EXPECT_EQ((std::vector<int>{ingA, ingB}), anillos(ef, 4));
  Sesiones[ingA].Estado = SesFija;
  EXPECT_EQ(ExcedeMaximoDiario, Probar(ef, 4).result);
  Sesiones[ingA].Estado = 0;
  QuitarSesion(ingB);
  EXPECT_EQ((std::vector<int>{ingA}), anillos(ef, 4));
  // The group's day: the same subject absent, placed, taken out.
  EXPECT_TRUE(anillos(mat, 8).empty());
  ColocarSesion(matOtra, 4);
  EXPECT_EQ((std::vector<int>{matOtra}), anillos(mat, 8));
  QuitarSesion(matOtra);
  EXPECT_TRUE(anillos(mat, 8).empty());
  TerminarBusquedaAnillos();
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(MemberTest, SeveralRoomLineTakesTheLeastLoadedRoom) {
  auto a = TinyWithSessions();
  testsupport::LineSpec dib{.asig = "MAT", .grupo = "1B", .prof = "PR4", .aulas = {"A*"}, .nhoras = "1",
                            .sesi = "1"};
  const int linea = testsupport::AddLine(dib);
  ASSERT_EQ(Variable, LineasAsig[linea].IndAula);
  const int s = testsupport::AddLineSessions(linea)[0];
  ColocarSesion(a[MAT1A][0], 0);  // A1 holds one hour, A2 nothing
  int lista[LongListaDesplazados];
  EXPECT_EQ(0, EvaluarCelda(s, 20, 0, 0, 0, 0, lista));
  EXPECT_EQ(1, Sesiones[s].AulaElegida);

  // With both rooms full at that hour no room can be chosen.
  Sesiones[s].AulaElegida = SinValor;
  ColocarSesion(a[MAT1B][0], 20);  // A2
  ColocarSesion(a[LEN1A][0], 20);  // A1
  std::fill(std::begin(lista), std::end(lista), -1);
  for (auto& e : EstadoAulas) e.Profesor = SinValor;
  EXPECT_EQ(SinAula, ComprobarMiembroCelda(s, 20, lista, 0));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(MemberTest, IndeterminateTeacherWithoutChoiceWritesOneIncident) {
  auto a = TinyWithSessions();
  testsupport::AddSubjectName("MUS");
  testsupport::LineSpec mus{.asig = "MUS", .grupo = "1A", .prof = "*", .aulas = {"A1"}, .nhoras = "2", .sesi = "11"};
  const int linea = testsupport::AddLine(mus);
  const auto anillos = testsupport::AddLineSessions(linea);
  testsupport::RecordingSearchControl control;
  int lista[LongListaDesplazados];
  EXPECT_EQ(CeldaImposible, EvaluarCelda(anillos[0], 0, 0, 0, 0, 0, lista));
  EXPECT_EQ(CeldaImposible, EvaluarCelda(anillos[1], 2, 0, 0, 0, 0, lista));
  ASSERT_EQ(1u, control.incidents.size());
  EXPECT_EQ(0u, control.incidents[linea].find("Compruebe si el profesor de la asignatura MUS"));
  EXPECT_NE(std::string::npos, control.incidents[linea].find(" es correcto."));

  control.incidents.clear();
  for (int s : anillos) Sesiones[s].NCon = 7;
  EXPECT_EQ(SinProfesor, Probar(anillos[0], 0).result);
  // Stored texts are code page 1252.
  EXPECT_EQ("No hay suficientes profesores para la conexi\xF3n 7.", control.incidents[linea]);
}

TEST(MemberTest, ARingIsEquivalentWhenEachOfItsMembersHasAMatchInTheOther) {
  testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool();
  const int l0 = f.lineasConexion[0], l1 = f.lineasConexion[1];
  const auto bloques = testsupport::AddConnectionBlocks(f.conexionNormal, {{l0, l0}, {l1, l1}}, {1, 2});
  ASSERT_EQ(2u, bloques.size());
  const int a = bloques[0], b = bloques[1];
  // The second block split into two rings of one member each.
  Sesiones[b].Siguiente = b;
  Sesiones[b + 1].Siguiente = b + 1;
  struct Case {
    int x, y, esperado;
  } cases[] = {{a, a + 1, 1}, {b, a, 1}, {b + 1, a, 1}, {a, b, 0}, {b, b + 1, 0}};
  for (bool enBusqueda : {false, true}) {
    if (enBusqueda) EmpezarBusquedaAnillos();
    for (const Case& c : cases)
      EXPECT_EQ(c.esperado, AnillosEquivalentes(c.x, c.y)) << c.x << " " << c.y << (enBusqueda ? " in a search" : "");
    if (enBusqueda) TerminarBusquedaAnillos();
  }
}

TEST(MemberTest, EquivalentMemberAlreadyThereIsTheSameTeaching) {
  auto a = TinyWithSessions();
  // Two rings of one line in the same cell of another group cannot both be
  // there: the second one finds its equivalent.
  const int mat = a[MAT1A][0], otra = a[MAT1A][1];
  ColocarSesion(mat, 0);
  EXPECT_EQ(MismaClaseYaPuesta, Probar(otra, 0).result);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST(MemberTest, AnEvaluationAtTheLastLevelAnswersAndWritesAsAFullOne) {
  // At the last level of a search a cell is of use only when nothing must
  // leave, and the evaluation may stop at the first ring that would. It must
  // still answer 0 exactly when a full evaluation does, and choose, keep and
  // report what a full one would: rooms chosen by a member after the one
  // that displaces, chosen rooms a failure would clear, a missing teacher.
  struct Case {
    const char* nombre;
    bool sePara;  // the evaluation stops at the first ring to leave
    int (*preparar)(int& celda);  // builds the school, returns the ring
  } cases[] = {
      {"a plain ring on a taken cell", true,
       [](int& celda) {
         auto a = TinyWithSessions();
         ColocarSesion(a[LEN1A][0], 0);
         celda = 0;
         return a[MAT1A][0];
       }},
      {"a plain ring on a free cell", false,
       [](int& celda) {
         auto a = TinyWithSessions();
         celda = 0;
         return a[MAT1A][0];
       }},
      {"a ring whose room is chosen after it displaces", false,
       [](int& celda) {
         auto a = TinyWithSessions();
         testsupport::LineSpec dib{.asig = "MAT", .grupo = "1B", .prof = "PR4", .aulas = {"A*"}, .nhoras = "1",
                                   .sesi = "1"};
         const int s = testsupport::AddLineSessions(testsupport::AddLine(dib))[0];
         ColocarSesion(a[LEN1B][0], 20);
         celda = 20;
         return s;
       }},
      {"a ring with a chosen room that a failure clears", false,
       [](int& celda) {
         auto a = TinyWithSessions();
         ColocarSesion(a[LEN1A][0], 0);
         Sesiones[a[MAT1A][0]].AulaElegida = 0;
         celda = 0;
         return a[MAT1A][0];
       }},
      {"a ring without its teacher", false,
       [](int& celda) {
         auto a = TinyWithSessions();
         testsupport::AddSubjectName("MUS");
         testsupport::LineSpec mus{.asig = "MUS", .grupo = "1A", .prof = "*", .aulas = {"A1"}, .nhoras = "1",
                                   .sesi = "1"};
         const int s = testsupport::AddLineSessions(testsupport::AddLine(mus))[0];
         ColocarSesion(a[LEN1A][0], 0);
         celda = 0;
         return s;
       }},
  };
  for (const Case& c : cases) {
    struct Result {
      int valor;
      testsupport::SolutionSnapshot solucion;
      std::map<int, std::string> incidencias;
    };
    auto evaluar = [&](bool soloSinDesplazar) {
      int celda = 0;
      const int s = c.preparar(celda);
      testsupport::RecordingSearchControl control;
      int lista[LongListaDesplazados];
      EmpezarBusquedaAnillos();
      const int valor = EvaluarCelda(s, celda, 0, 0, 0, 0, lista, soloSinDesplazar);
      TerminarBusquedaAnillos();
      return Result{valor, testsupport::TakeSnapshot(), control.incidents};
    };
    const Result completa = evaluar(false), ultima = evaluar(true);
    EXPECT_EQ(completa.valor == 0, ultima.valor == 0) << c.nombre;
    EXPECT_EQ(c.sePara, completa.valor != ultima.valor) << c.nombre;
    EXPECT_TRUE(completa.solucion == ultima.solucion) << c.nombre;
    EXPECT_EQ(completa.incidencias, ultima.incidencias) << c.nombre;
  }
}
