#pragma once
// The cell writer of the timetable printouts on report controls: the
// labels and shapes of one line of a cell, and EscribirCelda
// (printing/core/cell_texts.h) applied to them.

#include <QColor>
#include <Qt>
#include <functional>
#include <string>
#include <vector>

#include "printing/core/cell_texts.h"

namespace platform {
class ReportLabel;
class ReportShape;
}  // namespace platform

namespace shell {
struct TConfigVista;
}

namespace printing {

// The controls of one line of a cell (element labels of unused slots null).
struct TLineaInforme {
  platform::ReportShape* celda = nullptr;
  platform::ReportShape* fondo = nullptr;
  platform::ReportLabel* elementos[10] = {};
};

// The controls of the cells of a printed timetable, made once by its
// layout and reused for every timetable or row: per frame, day and slot the
// shape that frames the cell, and per line of the cell the shape behind the
// line, the free-text label and the labels of the elements 0..ultimo.
class TControlesCeldas {
 public:
  using FabricaEtiqueta = std::function<platform::ReportLabel*(double left, double top, double width, double height)>;
  using FabricaRectangulo =
      std::function<platform::ReportShape*(double left, double top, double width, double height)>;

  // Forgets every control (the report owns them): room for lineas lines of
  // ultimo + 1 elements a cell.
  void Preparar(int lineas, int ultimo);
  int Lineas() const { return lineas_; }

  // Files the cell's frame and makes its lines' controls with the factories
  // (the shape behind a line at the free-text label's bounds, white, no pen,
  // at the back). The cell starts at (x, y); an element's label is placed by
  // its rectangle of the layout, the free-text label at x + izquierdaTexto,
  // anchoTexto wide. Everything made is hidden and named after the cell.
  void CrearCelda(int f, int d, int k, platform::ReportShape* recuadro, const shell::TConfigVista& c, double x,
                  double y, double izquierdaTexto, double anchoTexto, const FabricaEtiqueta& etiqueta,
                  const FabricaRectangulo& rectangulo);

  // Null where no control was made.
  platform::ReportShape* Recuadro(int f, int d, int k) const;
  platform::ReportLabel* Texto(int f, int d, int k, int g) const;
  TLineaInforme Linea(int f, int d, int k, int g) const;
  const std::vector<platform::ReportShape*>& Recuadros() const { return recuadros_; }
  const std::vector<platform::ReportShape*>& Fondos() const { return fondos_; }

  // Every control hidden.
  void Ocultar();
  // The lines of free text `texto` (up to five) into the cell's text labels
  // from line `desde` on: black, in front, shown; empty lines stay hidden.
  void EscribirTextoLibre(int f, int d, int k, int desde, int texto);

 private:
  size_t Indice(int f, int d, int k) const;

  int lineas_ = 0, ultimo_ = -1;
  std::vector<platform::ReportShape*> recuadros_;
  std::vector<platform::ReportShape*> fondos_;
  std::vector<platform::ReportLabel*> textos_;
  std::vector<platform::ReportLabel*> elementos_;
};

// Writes the line: reads the controls' bounds, runs EscribirCelda, and
// shows, brings to the front, captions, colours and (the line's shape)
// cuts what it says. Returns EscribirCelda's answer.
int EscribirCeldaInforme(const TImpresionCeldas& impresion, int sesion, int dia, int linea, int franja,
                         TLineaInforme& controles);

// The brush of a fill style as the colour picker numbers them (0 solid,
// 1 clear, 2 horizontal, 3 vertical, 4 forward and 5 backward diagonal,
// 6 cross, 7 diagonal cross); solid for any other number.
Qt::BrushStyle EstiloPincel(int estilo);

}  // namespace printing
