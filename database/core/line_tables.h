#pragma once
// Subject lines (asig.dbf), teacher-subject rows (AsigProf.DBF),
// connections (conex.dbf) and the data comment between the model and the
// working tables of database::ModuloDatos.
//
// A line's row holds what the user typed; storing it resolves the texts to
// indexes (29999 for a text that names nothing, 29998 for the
// indeterminate teacher "*" and for several or indeterminate rooms) and
// then normalises the row: the rooms closed up, the connection numbers
// written with three digits, and PROFN, GRUPN and AULAN given the N of the
// line's teacher, group and room (29998 and 29999 kept), as a fill writes
// them, so that ordering by number never mixes two numberings.

#include <string>
#include <vector>

#include "model/records.h"
#include "platform/core/dbf_cursor.h"

namespace dataentry {

// --- Subject lines -------------------------------------------------------------
// Re-creates asig.dbf and fills it from memory (the components on the file
// are closed first; TablaAsig is left open on its first row).
void LlenarTablaAsig();
// Stores every row of asig.dbf into memory (every line record emptied
// first, its preference codes and grid kept), with the line filters lifted
// while it walks and put back afterwards; then prepares the data and
// completes the teacher-subject rows of indeterminate teachers. An empty
// asig.dbf changes nothing.
void GuardarLineasAsig();
// Stores the current row of tabla (TablaAsig or TablaAsigEstruct) into
// line l and normalises the row. Nothing when tabla has no field SESICON
// or l is outside the table.
void GuardarLineaAsig(platform::DbfCursor& tabla, int l);
// Writes line l's normalised values into the current row of tabla. Nothing
// while the data module fills tables or validates.
void NormalizarFilaAsig(platform::DbfCursor& tabla, int l);
// Writes a line's own conditions (preference codes as text, availability
// grid) into PREF, CUAD1 and CUAD2 of the current row of tabla.
void EscribirCondicionesLinea(platform::DbfCursor& tabla, const model::TLineaAsig& linea);
// Writes the teacher of each line in lineas (PROF and PROFN, from memory)
// into its row of asig.dbf, so that the next store keeps it. Nothing when
// the working table is not there.
void EscribirProfesorFilasAsig(const std::vector<int>& lineas);

// --- Teacher-subject rows ------------------------------------------------------
void LlenarTablaAsigProf();
// Stores every row (all records emptied first), then validates them.
void GuardarAsigProfs();
// Stores the current row of tabla into record r; nothing for r outside
// the table or a new row nothing was typed into (ASIG ".").
void GuardarAsigProf(platform::DbfCursor& tabla, int r);

// --- Connections ----------------------------------------------------------------
// One row per connection in use ("%03d"), with its colours.
void LlenarTablaConex();
// The kind of the connection named by a three-digit text (0 normal, 1
// flexible, 2 flexible with a fixed layout); -1 when the text names none.
int TipoConexion(const std::string& abrev);

// --- Comment --------------------------------------------------------------------
// The most characters the data comment keeps.
inline constexpr int LongMaxComentario = 1190;
// The data comment as the memo shows it: "\n" line ends, without a final
// empty line.
std::string TextoComentario();
// Stores the memo's text ("\n" line ends) into the data comment, cut to
// LongMaxComentario bytes as stored ("\r\n" line ends).
void GuardarComentario(const std::string& texto);

}  // namespace dataentry
