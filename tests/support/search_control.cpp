/*
 * Gives search tests a control that stays installed in the engine for its own lifetime, a reset of
 * the generation globals to fixed start values, and a snapshot of the solution that can be
 * compared with ==. ResetGenerationGlobals fixes the seed, so two runs from the same data can be
 * compared through TakeSnapshot.
 */
#include "support/search_control.h"

#include <algorithm>

#include "generation/engine/combinations.h"
#include "generation/engine/ring_search.h"
#include "model/tables.h"
#include "shell/core/document_state.h"

namespace testsupport {

using namespace model;

// The constructor installs this control and keeps what InstalarControl returned. The destructor
// reinstalls that, so nested controls unwind in the reverse order of their construction.
RecordingSearchControl::RecordingSearchControl() : previous_(generation::InstalarControl(this)) {}
RecordingSearchControl::~RecordingSearchControl() { generation::InstalarControl(previous_); }

void ResetGenerationGlobals() {
  using namespace generation;
  Potencia = 2;
  PonderacionMax = PonderacionMin = AlternanciaMax = AlternanciaMin = 0;
  ContiguidadMax = ContiguidadMin = PreferenciasMax = PreferenciasMin = 0;
  RespetarProhibiciones = 1;
  PondAltaModo = '?';
  EdificioSoloCortes = 1;
  MinSesionesProf = 0;
  shell::SesionesEnMitadHora = 0;
  GenAvanzada = 0;
  EstadoGeneracion = GenEnMarcha;
  SesionEnCurso = UltimaSesion;
  ModoColocar = 1;
  MemoriaUsada = 0;
  HorasClaseProfesorBusqueda = nullptr;
  PonderacionGrupoBusqueda = nullptr;
  ReiniciarCachesProfesor();
  VaciarCombinaciones(0);
  // A fixed seed makes each search repeat the same choices.
  FijarSemilla(12345);
}

SolutionSnapshot TakeSnapshot() {
  SolutionSnapshot s;
  // Sessions 0 to UltimaSesion inclusive, four values each, in table order.
  for (int i = 0; i <= UltimaSesion; ++i) {
    const TSesion& x = Sesiones[i];
    s.sesiones.insert(s.sesiones.end(), {x.Celda, x.Estado, x.AulaElegida, x.ProfesorElegido});
  }
  // Resources without an occupancy buffer are skipped. For each cell of a layer, the value at that
  // cell is read from every layer at offset l * CeldasPorCapa + c. With 2 layers and CeldasPorCapa
  // 60, cell 5 reads indexes 5 and 65.
  auto add = [&](const TRecurso* tabla, int n, int capas, bool ordenar) {
    for (int e = 0; e < n; ++e) {
      if (!tabla[e].Ocupacion) continue;
      for (int c = 0; c < CeldasPorCapa; ++c) {
        std::vector<int> celda;
        for (int l = 0; l < capas; ++l) celda.push_back(tabla[e].Ocupacion[l * CeldasPorCapa + c]);
        if (ordenar) std::sort(celda.begin(), celda.end());
        s.ocupacion.insert(s.ocupacion.end(), celda.begin(), celda.end());
      }
    }
  };
  add(Grupos, NumGrupos, NumMarcos, false);
  add(Profesores, NumProfesores, NumMarcos, false);
  // Only room cells are sorted, so the same occupants held in different layers compare equal.
  // Group and teacher cells keep their layer order.
  add(Aulas, NumAulas, NumCapasAula, true);
  return s;
}

}  // namespace testsupport
