// Timetable measures: gaps and prohibited and undesired cells, alternation of
// a subject over the week, class time from the data, and entity comments.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "model/availability.h"
#include "model/data_preparation.h"
#include "model/entity_comments.h"
#include "model/measures.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/small_schools.h"

using namespace model;

namespace {

struct Huecos {
  int huecos, prohibidas, noDeseadas;
  bool operator==(const Huecos&) const = default;
};
void PrintTo(const Huecos& h, std::ostream* os) {
  *os << "{huecos " << h.huecos << ", prohibidas " << h.prohibidas << ", noDeseadas " << h.noDeseadas << "}";
}
Huecos Contar(const TRecurso* tabla, int entidad) {
  Huecos h{-1, -1, -1};
  ContarHuecos(tabla, entidad, h.huecos, h.prohibidas, h.noDeseadas);
  return h;
}

class MeasuresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    // The derived line records belong to data preparation; give the tests
    // a buffer of their own when none exists.
    if (!LineasAux) {
      LineasAux = auxiliares;
      propios = true;
    }
    VaciarLineasAux();
  }
  void TearDown() override {
    if (propios) LineasAux = nullptr;
  }
  static void Ocupar(int* ocupacion, int capa, std::initializer_list<int> celdas, int s = 0) {
    for (int c : celdas) ocupacion[capa * CeldasPorCapa + c] = s;
  }
  static inline TLineaAux auxiliares[MaxLineasAsig + RegistrosDeReserva] = {};
  bool propios = false;
};

}  // namespace

TEST_F(MeasuresTest, ContarHuecosPerStretch) {
  int t = testsupport::AddTeacher("T");
  int* ocupacion = PrepararOcupacion(&Profesores[t]);
  Ocupar(ocupacion, 0, {0, 1, 4});                  // Monday: two free cells between
  Ocupar(ocupacion, 0, {12 + 11});                  // Tuesday: one cell, no gap
  EXPECT_EQ((Huecos{2, 0, 0}), Contar(Profesores, t));
  testsupport::SetCuts({2});                        // cell 4 starts a new stretch
  EXPECT_EQ((Huecos{0, 0, 0}), Contar(Profesores, t));
  testsupport::SetCuts({1, 5});                     // stretches [0,2) [2,10) [10,12)
  Ocupar(ocupacion, 0, {12 + 2, 12 + 9, 12 + 10});  // Tuesday: 6 free inside [2,10)
  EXPECT_EQ((Huecos{6, 0, 0}), Contar(Profesores, t));
}

TEST_F(MeasuresTest, ContarHuecosConditions) {
  int t = testsupport::AddTeacher("T");
  TRecurso& r = Profesores[t];
  Ocupar(PrepararOcupacion(&r), 0, {0, 1, 2, 3, 4});
  r.Cuadro[0] = 'x';
  r.Cuadro[1] = 'p';
  r.Cuadro[2] = 'o';
  r.Cuadro[3] = 'z';
  r.Cuadro[4] = 'x';
  r.Cuadro[5] = 'z';  // not taken
  std::memcpy(r.CodigosPref, "Ao45", 4);  // written over the grid's 'x', not merged
  EXPECT_EQ((Huecos{0, 2, 3}), Contar(Profesores, t));
  EXPECT_EQ((Huecos{0, 0, 0}), Contar(Profesores, MaxProfesores));
  EXPECT_EQ((Huecos{0, 0, 0}), Contar(nullptr, 0));
}

TEST_F(MeasuresTest, ContarHuecosReadsTheLayersOfEachKind) {
  testsupport::FeaturesSchool s = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
  int g1b = Grupos[LineasAsig[s.tiny.lineas[5]].IndGrupo].Id;
  ASSERT_EQ(1, Grupos[g1b].BANDAH);
  // MAT 1B (frame 1) with PR1 in A2, Monday hours 0 and 2: its rings go to layer 1.
  std::vector<int> anillos = testsupport::AddLineSessions(s.tiny.lineas[5]);
  ColocarSesion(anillos[0], 0);
  ColocarSesion(anillos[1], 4);
  ASSERT_EQ(anillos[0], Grupos[g1b].Ocupacion[CeldasPorCapa + 0]);
  EXPECT_EQ((Huecos{2, 0, 0}), Contar(Grupos, g1b));
  const TLineaAsig& mat = LineasAsig[s.tiny.lineas[5]];
  EXPECT_EQ((Huecos{2, 0, 0}), Contar(Profesores, mat.IndProfesor));
  EXPECT_EQ((Huecos{2, 0, 0}), Contar(Aulas, mat.IndAula));

  // A teacher with classes in both frames: one gap between them.
  std::vector<int> mat1A = testsupport::AddLineSessions(s.tiny.lineas[0]);  // PR1, group 1A, frame 0
  ColocarSesion(mat1A[0], 12 + 0);
  ColocarSesion(anillos[2], 12 + 4);
  EXPECT_EQ((Huecos{4, 0, 0}), Contar(Profesores, mat.IndProfesor));
  // Group 1A (frame 0) does not see layer 1.
  PrepararOcupacion(&Grupos[LineasAsig[s.tiny.lineas[0]].IndGrupo])[CeldasPorCapa + 12 + 4] = anillos[2];
  EXPECT_EQ((Huecos{0, 0, 0}), Contar(Grupos, LineasAsig[s.tiny.lineas[0]].IndGrupo));
}

namespace {

// The subject HIS for group 1B (frame 1) with three weekly sessions.
struct Historia {
  int linea;
  std::vector<int> anillos;
};
Historia AddHistoria() {
  testsupport::AddSubjectName("HIS");
  testsupport::LineSpec l{.asig = "HIS", .grupo = "1B", .prof = "PR2", .aulas = {"A2"}, .nhoras = "3", .sesi = "111"};
  Historia h;
  h.linea = testsupport::AddLine(l);
  h.anillos = testsupport::AddLineSessions(h.linea);
  LineasAux[h.linea].SesionesAsigGrupo = 3;
  return h;
}

}  // namespace

TEST_F(MeasuresTest, ComprobarAlternancia) {
  testsupport::FeaturesSchool s = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
  Historia h = AddHistoria();
  ColocarSesion(h.anillos[0], CeldaDeDiaFranja(0, 0));  // Monday
  ColocarSesion(h.anillos[1], CeldaDeDiaFranja(1, 2));  // Tuesday
  // Another subject of the group on Wednesday does not count.
  std::vector<int> mat = testsupport::AddLineSessions(s.tiny.lineas[5]);
  ColocarSesion(mat[0], CeldaDeDiaFranja(2, 0));
  const int x = h.anillos[2];
  auto dia = [](int d) { return CeldaDeDiaFranja(d, 4); };

  struct Caso {
    int nivel, dia, esperado;
  } sinAlternancia[] = {
      {1, 2, 0}, {1, 3, 1}, {1, 4, 1},  // three days in a row only on Wednesday
      {2, 2, 0}, {2, 3, 3}, {2, 0, 0},  // next to a day that has it
      {0, 2, 3}, {-1, 2, 3},            // no test
  };
  for (const Caso& c : sinAlternancia)
    EXPECT_EQ(c.esperado, ComprobarAlternancia(x, dia(c.dia), c.nivel)) << "nivel " << c.nivel << " day " << c.dia;

  // The alternation code: 5 - 3 = 2 free days over an odd week, so the even days.
  std::memcpy(LineasAsig[h.linea].CodigosPref, "T@@@", 4);
  EXPECT_EQ(-1, ComprobarAlternancia(x, dia(1), 0));
  EXPECT_EQ(0, ComprobarAlternancia(x, dia(2), 0));
  EXPECT_EQ(-1, ComprobarAlternancia(x, dia(3), 1));
  LineasAux[h.linea].SesionesAsigGrupo = 2;  // 5 - 2 = 3: next to one that has it
  EXPECT_EQ(-1, ComprobarAlternancia(x, dia(2), 0));
  EXPECT_EQ(2, ComprobarAlternancia(x, dia(3), 0));
  EXPECT_EQ(-1, ComprobarAlternancia(x, dia(0), 0));

  // Where the test does not apply.
  struct NoAplica {
    int dias, sesiones;
    char tipo;
    int esperado;
  } casos[] = {
      {5, 2, ' ', 2}, {5, 2, 'G', 3}, {5, 1, ' ', 3}, {5, 4, ' ', 3}, {2, 2, ' ', 3},
      {3, 2, ' ', -1},  // three days and two sessions: Tuesday is next to Monday
      {3, 3, ' ', 3},
  };
  for (const NoAplica& c : casos) {
    NumDias = c.dias;
    LineasAux[h.linea].SesionesAsigGrupo = c.sesiones;
    Sesiones[x].Tipo = c.tipo;
    int d = c.dias == 3 ? 1 : 3;
    EXPECT_EQ(c.esperado, ComprobarAlternancia(x, dia(d), 2))
        << c.dias << " days, " << c.sesiones << " sessions, type '" << c.tipo << "'";
  }
  NumDias = 5;
  Sesiones[x].Tipo = ' ';
  // No timetable at all.
  Sesiones[x].Grupo = Sesiones[x].Profesor = Sesiones[x].Aula = SinValor;
  EXPECT_EQ(3, ComprobarAlternancia(x, dia(2), 2));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

TEST_F(MeasuresTest, ComprobarAlternanciaFallsBackToTheTeacher) {
  testsupport::BuildFeaturesSchool();
  Historia h = AddHistoria();
  for (int r : h.anillos) Sesiones[r].Grupo = SinValor;
  ColocarSesion(h.anillos[0], CeldaDeDiaFranja(1, 0));
  EXPECT_EQ(0, ComprobarAlternancia(h.anillos[2], CeldaDeDiaFranja(2, 0), 2));
  EXPECT_EQ(3, ComprobarAlternancia(h.anillos[2], CeldaDeDiaFranja(3, 0), 2));
  EXPECT_TRUE(testsupport::CheckOccupancy());
}

namespace {

// A school whose class time is easy to add up by hand (half-hour units):
//   L0 MAT 1A T1 R1 "3½"                         7
//   L1 LEN 1A T2 R1 "2"                          4
//   L2 MUS 1B *  R2 "2"                          4 (no teacher)
//   L3 MUS 2A *  R2 "3"                          6 (no teacher)
//   L4 REL 1A T1 R2 conn 5, SESI 111 SESICON 11  2 outside
//   L5 ETI 1A T2 R2 conn 5, SESI 2 SESICON 1     2 outside
//   L6 ETI 1B T2 R1 conn 5, SESI 11 SESICON 11   0 outside
//   L7 TEC 2A T1 R1 conn 6, flexible 7, SESI 11 SESICON 1: 2 outside
// Connection 5's grid: L4 in columns 0-1, L5 in column 0, L6 in columns 0-1;
// flexible connection 7's grid: L7 in column 0 (connection 6 has none).
// Teacher-subject rows: MUS ESO 1 with T1 for 2 groups; MUS ESO 2 with T2 for 1.
void BuildHoursSchool() {
  testsupport::ResetModel();
  for (const char* a : {"MAT", "LEN", "MUS", "REL", "ETI", "TEC"}) testsupport::AddSubjectName(a);
  testsupport::AddTeacher("T1");
  testsupport::AddTeacher("T2");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddGroup("1B", "ESO", "1", "B");
  testsupport::AddGroup("2A", "ESO", "2", "A");
  testsupport::AddRoom("R1");
  testsupport::AddRoom("R2");
  int l0 = testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "T1", .aulas = {"R1"}, .nhoras = "3\xBD", .sesi = "21\xBD"});
  testsupport::AddLine({.asig = "LEN", .grupo = "1A", .prof = "T2", .aulas = {"R1"}, .nhoras = "2", .sesi = "11"});
  testsupport::AddLine({.asig = "MUS", .grupo = "1B", .prof = "*", .aulas = {"R2"}, .nhoras = "2", .sesi = "11"});
  testsupport::AddLine({.asig = "MUS", .grupo = "2A", .prof = "*", .aulas = {"R2"}, .nhoras = "3", .sesi = "111"});
  int l4 = testsupport::AddLine({.asig = "REL", .grupo = "1A", .prof = "T1", .aulas = {"R2"}, .nhoras = "3", .sesi = "111",
                                 .ncon = 5, .sesicon = "11"});
  int l5 = testsupport::AddLine({.asig = "ETI", .grupo = "1A", .prof = "T2", .aulas = {"R2"}, .nhoras = "2", .sesi = "2",
                                 .ncon = 5, .sesicon = "1"});
  int l6 = testsupport::AddLine({.asig = "ETI", .grupo = "1B", .prof = "T2", .aulas = {"R1"}, .nhoras = "2", .sesi = "11",
                                 .ncon = 5, .sesicon = "11"});
  int l7 = testsupport::AddLine({.asig = "TEC", .grupo = "2A", .prof = "T1", .aulas = {"R1"}, .nhoras = "2", .sesi = "11",
                                 .ncon = 6, .nconflex = 7, .sesicon = "1"});
  ASSERT_EQ(0, l0);
  testsupport::AddConnectionBlocks(5, {{l4, l4}, {l5, SinValor}, {l6, l6}}, {0, 0});
  testsupport::AddConnectionBlocks(7, {{l7}}, {0}, true);
  testsupport::AddTeacherSubjectRow("MUS", "ESO", "1", {{"T1", 2}});
  testsupport::AddTeacherSubjectRow("MUS", "ESO", "2", {{"T2", 1}});
}

}  // namespace

TEST_F(MeasuresTest, ClassHoursFromTheData) {
  BuildHoursSchool();
  struct Caso {
    int tipo;
    const char* abrev;
    int esperado;
  } casos[] = {
      {1, "1A", 7 + 4 + 2 + 2 + 4},  // the connection's columns once: 2 + 2
      {1, "1B", 4 + 0 + 4},
      {1, "2A", 6 + 2 + 2},          // the flexible connection's grid, not connection 6's
      {3, "R1", 7 + 4 + 0 + 4 + 2 + 2},
      {3, "R2", 4 + 6 + 2 + 2 + 4},
      {2, "T1", 7 + 2 + 4 + 2 + 2 + 4 * 2},  // and MUS of ESO 1 (1B's 2 hours) for two groups
      {2, "T2", 4 + 2 + 0 + 4 + 6},          // and MUS of ESO 2 for one group
  };
  for (const Caso& c : casos) {
    const TRecurso* tabla = c.tipo == 1 ? Grupos : (c.tipo == 2 ? Profesores : Aulas);
    int n = c.tipo == 1 ? NumGrupos : (c.tipo == 2 ? NumProfesores : NumAulas);
    int e = -1;
    for (int i = 0; i < n; ++i)
      if (!std::strcmp(tabla[i].ABREV, c.abrev)) e = i;
    ASSERT_GE(e, 0) << c.abrev;
    EXPECT_EQ(c.esperado, CalcularHorasRecurso(c.tipo, e)) << c.abrev;
  }
  EXPECT_EQ(0, CalcularHorasRecurso(4, 0));
  EXPECT_EQ(0, CalcularHorasGrupo(SinValor));
}

// The class time of every entity in one walk equals each entity's own, on
// the hours school, on it with teacher abbreviations repeated, cut by their
// field's end or met by no row and with a freed line, and on every features
// school once its data are prepared.
TEST_F(MeasuresTest, ClassHoursOfEveryEntityAtOnce) {
  auto comparar = [](const std::string& escuela) {
    const THorasRecursos horas = CalcularHorasRecursos();
    const std::vector<int>* tablas[3] = {&horas.grupos, &horas.profesores, &horas.aulas};
    const int cuentas[3] = {NumGrupos, NumProfesores, NumAulas};
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(static_cast<size_t>(cuentas[k]), tablas[k]->size()) << escuela;
      for (int e = 0; e < cuentas[k]; ++e)
        EXPECT_EQ(CalcularHorasRecurso(k + 1, e), (*tablas[k])[static_cast<size_t>(e)])
            << escuela << ", kind " << k + 1 << ", entity " << e;
    }
  };
  BuildHoursSchool();
  comparar("hours school");

  testsupport::AddTeacher("T1");                      // a second T1: the rows name both
  const int largo = testsupport::AddTeacher("T2");
  std::memcpy(Profesores[largo].ABREV, "LARGOLARGOX", LongAbrev);  // no NUL within the field
  testsupport::AddTeacherSubjectRow("MUS", "ESO", "1", {{"T2", 1}, {"NADIE", 2}, {"T1", 3}});
  const int fila = testsupport::AddTeacherSubjectRow("MUS", "ESO", "2", {{"T1", 2}});
  std::memcpy(AsigProfs[fila].PR[0], "LARGOLARGOX", LongAbrev);
  testsupport::AddTeacherSubjectRow("MUS", "ESO", "9", {{"T1", 1}});  // no group of that course
  testsupport::AddLine({.asig = "MUS", .grupo = "1A", .prof = "*", .aulas = {"R1"}, .nhoras = "1", .sesi = "1"});
  LineasAsig[1].Id = SinValor;
  comparar("hours school with repeated and long abbreviations");

  for (testsupport::FeaturesVariant v :
       {testsupport::FeaturesVariant::Plain, testsupport::FeaturesVariant::TwoFrames,
        testsupport::FeaturesVariant::HalfHours, testsupport::FeaturesVariant::TwoFramesHalfHours,
        testsupport::FeaturesVariant::FlexibleTwoFramesHalfHours, testsupport::FeaturesVariant::TwoFramesRoomOfTwo}) {
    testsupport::ResetModel();
    testsupport::BuildFeaturesSchool(v);
    PrepararDatosActivo = 1;
    ASSERT_TRUE(PrepararDatos()) << testsupport::FeaturesVariantName(v);
    comparar(testsupport::FeaturesVariantName(v));
  }
}

TEST_F(MeasuresTest, BuscarHorasAsigCurso) {
  BuildHoursSchool();
  EXPECT_EQ(4, BuscarHorasAsigCurso("MUS", "ESO", "1"));  // 1B's line: 1A has none
  EXPECT_EQ(6, BuscarHorasAsigCurso("MUS", "ESO", "2"));
  EXPECT_EQ(0, BuscarHorasAsigCurso("MUS", "ESO", "3"));
  EXPECT_EQ(0, BuscarHorasAsigCurso("MAT", "ESO", "1"));  // a line with a teacher does not count
  // The first group in index order wins.
  testsupport::AddLine({.asig = "MUS", .grupo = "1A", .prof = "*", .aulas = {"R2"}, .nhoras = "1", .sesi = "1"});
  EXPECT_EQ(2, BuscarHorasAsigCurso("MUS", "ESO", "1"));
}

TEST_F(MeasuresTest, EntityComments) {
  testsupport::BuildTinySchool();
  // No comment yet: nothing loaded, and saving the empty buffer stores nothing.
  EXPECT_EQ(0, CargarComentario(Profesores, 1));
  EXPECT_EQ('\0', ComentarioEntidad[0]);
  GuardarComentario(Profesores, 1);
  for (int i = 0; i < MaxComentarios; ++i) ASSERT_EQ(SinValor, Comentarios[i].Entidad);

  std::strcpy(ComentarioEntidad, "Tutor de 1A");
  GuardarComentario(Profesores, 1);
  std::strcpy(ComentarioEntidad, "Aula con proyector");
  GuardarComentario(Aulas, 1);
  EXPECT_EQ(1, CargarComentario(Profesores, 1));
  EXPECT_STREQ("Tutor de 1A", ComentarioEntidad);
  EXPECT_EQ(0, CargarComentario(Grupos, 1));  // same index, other kind
  EXPECT_EQ('\0', ComentarioEntidad[0]);
  EXPECT_EQ(1, CargarComentario(Aulas, 1));
  EXPECT_STREQ("Aula con proyector", ComentarioEntidad);

  // Saving again rewrites the same record; an empty buffer deletes nothing.
  std::strcpy(ComentarioEntidad, "Jefe de estudios");
  GuardarComentario(Profesores, 1);
  EXPECT_EQ(1, Comentarios[0].Entidad);
  EXPECT_EQ(SinValor, Comentarios[2].Entidad);
  ComentarioEntidad[0] = 0;
  GuardarComentario(Profesores, 1);
  EXPECT_EQ(1, CargarComentario(Profesores, 1));
  EXPECT_STREQ("Jefe de estudios", ComentarioEntidad);

  // A full 300-character text is kept terminated.
  std::memset(ComentarioEntidad, 'c', LongComentarioEntidad);
  GuardarComentario(Grupos, 0);
  EXPECT_EQ(1, CargarComentario(Grupos, 0));
  EXPECT_EQ(std::string(LongComentarioEntidad - 1, 'c'), std::string(ComentarioEntidad));
}

TEST_F(MeasuresTest, CargarComentarioDropsDuplicatesAndClearsFreeRecords) {
  testsupport::BuildTinySchool();  // 4 teachers, 2 groups, 3 rooms: 9 records in play
  auto poner = [](int i, char tipo, int entidad, const char* texto) {
    Comentarios[i].Tipo = tipo;
    Comentarios[i].Entidad = entidad;
    std::strcpy(Comentarios[i].Texto, texto);
  };
  poner(0, 'P', SinValor, "basura");  // a free record with leftovers
  poner(1, 'G', 1, "primero");
  poner(3, 'G', 1, "duplicado");
  poner(8, 'G', 1, "otro duplicado");
  poner(9, 'G', 1, "fuera de los registros en juego");
  EXPECT_EQ(1, CargarComentario(Grupos, 1));
  EXPECT_STREQ("primero", ComentarioEntidad);
  EXPECT_EQ(0, Comentarios[0].Tipo);
  EXPECT_EQ(SinValor, Comentarios[3].Entidad);
  EXPECT_EQ(0, Comentarios[3].Texto[0]);
  EXPECT_EQ(SinValor, Comentarios[8].Entidad);
  EXPECT_EQ(1, Comentarios[9].Entidad);

  // With every record in play taken, a new comment is not stored.
  for (int i = 0; i < 9; ++i) poner(i, 'A', 2, "");
  Comentarios[1].Tipo = 'G';
  Comentarios[1].Entidad = 1;
  std::strcpy(ComentarioEntidad, "sin sitio");
  GuardarComentario(Profesores, 0);
  EXPECT_EQ(0, CargarComentario(Profesores, 0));
}
