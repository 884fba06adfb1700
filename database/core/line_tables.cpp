#include "database/core/line_tables.h"

#include <algorithm>
#include <cstring>

#include "database/core/data_module_core.h"
#include "database/core/entity_tables.h"
#include "database/core/field_copy.h"
#include "database/core/teacher_subjects.h"
#include "database/core/working_tables.h"
#include "model/availability.h"
#include "model/data_check.h"
#include "model/data_preparation.h"
#include "model/lookups.h"
#include "model/manual_edit.h"
#include "model/tables.h"
#include "model/text_utils.h"
#include "model/time_grid.h"

namespace dataentry {

using namespace model;
using platform::DbfCursor;

namespace {

database::TModuloDatos* Modulo() { return database::ModuloDatos; }

struct Llenando {
  Llenando() { Modulo()->LlenandoTablas = 1; }
  ~Llenando() { Modulo()->LlenandoTablas = 0; }
};

const char* const CamposAula[MaxAulasLinea] = {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};

int Numero(const DbfCursor& t, const char* campo) {
  long v = 0;
  return LeerEntero(t.text(campo), v) ? static_cast<int>(v) : 0;
}

// A number field of a line: its value when it lies in 1..maximo, else
// SinValor (an empty text, one that is not a number, one out of range).
int16_t NumeroEnRango(const DbfCursor& t, const char* campo, int maximo) {
  long v = 0;
  if (!LeerEntero(t.text(campo), v) || v < 1 || v > maximo) return SinValor;
  return static_cast<int16_t>(v);
}

std::string TextoConexion(int16_t n) { return n >= 1 && n <= 999 ? Formato("%03d", n) : std::string(); }

// The number the row of an entity index shows: the entity's N, or the
// sentinel as it is.
int NumeroEntidad(const TRecurso* tabla, int indice, int capacidad) {
  if (!tabla || indice < 0 || indice >= capacidad || indice >= Variable) return indice < 0 ? SinValor : indice;
  return tabla[indice].N;
}

// The room index of a line's five (closed-up) room texts.
int IndiceAula(const TLineaAsig& l) {
  int llenas = 0;
  bool comodin = false;
  for (const auto& a : l.AULA) {
    if (a[0]) ++llenas;
    if (std::strchr(a, '*')) comodin = true;
  }
  if (llenas == 0) return SinValor;
  if (llenas >= 2 || comodin) return Variable;
  NumTablaBusqueda = &NumAulas;
  return BuscarPorAbrev(Aulas, l.AULA[0], -1);
}

// A group or teacher index from an abbreviation: the exact match, else
// SinValor (a wildcard match does not name one).
int IndiceExacto(const TRecurso* tabla, int* cuenta, const char* abrev) {
  NumTablaBusqueda = cuenta;
  const int i = BuscarPorAbrev(tabla, abrev, -1);
  return i >= Variable ? SinValor : i;
}

// Empties a line record, keeping its preference codes and availability
// grid, and a blank type: a blank and none both mean a line of no type,
// which the table shows empty either way, so a row stored again as it
// stands leaves the document as it was.
void VaciarLinea(TLineaAsig& l) {
  char codigos[LongCodigosPref];
  char cuadro[CeldasPorCapa];
  std::memcpy(codigos, l.CodigosPref, sizeof codigos);
  std::memcpy(cuadro, l.Cuadro, sizeof cuadro);
  const bool tipoBlanco = l.TIPO[0] == ' ';
  std::memset(&l, 0, sizeof l);
  std::memcpy(l.CodigosPref, codigos, sizeof codigos);
  std::memcpy(l.Cuadro, cuadro, sizeof cuadro);
  if (tipoBlanco) l.TIPO[0] = ' ';
  l.Id = l.IndNombreAsig = l.IndGrupo = l.IndProfesor = l.IndAula = SinValor;
  // A free record names no activity either: record 0 would otherwise be
  // taken for the activity of every free line.
  l.IndActividad = SinValor;
  l.NCON = l.NCONFLEX = l.NIVELCON = SinValor;
}

// Closes up the rooms: no empty room text before a filled one.
void CompactarAulas(TLineaAsig& l) {
  for (bool movido = true; movido;) {
    movido = false;
    for (int k = 0; k + 1 < MaxAulasLinea; ++k)
      if (!l.AULA[k][0] && l.AULA[k + 1][0]) {
        std::memcpy(l.AULA[k], l.AULA[k + 1], LongAbrev);
        std::memset(l.AULA[k + 1], 0, LongAbrev);
        movido = true;
      }
  }
}

void VaciarAsigProf(TAsigProf& a) {
  std::memset(&a, 0, sizeof a);
  a.Id = SinValor;
  a.IndNombreAsig = SinValor;
  for (int& p : a.IndPR) p = SinValor;
}

}  // namespace

// ---------------------------------------------------------------------------
// Subject lines

void LlenarTablaAsig() {
  if (!Modulo() || !LineasAsig) return;
  database::TModuloDatos& m = *Modulo();
  Llenando llenando;
  const bool sesiones = m.TablaAsigEditSes.isOpen();
  m.TablaAsig.close();
  m.TablaAsigEstruct.close();
  m.TablaAsigEditSes.close();
  database::CrearTablaAsig();
  DbfCursor& t = m.TablaAsig;
  t.open();
  t.disableControls();
  int n = 0;
  for (int i = 0; i < std::min(NumLineasAsig, MaxLineasAsig); ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id < 0 || l.Id >= MaxLineasAsig) continue;
    if (TLineaAux* aux = AccederLineaAux(i)) aux->FilaTabla = i + 1;
    t.append();
    t.setInt("N", ++n);
    t.setInt("ID", i);
    t.setText("ASIG", Texto(l.ASIG));
    t.setText("GRUP", Texto(l.GRUP));
    t.setText("PROF", Texto(l.PROF));
    for (int k = 0; k < MaxAulasLinea; ++k) t.setText(CamposAula[k], Texto(l.AULA[k]));
    t.setText("ACTIV", Texto(l.ACTIV));
    t.setText("EDIFICIO", l.EDIFICIO ? std::string(1, l.EDIFICIO) : std::string());
    t.setText("NALUM", l.NALUM ? std::to_string(l.NALUM) : std::string());
    t.setText("NHORAS", Texto(l.NHORAS));
    t.setText("SESI", Texto(l.SESI));
    t.setText("TIPO", l.TIPO[0] ? std::string(1, l.TIPO[0]) : std::string());
    t.setText("NCON", TextoConexion(l.NCON));
    t.setText("NCONFLEX", TextoConexion(l.NCONFLEX));
    t.setText("NIVELCON", l.NIVELCON >= 1 && l.NIVELCON <= 20 ? std::to_string(l.NIVELCON) : std::string());
    t.setText("SESICON", Texto(l.SESICON));
    EscribirCondicionesLinea(t, l);
    t.setInt("PROFN", l.PROF[0] == '*' ? Variable : NumeroEntidad(Profesores, l.IndProfesor, MaxProfesores));
    t.setInt("GRUPN", NumeroEntidad(Grupos, l.IndGrupo, MaxGrupos));
    t.setInt("AULAN", NumeroEntidad(Aulas, IndiceAula(l), MaxAulas));
    t.post();
  }
  t.first();
  t.enableControls();
  if (sesiones) m.TablaAsigEditSes.open();
}

void EscribirCondicionesLinea(DbfCursor& t, const TLineaAsig& l) {
  char pref[LongMacroPref + 1] = {};
  DecodificarPref(l.CodigosPref, pref);
  t.setText("PREF", pref);
  const int celdas = std::clamp(NumDias * NumHoras * 2, 0, static_cast<int>(CeldasPorCapa));
  const std::string cuadro(l.Cuadro, static_cast<size_t>(celdas));
  t.setText("CUAD1", cuadro.substr(0, 200));
  t.setText("CUAD2", celdas > 200 ? cuadro.substr(200) : std::string());
}

void GuardarLineaAsig(DbfCursor& t, int l) {
  if (!LineasAsig || !t.isOpen() || !t.hasField("SESICON") || l < 0 || l >= MaxLineasAsig) return;
  if (TLineaAux* aux = AccederLineaAux(l)) aux->FilaTabla = Numero(t, "N");
  TLineaAsig& r = LineasAsig[l];
  VaciarLinea(r);
  CopiarTexto(r.ASIG, t.text("ASIG"));
  r.Id = l;
  r.IndNombreAsig = BuscarNombreAsig(r.ASIG, -1);
  CopiarTexto(r.GRUP, t.text("GRUP"));
  r.IndGrupo = IndiceExacto(Grupos, &NumGrupos, r.GRUP);
  CopiarTexto(r.PROF, t.text("PROF"));
  r.IndProfesor = r.PROF[0] == '*' ? Variable : IndiceExacto(Profesores, &NumProfesores, r.PROF);
  for (int k = 0; k < MaxAulasLinea; ++k) CopiarTexto(r.AULA[k], t.text(CamposAula[k]));
  CompactarAulas(r);
  r.IndAula = IndiceAula(r);
  CopiarTexto(r.ACTIV, t.text("ACTIV"));
  r.IndActividad = BuscarNombreAsig(r.ACTIV, -1);
  if (Modulo()) Modulo()->LlenandoTablas = 0;
  const std::string edificio = t.text("EDIFICIO");
  r.EDIFICIO = edificio.empty() ? 0 : edificio[0];
  r.NALUM = static_cast<int16_t>(Numero(t, "NALUM"));
  CopiarTexto(r.NHORAS, t.text("NHORAS"));
  CopiarTexto(r.SESI, t.text("SESI"));
  // An empty type keeps the form the line had (VaciarLinea).
  const std::string tipo = t.text("TIPO");
  if (!tipo.empty()) r.TIPO[0] = tipo[0];
  r.NCON = NumeroEnRango(t, "NCON", 999);
  r.NCONFLEX = NumeroEnRango(t, "NCONFLEX", 999);
  r.NIVELCON = NumeroEnRango(t, "NIVELCON", 20);
  CopiarTexto(r.SESICON, t.text("SESICON"));
  if (NumLineasAsig <= l) NumLineasAsig = l + 1;
  NormalizarFilaAsig(t, l);
}

void NormalizarFilaAsig(DbfCursor& t, int l) {
  if (!Modulo() || !LineasAsig || l < 0 || l >= MaxLineasAsig || !t.isOpen()) return;
  if (Modulo()->LlenandoTablas || Modulo()->Validando) return;
  const TLineaAsig& r = LineasAsig[l];
  Llenando llenando;
  t.edit();
  for (int k = 0; k < MaxAulasLinea; ++k) t.setText(CamposAula[k], Texto(r.AULA[k]));
  t.setInt("GRUPN", NumeroEntidad(Grupos, r.IndGrupo, MaxGrupos));
  t.setInt("PROFN", NumeroEntidad(Profesores, r.IndProfesor, MaxProfesores));
  t.setInt("AULAN", NumeroEntidad(Aulas, r.IndAula, MaxAulas));
  // A refused number (SinValor) keeps the text the user typed, for the
  // validation to report.
  if (r.NCON != SinValor && t.text("NCON") != TextoConexion(r.NCON)) t.setText("NCON", TextoConexion(r.NCON));
  if (r.NCONFLEX != SinValor && t.text("NCONFLEX") != TextoConexion(r.NCONFLEX))
    t.setText("NCONFLEX", TextoConexion(r.NCONFLEX));
  if (!t.post()) t.cancel();
}

void EscribirProfesorFilasAsig(const std::vector<int>& lineas) {
  if (!Modulo() || !LineasAsig || lineas.empty()) return;
  database::TModuloDatos& m = *Modulo();
  try {
    // Its own cursor: the rows are found by ID whatever filter or range the
    // frame's cursors hold.
    DbfCursor t(m.Database, m.TablaAsig.tableName());
    t.open();
    RecorrerFilas(t, [&] {
      const int id = Numero(t, "ID");
      bool nuestra = false;
      for (int l : lineas) nuestra = nuestra || (l == id && l >= 0 && l < MaxLineasAsig);
      if (!nuestra) return;
      const TLineaAsig& r = LineasAsig[id];
      t.edit();
      t.setText("PROF", Texto(r.PROF));
      t.setInt("PROFN", r.PROF[0] == '*' ? Variable : NumeroEntidad(Profesores, r.IndProfesor, MaxProfesores));
      if (!t.post()) t.cancel();
    });
    t.close();
  } catch (const platform::DbfError&) {
    return;
  }
  for (DbfCursor* c : {&m.TablaAsig, &m.TablaAsigEstruct})
    if (c->isOpen()) c->refresh();
}

void GuardarLineasAsig() {
  if (!Modulo() || !LineasAsig) return;
  database::TModuloDatos& m = *Modulo();
  DbfCursor& t = m.TablaAsig;
  if (!t.isOpen()) t.open();
  t.writePending();  // a new row nobody typed into is no line
  if (m.TablaAsigEstruct.isOpen()) m.TablaAsigEstruct.refresh();
  {
    DbfCursor todas(m.Database, t.tableName());
    todas.open();
    if (todas.isEmpty()) return;
  }
  const platform::DbfBookmark marca = t.bookmark();
  // The records past the high-water count are free already, and a free
  // record emptied is the same free record: only those in use are emptied,
  // so a store costs the lines the school has, not the table's capacity.
  for (int i = 0; i < std::clamp(NumLineasAsig, 0, MaxLineasAsig); ++i) VaciarLinea(LineasAsig[i]);
  t.disableControls();
  // Every row is visited once: the filters are lifted while the walk runs.
  const std::vector<platform::DbfCriterion> criterios = t.recordFilter();
  const platform::DbfFilter filtro = t.filter();
  const bool filtrada = t.filtered();
  t.clearRecordFilter();
  t.setFiltered(false);
  m.TablaAsigEstruct.close();
  NumLineasAsig = 0;
  RecorrerFilas(t, [&] {
    const int id = Numero(t, "ID");
    if (id >= 0 && id < MaxLineasAsig) GuardarLineaAsig(t, id);
  });
  PrepararDatos();
  if (!criterios.empty()) t.setRecordFilter(criterios);
  t.setFilter(filtro);
  t.setFiltered(filtrada);
  if (!marca.isNull()) t.gotoBookmark(marca);
  t.enableControls();
  AsegurarAsigProfIndet();
  m.TablaAsigEstruct.open();
}

// ---------------------------------------------------------------------------
// Teacher-subject rows

void LlenarTablaAsigProf() {
  if (!Modulo() || !AsigProfs) return;
  database::TModuloDatos& m = *Modulo();
  DbfCursor& t = m.TablaAsigProf;
  t.close();
  m.VaciarTabla(t);
  t.open();
  t.disableControls();
  {
    Llenando llenando;
    int n = 0;
    for (int i = 0; i < std::min(NumAsigProf, MaxAsigProf); ++i) {
      const TAsigProf& a = AsigProfs[i];
      if (a.Id < 0 || a.Id >= MaxAsigProf) continue;
      model::FilaAsigProf[a.Id] = ++n;
      t.append();
      t.setInt("N", n);
      t.setInt("ID", i);
      t.setText("ASIG", Texto(a.ASIG));
      t.setText("NIVEL", Texto(a.NIVEL));
      t.setText("CURSO", Texto(a.CURSO));
      for (int k = 0; k < MaxProfesAsig; ++k) {
        t.setText("PR" + std::to_string(k + 1), Texto(a.PR[k]));
        t.setText("NGR" + std::to_string(k + 1), a.NGR[k] ? std::to_string(a.NGR[k]) : std::string());
      }
      t.post();
    }
  }
  t.first();
  t.enableControls();
}

namespace {

// The row r of the teacher-subject table into the model, its use counters
// left empty.
void CopiarAsigProf(DbfCursor& t, int r) {
  if (!AsigProfs || !t.isOpen() || r < 0 || r >= MaxAsigProf) return;
  // A new row nothing was typed into ("." from its handler) has no record
  // yet; any other subject, "-" and empty included, is stored as typed (the
  // validation reports a subject that names nothing), so that a change is
  // never reverted by the next fill.
  const std::string asig = t.text("ASIG");
  if (asig == ".") return;
  TAsigProf& a = AsigProfs[r];
  VaciarAsigProf(a);
  a.Id = r;
  model::FilaAsigProf[r] = Numero(t, "N");
  CopiarTexto(a.ASIG, asig);
  a.IndNombreAsig = BuscarNombreAsig(a.ASIG, -1);
  CopiarTexto(a.NIVEL, t.text("NIVEL"));
  CopiarTexto(a.CURSO, t.text("CURSO"));
  for (int k = 0; k < MaxProfesAsig; ++k) {
    std::string prof = t.text("PR" + std::to_string(k + 1));
    if (prof == "*") prof.clear();
    CopiarTexto(a.PR[k], prof);
    NumTablaBusqueda = &NumProfesores;
    const int i = prof.empty() ? SinValor : BuscarPorAbrev(Profesores, a.PR[k], -1);
    if (i >= Variable) continue;
    a.IndPR[k] = i;
    a.NGR[k] = static_cast<uint8_t>(Numero(t, ("NGR" + std::to_string(k + 1)).c_str()));
  }
  if (NumAsigProf <= r) NumAsigProf = r + 1;
}

}  // namespace

// The use counters are the placed lines' chosen teachers, which the table
// does not hold: counted again from the sessions after every copy (a row's
// teachers may have changed).
void GuardarAsigProf(DbfCursor& t, int r) {
  CopiarAsigProf(t, r);
  model::RecontarUsosAsigProf();
}

void GuardarAsigProfs() {
  if (!Modulo() || !AsigProfs) return;
  DbfCursor& t = Modulo()->TablaAsigProf;
  if (!t.isOpen()) t.open();
  t.writePending();  // a new row nobody typed into is no line
  const platform::DbfBookmark marca = t.bookmark();
  for (int i = 0; i < MaxAsigProf; ++i) VaciarAsigProf(AsigProfs[i]);
  t.disableControls();
  NumAsigProf = 0;
  RecorrerFilas(t, [&] { CopiarAsigProf(t, Numero(t, "ID")); });
  if (!marca.isNull()) t.gotoBookmark(marca);
  t.enableControls();
  model::RecontarUsosAsigProf();
  if (model::ValidacionDatos.ValidarAsigProf) model::ValidacionDatos.ValidarAsigProf();
}

// ---------------------------------------------------------------------------
// Connections

void LlenarTablaConex() {
  if (!Modulo() || !Conexiones) return;
  database::TModuloDatos& m = *Modulo();
  DbfCursor& t = m.TablaConex;
  t.close();
  m.VaciarTabla(t);
  t.setIndexName("ABREV");
  t.open();
  t.disableControls();
  {
    Llenando llenando;
    for (int n = 0; n <= 999 && n < MaxConexiones; ++n) {
      TConexion& c = Conexiones[n];
      if (!c.Miembros || c.Miembros[0] < 0) continue;
      const std::string abrev = Formato("%03d", n);
      if (t.findKey({platform::DbfValue(abrev)})) continue;
      if (c.COLORFONDO >= 16777215) c.COLORFONDO = ObtenerColorConexion(n);
      if (c.ESTILOFOND > 7) c.ESTILOFOND = 0;
      if (c.COLORFUENT >= 16777215) c.COLORFUENT = 0;
      t.append();
      t.setText("ABREV", abrev);
      t.setText("COLORFONDO", std::to_string(c.COLORFONDO));
      t.setInt("ESTILOFOND", c.ESTILOFOND);
      t.setText("COLORFUENT", std::to_string(c.COLORFUENT));
      t.post();
    }
  }
  t.first();
  t.enableControls();
}

int TipoConexion(const std::string& abrev) {
  long n = 0;
  if (!Conexiones || !LeerEntero(abrev, n) || n < 1 || n >= MaxConexiones) return -1;
  return Conexiones[n].Tipo;
}

// ---------------------------------------------------------------------------
// Comment

std::string TextoComentario() { return TextoDeMemo(ComentarioDatos, LongComentarioGeneral); }

void GuardarComentario(const std::string& texto) {
  if (!ComentarioDatos) return;
  std::memset(ComentarioDatos, 0, LongComentarioGeneral);
  const std::string s = TextoParaMemo(texto, LongMaxComentario);
  std::memcpy(ComentarioDatos, s.data(), s.size());
}

}  // namespace dataentry
