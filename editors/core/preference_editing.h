#pragma once
// The rules of the preferences editor, without widgets: the four panels
// (session line, teacher, group, room) with their grids of days and hours
// and their preference texts, what a key typed into a cell becomes, how a
// cell or a text is stored into the in-memory records, the clipboard of
// grids and texts, and the title and count texts of the panels.
//
// Every change goes straight into the in-memory records; the working tables
// are not written.
//
// Grid positions. A panel's grid has one data row per hour and two data
// columns per day (the first and the second half of each hour); data row f
// (0-based) and data column c (0-based) show the time-grid cell
// CeldaPref(f, c). In whole-hour mode only the first half of each hour is
// shown and a typed character fills both halves.

#include <string>
#include <vector>

#include "model/records.h"

namespace editors {

// The panels, in their order on the form, and their kind letters.
enum TPanelPref : int { PrefAsig = 0, PrefProf = 1, PrefGrup = 2, PrefAula = 3 };
inline constexpr int NumPanelesPref = 4;
// 's', 'p', 'g', 'a' for the four panels; 0 for anything else.
char LetraPanelPref(int panel);
// The panel of a kind letter, -1 for 0 or an unknown letter.
int PanelDeLetra(char letra);

// The longest text a panel keeps, and the longest its field takes.
inline constexpr int LongTextoMacro = 100;
inline constexpr int LongCampoPref = 80;

// --- Grid layout ---------------------------------------------------------------
// The heading of each of the 14 data columns: the two half columns of a day
// spell its two letters ("L" "u", "M" "a", ...).
const char* TituloColumnaPref(int columna);  // data column 0..13
int CeldaPref(int fila, int columna);
// Whether data column c (0..13) is shown: not beyond the week's days, and
// only first halves in whole-hour mode.
bool ColumnaPrefVisible(int columna);
// The last data column the cursor visits.
int UltimaColumnaPref();
// Moves a data position to the next cell the cursor visits: one column to
// the right while below the last column, else the first column of the next
// row. In whole-hour mode the second halves are skipped.
void SiguienteCeldaPref(int& fila, int& columna);

// --- Characters -------------------------------------------------------------------
// Whether c belongs to the characters of a panel ('.', 'p', 'x', 'z', 'a',
// 'd', 'o'; rooms also '1' to '9').
bool CaracterPanelPref(char c, bool aula);
// The character after c in a panel's space-key cycle: '.', 'p', 'x', 'z',
// 'a', 'd', 'o', then (rooms only) '1' to '9', and back to '.'.
char SiguienteCaracterCiclo(char c, bool aula);
// A typed character as the cell keeps it: 'P', 'X', 'Z', 'A', 'D', 'O' in
// lower case, anything outside the panel's characters as '.'.
char CaracterTecleado(char tecla, bool aula);
// Colours of a cell showing c, as 0xRRGGBB.
struct TColoresCeldaPref {
  unsigned fondo;
  unsigned letra;
};
TColoresCeldaPref ColoresCeldaPref(char c);

// --- Texts ------------------------------------------------------------------------
// A teacher's, group's or room's text before it is parsed: within its first
// 80 characters every "Alt" (any case) becomes "---" (alternation belongs
// to session lines); for a room, every '(' preceded by a digit '1' to '9'
// is blanked together with that digit and the character before it.
std::string PrepararTextoRecurso(std::string texto, bool aula);
// A text parsed into codes (41 bytes at codigos) and written back in
// normal form.
std::string NormalizarTextoPref(const std::string& texto, char* codigos);

// --- Process-wide state -------------------------------------------------------------
// 1 once "Cortar" or "Copiar" has been used, for the rest of the run.
extern int PrefCopiada;
// Set by a key typed into a cell, cleared by the space key's cycling: while
// set, the cursor moves on after the cell changes.
extern int AvanzarCelda;

// The editor's state: the context (the session line and the teacher, group
// and room whose conditions are shown) and each panel's grids and text.
class TEditorPref {
 public:
  TEditorPref();

  // The kind letter of the panel last entered; 0 after a new context.
  char TipoActivo = 0;
  // Subject, teacher, group and room of the context; empty: no such panel.
  std::string AbrevContexto[NumPanelesPref];
  // The session line of the context, -1 when none.
  int LineaActual = -1;
  // Per panel: the grid the user edits (a copy of the record's grid), the
  // text's codes expanded on an empty grid, and the grid shown.
  char CuadroPropio[NumPanelesPref][model::CeldasPorCapa];
  char CuadroCodigos[NumPanelesPref][model::CeldasPorCapa];
  char CuadroVista[NumPanelesPref][model::CeldasPorCapa];
  // Session line only: the characters typed since the last load.
  char CuadroTecleado[model::CeldasPorCapa];
  std::string TextoMacro[NumPanelesPref];
  // 1 once a load has shown a panel.
  int Cargado = 0;
  bool Visible[NumPanelesPref] = {};
  // What "Cortar" and "Copiar" kept.
  char CuadroCopiado[model::CeldasPorCapa];
  std::string MacroCopiada;

  // A new context: nothing loaded, grids free, no panel active.
  void Reiniciar();
  // Loads the session line of the context: its text and its own grid.
  void CargarLinea(int linea);
  // Loads the teacher, group or room of a panel on an exact match of its
  // abbreviation; false (nothing loaded) when none matches.
  bool CargarRecurso(int panel, const std::string& abrev);
  // Rebuilds the codes and the shown grid of every panel from the context.
  void CargarPreferencias();

  // The record a panel edits: the line of the context (panel PrefAsig) or
  // the teacher, group or room whose abbreviation matches exactly; null
  // when there is none.
  model::TLineaAsig* Linea() const;
  model::TRecurso* Recurso(int panel) const;

  // The buffer typing writes into: CuadroTecleado for the session line,
  // the shown grid for the others.
  char* Buffer(int panel);
  // A key typed into cell pos of a panel (not Enter): marks the document
  // changed, works out the cell's new character, writes it into the buffer
  // and returns it. A space cycles the cell's character and keeps the
  // cursor in place.
  char TeclearCelda(int panel, int pos, char tecla);
  // Stores cell pos of a panel: a cell the panel's text governs takes the
  // text's character back; any other cell goes into the own grid (both
  // halves of the hour in whole-hour mode) and into the record.
  void ConfirmarCelda(int panel, int pos);
  // Stores a panel's text into its record (normal form) and rebuilds the
  // panels.
  void GuardarTexto(int panel, const std::string& texto);

  // The clipboard of grids and texts.
  void Copiar(int panel);
  void Cortar(int panel);
  void Pegar(int panel);
  // Gives the teachers, groups or rooms named by abrevs (exact matches) the
  // codes and the grid last copied. The number of records written.
  int PegarEn(int panel, const std::vector<std::string>& abrevs);

  // Title and count texts of the four panels (code page 1252) and the width
  // of the legend picture.
  struct TRecuento {
    std::string titulo[NumPanelesPref];
    std::string recuento[NumPanelesPref];
    int anchoLeyenda = 0;
  };
  TRecuento Recontar() const;

 private:
  void GuardarCuadro(int panel);
  void ActualizarVistaLinea(bool desdeCodigos);
};

}  // namespace editors
