#pragma once
// The cell writer of the timetable printouts on report controls: the
// labels and shapes of one line of a cell, and EscribirCelda
// (printing/core/cell_texts.h) applied to them.

#include <QColor>
#include <Qt>

#include "printing/core/cell_texts.h"

namespace platform {
class ReportLabel;
class ReportShape;
}  // namespace platform

namespace printing {

// The controls of one line of a cell (element labels of unused slots null).
struct TLineaInforme {
  platform::ReportShape* celda = nullptr;
  platform::ReportShape* fondo = nullptr;
  platform::ReportLabel* elementos[10] = {};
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
