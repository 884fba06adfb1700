// Abbreviation lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "model/lookups.h"
#include "model/tables.h"
#include "support/small_schools.h"

using namespace model;

namespace {

class LookupsTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetModel(); }
};

}  // namespace

TEST_F(LookupsTest, BuscarPorAbrev) {
  for (const char* abrev : {"PR1", "PR2", "XPR", "PR1"}) testsupport::AddTeacher(abrev);
  NumTablaBusqueda = &NumProfesores;
  struct Caso {
    const char* abrev;
    int excepto;
    int esperado;
  } casos[] = {
      {"", -1, SinValor},     // empty text: nothing is looked at
      {"PR2", -1, 1},         // exact
      {"PR1", -1, 0},         // the first of two equal ones
      {"PR1", 0, 3},          // excepto skips the first; the later one's id
      {"XPR", 2, Variable},   // only at excepto: the wildcard pass does not skip it
      {"PR*", -1, Variable},  // a wildcard matching several records
      {"*R", -1, Variable},   // substring pattern (XPR)
      {"*", -1, Variable},    // the indeterminate teacher
      {"PR3", -1, SinValor},
      {"pr1", -1, SinValor},  // case-sensitive
      {"Q*", -1, SinValor},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(c.esperado, BuscarPorAbrev(Profesores, c.abrev, c.excepto)) << c.abrev << " excepto " << c.excepto;

  // Only the first *NumTablaBusqueda records are searched.
  NumProfesores = 1;
  EXPECT_EQ(SinValor, BuscarPorAbrev(Profesores, "PR2", -1));
  EXPECT_EQ(Variable, BuscarPorAbrev(Profesores, "*", -1));
  // A count beyond the table's capacity is not followed past the table.
  NumProfesores = MaxProfesores + 500;
  EXPECT_EQ(1, BuscarPorAbrev(Profesores, "PR2", -1));
  EXPECT_EQ(SinValor, BuscarPorAbrev(Profesores, "NADIE", -1));
}

TEST_F(LookupsTest, BuscarNombreAsigHasNoWildcards) {
  testsupport::AddSubjectName("MAT");
  testsupport::AddSubjectName("LEN");
  testsupport::AddSubjectName("MAT");
  EXPECT_EQ(SinValor, BuscarNombreAsig("", -1));
  EXPECT_EQ(0, BuscarNombreAsig("MAT", -1));
  EXPECT_EQ(2, BuscarNombreAsig("MAT", 0));
  EXPECT_EQ(1, BuscarNombreAsig("LEN", 0));
  EXPECT_EQ(SinValor, BuscarNombreAsig("LEN", 1));
  EXPECT_EQ(SinValor, BuscarNombreAsig("M*", -1));
  EXPECT_EQ(SinValor, BuscarNombreAsig("*", -1));
}

TEST_F(LookupsTest, BuscarLineaMatchesIndicesAndTexts) {
  const testsupport::FeaturesSchool school = testsupport::BuildFeaturesSchool();
  const int mus = school.lineaIndeterminada;
  // A line without a teacher.
  testsupport::LineSpec sinProf{.asig = "EF", .grupo = "1B", .nhoras = "1", .sesi = "1"};
  const int lineaSinProf = testsupport::AddLine(sinProf);

  struct Caso {
    const char* asig;
    const char* grupo;
    const char* prof;
    int esperado;
  } casos[] = {
      {"MAT", "1A", "PR1", 0},
      {"MAT", "1B", "PR1", 5},
      {"MAT", "1B", "PR2", SinValor},
      {"CIE", "1B", "PR4", 8},
      {"MUS", "1A", "PR9", mus},                             // the indeterminate teacher matches any text
      {"MUS", "1A", "", mus},
      {"EF", "1B", "", lineaSinProf},                        // teacher 29999 matches the empty text
      {"MAT", "1A", "", SinValor},                           // a real teacher does not
      {"", "1A", "PR1", SinValor},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(c.esperado, BuscarLinea(c.asig, c.grupo, c.prof)) << c.asig << "/" << c.grupo << "/" << c.prof;
  EXPECT_EQ(Variable, LineasAsig[mus].IndProfesor);
}

TEST_F(LookupsTest, BuscarLineaConexionPrefersTheConnection) {
  testsupport::BuildTinySchool();
  testsupport::LineSpec conectada{.asig = "MAT", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "1",
                                  .sesi = "1", .ncon = 7, .sesicon = "1"};
  const int linea = testsupport::AddLine(conectada);
  EXPECT_EQ(0, BuscarLinea("MAT", "1A", "PR1"));
  EXPECT_EQ(linea, BuscarLineaConexion("MAT", "1A", "PR1", 7));
  EXPECT_EQ(0, BuscarLineaConexion("MAT", "1A", "PR1", 8));  // no line of 8: the plain search
  EXPECT_EQ(SinValor, BuscarLineaConexion("MAT", "1A", "PR2", 7));
}

// The index of a table gives what BuscarPorAbrev gives, for every text and
// every excepto, over a table with repeated abbreviations, a free record
// that still holds one, patterns among the records, trailing blanks, an
// empty abbreviation and one that fills its field with no end; and again
// after records are renamed, as the validation trims them one by one.
TEST_F(LookupsTest, TheIndexAnswersAsTheLookup) {
  for (const char* abrev : {"PR1", "PR2", "PR1", "PR1 ", "A*", "*", "", "XPR", "LIBRE", "PR2"})
    testsupport::AddTeacher(abrev);
  Profesores[8].Id = SinValor;  // free, its abbreviation left behind
  std::memcpy(Profesores[9].ABREV, "ABCDEFGHIJK", LongAbrev);  // no terminating NUL in the field
  NumTablaBusqueda = &NumProfesores;
  const char* textos[] = {"",      "PR1",   "PR2", "PR1 ", "A*",  "*",   "XPR",         "LIBRE", "ABCDEFGHIJK",
                          "ABCDE", "P*",    "*R",  "*R1",  "Q*",  "AB",  "ABCDEFGHIJKL", "pr1",  "PR",
                          "A",     "A**",   "*1 "};
  auto comparar = [&](int cuenta) {
    NumProfesores = cuenta;
    const TIndiceAbrev indice(Profesores, cuenta);
    for (const char* texto : textos)
      for (int excepto = -1; excepto <= 10; ++excepto)
        ASSERT_EQ(BuscarPorAbrev(Profesores, texto, excepto), indice.Buscar(texto, excepto))
            << "'" << texto << "' excepto " << excepto << ", " << cuenta << " records";
  };
  for (int cuenta : {0, 3, 10, MaxProfesores + 5}) comparar(cuenta);

  // Renamed records, the index told each time: it follows the table.
  NumProfesores = 10;
  TIndiceAbrev indice(Profesores, NumProfesores);
  auto renombrar = [&](int i, const char* nuevo) {
    const std::string antes(Profesores[i].ABREV, strnlen(Profesores[i].ABREV, LongAbrev));
    std::memset(Profesores[i].ABREV, 0, LongAbrev);
    std::memcpy(Profesores[i].ABREV, nuevo, std::min<size_t>(std::strlen(nuevo), LongAbrev));
    indice.Renombrado(i, antes);
    for (const char* texto : textos)
      for (int excepto = -1; excepto <= 10; ++excepto)
        ASSERT_EQ(BuscarPorAbrev(Profesores, texto, excepto), indice.Buscar(texto, excepto))
            << "'" << texto << "' excepto " << excepto << " after renaming " << i << " to '" << nuevo << "'";
  };
  renombrar(3, "PR1");          // trimmed: a third PR1, after the others
  renombrar(0, "PR2");          // the first PR1 becomes the first PR2
  renombrar(9, "ABCDE");        // ends within its field now
  renombrar(6, "ABCDEFGHIJK");  // and another one fills it
  renombrar(4, "XPR");          // a pattern no more
}
