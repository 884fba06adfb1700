#pragma once
// Which timetables a printout prints: the choices of the print selection
// dialog (TSeleccionImpresion) turned into the stored form the printouts
// read, and the filter both timetable printouts apply to each teacher,
// group or room.

#include <string>
#include <string_view>

#include "views/core/view_vocabulary.h"

namespace printing {

// The longest texts the dialog lets the user type: the abbreviation list
// is kept wrapped in commas (",%s,") in 100 bytes, the department in 100.
inline constexpr int MaxAbreviaturasEscritas = 97;
inline constexpr int MaxDepartamentoEscrito = 99;

// Stores the typed abbreviation list (code page 1252): trailing blanks
// removed, then wrapped as ",%s," when not empty; a longer text is cut to
// what the field holds.
void FijarAbreviaturas(TSeleccionImpresion& s, std::string_view texto);
// Stores the typed department: trailing blanks removed, cut to the field.
void FijarDepartamento(TSeleccionImpresion& s, std::string_view texto);
// The dialog's number texts as the printouts read them: an integer, 0 for a
// text that is not one.
int EnteroDeTexto(std::string_view texto);
// A typed number: blanks around it, an optional sign, digits, and for a
// decimal one comma or point and digits. False for anything else.
bool LeerEntero(std::string_view texto, int& valor);
bool LeerDecimal(std::string_view texto, double& valor);

// Whether a timetable passes the selection, the first rule that applies
// deciding:
//   1. SoloActual: only the timetable whose abbreviation equals AbrevActual;
//   2. Desde and Hasta both at least 1: only ordinals Desde..Hasta;
//   3. a non-empty list: only abbreviations that occur in it wrapped in
//      commas (",1A," is in ",1A,2B,"; "1" is not, nor " 2B" after a blank);
//   4. porDepartamento (teacher timetables) and a non-empty department:
//      only teachers of that department, compared ignoring case.
// Abbreviations compare exactly. ordinal is the timetable's number in the
// printout (1-based); departamento the teacher's.
bool PasaSeleccion(const TSeleccionImpresion& s, std::string_view abrev, int ordinal,
                   std::string_view departamento, bool porDepartamento);

}  // namespace printing
