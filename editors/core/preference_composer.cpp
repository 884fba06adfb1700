/*
 * Maps the assistant's kind indexes to their letters and back. It also appends the preference
 * items built from a kind letter, an hour range and a choice of days to an existing text.
 */
#include "editors/core/preference_composer.h"

namespace editors {

namespace {

constexpr char LetrasTipos[NumTiposAsistente + 1] = "zxpado";

}  // namespace

char LetraTipoAsistente(int indice) {
  return indice >= 0 && indice < NumTiposAsistente ? LetrasTipos[indice] : 0;
}

int IndiceTipoAsistente(char letra) {
  for (int i = 0; i < NumTiposAsistente; ++i)
    if (letra != 0 && LetrasTipos[i] == letra) return i;
  return -1;
}

std::string ComponerItems(std::string texto, const TEleccionAsistente& e) {
  std::string tipo;
  // A kind outside the list yields no letter, so each item holds only its day part and the
  // parenthesised range.
  if (const char k = LetraTipoAsistente(e.tipo)) tipo = k;
  const std::string resto = tipo + "(" + e.desde + "," + e.hasta + ")";
  auto anadir = [&](const std::string& item) {
    // A comma goes in only after a closing parenthesis, so appending to an empty text, or to one
    // ending otherwise, adds no separator.
    if (!texto.empty() && texto.back() == ')') texto += ',';
    texto += item;
  };
  if (e.todosLosDias) {
    anadir(resto);
  } else if (e.numeroDeDias) {
    anadir(e.numDias + resto);
  } else {
    for (int d = 0; d < 7; ++d)
      if (e.dias[d]) anadir(std::string(1, LetrasDiasAsistente[d]) + resto);
  }
  return texto;
}

}  // namespace editors
