#pragma once
// What the search tests need around the engine: a control that records what
// the search asks of the dialog (with the incidents table as a map), the
// generation globals brought back to their start values, and a snapshot of
// the solution to compare before and after a search.

#include <map>
#include <string>
#include <vector>

#include "generation/engine/generation_state.h"

namespace testsupport {

class RecordingSearchControl : public generation::TControlBusqueda {
 public:
  RecordingSearchControl();
  ~RecordingSearchControl() override;
  void MostrarMemoria() override { ++yields; }
  void MemoriaInsuficiente(const char* lugar) override { memoryFailures.push_back(lugar); }
  bool HayIncidencia(int linea) override { return incidents.count(linea) != 0; }
  void AnadirIncidencia(int linea, const std::string& texto) override { incidents[linea] = texto; }

  int yields = 0;
  std::vector<std::string> memoryFailures;
  std::map<int, std::string> incidents;

 private:
  generation::TControlBusqueda* previous_;
};

// Start values of the dialog's conditions, a running state, placing mode,
// empty caches and combinations, a fixed seed.
void ResetGenerationGlobals();

// Sessions' cells, states and chosen rooms and teachers, and every occupancy
// buffer (room cells compared as the set of their layers' occupants: the
// layer a member takes depends on the order of placement).
struct SolutionSnapshot {
  std::vector<int> sesiones;
  std::vector<int> ocupacion;
  bool operator==(const SolutionSnapshot&) const = default;
};
SolutionSnapshot TakeSnapshot();

}  // namespace testsupport
