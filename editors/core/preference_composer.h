#pragma once
// The preference assistant's composition of preference-text items from a
// kind, an hour range and a choice of days.

#include <string>

namespace editors {

// The kinds of the assistant's "Tipo" list, in order: 'z', 'x', 'p', 'a',
// 'd', 'o'.
inline constexpr int NumTiposAsistente = 6;
char LetraTipoAsistente(int indice);  // 0 for an index outside the list
int IndiceTipoAsistente(char letra);  // -1 for a letter outside the list
// Day letters, Monday to Sunday.
inline constexpr char LetrasDiasAsistente[] = "LMXJVSD";

// The choices of the assistant's controls.
struct TEleccionAsistente {
  int tipo = 1;  // index into the kinds; -1 none
  std::string desde, hasta;  // hours as typed
  bool todosLosDias = true;
  bool numeroDeDias = false;
  std::string numDias;  // as typed
  bool dias[7] = {};    // Monday to Sunday
};

// Appends the items the choices describe to texto (a "," first when texto
// ends with ")"), without normalising: one item for every day, or one item
// with the number of days, or one item per chosen day in week order.
std::string ComponerItems(std::string texto, const TEleccionAsistente& e);

}  // namespace editors
