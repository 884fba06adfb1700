#pragma once
// Subject names, teachers, groups and rooms between the model and their
// working tables (Nomasg.dbf, prof.dbf, grup.DBF, aula.DBF of the data
// module): a fill writes every record in use as a row (running N for
// subject names, the record's own N for the others; ID = record index); a
// store reads rows back into the records their ID names. Also the level and
// course list NivCur.dbf, the department list rebuilt from the teachers,
// and the filters of the line grids under a teacher, group or room.
//
// Everything here works on database::ModuloDatos and does nothing without
// it. The fills set TModuloDatos::LlenandoTablas while they write, so that
// the record handlers stay quiet.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/dbf_cursor.h"

namespace dataentry {

// Texts of the pseudo-rows that stand for lines with an indeterminate
// teacher or room (ID Variable, N 0, ABREV "*").
inline constexpr const char* NombreProfIndeterminado = "***Asig. con Prof. indeterminado***";
inline constexpr const char* NombreAulaIndeterminada = "***Asig. con Aula indeterminada***";

// The solution views keep tables of their own over prof, grup and aula: a
// fill of one of them closes the views' tables first and reopens them
// after. tipo is 'P', 'G' or 'A'. Empty entries do nothing.
struct TAccionesVistasEntidad {
  void (*CerrarTablas)(char tipo) = nullptr;
  void (*AbrirTablas)(char tipo) = nullptr;
};
extern TAccionesVistasEntidad AccionesVistasEntidad;

// --- Subject names -------------------------------------------------------------
void LlenarTablaNomAsg();
// Stores the current row of tabla into subject name r (the record is
// emptied first); nothing when r is outside the table.
void GuardarNombreAsig(platform::DbfCursor& tabla, int r);
// Stores every row (all records emptied first), then validates the names.
void GuardarNombresAsig();

// --- Teachers, groups and rooms ------------------------------------------------
// The fills of teachers and rooms end with the "*" pseudo-row when the
// options ask for it.
void LlenarTablaProf();
void LlenarTablaGrup();
void LlenarTablaAula();
// Store the current row of tabla into record r (not emptied first: the
// preference codes and the availability grid stay); the table's count rises
// to r + 1 when needed.
void GuardarProfesor(platform::DbfCursor& tabla, int r);
void GuardarGrupo(platform::DbfCursor& tabla, int r);
void GuardarAula(platform::DbfCursor& tabla, int r);
// Store every row of the table (its count starting from 0), then validate
// the entity. Groups: an empty grup.DBF changes nothing and validates
// nothing.
void GuardarProfesores();
void GuardarGrupos();
void GuardarAulas();

// --- Level and course list -----------------------------------------------------
// Re-creates NivCur.dbf from the groups: an empty first row, then (mode 1)
// each level on its own and each level with course, or (mode 2) each level
// with course only, in the groups' abbreviation order.
void ConstruirNivCur(int modo);

// After an import: every teacher's department (trimmed; "-" when empty,
// also written into the teacher) gets a row in Depart.dbf; the table keeps
// at least the row "-".
void ReconstruirDepartamentos();

// --- Line filters --------------------------------------------------------------
// The lines of the current row of maestra (TablaProf 'P', TablaGrup 'G',
// TablaAula 'A', TablaConex 'C') for the detail grid: by teacher, group,
// only room or connection; "*" rows select the lines with an indeterminate
// teacher, or with several or an indeterminate room; an empty master
// matches no line.
platform::DbfFilter FiltroLineasEntidad(char tipo, platform::DbfCursor& maestra);

// --- Entities named by the lines -------------------------------------------------
// Whether a line, a teacher-subject row or a department line names entity
// id of kind tipo: 'N' a subject name (as subject or activity), 'P' a
// teacher, 'G' a group, 'A' a room (also as one of several rooms).
bool EntidadNombrada(char tipo, int id);

// --- Row numbers ------------------------------------------------------------------
// Every row of a table has a number N of its own. These work on every row
// of the cursor's file, whatever its filter or range shows (a teacher's
// lines are numbered among all lines); an unposted row is not among them.
// The largest N, 0 when there is no row.
int MayorN(platform::DbfCursor& tabla);
// The N a new row takes: pedido when it is 1 or more and no row holds it,
// else one past the largest.
int NumeroParaFila(platform::DbfCursor& tabla, int pedido);
// Makes room for k rows numbered from n: every row numbered n or more moves
// k on. The cursors on the file keep their current rows. Nothing for k
// below 1.
void AbrirHuecoN(platform::DbfCursor& tabla, int n, int k);

// --- Records of new rows ---------------------------------------------------------
// The IDs that the rows of a working table name, sorted: every row of its
// file, whatever the cursor's filter or range (an unposted new row is not
// among them).
std::vector<int> IdsDeTabla(const platform::DbfCursor& tabla);
// The first record below capacidad that is free in memory (libre(i)) and
// that no row of tabla names nor aparte holds; -1 when there is none. A new
// row takes its record this way, so that no two rows ever share one, even
// while a row's record is not yet written in memory.
template <typename Libre>
int PrimerRegistroLibre(const platform::DbfCursor& tabla, int capacidad, Libre&& libre,
                        const std::vector<int>& aparte = {}) {
  const std::vector<int> usados = IdsDeTabla(tabla);
  for (int i = 0; i < capacidad; ++i)
    if (libre(i) && !std::binary_search(usados.begin(), usados.end(), i) &&
        std::find(aparte.begin(), aparte.end(), i) == aparte.end())
      return i;
  return -1;
}

// Runs f over every visible row of tabla once, in its order, even when f
// changes a row's key and the row moves (the rows are taken before the
// walk). The caller freezes the controls and keeps its own row.
template <typename F>
void RecorrerFilas(platform::DbfCursor& tabla, F&& f) {
  const std::vector<uint32_t> filas = tabla.visibleRows();
  for (uint32_t fila : filas)
    if (tabla.gotoRow(fila)) f();
}

}  // namespace dataentry
