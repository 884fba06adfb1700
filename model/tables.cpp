#include "model/tables.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>
#include <type_traits>
#include <vector>

#include "model/session_creation.h"
#include "model/time_grid.h"
#include "platform/core/kept_memory.h"

namespace model {

namespace {

// The session table as CrearSesiones last built it (SesionesRecienCreadas).
// Its storage is kept while the document keeps its size (platform::Kept):
// every rebuild empties the solution, which notes one record here, and
// then creates the sessions again, which note them all; given back in
// between, a table at the format's limit (2 MB) was faulted in again, page
// by page, at every rebuild.
platform::Kept<std::vector<TSesion>> RecienCreadas;

// The most session records the open document has held (0 when a document
// took its place). Emptying the solution writes free records over as many
// and drops no page of them: the half-hour switch doubles the records and
// its way back halves them, and each emptying between dropped the pages of
// the records past the count, which the next switch on faulted in again
// (240 pages a call on the two-frame school of 5,000 lines).
int MasSesionesDelDocumento = 0;

}  // namespace

TNombreAsig* NombresAsig = nullptr;
TLineaAsig* LineasAsig = nullptr;
TLineaAux* LineasAux = nullptr;
TSesion* Sesiones = nullptr;
TRecurso* Grupos = nullptr;
TRecurso* Profesores = nullptr;
TRecurso* Aulas = nullptr;
TAsigProf* AsigProfs = nullptr;
TAsigDepart* AsigDeparts = nullptr;
TTextoLibre* TextosLibres = nullptr;
TConexion* Conexiones = nullptr;
TConexion* ConexionesCopia = nullptr;
TComentario* Comentarios = nullptr;

int NumNombresAsig = 0;
int NumLineasAsig = 0;
int UltimaSesion = 0;
int NumGrupos = 0;
int NumProfesores = 0;
int NumAulas = 0;
int NumAsigProf = 0;
int NumAsigDepart = 0;
int NumTextosLibres = 0;

char* ComentarioEntidad = nullptr;
char* ComentarioSolucion = nullptr;
char* ComentarioDatos = nullptr;

int PaletaColores[NumColoresPaleta] = {};
uint8_t MarcoEnUso[NumMarcos] = {};
uint8_t HaySolucion = 0;
uint8_t SolucionModificada = 0;

int SesionEditada = -1;
int TextoEditado = -1;
int SesionActual = -1;
int TextoActual = -1;
int SesionCopiada = -1;
TTextoLibre TextoCopiado = {-1, SinValor, SinValor, SinValor, {}};
int MarcoMostrado = 0;
int FilaProfesor[MaxProfesores] = {};
int FilaGrupo[MaxGrupos] = {};
int FilaAula[MaxAulas] = {};
int FilaNombreAsig[MaxNombresAsig] = {};
int FilaAsigProf[MaxAsigProf] = {};
int32_t CambiosSinConfirmar = 0;
int32_t DatosSinValidar = 0;

namespace {

constexpr int PaletaPorDefecto[NumColoresPaleta] = {
    0xFF2020, 0xFF4040, 0xFF6060, 0xFF8080, 0x00FF00, 0x00DF00, 0x00BF00, 0x009F00,
    0x2020FF, 0x4040FF, 0x6060FF, 0x8080FF, 0xFFFF00, 0xFFFF40, 0xFFFF80, 0xFFFFC0,
    0x00FFFF, 0x40FFFF, 0x80FFFF, 0xC0FFFF, 0xFF00FF, 0xFF40FF, 0xFF80FF};

constexpr int CeldasOcupacionGrupo = NumMarcos * CeldasPorCapa;
constexpr int CeldasOcupacionProfesor = NumMarcos * CeldasPorCapa;
constexpr int CeldasOcupacionAula = NumCapasAula * CeldasPorCapa;

// Free cells for every layer of a resource, shared by the records not
// prepared yet. Read-only: a write that skipped the preparation stops at
// once instead of filling the occupancy of every unused resource.
const int* OcupacionLibre() {
  static const int* libre = [] {
    const size_t bytes = sizeof(int) * static_cast<size_t>(CeldasOcupacionAula);
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return static_cast<const int*>(nullptr);
    std::fill_n(static_cast<int*>(p), CeldasOcupacionAula, CeldaLibre);
    mprotect(p, bytes, PROT_READ);
    detalle::OcupacionLibre = static_cast<const int*>(p);
    return static_cast<const int*>(p);
  }();
  return libre;
}

// --- Free records -----------------------------------------------------------
// A free record of each table: all bytes zero (padding included, so that
// every free record has the same bytes), then the fields whose "none" is not
// zero.
void PonerLibre(TNombreAsig& n) {
  std::memset(&n, 0, sizeof n);
  n.Id = SinValor;
}

// The occupancy of a free resource is the shared free cells; emptying the
// data gives the prepared records their own slice back (VaciarRecursos).
void PonerLibre(TRecurso& r) {
  std::memset(&r, 0, sizeof r);
  r.Ocupacion = const_cast<int*>(OcupacionLibre());
  r.Id = SinValor;
  std::memset(r.Cuadro, '.', sizeof r.Cuadro);
}

void PonerLibre(TLineaAsig& l) {
  std::memset(&l, 0, sizeof l);
  l.Id = SinValor;
  l.IndNombreAsig = l.IndGrupo = l.IndProfesor = l.IndAula = l.IndActividad = SinValor;
  l.NCON = l.NCONFLEX = l.NIVELCON = SinValor;
  std::memset(l.Cuadro, '.', sizeof l.Cuadro);
}

// Teacher-subject and department-subject rows: all bytes 0, the id, the
// subject-name index and the ten teacher indices SinValor.
template <typename T>
  requires std::is_same_v<T, TAsigProf> || std::is_same_v<T, TAsigDepart>
void PonerLibre(T& a) {
  std::memset(&a, 0, sizeof a);
  a.Id = SinValor;
  a.IndNombreAsig = SinValor;
  for (int& indice : a.IndPR) indice = SinValor;
}

void PonerLibre(TComentario& c) {
  std::memset(&c, 0, sizeof c);
  c.Entidad = SinValor;
}

void PonerLibre(TSesion& s) {
  std::memset(&s, 0, sizeof s);
  s.Linea = s.NombreAsig = s.Grupo = s.Profesor = s.ProfesorElegido = s.ProfesorGuardado = SinValor;
  s.Aula = s.AulaElegida = s.AulaGuardada = SinValor;
  s.GrupoReasignado = s.ProfesorReasignado = s.AulaReasignada = SinValor;
  s.NCon = s.NConFlex = s.NivelCon = SinValor;
  s.FilaConexion = s.ColumnaConexion = 255;
  s.Ordinal = 0;
  s.NumPartes = 1;
  s.IdMultihora = SinValor;
}

void PonerLibre(TTextoLibre& t) {
  std::memset(&t, 0, sizeof t);
  t.Profesor = t.Grupo = t.Aula = SinValor;
  t.Celda = -1;
}

// --- Record tables that cost what is used -------------------------------------
// A free record is not all zeros (its id is SinValor), so a table cleared by
// writing its free records costs the first write of every page it has, used
// or not: most of the tables' 12 MB for a school that uses a few hundred
// records. Instead each record type has a template: whole pages that hold
// whole free records, written once a process into a memory file.
// A table maps that template privately over and over; reading a record never
// written reads a free record from the shared template pages, and the first
// write of a page copies that page alone. Emptying a table writes free
// records over the records its count knows of and drops the pages after
// them that were written since they last read the template (MADV_DONTNEED
// on a private file mapping brings back the template, whatever was written
// there), so its cost follows the records used, not the capacity. Every
// reader sees the same bytes as with free records written everywhere, and
// loops over a table's capacity stay as they are.
//
// Which pages were written is asked of the kernel's page map: a page only
// read is the template's own, a page written is a private copy. Dropping
// every page after the counted records instead cost most of the time of
// opening a small document: each drop flushes the processor's address
// caches, and the loops over a table's capacity then read every page back
// from the template. Without a page map that answers as expected, every
// page after the counted records is dropped.
//
// Without memory files (or when a mapping fails) the table is cleared by
// writing its free records, as before.

size_t TamPagina() {
  static const size_t pagina = [] {
    const long p = sysconf(_SC_PAGESIZE);
    return p > 0 ? static_cast<size_t>(p) : size_t{4096};
  }();
  return pagina;
}

size_t RedondearPagina(size_t bytes) { return (bytes + TamPagina() - 1) / TamPagina() * TamPagina(); }

// The template of one record type: fd -1 when there is none.
struct TPlantilla {
  int fd = -1;
  size_t bytes = 0;  // a multiple of the page and of the record
};

// Writes `bytes` bytes of free records (`libre`, `tam` bytes each) into the
// memory file fd: many records a call, each taken from the one record, so
// that no buffer has to be written first.
bool EscribirPlantilla(int fd, const void* libre, size_t tam, size_t bytes) {
  constexpr int PorLlamada = 128;
  iovec registros[PorLlamada];
  for (iovec& r : registros) r = {const_cast<void*>(libre), tam};
  for (size_t hecho = 0; hecho < bytes;) {
    const int cuantos = static_cast<int>(std::min<size_t>(PorLlamada, (bytes - hecho) / tam));
    const ssize_t n = pwritev(fd, registros, cuantos, static_cast<off_t>(hecho));
    if (n <= 0) return false;
    hecho += static_cast<size_t>(n);
    // The next call starts with a whole record.
    if (hecho % tam != 0) return false;
  }
  return true;
}

// The template of record type T for tables of `paginasTabla` pages each.
// Its size balances the pages written once against the mappings each
// emptying makes: whole periods, about sqrt(5 x table pages) pages.
template <typename T>
const TPlantilla& PlantillaDe(size_t paginasTabla) {
  static const TPlantilla plantilla = [paginasTabla] {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    TPlantilla p;
    const size_t periodo = std::lcm(sizeof(T), TamPagina());
    const double periodos = std::sqrt(5.0 * static_cast<double>(paginasTabla)) /
                            static_cast<double>(periodo / TamPagina());
    const size_t bytes = periodo * std::max<size_t>(1, static_cast<size_t>(std::lround(periodos)));
    const int fd = memfd_create("registros libres", MFD_CLOEXEC);
    if (fd < 0) return p;
    T libre;
    PonerLibre(libre);
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0 || !EscribirPlantilla(fd, &libre, sizeof(T), bytes)) {
      close(fd);
      return p;
    }
    p.fd = fd;
    p.bytes = bytes;
    return p;
  }();
  return plantilla;
}

// One record table: `registros` records on whole pages of their own. Bytes
// [0, plantillaHasta) map the template; the rest are anonymous pages, zero
// until written.
template <typename T>
struct TTabla {
  T*& tabla;
  int registros;
  size_t bytes = 0;
  size_t plantillaHasta = 0;
};

TTabla<TNombreAsig> TablaNombresAsig{NombresAsig, MaxNombresAsig + RegistrosDeReserva};
TTabla<TLineaAsig> TablaLineasAsig{LineasAsig, MaxLineasAsig + RegistrosDeReserva};
TTabla<TSesion> TablaSesiones{Sesiones, MaxSesiones + RegistrosDeReserva};
TTabla<TRecurso> TablaGrupos{Grupos, MaxGrupos};
TTabla<TRecurso> TablaProfesores{Profesores, MaxProfesores};
TTabla<TRecurso> TablaAulas{Aulas, MaxAulas};
TTabla<TAsigProf> TablaAsigProfs{AsigProfs, MaxAsigProf + RegistrosDeReserva};
TTabla<TAsigDepart> TablaAsigDeparts{AsigDeparts, MaxAsigDepart + RegistrosDeReserva};
TTabla<TTextoLibre> TablaTextosLibres{TextosLibres, MaxTextosLibres};
TTabla<TComentario> TablaComentarios{Comentarios, MaxComentarios + 2};

// All bytes zero, as calloc gives them: fresh pages that cost nothing until
// a record on them is written.
template <typename T>
bool Reservar(TTabla<T>& t) {
  t.bytes = RedondearPagina(sizeof(T) * static_cast<size_t>(t.registros));
  t.plantillaHasta = 0;
  void* p = mmap(nullptr, t.bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  t.tabla = p == MAP_FAILED ? nullptr : static_cast<T*>(p);
  return t.tabla != nullptr;
}

template <typename T>
void Liberar(TTabla<T>& t) {
  if (t.tabla) munmap(t.tabla, t.bytes);
  t.tabla = nullptr;
  t.bytes = t.plantillaHasta = 0;
}

// --- Pages written since they read the template ----------------------------
// An entry of /proc/self/pagemap (one 64-bit word per page): the page is in
// memory, or swapped out; the page is a file's page (for a private mapping
// of a memory file: the template's page, only read so far).
constexpr uint64_t PaginaPresente = uint64_t{1} << 63;
constexpr uint64_t PaginaEnSwap = uint64_t{1} << 62;
constexpr uint64_t PaginaDeArchivo = uint64_t{1} << 61;

// Whether the page of a template mapping with this entry was written: a
// private copy, in memory or swapped out.
bool PaginaEscrita(uint64_t entrada) {
  return (entrada & (PaginaPresente | PaginaEnSwap)) != 0 && (entrada & PaginaDeArchivo) == 0;
}

// Entries of the pages from `pagina` on into e[0, n); false on any failure.
bool LeerMapaPaginas(int fd, const void* pagina, uint64_t* e, size_t n) {
  const off_t desde = static_cast<off_t>(reinterpret_cast<uintptr_t>(pagina) / TamPagina() * sizeof(uint64_t));
  const size_t bytes = n * sizeof(uint64_t);
  return pread(fd, e, bytes, desde) == static_cast<ssize_t>(bytes);
}

// Whether the page map tells a written page from a page only read: a page
// of a memory file mapped privately, read, must show as the file's page,
// and another one written as a copy. A kernel that hides the flags, or
// answers otherwise, is not asked.
bool MapaPaginasFiable(int fd) {
  const size_t pagina = TamPagina();
  const int archivo = memfd_create("prueba del mapa de paginas", MFD_CLOEXEC);
  if (archivo < 0) return false;
  bool fiable = false;
  if (ftruncate(archivo, static_cast<off_t>(2 * pagina)) == 0) {
    void* m = mmap(nullptr, 2 * pagina, PROT_READ | PROT_WRITE, MAP_PRIVATE, archivo, 0);
    if (m != MAP_FAILED) {
      volatile char* bytes = static_cast<volatile char*>(m);
      (void)bytes[0];
      bytes[pagina] = 1;
      uint64_t e[2] = {};
      fiable = LeerMapaPaginas(fd, m, e, 2) && (e[0] & PaginaPresente) && !PaginaEscrita(e[0]) &&
               PaginaEscrita(e[1]);
      munmap(m, 2 * pagina);
    }
  }
  close(archivo);
  return fiable;
}

// The page map of this process, -1 when it cannot be trusted; -2 before it
// is opened. A child made by fork opens its own: the descriptor names the
// process that opened it.
int FdMapaPaginas = -2;

void OlvidarMapaPaginas() {
  if (FdMapaPaginas >= 0) close(FdMapaPaginas);
  FdMapaPaginas = -2;
}

int MapaPaginas() {
  if (FdMapaPaginas == -2) {
    static const bool hijosAparte = pthread_atfork(nullptr, nullptr, OlvidarMapaPaginas) == 0;
    FdMapaPaginas = hijosAparte ? open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC) : -1;
    if (FdMapaPaginas >= 0 && !MapaPaginasFiable(FdMapaPaginas)) {
      close(FdMapaPaginas);
      FdMapaPaginas = -1;
    }
  }
  return FdMapaPaginas;
}

// Pages dropped by emptying since the process started (PaginasDevueltas).
size_t Devueltas = 0;

bool Devolver(char* inicio, size_t bytes) {
  if (bytes == 0) return true;
  Devueltas += bytes / TamPagina();
  return madvise(inicio, bytes, MADV_DONTNEED) == 0;
}

// Bytes [desde, hasta) of a template mapping (both on pages) read the
// template again: the pages written since they last read it are dropped,
// in runs (a few pages only read between two written ones go with them:
// one drop costs more than reading a few pages again). Without a page map,
// every page is dropped. False when a drop failed.
bool DevolverEscritas(char* inicio, size_t desde, size_t hasta) {
  const int fd = MapaPaginas();
  if (fd < 0) return Devolver(inicio + desde, hasta - desde);
  const size_t pagina = TamPagina();
  constexpr size_t PorLectura = 2048;  // the pages of the largest table: one read a table
  constexpr size_t HuecoUnido = 16;  // pages only read that a run takes with it
  uint64_t entradas[PorLectura];
  size_t tramo = hasta, finTramo = hasta;  // the run being gathered; none while tramo == hasta
  for (size_t d = desde; d < hasta;) {
    const size_t n = std::min(PorLectura, (hasta - d) / pagina);
    if (!LeerMapaPaginas(fd, inicio + d, entradas, n)) {
      // The page map stopped answering: drop what is left, the run included.
      return Devolver(inicio + std::min(tramo, d), hasta - std::min(tramo, d));
    }
    for (size_t k = 0; k < n; ++k, d += pagina) {
      if (!PaginaEscrita(entradas[k])) continue;
      if (tramo != hasta && d - finTramo > HuecoUnido * pagina) {
        if (!Devolver(inicio + tramo, finTramo - tramo)) return false;
        tramo = hasta;
      }
      if (tramo == hasta) tramo = d;
      finTramo = d + pagina;
    }
  }
  return tramo == hasta || Devolver(inicio + tramo, finTramo - tramo);
}

// Bytes [desde, hasta) of the table read the template again (desde on a
// page); false when a mapping failed (the bytes from plantillaHasta on are
// then zero pages).
bool MapearPlantilla(void* base, size_t desde, size_t hasta, const TPlantilla& p, size_t& plantillaHasta) {
  char* inicio = static_cast<char*>(base);
  const size_t mapeado = std::min(plantillaHasta, hasta);
  if (desde < mapeado && !DevolverEscritas(inicio, desde, mapeado)) return false;
  for (size_t d = mapeado; d < hasta;) {
    const size_t enPlantilla = d % p.bytes;
    const size_t trozo = std::min(p.bytes - enPlantilla, hasta - d);
    if (mmap(inicio + d, trozo, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, p.fd,
             static_cast<off_t>(enPlantilla)) == MAP_FAILED) {
      // A failed fixed mapping may leave a hole: fill it with zero pages.
      if (mmap(inicio + d, hasta - d, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
          MAP_FAILED)
        std::abort();
      plantillaHasta = std::max(plantillaHasta, d);
      return false;
    }
    d += trozo;
    plantillaHasta = std::max(plantillaHasta, d);
  }
  return true;
}

// Bytes [a, b) of the table hold what free records hold there, as the
// template does: a record cut by a or b is written only within them, so no
// page outside [a, b) is written.
template <typename T>
void EscribirLibres(T* tabla, size_t a, size_t b) {
  static const T libre = [] {
    T x;
    PonerLibre(x);
    return x;
  }();
  char* base = reinterpret_cast<char*>(tabla);
  const char* modelo = reinterpret_cast<const char*>(&libre);
  size_t d = a;
  if (const size_t dentro = d % sizeof(T); d < b && dentro != 0) {
    const size_t trozo = std::min(sizeof(T) - dentro, b - d);
    std::memcpy(base + d, modelo + dentro, trozo);
    d += trozo;
  }
  for (; d + sizeof(T) <= b; d += sizeof(T)) std::memcpy(base + d, modelo, sizeof(T));
  if (d < b) std::memcpy(base + d, modelo, b - d);
}

// Records [0, n) of the table free; the records after n keep what they hold.
// The bytes of the first `usados` records (what the counts know of), up to
// the end of their last page, are written free: those pages are most likely
// written already, and writing them again costs less than dropping them and
// copying them again when the next document fills them. The pages after
// them read the template again: those written since are dropped. Nothing is
// written past the counted records' last page, so a table emptied again
// with the same count drops nothing.
template <typename T>
void Vaciar(TTabla<T>& t, int n, int usados) {
  usados = std::clamp(usados, 0, n);
  const TPlantilla& p = PlantillaDe<T>(t.bytes / TamPagina());
  if (p.fd >= 0) {
    // Only whole pages before record n's end may read the template again.
    const size_t pagina = TamPagina();
    const size_t fin = sizeof(T) * static_cast<size_t>(n);
    const size_t hasta = n >= t.registros ? t.bytes : fin / pagina * pagina;
    const size_t desde = std::min(hasta, RedondearPagina(sizeof(T) * static_cast<size_t>(usados)));
    if (MapearPlantilla(t.tabla, desde, hasta, p, t.plantillaHasta)) {
      // The counted records' pages, and the bytes from the last page that
      // is not the template's on.
      EscribirLibres(t.tabla, 0, std::min(desde, fin));
      EscribirLibres(t.tabla, std::max(desde, hasta), fin);
      return;
    }
  }
  for (int i = 0; i < n; ++i) PonerLibre(t.tabla[i]);
}

// The occupancy of one resource table: one block at capacity, each record's
// slice of it written only from the moment the record is prepared. Records
// [0, preparados) point at their own slice; the others at the shared free
// slice, so the block's pages of resources never used are never touched.
struct TOcupaciones {
  TTabla<TRecurso>& registros;
  int* bloque;
  int capacidad;
  int celdas;
  int preparados;
};
TOcupaciones OcupacionGrupos{TablaGrupos, nullptr, MaxGrupos, CeldasOcupacionGrupo, 0};
TOcupaciones OcupacionProfesores{TablaProfesores, nullptr, MaxProfesores, CeldasOcupacionProfesor, 0};
TOcupaciones OcupacionAulas{TablaAulas, nullptr, MaxAulas, CeldasOcupacionAula, 0};

// Gives records [preparados, hasta) their own slice, all cells free.
void Preparar(TOcupaciones& o, int hasta) {
  hasta = std::min(hasta, o.capacidad);
  TRecurso* tabla = o.registros.tabla;
  if (!tabla || !o.bloque) return;
  for (int i = o.preparados; i < hasta; ++i) {
    int* propia = o.bloque + static_cast<size_t>(i) * o.celdas;
    std::fill_n(propia, o.celdas, CeldaLibre);
    tabla[i].Ocupacion = propia;
  }
  o.preparados = std::max(o.preparados, hasta);
}

// The table of a resource record, null when it is none of the three.
TOcupaciones* OcupacionesDe(const TRecurso* r) {
  for (TOcupaciones* o : {&OcupacionGrupos, &OcupacionProfesores, &OcupacionAulas}) {
    const TRecurso* tabla = o->registros.tabla;
    if (tabla && r >= tabla && r < tabla + o->capacidad) return o;
  }
  return nullptr;
}

// A table of plain records, all bytes zero, for the tables whose records
// hold pointers to the heap (LeakSanitizer looks for them on the heap only)
// and the comment buffers.
template <typename T>
bool Reservar(T*& tabla, int registros) {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  tabla = static_cast<T*>(std::calloc(static_cast<size_t>(registros), sizeof(T)));
  return tabla != nullptr;
}

template <typename T>
void Liberar(T*& tabla) {
  std::free(tabla);
  tabla = nullptr;
}

// The member lists and grids of connections, made with new[] elsewhere.
template <typename T>
void LiberarArreglo(T*& arreglo) {
  if (arreglo) {
    delete[] arreglo;
    arreglo = nullptr;
  }
}

// The records are zero until the data are emptied (CrearTablas does it); a
// free record points at the shared free cells.
bool ReservarRecursos(TOcupaciones& o) {
  o.preparados = 0;
  return OcupacionLibre() && Reservar(o.registros) && Reservar(o.bloque, o.capacidad * o.celdas);
}

void LiberarRecursos(TOcupaciones& o) {
  Liberar(o.registros);
  Liberar(o.bloque);
  o.preparados = 0;
}

void LiberarConexiones(TConexion* tabla) {
  if (!tabla) return;
  for (int n = 0; n < MaxConexiones + 2; ++n) LiberarConexion(tabla[n]);
}

// The prepared records from `usados` on give their slices back: the
// records read the shared free cells again, and the slices' whole pages go
// back to the system (preparing a record writes its slice afresh), so that
// a large school's occupancy does not stay resident after it.
void DevolverPreparadas(TOcupaciones& o, int usados) {
  const int quedan = std::min(o.preparados, std::max(usados, 0));
  if (quedan == o.preparados) return;
  for (int i = quedan; i < o.preparados; ++i)
    if (o.registros.tabla) o.registros.tabla[i].Ocupacion = const_cast<int*>(OcupacionLibre());
  if (o.bloque) {
    const uintptr_t pagina = TamPagina();
    const uintptr_t desde = (reinterpret_cast<uintptr_t>(o.bloque + static_cast<size_t>(quedan) * o.celdas) + pagina - 1) /
                            pagina * pagina;
    const uintptr_t hasta = reinterpret_cast<uintptr_t>(o.bloque + static_cast<size_t>(o.preparados) * o.celdas) /
                            pagina * pagina;
    if (hasta > desde) madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_DONTNEED);
  }
  o.preparados = quedan;
}

// Every record free. The prepared records among the `usados` counted keep
// their own occupancy slice; those after them give theirs back (they read
// the shared free cells again, and preparing one writes its slice afresh),
// so that the occupancy cleared by the next emptyings is that of the
// resources used since, not of the largest school opened before.
void VaciarRecursos(TOcupaciones& o, int usados) {
  Vaciar(o.registros, o.registros.registros, usados);
  DevolverPreparadas(o, usados);
  for (int i = 0; i < o.preparados; ++i) o.registros.tabla[i].Ocupacion = o.bloque + static_cast<size_t>(i) * o.celdas;
}

// Every occupancy cell of every teacher, group (both layers) and room (ten
// layers): only the prepared slices hold anything else than free cells.
void VaciarTodaOcupacion() {
  for (TOcupaciones* o : {&OcupacionGrupos, &OcupacionProfesores, &OcupacionAulas})
    if (o->bloque) LiberarCeldas(o->bloque, static_cast<size_t>(o->preparados) * o->celdas);
}

}  // namespace

void LiberarLinea(TLineaAsig& linea) { PonerLibre(linea); }

void LiberarConexion(TConexion& conexion) {
  LiberarArreglo(conexion.Miembros);
  LiberarArreglo(conexion.Rejilla);
}

int CrearTablas() {
  bool bien = Reservar(TablaLineasAsig) && Reservar(TablaSesiones) && Reservar(TablaAsigProfs) &&
              Reservar(TablaAsigDeparts) && Reservar(TablaNombresAsig) && ReservarRecursos(OcupacionProfesores) &&
              ReservarRecursos(OcupacionGrupos) && ReservarRecursos(OcupacionAulas) &&
              Reservar(TablaTextosLibres) &&
              Reservar(ComentarioSolucion, LongComentarioGeneral) &&
              Reservar(ComentarioDatos, LongComentarioGeneral) &&
              Reservar(ComentarioEntidad, LongComentarioEntidad) &&
              Reservar(TablaComentarios) &&
              Reservar(Conexiones, MaxConexiones + 2) &&
              Reservar(ConexionesCopia, MaxConexiones + 2);
  if (!bien) {
    LiberarTablas();
    return 0;
  }
  FijarRejillaPorDefecto();
  // The sessions and free texts stay zero until the solution is emptied.
  VaciarDatos();
  return 1;
}

void LiberarTablas() {
  Liberar(TablaLineasAsig);
  Liberar(TablaSesiones);
  Liberar(TablaAsigProfs);
  Liberar(TablaAsigDeparts);
  Liberar(TablaNombresAsig);
  LiberarRecursos(OcupacionProfesores);
  LiberarRecursos(OcupacionGrupos);
  LiberarRecursos(OcupacionAulas);
  Liberar(TablaTextosLibres);
  Liberar(ComentarioSolucion);
  Liberar(ComentarioDatos);
  Liberar(ComentarioEntidad);
  Liberar(TablaComentarios);
  LiberarConexiones(Conexiones);
  LiberarConexiones(ConexionesCopia);
  Liberar(Conexiones);
  Liberar(ConexionesCopia);
  LiberarArreglo(LineasAux);  // the derived line records that data preparation made
  RecienCreadas.release();
  MasSesionesDelDocumento = 0;
}

namespace {

// VaciarDatos without the occupancy, which is solution data as well.
void VaciarDatosSinOcupacion() {
  Vaciar(TablaNombresAsig, MaxNombresAsig + RegistrosDeReserva, NumNombresAsig);

  VaciarRecursos(OcupacionProfesores, NumProfesores);
  VaciarRecursos(OcupacionGrupos, NumGrupos);
  VaciarRecursos(OcupacionAulas, NumAulas);

  Vaciar(TablaAsigProfs, MaxAsigProf + RegistrosDeReserva, NumAsigProf);
  Vaciar(TablaAsigDeparts, MaxAsigDepart + RegistrosDeReserva, NumAsigDepart);
  Vaciar(TablaLineasAsig, MaxLineasAsig + RegistrosDeReserva, NumLineasAsig);

  std::memset(ComentarioDatos, 0, LongComentarioGeneral);
  std::memset(ComentarioSolucion, 0, LongComentarioGeneral);
  Vaciar(TablaComentarios, MaxComentarios + 2, NumGrupos + NumProfesores + NumAulas);

  std::memcpy(PaletaColores, PaletaPorDefecto, sizeof PaletaColores);

  for (int n = 0; n < MaxConexiones; ++n) {
    LiberarConexion(Conexiones[n]);
    LiberarConexion(ConexionesCopia[n]);
    std::memset(&Conexiones[n], 0, sizeof(TConexion));
    Conexiones[n].COLORFONDO = ObtenerColorConexion(n);
    Conexiones[n].ESTILOFOND = 5;
    Conexiones[n].COLORFUENT = 0;
  }

  NumNombresAsig = 0;
  NumLineasAsig = 0;
  NumGrupos = 0;
  NumProfesores = 0;
  NumAulas = 0;
  NumAsigProf = 0;
  // Every department-subject row was just cleared: a count left behind would
  // make the next loops read cleared rows as if they held data.
  NumAsigDepart = 0;
  NumTextosLibres = 0;
  MarcoEnUso[0] = MarcoEnUso[1] = 0;
}

// VaciarSolucion; `textos` free texts are known to be in use. A document
// that takes the place of the open one (otroDocumento) drops the written
// pages after the records counted now; the open one's solution emptied
// keeps those of the most records it has held.
void VaciarSolucionConTextos(int conTextos, int textos, bool otroDocumento = false) {
  if (!Sesiones) return;  // before CrearTablas or after LiberarTablas
  VaciarTodaOcupacion();
  PrepararOcupaciones();

  // The spare records after the capacity keep what they hold.
  MasSesionesDelDocumento = std::max(MasSesionesDelDocumento, UltimaSesion + 1);
  Vaciar(TablaSesiones, MaxSesiones, otroDocumento ? UltimaSesion + 1 : MasSesionesDelDocumento);
  if (otroDocumento) MasSesionesDelDocumento = 0;
  UltimaSesion = 0;

  VaciarUsosAsigProf(MaxAsigProf + RegistrosDeReserva);

  if (conTextos != 0) Vaciar(TablaTextosLibres, MaxTextosLibres, textos);

  VaciarLineasAux();
  SesionEditada = TextoEditado = SesionActual = TextoActual = -1;
  // Emptied, the table holds only what any new one starts from.
  AnotarSesionesRecienCreadas();
}

}  // namespace

void VaciarDatos() {
  if (!NombresAsig) return;  // before CrearTablas or after LiberarTablas
  VaciarDatosSinOcupacion();
  VaciarTodaOcupacion();
}

void AjustarMemoriaAlDocumento() {
  // The occupancy of the resources the document counts, no more.
  DevolverPreparadas(OcupacionGrupos, NumGrupos);
  DevolverPreparadas(OcupacionProfesores, NumProfesores);
  DevolverPreparadas(OcupacionAulas, NumAulas);
  auto cuenta = [](int n, int maximo) { return static_cast<size_t>(std::clamp(n, 0, maximo)); };
  const size_t bytes = sizeof(TSesion) * cuenta(UltimaSesion + 1, MaxSesiones) +
                       sizeof(TLineaAsig) * cuenta(NumLineasAsig, MaxLineasAsig) +
                       sizeof(TRecurso) * (cuenta(NumGrupos, MaxGrupos) + cuenta(NumProfesores, MaxProfesores) +
                                           cuenta(NumAulas, MaxAulas));
  platform::fitKeptMemory(bytes);
}

void VaciarDocumento(int conTextos) {
  if (!NombresAsig) return;  // before CrearTablas or after LiberarTablas
  // VaciarSolucion clears the occupancy: clearing it here too would write
  // the 15 MB of occupancy buffers twice. The count of free texts is taken
  // before emptying the data resets it.
  const int textos = NumTextosLibres;
  VaciarDatosSinOcupacion();
  VaciarSolucionConTextos(conTextos, textos, true);
}

size_t PaginasDevueltas() { return Devueltas; }

namespace {

// Cells are compared with free ones a block at a time: memcmp reads a block
// in a few wide loads, where a loop reads one cell after another.
constexpr size_t BloqueCeldas = 256;
const int* BloqueLibre() {
  static const std::array<int, BloqueCeldas> libre = [] {
    std::array<int, BloqueCeldas> a;
    a.fill(CeldaLibre);
    return a;
  }();
  return libre.data();
}

}  // namespace

bool CeldasLibres(const int* celdas, size_t n) {
  for (size_t i = 0; i < n; i += BloqueCeldas)
    if (std::memcmp(celdas + i, BloqueLibre(), std::min(BloqueCeldas, n - i) * sizeof(int)) != 0) return false;
  return true;
}

void LiberarCeldas(int* celdas, size_t n) {
  for (size_t i = 0; i < n; i += BloqueCeldas) {
    const size_t bloque = std::min(BloqueCeldas, n - i);
    if (!CeldasLibres(celdas + i, bloque)) std::fill_n(celdas + i, bloque, CeldaLibre);
  }
}

void PrepararOcupaciones() {
  Preparar(OcupacionGrupos, NumGrupos);
  Preparar(OcupacionProfesores, NumProfesores);
  Preparar(OcupacionAulas, NumAulas);
}

namespace detalle {

const int* OcupacionLibre = nullptr;

int* PrepararOcupacionNueva(TRecurso* r) {
  TOcupaciones* o = OcupacionesDe(r);
  if (!o) return r ? r->Ocupacion : nullptr;
  if (const int i = static_cast<int>(r - o->registros.tabla); i >= o->preparados) Preparar(*o, i + 1);
  return r->Ocupacion;
}

}  // namespace detalle

void VaciarSolucion(int conTextos) { VaciarSolucionConTextos(conTextos, NumTextosLibres); }

std::span<const TSesion> SesionesRecienCreadas() { return *RecienCreadas; }

void AnotarSesionesRecienCreadas() {
  if (!Sesiones) return;
  RecienCreadas->assign(Sesiones, Sesiones + std::max(UltimaSesion + 1, 0));
}

std::span<const TSesion> SesionesVaciadas() {
  static const TSesion vaciada = [] {
    TSesion x;
    PonerLibre(x);
    return x;
  }();
  return {&vaciada, 1};
}

void VaciarUsosAsigProf(int filas) {
  if (!AsigProfs) return;
  // A row is written only when it holds a use, so that the pages of rows
  // never used stay untouched; whether it does is told by one test of its
  // bytes together, not one test a byte (the table is walked at every
  // emptying and every recount).
  for (int i = 0; i < filas; ++i) {
    uint8_t(&usos)[MaxProfesAsig] = AsigProfs[i].Usos;
    uint8_t alguno = 0;
    for (const uint8_t u : usos) alguno |= u;
    if (alguno != 0) std::memset(usos, 0, sizeof usos);
  }
}

void VaciarLineasAux() {
  if (LineasAux) std::memset(static_cast<void*>(LineasAux), 0, sizeof(TLineaAux) * MaxLineasAsig);
}

namespace {

// The next member of a ring, or -1 when the chain leaves the table: a broken
// chain ends the walk instead of reading past the sessions.
inline int SiguienteMiembro(int m) {
  const TSesion* s = AccederSesion(m);
  if (!s) return -1;
  int siguiente = s->Siguiente;
  return AccederSesion(siguiente) ? siguiente : -1;
}

inline bool LineaValida(int linea) {
  return static_cast<unsigned>(linea) < static_cast<unsigned>(MaxLineasAsig);
}

}  // namespace

int BuscarPrimerMiembro(int s) {
  if (s < 0) return -1;
  if (!AccederSesion(s)) return s;
  int primero = s;
  int menor = 1000;
  int m = s;
  // A ring never holds more members than the table: the bound ends a walk on
  // a chain that does not come back to s.
  for (int pasos = 0; m >= 0 && pasos <= MaxSesiones; ++pasos) {
    const TSesion& x = Sesiones[m];
    int desplazamiento = x.DesplBloque + x.Ordinal;
    if (LineaValida(x.Linea) && desplazamiento < menor) {
      menor = desplazamiento;
      primero = m;
    }
    m = SiguienteMiembro(m);
    if (m == s) break;
  }
  return primero;
}

int BuscarUltimoMiembro(int s) {
  if (s < 0) return -1;
  if (!AccederSesion(s)) return s;
  int ultimo = s;
  int m = s;
  for (int pasos = 0; m >= 0 && pasos <= MaxSesiones; ++pasos) {
    if (LineaValida(Sesiones[m].Linea)) ultimo = m;
    m = SiguienteMiembro(m);
    if (m == s) break;
  }
  return ultimo;
}

}  // namespace model
