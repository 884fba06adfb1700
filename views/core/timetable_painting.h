#pragma once
// The painting of a timetable grid as a list of drawing operations, so that
// the rules are tested without pixels and one renderer turns them into
// painting. The grid asks for each visible cell; a day column (or an entity
// row) is painted whole, across the cell boundaries, when its first visible
// cell is asked for, and its other cells paint nothing: session boxes lie at
// the pixel positions of their periods (grid_geometry.h), not in cells.
//
// A box per placed session (a block of consecutive periods with the same
// content is one box), filled with the elements of the view's cell layout,
// marked by coloured frames (cursor, related, fixed, marked), with the free
// texts, permutation numbers and cut lines; empty periods get a white box
// with the entity's preference character.

#include <string>
#include <vector>

#include "views/core/view_state.h"

namespace shell {
struct TConfigVista;
}

namespace views {

// Colours are 0x00BBGGRR, as stored; two desktop colours are named by
// sentinels that the renderer resolves from the palette.
inline constexpr int ColorCaraBoton = static_cast<int>(0x8000000F);  // button face
inline constexpr int ColorTextoGris = static_cast<int>(0x80000011);  // grey text
inline constexpr int ColorCabecera = 0xCDEFFF;  // corner, day names, labels
inline constexpr int ColorBlanco = 0xFFFFFF;
inline constexpr int ColorNegro = 0x000000;
inline constexpr int ColorGranate = 0x000080;  // frame 1's borders and labels, related boxes
inline constexpr int ColorMarco1 = 0xD7E3EA;   // frame 1's box fill
inline constexpr int ColorRojo = 0x0000FF;     // the cursor box
inline constexpr int ColorVerde = 0x00FF00;    // fixed sessions
inline constexpr int ColorCian = 0xFFFF00;     // marked sessions

// A rectangle; right and bottom are excluded.
struct TRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int ancho() const { return right - left; }
  int alto() const { return bottom - top; }
  bool vacio() const { return right <= left || bottom <= top; }
  bool operator==(const TRect&) const = default;
};

enum class TTipoTrazo {
  Relleno,  // r filled with color
  Marco,    // a frame of grosor pixels inside r, in color
  Linea,    // a one-pixel line from (r.left, r.top) to (r.right, r.bottom), both ends drawn
  Texto,    // texto at r's top-left, clipped to r, in color; on fondo over the text's extent when fondo >= 0
};

// The font of a text: a slot of the configuration's fonts.
inline constexpr int FuenteRejilla = 22;  // the other-texts font, also the grid's font

struct TTrazo {
  TTipoTrazo tipo = TTipoTrazo::Relleno;
  TRect r;
  int color = ColorNegro;
  int fondo = -1;
  int grosor = 1;
  int fuente = FuenteRejilla;
  std::string texto;  // cp1252
};
using TListaTrazos = std::vector<TTrazo>;

inline TTrazo Relleno(const TRect& r, int color) { return {TTipoTrazo::Relleno, r, color, -1, 1, FuenteRejilla, {}}; }
inline TTrazo Marco(const TRect& r, int color, int grosor) {
  return {TTipoTrazo::Marco, r, color, -1, grosor, FuenteRejilla, {}};
}
inline TTrazo Linea(const TRect& r, int color) { return {TTipoTrazo::Linea, r, color, -1, 1, FuenteRejilla, {}}; }
inline TTrazo Texto(const TRect& r, int color, int fondo, int fuente, std::string texto) {
  return {TTipoTrazo::Texto, r, color, fondo, 1, fuente, std::move(texto)};
}

// What the grid shows of itself when a cell is painted.
struct TVisibleRejilla {
  int filaSuperior = 1;       // first visible data row
  int columnaIzquierda = 1;   // first visible data column
  int ultimaFila = 0;         // last data row partly visible
  int ultimaColumna = 0;      // last data column partly visible
  int altoVisible = 0;        // from the top of the first visible data row to the bottom of the last
  int anchoVisible = 0;       // from the left of the first visible data column to the right of the last
  int altoFila0 = 0;
  int anchoColumna0 = 0;
  int altoLineaTexto = 0;     // height of a text line of the grid font
};

// Paints cell (columna, fila) whose rectangle is r into salida. Sets
// OrigenFranjas. Painting keeps nothing between calls.
void PintarCelda(const TEstadoVista& vista, const shell::TConfigVista& config, const TVisibleRejilla& visible,
                 int columna, int fila, const TRect& r, TListaTrazos& salida);

// The session bands of a box, one call per member: writes the elements of
// the cell layout for member sesion of the box caja into band banda (its
// height one line), lineas bands being used already; fila is the entity's
// row of an all-entity grid. sesion -1 writes the preference character of
// an empty cell. 1 a band was written, -1 the session is not the shown
// entity's (nothing written), -2 no further band in this box.
// primeraFranjaHora clear makes "Hora" show the next slot's start (the
// clipboard copy's use).
int DibujarSesion(const TEstadoVista& vista, const shell::TConfigVista& config, TListaTrazos& salida,
                  const TRect& banda, int fila, int lineas, int franja, int dia, int sesion, const TRect& caja,
                  bool primeraFranjaHora = true);

// The preference character of a cell of an entity (0 for an entity not in
// use or a cell outside the grid): its preference codes written over a grid
// of '.' (positive kinds too), and where that leaves '.', the character of
// its availability grid. Printed timetables show it too.
char CaracterPreferencia(const model::TRecurso* tabla, int entidad, int dia, int franja);

// The text of one cell element for a member (as DibujarSesion writes it),
// for the entity entidad of the view's kind; empty when the element shows
// nothing. The clipboard copy and the tests use it.
std::string TextoElemento(const TEstadoVista& vista, const shell::TConfigVista& config, const char* codigo,
                          int entidad, int sesion, int dia, int franja, int lineas, bool primeraFranjaHora = true);

}  // namespace views
