// The painting of the timetable grids, checked at computed pixels of the
// real view (offscreen, DejaVu fonts, the Fusion palette).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QTabWidget>

#include "model/rings.h"
#include "model/tables.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "views/core/grid_geometry.h"
#include "views/view_fixture.h"

namespace {

using testsupport::RingsOfLine;
using namespace testsupport;
using views::TRect;

const QColor kRojo(255, 0, 0), kVerde(0, 255, 0), kCian(0, 255, 255), kGranate(128, 0, 0), kBeige(234, 227, 215),
    kNegro(0, 0, 0), kBlanco(255, 255, 255);

class PaintingTest : public testsupport::ViewTest {
 protected:
  QColor CaraBoton() const { return view->RejillaActual->palette().color(QPalette::Button); }
  QColor Gris() const { return view->RejillaActual->palette().color(QPalette::Disabled, QPalette::WindowText); }
  static QColor Color(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
};

TEST_F(PaintingTest, AViewIsPaintedAtNinetySixDotsPerInch) {
  School();
  OpenView();
  EXPECT_EQ(view->RejillaActual->logicalDpiY(), 96);
  EXPECT_EQ(view->AltoTexto, 17);
}

TEST_F(PaintingTest, ATwoHourBlockIsOneBoxUnlessEveryCellIsWritten) {
  School();
  Place(EF1A, 0, 2);
  OpenView();
  ShowTab(view->TabGrupo);
  GoToEntity(2, "1A");
  const int ef = model::Sesiones[RingsOfLine(EF1A)[0]].NombreAsig;
  for (int repetir : {0, 1}) {
    shell::ConfigGrupo.RepetirEnCadaCelda = static_cast<uint8_t>(repetir);
    Repaint();
    const QImage img = Grab();
    const TRect primera = Box(0, 2, 2), segunda = Box(0, 4, 4);
    ASSERT_EQ(primera.bottom, segunda.top);
    // Where a second box would begin: its border, or the first box's fill.
    EXPECT_EQ(At(img, segunda.right - 3, segunda.top), repetir ? Gris() : CaraBoton()) << repetir;
    // The subject's element: in the first period always, in the second
    // only when every cell is written.
    EXPECT_EQ(At(img, primera.left + 58, primera.top + 18), Color(model::NombresAsig[ef].COLORFONDO)) << repetir;
    EXPECT_EQ(At(img, segunda.left + 58, segunda.top + 18),
              repetir ? Color(model::NombresAsig[ef].COLORFONDO) : CaraBoton())
        << repetir;
  }
}

TEST_F(PaintingTest, TheCursorBoxHasARedBorderAndFixedAndMarkedInnerFrames) {
  School();
  Place(EF1A, 0, 2);
  OpenView();
  ShowTab(view->TabGrupo);
  GoToEntity(2, "1A");
  // A click on the second hour puts the cursor on the block.
  const QPoint p = PointIn(0, 4);
  Press(p);
  Release(p);
  QImage img = Grab();
  const TRect caja = Box(0, 2, 4);
  for (int d = 0; d < 3; ++d) EXPECT_EQ(At(img, caja.left + d, caja.top + 30), kRojo) << d;
  EXPECT_NE(At(img, caja.left + 3, caja.top + 30), kRojo);

  const int ef = RingsOfLine(EF1A)[0];
  for (auto [bandera, color] : {std::pair{model::SesFija, kVerde}, std::pair{model::SesMarcada, kCian}}) {
    model::Sesiones[ef].Estado = bandera;
    Repaint();
    img = Grab();
    for (int d = 2; d < 5; ++d) EXPECT_EQ(At(img, caja.left + d, caja.top + 40), color) << int(bandera) << " " << d;
    EXPECT_NE(At(img, caja.left + 5, caja.top + 40), color);
  }
}

// The boxes framed dark red beside the cursor are the other lessons of the
// lesson under the cursor. The cursor kept the record it was last put on;
// the half-hour switch builds the records anew, and the kept number named
// another lesson, at another time: every box of the other groups was then
// framed as related to it.
TEST_F(PaintingTest, TheBoxesFramedAsRelatedAreThoseOfTheLessonUnderTheCursor) {
  School();
  Place(MAT1A, 0, 0);
  Place(MAT1A, 0, 4, 1);
  Place(LEN1B, 0, 0);
  Place(ING1B, 2, 4);
  OpenView();
  ShowTab(view->TabGrupos);
  // Rows in the groups' order: 1A, 1B.
  const QPoint p = PointIn(0, 0, 0, 1);
  Press(p);
  Release(p);
  for (const bool medias : {false, true}) {
    SCOPED_TRACE(medias ? "in half hours" : "in whole hours");
    if (medias) {
      shell::TEntradasParametros e = shell::LeerParametros();
      e.MediasHoras = true;
      ASSERT_EQ(shell::ResultadoOK, shell::AceptarParametros(e));
      ASSERT_EQ(1, model::MediasHoras);
      Repaint();
    }
    const QImage img = Grab();
    const TRect otra = Box(0, 4, 5, 0, 1), len = Box(0, 0, 1, 0, 2);
    EXPECT_EQ(At(img, otra.left + 1, otra.top + 30), kGranate);
    EXPECT_NE(At(img, len.left + 1, len.top + 30), kGranate);
  }
}

TEST_F(PaintingTest, FrameOneBoxesAreBeigeWithADarkRedBorder) {
  School(true);
  Place(ING1A, 0, 0);
  Place(ING1B, 0, 4);
  OpenView();
  GoToEntity(1, "PR3");
  shell::ConfigProfe.DiaCursor = 4;  // the cursor elsewhere
  Repaint();
  const QImage img = Grab();
  const TRect cero = Box(0, 0, 0, 0), uno = Box(0, 4, 4, 1);
  EXPECT_EQ(At(img, cero.left, cero.top + 30), Gris());
  EXPECT_EQ(At(img, cero.right - 3, cero.top + 30), CaraBoton());
  EXPECT_EQ(At(img, uno.left, uno.top + 30), kGranate);
  EXPECT_EQ(At(img, uno.right - 3, uno.top + 30), kBeige);
  // Frame 1's period starts half an hour after frame 0's.
  EXPECT_EQ(uno.top - Box(0, 4, 4, 0).top, static_cast<int>(30 * views::PixelesMinutoY));
}

TEST_F(PaintingTest, FrameOneLabelsStandApartFromFrameZeroLabels) {
  School(true);
  OpenView();
  GoToEntity(1, "PR3");
  Repaint();
  const QImage img = Grab();
  // The first row of the hour column: frame 0's label in black, frame 1's
  // in dark red (half an hour lower); between the last dark pixel of the
  // one and the first of the other at least the gap the printout leaves,
  // so that labels of the same time (half-hour mode) never run together.
  const QRect columna = view->RejillaActual->RectCelda(0, 1);
  int finNegro = -1, inicioGranate = -1, finGranate = -1;
  for (int x = columna.left(); x <= columna.right(); ++x)
    for (int y = columna.top(); y <= columna.bottom(); ++y) {
      const QColor p = At(img, x, y);
      if (p.red() < 110 && p.green() < 110 && p.blue() < 110) finNegro = x;
      if (p.red() > p.green() + 50 && p.red() > p.blue() + 50) {
        if (inicioGranate < 0) inicioGranate = x;
        finGranate = x;
      }
    }
  ASSERT_GT(finNegro, columna.left());
  ASSERT_GT(inicioGranate, finNegro);
  EXPECT_GE(inicioGranate - finNegro - 1, views::kHuecoMarcos);
  // The column still holds frame 1's label whole.
  EXPECT_LT(finGranate, columna.right() - 2);
}

TEST_F(PaintingTest, ACutLineUnderTheBoxOfItsHourOnlyWhenLinesAreDrawn) {
  School();
  testsupport::SetCuts({3});
  Place(MAT1A, 1, 4);
  OpenView();
  ShowTab(view->TabGrupo);
  GoToEntity(2, "1A");
  for (int lineas : {1, 0}) {
    shell::ConfigGrupo.DibujarLineas = static_cast<uint8_t>(lineas);
    Repaint();
    const QImage img = Grab();
    const TRect caja = Box(1, 4, 4);
    EXPECT_EQ(At(img, caja.left - 1, caja.bottom) == kNegro, lineas == 1) << lineas;
    EXPECT_EQ(At(img, caja.left + 50, caja.bottom) == kNegro, lineas == 1) << lineas;
  }
}

TEST_F(PaintingTest, APermutationNumberShowsAtTheBoxTopLeft) {
  School();
  Place(LEN1A, 2, 0);
  OpenView();
  ShowTab(view->TabGrupo);
  GoToEntity(2, "1A");
  views::ListaPermutacion[3].sesion = RingsOfLine(LEN1A)[0];
  Repaint();
  const QImage img = Grab();
  views::VaciarListaPermutacion();
  const TRect caja = Box(2, 0, 0);
  // Light strokes of the digit on a black ground.
  int negros = 0, claros = 0;
  for (int x = caja.left + 1; x < caja.left + 12; ++x)
    for (int y = caja.top + 1; y < caja.top + 15; ++y) {
      negros += At(img, x, y) == kNegro;
      claros += At(img, x, y).lightness() > 150;
    }
  EXPECT_GT(negros, 20);
  EXPECT_GT(claros, 5);
  EXPECT_EQ(At(img, caja.left + 1, caja.top + 1), kNegro);
}

TEST_F(PaintingTest, WithoutColourEveryElementIsBlackOnWhite) {
  School();
  Place(MAT1A, 0, 0);
  OpenView();
  ShowTab(view->TabGrupo);
  GoToEntity(2, "1A");
  shell::ConfigGrupo.Color = 0;
  Repaint();
  const QImage img = Grab();
  const TRect caja = Box(0, 0, 0);
  EXPECT_EQ(At(img, caja.left + 60, caja.top + 8), kBlanco);
}

}  // namespace
