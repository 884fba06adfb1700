// The small-school builders that later tests rely on.
#include <gtest/gtest.h>

#include <cstring>

#include "model/lookups.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "support/small_schools.h"

using namespace model;

// BuildTinySchool fills the global tables; the counts checked here are the sizes the later tests
// depend on.
TEST(SmallSchoolsTest, TinySchoolResolvesEveryLine) {
  const testsupport::TinySchool school = testsupport::BuildTinySchool();
  EXPECT_EQ(5, NumDias);
  EXPECT_EQ(6, NumHoras);
  EXPECT_EQ(2, NumGrupos);
  EXPECT_EQ(4, NumProfesores);
  EXPECT_EQ(3, NumAulas);
  EXPECT_EQ(10, NumLineasAsig);
  ASSERT_EQ(10u, school.lineas.size());
  int horasGrupo[2] = {};
  for (int i : school.lineas) {
    // Each line's Id equals the index it is stored under.
    const TLineaAsig& l = *AccederLineaAsig(i);
    EXPECT_EQ(i, l.Id);
    // Every name, group, teacher and room index must resolve, and each must name the record whose
    // abbreviation the line carries.
    EXPECT_TRUE(IndiceValido(l.IndNombreAsig) && IndiceValido(l.IndGrupo) && IndiceValido(l.IndProfesor) &&
                IndiceValido(l.IndAula))
        << l.ASIG << " " << l.GRUP;
    EXPECT_STREQ(l.ASIG, NombresAsig[l.IndNombreAsig].ABREV);
    EXPECT_STREQ(l.GRUP, Grupos[l.IndGrupo].ABREV);
    EXPECT_STREQ(l.PROF, Profesores[l.IndProfesor].ABREV);
    EXPECT_STREQ(l.AULA[0], Aulas[l.IndAula].ABREV);
    // No tiny-school line belongs to a connection.
    EXPECT_EQ(SinValor, l.NCON);
    int sesiones = 0;
    // ExtraerSesionPatron gives the n-th session length of the pattern and zero past its end, so
    // the loop adds lengths until that zero.
    for (int n = 0; ExtraerSesionPatron(l.SESI, n); ++n) sesiones += ExtraerSesionPatron(l.SESI, n);
    EXPECT_EQ(ConvertirHora(l.NHORAS), sesiones) << "SESI adds up to NHORAS";
    horasGrupo[l.IndGrupo] += ConvertirHora(l.NHORAS);
  }
  // Group 0's hours must fit in twice its 5 × 6 grid, that is 60.
  EXPECT_LE(horasGrupo[0], 2 * NumDias * NumHoras);
  EXPECT_STREQ("ESO", NivelGrupo(Grupos[0]));
  EXPECT_STREQ("1", CursoGrupo(Grupos[1]));
  EXPECT_EQ(2, FilaGrupo[1]);
}

TEST(SmallSchoolsTest, FeaturesSchoolVariants) {
  testsupport::FeaturesSchool school = testsupport::BuildFeaturesSchool();
  EXPECT_EQ(2, NumTramos);
  EXPECT_EQ(6, Tramos[1]);
  EXPECT_EQ(0, MediasHoras);
  EXPECT_EQ(0, DosMarcos);
  // Every connection line of the default variant points at the one normal connection.
  for (int i : school.lineasConexion) EXPECT_EQ(school.conexionNormal, LineasAsig[i].NCON);
  EXPECT_EQ(1, LineasAsig[school.lineasFlexible[0]].NIVELCON);
  EXPECT_EQ(2, LineasAsig[school.lineasFlexible[1]].NIVELCON);
  EXPECT_EQ(school.conexionFlexible, LineasAsig[school.lineasFlexible[1]].NCONFLEX);
  EXPECT_EQ(Variable, LineasAsig[school.lineaIndeterminada].IndProfesor);
  const TAsigProf& fila = AsigProfs[school.filaAsigProf];
  EXPECT_EQ(LineasAsig[school.lineaIndeterminada].IndNombreAsig, fila.IndNombreAsig);
  EXPECT_EQ(0, fila.IndPR[0]);
  EXPECT_EQ(1, fila.IndPR[1]);
  EXPECT_EQ(SinValor, fila.IndPR[2]);
  EXPECT_EQ(Variable, LineasAsig[school.lineaVariasAulas].IndAula);
  EXPECT_EQ('N', LineasAsig[school.lineaVariasAulas].EDIFICIO);
  EXPECT_EQ('S', Aulas[2].EDIFICIO[0]);

  // Building again replaces the globals, so each variant is checked right after it is built.
  school = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
  EXPECT_EQ(1, DosMarcos);
  EXPECT_EQ(1, Grupos[1].BANDAH);
  EXPECT_STREQ("2\xBD", FranjasMarco[0][3].Etiqueta);
  EXPECT_EQ(90, FranjasMarco[0][3].MinutoInicio);
  // Only the five characters of the start time are compared.
  EXPECT_EQ(0, std::memcmp("00:30", FranjasMarco[1][0].Inicio.Texto, 5));
  EXPECT_EQ(105, FranjasMarco[1][3].MinutoInicio);
  EXPECT_EQ(30, FranjasMarco[1][3].MinutosDuracion);

  school = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::HalfHours);
  EXPECT_EQ(1, MediasHoras);
  EXPECT_EQ(0, DosMarcos);  // the previous variant left nothing behind
  ASSERT_EQ(2u, school.lineasMedias.size());
  // The half-hour lines last 3 and 5 half hours.
  EXPECT_EQ(3, ConvertirHora(LineasAsig[school.lineasMedias[0]].NHORAS));
  EXPECT_EQ(5, ConvertirHora(LineasAsig[school.lineasMedias[1]].NHORAS));
}
