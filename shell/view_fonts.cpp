/*
 * Converts between the program's TFuente records and colour integers and Qt fonts and colours, and
 * applies fonts to table views. Style bits 1, 2, 4 and 8 stand for bold, italic, underline and
 * strike-out in both directions. Colours are packed with red in the low byte, green in the next
 * and blue in the third.
 */
#include "shell/view_fonts.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "platform/qt_text.h"

namespace shell {

QFont FuenteQt(const TFuente& f) {
  QFont q;
  // An empty name or a non-positive size keeps QFont's default family or size.
  if (!f.Nombre.empty()) q.setFamily(platform::fromCp1252(f.Nombre));
  if (f.Tamano > 0) q.setPointSize(f.Tamano);
  q.setBold(f.Estilo & 1);
  q.setItalic(f.Estilo & 2);
  q.setUnderline(f.Estilo & 4);
  q.setStrikeOut(f.Estilo & 8);
  return q;
}

TFuente FuenteDeQt(const QFont& q, int color) {
  TFuente f;
  f.Color = color;
  f.Nombre = platform::toCp1252(q.family());
  f.Tamano = q.pointSize() > 0 ? q.pointSize() : static_cast<int>(q.pointSizeF());
  f.Estilo = static_cast<uint8_t>((q.bold() ? 1 : 0) | (q.italic() ? 2 : 0) | (q.underline() ? 4 : 0) |
                                  (q.strikeOut() ? 8 : 0));
  return f;
}

QColor ColorQt(int c) {
  // System colours (the high bit set) as they look on paper: the window's
  // background white, every text and frame colour black.
  if (c < 0) return (c & 0xFF) == 5 ? QColor(Qt::white) : QColor(Qt::black);
  // 0x0000FF gives pure red and 0xFF0000 pure blue.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int ColorDeQt(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

QFont FuenteGeneralSobre(const QFont& base) {
  QFont f = base;
  const TFuente& g = FuenteGeneral;
  const QString familia = platform::fromCp1252(g.Nombre);
  if (!familia.isEmpty() && QFontDatabase::hasFamily(familia)) f.setFamily(familia);
  // Sizes under 8 points are raised to 8. A family that is not installed keeps the base font's
  // family, and underline and strike-out stay as in base.
  if (g.Tamano > 0) f.setPointSize(std::max(g.Tamano, 8));
  f.setBold(g.Estilo & 1);
  f.setItalic(g.Estilo & 2);
  return f;
}

void FuenteDeRejilla(QTableView* rejilla, const QFont& fuente) {
  if (!rejilla) return;
  rejilla->setFont(fuente);
  rejilla->horizontalHeader()->setFont(fuente);
  // Rows follow the font: its line height plus 6 pixels, so a 16-pixel font gives 22-pixel rows.
  rejilla->verticalHeader()->setDefaultSectionSize(QFontMetrics(fuente).height() + 6);
}

}  // namespace shell
