/*
 * Draws the elapsed-time clock. Mostrar stores the seconds and asks for a repaint only when the
 * whole second changes. paintEvent draws the dial, its twelve marks and three hands, then the
 * hh:mm:ss text from Texto and the caption under it. FijarTitulo widens the minimum width so the
 * caption fits.
 */
#include "generation/elapsed_clock.h"

#include <QPainter>
#include <QtMath>

namespace generation {

TRelojTranscurrido::TRelojTranscurrido(const QString& nombre, QWidget* parent) : QWidget(parent) {
  setObjectName(nombre);
  setMinimumSize(100, 120);
}

void TRelojTranscurrido::FijarTitulo(const QString& titulo) {
  titulo_ = titulo;
  // The caption is never cut.
  setMinimumWidth(std::max(100, QFontMetrics(font()).horizontalAdvance(titulo_) + 8));
  update();
}

void TRelojTranscurrido::Mostrar(double segundos) {
  // Negative times are shown as 0.
  const double s = std::max(0.0, segundos);
  // Within the same whole second the value is stored but no repaint is asked, so 5.2 followed by
  // 5.9 repaints only once.
  if (static_cast<long long>(s) == static_cast<long long>(segundos_)) {
    segundos_ = s;
    return;
  }
  segundos_ = s;
  update();
}

QString TRelojTranscurrido::Texto() const {
  const long long t = static_cast<long long>(segundos_);
  // Hours do not wrap at 24, so 90000 s gives "25:00:00". Each part has at least two digits.
  return QStringLiteral("%1:%2:%3")
      .arg(t / 3600, 2, 10, QLatin1Char('0'))
      .arg(t / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(t % 60, 2, 10, QLatin1Char('0'));
}

void TRelojTranscurrido::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics fm(font());
  // This is the height kept below the dial for the two text lines.
  const int textos = 2 * fm.height() + 4;
  // The dial's side is the smaller of the width and the height left for it, less 6, and never
  // below 20.
  const int lado = std::max(20, std::min(width(), height() - textos) - 6);
  const QRectF esfera((width() - lado) / 2.0, 3, lado, lado);
  const QPointF centro = esfera.center();
  p.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
  p.setBrush(palette().color(QPalette::Base));
  p.drawEllipse(esfera);
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    const double r = lado / 2.0;
    // Each mark runs from 85% to 95% of the radius.
    p.drawLine(centro + QPointF(std::sin(a) * r * 0.85, -std::cos(a) * r * 0.85),
               centro + QPointF(std::sin(a) * r * 0.95, -std::cos(a) * r * 0.95));
  }
  auto aguja = [&](double fraccion, double largo, double grosor, const QColor& color) {
    // Fraction 0 points up, and the hand turns clockwise because y grows downwards.
    const double a = fraccion * 2 * M_PI;
    p.setPen(QPen(color, grosor, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centro, centro + QPointF(std::sin(a) * largo * lado / 2, -std::cos(a) * largo * lado / 2));
  };
  const double s = segundos_;
  // The hour hand turns once in 12 hours. At 5400 s the hour hand is at fraction 0.125, the minute
  // hand at 0.5 and the second hand at 0.
  aguja(std::fmod(s / 43200.0, 1.0), 0.5, 3, palette().color(QPalette::WindowText));
  aguja(std::fmod(s / 3600.0, 1.0), 0.75, 2, palette().color(QPalette::WindowText));
  aguja(std::fmod(s / 60.0, 1.0), 0.85, 1, Qt::red);
  p.setPen(palette().color(QPalette::WindowText));
  const QRect abajo(0, static_cast<int>(esfera.bottom()) + 2, width(), fm.height());
  p.drawText(abajo, Qt::AlignHCenter | Qt::AlignTop, Texto());
  p.drawText(abajo.translated(0, fm.height()), Qt::AlignHCenter | Qt::AlignTop, titulo_);
}

}  // namespace generation
