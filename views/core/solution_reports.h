#pragma once
// The report tables of the solution view: eight session lists (unplaced,
// placed, fixed, marked and reassigned sessions, and the placed ones that
// break a prohibition, a preference or the alternation of their subject),
// the teacher information and the free hours of teachers and rooms.
//
// Each report is a dBase working table of the data module. Showing its tab
// empties the table and refills it from the solution in memory, so the grid,
// the title sorting and the printouts all read the same rows, in the order
// the table has at that moment. A session row's POSICION is the session's
// index, which the view's commands on a report row use.
//
// These are the rules without widgets; the tabs and grids are in
// views/solution_view_reports.cpp. Every text here is code page 1252.

#include <stdexcept>
#include <string>
#include <string_view>

#include "model/records.h"
#include "platform/core/dbf_cursor.h"
#include "services/failure_texts.h"

namespace database {
class TModuloDatos;
}

namespace printing {

// The eleven reports, by the kind text the view keeps in InformeActual.
// The first eight are the session lists.
enum TInforme {
  InformeNinguno = 0,
  InformeSinColocar,  // "sincolocar" TablaSinColocar, SinColoc.DBF
  InformeColocadas,   // "colocadas"  TablaColocadas, Coloc.DBF
  InformeFijas,       // "fijas"      TablaFijas, Fijas.DBF
  InformeLibres,      // "libres"     TablaReasig, Reasig.DBF (tab "Reasignadas")
  InformeMarcadas,    // "marcadas"   TablaMarcadas, Marcadas.DBF
  InformeNoPref,      // "nopref"     TablaNoPref, noprefer.DBF
  InformeNoProhib,    // "noprohib"   TablaNoProhib, noprohib.DBF
  InformeNoAlter,     // "noalter"    TablaNoAlter, noalter.DBF
  InformeInfoProf,    // "infoprof"   TablaInfoProf, infoprof.DBF
  InformeProfDisp,    // "profdisp"   TablaProfDisp, profdisp.DBF
  InformeAulasDisp,   // "aulasdisp"  TablaAulasDisp, aulasdisp.DBF
};
inline constexpr int NumInformes = 11;
inline bool EsListaSesiones(TInforme i) { return i >= InformeSinColocar && i <= InformeNoAlter; }
inline bool EsDisponibilidad(TInforme i) { return i == InformeProfDisp || i == InformeAulasDisp; }

// The kind text of a report ("" for none), and the report of a kind text
// (InformeNinguno for any other text).
const char* TextoInforme(TInforme informe);
TInforme InformeDeTexto(std::string_view texto);
// The name of the report's table component ("TablaSinColocar" ...; "" for none).
const char* NombreTablaInforme(TInforme informe);
// The report's table component in the data module; null for none.
platform::DbfCursor* TablaInforme(database::TModuloDatos& modulo, TInforme informe);

// --- Session lists -----------------------------------------------------------

// Whether session sesion belongs in a session list. Every list takes only
// real sessions (a subject line) that are the first member of their
// multi-hour session; then:
//   sincolocar  not placed;            colocadas  placed;
//   fijas       placed and fixed;      marcadas   placed and marked;
//   libres      a reassigned teacher, group or room (placed or not);
//   noprohib    placed on a cell prohibited for its group, teacher, room or
//               line (ComprobarPrefSesion -1, -2, -3, -7);
//   nopref      placed on a cell to avoid for one of them (-4, -5, -6, -8);
//   noalter     placed, its subject has n sessions for its group with
//               2 <= n <= NumDias - 2, and ComprobarAlternancia at level 1
//               (n = NumDias - 2) or 2 (n smaller) gives 0 or less.
bool SesionEnLista(int sesion, TInforme lista);

// The values of the report row of a session (texts as written; the table
// cuts what is longer than its field).
struct TFilaSesion {
  int posicion = 0;  // the session's index
  int num = 0;       // row number: fila + 1
  std::string asig, asigl;       // subject abbreviation and long abbreviation
  std::string prof, profr;       // teacher (own, else chosen at placement), reassigned
  std::string grup, grupr;       // group, reassigned
  std::string aula, aular;       // room (own, else chosen at placement), reassigned
  std::string sesion;            // length in hours: "2", "1,5"; "" for none
  std::string tipo;              // ' ', 'G' or 'B'; "" for NUL
  std::string con, conflex, nivelcon;  // the line's connection numbers, "" for none
  std::string diahora;           // "......." unplaced, else "LUNES (1)", "LUNES (1,5)"
};
// separador: the program's decimal separator (code page 1252), which the
// hours are written with.
TFilaSesion FilaSesion(int sesion, int fila, const std::string& separador);

// Appends and posts the row of session sesion with NUM fila + 1. The table
// must be open.
void AnadirFilaInforme(platform::DbfCursor& tabla, int sesion, int fila, const std::string& separador);

// --- Teacher information and availability -------------------------------------

// The values of a teacher's information row (times in hours).
struct TFilaInfoProf {
  int num = 0;  // teacher index + 1
  std::string prof, nomprof;
  double puestas = 0, sinponer = 0, huecos = 0, permanen = 0;
  // The week's hours outside the permanence, in half hours like it:
  // NumDias x NumHoras - permanen.
  double hdispext = 0;
  std::string maxmin;  // "Si / No": daily maximum kept, daily minimum kept
};
// The row of teacher profesor (in use).
TFilaInfoProf FilaInfoProf(int profesor);
// The largest and the smallest class load of the teacher's days, in cells
// (half hours): per day the cells of the members of both time frames that
// hold the teacher, each once, sessions of type 'G' left out.
void CargaDiaria(int profesor, int& maxima, int& minima);

// The day-hour field of day d (0..6) and hour h (0..19): "L1" .. "D20".
std::string CampoDiaHora(int dia, int hora);
// Whether hour h of day d (an hour of the first time frame) is free in the
// entity's occupancy of capas layers (2 for a teacher's two time frames, 10
// for a room): no member of either frame overlaps either of its half-hour
// cells.
bool HoraLibre(const model::TRecurso& entidad, int capas, int dia, int hora);

// --- Refill -------------------------------------------------------------------

// Why a refill was refused before the table was touched: the counts of
// the model beyond the capacities the fill walks, or a time grid larger
// than the report's day-hour columns. Empty when the refill may run.
std::string ComprobarCapacidadInforme(TInforme informe);

// A refill refused by ComprobarCapacidadInforme; what() is the message
// (code page 1252).
class TInformeRechazado : public shell::ErrorConMensaje {
 public:
  using shell::ErrorConMensaje::ErrorConMensaje;
};

// Empties the report's table and refills it from memory, with the table's
// controls disabled meanwhile: the table is opened, emptied (the empty file
// is written), ordered by NUM, refilled and left on its first row; the
// views re-sync once when the controls come on again. Returns the rows
// appended. Throws TInformeRechazado, before the table is touched, when
// ComprobarCapacidadInforme refuses, and platform::DbfError when the table
// cannot be opened or emptied or lacks a field of its report; its controls
// are then on again. The session lists write their hours with separador,
// the program's decimal separator.
int RellenarInforme(database::TModuloDatos& modulo, TInforme informe, const std::string& separador);

// --- Field labels ---------------------------------------------------------------

// One row of the label table: the label is the translation of clave (with
// its Spanish default), then union and the translation of clave2 when
// there is one, then fin. tablas has bit i set when the label goes to the
// field of report i's table, rejillas when it goes to the column title of
// report i's grid.
struct TEtiquetaCampo {
  const char* campo;
  const char* clave;
  const char* defecto;
  const char* union_;
  const char* clave2;
  const char* defecto2;
  const char* fin;
  unsigned tablas;
  unsigned rejillas;
};
inline constexpr unsigned BitInforme(TInforme i) { return 1u << i; }
inline constexpr int NumEtiquetasCampo = 23;
extern const TEtiquetaCampo EtiquetasCampo[NumEtiquetasCampo];
// The label of a row, translated ("~" breaks a grid title into two lines).
std::string TextoEtiqueta(const TEtiquetaCampo& etiqueta);

// --- Title sorting ----------------------------------------------------------------

// The table component's name and the field of the last title click
// ("TablaSinColocarASIG"), for every view and report; nothing clears it.
extern std::string OrdenInformes;

// Whether a click on the title of campo may order the report: not on the
// day-hour columns of Saturday, Sunday or hours 9 to 20 of the
// availability reports (they have no index).
bool CampoOrdenable(TInforme informe, std::string_view campo);
// A title click: orders the report's open table by the index named like
// the field (always ascending) and remembers the click in OrdenInformes.
// False, with nothing changed, for no report, a column without an index or
// a closed table.
bool OrdenarInforme(platform::DbfCursor& tabla, TInforme informe, const std::string& campo);
// Whether the title of campo in the report's grid is the one clicked last
// (drawn red); compared without regard to case.
bool TituloOrdenado(TInforme informe, std::string_view campo);

}  // namespace printing
