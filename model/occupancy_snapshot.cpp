#include "model/occupancy_snapshot.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>

#include "model/connection_layout.h"
#include "model/tables.h"
#include "platform/core/kept_memory.h"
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

// How many of the n occupancy cells come up to the last taken one.
std::size_t HastaLaUltimaTomada(const int* celdas, std::size_t n) {
  constexpr std::size_t Bloque = 256;
  while (n > 0) {
    const std::size_t bloque = std::min(Bloque, n);
    if (!CeldasLibres(celdas + n - bloque, bloque)) break;
    n -= bloque;
  }
  while (n > 0 && celdas[n - 1] == CeldaLibre) --n;
  return n;
}

// The storage snapshots gave back, for the snapshots after them: as many
// blocks of each kind of copy as were in use at once (a structure edit's
// copy and its rebuild's), of the sizes the school needs. Never destroyed,
// so that a snapshot that ends at the program's exit still finds it. A
// document much smaller than the one the blocks were kept for has them
// freed (platform::fitKeptMemory).
struct MemoriaGuardada : platform::KeptStorage {
  struct Bloque {
    void* datos;
    std::size_t bytes;
    uint8_t clase;
  };
  static constexpr std::size_t MaxBloques = 16;
  std::mutex cerrojo;
  std::vector<Bloque> bloques;
  std::size_t asignada = 0;
  MemoriaGuardada() : KeptStorage(Order::Store) { bloques.reserve(MaxBloques); }
  void release() override {
    std::lock_guard bloqueo(cerrojo);
    for (const Bloque& b : bloques) ::operator delete(b.datos);
    bloques.clear();
  }
};

MemoriaGuardada& Guardada() {
  static MemoriaGuardada* const guardada = new MemoriaGuardada;
  return *guardada;
}

// The session tables the solution's copies gave back, for the copies after
// them (a few at most are in use at once). Never destroyed, as the
// snapshots' store.
struct SesionesGuardadas : platform::KeptStorage {
  static constexpr std::size_t MaxTablas = 4;
  std::mutex cerrojo;
  std::vector<std::vector<TSesion>> tablas;
  SesionesGuardadas() : KeptStorage(Order::Store) { tablas.reserve(MaxTablas); }
  void release() override {
    std::lock_guard bloqueo(cerrojo);
    tablas.clear();
  }
};

SesionesGuardadas& TablasGuardadas() {
  static SesionesGuardadas* const guardadas = new SesionesGuardadas;
  return *guardadas;
}

}  // namespace

void* InstantaneaOcupacion::TomarMemoria(Clase clase, std::size_t& bytes) {
  MemoriaGuardada& m = Guardada();
  std::lock_guard cerrojo(m.cerrojo);
  // The smallest block of the kind that holds them; with none, the largest
  // of the kind makes room for a larger one (the school grew), so that
  // blocks too small for every snapshot are not kept.
  auto mejor = m.bloques.end(), mayor = m.bloques.end();
  for (auto b = m.bloques.begin(); b != m.bloques.end(); ++b) {
    if (b->clase != static_cast<uint8_t>(clase)) continue;
    if (b->bytes >= bytes && (mejor == m.bloques.end() || b->bytes < mejor->bytes)) mejor = b;
    if (mayor == m.bloques.end() || b->bytes > mayor->bytes) mayor = b;
  }
  if (mejor != m.bloques.end()) {
    void* datos = mejor->datos;
    bytes = mejor->bytes;
    m.bloques.erase(mejor);
    return datos;
  }
  if (mayor != m.bloques.end()) {
    ::operator delete(mayor->datos);
    m.bloques.erase(mayor);
  }
  void* datos = ::operator new(bytes);
  m.asignada += bytes;
  return datos;
}

void InstantaneaOcupacion::DevolverMemoria(Clase clase, void* datos, std::size_t bytes) {
  if (!datos) return;
  MemoriaGuardada& m = Guardada();
  std::lock_guard cerrojo(m.cerrojo);
  if (m.bloques.size() == MemoriaGuardada::MaxBloques) {
    // Full: the smallest of them and this one is freed.
    auto menor = std::min_element(m.bloques.begin(), m.bloques.end(),
                                  [](const auto& a, const auto& b) { return a.bytes < b.bytes; });
    if (menor->bytes >= bytes) {
      ::operator delete(datos);
      return;
    }
    ::operator delete(menor->datos);
    m.bloques.erase(menor);
  }
  m.bloques.push_back({datos, bytes, static_cast<uint8_t>(clase)});
}

std::size_t InstantaneaOcupacion::MemoriaAsignada() {
  MemoriaGuardada& m = Guardada();
  std::lock_guard cerrojo(m.cerrojo);
  return m.asignada;
}

bool InstantaneaOcupacion::Tomar() {
  ocupaciones_.clear();
  celdasOcupacion_ = 0;
  rejillas_.clear();
  try {
    Guardar(Grupos, NumGrupos, MaxGrupos, NumMarcos * CeldasPorCapa);
    Guardar(Profesores, NumProfesores, MaxProfesores, NumMarcos * CeldasPorCapa);
    Guardar(Aulas, NumAulas, MaxAulas, NumCapasAula * CeldasPorCapa);
    // Storage for every cell, so that the block kept for the next snapshot
    // holds what any placement takes.
    ocupadas_.Reservar(celdasOcupacion_);
    for (const Ocupacion& o : ocupaciones_) Copiar(ocupadas_.datos + o.inicio, o.donde, o.cuantas);
    usos_.Reservar(static_cast<std::size_t>(MaxAsigProf) * MaxProfesAsig);
    for (int r = 0; r < MaxAsigProf; ++r)
      Copiar(usos_.datos + static_cast<std::size_t>(r) * MaxProfesAsig, AsigProfs[r].Usos, MaxProfesAsig);
    conLineasAux_ = LineasAux != nullptr;
    if (LineasAux) {
      lineasAux_.Reservar(static_cast<std::size_t>(std::clamp(NumLineasAsig, 0, MaxLineasAsig)));
      Copiar(lineasAux_.datos, LineasAux, lineasAux_.cuantos);
    }
    conConexiones_ = Conexiones != nullptr;
    std::size_t celdas = 0;
    for (int k = 0; Conexiones && k < MaxConexiones; ++k) {
      const TConexion& c = Conexiones[k];
      if (!c.Rejilla && c.Tipo == 0 && c.Filas == 0 && c.Columnas == 0) continue;
      // Its rows and the cell after them, which every grid is made with: a
      // document's reader fills it from the grid's last cell in the file,
      // which its writer writes back from there.
      const std::size_t cuantas =
          c.Rejilla && c.Filas >= 0 && c.Columnas > 0 ? static_cast<std::size_t>(c.Filas + 1) * c.Columnas + 1 : 0;
      rejillas_.push_back({k, c.Tipo, c.Filas, c.Columnas, celdas, cuantas});
      celdas += cuantas;
    }
    celdas_.Reservar(celdas);
    for (const Rejilla& r : rejillas_)
      Copiar(celdas_.datos + r.inicio, Conexiones[r.conexion].Rejilla, r.cuantas);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void InstantaneaOcupacion::Restaurar() {
  for (const Ocupacion& o : ocupaciones_) {
    Copiar(o.donde, ocupadas_.datos + o.inicio, o.cuantas);
    // The cells free when taken are free again: written only where one was
    // taken since.
    LiberarCeldas(o.donde + o.cuantas, o.celdas - o.cuantas);
  }
  for (int r = 0; usos_.datos && r < MaxAsigProf; ++r)
    Copiar(AsigProfs[r].Usos, usos_.datos + static_cast<std::size_t>(r) * MaxProfesAsig, MaxProfesAsig);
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
        // A grid of another size: one of the old size in its place (its
        // cell after the rows among those copied).
        TCeldaConexion* otra = r.cuantas == 0 ? nullptr : new (std::nothrow) TCeldaConexion[r.cuantas];
        if (!otra && r.cuantas != 0) continue;
        delete[] c.Rejilla;
        c.Rejilla = otra;
      }
      Copiar(c.Rejilla, celdas_.datos + r.inicio, r.cuantas);
      c.Tipo = r.tipo;
      c.Filas = r.filas;
      c.Columnas = r.columnas;
    }
  }
  if (!conLineasAux_) return;
  if (!LineasAux) LineasAux = new (std::nothrow) TLineaAux[MaxLineasAsig + RegistrosDeReserva]();
  if (!LineasAux) return;
  Copiar(LineasAux, lineasAux_.datos, lineasAux_.cuantos);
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
      int* const donde = PrepararOcupacion(&tabla[i]);
      const std::size_t cuantas = HastaLaUltimaTomada(donde, static_cast<std::size_t>(celdas));
      ocupaciones_.push_back({donde, inicio, cuantas, static_cast<std::size_t>(celdas)});
      inicio += cuantas;
      celdasOcupacion_ += static_cast<std::size_t>(celdas);
    }
}

CopiaSolucion::CopiaSolucion() {
  SesionesGuardadas& g = TablasGuardadas();
  std::lock_guard cerrojo(g.cerrojo);
  // The largest kept: the copies are of the one document.
  auto mayor = std::max_element(g.tablas.begin(), g.tablas.end(),
                                [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
  if (mayor == g.tablas.end()) return;
  sesiones_.swap(*mayor);
  g.tablas.erase(mayor);
}

CopiaSolucion::~CopiaSolucion() {
  if (sesiones_.capacity() == 0) return;
  SesionesGuardadas& g = TablasGuardadas();
  std::lock_guard cerrojo(g.cerrojo);
  if (g.tablas.size() == SesionesGuardadas::MaxTablas) return;  // full: this one is freed
  sesiones_.clear();
  g.tablas.push_back(std::move(sesiones_));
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
