// The drawing operations of a day column: what a box holds, without pixels.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>
#include <cstring>
#include <string>

#include "model/manual_edit.h"
#include "model/rings.h"
#include "model/tables.h"
#include "shell/core/settings_file.h"
#include "shell/view_fonts.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/core/grid_geometry.h"
#include "views/core/timetable_painting.h"
#include "views/view_fixture.h"

namespace {

using namespace testsupport;
using namespace views;

// The operations of teacher entidad's day column dia on a single grid.
TListaTrazos Columna(int entidad, int dia, TEstadoVista& v) {
  v.TipoVista = VistaProfe;
  v.TablaEntidad = model::Profesores;
  v.EntidadActual = entidad;
  const TMedidasRejilla m = DimensionarRejilla(v, shell::ConfigProfe, 17, {});
  TVisibleRejilla vis;
  // Setting the last row and column to the grid's final indices, with a 1000-pixel visible height,
  // keeps every row and column inside the visible range, so nothing in the painted cell is clipped
  // by scrolling.
  vis.ultimaFila = v.NumFilas - 1;
  vis.ultimaColumna = v.NumColumnas - 1;
  vis.altoVisible = 1000;
  vis.altoFila0 = m.altos[0];
  vis.anchoColumna0 = m.anchos[0];
  vis.altoLineaTexto = 17;
  TListaTrazos t;
  // The rectangle is left, top, right, bottom, as the later test builds it from 100 and 30. The
  // offsets the tests check are measured from its left edge of 100 and top of 30. Grid column dia
  // + 1 is painted, because column 0 is sized on its own through anchoColumna0.
  PintarCelda(v, shell::ConfigProfe, vis, dia + 1, 1, {100, 30, 211, 60}, t);
  return t;
}

// Collects pointers to every text operation in t whose string equals texto exactly. Callers read
// them before t is painted again.
std::vector<const TTrazo*> Textos(const TListaTrazos& t, const std::string& texto) {
  std::vector<const TTrazo*> r;
  for (const TTrazo& x : t)
    if (x.tipo == TTipoTrazo::Texto && x.texto == texto) r.push_back(&x);
  return r;
}

class PaintingOperationsTest : public ::testing::Test {
 protected:
  // Six 60-minute periods for frame 0 start at minute 480. Each test builds its sessions itself,
  // after changing the lines or groups it needs, so the sessions reflect those changes.
  void SetUp() override {
    BuildFeaturesSchool();
    ResetViewConfigs();
    UseTwoLineCells();
    SetPeriods(0, {480, 540, 600, 690, 750, 810}, {60, 60, 60, 60, 60, 60});
  }
};

TEST_F(PaintingOperationsTest, ATeacherOfTwoGroupsAtOnceShowsTwoBandsOrOneAccumulatedBand) {
  // ETI of 1B taught by PR4 too: connection 1 gives PR4 both groups at once.
  std::strcpy(model::LineasAsig[11].PROF, "PR4");
  ASSERT_TRUE(BuildSessionsFromLines());
  const int anillo = model::BuscarPrimerMiembro(RingsOfLine(10).front());
  model::ColocarSesion(anillo, model::CeldaDeDiaFranja(1, 2));
  ASSERT_GE(model::Sesiones[anillo].Celda, 0);
  std::strcpy(shell::ConfigProfe.CodigosElementoCelda[1], "Gru");
  // The group element goes into the cell's second slot, 4 pixels below the band top, so each
  // group's text shows where its band lies.
  shell::ConfigProfe.RectElementoCelda[1] = {48, 4, 88, 20};
  TEstadoVista v;
  TListaTrazos t = Columna(3, 1, v);
  ASSERT_EQ(Textos(t, "REL").size(), 1u);
  ASSERT_EQ(Textos(t, "ETI").size(), 1u);
  // A difference of 24 is one band's height, the same spacing the free-text test uses. ETI is
  // therefore drawn in the band after REL.
  EXPECT_EQ(Textos(t, "ETI")[0]->r.top - Textos(t, "REL")[0]->r.top, 24);
  // With accumulation on, REL and ETI share one band. A single text "A,B" replaces the two texts.
  shell::ConfigProfe.AcumularGrupos = 1;
  t = Columna(3, 1, v);
  EXPECT_EQ(Textos(t, "REL").size() + Textos(t, "ETI").size(), 1u);
  EXPECT_EQ(Textos(t, "A,B").size(), 1u);
}

// In the default cell the teacher's timetable shows a six-letter group
// whole, under the subject, in a column as wide as the view gives it.
TEST_F(PaintingOperationsTest, TheDefaultCellShowsAGroupsWholeAbbreviation) {
  std::strcpy(model::Grupos[0].ABREV, "1BACHC");
  std::strcpy(model::LineasAsig[0].GRUP, "1BACHC");
  ASSERT_TRUE(BuildSessionsFromLines());
  model::ColocarSesion(RingsOfLine(0).front(), model::CeldaDeDiaFranja(0, 0));  // MAT, PR1
  shell::TConfigVista& c = shell::ConfigProfe;
  shell::ConfigVistaPorDefecto(c, 1);
  shell::ModeloCeldaPorDefecto(c, false);
  TEstadoVista v;
  v.TipoVista = VistaProfe;
  v.TablaEntidad = model::Profesores;
  v.EntidadActual = 0;
  // Unlike Columna, this uses the default view and cell model. The box takes the width and height
  // that the sizing gives column 1 and row 1.
  const TMedidasRejilla m = DimensionarRejilla(v, c, 17, {});
  TVisibleRejilla vis;
  vis.ultimaFila = v.NumFilas - 1;
  vis.ultimaColumna = v.NumColumnas - 1;
  vis.altoVisible = 1000;
  vis.altoFila0 = m.altos[0];
  vis.anchoColumna0 = m.anchos[0];
  vis.altoLineaTexto = 17;
  TListaTrazos t;
  PintarCelda(v, c, vis, 1, 1, {100, 30, 100 + m.anchos[1], 30 + m.altos[1]}, t);
  ASSERT_EQ(Textos(t, "MAT").size(), 1u);
  ASSERT_EQ(Textos(t, "1BACHC").size(), 1u);
  const TTrazo& grupo = *Textos(t, "1BACHC")[0];
  const QFontMetrics fm(shell::FuenteQt(c.Fuentes[grupo.fuente]));
  // The box must be at least as wide as the font's advance for the whole six letters, so the
  // abbreviation is not cut short. It must also sit at or below MAT's bottom.
  EXPECT_GE(grupo.r.ancho(), fm.horizontalAdvance(QStringLiteral("1BACHC")));
  EXPECT_GE(grupo.r.alto(), fm.height());
  EXPECT_GE(grupo.r.top, Textos(t, "MAT")[0]->r.bottom);
}

TEST_F(PaintingOperationsTest, AFreeTextFollowsTheSessionBands) {
  ASSERT_TRUE(BuildSessionsFromLines());
  const int mat = RingsOfLine(0).front();  // MAT 1A, PR1
  model::ColocarSesion(mat, model::CeldaDeDiaFranja(0, 0));
  const int t = model::ReservarTextoLibre();
  model::TextosLibres[t].Celda = static_cast<int16_t>(model::CeldaDeDiaFranja(0, 0));
  model::TextosLibres[t].Profesor = 0;
  std::strcpy(model::TextosLibres[t].TEXTO[1], "Guardia");
  TEstadoVista v;
  const TListaTrazos ops = Columna(0, 0, v);
  ASSERT_EQ(Textos(ops, "MAT").size(), 1u);
  ASSERT_EQ(Textos(ops, "Guardia").size(), 1u);
  const TTrazo& texto = *Textos(ops, "Guardia")[0];
  // The text's left edge lies 20 pixels inside the box. It is drawn on the button-face colour, not
  // white.
  EXPECT_EQ(texto.r.top - Textos(ops, "MAT")[0]->r.top, 24 - 4 + 3);  // the second band, 3 below its top
  EXPECT_EQ(texto.r.left, 100 + 20);
  EXPECT_EQ(texto.fondo, ColorCaraBoton);
}

TEST_F(PaintingOperationsTest, AnEmptyPeriodCoveredByAFrameOneSessionGetsNoEmptyBox) {
  // Group 1 is moved to frame 1, whose periods start 30 minutes later than frame 0's, so frame-1
  // sessions straddle frame-0 periods.
  model::DosMarcos = 1;
  model::Grupos[1].BANDAH = 1;
  SetPeriods(1, {510, 570, 630, 720, 780, 840}, {60, 60, 60, 60, 60, 60});
  ASSERT_TRUE(BuildSessionsFromLines());
  model::ColocarSesion(RingsOfLine(7).front(), model::CeldaDeDiaFranja(0, 4));  // ING 1B, PR3, 10:30
  TEstadoVista v;
  const TListaTrazos ops = Columna(2, 0, v);
  auto cajaBlanca = [&](int k) {
    // The top of a white box is the box's own top of 30, plus the period's position in frame 0
    // minus the origin of the periods.
    const int top = 30 + PosFranjas[0][k] - OrigenFranjas;
    return std::any_of(ops.begin(), ops.end(), [&](const TTrazo& x) {
      return x.tipo == TTipoTrazo::Relleno && x.color == ColorBlanco && x.r.top == top && x.r.left == 100 &&
             x.r.alto() == LongFranjas[0][k];
    });
  };
  EXPECT_TRUE(cajaBlanca(0));
  EXPECT_FALSE(cajaBlanca(4));  // 10:00-11:00 meets the 10:30 frame-1 session
  EXPECT_TRUE(cajaBlanca(6));
}

}  // namespace
