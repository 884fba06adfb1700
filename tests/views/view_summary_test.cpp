// The gap statistics and the summary text of a timetable tab.
#include <gtest/gtest.h>

#include <cstring>

#include "model/rings.h"
#include "model/tables.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/core/view_state.h"
#include "views/core/view_summary.h"
#include "views/view_fixture.h"

namespace {

using namespace testsupport;

class SummaryTest : public ::testing::Test {
 protected:
  // PR1 (MAT of 1A and 1B: 8 hours) teaches hours 1 and 4 of Monday.
  void SetUp() override {
    BuildTinySchool();
    ResetViewConfigs();
    ASSERT_TRUE(BuildSessionsFromLines());
    model::ColocarSesion(RingsOfLine(MAT1A)[0], 0);
    model::ColocarSesion(RingsOfLine(MAT1A)[1], 6);
  }
};

TEST_F(SummaryTest, GapsAndPermanenceAreMeasuredPerStretch) {
  struct Caso {
    std::initializer_list<int> cortes;
    int permanencia, huecos;
  } const casos[] = {{{}, 8, 4}, {{2}, 4, 0}};
  for (const Caso& c : casos) {
    SetCuts(c.cortes);
    int permanencia = -1, huecos = -1, porColocar = -1, colocadas = -1;
    views::CalcularHuecos(model::Profesores, 0, permanencia, huecos, porColocar, colocadas);
    EXPECT_EQ(permanencia, c.permanencia);
    EXPECT_EQ(huecos, c.huecos);
    EXPECT_EQ(colocadas, 4);
    EXPECT_EQ(porColocar, 16 - 4);
  }
  // A free record leaves the results as they were.
  model::Profesores[3].Id = model::SinValor;
  int p = 7, h = 7, x = 7, c = 7;
  views::CalcularHuecos(model::Profesores, 3, p, h, x, c);
  EXPECT_EQ(p + h + x + c, 28);
}

TEST_F(SummaryTest, TheSummaryOfEachKindOfTab) {
  model::Sesiones[RingsOfLine(MAT1B)[0]].ProfesorReasignado = 1;  // one of PR1's sessions given to PR2
  EXPECT_EQ(views::TextoResumen(views::VistaProfe, 0, 0, ","),
            "Profesor: PR1\nPuestas: 2    Sin poner: 6 \nHuecos: 2    Reasig : 1 \nPermanencia: 4 ");
  EXPECT_EQ(views::TextoResumen(views::VistaProfes, 0, 0, ","),
            "Profesor: PR1\nPuestas: 2    Sin poner :6 \nHuecos: 2    Reasig : 1 \nPermanencia :4 \n");
  EXPECT_EQ(views::TextoResumen(views::VistaGrupo, 0, 0, ","), "Grupo: 1A\nPuestas: 2 \nSin poner: 14 \nReasig: 0 ");
  EXPECT_EQ(views::TextoResumen(views::VistaAulas, 2, 2, ","), "Aula: LAB\nPuestas: 0 \nSin poner: 10 \nReasig: 0 ");
  // Names are data, never a format.
  std::strcpy(model::Profesores[0].NOMBRE, "100% %s%n");
  EXPECT_EQ(views::TextoResumen(views::VistaProfe, 0, 0, ",").substr(0, 20), "Profesor: 100% %s%n\n");
}

}  // namespace
