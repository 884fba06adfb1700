#pragma once
// What a printed timetable writes into one line of a cell: the texts of the
// view's cell elements for a session (or the preference character of an
// empty cell), their colours and which of the line's controls show. Both
// timetable printouts (one timetable per page, and all timetables in one
// table) write every cell line through EscribirCelda; the rules where they
// differ are chosen by TClaseImpresion.
//
// The printouts own the controls (report labels and shapes); this file
// sees them as boxes in report pixels and says what to do with them, so
// the rules are tested without a report. printing/timetable_cells.h applies
// the result to the controls.

#include <string>

#include "model/records.h"

namespace shell {
struct TConfigVista;
}

namespace printing {

enum class TClaseImpresion {
  Individual,  // one timetable per detail band (teachers, groups or rooms)
  Todos,       // every timetable of a kind as one row of a table
};

// The printout a cell belongs to.
struct TImpresionCeldas {
  TClaseImpresion clase = TClaseImpresion::Individual;
  int tipo = 1;  // entity kind: 1 teacher, 2 group, 3 room
  const model::TRecurso* tabla = nullptr;  // model::Profesores, Grupos or Aulas
  int entidad = -1;                        // the printed teacher, group or room
  const shell::TConfigVista* config = nullptr;
};

// A box in report pixels.
struct TCaja {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

// The controls of one line of a cell, as the layout placed them: the
// cell's frame, the shape behind the line, and one label per cell element
// slot (slots whose code is shorter than two characters are ignored).
struct TControlesLinea {
  TCaja celda;
  TCaja fondo;
  TCaja elementos[10];
};

// What EscribirCelda does to those controls. A control not touched keeps
// what it had (the printouts hide every control of a cell before writing).
struct TElementoEscrito {
  bool mostrar = false;  // shown and brought to the front, with texto in color
  std::string texto;     // code page 1252; may be empty
  int color = 0;         // 0x00BBGGRR
};
struct TLineaEscrita {
  bool mostrarFondo = false;  // the line's shape shown and brought to the front
  double altoFondo = -1;      // its new height; -1 keeps it
  int colorFondo = 0xFFFFFF;  // 0x00BBGGRR
  int estiloFondo = 0;        // fill style 0..7 (0 solid), as the colour picker stores it
  TElementoEscrito elementos[10];
};

// Writes line `linea` of the cell at day `dia` (0-based) and half-hour slot
// `franja` of the day for a session member (an index into the sessions) or
// for an empty cell (-1). Returns 1 when the line was written (the caller
// counts it), -1 when the member is not the printed entity's (the caller
// tries the next member of the ring) and -2 when the caller is to stop
// filling this cell. The caller calls once per member placed at the cell,
// with the next free line, and once with -1 and line 0 for an empty cell.
int EscribirCelda(const TImpresionCeldas& impresion, int sesion, int dia, int linea, int franja,
                  const TControlesLinea& controles, TLineaEscrita& salida);

// The text a cell element code prints for a session member, as
// EscribirCelda writes it (the code compared ignoring case; empty for a
// code that prints nothing there). For the table of codes in docs/printing.md
// and the tests.
std::string TextoElementoImpreso(const TImpresionCeldas& impresion, const char* codigo, int sesion, int dia,
                                 int linea, int franja);

}  // namespace printing
