#include "model/occupancy_snapshot.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "model/connection_layout.h"
#include "model/tables.h"
#include "services/document_flags.h"

namespace model {

namespace {

// Copies n plain records with memcpy: std::copy of such records is a
// memmove, which the sanitized build makes a byte at a time.
template <typename T>
void Copiar(T* destino, const T* origen, std::size_t n) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (n > 0) std::memcpy(static_cast<void*>(destino), origen, n * sizeof(T));
}

}  // namespace

bool InstantaneaOcupacion::Tomar() {
  try {
    Guardar(Grupos, NumGrupos, MaxGrupos, NumMarcos * CeldasPorCapa);
    Guardar(Profesores, NumProfesores, MaxProfesores, NumMarcos * CeldasPorCapa);
    Guardar(Aulas, NumAulas, MaxAulas, NumCapasAula * CeldasPorCapa);
    ocupadas_.Reservar(ocupaciones_.empty() ? 0 : ocupaciones_.back().inicio + ocupaciones_.back().cuantas);
    for (const Ocupacion& o : ocupaciones_) Copiar(ocupadas_.datos.get() + o.inicio, o.donde, o.cuantas);
    usos_.Reservar(static_cast<std::size_t>(MaxAsigProf) * MaxProfesAsig);
    for (int r = 0; r < MaxAsigProf; ++r)
      Copiar(usos_.datos.get() + static_cast<std::size_t>(r) * MaxProfesAsig, AsigProfs[r].Usos, MaxProfesAsig);
    conLineasAux_ = LineasAux != nullptr;
    if (LineasAux) {
      lineasAux_.Reservar(static_cast<std::size_t>(std::clamp(NumLineasAsig, 0, MaxLineasAsig)));
      Copiar(lineasAux_.datos.get(), LineasAux, lineasAux_.cuantos);
    }
    conConexiones_ = Conexiones != nullptr;
    std::size_t celdas = 0;
    for (int k = 0; Conexiones && k < MaxConexiones; ++k) {
      const TConexion& c = Conexiones[k];
      if (!c.Rejilla && c.Tipo == 0 && c.Filas == 0 && c.Columnas == 0) continue;
      const std::size_t cuantas =
          c.Rejilla && c.Filas >= 0 && c.Columnas > 0 ? static_cast<std::size_t>(c.Filas + 1) * c.Columnas : 0;
      rejillas_.push_back({k, c.Tipo, c.Filas, c.Columnas, celdas, cuantas});
      celdas += cuantas;
    }
    celdas_.Reservar(celdas);
    for (const Rejilla& r : rejillas_)
      Copiar(celdas_.datos.get() + r.inicio, Conexiones[r.conexion].Rejilla, r.cuantas);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void InstantaneaOcupacion::Restaurar() {
  for (const Ocupacion& o : ocupaciones_) Copiar(o.donde, ocupadas_.datos.get() + o.inicio, o.cuantas);
  for (int r = 0; usos_.datos && r < MaxAsigProf; ++r)
    Copiar(AsigProfs[r].Usos, usos_.datos.get() + static_cast<std::size_t>(r) * MaxProfesAsig, MaxProfesAsig);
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
      Copiar(c.Rejilla, celdas_.datos.get() + r.inicio, r.cuantas);
      c.Tipo = r.tipo;
      c.Filas = r.filas;
      c.Columnas = r.columnas;
    }
  }
  if (!conLineasAux_) return;
  if (!LineasAux) LineasAux = new (std::nothrow) TLineaAux[MaxLineasAsig + RegistrosDeReserva]();
  if (!LineasAux) return;
  Copiar(LineasAux, lineasAux_.datos.get(), lineasAux_.cuantos);
  // Lines counted since the copy was taken had no record then: theirs are
  // left as a table that holds no line has them.
  const int tomadas = static_cast<int>(lineasAux_.cuantos);
  const int ahora = std::clamp(NumLineasAsig, 0, MaxLineasAsig);
  if (ahora > tomadas) std::fill(LineasAux + tomadas, LineasAux + ahora, TLineaAux{});
}

// The resources in use lie below the count (a high-water mark); Tomar
// copies their cells once every one is listed.
void InstantaneaOcupacion::Guardar(TRecurso* tabla, int cuenta, int capacidad, int celdas) {
  const int n = std::clamp(cuenta, 0, capacidad);
  std::size_t inicio = ocupaciones_.empty() ? 0 : ocupaciones_.back().inicio + ocupaciones_.back().cuantas;
  for (int i = 0; i < n; ++i)
    if (tabla[i].Id != SinValor && tabla[i].Ocupacion) {
      // Its own occupancy, so that putting it back writes where it was read.
      ocupaciones_.push_back({PrepararOcupacion(&tabla[i]), inicio, static_cast<std::size_t>(celdas)});
      inicio += static_cast<std::size_t>(celdas);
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
