#include "model/tables.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "model/time_grid.h"

namespace model {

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

// The occupancy of one resource table: one block at capacity, each record's
// slice of it written only from the moment the record is prepared. Records
// [0, preparados) point at their own slice; the others at the shared free
// slice, so the block's pages of resources never used are never touched.
struct TOcupaciones {
  TRecurso*& tabla;
  int* bloque;
  int capacidad;
  int celdas;
  int preparados;
};
TOcupaciones OcupacionGrupos{Grupos, nullptr, MaxGrupos, CeldasOcupacionGrupo, 0};
TOcupaciones OcupacionProfesores{Profesores, nullptr, MaxProfesores, CeldasOcupacionProfesor, 0};
TOcupaciones OcupacionAulas{Aulas, nullptr, MaxAulas, CeldasOcupacionAula, 0};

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
    return static_cast<const int*>(p);
  }();
  return libre;
}

// Gives records [preparados, hasta) their own slice, all cells free.
void Preparar(TOcupaciones& o, int hasta) {
  hasta = std::min(hasta, o.capacidad);
  if (!o.tabla || !o.bloque) return;
  for (int i = o.preparados; i < hasta; ++i) {
    int* propia = o.bloque + static_cast<size_t>(i) * o.celdas;
    std::fill_n(propia, o.celdas, CeldaLibre);
    o.tabla[i].Ocupacion = propia;
  }
  o.preparados = std::max(o.preparados, hasta);
}

// The table of a resource record, null when it is none of the three.
TOcupaciones* OcupacionesDe(const TRecurso* r) {
  for (TOcupaciones* o : {&OcupacionGrupos, &OcupacionProfesores, &OcupacionAulas})
    if (o->tabla && r >= o->tabla && r < o->tabla + o->capacidad) return o;
  return nullptr;
}

// A table of plain records, all bytes zero. calloc gets large blocks as
// fresh zero pages from the system and leaves them untouched: the pages cost
// nothing until a record on them is written, instead of being written once
// with zeros here and again when the table is emptied.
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

bool ReservarRecursos(TOcupaciones& o) {
  o.preparados = 0;
  const int* libre = OcupacionLibre();
  if (!libre || !Reservar(o.tabla, o.capacidad) || !Reservar(o.bloque, o.capacidad * o.celdas)) return false;
  // Readers only: Preparar gives a record its own slice before any write.
  for (int i = 0; i < o.capacidad; ++i) o.tabla[i].Ocupacion = const_cast<int*>(libre);
  return true;
}

void LiberarRecursos(TOcupaciones& o) {
  Liberar(o.tabla);
  Liberar(o.bloque);
  o.preparados = 0;
}

void LiberarConexiones(TConexion* tabla) {
  if (!tabla) return;
  for (int n = 0; n < MaxConexiones + 2; ++n) LiberarConexion(tabla[n]);
}

void VaciarRecursos(TRecurso* tabla, int registros) {
  for (int i = 0; i < registros; ++i) {
    TRecurso& r = tabla[i];
    int* ocupacion = r.Ocupacion;
    std::memset(&r, 0, sizeof r);
    r.Ocupacion = ocupacion;
    r.Id = SinValor;
    std::memset(r.Cuadro, '.', sizeof r.Cuadro);
  }
}

// Teacher-subject and department-subject rows: all bytes 0, the id, the
// subject-name index and the ten teacher indices SinValor.
template <typename T>
void VaciarFilasAsig(T* tabla, int registros) {
  for (int i = 0; i < registros; ++i) {
    T& a = tabla[i];
    std::memset(&a, 0, sizeof a);
    a.Id = SinValor;
    a.IndNombreAsig = SinValor;
    for (int& indice : a.IndPR) indice = SinValor;
  }
}

// Every occupancy cell of every teacher, group (both layers) and room (ten
// layers): only the prepared slices hold anything else than free cells.
void VaciarTodaOcupacion() {
  for (TOcupaciones* o : {&OcupacionGrupos, &OcupacionProfesores, &OcupacionAulas})
    if (o->bloque) std::fill_n(o->bloque, static_cast<size_t>(o->preparados) * o->celdas, CeldaLibre);
}

}  // namespace

void LiberarConexion(TConexion& conexion) {
  LiberarArreglo(conexion.Miembros);
  LiberarArreglo(conexion.Rejilla);
}

int CrearTablas() {
  bool bien = Reservar(LineasAsig, MaxLineasAsig + RegistrosDeReserva) &&
              Reservar(Sesiones, MaxSesiones + RegistrosDeReserva) &&
              Reservar(AsigProfs, MaxAsigProf + RegistrosDeReserva) &&
              Reservar(AsigDeparts, MaxAsigDepart + RegistrosDeReserva) &&
              Reservar(NombresAsig, MaxNombresAsig + RegistrosDeReserva) &&
              ReservarRecursos(OcupacionProfesores) && ReservarRecursos(OcupacionGrupos) &&
              ReservarRecursos(OcupacionAulas) &&
              Reservar(TextosLibres, MaxTextosLibres) &&
              Reservar(ComentarioSolucion, LongComentarioGeneral) &&
              Reservar(ComentarioDatos, LongComentarioGeneral) &&
              Reservar(ComentarioEntidad, LongComentarioEntidad) &&
              Reservar(Comentarios, MaxComentarios + 2) &&
              Reservar(Conexiones, MaxConexiones + 2) &&
              Reservar(ConexionesCopia, MaxConexiones + 2);
  if (!bien) {
    LiberarTablas();
    return 0;
  }
  FijarRejillaPorDefecto();
  VaciarDatos();
  return 1;
}

void LiberarTablas() {
  Liberar(LineasAsig);
  Liberar(Sesiones);
  Liberar(AsigProfs);
  Liberar(AsigDeparts);
  Liberar(NombresAsig);
  LiberarRecursos(OcupacionProfesores);
  LiberarRecursos(OcupacionGrupos);
  LiberarRecursos(OcupacionAulas);
  Liberar(TextosLibres);
  Liberar(ComentarioSolucion);
  Liberar(ComentarioDatos);
  Liberar(ComentarioEntidad);
  Liberar(Comentarios);
  LiberarConexiones(Conexiones);
  LiberarConexiones(ConexionesCopia);
  Liberar(Conexiones);
  Liberar(ConexionesCopia);
  LiberarArreglo(LineasAux);  // the derived line records that data preparation made
}

namespace {

// VaciarDatos without the occupancy, which is solution data as well.
void VaciarDatosSinOcupacion() {
  for (int i = 0; i < MaxNombresAsig + RegistrosDeReserva; ++i) {
    std::memset(&NombresAsig[i], 0, sizeof(TNombreAsig));
    NombresAsig[i].Id = SinValor;
  }

  VaciarRecursos(Profesores, MaxProfesores);
  VaciarRecursos(Grupos, MaxGrupos);
  VaciarRecursos(Aulas, MaxAulas);

  VaciarFilasAsig(AsigProfs, MaxAsigProf + RegistrosDeReserva);
  VaciarFilasAsig(AsigDeparts, MaxAsigDepart + RegistrosDeReserva);

  for (int i = 0; i < MaxLineasAsig + RegistrosDeReserva; ++i) {
    TLineaAsig& l = LineasAsig[i];
    std::memset(&l, 0, sizeof l);
    l.Id = SinValor;
    l.IndNombreAsig = l.IndGrupo = l.IndProfesor = l.IndAula = l.IndActividad = SinValor;
    l.NCON = l.NCONFLEX = l.NIVELCON = SinValor;
    std::memset(l.Cuadro, '.', sizeof l.Cuadro);
  }

  std::memset(ComentarioDatos, 0, LongComentarioGeneral);
  std::memset(ComentarioSolucion, 0, LongComentarioGeneral);
  for (int i = 0; i < MaxComentarios + 2; ++i) {
    std::memset(&Comentarios[i], 0, sizeof(TComentario));
    Comentarios[i].Entidad = SinValor;
  }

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

}  // namespace

void VaciarDatos() {
  if (!NombresAsig) return;  // before CrearTablas or after LiberarTablas
  VaciarDatosSinOcupacion();
  VaciarTodaOcupacion();
}

void VaciarDocumento(int conTextos) {
  if (!NombresAsig) return;  // before CrearTablas or after LiberarTablas
  // VaciarSolucion clears the occupancy: clearing it here too would write
  // the 15 MB of occupancy buffers twice.
  VaciarDatosSinOcupacion();
  VaciarSolucion(conTextos);
}

void PrepararOcupaciones() {
  Preparar(OcupacionGrupos, NumGrupos);
  Preparar(OcupacionProfesores, NumProfesores);
  Preparar(OcupacionAulas, NumAulas);
}

int* PrepararOcupacion(TRecurso* r) {
  TOcupaciones* o = OcupacionesDe(r);
  if (!o) return r ? r->Ocupacion : nullptr;
  Preparar(*o, static_cast<int>(r - o->tabla) + 1);
  return r->Ocupacion;
}

void VaciarSolucion(int conTextos) {
  if (!Sesiones) return;  // before CrearTablas or after LiberarTablas
  VaciarTodaOcupacion();
  PrepararOcupaciones();

  for (int i = 0; i < MaxSesiones; ++i) {
    TSesion& s = Sesiones[i];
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
  UltimaSesion = 0;

  for (int i = 0; i < MaxAsigProf + RegistrosDeReserva; ++i)
    std::memset(AsigProfs[i].Usos, 0, sizeof AsigProfs[i].Usos);

  if (conTextos != 0) {
    for (int i = 0; i < MaxTextosLibres; ++i) {
      TTextoLibre& t = TextosLibres[i];
      std::memset(&t, 0, sizeof t);
      t.Profesor = t.Grupo = t.Aula = SinValor;
      t.Celda = -1;
    }
  }

  VaciarLineasAux();
  SesionEditada = TextoEditado = SesionActual = TextoActual = -1;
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
