#include "model/occupancy_snapshot.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/connection_layout.h"
#include "model/tables.h"
#include "services/document_flags.h"

namespace model {

bool InstantaneaOcupacion::Tomar() {
  try {
    Guardar(Grupos, MaxGrupos, NumMarcos * CeldasPorCapa);
    Guardar(Profesores, MaxProfesores, NumMarcos * CeldasPorCapa);
    Guardar(Aulas, MaxAulas, NumCapasAula * CeldasPorCapa);
    usos_.resize(MaxAsigProf);
    for (int r = 0; r < MaxAsigProf; ++r) std::memcpy(usos_[r].data(), AsigProfs[r].Usos, MaxProfesAsig);
    if (LineasAux) lineasAux_.assign(LineasAux, LineasAux + MaxLineasAsig + RegistrosDeReserva);
    for (int k = 0; Conexiones && k < MaxConexiones; ++k) {
      const TConexion& c = Conexiones[k];
      rejillas_.push_back({c.Tipo, c.Filas, c.Columnas, {}});
      if (c.Rejilla && c.Filas >= 0 && c.Columnas > 0)
        rejillas_.back().celdas.assign(c.Rejilla, c.Rejilla + static_cast<size_t>(c.Filas + 1) * c.Columnas);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void InstantaneaOcupacion::Restaurar() {
  for (const auto& [ocupacion, datos] : ocupaciones_) std::copy(datos.begin(), datos.end(), ocupacion);
  for (int r = 0; r < MaxAsigProf; ++r) std::memcpy(AsigProfs[r].Usos, usos_[r].data(), MaxProfesAsig);
  for (size_t k = 0; k < rejillas_.size(); ++k) {
    TConexion& c = Conexiones[k];
    const Rejilla& r = rejillas_[k];
    if (!c.Rejilla || r.celdas.empty() || c.Filas != r.filas || c.Columnas != r.columnas) {
      // A grid of another size: one of the old size in its place, with the
      // spare cell every grid is made with.
      TCeldaConexion* otra = r.celdas.empty() ? nullptr : new (std::nothrow) TCeldaConexion[r.celdas.size() + 1];
      if (!otra && !r.celdas.empty()) continue;
      if (otra) IniciarCeldaConexion(otra[r.celdas.size()]);
      delete[] c.Rejilla;
      c.Rejilla = otra;
    }
    std::copy(r.celdas.begin(), r.celdas.end(), c.Rejilla);
    c.Tipo = r.tipo;
    c.Filas = r.filas;
    c.Columnas = r.columnas;
  }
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

bool CopiaSolucion::Tomar() {
  try {
    sesiones_.assign(Sesiones, Sesiones + std::max(UltimaSesion + 1, 0));
  } catch (const std::bad_alloc&) {
    return false;
  }
  ultimaSesion_ = UltimaSesion;
  haySolucion_ = HaySolucion;
  solucionModificada_ = SolucionModificada;
  sesionCopiada_ = SesionCopiada;
  sesionesActualizadas_ = shell::SesionesActualizadas;
  version_ = shell::VersionHorario;
  return ocupacion_.Tomar();
}

void CopiaSolucion::Restaurar() {
  std::copy(sesiones_.begin(), sesiones_.end(), Sesiones);
  UltimaSesion = ultimaSesion_;
  ocupacion_.Restaurar();
  HaySolucion = haySolucion_;
  SolucionModificada = solucionModificada_;
  SesionCopiada = sesionCopiada_;
  shell::SesionesActualizadas = sesionesActualizadas_;
  shell::VersionHorario = version_;
}

}  // namespace model
