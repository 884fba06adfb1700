#include "model/tables.h"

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

// The occupancy buffers of each resource table: one block per table, each
// record pointing at its own slice.
int* OcupacionGrupos = nullptr;
int* OcupacionProfesores = nullptr;
int* OcupacionAulas = nullptr;

constexpr int CeldasOcupacionGrupo = NumMarcos * CeldasPorCapa;
constexpr int CeldasOcupacionProfesor = NumMarcos * CeldasPorCapa;
constexpr int CeldasOcupacionAula = NumCapasAula * CeldasPorCapa;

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

bool ReservarRecursos(TRecurso*& tabla, int*& bloque, int registros, int celdasPorRegistro) {
  if (!Reservar(tabla, registros) || !Reservar(bloque, registros * celdasPorRegistro)) return false;
  for (int i = 0; i < registros; ++i) tabla[i].Ocupacion = bloque + i * celdasPorRegistro;
  return true;
}

void LiberarRecursos(TRecurso*& tabla, int*& bloque) {
  Liberar(tabla);
  Liberar(bloque);
}

void LiberarConexiones(TConexion* tabla) {
  if (!tabla) return;
  for (int n = 0; n < MaxConexiones + 2; ++n) LiberarConexion(tabla[n]);
}

void VaciarOcupacion(int* bloque, int celdas) {
  if (!bloque) return;
  for (int i = 0; i < celdas; ++i) bloque[i] = CeldaLibre;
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

// Every occupancy cell of every teacher, group (both layers) and room (ten layers).
void VaciarTodaOcupacion() {
  VaciarOcupacion(OcupacionProfesores, MaxProfesores * CeldasOcupacionProfesor);
  VaciarOcupacion(OcupacionGrupos, MaxGrupos * CeldasOcupacionGrupo);
  VaciarOcupacion(OcupacionAulas, MaxAulas * CeldasOcupacionAula);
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
              ReservarRecursos(Profesores, OcupacionProfesores, MaxProfesores, CeldasOcupacionProfesor) &&
              ReservarRecursos(Grupos, OcupacionGrupos, MaxGrupos, CeldasOcupacionGrupo) &&
              ReservarRecursos(Aulas, OcupacionAulas, MaxAulas, CeldasOcupacionAula) &&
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
  LiberarRecursos(Profesores, OcupacionProfesores);
  LiberarRecursos(Grupos, OcupacionGrupos);
  LiberarRecursos(Aulas, OcupacionAulas);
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

void VaciarSolucion(int conTextos) {
  if (!Sesiones) return;  // before CrearTablas or after LiberarTablas
  VaciarTodaOcupacion();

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
