// Reassigning the teacher, group and room of a session and its ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/core/data_validation.h"
#include "generation/engine/manual_placement.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_regeneration.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "support/occupancy_check.h"
#include "support/ring_sessions.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/core/reassignment.h"
#include "views/view_fixture.h"

using namespace model;

namespace {

struct Preguntas {
  bool respuesta = true;
  std::vector<std::string> textos;
  views::TPreguntaConflicto Funcion() {
    return [this](const std::string& t) {
      textos.push_back(t);
      return respuesta;
    };
  }
};

}  // namespace

// REL 1A (PR4) over ETI 1B (PR3) in a block of two columns: one ring of four.
class ReassignmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f = testsupport::BuildFeaturesSchool();
    const int rel = f.lineasConexion[0], eti = f.lineasConexion[1];
    s = testsupport::AddConnectionBlocks(f.conexionNormal, {{rel, rel}, {eti, eti}}, {1, 1})[0];
    ASSERT_EQ(rel, Sesiones[s].Linea);
    pr3 = Sesiones[s + 1].Profesor;
  }
  testsupport::FeaturesSchool f;
  int s = -1, pr3 = -1;
};

TEST_F(ReassignmentTest, ATeacherHeldInTheRingAsksAndNoStopsWithTheTeacherCleared) {
  Sesiones[s].ProfesorReasignado = 0;
  Sesiones[s].GrupoReasignado = 1;
  Preguntas p;
  p.respuesta = false;
  views::TReasignacion r;
  r.prof = "PR3", r.labProf = "PR4", r.grupo = "1B", r.labGrup = "1A";
  EXPECT_FALSE(views::AplicarReasignaciones(s, r, p.Funcion()));
  ASSERT_EQ(1u, p.textos.size()) << "the first No ends the operation";
  EXPECT_NE(std::string::npos, p.textos[0].find("ETI")) << p.textos[0];
  EXPECT_NE(std::string::npos, p.textos[0].find("1B")) << p.textos[0];
  EXPECT_EQ(SinValor, Sesiones[s].ProfesorReasignado);
  EXPECT_EQ(1, Sesiones[s].GrupoReasignado) << "the group step never ran";

  p.respuesta = true;
  p.textos.clear();
  EXPECT_TRUE(views::AplicarReasignaciones(s, r, p.Funcion()));
  EXPECT_EQ(pr3, Sesiones[s].ProfesorReasignado);
  EXPECT_EQ(1, Sesiones[s].GrupoReasignado);
  EXPECT_EQ(4u, p.textos.size()) << "both ETI members hold PR3 and are of 1B";
}

TEST_F(ReassignmentTest, AComboEqualToItsLabelClearsTheWholeMultiHourBlock) {
  const int16_t bloque = 7;
  Sesiones[s].IdMultihora = Sesiones[s + 2].IdMultihora = bloque;
  Sesiones[s].ProfesorReasignado = Sesiones[s + 2].ProfesorReasignado = pr3;
  views::TReasignacion r;
  r.prof = r.labProf = "PR4";
  EXPECT_TRUE(views::AplicarReasignaciones(s, r, Preguntas().Funcion()));
  EXPECT_EQ(SinValor, Sesiones[s].ProfesorReasignado);
  EXPECT_EQ(SinValor, Sesiones[s + 2].ProfesorReasignado);
}

TEST_F(ReassignmentTest, TheRoomGoesToTheMembersSharingTheTeacherAndAnEmptyPanelComboSkipsIt) {
  Sesiones[s + 1].AulaReasignada = 0;
  views::TReasignacion r;
  r.aula = "LAB";
  r.saltarAulaVacia = true;
  EXPECT_TRUE(views::AplicarReasignaciones(s, r, Preguntas().Funcion()));
  const int lab = Aulas[2].Id;
  EXPECT_EQ(lab, Sesiones[s].AulaReasignada);
  EXPECT_EQ(lab, Sesiones[s + 2].AulaReasignada) << "same teacher";
  EXPECT_EQ(0, Sesiones[s + 1].AulaReasignada) << "another teacher";

  r.aula.clear();
  Sesiones[s].AulaReasignada = 0;
  EXPECT_TRUE(views::AplicarReasignaciones(s, r, Preguntas().Funcion()));
  EXPECT_EQ(0, Sesiones[s].AulaReasignada);
}

// With two time frames, REL 1A (frame 0, room A1) and ETI 1B (frame 1, room
// A2) are one ring of a connection, at one cell number and so at
// overlapping times of day. Reassigning REL 1A to A2 asks, since ETI 1B
// holds A2 in that same session; a Yes puts the ring back in its place with
// both members in A2: one ring, one use of the room, beside no other ring.
// A rebuild over unchanged data keeps it there without a word.
class ReassignmentFramesTest : public testsupport::ViewTest {
 protected:
  void SetUp() override {
    testsupport::ViewTest::SetUp();
    editors::ValidacionActiva = 0;
  }
  void TearDown() override {
    editors::ValidacionActiva = 1;
    testsupport::ViewTest::TearDown();
  }
};

TEST_F(ReassignmentFramesTest, ARingSharingItsRoomAcrossTheFramesIsOneUseOfTheRoom) {
  const testsupport::FeaturesSchool f = testsupport::BuildFeaturesSchool(testsupport::FeaturesVariant::TwoFrames);
  ASSERT_EQ(1, testsupport::BuildSessionsFromLines());
  const int s = testsupport::RingsOfLine(f.lineasConexion[0]).at(0);
  const int celda = CeldaDeDiaFranja(0, 2);
  ColocarSesion(s, celda);
  ASSERT_TRUE(AnilloEntero(s));
  int eti = -1;
  RecorrerAnillo(s, [&](int m) {
    if (Sesiones[m].Linea == f.lineasConexion[1]) eti = m;
    return eti < 0;
  });
  ASSERT_GE(eti, 0);
  ASSERT_NE(Sesiones[s].Marco, Sesiones[eti].Marco);
  const int a2 = ObtenerAulaSesion(Sesiones[eti]);

  Preguntas p;
  views::TReasignacion r;
  r.aula = "A2", r.labAula = "A1";
  r.saltarAulaVacia = r.conflictoAulaMismaColumna = true;
  generation::EnlacesColocacion = {};
  const int respuesta = views::ReasignarAnillo(
      s, r, [](int d, int franja) { return generation::PegarSesion(d, franja); }, p.Funcion());
  EXPECT_EQ(0, respuesta);
  EXPECT_EQ(1u, p.textos.size()) << "ETI 1B holds A2 in that session";
  EXPECT_EQ(celda, CeldaDeAnillo(s));
  EXPECT_EQ(a2, ObtenerAulaSesion(Sesiones[s]));
  EXPECT_TRUE(testsupport::CheckOccupancy());
  EXPECT_TRUE(testsupport::CheckNoClashesByClockTime());
  // A rebuild over unchanged data keeps it so.
  ui->boxes.clear();
  ASSERT_EQ(1, RegenerarSesiones());
  EXPECT_TRUE(ui->boxes.empty()) << ui->boxes[0].text;
  const int t = testsupport::RingsOfLine(f.lineasConexion[0]).at(0);
  EXPECT_EQ(celda, CeldaDeAnillo(t));
  EXPECT_EQ(a2, ObtenerAulaSesion(Sesiones[t]));
  EXPECT_TRUE(testsupport::CheckOccupancy());
  DosMarcos = 0;
}
