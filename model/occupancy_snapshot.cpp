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
    conLineasAux_ = LineasAux != nullptr;
    if (LineasAux) lineasAux_.assign(LineasAux, LineasAux + std::clamp(NumLineasAsig, 0, MaxLineasAsig));
    if (Conexiones) {
      rejillas_.reserve(MaxConexiones);
      for (int k = 0; k < MaxConexiones; ++k) {
        const TConexion& c = Conexiones[k];
        const size_t cuantas =
            c.Rejilla && c.Filas >= 0 && c.Columnas > 0 ? static_cast<size_t>(c.Filas + 1) * c.Columnas : 0;
        rejillas_.push_back({c.Tipo, c.Filas, c.Columnas, celdas_.size(), cuantas});
        celdas_.insert(celdas_.end(), c.Rejilla, c.Rejilla + cuantas);
      }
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
    if (!c.Rejilla || r.cuantas == 0 || c.Filas != r.filas || c.Columnas != r.columnas) {
      // A grid of another size: one of the old size in its place, with the
      // spare cell every grid is made with.
      TCeldaConexion* otra = r.cuantas == 0 ? nullptr : new (std::nothrow) TCeldaConexion[r.cuantas + 1];
      if (!otra && r.cuantas != 0) continue;
      if (otra) IniciarCeldaConexion(otra[r.cuantas]);
      delete[] c.Rejilla;
      c.Rejilla = otra;
    }
    std::copy_n(celdas_.begin() + static_cast<std::ptrdiff_t>(r.inicio), r.cuantas, c.Rejilla);
    c.Tipo = r.tipo;
    c.Filas = r.filas;
    c.Columnas = r.columnas;
  }
  if (!conLineasAux_) return;
  if (!LineasAux) LineasAux = new (std::nothrow) TLineaAux[MaxLineasAsig + RegistrosDeReserva]();
  if (!LineasAux) return;
  std::copy(lineasAux_.begin(), lineasAux_.end(), LineasAux);
  // Lines counted since the copy was taken had no record then: theirs are
  // left as a table that holds no line has them.
  const int tomadas = static_cast<int>(lineasAux_.size());
  const int ahora = std::clamp(NumLineasAsig, 0, MaxLineasAsig);
  if (ahora > tomadas) std::fill(LineasAux + tomadas, LineasAux + ahora, TLineaAux{});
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
