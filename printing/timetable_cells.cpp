/*
 * Keeps the report controls of every timetable cell in flat arrays and writes cell lines onto
 * them. Preparar sizes four arrays for every frame, each of 7 days and every slot, with room per
 * line and per element, all null. CrearCelda then files a cell's controls, made by the caller's
 * factories, and the accessors read them back, null for coordinates out of range or cells never
 * made. EscribirCeldaInforme hands the controls' bounds to EscribirCelda and applies its answer to
 * the labels and the line's background shape. Preparar must run before CrearCelda, because every
 * index depends on lineas_ and ultimo_.
 */
#include "printing/timetable_cells.h"

#include "model/time_grid.h"
#include "platform/qt_text.h"
#include "platform/report_elements.h"
#include "printing/core/timetable_fill.h"
#include "shell/core/settings_file.h"
#include "shell/view_fonts.h"

namespace printing {

namespace {

// A missing control gives a default TCaja, so EscribirCelda still receives a box for every slot.
TCaja Caja(const platform::ReportElement* e) {
  return e ? TCaja{e->left(), e->top(), e->width(), e->height()} : TCaja{};
}

}  // namespace

void TControlesCeldas::Preparar(int lineas, int ultimo) {
  lineas_ = lineas;
  ultimo_ = ultimo;
  // E.g. if NumMarcos is 2 and FranjasPorMarco 10, there are 2 * 7 * 10 = 140 cells; with 3 lines
  // and elements 0..4 that is 420 backgrounds and texts and 2100 element labels.
  const size_t celdas = static_cast<size_t>(model::NumMarcos) * 7 * model::FranjasPorMarco;
  recuadros_.assign(celdas, nullptr);
  fondos_.assign(celdas * static_cast<size_t>(lineas_), nullptr);
  textos_.assign(celdas * static_cast<size_t>(lineas_), nullptr);
  elementos_.assign(celdas * static_cast<size_t>(lineas_) * static_cast<size_t>(ultimo_ + 1), nullptr);
}

// Cells are ordered by frame, then day, then slot: (f * 7 + d) * FranjasPorMarco + k. Any
// coordinate out of range yields recuadros_.size(), the sentinel every caller checks before
// indexing.
size_t TControlesCeldas::Indice(int f, int d, int k) const {
  if (f < 0 || f >= model::NumMarcos || d < 0 || d >= 7 || k < 0 || k >= model::FranjasPorMarco)
    return recuadros_.size();
  return static_cast<size_t>((f * 7 + d) * model::FranjasPorMarco + k);
}

void TControlesCeldas::CrearCelda(int f, int d, int k, platform::ReportShape* recuadro, const shell::TConfigVista& c,
                                  double x, double y, double izquierdaTexto, double anchoTexto,
                                  const FabricaEtiqueta& etiqueta, const FabricaRectangulo& rectangulo) {
  const size_t i = Indice(f, d, k);
  if (i >= recuadros_.size()) return;
  const QString sufijo = QStringLiteral("%1_%2_%3").arg(f).arg(d).arg(k);
  recuadro->setName(QStringLiteral("Celda") + sufijo);
  recuadros_[i] = recuadro;
  for (int g = 0; g < lineas_; ++g) {
    // Line g of cell i sits at i * lineas_ + g in fondos_ and textos_; its element h sits at that
    // index times (ultimo_ + 1) plus h in elementos_.
    const size_t j = i * static_cast<size_t>(lineas_) + static_cast<size_t>(g);
    // Lines stack AltoLinea apart, starting 2 below the cell's top.
    const double arriba = y + 2 + g * c.AltoLinea;
    for (int h = 0; h <= ultimo_; ++h) {
      const shell::TRectVista& re = c.RectElementoCelda[h];
      // Each element label takes its rectangle from RectElementoCelda[h], shifted by the cell's
      // origin and the line's top, so the layout must hold rectangles 0..ultimo_.
      platform::ReportLabel* l = etiqueta(x + re.Left, arriba + re.Top, re.Right - re.Left, re.Bottom - re.Top);
      l->setFont(shell::FuenteQt(c.Fuentes[h]));
      l->setVisible(false);
      l->setName(QStringLiteral("Elemento%1_%2_%3").arg(sufijo).arg(g).arg(h));
      elementos_[j * static_cast<size_t>(ultimo_ + 1) + static_cast<size_t>(h)] = l;
    }
    platform::ReportLabel* t = etiqueta(x + izquierdaTexto, arriba, anchoTexto, c.AltoLinea - 1);
    t->setTransparent(true);
    t->setVisible(false);
    t->setName(QStringLiteral("Texto%1_%2").arg(sufijo).arg(g));
    textos_[j] = t;
    // The background takes the text label's bounds, one pixel shorter than the line spacing, which
    // leaves a one-pixel gap between lines.
    platform::ReportShape* fondo = rectangulo(t->left(), t->top(), anchoTexto, c.AltoLinea - 1);
    fondo->setBrushColor(Qt::white);
    fondo->setBrushStyle(Qt::SolidPattern);
    fondo->setPen(platform::ReportShape::Pen::Clear);
    fondo->sendToBack();
    fondo->setVisible(false);
    fondo->setName(QStringLiteral("Fondo%1_%2").arg(sufijo).arg(g));
    fondos_[j] = fondo;
  }
}

platform::ReportShape* TControlesCeldas::Recuadro(int f, int d, int k) const {
  const size_t i = Indice(f, d, k);
  return i < recuadros_.size() ? recuadros_[i] : nullptr;
}

platform::ReportLabel* TControlesCeldas::Texto(int f, int d, int k, int g) const {
  const size_t i = Indice(f, d, k);
  if (i >= recuadros_.size() || g < 0 || g >= lineas_) return nullptr;
  return textos_[i * static_cast<size_t>(lineas_) + static_cast<size_t>(g)];
}

TLineaInforme TControlesCeldas::Linea(int f, int d, int k, int g) const {
  TLineaInforme l;
  const size_t i = Indice(f, d, k);
  if (i >= recuadros_.size() || g < 0 || g >= lineas_) return l;
  l.celda = recuadros_[i];
  const size_t j = i * static_cast<size_t>(lineas_) + static_cast<size_t>(g);
  l.fondo = fondos_[j];
  for (int h = 0; h <= ultimo_; ++h) l.elementos[h] = elementos_[j * static_cast<size_t>(ultimo_ + 1) + static_cast<size_t>(h)];
  return l;
}

void TControlesCeldas::Ocultar() {
  for (platform::ReportShape* x : recuadros_)
    if (x) x->setVisible(false);
  for (platform::ReportShape* x : fondos_)
    if (x) x->setVisible(false);
  for (platform::ReportLabel* x : textos_)
    if (x) x->setVisible(false);
  for (platform::ReportLabel* x : elementos_)
    if (x) x->setVisible(false);
}

void TControlesCeldas::EscribirTextoLibre(int f, int d, int k, int desde, int texto) {
  for (int g = desde; g < lineas_ && g - desde <= 4; ++g) {
    const std::string linea = LineaTextoLibre(texto, g - desde);
    platform::ReportLabel* e = Texto(f, d, k, g);
    // An empty text line or a missing label is skipped without touching the label.
    if (linea.empty() || !e) continue;
    e->setCaption(platform::fromCp1252(linea));
    e->setFontColor(Qt::black);
    e->bringToFront();
    e->setVisible(true);
  }
}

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
  // The height changes only for a non-negative altoFondo; a negative one keeps the height set by
  // CrearCelda.
  if (salida.mostrarFondo && c.fondo) {
    c.fondo->setVisible(true);
    c.fondo->bringToFront();
    c.fondo->setBrushColor(shell::ColorQt(salida.colorFondo));
    c.fondo->setBrushStyle(EstiloPincel(salida.estiloFondo));
    if (salida.altoFondo >= 0) c.fondo->setHeight(salida.altoFondo);
  }
  // Elements not flagged to show, or without a label, are left untouched.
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
