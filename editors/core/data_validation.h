#pragma once
// Validation of the school's data in memory: one validator per kind of data
// (subject names, teacher-subject rows, teachers/groups/rooms; subject lines
// in line_validation.h). Each writes one error row per problem through
// database::AnadirError; nothing is refused and nothing is raised.
//
// Row numbers: an error row points at the row the user sees in the working
// table. When the data module has that working table open, the validator
// numbers its rows by walking it in its current order (rows whose ID is not
// below the table's capacity are not counted). Without an open table
// (headless runs, tests) the records in use are numbered in index order.

#include <cstdint>

#include "model/records.h"

namespace editors {

// While 0 every validator except ValidarMarcosHorarios returns at once and
// writes nothing. 1 by default; the shell clears it while it loads or
// replaces a document.
extern uint8_t ValidacionActiva;

// What the validators ask of the data-entry frame, which owns the tabs and
// the session-line filter bar. Null entries do nothing (headless runs).
struct TAccionesMarcoValidacion {
  // Makes the teacher-subjects tab visible when it is hidden.
  void (*MostrarPestanaAsigProf)() = nullptr;
  // After the session lines were validated: shows the filter bar and enables
  // the filter commands; with hayErrores, also empties the filter combos,
  // removes the line filter, hides the bar and brings the "Asignaturas" tab
  // forward.
  void (*AjustarFiltroAsig)(int hayErrores) = nullptr;
};
extern TAccionesMarcoValidacion AccionesMarcoValidacion;

// Subject names: heading "EN NOMBRES DE ASIGNATURAS" (TABLA "NOMASG"), then
// ValidarNombreAsig for every index below NumNombresAsig.
void ValidarNombresAsig();
void ValidarNombreAsig(int indice);

// Teacher-subject rows (only while ProfIndeterminado is set): heading "EN
// ASIGNATURAS DE PROFESORES" (TABLA "ASIGPROF"), ValidarFilaAsigProf for
// every index below NumAsigProf, then the cross-row pass that compares the
// groups each row distributes with the lines that need it.
void ValidarAsigProf();
void ValidarFilaAsigProf(int indice);

// Teachers ("Prof"), groups ("Grup") or rooms ("Aula"), compared without
// regard to case; indice -1 checks every record, else only that one. 1 when
// this call wrote a row with a row position; 0 otherwise, also when
// validation is off or the kind has no rows. Wrong grid characters are reset
// to '.' in memory.
int ValidarRecursos(const char* tipo, int indice);

// --- Numbering (shared with the line validator and the data check) ---------
enum class TTablaNumerada { NombresAsig, Profesores, Grupos, Aulas, AsigProf };
// Numbers the rows of a working table into numeros (capacity entries,
// cleared first); records in use that the table does not hold follow its
// rows. Returns the count of the table's rows walked, or the count of
// records in use when the table is not open.
int NumerarFilas(TTablaNumerada tabla, int* numeros, int capacidad);

}  // namespace editors

#include <string>
#include <vector>

#include "services/translation.h"

namespace editors {

// The translated message clave (default textoPorDefecto) with its
// placeholders filled by position; never used as a printf format.
std::string TextoValidacion(const char* clave, const char* textoPorDefecto,
                            const std::vector<shell::ArgumentoTexto>& args = {});

}  // namespace editors
