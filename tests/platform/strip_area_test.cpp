// The band of controls that scrolls sideways: in a column narrower than
// the band its controls keep their width and a scroll bar reaches them,
// with the band's height kept above the bar; wider, it fills the column
// without a bar; hidden and shown with its band.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/strip_area.h"

namespace {

struct Columna {
  QWidget ventana;
  QWidget* banda = new QWidget;
  platform::StripArea* area = nullptr;
  QWidget* debajo = new QWidget(&ventana);
  Columna() {
    banda->setObjectName(QStringLiteral("Banda"));
    auto* h = new QHBoxLayout(banda);
    for (int i = 0; i < 6; ++i) {
      auto* e = new QLineEdit(banda);
      e->setMinimumWidth(100);
      h->addWidget(e);
    }
    h->addWidget(new QPushButton(QStringLiteral("Añadir profesores (desde plantilla)"), banda));
    auto* v = new QVBoxLayout(&ventana);
    area = new platform::StripArea(banda, &ventana);
    v->addWidget(area);
    v->addWidget(debajo, 1);
    ventana.show();
  }
  void Ancho(int ancho) {
    ventana.resize(ancho, 300);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

TEST(StripArea, ANarrowColumnScrollsTheBandWithoutCuttingItsControls) {
  Columna c;
  const int minimo = c.banda->minimumSizeHint().width();
  const int alto = c.banda->sizeHint().height();
  // The column can be much narrower than the band.
  EXPECT_LT(c.ventana.minimumSizeHint().width(), minimo / 2);
  struct Caso {
    int ancho;
    bool barra;
  };
  for (const Caso caso : {Caso{minimo / 2, true}, Caso{minimo + 100, false}, Caso{minimo / 3, true}}) {
    SCOPED_TRACE(caso.ancho);
    c.Ancho(caso.ancho);
    EXPECT_EQ(c.area->horizontalScrollBar()->isVisible(), caso.barra);
    // Never narrower than its controls need; as wide as the column when
    // the column is wider.
    EXPECT_EQ(c.banda->width(), std::max(minimo, c.area->viewport()->width()));
    // The band's whole height, and the bar's below it.
    EXPECT_EQ(c.banda->height(), alto);
    EXPECT_EQ(c.area->height(), alto + (caso.barra ? c.area->horizontalScrollBar()->height() : 0));
    EXPECT_GE(c.debajo->y(), c.area->geometry().bottom());
  }
  // The bar reaches the band's last control.
  c.Ancho(minimo / 2);
  QScrollBar* barra = c.area->horizontalScrollBar();
  barra->setValue(barra->maximum());
  QApplication::processEvents();
  const auto* ultimo = c.banda->findChild<QPushButton*>();
  EXPECT_LE(ultimo->mapTo(c.area->viewport(), QPoint(ultimo->width(), 0)).x(), c.area->viewport()->width());
}

TEST(StripArea, GoesAndComesBackWithItsBand) {
  Columna c;
  c.Ancho(900);
  c.banda->hide();
  EXPECT_TRUE(c.area->isHidden());
  c.banda->show();
  EXPECT_FALSE(c.area->isHidden());
  EXPECT_TRUE(c.banda->isVisible());
}

}  // namespace
