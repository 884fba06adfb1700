#pragma once
// Conflicts between the lines that share a column of a connection grid, and
// small helpers on grid cells shared by the layout and the arrangements.

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/records.h"
#include "model/tables.h"

namespace model {

// Whether a grid cell's line names a subject line (empty cells and gap
// markers hold SinValor).
inline bool LineaDeRejilla(int linea) { return static_cast<unsigned>(linea) < static_cast<unsigned>(MaxLineasAsig); }

// The nested normal connection of a grid cell's line; SinValor for none or
// for an empty cell.
inline int NconDeLinea(int linea) {
  const TLineaAsig* l = LineaDeRejilla(linea) && LineasAsig ? LineasAsig + linea : nullptr;
  return l && IndiceValido(l->NCON) ? l->NCON : SinValor;
}

// The conflict test of connection k's grid (ConflictoColumnaConexion), with
// the teachers and rooms of each nested normal connection gathered once so
// that the layout can ask for every column and line without rescanning the
// member list.
class ConflictosConexion {
 public:
  explicit ConflictosConexion(int k);
  // Whether linea may not take column c: a line of another row in c shares
  // a teacher or a room with linea, directly or through the members of its
  // or linea's nested connection.
  bool Hay(int linea, int c) const;

 private:
  struct Recursos {
    std::vector<int> profesores;
    std::vector<int> aulas;
  };
  bool NconCompartePR(int ncon, const TLineaAsig& l) const;
  bool NconsComparten(int n1, int n2) const;

  int k_;
  std::unordered_map<int, Recursos> porNcon_;
  mutable std::map<std::pair<int, int>, bool> pares_;
};

}  // namespace model
