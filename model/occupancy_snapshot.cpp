#include "model/occupancy_snapshot.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/tables.h"

namespace model {

bool InstantaneaOcupacion::Tomar() {
  try {
    Guardar(Grupos, MaxGrupos, NumMarcos * CeldasPorCapa);
    Guardar(Profesores, MaxProfesores, NumMarcos * CeldasPorCapa);
    Guardar(Aulas, MaxAulas, NumCapasAula * CeldasPorCapa);
    usos_.resize(MaxAsigProf);
    for (int r = 0; r < MaxAsigProf; ++r) std::memcpy(usos_[r].data(), AsigProfs[r].Usos, MaxProfesAsig);
    if (LineasAux) lineasAux_.assign(LineasAux, LineasAux + MaxLineasAsig + RegistrosDeReserva);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void InstantaneaOcupacion::Restaurar() {
  for (const auto& [ocupacion, datos] : ocupaciones_) std::copy(datos.begin(), datos.end(), ocupacion);
  for (int r = 0; r < MaxAsigProf; ++r) std::memcpy(AsigProfs[r].Usos, usos_[r].data(), MaxProfesAsig);
  if (lineasAux_.empty()) return;
  if (!LineasAux) LineasAux = new (std::nothrow) TLineaAux[MaxLineasAsig + RegistrosDeReserva]();
  if (LineasAux) std::copy(lineasAux_.begin(), lineasAux_.end(), LineasAux);
}

void InstantaneaOcupacion::Guardar(TRecurso* tabla, int capacidad, int celdas) {
  for (int i = 0; i < capacidad; ++i)
    if (tabla[i].Id != SinValor && tabla[i].Ocupacion) {
      // Its own occupancy, so that putting it back writes where it was read.
      int* o = PrepararOcupacion(&tabla[i]);
      ocupaciones_.emplace_back(o, std::vector<int>(o, o + celdas));
    }
}

}  // namespace model
