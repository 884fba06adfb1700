// The geometry of the timetable grids: slot positions from the period
// tables, shortened breaks, sizes, the mapping of columns to time, and the
// hit test. Plain functions, no pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "model/data_preparation.h"
#include "model/rings.h"
#include "model/tables.h"
#include "shell/core/settings_file.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/core/grid_geometry.h"
#include "views/view_fixture.h"

namespace {

using namespace views;
using testsupport::SetPeriods;

struct Geometria {
  TEstadoVista v;
  shell::TConfigVista* c = nullptr;
  TMedidasRejilla m;
};

// A school of 5 days x 6 hours with the given periods of frame 0 (and of
// frame 1 when given: group 1B then lies in frame 1), laid out for a view.
Geometria Disponer(int tipo, const std::vector<int>& inicio, const std::vector<int>& duracion,
                   const std::vector<int>& inicio1 = {}, const std::vector<int>& duracion1 = {}) {
  testsupport::BuildTinySchool();
  testsupport::ResetViewConfigs();
  testsupport::UseTwoLineCells();
  SetPeriods(0, inicio, duracion);
  if (!inicio1.empty()) {
    model::DosMarcos = 1;
    model::Grupos[1].BANDAH = 1;
    SetPeriods(1, inicio1, duracion1);
  }
  model::CalcularSolapeFranjas();
  Geometria g;
  g.v.TipoVista = tipo;
  g.c = &ConfigDeVista(tipo);
  // Every label 7 pixels a character.
  g.m = DimensionarRejilla(g.v, *g.c, 17, [](std::string_view t) { return static_cast<int>(7 * t.size()); });
  return g;
}

const std::vector<int> kHoras = {480, 540, 600, 660, 720, 780};
const std::vector<int> kSesenta = {60, 60, 60, 60, 60, 60};

int Hueco(int marco, int k, int s = 2) {
  return PosFranjas[marco][k + s] - (PosFranjas[marco][k] + LongFranjas[marco][k]);
}

TEST(GridGeometryTest, SlotsAreAtLeastOneLineHighAndPushLaterSlotsOfBothFrames) {
  // 08:00 60, 09:00 20, 09:20 60...: 0.8 pixels a minute with 2 lines of 24.
  Geometria g = Disponer(VistaProfe, {480, 540, 560, 620, 680, 740}, {60, 20, 60, 60, 60, 60},
                         {510, 570, 630, 690, 750, 810}, kSesenta);
  EXPECT_FLOAT_EQ(PixelesMinutoY, 0.8f);
  EXPECT_EQ(LongFranjas[0][2], 24);  // 16 pixels raised to a line
  EXPECT_EQ(PosFranjas[0][4] - PosFranjas[0][2], 24);
  EXPECT_EQ(PosFranjas[0][0], 384);
  // Frame 1 is laid out after frame 0 and takes the same push.
  EXPECT_EQ(PosFranjas[1][0], 408 + 8);
  EXPECT_EQ(LongFranjas[1][0], 48);
}

TEST(GridGeometryTest, BreaksOfAnHourOrMoreKeepOnlyTheirRemainder) {
  struct Caso {
    const char* que;
    std::vector<int> inicio;
    std::vector<int> inicio1;  // empty: one frame
    int hueco;                 // pixels between hours 3 and 4
  } const casos[] = {
      {"a 90-minute lunch shrinks to 30 minutes", {480, 540, 600, 750, 810, 870}, {}, 24},
      {"a 55-minute break stays", {480, 540, 600, 715, 775, 835}, {}, 44},
      {"the smallest gap of the two frames decides", {480, 540, 600, 750, 810, 870}, {480, 540, 600, 690, 750, 810}, 72},
  };
  for (const Caso& c : casos) {
    Geometria g = c.inicio1.empty() ? Disponer(VistaProfe, c.inicio, kSesenta)
                                    : Disponer(VistaProfe, c.inicio, kSesenta, c.inicio1, kSesenta);
    EXPECT_EQ(Hueco(0, 4), c.hueco) << c.que;
    // Hours before the break keep their places.
    EXPECT_EQ(PosFranjas[0][2] - PosFranjas[0][0], 48) << c.que;
  }
}

TEST(GridGeometryTest, AllEntityGridsPutTenMinutesBetweenDays) {
  Geometria g = Disponer(VistaProfes, kHoras, kSesenta);
  EXPECT_FLOAT_EQ(PixelesMinutoX, 112.0f / 60.0f);
  EXPECT_EQ(PosFranjas[0][0], 0);
  EXPECT_EQ(LongFranjas[0][0], 112);
  const int dia1 = g.v.HorasVisibles * 2;  // first slot of day 2
  EXPECT_NEAR(PosFranjas[0][dia1] - (PosFranjas[0][dia1 - 2] + LongFranjas[0][dia1 - 2]), 10 * PixelesMinutoX, 1.0);
  // One column per hour and day, the first as long as its slot.
  EXPECT_EQ(g.v.NumColumnas, 6 * 5 + 1);
  EXPECT_EQ(g.m.anchos[1], 112);
  EXPECT_EQ(g.m.anchos[6], PosFranjas[0][12] - PosFranjas[0][10]);
  EXPECT_EQ(g.m.anchos[30], LongFranjas[0][58]);
}

TEST(GridGeometryTest, SizesOfTheGrids) {
  Geometria g = Disponer(VistaProfe, kHoras, kSesenta);
  EXPECT_EQ(g.v.NumColumnas, 6);
  EXPECT_EQ(g.v.NumFilas, 7);
  // Label column: the widest label ("00:00-00:00" for an empty one) plus 10.
  EXPECT_EQ(AnchoEtiqueta, 7 * 11 + 2);
  EXPECT_EQ(g.m.anchos[0], 7 * 11 + 10);
  EXPECT_EQ(g.m.anchos[1], 112 - 1);
  EXPECT_EQ(g.m.altos[1], 48);
  EXPECT_EQ(g.m.altos[2], 48);

  // A second frame widens the label column by its own labels and the gap
  // before them, where they start.
  g = Disponer(VistaProfe, kHoras, kSesenta, {510, 570, 630, 690, 750, 810}, kSesenta);
  EXPECT_EQ(g.m.anchos[0], 7 * 11 + kHuecoMarcos + 7 * 11 + 10);
  EXPECT_EQ(AnchoEtiqueta, 7 * 11 + 2 + kHuecoMarcos);

  g.c->OcultarColumnaHoras = 1;
  g.m = DimensionarRejilla(g.v, *g.c, 17, [](std::string_view) { return 0; });
  EXPECT_EQ(g.m.anchos[0], 0);

  for (auto [tipo, columna0, fila0] : {std::tuple{VistaProfes, 15 * 17, 3 * 17}, std::tuple{VistaGrupos, 4 * 17, 3 * 17}}) {
    g = Disponer(tipo, kHoras, kSesenta, {510, 570, 630, 690, 750, 810}, kSesenta);
    EXPECT_EQ(g.m.anchos[0], columna0) << tipo;
    EXPECT_EQ(g.m.altos[0], fila0) << tipo;
  }
  g = Disponer(VistaAulas, kHoras, kSesenta);
  EXPECT_EQ(g.m.altos[0], 2 * 17);
}

TEST(GridGeometryTest, HourRangeIsClampedToTheDayAndKept) {
  testsupport::BuildTinySchool();
  testsupport::ResetViewConfigs();
  SetPeriods(0, kHoras, kSesenta);
  model::CalcularSolapeFranjas();
  shell::ConfigProfe.HoraDesde = 3;
  shell::ConfigProfe.HoraHasta = 9;
  TEstadoVista v;
  DimensionarRejilla(v, shell::ConfigProfe, 17, {});
  EXPECT_EQ(shell::ConfigProfe.HoraHasta, 6);
  EXPECT_EQ(v.HorasVisibles, 4);
  EXPECT_EQ(FranjaDeFila(shell::ConfigProfe, 1), 4);
}

TEST(GridGeometryTest, TextHeightOfAFont) {
  EXPECT_EQ(CalcularAltoTexto(10, 96), 17);
  EXPECT_EQ(CalcularAltoTexto(8, 96), 14);
  EXPECT_EQ(CalcularAltoTexto(12, 96), 21);
}

TEST(GridGeometryTest, ColumnsOfAnAllEntityGridInHalfHourMode) {
  testsupport::BuildTinySchool();
  testsupport::ResetViewConfigs();
  model::MediasHoras = 1;
  model::CalcularSolapeFranjas();
  shell::ConfigProfes.HoraDesde = 3;
  shell::ConfigProfes.HoraHasta = 6;
  TEstadoVista v;
  v.TipoVista = VistaProfes;
  DimensionarRejilla(v, shell::ConfigProfes, 17, {});
  int dia = -1, franja = -1;
  DiaFranjaDeColumna(v, shell::ConfigProfes, 1, dia, franja);
  EXPECT_EQ(dia, 0);
  EXPECT_EQ(franja, 4);
  DiaFranjaDeColumna(v, shell::ConfigProfes, 9, dia, franja);
  EXPECT_EQ(dia, 1);
  EXPECT_EQ(franja, 4);
  EXPECT_EQ(ColumnaDeDiaFranja(v, shell::ConfigProfes, 1, 4), 9);
  EXPECT_EQ(IndicePosicion(v, shell::ConfigProfes, 1, 5), 9);
}

class HitTest : public ::testing::Test {
 protected:
  // Teacher PR1 (entity 0) with ING of 1A (frame 0) on Monday 09:00 and,
  // with two frames, a group 1B session in frame 1 at 10:30.
  void SetUp() override {
    g = Disponer(VistaProfe, {480, 540, 600, 690, 750, 810}, kSesenta, {510, 570, 630, 720, 780, 840}, kSesenta);
    OrigenFranjas = PosFranjas[0][0];
    g.v.TablaEntidad = model::Profesores;
    g.v.EntidadActual = 0;
  }
  TPuntoRejilla Punto(int columna, int fila, int y, bool completa = true) {
    TPuntoRejilla p;
    p.columna = columna;
    p.fila = fila;
    p.completa = completa;
    p.x = 150;
    p.y = y;
    p.altoFila0 = 20;
    return p;
  }
  // y of a point inside slot k of a frame.
  int Y(int marco, int k, int dentro = 10) { return 20 + PosFranjas[marco][k] - OrigenFranjas + dentro; }
  Geometria g;
};

TEST_F(HitTest, TheHeaderRowAndTheLabelColumnActAsTheFirstRowAndDay) {
  ASSERT_EQ(LocalizarCelda(g.v, *g.c, Punto(3, 0, 5), -1), 1);
  EXPECT_EQ(g.c->DiaCursor, 2);
  EXPECT_EQ(g.c->FranjaCursor, 0);
  ASSERT_EQ(LocalizarCelda(g.v, *g.c, Punto(0, 2, Y(0, 2)), -1), 1);
  EXPECT_EQ(g.c->DiaCursor, 0);
  EXPECT_EQ(g.c->FranjaCursor, 2);
  EXPECT_EQ(g.c->MarcoVista, 0);
}

TEST_F(HitTest, HalfVisibleCellsAndBreaksAreNoCell) {
  EXPECT_EQ(LocalizarCelda(g.v, *g.c, Punto(1, 2, Y(0, 2)), -1), 1);
  EXPECT_EQ(LocalizarCelda(g.v, *g.c, Punto(1, 2, Y(0, 2), false), -1), 0);
  // One frame with a break from 11:00 to 11:30: a point at 11:10 is in no
  // period.
  g = Disponer(VistaProfe, {480, 540, 600, 690, 750, 810}, kSesenta);
  OrigenFranjas = PosFranjas[0][0];
  const int enPausa = 20 + static_cast<int>(670 * PixelesMinutoY) - OrigenFranjas;
  ASSERT_EQ(Hueco(0, 4), 24);
  EXPECT_EQ(LocalizarCelda(g.v, *g.c, Punto(1, 4, enPausa), -1), 0);
}

TEST_F(HitTest, AnOccupiedFrameIsPreferredAndARequestedFrameIsKept) {
  model::PrepararDatosActivo = 1;
  ASSERT_TRUE(testsupport::BuildSessionsFromLines());
  // ING of 1B (frame 1, teacher PR3) at 10:30 on Monday.
  const int ing1B = testsupport::RingsOfLine(7).front();
  model::ColocarSesion(ing1B, 4);
  ASSERT_EQ(model::Sesiones[ing1B].Celda, 4);
  g.v.EntidadActual = 2;  // PR3
  // At 10:40 frame 0's 10:00 period is free and frame 1's 10:30 one holds ING.
  const int y = 20 + 640 * PixelesMinutoY - OrigenFranjas;
  ASSERT_EQ(LocalizarCelda(g.v, *g.c, Punto(1, 3, y), -1), 1);
  EXPECT_EQ(g.c->MarcoVista, 1);
  EXPECT_EQ(g.c->FranjaCursor, 4);
  EXPECT_EQ(g.c->SesionCursor, ing1B);
  // Asked for frame 0 only, the free frame-0 period is found.
  ASSERT_EQ(LocalizarCelda(g.v, *g.c, Punto(1, 3, y), 0), 1);
  EXPECT_EQ(g.c->MarcoVista, 0);
  EXPECT_EQ(g.c->SesionCursor, -1);
}

TEST_F(HitTest, AGroupOfFrameOneIsReadInItsOwnLayer) {
  model::PrepararDatosActivo = 1;
  ASSERT_TRUE(testsupport::BuildSessionsFromLines());
  g.v.TipoVista = VistaGrupo;
  g.c = &shell::ConfigGrupo;
  DimensionarRejilla(g.v, *g.c, 17, {});
  OrigenFranjas = PosFranjas[0][0];
  g.v.TablaEntidad = model::Grupos;
  g.v.EntidadActual = 1;  // 1B, frame 1
  // A free period: the cursor still lies in the group's frame.
  ASSERT_EQ(LocalizarCelda(g.v, *g.c, Punto(2, 1, Y(1, 0)), -1), 1);
  EXPECT_EQ(g.c->MarcoVista, 1);
  const int mat = testsupport::RingsOfLine(5).front();
  model::ColocarSesion(mat, model::CeldaDeDiaFranja(1, 0));
  ASSERT_EQ(LocalizarCelda(g.v, *g.c, Punto(2, 1, Y(1, 0)), -1), 1);
  EXPECT_EQ(g.c->SesionCursor, mat);
  EXPECT_EQ(OcupanteCelda(model::Grupos, 1, 0, 1, 0), mat);
}

}  // namespace
