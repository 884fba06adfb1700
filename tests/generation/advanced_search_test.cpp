// Advanced generation: every complete placement recorded once, at most 200,
// valued, sorted, and the best one applied.
#include <gtest/gtest.h>

#include "generation/engine/advanced_search.h"
#include "generation/engine/combinations.h"
#include "generation/engine/generation_state.h"
#include "generation/engine/run_loops.h"
#include "generation/engine/teacher_retries.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "support/generation_run.h"
#include "support/occupancy_check.h"
#include "support/search_control.h"
#include "support/session_building.h"
#include "support/small_schools.h"

using namespace model;
using namespace generation;
using testsupport::CheckOccupancy;

namespace {

// One group, teacher and room; one day of `horas` hours; one one-hour ring.
int BuildOneRing(int horas) {
  testsupport::ResetModel();
  NumDias = 1;
  NumHoras = horas;
  CalcularTramos();
  testsupport::AddSubjectName("MAT");
  testsupport::AddTeacher("PR1");
  testsupport::AddGroup("1A", "ESO", "1", "A");
  testsupport::AddRoom("A1");
  testsupport::AddLine({.asig = "MAT", .grupo = "1A", .prof = "PR1", .aulas = {"A1"}, .nhoras = "1", .sesi = "1"});
  EXPECT_EQ(1, testsupport::BuildSessionsFromLines());
  testsupport::ResetRun();
  GenAvanzada = 1;
  PesoHuecos = PesoProhib = PesoPrefer = PesoPonder = PesoAlter = 0;
  return UltimaSesion;
}

class AdvancedTest : public ::testing::Test {
 protected:
  platform::ScopedRecordingUi ui;
  testsupport::RecordingSearchControl control;
  testsupport::RecordingRunView view;
  void TearDown() override { GenAvanzada = 0; }
};

}  // namespace

TEST_F(AdvancedTest, EveryPlacementIsRecordedOnceAndTheBestOneIsApplied) {
  const int s = BuildOneRing(4);
  // The teacher would rather not teach in hours 1, 2 and 4.
  for (int c : {0, 1, 2, 3, 6, 7}) Profesores[0].Cuadro[c] = 'p';
  PesoPrefer = 10;
  Potencia = 2;  // power 0 and power 1 meet the same four placements
  EXPECT_EQ(1, ColocarAnillo(s, -1));
  EXPECT_EQ(4, NumCombinaciones);
  EXPECT_EQ(4, Sesiones[s].Celda);
  for (int c = 1; c < NumCombinaciones; ++c) EXPECT_LE(Combinaciones[c - 1].total, Combinaciones[c].total);
  EXPECT_FLOAT_EQ(0.0f, Combinaciones[0].total);
  EXPECT_FLOAT_EQ(10.0f, Combinaciones[1].total);
  EXPECT_FLOAT_EQ(1.0f, Combinaciones[1].horasNoDeseadas);
  EXPECT_TRUE(CheckOccupancy());
}

TEST_F(AdvancedTest, AtMostTwoHundredDistinctCombinationsAreRecorded) {
  const int s = BuildOneRing(4);
  VaciarCombinaciones(0);
  TNodoDesplazamiento raiz{};
  for (auto& e : raiz.entradas) e = {-1, -1, -1, nullptr, nullptr};
  auto registrar = [&](int anterior, int elegida) {
    raiz.entradas[0] = {s, anterior, elegida, nullptr, nullptr};
    RegistrarCombinacionRun(&raiz);
  };
  registrar(-1, 0);
  registrar(-1, 0);  // the same moves again
  EXPECT_EQ(1, NumCombinaciones);
  for (int k = 1; k < 300; ++k) registrar(k, 0);
  EXPECT_EQ(MaxCombinaciones, NumCombinaciones);
  // Records 200 and 201 are the working ones; the table ends at 200 alternatives.
  EXPECT_EQ(s, Combinaciones[199].movimientos[0].sesion);
  EXPECT_EQ(199, Combinaciones[199].movimientos[0].celdaOrigen);
}

TEST_F(AdvancedTest, CurrentValuationCountsTeachersOnly) {
  const int s = BuildOneRing(4);
  ColocarSesion(s, 2);
  PesoAlter = 1;
  // A timetable without alternation codes: each session adds 2 - 3.
  ValorarEstadoActual();
  const TCombinacion& v = Combinaciones[ValoracionActual];
  EXPECT_EQ(0, v.numMovimientos);
  EXPECT_FLOAT_EQ(-1.0f, v.faltaAlternancia);
  EXPECT_FLOAT_EQ(-1.0f, v.total);
  EXPECT_TRUE(testsupport::CheckOccupancy());
}
