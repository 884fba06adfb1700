// Subject lines built from department lines: the validation rows of each
// rule, the two passes that hand groups to teachers, the all-or-nothing
// write and the limits of one run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/core/error_table.h"
#include "interchange/core/department_lines.h"
#include "model/tables.h"
#include "support/department_lines.h"
#include "support/error_rows.h"
#include "support/small_schools.h"

using namespace model;
using interchange::CrearAsignaturasDepart;
using testsupport::Cp1252;
using testsupport::ErrorRow;

namespace {

using LineaDepart = testsupport::DepartLineSpec;

// Fixture: every test starts from a reset model with no department lines, the subject name MAT,
// three ESO groups (1A and 1B of course 1, 2A of course 2) and teachers P1 and P2. The returned
// indices are kept so that expectations can compare IndGrupo, IndProfesor and IndNombreAsig.
class DepartmentLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetModel();
    testsupport::ClearDepartmentLines();
    mat_ = testsupport::AddSubjectName("MAT");
    a_ = testsupport::AddGroup("1A", "ESO", "1", "A");
    b_ = testsupport::AddGroup("1B", "ESO", "1", "B");
    testsupport::AddGroup("2A", "ESO", "2", "A");
    p1_ = testsupport::AddTeacher("P1");
    p2_ = testsupport::AddTeacher("P2");
  }

  // Appends a department line at the next record; its grid row is fila.
  static int Anadir(LineaDepart l, int fila = 0) {
    // The spec is taken by value, so the caller's spec keeps its own fila. With fila 7 the error
    // rows carry row index 6 and texts that say "línea nº 7".
    l.fila = fila;
    return testsupport::AddDepartmentLine(l);
  }

  // The subject lines in use as "group/teacher" in record order.
  static std::vector<std::string> Lineas() {
    std::vector<std::string> r;
    // Records whose Id is SinValor are skipped, so only subject lines in use show, in array order;
    // an empty result means nothing was created.
    for (int i = 0; i < NumLineasAsig; ++i)
      if (LineasAsig[i].Id != SinValor) r.push_back(std::string(LineasAsig[i].GRUP) + "/" + LineasAsig[i].PROF);
    return r;
  }

  int mat_ = 0, a_ = 0, b_ = 0, p1_ = 0, p2_ = 0;
};

// One table-driven validation case: a trace name, the department line, and the expected (text,
// field) rows between the fixed header and closing rows.
struct CasoValidacion {
  const char* nombre;
  LineaDepart linea;
  std::vector<std::pair<const char*, const char*>> filas;  // expected texts (N = 7 filled in) and the field named
};

TEST_F(DepartmentLinesTest, EachRuleWritesItsRowsAtTheLineAndNothingIsCreated) {
  // A single bad value can give two rows: in the course-count case, NGRUPOS 3 against a course of
  // two groups also breaks the teachers' sum. When the listed groups disagree with NGRUPOS, only
  // the first row appears. In the half-hour cases the byte "\xBD" is the ½ of CP1252, the encoding
  // the Cp1252 helper gives the expected texts.
  const std::vector<CasoValidacion> casos = {
      {"unknown level", {.nivel = "BACH", .profesores = {{"P1", 2, ""}}}, {{"Nivel desconocido en línea nº 7", "NIVEL"}}},
      {"unknown course", {.curso = "4", .profesores = {{"P1", 2, ""}}}, {{"Curso desconocido en línea nº 7", "CURSO"}}},
      {"more groups than the course has",
       {.ngrupos = 3, .profesores = {{"P1", 3, ""}}},
       {{"Nº de grupos erróneo en línea nº 7", "NGRUPOS"},
        {"Suma de grupos de profesores distinta de nº de grupos en línea nº 7", "NGR1"}}},
      {"listed groups disagree with NGRUPOS: the line stops there",
       {.ngrupos = 2, .grupos = "A", .profesores = {{"P1", 3, ""}}},
       {{"Nº de grupos erróneo en línea nº 7", "NGRUPOS"}}},
      {"a teacher's list disagrees with his number",
       {.profesores = {{"P1", 2, "A"}}},
       {{"Nº de grupos erróneo en un profesor en línea nº 7", "NGR1"}}},
      {"a teacher names a group the line does not list",
       {.ngrupos = 1, .grupos = "A", .profesores = {{"P1", 1, "B"}}},
       {{"Grupo no existe en un profesor en línea nº 7", "GR1"}}},
      {"no hours", {.nhoras = "0", .sesi = "", .profesores = {{"P1", 2, ""}}},
       {{"Nº de horas incorrecto en línea nº 7", "NHORAS"}}},
      {"half hour first: its row only, the total holds",
       {.nhoras = "1\xBD", .sesi = "\xBD" "1", .profesores = {{"P1", 2, ""}}},
       {{"En sesiones. Antes del '½' debe haber un número (0,1,2..)", "SESI"}}},
      {"sessions short of the hours", {.sesi = "11", .profesores = {{"P1", 2, ""}}},
       {{"Total de sesiones diferente de nº de horas. Línea nº 7", "SESI"}}},
      {"fifteen sessions",
       {.nhoras = "15", .sesi = "111111111111111", .profesores = {{"P1", 2, ""}}},
       {{"Demasiadas sesiones (más de 14) en línea nº 7", "SESI"}}},
      {"wrong type", {.tipo = 'X', .profesores = {{"P1", 2, ""}}},
       {{"Tipo incorrecto (' ' o 'G' o 'B') en línea nº 7", "TIPO"}}},
  };
  // TEST_F runs SetUp once, so each case calls it again to start from the same model. Each case
  // also gets its own error table and adds its line at grid row 7.
  for (const CasoValidacion& c : casos) {
    SCOPED_TRACE(c.nombre);
    SetUp();
    testsupport::ScopedErrorTable errores;
    Anadir(c.linea, 7);
    const auto r = CrearAsignaturasDepart("MATES");
    EXPECT_TRUE(r.errores);
    // Every failing run frames its rows: a header with row and field -1, one row per problem at
    // row 6 with the field's code in DEPART, and a closing row saying no subjects were made.
    std::vector<ErrorRow> esperadas{{Cp1252("EN DEPARTAMENTOS"), "DEPART", -1, -1}};
    for (const auto& [texto, campo] : c.filas)
      esperadas.push_back({Cp1252(texto), "DEPART", 6, database::CodigoCampo("DEPART", campo)});
    esperadas.push_back({Cp1252("Hay errores. No se han creado las asignaturas."), "DEPART", -1, -1});
    EXPECT_EQ(errores.Rows(), esperadas);
    // Each case line would be valid apart from its one fault, yet no subject line exists
    // afterwards.
    EXPECT_TRUE(Lineas().empty());
  }
}

// Two good lines and one bad line: the bad one makes the whole run write nothing.
TEST_F(DepartmentLinesTest, AnErrorInAnyLineLeavesTheModelUntouched) {
  testsupport::ScopedErrorTable errores;
  // This existing line gives 1A to P2. The first good line would hand 1A to P1, so its teacher
  // must still be P2 afterwards.
  const int previa = testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "P2", .nhoras = "3", .sesi = "111"});
  Anadir({.profesores = {{"P1", 2, ""}}});                      // good, would give 1A to P1
  Anadir({.profindet = true, .profesores = {{"P1", 2, ""}}});   // good, would fill a teacher-subject row
  Anadir({.sesi = "11", .profesores = {{"P1", 2, ""}}});        // wrong
  EXPECT_TRUE(CrearAsignaturasDepart("MATES").errores);
  EXPECT_EQ(Lineas(), (std::vector<std::string>{"1A/P2"}));
  EXPECT_EQ(LineasAsig[previa].IndProfesor, p2_);
  // The undetermined-teacher line would have filled a teacher-subject row; none exists.
  EXPECT_EQ(NumAsigProf, 0);
}

TEST_F(DepartmentLinesTest, ThePassesHandTheGroupsToTheTeachers) {
  struct Caso {
    const char* nombre;
    LineaDepart linea;
    std::vector<std::string> lineas;
  };
  // The first pass hands each teacher the groups he names; the second gives the remaining pool
  // groups, in order, to teachers with no list. The pool is the listed groups when there are some,
  // otherwise every group of the course. When two teachers name one group, the single line ends
  // with the later one.
  const std::vector<Caso> casos = {
      {"one teacher takes every course group", {.profesores = {{"P1", 2, ""}}}, {"1A/P1", "1B/P1"}},
      {"a named group first, the rest to the next teacher",
       {.profesores = {{"P1", 1, "B"}, {"P2", 1, ""}}},
       {"1B/P1", "1A/P2"}},
      {"listed groups form the pool", {.ngrupos = 1, .grupos = "B", .profesores = {{"P2", 1, ""}}}, {"1B/P2"}},
      {"two teachers naming one group leave one line with the second",
       {.profesores = {{"P1", 1, "A"}, {"P2", 1, "A"}}},
       {"1A/P2"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    SetUp();
    testsupport::ScopedErrorTable errores;
    Anadir(c.linea);
    const auto r = CrearAsignaturasDepart("MATES");
    // ASSERT so that a failing case stops before its lines are compared.
    ASSERT_FALSE(r.errores);
    EXPECT_EQ(Lineas(), c.lineas);
    EXPECT_TRUE(errores.ProblemRows("DEPART").empty());
  }
}

// Only active lines of the exact department name take part: "MATEs" differs from "MATES" by case
// and is skipped, like the unmarked line.
TEST_F(DepartmentLinesTest, BuiltLinesCarryTheDepartmentLineAndASecondRunAddsNone) {
  testsupport::ScopedErrorTable errores;
  Anadir({.nhoras = "3\xBD", .sesi = "111\xBD", .tipo = 'G', .profesores = {{"P1", 2, ""}}});
  Anadir({.marca = false, .curso = "2", .ngrupos = 1, .profesores = {{"P2", 1, ""}}});   // not active
  Anadir({.depart = "MATEs", .curso = "2", .ngrupos = 1, .profesores = {{"P2", 1, ""}}});  // another department
  // lineas counts subject lines written: 2 here, one per group of course 1 from the single active
  // line.
  EXPECT_EQ(CrearAsignaturasDepart("MATES").lineas, 2);
  ASSERT_EQ(Lineas(), (std::vector<std::string>{"1A/P1", "1B/P1"}));
  // Record 1 is group 1B. The line copies hours, sessions and type exactly, half hours included,
  // and leaves room and NCON without a value.
  const TLineaAsig& l = LineasAsig[1];
  EXPECT_EQ(l.Id, 1);
  EXPECT_STREQ(l.ASIG, "MAT");
  EXPECT_EQ(l.IndNombreAsig, mat_);
  EXPECT_EQ(l.IndGrupo, b_);
  EXPECT_EQ(l.IndProfesor, p1_);
  EXPECT_STREQ(l.NHORAS, "3\xBD");
  EXPECT_STREQ(l.SESI, "111\xBD");
  EXPECT_STREQ(l.TIPO, "G");
  EXPECT_EQ(l.IndAula, SinValor);
  EXPECT_EQ(l.NCON, SinValor);
  EXPECT_EQ(NumLineasAsig, 2);

  // The second run finds each subject and group and only sets the teacher.
  std::strcpy(LineasAsig[0].SESI, "21");
  // Both the teacher index and the code of slot 0 are moved to P2, so the rerun hands both groups
  // to P2.
  AsigDeparts[0].IndPR[0] = p2_;
  std::strcpy(AsigDeparts[0].PR[0], "P2");
  EXPECT_EQ(CrearAsignaturasDepart("MATES").lineas, 2);
  EXPECT_EQ(Lineas(), (std::vector<std::string>{"1A/P2", "1B/P2"}));
  EXPECT_STREQ(LineasAsig[0].SESI, "21");
  // No line was added: both records were found and reused.
  EXPECT_EQ(NumLineasAsig, 2);
}

// An undetermined teacher gives lines whose teacher is "*" (Variable). The teachers go into one
// teacher-subject row for the subject, level and course instead, with P2 in slot 1 and slot 2
// empty.
TEST_F(DepartmentLinesTest, AnUndeterminedTeacherMakesStarLinesAndOneTeacherSubjectRow) {
  testsupport::ScopedErrorTable errores;
  Anadir({.profindet = true, .profesores = {{"P1", 1, ""}, {"P2", 1, ""}}});
  ASSERT_FALSE(CrearAsignaturasDepart("MATES").errores);
  EXPECT_EQ(Lineas(), (std::vector<std::string>{"1A/*", "1B/*"}));
  EXPECT_EQ(LineasAsig[0].IndProfesor, Variable);
  ASSERT_EQ(NumAsigProf, 1);
  const TAsigProf& a = AsigProfs[0];
  EXPECT_EQ(a.Id, 0);
  EXPECT_EQ(a.IndNombreAsig, mat_);
  EXPECT_STREQ(a.NIVEL, "ESO");
  EXPECT_STREQ(a.CURSO, "1");
  EXPECT_EQ(a.IndPR[1], p2_);
  EXPECT_STREQ(a.PR[1], "P2");
  EXPECT_EQ(a.NGR[1], 1);
  EXPECT_EQ(a.IndPR[2], SinValor);
  // Run again: the same row is updated, none is added.
  ASSERT_FALSE(CrearAsignaturasDepart("MATES").errores);
  EXPECT_EQ(NumAsigProf, 1);
  EXPECT_EQ(Lineas().size(), 2u);
}

TEST_F(DepartmentLinesTest, RunsBeyondTheLimitsAreRefusedWithARow) {
  // 21 groups of one course: more than a pool holds.
  for (char c = 'A'; c <= 'U'; ++c) {
    const std::string letra(1, c);
    testsupport::AddGroup(("3" + letra).c_str(), "ESO", "3", letra.c_str());
  }
  {
    testsupport::ScopedErrorTable errores;
    // Grid row 4: the refusal reads "línea nº 4" at row index 3, on the GRUPOS field.
    Anadir({.curso = "3", .ngrupos = 21, .profesores = {{"P1", 21, ""}}}, 4);
    EXPECT_TRUE(CrearAsignaturasDepart("MATES").errores);
    EXPECT_EQ(errores.ProblemRows("DEPART"),
              (std::vector<ErrorRow>{{Cp1252("Demasiados grupos (más de 20) en línea nº 4"), "DEPART", 3,
                                      database::CodigoCampo("DEPART", "GRUPOS")}}));
    EXPECT_TRUE(Lineas().empty());
  }
  {
    // A group list naming 21 groups.
    SetUp();
    for (char c = 'A'; c <= 'U'; ++c) {
      const std::string letra(1, c);
      testsupport::AddGroup(("3" + letra).c_str(), "ESO", "3", letra.c_str());
    }
    testsupport::ScopedErrorTable errores;
    Anadir({.curso = "3", .ngrupos = 21, .grupos = "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U",
            .profesores = {{"P1", 21, ""}}});
    EXPECT_TRUE(CrearAsignaturasDepart("MATES").errores);
    // Only the count is checked: one row for the over-long list.
    ASSERT_EQ(errores.ProblemRows("DEPART").size(), 1u);
    EXPECT_TRUE(Lineas().empty());
  }
  {
    // 26 lines of 20 groups: more than 500 subject lines in one run.
    SetUp();
    // Only 3A to 3T, so each line's 20 groups fit a pool.
    for (char c = 'A'; c <= 'T'; ++c) {
      const std::string letra(1, c);
      testsupport::AddGroup(("3" + letra).c_str(), "ESO", "3", letra.c_str());
    }
    std::vector<std::string> nombres;
    for (int n = 0; n < 26; ++n) nombres.push_back("S" + std::to_string(n));
    for (const std::string& s : nombres) testsupport::AddSubjectName(s.c_str());
    testsupport::ScopedErrorTable errores;
    // 26 lines of 20 groups each. The first 25 make exactly 500 subject lines, so the 26th line
    // crosses the limit, and the row falls on it at index 25, on NGRUPOS.
    for (int n = 0; n < 26; ++n)
      Anadir({.asig = nombres[n].c_str(), .curso = "3", .ngrupos = 20, .profesores = {{"P1", 20, ""}}});
    EXPECT_TRUE(CrearAsignaturasDepart("MATES").errores);
    EXPECT_EQ(errores.ProblemRows("DEPART"),
              (std::vector<ErrorRow>{
                  {Cp1252("Demasiadas asignaturas (más de 500) en línea nº 26"), "DEPART", 25,
                   database::CodigoCampo("DEPART", "NGRUPOS")}}));
    EXPECT_TRUE(Lineas().empty());
  }
}

// Department lines built from subject lines: the rebuild of one department
// and the sending of a selection.
class ConstruirLineasDepartTest : public DepartmentLinesTest {
 protected:
  // P1 belongs to MATES and P2 to LENGUA, so only P1's subject lines count when MATES is rebuilt;
  // LEN gives a second subject for the sending test.
  void SetUp() override {
    DepartmentLinesTest::SetUp();
    std::strcpy(Profesores[p1_].DEPART, "MATES");
    std::strcpy(Profesores[p2_].DEPART, "LENGUA");
    testsupport::AddSubjectName("LEN");
  }
  // Raw snapshot of the whole department-line array, unused records included, so that a comparison
  // shows any byte a call changed.
  static std::vector<unsigned char> Bytes() {
    const auto* p = reinterpret_cast<const unsigned char*>(AsigDeparts);
    return std::vector<unsigned char>(p, p + sizeof(TAsigDepart) * MaxAsigDepart);
  }
};

TEST_F(ConstruirLineasDepartTest, RebuildingGathersTheGroupsOfTheDepartmentsTeachersOnce) {
  testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "P1", .nhoras = "3\xBD", .sesi = "111\xBD"});
  testsupport::AddLine({.asig = "MAT", .grupo = "1B", .prof = "P1", .nhoras = "3\xBD", .sesi = "111\xBD"});
  testsupport::AddLine({.asig = "MAT", .grupo = "2A", .prof = "P2", .nhoras = "3", .sesi = "111"});  // other department
  testsupport::AddLine({.asig = "LEN", .grupo = "1A", .prof = "*", .nhoras = "2", .sesi = "11"});  // no teacher
  testsupport::AddLine({.asig = "MAT", .grupo = "2A", .prof = "P1", .nhoras = "2", .sesi = "11"});
  // Rebuild of department MATES from every subject line, with no selection. P2's line (another
  // department) and the "*" line are left out; P1's lines give one department line per course.
  const auto r = interchange::ConstruirLineasDepart("", "MATES", {});
  // Every gathered line found its record and had room.
  EXPECT_EQ(r.sinRegistro + r.sinSitio, 0);
  ASSERT_EQ(NumAsigDepart, 2);
  const TAsigDepart& a = AsigDeparts[0];
  EXPECT_FALSE(a.MARCA);
  EXPECT_STREQ(a.DEPART, "MATES");
  EXPECT_STREQ(a.ASIG, "MAT");
  EXPECT_STREQ(a.NIVEL, "ESO");
  EXPECT_STREQ(a.CURSO, "1");
  EXPECT_EQ(a.NGRUPOS, 2);
  EXPECT_STREQ(a.GRUPOS, "A,B");
  EXPECT_EQ(a.THORAS, 6);  // whole hours of each group: 3 + 3
  EXPECT_EQ(a.IndPR[0], p1_);
  EXPECT_EQ(a.NGR[0], 2);
  EXPECT_STREQ(a.GR[0], "A,B");
  EXPECT_EQ(a.IndPR[1], SinValor);
  EXPECT_STREQ(AsigDeparts[1].CURSO, "2");
  EXPECT_STREQ(AsigDeparts[1].GRUPOS, "A");

  // A second rebuild leaves every byte as it was: groups already in a line are not added again.
  const auto antes = Bytes();
  interchange::ConstruirLineasDepart("", "MATES", {});
  EXPECT_EQ(Bytes(), antes);
  EXPECT_EQ(NumAsigDepart, 2);
}

TEST_F(ConstruirLineasDepartTest, SendingTakesOnlyTheSelectedLinesAndKeepsTheStarTeacher) {
  const int estrella = testsupport::AddLine({.asig = "LEN", .grupo = "1A", .prof = "*", .nhoras = "2", .sesi = "11"});
  testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "P1", .nhoras = "2", .sesi = "11"});
  const int otra = testsupport::AddLine({.asig = "LEN", .grupo = "1B", .prof = "P2", .nhoras = "2", .sesi = "11"});
  // Sending a selection: the first argument names the receiving department, and only the chosen
  // lines are taken. The two LEN lines of course 1 merge into one department line with groups A
  // and B. Slot 0 keeps the "*" teacher as Variable, and P2 gets group B in slot 1.
  interchange::ConstruirLineasDepart("IDIOMAS", "", {estrella, otra});
  ASSERT_EQ(NumAsigDepart, 1);
  const TAsigDepart& a = AsigDeparts[0];
  EXPECT_STREQ(a.DEPART, "IDIOMAS");
  EXPECT_STREQ(a.GRUPOS, "A,B");
  EXPECT_EQ(a.IndPR[0], Variable);
  EXPECT_STREQ(a.PR[0], "*");
  EXPECT_EQ(a.IndPR[1], p2_);
  EXPECT_STREQ(a.GR[1], "B");

  // One entry more than the selection limit, all naming the same line, must be refused without
  // touching the table.
  std::vector<int> demasiadas(interchange::MaxLineasSeleccionadas + 1, estrella);
  AsigDeparts[0].Id = SinValor;
  EXPECT_TRUE(interchange::ConstruirLineasDepart("IDIOMAS", "", demasiadas).rechazado);
  EXPECT_EQ(NumAsigDepart, 1);  // untouched
}

TEST_F(ConstruirLineasDepartTest, AGroupListWithoutRoomIsLeftAsItWasAndReported) {
  testsupport::AddLine({.asig = "MAT", .grupo = "1B", .prof = "P1", .nhoras = "2", .sesi = "11"});
  // A department line giving group A to P1. The subject line of 1B would add B to it.
  LineaDepart lleno{.nhoras = "2", .sesi = "11", .ngrupos = 1, .grupos = "A", .profesores = {{"P1", 1, "A"}}};
  const int d = Anadir(lleno);
  // Padding slot 1's group list to its full width leaves no room for ",B".
  const std::string largo = "A" + std::string(19, ' ');  // GR1 holds 20 characters already
  std::strcpy(AsigDeparts[d].GR[0], largo.c_str());
  auto antes = Bytes();
  auto r = interchange::ConstruirLineasDepart("", "MATES", {});
  // The line that did not fit is counted as having no room, and the array stays byte-identical.
  EXPECT_EQ(r.sinSitio, 1);
  EXPECT_EQ(Bytes(), antes);

  std::strcpy(AsigDeparts[d].GR[0], "A");
  // GR1 is back to "A", but GRUPOS is padded to its full 40 characters, so the group list of the
  // line has no room now.
  const std::string grupos = "A" + std::string(39, ' ');  // GRUPOS full
  std::strcpy(AsigDeparts[d].GRUPOS, grupos.c_str());
  antes = Bytes();
  r = interchange::ConstruirLineasDepart("", "MATES", {});
  EXPECT_EQ(r.sinSitio, 1);
  EXPECT_EQ(Bytes(), antes);
}

// Looks letters up within level and course in list order, returns how many were found, and marks
// the next slot -1. C belongs to course 2, so it is skipped; an empty list finds none.
TEST(BuscarGruposLista, ReadsLettersInListOrderAndSkipsUnknownOnes) {
  testsupport::ResetModel();
  const int a = testsupport::AddGroup("1A", "ESO", "1", "A");
  const int b = testsupport::AddGroup("1B", "ESO", "1", "B");
  testsupport::AddGroup("2C", "ESO", "2", "C");
  int g[interchange::MaxGruposLista];
  EXPECT_EQ(interchange::BuscarGruposLista("ESO", "1", "B,C,A", g), 2);
  EXPECT_EQ(g[0], b);
  EXPECT_EQ(g[1], a);
  EXPECT_EQ(g[2], -1);
  EXPECT_EQ(interchange::BuscarGruposLista("ESO", "1", "", g), 0);
}

}  // namespace
