#include "printing/timetable_cells.h"

#include "platform/qt_text.h"
#include "platform/report_elements.h"
#include "shell/view_fonts.h"

namespace printing {

namespace {

TCaja Caja(const platform::ReportElement* e) {
  return e ? TCaja{e->left(), e->top(), e->width(), e->height()} : TCaja{};
}

}  // namespace

Qt::BrushStyle EstiloPincel(int estilo) {
  static const Qt::BrushStyle estilos[] = {Qt::SolidPattern, Qt::NoBrush,     Qt::HorPattern,   Qt::VerPattern,
                                           Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  return estilo >= 0 && estilo < 8 ? estilos[estilo] : Qt::SolidPattern;
}

int EscribirCeldaInforme(const TImpresionCeldas& impresion, int sesion, int dia, int linea, int franja,
                         TLineaInforme& c) {
  TControlesLinea cajas;
  cajas.celda = Caja(c.celda);
  cajas.fondo = Caja(c.fondo);
  for (int e = 0; e < 10; ++e) cajas.elementos[e] = Caja(c.elementos[e]);
  TLineaEscrita salida;
  const int r = EscribirCelda(impresion, sesion, dia, linea, franja, cajas, salida);
  if (salida.mostrarFondo && c.fondo) {
    c.fondo->setVisible(true);
    c.fondo->bringToFront();
    c.fondo->setBrushColor(shell::ColorQt(salida.colorFondo));
    c.fondo->setBrushStyle(EstiloPincel(salida.estiloFondo));
    if (salida.altoFondo >= 0) c.fondo->setHeight(salida.altoFondo);
  }
  for (int e = 0; e < 10; ++e) {
    const TElementoEscrito& x = salida.elementos[e];
    platform::ReportLabel* l = c.elementos[e];
    if (!x.mostrar || !l) continue;
    l->setVisible(true);
    l->bringToFront();
    l->setCaption(platform::fromCp1252(x.texto));
    l->setFontColor(shell::ColorQt(x.color));
  }
  return r;
}

}  // namespace printing
