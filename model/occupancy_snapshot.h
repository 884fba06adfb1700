#pragma once
// A copy of what placing and preparing the data write beside the session
// records, for putting it back: the occupancy of every entity in use, the use
// counters of the teacher-subject rows and the derived line records. A
// rebuild that fails puts them back (a preparation that fails empties or
// releases them), and so does a structure edit the user cancels.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/records.h"

namespace model {

class InstantaneaOcupacion {
 public:
  // False on lack of memory for the copy.
  bool Tomar();
  void Restaurar();

 private:
  void Guardar(TRecurso* tabla, int capacidad, int celdas);
  std::vector<std::pair<int*, std::vector<int>>> ocupaciones_;
  std::vector<std::array<uint8_t, MaxProfesAsig>> usos_;
  std::vector<TLineaAux> lineasAux_;
};

}  // namespace model
