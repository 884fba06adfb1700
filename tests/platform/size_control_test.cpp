// The run-time sizer: selecting, moving and resizing controls with the
// mouse, snapping to its grid, keeping the minimum size, resize-only
// targets and the owner's say over which control it takes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include "platform/size_control.h"

namespace {

// A mouse event at a point of the screen, sent to w (which may have moved
// since the press, as the pointer does not).
void Raton(QWidget* w, QEvent::Type tipo, QPoint global, Qt::MouseButton boton = Qt::LeftButton) {
  const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(boton);
  QMouseEvent ev(tipo, QPointF(w->mapFromGlobal(global)), QPointF(global), boton, botones, Qt::NoModifier);
  QApplication::sendEvent(w, &ev);
}

// Drags from point p of w by d.
void Arrastrar(QWidget* w, QPoint p, QPoint d, Qt::MouseButton boton = Qt::LeftButton) {
  const QPoint g = w->mapToGlobal(p);
  Raton(w, QEvent::MouseButtonPress, g, boton);
  Raton(w, QEvent::MouseMove, g + d / 2, boton);
  Raton(w, QEvent::MouseMove, g + d, boton);
  Raton(w, QEvent::MouseButtonRelease, g + d, boton);
}

struct Banco {
  QWidget panel;
  QLabel* a = new QLabel(QStringLiteral("A"), &panel);
  QLabel* b = new QLabel(QStringLiteral("B"), &panel);
  platform::SizeControl sizer;
  Banco() {
    panel.resize(400, 300);
    a->setGeometry(16, 16, 40, 16);
    b->setGeometry(100, 100, 40, 16);
    panel.show();
    sizer.registerControl(a);
    sizer.registerControl(b);
  }
  QWidget* Asa(int i) { return panel.findChild<QWidget*>(QStringLiteral("SizeHandle%1").arg(i)); }
};

TEST(SizeControlTest, APressTakesTheControlAndADragMovesItOnTheGrid) {
  Banco x;
  int movidos = 0;
  x.sizer.moved = [&](QWidget*) { ++movidos; };
  x.sizer.setGrid(8, true);
  Arrastrar(x.a, {5, 5}, {21, 11});
  EXPECT_EQ(x.sizer.target(), x.a);
  EXPECT_EQ(x.a->pos(), QPoint(40, 24));  // 16 + 21 = 37 -> 40; 16 + 11 = 27 -> 24
  EXPECT_EQ(movidos, 1);
  // The handles surround it, on the same parent.
  ASSERT_TRUE(x.Asa(4));
  EXPECT_TRUE(x.Asa(4)->isVisible());
  EXPECT_TRUE(x.Asa(4)->geometry().contains(x.a->geometry().bottomRight()));
  // Without snapping the move follows the mouse; the right button works too.
  x.sizer.setGrid(8, false);
  Arrastrar(x.b, {5, 5}, {3, 7}, Qt::RightButton);
  EXPECT_EQ(x.sizer.target(), x.b);
  EXPECT_EQ(x.b->pos(), QPoint(103, 107));
}

TEST(SizeControlTest, HandlesResizeKeepingTheMinimumAndResizeOnlyTargetsStayPut) {
  Banco x;
  ASSERT_TRUE(x.sizer.setTarget(x.a));
  x.sizer.setMinimumSize(QSize(10, 10));
  // Bottom right handle dragged 30 right and 20 down.
  QWidget* asa = x.Asa(4);
  Arrastrar(asa, {3, 3}, {30, 20});
  EXPECT_EQ(x.a->geometry(), QRect(16, 16, 70, 36));
  // Left handle dragged past the right edge: the minimum width stays, the
  // right edge does not move.
  Arrastrar(x.Asa(7), {3, 3}, {200, 0});
  EXPECT_EQ(x.a->geometry(), QRect(76, 16, 10, 36));
  // Resize only: a drag of the target itself does not move it.
  x.sizer.setCanMove(false);
  Arrastrar(x.a, {2, 2}, {50, 50});
  EXPECT_EQ(x.a->pos(), QPoint(76, 16));
}

TEST(SizeControlTest, ARefusedControlKeepsItsPressAndTheTargetStays) {
  Banco x;
  x.sizer.targetChanging = [&](QWidget* c, bool& permitir) { permitir = c != x.b; };
  QWidget* visto = nullptr;
  x.sizer.targetChanged = [&](QWidget* c) { visto = c; };
  ASSERT_TRUE(x.sizer.setTarget(x.a));
  EXPECT_EQ(visto, x.a);
  Arrastrar(x.b, {5, 5}, {30, 30});
  EXPECT_EQ(x.sizer.target(), x.a);
  EXPECT_EQ(x.b->pos(), QPoint(100, 100));
  EXPECT_FALSE(x.sizer.setTarget(x.b));
  // Pointing at nothing hides the handles.
  EXPECT_TRUE(x.sizer.setTarget(nullptr));
  EXPECT_EQ(visto, nullptr);
  EXPECT_FALSE(x.Asa(0)->isVisible());
}

}  // namespace
