/*
 * Factory helpers that create each wizard widget as a child of padre, which then owns it, with an
 * object name and a fixed geometry.
 */
#include "interchange/wizard_parts.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace interchange {

QFrame* PanelAsistente(QWidget* padre, const char* nombre, const QRect& rect) {
  auto* p = new QFrame(padre);
  p->setObjectName(QString::fromLatin1(nombre));
  p->setGeometry(rect);
  // The selector names this one frame, because QLabel derives from QFrame and a bare QFrame rule
  // would also paint the labels on the panel. The gradient runs top to bottom into ColorAsistente
  // made 50% lighter.
  p->setStyleSheet(QStringLiteral("QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                  "stop:0 #f2fbfb, stop:1 %2); }")
                       .arg(QString::fromLatin1(nombre), ColorAsistente.lighter(150).name()));
  return p;
}

QLabel* EtiquetaAsistente(QWidget* padre, const char* nombre, const QString& texto, const QRect& rect, bool varias) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QString::fromLatin1(nombre));
  l->setGeometry(rect);
  l->setWordWrap(varias);
  return l;
}

QPushButton* BotonAsistente(QWidget* padre, const char* nombre, const QString& texto, const QRect& rect) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setGeometry(rect);
  // Without auto-default, Enter does not press whichever button has focus.
  b->setAutoDefault(false);
  return b;
}

void Negrita(QLabel* etiqueta, const QColor& color, int puntos) {
  QFont f = etiqueta->font();
  f.setBold(true);
  // A puntos of 0 or less keeps the label's own size.
  if (puntos > 0) f.setPointSize(puntos);
  etiqueta->setFont(f);
  QPalette p = etiqueta->palette();
  // QLabel draws its text in the WindowText role.
  p.setColor(QPalette::WindowText, color);
  etiqueta->setPalette(p);
}

}  // namespace interchange
