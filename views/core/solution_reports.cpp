/*
 * Builds and refills the report tables of the solution view. A static table maps each TInforme to
 * three things: its kind text, its table component's name and a pointer to the cursor member of
 * the data module. RellenarInforme uses that table to empty one cursor and refill it through one
 * of three fillers: session lists, teacher information, or teacher and room availability. The
 * session-list filler walks the sessions, keeps those SesionEnLista accepts and writes the values
 * FilaSesion computes; the other two fillers write one row per teacher or room in use. The label
 * table and the title-sorting functions share the report bit masks and the global OrdenInformes,
 * which OrdenarInforme writes and TituloOrdenado reads.
 */
#include "views/core/solution_reports.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "database/core/data_module_core.h"
#include "model/clock_occupancy.h"
#include "model/data_preparation.h"
#include "model/manual_edit.h"
#include "model/measures.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "services/translation.h"
#include "views/core/clock_cells.h"
#include "views/core/view_summary.h"

namespace printing {

using namespace model;

namespace {

// One row of Informes: the kind text, the component's name and a pointer to the cursor member of
// TModuloDatos, so a report reaches its table without a switch.
struct TDatosInforme {
  const char* texto;
  const char* tabla;
  // A pointer to member, applied to a particular module with .* in TablaInforme.
  platform::DbfCursor database::TModuloDatos::*componente;
};

// Indexed by TInforme value, so the row order must follow the enum; slot 0 stands for
// InformeNinguno with a null member, hence NumInformes + 1 rows.
const TDatosInforme Informes[NumInformes + 1] = {
    {"", "", nullptr},
    {"sincolocar", "TablaSinColocar", &database::TModuloDatos::TablaSinColocar},
    {"colocadas", "TablaColocadas", &database::TModuloDatos::TablaColocadas},
    {"fijas", "TablaFijas", &database::TModuloDatos::TablaFijas},
    {"libres", "TablaReasig", &database::TModuloDatos::TablaReasig},
    {"marcadas", "TablaMarcadas", &database::TModuloDatos::TablaMarcadas},
    {"nopref", "TablaNoPref", &database::TModuloDatos::TablaNoPref},
    {"noprohib", "TablaNoProhib", &database::TModuloDatos::TablaNoProhib},
    {"noalter", "TablaNoAlter", &database::TModuloDatos::TablaNoAlter},
    {"infoprof", "TablaInfoProf", &database::TModuloDatos::TablaInfoProf},
    {"profdisp", "TablaProfDisp", &database::TModuloDatos::TablaProfDisp},
    {"aulasdisp", "TablaAulasDisp", &database::TModuloDatos::TablaAulasDisp},
};

// Every lookup in Informes goes through this test, so slot 0 and values past InformeAulasDisp
// never reach the null member or read past the array.
bool Valido(TInforme i) { return i > InformeNinguno && i <= InformeAulasDisp; }

// Column letters of days 0..6, used both to name the day-hour fields (CampoDiaHora) and to
// recognise them (CampoOrdenable). The report tables have at most 7 x 20 day-hour columns.
constexpr char LetrasDias[] = "LMXJVSD";
constexpr int DiasColumnas = 7, HorasColumnas = 20;

// Reads a fixed-width char area that need not end in NUL: strnlen stops at ancho, so a full field
// gives ancho chars and a shorter one stops at its first NUL.
std::string Texto(const char* area, size_t ancho) { return std::string(area, strnlen(area, ancho)); }

// The abbreviation of entity i of a table, "" unless i names a record
// inside the table (both sentinels name none).
std::string Abrev(const TRecurso* tabla, int capacidad, int i) {
  // Capacity is checked before IndiceValido and before the array read, so an index past the table
  // is never dereferenced.
  if (!tabla || i < 0 || i >= capacidad || !IndiceValido(i)) return {};
  return Texto(tabla[i].ABREV, LongAbrev);
}

// The same test as Abrev's guard; FilaSesion uses it to choose between a session's own entity and
// the one chosen at placement.
bool Entidad(int i, int capacidad) { return i >= 0 && i < capacidad && IndiceValido(i); }

// A reassignment names an entity (both sentinels, and a negative value, name none).
bool Reasignada(int i) { return i >= 0 && IndiceValido(i); }

// An absent number becomes an empty cell instead of being written as a number.
std::string Numero(int16_t n) { return n == SinValor ? std::string() : std::to_string(n); }

// Placed means the cell is neither NoColocada nor negative.
bool Colocada(const TSesion& s) { return s.Celda != NoColocada && s.Celda >= 0; }

// The field positions of a session list, resolved once per fill.
struct TCamposLista {
  // All sixteen field indexes are resolved up front, so a table lacking any of these fields fails
  // here, before a row is appended.
  explicit TCamposLista(platform::DbfCursor& t)
      : posicion(t.fieldIndexChecked("POSICION")),
        num(t.fieldIndexChecked("NUM")),
        asig(t.fieldIndexChecked("ASIG")),
        asigl(t.fieldIndexChecked("ASIGL")),
        prof(t.fieldIndexChecked("PROF")),
        profr(t.fieldIndexChecked("PROFR")),
        grup(t.fieldIndexChecked("GRUP")),
        grupr(t.fieldIndexChecked("GRUPR")),
        aula(t.fieldIndexChecked("AULA")),
        aular(t.fieldIndexChecked("AULAR")),
        sesion(t.fieldIndexChecked("SESION")),
        tipo(t.fieldIndexChecked("TIPO")),
        con(t.fieldIndexChecked("CON")),
        conflex(t.fieldIndexChecked("CONFLEX")),
        nivelcon(t.fieldIndexChecked("NIVELCON")),
        diahora(t.fieldIndexChecked("DIAHORA")) {}
  int posicion, num, asig, asigl, prof, profr, grup, grupr, aula, aular, sesion, tipo, con, conflex, nivelcon,
      diahora;
};

// Computes the whole row first, then sets every field between append and post, so each session
// gives one complete record.
void Anadir(platform::DbfCursor& t, const TCamposLista& c, int sesion, int fila, const std::string& separador) {
  const TFilaSesion f = FilaSesion(sesion, fila, separador);
  t.append();
  t.setInt(c.posicion, f.posicion);
  t.setInt(c.num, f.num);
  t.setText(c.asig, f.asig);
  t.setText(c.asigl, f.asigl);
  t.setText(c.prof, f.prof);
  t.setText(c.profr, f.profr);
  t.setText(c.grup, f.grup);
  t.setText(c.grupr, f.grupr);
  t.setText(c.aula, f.aula);
  t.setText(c.aular, f.aular);
  t.setText(c.sesion, f.sesion);
  t.setText(c.tipo, f.tipo);
  t.setText(c.con, f.con);
  t.setText(c.conflex, f.conflex);
  t.setText(c.nivelcon, f.nivelcon);
  t.setText(c.diahora, f.diahora);
  t.post();
}

// Walks sessions 0..UltimaSesion, clamped to MaxSesiones - 1 so the array is never read past its
// capacity. Only accepted sessions advance fila, so NUM runs 1..n without gaps. Example: if only
// sessions 3 and 7 qualify, they get NUM 1 and 2 and POSICION 3 and 7. Returns the number of rows
// written.
int RellenarLista(platform::DbfCursor& t, TInforme lista, const std::string& separador) {
  const TCamposLista campos(t);
  int fila = 0;
  const int ultima = std::min(UltimaSesion, MaxSesiones - 1);
  for (int i = 0; i <= ultima; ++i)
    if (SesionEnLista(i, lista)) Anadir(t, campos, i, fila++, separador);
  return fila;
}

// One row per teacher whose Id is not SinValor. NUM is the teacher index + 1, so skipped teachers
// leave gaps in NUM.
int RellenarInfoProf(platform::DbfCursor& t) {
  const int num = t.fieldIndexChecked("NUM"), prof = t.fieldIndexChecked("PROF"),
            nomprof = t.fieldIndexChecked("NOMPROF"), puestas = t.fieldIndexChecked("PUESTAS"),
            sinponer = t.fieldIndexChecked("SINPONER"), huecos = t.fieldIndexChecked("HUECOS"),
            permanen = t.fieldIndexChecked("PERMANEN"), hdispext = t.fieldIndexChecked("HDISPEXT"),
            maxmin = t.fieldIndexChecked("MAXMIN");
  int filas = 0;
  // Clamped to capacity, like the session walk.
  const int n = std::min(NumProfesores, MaxProfesores);
  for (int i = 0; i < n; ++i) {
    if (Profesores[i].Id == SinValor) continue;
    const TFilaInfoProf f = FilaInfoProf(i);
    t.append();
    t.setInt(num, f.num);
    t.setText(prof, f.prof);
    t.setText(nomprof, f.nomprof);
    t.setFloat(puestas, f.puestas);
    t.setFloat(sinponer, f.sinponer);
    t.setFloat(huecos, f.huecos);
    t.setFloat(permanen, f.permanen);
    t.setFloat(hdispext, f.hdispext);
    t.setText(maxmin, f.maxmin);
    t.post();
    ++filas;
  }
  return filas;
}

// Serves both the teacher and the room availability reports: aulas picks the table, the counts,
// the field names and the layer count passed to HoraLibre.
int RellenarDisponibles(platform::DbfCursor& t, bool aulas) {
  const TRecurso* tabla = aulas ? Aulas : Profesores;
  const int n = std::min(aulas ? NumAulas : NumProfesores, aulas ? MaxAulas : MaxProfesores);
  const int num = t.fieldIndexChecked("NUM"), abrev = t.fieldIndexChecked(aulas ? "AULA" : "PROF"),
            nombre = t.fieldIndexChecked(aulas ? "NOMAULA" : "NOMPROF");
  // Field indexes of the day-hour columns, resolved once per fill. Only the NumDias x NumHoras
  // corner is filled and read, and ComprobarCapacidadInforme keeps that corner within 7 x 20
  // before any fill runs.
  int columnas[DiasColumnas][HorasColumnas];
  for (int d = 0; d < NumDias; ++d)
    for (int h = 0; h < NumHoras; ++h) columnas[d][h] = t.fieldIndexChecked(CampoDiaHora(d, h));
  int filas = 0;
  for (int i = 0; i < n; ++i) {
    const TRecurso& r = tabla[i];
    if (r.Id == SinValor) continue;
    t.append();
    // NUM is the entity index + 1, as in the teacher information.
    t.setInt(num, i + 1);
    t.setText(abrev, Texto(r.ABREV, LongAbrev));
    t.setText(nombre, Texto(r.NOMBRE, LongNombre));
    for (int d = 0; d < NumDias; ++d)
      for (int h = 0; h < NumHoras; ++h)
        if (HoraLibre(r, aulas ? NumCapasAula : NumMarcos, d, h)) t.setText(columnas[d][h], "D");
    t.post();
    ++filas;
  }
  return filas;
}

}  // namespace

// Returns "" for InformeNinguno and for out-of-range values, as NombreTablaInforme and
// TablaInforme also do through Valido.
const char* TextoInforme(TInforme informe) { return Valido(informe) ? Informes[informe].texto : ""; }

// The search starts at 1, so slot 0's empty text never matches. An empty or unknown text gives
// InformeNinguno.
TInforme InformeDeTexto(std::string_view texto) {
  for (int i = 1; i <= NumInformes; ++i)
    if (texto == Informes[i].texto) return static_cast<TInforme>(i);
  return InformeNinguno;
}

const char* NombreTablaInforme(TInforme informe) { return Valido(informe) ? Informes[informe].tabla : ""; }

platform::DbfCursor* TablaInforme(database::TModuloDatos& modulo, TInforme informe) {
  // Applies the member pointer to this module and yields that module's cursor.
  return Valido(informe) ? &(modulo.*Informes[informe].componente) : nullptr;
}

// ---------------------------------------------------------------------------
// Session lists

bool SesionEnLista(int sesion, TInforme lista) {
  // Rejects four cases: sessions out of range, lists that are not session lists, sessions without
  // a valid subject line, and every member after the first (Ordinal not 0). A multi-hour session
  // therefore appears once.
  const TSesion* s = AccederSesion(sesion);
  if (!s || !EsListaSesiones(lista)) return false;
  if (s->Linea == SinValor || !AccederLineaAsig(s->Linea) || s->Ordinal != 0) return false;
  const bool colocada = Colocada(*s);
  switch (lista) {
    case InformeSinColocar:
      return !colocada;
    case InformeColocadas:
      return colocada;
    case InformeFijas:
      return colocada && (s->Estado & SesFija);
    case InformeMarcadas:
      return colocada && (s->Estado & SesMarcada);
    case InformeLibres:
      // Libres ignores placement: any of the three reassignments naming an entity is enough.
      return Reasignada(s->ProfesorReasignado) || Reasignada(s->GrupoReasignado) || Reasignada(s->AulaReasignada);
    case InformeNoProhib:
    case InformeNoPref: {
      if (!colocada) return false;
      // One check of the placed cell gives a code. The prohibition and preference lists take
      // disjoint sets of codes, and any other result puts the session in neither list.
      const int r = ComprobarPrefSesion(sesion, s->Celda);
      if (lista == InformeNoProhib) return r == -1 || r == -2 || r == -3 || r == -7;
      return r == -4 || r == -5 || r == -6 || r == -8;
    }
    case InformeNoAlter: {
      if (!colocada) return false;
      const TLineaAux* aux = AccederLineaAux(s->Linea);
      if (!aux) return false;
      const int n = aux->SesionesAsigGrupo;
      // Only subjects with between 2 and NumDias - 2 sessions for the group are checked. Example
      // with NumDias 5: n 2 is checked at level 2, n 3 at level 1, and n 4 or more is not checked.
      if (n < 2 || n > NumDias - 2) return false;
      const int nivel = n == NumDias - 2 ? 1 : 2;
      return ComprobarAlternancia(sesion, s->Celda, nivel) <= 0;
    }
    default:
      return false;
  }
}

// When the session does not exist, only posicion and num are filled and every text stays empty.
TFilaSesion FilaSesion(int sesion, int fila, const std::string& separador) {
  TFilaSesion f;
  f.posicion = sesion;
  f.num = fila + 1;
  const TSesion* s = AccederSesion(sesion);
  if (!s) return f;
  // A subject name index outside the name table leaves both subject texts empty.
  if (s->NombreAsig >= 0 && s->NombreAsig < MaxNombresAsig) {
    const TNombreAsig& n = NombresAsig[s->NombreAsig];
    f.asig = Texto(n.ABREV, LongAbrev);
    f.asigl = Texto(n.ABREV8, LongAbrev);
  }
  // A session with its own teacher shows that teacher, otherwise the one chosen at placement;
  // Abrev gives "" when neither names one. Rooms follow the same rule below.
  f.prof = Entidad(s->Profesor, MaxProfesores) ? Abrev(Profesores, MaxProfesores, s->Profesor)
                                               : Abrev(Profesores, MaxProfesores, s->ProfesorElegido);
  f.profr = Abrev(Profesores, MaxProfesores, s->ProfesorReasignado);
  f.grup = Abrev(Grupos, MaxGrupos, s->Grupo);
  f.grupr = Abrev(Grupos, MaxGrupos, s->GrupoReasignado);
  f.aula = Entidad(s->Aula, MaxAulas) ? Abrev(Aulas, MaxAulas, s->Aula) : Abrev(Aulas, MaxAulas, s->AulaElegida);
  f.aular = Abrev(Aulas, MaxAulas, s->AulaReasignada);

  // The length: a member longer than a time unit counts itself; the
  // first of a run of one-unit members counts the run.
  const int u = 2 - MediasHoras;
  const int longitud = s->Longitud;
  // Example with u 2: a member of Longitud 4 counts 4 cells. A one-unit first member of a 3-part
  // run counts (3 - 0) * 2 = 6 cells, which TextoHoras writes as hours.
  const int cuenta = longitud > u ? longitud : (s->NumPartes - s->Ordinal) * u;
  // A count of zero or less leaves the field empty.
  if (cuenta > 0) f.sesion = views::TextoHoras(cuenta, separador);
  // A NUL type leaves TIPO empty instead of writing a NUL character.
  if (s->Tipo != '\0') f.tipo = std::string(1, s->Tipo);
  if (const TLineaAsig* l = AccederLineaAsig(s->Linea)) {
    f.con = Numero(l->NCON);
    f.conflex = Numero(l->NCONFLEX);
    f.nivelcon = Numero(l->NIVELCON);
  }
  if (!Colocada(*s)) {
    f.diahora = ".......";
  } else {
    // A day spans two cells per hour, with at least one hour assumed so the division below never
    // divides by zero. Example with NumHoras 6: cell 15 is day 1, k 3. The k + 2 offset makes k 0
    // read as "1" and k 1 as "1,5".
    const int celdasDia = 2 * std::max(NumHoras, 1);
    const int d = s->Celda / celdasDia, k = s->Celda % celdasDia;
    // Days past the seven names get an empty name, leaving only the hour in brackets.
    const std::string dia = d < 7 ? Texto(shell::NombresDias[d], shell::LongPalabra) : std::string();
    f.diahora = dia + " (" + views::TextoHoras(k + 2, separador) + ")";
  }
  return f;
}

void AnadirFilaInforme(platform::DbfCursor& tabla, int sesion, int fila, const std::string& separador) {
  // Resolves the field indexes anew on every call, unlike RellenarLista, which resolves them once
  // per fill.
  Anadir(tabla, TCamposLista(tabla), sesion, fila, separador);
}

// ---------------------------------------------------------------------------
// Teacher information and availability

void CargaDiaria(int profesor, int& maxima, int& minima) {
  // Starts at 0 and 100, so a teacher out of range or without occupancy gets these values back
  // unchanged.
  maxima = 0;
  minima = 100;
  if (profesor < 0 || profesor >= MaxProfesores || !Profesores[profesor].Ocupacion) return;
  // Each member of both time frames once, as the judge holds the teacher
  // that day: a teacher is in one ring at a time.
  std::vector<TOcupacionReloj> dia;
  for (int d = 0; d < NumDias; ++d) {
    // Refills dia for each day. Each member's cells add to that day's load unless its session has
    // type 'G'.
    OcupacionDia(Profesores[profesor], false, d, dia);
    int carga = 0;
    for (const TOcupacionReloj& o : dia)
      if (Sesiones[o.Sesion].Tipo != 'G') carga += views::CeldasMiembro(o);
    maxima = std::max(maxima, carga);
    minima = std::min(minima, carga);
  }
}

// Returns an empty row for an index out of range.
TFilaInfoProf FilaInfoProf(int profesor) {
  TFilaInfoProf f;
  if (profesor < 0 || profesor >= MaxProfesores) return f;
  const TRecurso& p = Profesores[profesor];
  int permanencia = 0, huecos = 0, porColocar = 0, colocadas = 0;
  // The counts come back in half-hour cells and are halved into hours below. Example: 9 placed
  // cells give puestas 4.5.
  views::CalcularHuecos(Profesores, profesor, permanencia, huecos, porColocar, colocadas);
  f.num = profesor + 1;
  f.prof = Texto(p.ABREV, LongAbrev);
  f.nomprof = Texto(p.NOMBRE, LongNombre);
  f.puestas = colocadas * 0.5;
  f.sinponer = porColocar * 0.5;
  f.huecos = huecos * 0.5;
  f.permanen = permanencia * 0.5;
  // Example: 5 days of 6 hours and a permanence of 40 cells give (60 - 40) * 0.5 = 10 hours.
  f.hdispext = (2 * NumDias * NumHoras - permanencia) * 0.5;
  int maxima = 0, minima = 100;
  CargaDiaria(profesor, maxima, minima);
  // The loads are in cells, two an hour in either mode; the limits in hours.
  const std::string si = shell::TraducirTexto("SSi", "Si"), no = shell::TraducirTexto("SNo", "No");
  // Example: MAXHDIA 5 and a busiest day of 8 cells give "Si" for the maximum, since 10 >= 8.
  f.maxmin = (p.MAXHDIA * 2 >= maxima ? si : no) + " / " + (p.MINHDIA * 2 <= minima ? si : no);
  return f;
}

std::string CampoDiaHora(int dia, int hora) {
  // Outside the 7 x 20 columns the name is empty. Example: day 2, hour 4 gives "X5".
  if (dia < 0 || dia >= DiasColumnas || hora < 0 || hora >= HorasColumnas) return {};
  return std::string(1, LetrasDias[dia]) + std::to_string(hora + 1);
}

bool HoraLibre(const TRecurso& entidad, int capas, int dia, int hora) {
  // Hour h covers cells 2h and 2h + 1 of the day in the first frame. The guard answers "not free"
  // when there is no occupancy, for hours past the day and for days past the layer, which keeps
  // every read below inside its layer.
  const int celdasDia = 2 * NumHoras, inicio = dia * celdasDia, k = 2 * hora;
  if (!entidad.Ocupacion || dia < 0 || hora < 0 || k + 1 >= celdasDia || inicio + celdasDia > CeldasPorCapa)
    return false;
  // Each layer keeps a member at the cells of its own time frame: a member
  // of the other frame takes the hour wherever its period overlaps either
  // half of it, whatever cell it sits at.
  for (int capa = 0; capa < capas; ++capa)
    for (int j = 0; j < celdasDia; ++j) {
      const int v = entidad.Ocupacion[capa * CeldasPorCapa + inicio + j];
      // Negative values are empty cells.
      if (v < 0) continue;
      const TSesion* s = AccederSesion(v);
      // A missing session, or one whose frame is out of range, is treated as frame 0.
      const int marco = s && s->Marco < NumMarcos ? s->Marco : 0;
      if (SolapanFranjas(0, k, marco, j) || SolapanFranjas(0, k + 1, marco, j)) return false;
    }
  return true;
}

// ---------------------------------------------------------------------------
// Refill

std::string ComprobarCapacidadInforme(TInforme informe) {
  // No report gives no message; RellenarInforme returns 0 for that case before calling here.
  if (!Valido(informe)) return {};
  // Every report needs the time grid to fit the day-hour columns. Each report then needs its own
  // counts within capacity and its array allocated.
  bool cabe = NumDias >= 1 && NumDias <= DiasColumnas && NumHoras >= 1 && NumHoras <= HorasColumnas;
  if (EsListaSesiones(informe)) cabe = cabe && UltimaSesion < MaxSesiones && Sesiones;
  if (informe == InformeInfoProf || informe == InformeProfDisp)
    cabe = cabe && NumProfesores <= MaxProfesores && Profesores;
  if (informe == InformeAulasDisp) cabe = cabe && NumAulas <= MaxAulas && Aulas;
  if (cabe) return {};
  return shell::TraducirTexto("SInformeNoCabe",
                              "El horario no cabe en la tabla del informe: no se puede rellenar.");
}

int RellenarInforme(database::TModuloDatos& modulo, TInforme informe, const std::string& separador) {
  platform::DbfCursor* t = TablaInforme(modulo, informe);
  // InformeNinguno has no table, so nothing is touched and 0 rows are reported.
  if (!t) return 0;
  // Checked before disableControls, so a refused refill leaves the table and its controls
  // untouched.
  if (const std::string motivo = ComprobarCapacidadInforme(informe); !motivo.empty())
    throw TInformeRechazado(motivo);
  t->disableControls();
  // Whatever happens, the controls come on again and the views re-sync.
  struct Reactivar {
    platform::DbfCursor* t;
    ~Reactivar() { t->enableControls(); }
  } reactivar{t};
  // The table stays open: emptied where its rows live (the emptied file is
  // written at once), refilled, and written when it is next flushed or
  // closed. Closing and reopening it would write and read it once more.
  t->open();
  modulo.VaciarTabla(*t);
  t->refresh();
  // Any earlier title sort is replaced by the NUM order before the rows are written.
  t->setIndexName("NUM");
  int filas = 0;
  // Session lists share one filler. Any other report reaching here is teacher information or an
  // availability report, and aulas tells rooms from teachers.
  if (EsListaSesiones(informe))
    filas = RellenarLista(*t, informe, separador);
  else if (informe == InformeInfoProf)
    filas = RellenarInfoProf(*t);
  else
    filas = RellenarDisponibles(*t, informe == InformeAulasDisp);
  // Leaves the cursor on the first row.
  t->first();
  return filas;
}

// ---------------------------------------------------------------------------
// Labels

namespace {
// Masks over TInforme: bit i is 1 << i, so bit 0 (InformeNinguno) is never set. Example:
// InformeFijas, value 3, is bit 8.
constexpr unsigned Sesiones8 = BitInforme(InformeSinColocar) | BitInforme(InformeColocadas) |
                               BitInforme(InformeFijas) | BitInforme(InformeLibres) |
                               BitInforme(InformeMarcadas) | BitInforme(InformeNoPref) |
                               BitInforme(InformeNoProhib) | BitInforme(InformeNoAlter);
constexpr unsigned Info = BitInforme(InformeInfoProf), Prof = BitInforme(InformeProfDisp),
                   AulasD = BitInforme(InformeAulasDisp);
constexpr unsigned Todas = Sesiones8 | Info | Prof | AulasD;
}  // namespace

// NumEtiquetasCampo must match the 23 rows. NOMAULA has tablas 0, so it labels only the room
// grid's column title. NUM labels every grid but not the room table's field.
const TEtiquetaCampo EtiquetasCampo[NumEtiquetasCampo] = {
    {"NUM", "SNum", "Nº", "", nullptr, nullptr, "", Sesiones8 | Info | Prof, Todas},
    {"ASIG", "SAsig", "Asig.", "", nullptr, nullptr, "", Sesiones8, Sesiones8},
    {"ASIGL", "SAbrevLarga", "Abrev. larga", "", nullptr, nullptr, "", Sesiones8, Sesiones8},
    {"PROF", "SProf", "Prof.", "", nullptr, nullptr, "", Sesiones8 | Info | Prof, Sesiones8 | Info | Prof},
    {"NOMPROF", "SNombre", "Nombre", "", nullptr, nullptr, "", Info | Prof, Info | Prof},
    {"NOMAULA", "SNombre", "Nombre", "", nullptr, nullptr, "", 0, AulasD},
    {"PROFR", "SProf", "Prof.", "~", "SReasig", "Reasig", "", Sesiones8, Sesiones8},
    {"GRUP", "SGrup", "Grup.", "", nullptr, nullptr, "", Sesiones8, Sesiones8},
    {"GRUPR", "SGrup", "Grup.", "~", "SReasig", "Reasig", "", Sesiones8, Sesiones8},
    {"AULA", "SAula", "Aula", "", nullptr, nullptr, "", Sesiones8, Sesiones8 | AulasD},
    {"AULAR", "SAula", "Aula", "~", "SReasig", "Reasig", "", Sesiones8, Sesiones8},
    {"SESION", "SSesiones", "Sesiones", "", nullptr, nullptr, "", Sesiones8, Sesiones8},
    {"TIPO", "STipo", "Tipo", "", nullptr, nullptr, "", Sesiones8, Sesiones8},
    {"CON", "SConexion", "Conexión", "", nullptr, nullptr, "", Sesiones8, Sesiones8},
    {"CONFLEX", "SConex", "Conex", "~", "SFlexible", "Flexible", "", Sesiones8, Sesiones8},
    {"NIVELCON", "SNivel", "Nivel", "~", "SConexion", "Conexion", "", Sesiones8, Sesiones8},
    {"DIAHORA", "SDia", "Dia", " (", "SHora", "Hora", ")", Sesiones8, Sesiones8},
    {"PUESTAS", "SPuestas", "Puestas", "", nullptr, nullptr, "", Info, Info},
    {"SINPONER", "SSinPoner", "Sin poner", "", nullptr, nullptr, "", Info, Info},
    {"HUECOS", "SHuecos", "Huecos", "", nullptr, nullptr, "", Info, Info},
    {"PERMANEN", "SPermanencia", "Permanencia", "", nullptr, nullptr, "", Info, Info},
    {"HDISPEXT", "SHDispExt", "H.Disp.Exteriores", "", nullptr, nullptr, "", Info, Info},
    {"MAXMIN", "SMinSesProf", "Cumple Max/Min.Ses.Prof", "", nullptr, nullptr, "", Info, Info},
};

std::string TextoEtiqueta(const TEtiquetaCampo& e) {
  // Example: the PROFR row gives the translation of SProf, then "~", then that of SReasig, then an
  // empty end; with the defaults that is "Prof.~Reasig".
  std::string t = shell::TraducirTexto(e.clave, e.defecto);
  if (e.clave2) t += std::string(e.union_) + shell::TraducirTexto(e.clave2, e.defecto2);
  return t + e.fin;
}

// ---------------------------------------------------------------------------
// Title sorting

std::string OrdenInformes;

namespace {
std::string Mayusculas(std::string_view t) {
  std::string r(t);
  // Converted through unsigned char so that bytes above 127 of code page 1252 reach toupper as
  // non-negative values.
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}
}  // namespace

// Any field of a report other than an availability report may be sorted, and so may any field that
// is not a day letter followed only by a number. A day-hour field may be sorted only for Monday to
// Friday (letter index under 5) and hours 1 to 8. The letter is uppercased first. Example: "x3"
// passes, while "S3" and "L9" do not.
bool CampoOrdenable(TInforme informe, std::string_view campo) {
  if (!Valido(informe)) return false;
  if (!EsDisponibilidad(informe) || campo.size() < 2) return true;
  const char* letra = std::strchr(LetrasDias, std::toupper(static_cast<unsigned char>(campo[0])));
  int hora = 0;
  const auto r = std::from_chars(campo.data() + 1, campo.data() + campo.size(), hora);
  if (!letra || r.ec != std::errc() || r.ptr != campo.data() + campo.size()) return true;  // not a day-hour field
  const int dia = static_cast<int>(letra - LetrasDias);
  return dia < 5 && hora >= 1 && hora <= 8;
}

bool OrdenarInforme(platform::DbfCursor& tabla, TInforme informe, const std::string& campo) {
  // Checked first, so a refused column or a closed table changes nothing.
  if (!CampoOrdenable(informe, campo) || !tabla.isOpen()) return false;
  try {
    tabla.setIndexName(campo);
  } catch (const platform::DbfError&) {
    return false;  // a column without an index of its name
  }
  // Written only after the index was set, so it records a sort that took effect.
  OrdenInformes = std::string(NombreTablaInforme(informe)) + campo;
  return true;
}

bool TituloOrdenado(TInforme informe, std::string_view campo) {
  if (!Valido(informe)) return false;
  // Rebuilds the same concatenation OrdenarInforme stores and compares both in uppercase.
  return Mayusculas(std::string(NombreTablaInforme(informe)) + std::string(campo)) == Mayusculas(OrdenInformes);
}

}  // namespace printing
