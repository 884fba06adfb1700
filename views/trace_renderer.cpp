/*
 * Replays a list of drawing records onto a QPainter in order: fills, frames built from four filled
 * strips, one-pixel lines and single-line text. ColorQt turns colour codes into QColor, taking two
 * of them from the palette, and each font id is asked of the caller once and kept with its metrics
 * for the rest of the list.
 */
#include "views/trace_renderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <map>

#include "platform/qt_text.h"
#include "shell/view_fonts.h"

namespace views {

QColor ColorQt(int c, const QPalette& paleta) {
  // These two codes are read from the given palette; all other codes go to shell::ColorQt.
  if (c == ColorCaraBoton) return paleta.color(QPalette::Button);
  if (c == ColorTextoGris) return paleta.color(QPalette::Disabled, QPalette::WindowText);
  return shell::ColorQt(c);
}

void RenderizarTrazos(QPainter& p, const TListaTrazos& trazos, const QPalette& paleta,
                      const std::function<QFont(int)>& fuente) {
  if (trazos.empty()) return;
  std::map<int, std::pair<QFont, QFontMetrics>> fuentes;
  // With antialiasing off, fills and lines land on whole pixels.
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const TTrazo& t : trazos) {
    const QRect r(t.r.left, t.r.top, t.r.ancho(), t.r.alto());
    switch (t.tipo) {
      case TTipoTrazo::Relleno:
        p.fillRect(r, ColorQt(t.color, paleta));
        break;
      case TTipoTrazo::Marco: {
        const QColor c = ColorQt(t.color, paleta);
        // The thickness is capped by the rectangle's size, so a grosor of 5 on a 4-pixel-high
        // rectangle paints it solid.
        const int g = std::min({t.grosor, r.width(), r.height()});
        if (g <= 0) break;
        p.fillRect(QRect(r.left(), r.top(), r.width(), g), c);
        p.fillRect(QRect(r.left(), r.bottom() - g + 1, r.width(), g), c);
        p.fillRect(QRect(r.left(), r.top(), g, r.height()), c);
        p.fillRect(QRect(r.right() - g + 1, r.top(), g, r.height()), c);
        break;
      }
      case TTipoTrazo::Linea:
        // Width 0 is a cosmetic pen, one pixel wide whatever the transform.
        p.setPen(QPen(ColorQt(t.color, paleta), 0));
        p.drawLine(t.r.left, t.r.top, t.r.right, t.r.bottom);
        break;
      case TTipoTrazo::Texto: {
        if (r.isEmpty()) break;
        auto it = fuentes.find(t.fuente);
        if (it == fuentes.end()) {
          // Without a font callback, the painter's current font is used for that id.
          const QFont f = fuente ? fuente(t.fuente) : p.font();
          it = fuentes.emplace(t.fuente, std::make_pair(f, QFontMetrics(f))).first;
        }
        const QString texto = platform::fromCp1252(t.texto);
        p.setFont(it->second.first);
        // A negative fondo means no background. Otherwise only the text's width and one line's
        // height are filled, cut to the record's rectangle.
        if (t.fondo >= 0)
          p.fillRect(QRect(r.left(), r.top(), it->second.second.horizontalAdvance(texto), it->second.second.height()) & r,
                     ColorQt(t.fondo, paleta));
        p.setPen(ColorQt(t.color, paleta));
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);
        break;
      }
    }
  }
}

}  // namespace views
