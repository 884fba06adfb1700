#pragma once
// The process-wide tables of the timetable in memory, their counters, their
// lifecycle (allocated once, emptied many times, released at shut-down) and
// the bounded accessors through which most code reaches a record.

#include <cstddef>
#include <cstdint>

#include "model/records.h"

namespace model {

// --- Tables ---------------------------------------------------------------
// Each pointer holds its capacity (plus RegistrosDeReserva where noted) from
// CrearTablas to LiberarTablas. A record of NombresAsig, LineasAsig, Grupos,
// Profesores, Aulas, AsigProfs and AsigDeparts is in use when its Id is not
// SinValor; the counts are high-water marks, so loops test the Id.
// Emptying these tables (and Sesiones, TextosLibres and Comentarios) writes
// no free records: a record not written since reads as one, so allocating
// and emptying them costs the pages used, not the capacity (tables.cpp).
extern TNombreAsig* NombresAsig;  // MaxNombresAsig + 5
extern TLineaAsig* LineasAsig;    // MaxLineasAsig + 5
extern TLineaAux* LineasAux;      // allocated by data preparation (new[] of MaxLineasAsig + 5)
extern TSesion* Sesiones;         // MaxSesiones + 5
extern TRecurso* Grupos;          // MaxGrupos
extern TRecurso* Profesores;      // MaxProfesores
extern TRecurso* Aulas;           // MaxAulas
extern TAsigProf* AsigProfs;      // MaxAsigProf + 5
extern TAsigDepart* AsigDeparts;  // MaxAsigDepart + 5
extern TTextoLibre* TextosLibres;  // MaxTextosLibres
extern TConexion* Conexiones;      // MaxConexiones + 2, index = connection number
extern TConexion* ConexionesCopia;  // MaxConexiones + 2
extern TComentario* Comentarios;    // MaxComentarios + 2

extern int NumNombresAsig;
extern int NumLineasAsig;
extern int UltimaSesion;  // index of the last session in use (loops run 0..UltimaSesion)
extern int NumGrupos;
extern int NumProfesores;
extern int NumAulas;
extern int NumAsigProf;
extern int NumAsigDepart;
extern int NumTextosLibres;  // recounted when the document is saved

// Comment buffers.
extern char* ComentarioEntidad;   // LongComentarioEntidad bytes
extern char* ComentarioSolucion;  // LongComentarioGeneral bytes
extern char* ComentarioDatos;     // LongComentarioGeneral bytes

// Default colours of connections and subject names (0x00BBGGRR).
inline constexpr int NumColoresPaleta = 23;
extern int PaletaColores[NumColoresPaleta];

// Time frames used by some group (set by data preparation).
extern uint8_t MarcoEnUso[NumMarcos];
// Sessions exist; the solution changed since it was last saved.
extern uint8_t HaySolucion;
extern uint8_t SolucionModificada;

// --- State of the timetable views and the data-entry frame ----------------
// The session or free text being edited and the one shown in the session
// information panel (-1 none); VaciarSolucion resets them.
extern int SesionEditada;
extern int TextoEditado;
extern int SesionActual;
extern int TextoActual;
// What a timetable view holds for pasting: a session (-1 none) and a free text.
extern int SesionCopiada;
extern TTextoLibre TextoCopiado;
// The time frame whose occupancy layer the timetable view shows.
extern int MarcoMostrado;
// Row number N of each teacher, group and room in its working table.
extern int FilaProfesor[MaxProfesores];
extern int FilaGrupo[MaxGrupos];
extern int FilaAula[MaxAulas];
// 1-based row of each subject name and teacher-subject row in its working
// table, 0 when not met.
extern int FilaNombreAsig[MaxNombresAsig];
extern int FilaAsigProf[MaxAsigProf];
// Data-entry frame flags: the current tab must be committed; the data must
// be validated again.
extern int32_t CambiosSinConfirmar;
extern int32_t DatosSinValidar;

// --- Lifecycle --------------------------------------------------------------
// Allocates every table and buffer, sets the grid defaults and empties the
// data. 1 on success; on an allocation failure releases what exists and
// returns 0 without a message.
int CrearTablas();
// Frees every table and buffer of CrearTablas (connection lists and grids included).
void LiberarTablas();
// Empties the data (names, resources, lines, teacher- and department-subject
// rows, comments, connections, counts), keeping the allocations. Sessions and
// free texts are left to VaciarSolucion.
void VaciarDatos();
// Removes the whole solution: occupancy, sessions, UltimaSesion, the use
// counters of the teacher-subject rows, the free texts when conTextos is not
// 0, the derived line data and the selection.
void VaciarSolucion(int conTextos);
// VaciarDatos and VaciarSolucion(conTextos) together, as a document is
// replaced: the occupancy is cleared once.
void VaciarDocumento(int conTextos);
// A document has taken the place of the one open (opened, or new): the
// occupancy slices of resources it does not count go back to the system,
// and the storage steps keep between calls is sized to it
// (platform::fitKeptMemory, by the bytes of its records in use).
void AjustarMemoriaAlDocumento();
// The occupancy of a teacher, group or room is allocated with its table but
// written only once the resource is prepared: until then its Ocupacion points
// at shared read-only free cells, so reading it gives free cells and the
// resources never used cost no memory and no clearing. Every write to an
// occupancy goes through a prepared record. Emptying the data keeps the
// slices of the resources it counted; the records after them read the
// shared free cells again until they are prepared anew.
// Prepares every resource below NumGrupos, NumProfesores and NumAulas
// (VaciarSolucion does it too).
void PrepararOcupaciones();
// Prepares resource record r of Grupos, Profesores or Aulas (with every
// record below it); its Ocupacion, now its own. Other pointers are given
// back as they are.
namespace detalle {
// The shared free cells of the records not prepared (null until made).
extern const int* OcupacionLibre;
int* PrepararOcupacionNueva(TRecurso* r);
}  // namespace detalle
inline int* PrepararOcupacion(TRecurso* r) {
  // Every writer of an occupancy asks first, and a record that points at
  // cells of its own (only a prepared one does) is the usual answer.
  if (r && r->Ocupacion && r->Ocupacion != detalle::OcupacionLibre) return r->Ocupacion;
  return detalle::PrepararOcupacionNueva(r);
}
// Whether the n occupancy cells from `celdas` are all free (CeldaLibre).
bool CeldasLibres(const int* celdas, std::size_t n);
// Makes the n occupancy cells from `celdas` free, writing only the blocks
// of them that hold a taken cell: a school at the format's limits has
// 15.5 MB of occupancy, mostly free (a room's ten layers of a week, of
// which a school mostly uses the first), that every rebuild frees twice.
void LiberarCeldas(int* celdas, std::size_t n);
// Pages of the record tables that emptying has dropped (given back their
// free records) since the process started. Emptying drops only the pages
// after the counted records that were written since they were last emptied,
// so that emptying after a small document costs what that document used.
size_t PaginasDevueltas();
// Zeroes the use counters of teacher-subject rows [0, filas). Only the rows
// that count something are written: a row never written costs nothing.
void VaciarUsosAsigProf(int filas);
// Makes a line record free as an emptied table holds it: every byte zero,
// the identifier, indexes and connection numbers SinValor and the
// availability grid all free cells ('.').
void LiberarLinea(TLineaAsig& linea);
// Zero-fills LineasAux when it exists.
void VaciarLineasAux();
// Frees the member list and grid of a connection header.
void LiberarConexion(TConexion& conexion);

// --- Accessors --------------------------------------------------------------
// Each gives null for an index outside the table's capacity (negative ones
// included).
inline TLineaAsig* AccederLineaAsig(int i) {
  return static_cast<unsigned>(i) < static_cast<unsigned>(MaxLineasAsig) ? LineasAsig + i : nullptr;
}
inline TSesion* AccederSesion(int i) {
  return static_cast<unsigned>(i) < static_cast<unsigned>(MaxSesiones) ? Sesiones + i : nullptr;
}
inline TLineaAux* AccederLineaAux(int i) {
  return LineasAux && static_cast<unsigned>(i) < static_cast<unsigned>(MaxLineasAsig) ? LineasAux + i
                                                                                       : nullptr;
}
inline TTextoLibre* AccederTextoLibre(int i) {
  return static_cast<unsigned>(i) < static_cast<unsigned>(MaxTextosLibres) ? TextosLibres + i : nullptr;
}
// Cell (fila, columna) of the grid of a connection; fila = Filas is the
// summary row. Null without a grid or outside it.
inline TCeldaConexion* AccederCeldaConexion(int conexion, int fila, int columna) {
  if (!Conexiones || static_cast<unsigned>(conexion) >= static_cast<unsigned>(MaxConexiones)) return nullptr;
  const TConexion& c = Conexiones[conexion];
  if (!c.Rejilla || fila < 0 || fila > c.Filas || columna < 0 || columna >= c.Columnas) return nullptr;
  return c.Rejilla + fila * c.Columnas + columna;
}

// --- Effective entities of a session member -------------------------------
// Reassigned entity, else own entity, else the one chosen for an
// indeterminate teacher or a several-room session; -1 when none.
inline int ObtenerGrupoSesion(const TSesion& s) {
  if (IndiceValido(s.GrupoReasignado)) return s.GrupoReasignado;
  if (IndiceValido(s.Grupo)) return s.Grupo;
  return -1;
}
inline int ObtenerProfesorSesion(const TSesion& s) {
  if (IndiceValido(s.ProfesorReasignado)) return s.ProfesorReasignado;
  if (IndiceValido(s.Profesor)) return s.Profesor;
  if (s.Profesor == Variable && IndiceValido(s.ProfesorElegido)) return s.ProfesorElegido;
  return -1;
}
// A member of an indeterminate-teacher line with no teacher chosen and none
// given by the panel's reassignment: no placement keeps it (the rebuild
// takes its ring off, placing by hand refuses the ring).
inline bool FaltaProfesor(const TSesion& s) {
  return s.Profesor == Variable && !IndiceValido(s.ProfesorElegido) && !IndiceValido(s.ProfesorReasignado);
}
inline int ObtenerAulaSesion(const TSesion& s) {
  if (IndiceValido(s.AulaReasignada)) return s.AulaReasignada;
  if (IndiceValido(s.Aula)) return s.Aula;
  if (s.Aula == Variable && IndiceValido(s.AulaElegida)) return s.AulaElegida;
  return -1;
}

// --- Rings ----------------------------------------------------------------
// The anchor of the ring of s: the member with a valid line and the smallest
// DesplBloque + Ordinal (first met on ties, 1000 or more never wins; s when
// none qualifies); -1 for s < 0.
int BuscarPrimerMiembro(int s);
// The last member with a valid line met walking the ring from s before it
// comes back to s (s when none); -1 for s < 0.
int BuscarUltimoMiembro(int s);

// The default colour of connection (or subject name) n.
inline int ObtenerColorConexion(int n) {
  int k = n % NumColoresPaleta;
  return PaletaColores[k < 0 ? k + NumColoresPaleta : k];
}

}  // namespace model
