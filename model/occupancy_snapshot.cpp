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
    Guardar(Grupos, NumGrupos, MaxGrupos, NumMarcos * CeldasPorCapa);
    Guardar(Profesores, NumProfesores, MaxProfesores, NumMarcos * CeldasPorCapa);
    Guardar(Aulas, NumAulas, MaxAulas, NumCapasAula * CeldasPorCapa);
    usos_.resize(static_cast<std::size_t>(MaxAsigProf) * MaxProfesAsig);
    for (int r = 0; r < MaxAsigProf; ++r)
      std::memcpy(usos_.data() + static_cast<std::size_t>(r) * MaxProfesAsig, AsigProfs[r].Usos, MaxProfesAsig);
    conLineasAux_ = LineasAux != nullptr;
    if (LineasAux) lineasAux_.assign(LineasAux, LineasAux + std::clamp(NumLineasAsig, 0, MaxLineasAsig));
    conConexiones_ = Conexiones != nullptr;
    for (int k = 0; Conexiones && k < MaxConexiones; ++k) {
      const TConexion& c = Conexiones[k];
      if (!c.Rejilla && c.Tipo == 0 && c.Filas == 0 && c.Columnas == 0) continue;
      const std::size_t cuantas =
          c.Rejilla && c.Filas >= 0 && c.Columnas > 0 ? static_cast<std::size_t>(c.Filas + 1) * c.Columnas : 0;
      rejillas_.push_back({k, c.Tipo, c.Filas, c.Columnas, celdas_.size(), cuantas});
      celdas_.insert(celdas_.end(), c.Rejilla, c.Rejilla + cuantas);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void InstantaneaOcupacion::Restaurar() {
  for (const Ocupacion& o : ocupaciones_) std::copy_n(ocupadas_.data() + o.inicio, o.cuantas, o.donde);
  for (int r = 0; r < MaxAsigProf; ++r)
    std::memcpy(AsigProfs[r].Usos, usos_.data() + static_cast<std::size_t>(r) * MaxProfesAsig, MaxProfesAsig);
  if (conConexiones_) {
    auto guardada = rejillas_.begin();
    for (int k = 0; k < MaxConexiones; ++k) {
      TConexion& c = Conexiones[k];
      if (guardada == rejillas_.end() || guardada->conexion != k) {
        // Bare when taken: bare again.
        if (c.Rejilla || c.Tipo || c.Filas || c.Columnas) {
          delete[] c.Rejilla;
          c.Rejilla = nullptr;
          c.Tipo = c.Filas = c.Columnas = 0;
        }
        continue;
      }
      const Rejilla& r = *guardada++;
      if (!c.Rejilla || r.cuantas == 0 || c.Filas != r.filas || c.Columnas != r.columnas) {
        // A grid of another size: one of the old size in its place, with the
        // spare cell every grid is made with.
        TCeldaConexion* otra = r.cuantas == 0 ? nullptr : new (std::nothrow) TCeldaConexion[r.cuantas + 1];
        if (!otra && r.cuantas != 0) continue;
        if (otra) IniciarCeldaConexion(otra[r.cuantas]);
        delete[] c.Rejilla;
        c.Rejilla = otra;
      }
      std::copy_n(celdas_.data() + r.inicio, r.cuantas, c.Rejilla);
      c.Tipo = r.tipo;
      c.Filas = r.filas;
      c.Columnas = r.columnas;
    }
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

// The resources in use lie below the count (a high-water mark).
void InstantaneaOcupacion::Guardar(TRecurso* tabla, int cuenta, int capacidad, int celdas) {
  const int n = std::clamp(cuenta, 0, capacidad);
  for (int i = 0; i < n; ++i)
    if (tabla[i].Id != SinValor && tabla[i].Ocupacion) {
      // Its own occupancy, so that putting it back writes where it was read.
      int* o = PrepararOcupacion(&tabla[i]);
      ocupaciones_.push_back({o, ocupadas_.size(), static_cast<std::size_t>(celdas)});
      ocupadas_.insert(ocupadas_.end(), o, o + celdas);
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
