/*
 * Carries out the manual edits on a timetable grid: finding the session in a teacher's, group's or
 * room's cell, toggling or spreading its fixed and marked flags, taking it off, and searching for
 * sessions by the texts in the Busca buffers. Cells are read through each entity's Ocupacion at
 * the shown frame, and every flag change walks the whole ring of connected sessions so its members
 * stay alike. It also keeps the Usos counters of teacher-subject rows, counting a line and chosen
 * teacher once however many ring members ask, and checks a session or copied text against
 * prohibited and unwanted cells.
 */
#include "model/manual_edit.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/availability.h"
#include "model/lookups.h"
#include "model/ring_compare.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/text_utils.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "services/translation.h"

namespace model {

// The search texts read by ValidarNombresSesion and Coincide; an empty one sets no condition.
char BuscaAsig[LongBusca];
char BuscaProf[LongBusca];
char BuscaGrupo[LongBusca];
char BuscaAula[LongBusca];
char BuscaSesion[LongBusca];
char BuscaTipo[LongBusca];
// Receives the text shown for a search: the cell text of the session found, or the translated
// unknown-session text.
char TextoSesionBuscada[LongTextoSesionBuscada];

namespace {

// The capacity of a timetable table (the three share one).
constexpr int CapacidadRecursos = MaxProfesores;
static_assert(MaxGrupos == MaxProfesores && MaxAulas == MaxProfesores);

// Null unless tabla is one of the three timetable tables, entidad lies inside the shared capacity
// (the unsigned cast also rejects negatives) and the entity has an occupancy grid.
const TRecurso* Entidad(const TRecurso* tabla, int entidad) {
  if (!tabla || (tabla != Profesores && tabla != Grupos && tabla != Aulas)) return nullptr;
  if (static_cast<unsigned>(entidad) >= static_cast<unsigned>(CapacidadRecursos)) return nullptr;
  const TRecurso* r = tabla + entidad;
  return r->Ocupacion ? r : nullptr;
}

inline bool SesionEnUso(int s) { return s >= 0 && s <= UltimaSesion && AccederSesion(s); }

void CopiarTexto(char* destino, size_t ancho, const std::string& texto) {
  // strncpy leaves a text of ancho - 1 characters or more unterminated, hence the explicit NUL at
  // the end.
  std::strncpy(destino, texto.c_str(), ancho - 1);
  destino[ancho - 1] = 0;
}

// Every member of the ring of s gets Estado := (Estado AND locked) OR bits.
void FijarEstadoAnillo(int s, uint8_t bits) {
  // Only SesBloqueada survives from each member's old state; every other bit comes from bits, e.g.
  // bits 0 clears fixed and marked on the whole ring.
  RecorrerAnillo(s, [&](int m) {
    Sesiones[m].Estado = static_cast<uint8_t>((Sesiones[m].Estado & SesBloqueada) | bits);
    return true;
  });
}

void AlternarBandera(int s, uint8_t primero, uint8_t bandera) {
  if (!SesionEnUso(s)) return;
  // The two flags exclude each other: when s carries primero, every member loses it before bandera
  // is toggled, so fixing a marked session unmarks it.
  if (Sesiones[s].Estado & primero)
    RecorrerAnillo(s, [&](int m) {
      Sesiones[m].Estado ^= primero;
      return true;
    });
  RecorrerAnillo(s, [&](int m) {
    Sesiones[m].Estado ^= bandera;
    return true;
  });
}

void FijarEntidad(const TRecurso* tabla, int entidad, int dia, int franja, uint8_t bandera) {
  int s = SesionEnCelda(tabla, entidad, dia, franja);
  if (s < 0) return;
  // The flag as the clicked session holds it decides the outcome for every session in the entity's
  // grid, e.g. FijarTodo on a fixed session fixes all of them; every other flag but the lock is
  // cleared.
  const uint8_t bits = Sesiones[s].Estado & bandera;
  const TRecurso* r = Entidad(tabla, entidad);
  // Both layers are walked, so sessions of either frame are set; a ring met in several cells is
  // simply set again. r is not null here, since SesionEnCelda found a session through it.
  for (int capa = 0; capa < 2; ++capa)
    for (int c = 0; c < CeldasPorCapa; ++c) {
      int v = r->Ocupacion[capa * CeldasPorCapa + c];
      if (SesionEnUso(v)) FijarEstadoAnillo(v, bits);
    }
}

// --- Use counters ---

// Whether session x uses a chosen teacher for an indeterminate one (a
// reassigned teacher takes its place).
inline bool UsaProfesorElegido(const TSesion& x) {
  // A Profesor at or above Variable marks an indeterminate teacher; a valid reassigned teacher
  // means the chosen one is not the one in use.
  return x.Profesor >= Variable && IndiceValido(x.ProfesorElegido) && !IndiceValido(x.ProfesorReasignado) &&
         LineaDeSesionValida(x.Linea);
}

// The counter of s's row for its chosen teacher; null when there is none.
uint8_t* ContadorUso(const TSesion& x) {
  // The counter is the Usos slot at the chosen teacher's position in the row's IndPR; a row out of
  // range, freed or not listing that teacher gives none.
  if (!UsaProfesorElegido(x) || x.FilaAsigProf < 0 || x.FilaAsigProf >= MaxAsigProf || !AsigProfs) return nullptr;
  TAsigProf& fila = AsigProfs[x.FilaAsigProf];
  if (fila.Id == SinValor) return nullptr;
  for (int k = 0; k < MaxProfesAsig; ++k)
    if (fila.IndPR[k] == x.ProfesorElegido) return &fila.Usos[k];
  return nullptr;
}

inline bool MismoUso(const TSesion& a, const TSesion& b) {
  return a.Linea == b.Linea && a.ProfesorElegido == b.ProfesorElegido && UsaProfesorElegido(b);
}

// Whether s is the member that stands for its ring's (line, teacher): the
// first such member met walking from the ring's anchor. Calls made for
// every member of a ring therefore count once.
bool RepresentaAnillo(int s) {
  const TSesion& x = Sesiones[s];
  int representante = -1;
  // The walk starts at the ring's first member and stops at the first member with the same line
  // and chosen teacher, so only one member of a ring answers true.
  RecorrerAnillo(BuscarPrimerMiembro(s), [&](int m) {
    if (MismoUso(x, Sesiones[m])) representante = m;
    return representante < 0;
  });
  return representante == s;
}

// Whether a placed session outside the ring of s uses the same line and
// chosen teacher.
bool OtroAnilloUsa(int s) {
  const TSesion& x = Sesiones[s];
  // The ring is captured once so the scan over all sessions can leave its own members out.
  const AnilloConocido anillo(s);
  for (int i = 0; i <= UltimaSesion; ++i)
    if (Sesiones[i].Celda != NoColocada && MismoUso(x, Sesiones[i]) && !anillo.Contiene(i)) return true;
  return false;
}

// --- Finding sessions ---

void MostrarError(const std::string& texto) {
  platform::ui().messageBox(texto, shell::TituloAtencion, platform::MessageIcon::Error, platform::Buttons::Ok);
}

int BuscarRecurso(const TRecurso* tabla, int* cuenta, const char* abrev) {
  // An empty text gives SinValor at once, which the callers read as no condition.
  if (!abrev[0]) return SinValor;
  // BuscarPorAbrev bounds its scan by this count, so it must point at the searched table's count;
  // ValidarNombresSesion sets it back to null afterwards.
  NumTablaBusqueda = cuenta;
  return BuscarPorAbrev(tabla, abrev, -1);
}

bool ProfesorEnFila(int fila, int prof) {
  // A row outside the table, or 1000 or more, cannot be checked and so admits any teacher.
  if (fila < 0 || fila >= MaxAsigProf || fila >= 1000) return true;
  for (int k = 0; k < MaxProfesAsig; ++k)
    if (AsigProfs[fila].IndPR[k] == prof) return true;
  return false;
}

// Session q fits the search when it has the subject, and the group, teacher and room where given;
// an indeterminate teacher fits when its row lists prof, an indeterminate room when the line's
// first room text matches BuscaAula as a pattern.
bool Coincide(const TSesion& q, int asig, int grupo, int prof, int aula, int longitud) {
  if (q.NombreAsig != asig) return false;
  if (grupo != SinValor && q.Grupo != grupo) return false;
  const TLineaAsig* linea = LineaDeSesionValida(q.Linea) ? AccederLineaAsig(q.Linea) : nullptr;
  if (prof != SinValor) {
    if (q.Profesor == Variable) {
      if (linea && q.FilaAsigProf < 1000 && !ProfesorEnFila(q.FilaAsigProf, prof)) return false;
    } else if (q.Profesor != prof) {
      return false;
    }
  }
  if (aula != SinValor) {
    if (q.Aula == Variable) {
      if (linea && !CompararComodin(linea->AULA[0], BuscaAula, 0)) return false;
    } else if (q.Aula != aula) {
      return false;
    }
  }
  // A typed length is tested only on an unsplit first part, against NumPartes times 2 -
  // MediasHoras cells, e.g. NumPartes 2 gives 4 when MediasHoras is 0 and 2 when it is 1.
  if (!q.Separada && BuscaSesion[0] && q.Ordinal == 0 && (2 - MediasHoras) * q.NumPartes != longitud)
    return false;
  // An empty BuscaTipo admits any type; otherwise its first character must equal the session's
  // Tipo.
  return !BuscaTipo[0] || BuscaTipo[0] == q.Tipo;
}

// An entity's grid with its codes written over it; false without a
// concrete entity (the grid is then left alone).
bool CuadroEntidad(const TRecurso* tabla, int i, char* cuadro) {
  if (!tabla || i < 0 || !IndiceValido(i) || i >= CapacidadRecursos) return false;
  std::memcpy(cuadro, tabla[i].Cuadro, CeldasPorCapa);
  // The preference codes are expanded into the copy so CeldaProhibida and CeldaNoDeseada see them;
  // the entity's own Cuadro is left as it is.
  ExpandirCodigosPref(cuadro, tabla[i].CodigosPref, 1);
  return true;
}

inline int PrimerValido(int a, int b, int c = SinValor) {
  // The first valid index among a, b and c, or -1, e.g. a reassigned group before the session's
  // own group.
  return IndiceValido(a) ? a : IndiceValido(b) ? b : IndiceValido(c) ? c : -1;
}

int NConDe(int i) {
  const TSesion& x = Sesiones[i];
  // A session with a valid line takes the line's NCON, otherwise its own NCon.
  return LineaDeSesionValida(x.Linea) ? LineasAsig[x.Linea].NCON : x.NCon;
}

}  // namespace

void LimpiarTextoLibre(TTextoLibre& t) {
  // Zeroing clears the text lines; Celda -1 and SinValor owners then mark the record free for
  // TextoEnUso and ReservarTextoLibre.
  std::memset(static_cast<void*>(&t), 0, sizeof t);
  t.Celda = -1;
  t.Profesor = t.Grupo = t.Aula = SinValor;
}

int SesionEnCelda(const TRecurso* tabla, int entidad, int dia, int franja) {
  const TRecurso* r = Entidad(tabla, entidad);
  // A negative day, a slot beyond 2 * NumHoras or a shown frame outside the frames gives -1, as
  // does an entity Entidad rejects.
  if (!r || dia < 0 || franja < 0 || franja >= 2 * NumHoras || MarcoMostrado < 0 || MarcoMostrado >= NumMarcos)
    return -1;
  int celda = CeldaDeDiaFranja(dia, franja);
  if (celda >= CeldasPorCapa) return -1;
  // Ocupacion holds CeldasPorCapa cells per frame, so cell c of frame 1 sits at CeldasPorCapa + c.
  int s = r->Ocupacion[MarcoMostrado * CeldasPorCapa + celda];
  return SesionEnUso(s) ? s : -1;
}

void AlternarFija(const TRecurso* tabla, int entidad, int dia, int franja) {
  AlternarBandera(SesionEnCelda(tabla, entidad, dia, franja), SesMarcada, SesFija);
}

void AlternarMarcada(const TRecurso* tabla, int entidad, int dia, int franja) {
  AlternarBandera(SesionEnCelda(tabla, entidad, dia, franja), SesFija, SesMarcada);
}

void FijarTodo(const TRecurso* tabla, int entidad, int dia, int franja) {
  FijarEntidad(tabla, entidad, dia, franja, SesFija);
}

void MarcarTodo(const TRecurso* tabla, int entidad, int dia, int franja) {
  FijarEntidad(tabla, entidad, dia, franja, SesMarcada);
}

void FijarHorario(const TRecurso* tabla, int entidad, int dia, int franja) {
  // The clicked session's fixed bit is applied to every placed session, so one click fixes or
  // unfixes the whole timetable and clears every other flag but the lock.
  int s = SesionEnCelda(tabla, entidad, dia, franja);
  if (s < 0) return;
  const uint8_t bits = Sesiones[s].Estado & SesFija;
  for (int i = 0; i <= UltimaSesion; ++i)
    if (Sesiones[i].Celda != NoColocada)
      Sesiones[i].Estado = static_cast<uint8_t>((Sesiones[i].Estado & SesBloqueada) | bits);
}

void QuitarSesionCelda(const TRecurso* tabla, int entidad, int dia, int franja, int s) {
  // A negative s makes the cell choose the session; otherwise the given session is taken off
  // directly.
  if (s < 0) s = SesionEnCelda(tabla, entidad, dia, franja);
  if (SesionEnUso(s)) {
    SolucionModificada = 1;
    // Each member gets its own flags back: a ring whose members differ (a
    // rebuild may join members fixed apart) must not take one member's
    // flags for all, or a refused drag that puts the ring back would fix
    // or mark members the user never did.
    std::vector<std::pair<int, uint8_t>> estados;
    RecorrerAnillo(s, [&](int m) {
      estados.emplace_back(m, Sesiones[m].Estado);
      return true;
    });
    // After the ring leaves the grid, each member gets its saved flags, drops its chosen room and
    // has its teacher use counted down.
    QuitarSesion(s);
    for (const auto& [m, estado] : estados) {
      Sesiones[m].AulaElegida = SinValor;
      Sesiones[m].Estado = estado;
      DescontarUsoAsigProf(m);
    }
    return;
  }
  // With no session in the cell, the entity's free text there, if any, is cleared instead.
  int t = BuscarTextoLibre(dia, franja, tabla, entidad);
  if (t >= 0) LimpiarTextoLibre(TextosLibres[t]);
}

void ContarUsoAsigProf(int s) {
  // Only placed sessions count up; DescontarUsoAsigProf has no such check, so it can run after the
  // ring is taken off, as QuitarSesionCelda does.
  if (!SesionEnUso(s) || Sesiones[s].Celda == NoColocada) return;
  uint8_t* contador = ContadorUso(Sesiones[s]);
  // The count rises once per line and chosen teacher: only the representative member counts, and
  // not while another placed ring uses the same pair. It stops at 255.
  if (!contador || !RepresentaAnillo(s) || OtroAnilloUsa(s)) return;
  if (*contador < 255) ++*contador;
}

void DescontarUsoAsigProf(int s) {
  if (!SesionEnUso(s)) return;
  uint8_t* contador = ContadorUso(Sesiones[s]);
  if (!contador || !RepresentaAnillo(s) || OtroAnilloUsa(s)) return;
  // Stops at 0 rather than wrapping round.
  if (*contador > 0) --*contador;
}

namespace {

// Whether y keeps the teacher-subject row of a later session of its line
// with the same chosen teacher: the first such placed session counts the
// teacher (one whose teacher is reassigned counts nothing).
inline bool LlevaFilaDeLinea(const TSesion& y) { return y.Celda != NoColocada && !IndiceValido(y.ProfesorReasignado); }

// AsignarFilaAsigProf for s, where anterior is the first session before s
// that LlevaFilaDeLinea for s's line and chosen teacher (-1 when none).
void AsignarFila(int s, int anterior) {
  // With an earlier session of the same line and teacher the row is copied and nothing is counted,
  // since that earlier session counted it.
  TSesion& x = Sesiones[s];
  if (anterior >= 0) {
    x.FilaAsigProf = Sesiones[anterior].FilaAsigProf;
    return;
  }
  const TLineaAsig& l = LineasAsig[x.Linea];
  // A row is searched only for a line whose teacher text is exactly "*" and whose group is a valid
  // index.
  if (std::strcmp(l.PROF, "*") != 0 || !IndiceValido(l.IndGrupo) || l.IndGrupo >= MaxGrupos) return;
  const TRecurso& g = Grupos[l.IndGrupo];
  for (int f = 0; f < NumAsigProf && f < MaxAsigProf; ++f) {
    TAsigProf& fila = AsigProfs[f];
    if (fila.Id == SinValor || fila.IndNombreAsig != l.IndNombreAsig) continue;
    // A row must match the line's subject and the group's NIVEL (5 characters) and CURSO (3
    // characters).
    if (std::strncmp(fila.NIVEL, NivelGrupo(g), 5) != 0 || std::strncmp(fila.CURSO, CursoGrupo(g), 3) != 0) continue;
    // The first matching row is taken; its Usos slot rises only when the chosen teacher is valid
    // and listed in it.
    x.FilaAsigProf = f;
    if (!IndiceValido(x.ProfesorElegido)) return;
    for (int k = 0; k < MaxProfesAsig; ++k)
      if (fila.IndPR[k] == x.ProfesorElegido) {
        if (fila.Usos[k] < 255) ++fila.Usos[k];
        break;
      }
    return;
  }
}

// Whether AsignarFilaAsigProf gives s a row.
inline bool TomaFila(int s) {
  // A placed session of a valid line with no reassigned teacher and no valid teacher of its own,
  // that is, an indeterminate one.
  const TSesion& x = Sesiones[s];
  return SesionEnUso(s) && x.Celda != NoColocada && LineaDeSesionValida(x.Linea) &&
         !IndiceValido(x.ProfesorReasignado) && !IndiceValido(x.Profesor);
}

}  // namespace

void AsignarFilaAsigProf(int s) {
  if (!TomaFila(s)) return;
  const TSesion& x = Sesiones[s];
  int anterior = -1;
  // Sessions are scanned from 0 up to s, so s copies the row of the earliest matching placed
  // session.
  for (int i = 0; i < s && anterior < 0; ++i) {
    const TSesion& y = Sesiones[i];
    if (y.Linea == x.Linea && y.ProfesorElegido == x.ProfesorElegido && LlevaFilaDeLinea(y)) anterior = i;
  }
  AsignarFila(s, anterior);
}

void RecontarUsosAsigProf() {
  // Every counter is zeroed first, so the AsignarFila calls below rebuild the counts from scratch.
  VaciarUsosAsigProf(MaxAsigProf);
  // The first session of each line and chosen teacher that keeps a row, met
  // in record order, listed by line (a line's list holds one entry for each
  // of its teachers): one pass over the sessions, where asking
  // AsignarFilaAsigProf for each would walk the sessions before it. The
  // lists' storage is kept from one recount to the next.
  thread_local std::vector<int> cabeza;                    // each line's first entry, -1
  thread_local std::vector<std::pair<int, int>> entradas;  // a session, and its line's next entry
  cabeza.assign(static_cast<size_t>(MaxLineasAsig), -1);
  entradas.clear();
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!LineaDeSesionValida(x.Linea)) continue;
    int& primera = cabeza[static_cast<size_t>(x.Linea)];
    int anterior = -1;
    // The line's list is walked for an entry with the same chosen teacher; its session is the
    // anterior AsignarFila expects.
    for (int e = primera; e >= 0 && anterior < 0;) {
      const auto [sesion, siguiente] = entradas[static_cast<size_t>(e)];
      if (Sesiones[sesion].ProfesorElegido == x.ProfesorElegido) anterior = sesion;
      e = siguiente;
    }
    if (TomaFila(s)) AsignarFila(s, anterior);
    // Only a session first for its teacher that keeps a row is pushed at the head, e.g. placed
    // sessions of one line with teachers 4, 4 and 7 leave two entries, the first and the third.
    if (anterior < 0 && LlevaFilaDeLinea(x)) {
      entradas.emplace_back(s, primera);
      primera = static_cast<int>(entradas.size()) - 1;
    }
  }
}

// Records the ring of s with its cell and, per member, its fixed and marked bits, chosen room and
// chosen teacher; an unknown session gives the record as default-built.
TAnilloGuardado GuardarAnillo(int s) {
  TAnilloGuardado g;
  if (!AccederSesion(s)) return g;
  g.sesion = s;
  g.celda = CeldaDeAnillo(s);
  RecorrerAnillo(s, [&](int m) {
    const TSesion& x = Sesiones[m];
    g.miembros.push_back(
        {m, static_cast<uint8_t>(x.Estado & (SesFija | SesMarcada)), x.AulaElegida, x.ProfesorElegido});
    return true;
  });
  return g;
}

void ReponerEstados(const TAnilloGuardado& g) {
  for (const auto& m : g.miembros)
    Sesiones[m.m].Estado = static_cast<uint8_t>((Sesiones[m.m].Estado & ~(SesFija | SesMarcada)) | m.estado);
}

// The chosen room and teacher are restored before placing, so the ring is placed with them; a ring
// that does not come back whole is taken off again and gives false. The flags are restored either
// way.
bool ReponerAnillo(const TAnilloGuardado& g) {
  if (!AccederSesion(g.sesion)) return false;
  for (const auto& m : g.miembros) {
    Sesiones[m.m].AulaElegida = m.aulaElegida;
    Sesiones[m.m].ProfesorElegido = m.profesorElegido;
  }
  bool bien = true;
  // A negative saved cell means the ring was not placed, so only its data is restored.
  if (g.celda >= 0) {
    ColocarSesion(g.sesion, g.celda);
    if (!AnilloEntero(g.sesion)) {
      QuitarSesion(g.sesion);
      bien = false;
    }
  }
  ReponerEstados(g);
  return bien;
}

int BuscarTextoLibre(int dia, int franja, const TRecurso* tabla, int entidad) {
  if (!TextosLibres) return -1;
  const int celda = CeldaDeDiaFranja(dia, franja);
  for (int t = 0; t < MaxTextosLibres; ++t) {
    const TTextoLibre& x = TextosLibres[t];
    if (x.Celda != celda) continue;
    // The owner field is chosen by table; a text matches when that field equals the entity's Id,
    // not its index.
    int duenyo = tabla == Profesores ? x.Profesor : tabla == Grupos ? x.Grupo : tabla == Aulas ? x.Aula : -1;
    const TRecurso* r = Entidad(tabla, entidad);
    if (r && r->Id != SinValor && duenyo == r->Id) return t;
  }
  return -1;
}

int ReservarTextoLibre() {
  if (!TextosLibres) return -1;
  for (int t = 0; t < MaxTextosLibres; ++t) {
    TTextoLibre& x = TextosLibres[t];
    bool vacio = true;
    // A record counts as free when its cell is -1 or all its text lines are empty; it is cleared
    // before its index is returned.
    for (int k = 0; k < LineasTextoLibre && vacio; ++k) vacio = x.TEXTO[k][0] == 0;
    if (x.Celda == -1 || vacio) {
      LimpiarTextoLibre(x);
      return t;
    }
  }
  return -1;
}

// Resolves the Busca texts to ids, stopping at the first unknown name with a message and returning
// 1. The subject is required; an empty group, teacher or room gives SinValor, a matching pattern
// Variable.
int ValidarNombresSesion(int& asig, int& grupo, int& prof, int& aula) {
  if (!BuscaAsig[0]) {
    MostrarError(shell::TextoDeMensaje("SEscriAsig", "Se debe escribir un nombre de asignatura."));
    return 1;
  }
  asig = BuscarNombreAsig(BuscaAsig, -1);
  if (asig == SinValor) {
    MostrarError(shell::TextoDeMensaje("SAsigDesc", "Asignatura desconocida."));
    return 1;
  }
  int resultado = 0;
  grupo = BuscarRecurso(Grupos, &NumGrupos, BuscaGrupo);
  if (BuscaGrupo[0] && grupo == SinValor) {
    MostrarError("Grupo desconocido.");
    resultado = 1;
  } else {
    prof = BuscarRecurso(Profesores, &NumProfesores, BuscaProf);
    if (BuscaProf[0] && prof == SinValor) {
      MostrarError(shell::TextoDeMensaje("SProfDesc", "Profesor desconocido."));
      resultado = 1;
    } else {
      aula = BuscarRecurso(Aulas, &NumAulas, BuscaAula);
      if (BuscaAula[0] && aula == SinValor) {
        MostrarError(shell::TextoDeMensaje("SAulaDesc", "Aula desconocida."));
        resultado = 1;
      }
    }
  }
  // Reset after the lookups, on every path that passed the subject check.
  NumTablaBusqueda = nullptr;
  return resultado;
}

int BuscarSesion(int desde) {
  int asig = SinValor, grupo = SinValor, prof = SinValor, aula = SinValor;
  if (ValidarNombresSesion(asig, grupo, prof, aula)) {
    // A failed validation also drops the copied session.
    SesionCopiada = -1;
    return -1;
  }
  // The length typed in BuscaSesion, read as an unsigned byte, feeds the length test in Coincide.
  const int longitud = static_cast<unsigned char>(ExtraerSesionPatron(BuscaSesion, 0));
  if (desde < 0) desde = 0;
  const int total = UltimaSesion + 1;
  int hallada = -1;
  // From 0, pass 0 looks at unplaced sessions only and pass 1 at all; a start above 0 runs pass 1
  // alone, wrapping, e.g. desde 5 of 10 sessions scans 5 to 9, then 0 to 4.
  for (int pasada = desde > 0 ? 1 : 0; pasada < 2 && hallada < 0 && total > 0; ++pasada) {
    for (int k = 0; k < total; ++k) {
      int i = (desde + k) % total;
      const TSesion& q = Sesiones[i];
      if (pasada == 0 && q.Celda != NoColocada) continue;
      if (Coincide(q, asig, grupo, prof, aula, longitud)) {
        hallada = i;
        break;
      }
    }
  }
  if (hallada < 0) {
    CopiarTexto(TextoSesionBuscada, sizeof TextoSesionBuscada, shell::TraducirTexto("SSesDesc", "Sesión desconocida"));
    platform::ui().messageBox(shell::TextoDeMensaje("SSesNoExiste", "Esta sesión no existe en los datos"),
                              shell::TituloAtencion, platform::MessageIcon::Exclamation, platform::Buttons::Ok);
    SesionCopiada = -1;
    return -1;
  }
  SesionCopiada = hallada;
  const TSesion& h = Sesiones[hallada];
  // For an unplaced indeterminate-room session, members whose teacher is the searched one take the
  // searched room as chosen; a chosen room of -1 becomes SinValor.
  if (h.Aula == Variable && h.Celda == NoColocada) {
    RecorrerAnillo(hallada, [&](int m) {
      TSesion& x = Sesiones[m];
      if (x.Profesor == prof && x.Aula == Variable) x.AulaElegida = aula;
      if (x.AulaElegida == -1) x.AulaElegida = SinValor;
      return true;
    });
  }
  return SesionCopiada;
}

int BuscarSiguienteSesion(int s) {
  if (s < 0) return s;
  if (!SesionEnUso(s)) {
    SesionCopiada = -1;
    CopiarTexto(TextoSesionBuscada, sizeof TextoSesionBuscada, shell::TraducirTexto("SSesDesc", "Sesión desconocida"));
    return -1;
  }
  const TSesion& x = Sesiones[s];
  // An indeterminate teacher is compared through the teacher chosen for it.
  const int prof = x.Profesor == Variable ? x.ProfesorElegido : x.Profesor;
  const bool conGrupo = IndiceValido(x.Grupo);
  const int total = UltimaSesion + 1;
  int hallada = -1;
  // The scan wraps from s + 1 and reaches s itself last, so a lone match gives s back.
  for (int k = 1; k <= total && hallada < 0; ++k) {
    int i = (s + k) % total;
    const TSesion& q = Sesiones[i];
    // Only first parts (Ordinal 0) of the same subject, and of the same group when s has a valid
    // one, qualify.
    if (q.NombreAsig != x.NombreAsig || (conGrupo && q.Grupo != x.Grupo) || q.Ordinal != 0) continue;
    // An indeterminate-teacher session with another chosen teacher is skipped.
    if (IndiceValido(prof) && q.Profesor == Variable && x.Profesor == q.Profesor && q.ProfesorElegido != prof)
      continue;
    hallada = i;
  }
  SesionCopiada = hallada;
  CopiarTexto(TextoSesionBuscada, sizeof TextoSesionBuscada,
              hallada < 0 ? shell::TraducirTexto("SSesDesc", "Sesión desconocida") : TextoCelda(Sesiones[hallada].Celda));
  return SesionCopiada;
}

int BuscarInicioBloque(int s) {
  if (s < 0) return s;
  // Without a session in use or a connection, s - 1 is returned, as if the block held s alone.
  if (!SesionEnUso(s)) return s - 1;
  const int conexion = NConDe(s);
  if (conexion == SinValor) return s - 1;
  int i = s - 1;
  while (i >= 0 && NConDe(i) == conexion && Sesiones[i].Celda == Sesiones[s].Celda) --i;
  return i;
}

// Checks the cells the session would cover from celda against its group, teacher, room and line. 1
// when nothing objects, else the first objection: -1 to -3 a prohibited cell of group, teacher or
// room, -7 of the line, -10 to -12 a resource preference, -13 the line's, -4 to -6 and -8 unwanted
// cells.
int ComprobarPrefSesion(int sesion, int celda) {
  if (!SesionEnUso(sesion)) return 1;
  const TSesion& x = Sesiones[sesion];
  if (!LineaDeSesionValida(x.Linea)) return 1;
  const TLineaAsig& l = LineasAsig[x.Linea];
  char linea[CeldasPorCapa];
  std::memcpy(linea, l.Cuadro, CeldasPorCapa);
  MezclarCodigosPref(linea, l.CodigosPref, 0);

  // Group, teacher and room, in that order: their records and grids.
  const TRecurso* tablas[3] = {Grupos, Profesores, Aulas};
  // Each entity is its reassigned one when valid, else its own, else the chosen teacher or room;
  // -1 means none, and that grid is skipped.
  const int entidades[3] = {PrimerValido(x.GrupoReasignado, x.Grupo),
                            PrimerValido(x.ProfesorReasignado, x.Profesor, x.ProfesorElegido),
                            PrimerValido(x.AulaReasignada, x.Aula, x.AulaElegida)};
  char cuadros[3][CeldasPorCapa];
  bool hay[3];
  for (int k = 0; k < 3; ++k) hay[k] = CuadroEntidad(tablas[k], entidades[k], cuadros[k]);

  const int u = 2 - MediasHoras;
  // The span starts DesplBloque units after celda, a unit being 2 - MediasHoras cells; its size is
  // Longitud above one unit, else the remaining parts, e.g. NumPartes 3, Ordinal 1 and MediasHoras
  // 0 give 4 cells.
  const int inicio = celda + x.DesplBloque * u;
  const int tamano = x.Longitud > u ? x.Longitud : (x.NumPartes - x.Ordinal) * u;
  auto dentro = [](int c) { return c >= 0 && c < CeldasPorCapa; };

  for (int c = inicio; c < inicio + tamano; ++c) {
    if (!dentro(c)) continue;
    for (int k = 0; k < 3; ++k)
      if (hay[k] && CeldaProhibida(cuadros[k][c])) return -1 - k;
    if (CeldaProhibida(linea[c])) return -7;
  }
  // The loop order sets priority: a prohibited cell anywhere in the span is reported before any
  // preference or unwanted cell.
  for (int c = inicio; c < inicio + tamano; ++c) {
    if (!dentro(c)) continue;
    for (int k = 0; k < 3; ++k) {
      if (!hay[k]) continue;
      const TRecurso& r = tablas[k][entidades[k]];
      if (r.Ocupacion && ComprobarPrefRecurso(r.Ocupacion, r.CodigosPref, c, CarNoDeseada) != 0) return -10 - k;
    }
  }
  // The line's preference is checked once, at the span's first cell.
  if (dentro(inicio) && ComprobarPrefLinea(sesion, l.CodigosPref, inicio, CarNoDeseada) != 0) return -13;
  for (int c = inicio; c < inicio + tamano; ++c) {
    if (!dentro(c)) continue;
    for (int k = 0; k < 3; ++k)
      if (hay[k] && CeldaNoDeseada(cuadros[k][c])) return -4 - k;
    if (CeldaNoDeseada(linea[c])) return -8;
  }
  return 1;
}

// The same prohibited and unwanted tests, with the same codes, for the owners of the copied free
// text at one cell; no line or preference check applies.
int ComprobarPrefCopiada(int celda) {
  if (celda < 0 || celda >= CeldasPorCapa) return 1;
  const TRecurso* tablas[3] = {Grupos, Profesores, Aulas};
  const int entidades[3] = {TextoCopiado.Grupo, TextoCopiado.Profesor, TextoCopiado.Aula};
  char cuadros[3][CeldasPorCapa];
  bool hay[3];
  for (int k = 0; k < 3; ++k) hay[k] = CuadroEntidad(tablas[k], entidades[k], cuadros[k]);
  for (int k = 0; k < 3; ++k)
    if (hay[k] && CeldaProhibida(cuadros[k][celda])) return -1 - k;
  for (int k = 0; k < 3; ++k)
    if (hay[k] && CeldaNoDeseada(cuadros[k][celda])) return -4 - k;
  return 1;
}

}  // namespace model
