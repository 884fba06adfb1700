// The record handlers of the working tables: new rows get their model slot
// and defaults, deleted rows free their model record and every reference
// to it, and the template tables refuse a course or subject inserted twice.
#include <QComboBox>
#include <QLabel>
#include <cstring>

#include "database/core/entity_tables.h"
#include "database/core/error_table.h"
#include "database/core/field_copy.h"
#include "database/core/line_tables.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "editors/core/data_validation.h"
#include "model/rings.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/ui_services.h"
#include "platform/qt_text.h"
#include "shell/core/document_state.h"
#include "shell/core/translation.h"

namespace database {

using namespace model;
using platform::DbfCursor;

namespace {

// The slot a new row is given for the life of its handler; -1 again on
// every way out, whatever the handler meets.
struct RegistroEnCurso {
  int& registro;
  RegistroEnCurso(int& r, int valor) : registro(r) { registro = valor; }
  ~RegistroEnCurso() { registro = -1; }
};

void MarcarCambios() {
  CambiosSinConfirmar = 1;
  DatosSinValidar = 1;
}

// The slot of a new row: the first record free in memory that no row of the
// table names (a row typed into later may not have written its record yet).
template <typename T>
int PrimerLibre(const T* tabla, int capacidad, const DbfCursor& t) {
  if (!tabla) return -1;
  return dataentry::PrimerRegistroLibre(t, capacidad, [tabla](int i) { return tabla[i].Id == SinValor; });
}

// One more than the highest record in use, scanning down from desde.
template <typename T>
int Recontar(const T* tabla, int desde) {
  for (int i = desde; i >= 0; --i)
    if (tabla[i].Id != SinValor) return i + 1;
  return 0;
}

int IdDeFila(const DbfCursor& t) {
  long v = 0;
  return dataentry::LeerEntero(t.text("ID"), v) ? static_cast<int>(v) : -1;
}

// The trimmed text of one of the frame's filter combos.
std::string TextoFiltro(QComboBox* combo) {
  if (!combo) return {};
  const QString t = combo->currentText().trimmed();
  return platform::toCp1252(t);
}

// Releases a resource record: zeros but its occupancy, Id SinValor, a free
// grid and free occupancy cells; the table's count recomputed.
void LiberarRecurso(TRecurso* tabla, int id, int& cuenta, int celdasOcupacion) {
  if (!tabla || id < 0 || id >= MaxProfesores) return;
  TRecurso& r = tabla[id];
  int* ocupacion = PrepararOcupacion(&r);
  std::memset(&r, 0, sizeof r);
  r.Ocupacion = ocupacion;
  r.Id = SinValor;
  if (ocupacion) {
    std::memset(r.Cuadro, '.', sizeof r.Cuadro);
    for (int c = 0; c < celdasOcupacion; ++c) ocupacion[c] = CeldaLibre;
  }
  cuenta = Recontar(tabla, std::min(cuenta, MaxProfesores) - 1);
  MarcarCambios();
}

// N of a new teacher, group or room: ten past the highest N in use.
int NuevoNumero(const TRecurso* tabla, int cuenta) {
  int maximo = 0;
  bool hay = false;
  for (int i = 0; tabla && i < std::min(cuenta, MaxProfesores); ++i)
    if (tabla[i].Id != SinValor) {
      maximo = hay ? std::max(maximo, tabla[i].N) : tabla[i].N;
      hay = true;
    }
  return hay ? maximo + 10 : 10;
}

// Refills the line table from memory, through the frame when it exists.
void RellenarLineas() {
  if (dataentry::MarcoDatos)
    dataentry::MarcoDatos->LlenarTablaAsig();
  else
    dataentry::LlenarTablaAsig();
  if (ModuloDatos && !ModuloDatos->TablaAsigEstruct.isOpen()) ModuloDatos->TablaAsigEstruct.open();
}

void RellenarAsigProf() {
  if (dataentry::MarcoDatos)
    dataentry::MarcoDatos->LlenarTablaAsigProf();
  else
    dataentry::LlenarTablaAsigProf();
}

// The question asked before an entity that lines or sessions use is
// deleted; true for Yes.
bool BorrarUsada() {
  const std::string texto = shell::TextoDeMensaje(
      "SAsigUsada",
      "Hay asignaturas que usan este nombre. Si lo borra, será eliminado de ellas. Puede cambiar la abreviatura. "
      "¿Borrar?");
  return platform::ui().messageBox(texto, platform::toCp1252(QString::fromUtf8("Atención")),
                                   platform::MessageIcon::Question, platform::Buttons::YesNo) == platform::Answer::Yes;
}

// Sessions whose fields name id: the fields become SinValor and each
// session so found is taken off the timetable.
template <typename... Campos>
void QuitarDeSesiones(int id, Campos... campos) {
  if (!Sesiones) return;
  for (int s = 0; s <= UltimaSesion && s < MaxSesiones; ++s) {
    TSesion& x = Sesiones[s];
    auto uno = [&](int TSesion::*campo) {
      if (x.*campo != id) return;
      x.*campo = SinValor;
      QuitarSesion(s);
    };
    (uno(campos), ...);
  }
}

template <typename... Campos>
bool EnSesiones(int id, Campos... campos) {
  if (!Sesiones) return false;
  for (int s = 0; s <= UltimaSesion && s < MaxSesiones; ++s)
    if (((Sesiones[s].*campos == id) || ...)) return true;
  return false;
}

bool EnLineas(int id, int TLineaAsig::*indice) {
  if (!LineasAsig) return false;
  for (int l = 0; l < std::min(NumLineasAsig, MaxLineasAsig); ++l)
    if (LineasAsig[l].Id != SinValor && LineasAsig[l].*indice == id) return true;
  return false;
}

// The lines whose index names id lose the entity: their text emptied and
// the index SinValor. True when some line changed.
bool QuitarDeLineas(int id, int TLineaAsig::*indice, char* (*texto)(TLineaAsig&)) {
  bool cambio = false;
  for (int l = 0; LineasAsig && l < std::min(NumLineasAsig, MaxLineasAsig); ++l) {
    TLineaAsig& x = LineasAsig[l];
    if (x.Id == SinValor || x.*indice != id) continue;
    std::memset(texto(x), 0, LongAbrev);
    x.*indice = SinValor;
    cambio = true;
  }
  NumLineasAsig = LineasAsig ? Recontar(LineasAsig, MaxLineasAsig - 1) : 0;
  return cambio;
}

}  // namespace

void TDataMod::VincularManejadores() {
  auto nuevo = [this](DbfCursor& t, void (TDataMod::*h)(DbfCursor&)) {
    t.onNewRecord = [this, h](DbfCursor& c) { (this->*h)(c); };
  };
  auto borrar = [this](DbfCursor& t, void (TDataMod::*h)(DbfCursor&)) {
    t.beforeDelete = [this, h](DbfCursor& c) { (this->*h)(c); };
  };
  auto guardar = [this](DbfCursor& t, void (TDataMod::*h)(DbfCursor&)) {
    t.beforePost = [this, h](DbfCursor& c) { (this->*h)(c); };
  };
  nuevo(TablaNomAsg, &TDataMod::TablaNomAsgNewRecord);
  borrar(TablaNomAsg, &TDataMod::TablaNomAsgBeforeDelete);
  nuevo(TablaProf, &TDataMod::TablaProfNewRecord);
  borrar(TablaProf, &TDataMod::TablaProfBeforeDelete);
  nuevo(TablaGrup, &TDataMod::TablaGrupNewRecord);
  borrar(TablaGrup, &TDataMod::TablaGrupBeforeDelete);
  nuevo(TablaAula, &TDataMod::TablaAulaNewRecord);
  borrar(TablaAula, &TDataMod::TablaAulaBeforeDelete);
  nuevo(TablaAsig, &TDataMod::TablaAsigNewRecord);
  borrar(TablaAsig, &TDataMod::TablaAsigBeforeDelete);
  nuevo(TablaAsigEstruct, &TDataMod::TablaAsigEstructNewRecord);
  borrar(TablaAsigEstruct, &TDataMod::TablaAsigEstructBeforeDelete);
  nuevo(TablaAsigProf, &TDataMod::TablaAsigProfNewRecord);
  borrar(TablaAsigProf, &TDataMod::TablaAsigProfBeforeDelete);
  nuevo(TablaAsigDepart, &TDataMod::TablaAsigDepartNewRecord);
  borrar(TablaAsigDepart, &TDataMod::TablaAsigDepartBeforeDelete);
  nuevo(TablaNomAsgPl, &TDataMod::TablaNomAsgPlNewRecord);
  guardar(TablaNomAsgPl, &TDataMod::TablaNomAsgPlBeforePost);
  guardar(TablaNivCurPl, &TDataMod::TablaNivCurPlBeforePost);
  nuevo(TablaAsigCurPl, &TDataMod::TablaAsigCurPlNewRecord);
  guardar(TablaAsigCurPl, &TDataMod::TablaAsigCurPlBeforePost);
  // The before-delete handlers of TablaGrupList and TablaNivCurPl do nothing.
}

// ---------------------------------------------------------------------------
// New records of teachers, groups and rooms

namespace {

struct TRecursoNuevo {
  TRecurso* tabla;
  int* cuenta;
  int capacidad;
  void (*guardar)(DbfCursor&, int);
};

}  // namespace

// The shared steps of the three resource handlers; escribir sets the
// entity's own defaults.
template <typename Escribir>
static void NuevoRecurso(TDataMod& m, DbfCursor& t, const TRecursoNuevo& r, Escribir&& escribir) {
  if (m.LlenandoTablas) return;
  if (shell::NoNuevosNombres) DbfCursor::abort();
  const int slot = PrimerLibre(r.tabla, r.capacidad, t);
  if (slot < 0 || t.recordCount() >= r.capacidad) {
    // No room: the pending row is dropped.
    t.first();
    return;
  }
  RegistroEnCurso registro(m.RegistroNuevo, slot);
  const int n = NuevoNumero(r.tabla, *r.cuenta);
  t.setInt("N", n);
  t.setInt("ID", slot);
  t.setText("ABREV", std::to_string(n));
  escribir(t);
  t.setText("CUAD1", std::string(200, '.'));
  t.setText("CUAD2", std::string(200, '.'));
  if (dataentry::MarcoDatos) dataentry::MarcoDatos->RefrescarPref();
  if (!m.LlenandoTablas) t.post();
  m.RegistroNuevo = -1;
  MarcarCambios();
  r.guardar(t, slot);
}

void TDataMod::TablaProfNewRecord(DbfCursor& t) {
  NuevoRecurso(*this, t, {Profesores, &NumProfesores, MaxProfesores, &dataentry::GuardarProfesor}, [](DbfCursor& c) {
    c.setInt("MAXHDIA", MaxHorasDia);
    c.setInt("MINHDIA", MinHorasDia);
  });
}

void TDataMod::TablaGrupNewRecord(DbfCursor& t) {
  NuevoRecurso(*this, t, {Grupos, &NumGrupos, MaxGrupos, &dataentry::GuardarGrupo}, [](DbfCursor& c) {
    c.setInt("MAXALUM", 0);
    c.setText("BANDAH", "0");
  });
}

void TDataMod::TablaAulaNewRecord(DbfCursor& t) {
  NuevoRecurso(*this, t, {Aulas, &NumAulas, MaxAulas, &dataentry::GuardarAula},
               [](DbfCursor& c) { c.setInt("MAXALUM", 0); });
}

// ---------------------------------------------------------------------------
// New records of the other tables

void TDataMod::TablaNomAsgNewRecord(DbfCursor& t) {
  if (LlenandoTablas) return;
  if (shell::NoNuevosNombres) DbfCursor::abort();
  const int slot = PrimerLibre(NombresAsig, MaxNombresAsig, t);
  if (slot < 0) {
    t.first();
    return;
  }
  RegistroEnCurso registro(RegistroNuevo, 1);
  // One past the largest number shown: a number of its own even after rows
  // were taken away.
  const int n = dataentry::MayorN(t) + 1;
  NumeroNuevo = n;
  t.setInt("N", n);
  t.setInt("ID", slot);
  t.setInt("POND", 1);
  t.setText("COLORFONDO", std::to_string(PaletaColores[n % NumColoresPaleta]));
  t.setInt("ESTILOFOND", 4);
  t.setText("COLORFUENT", "0");
  CambiosSinConfirmar = 1;
}

void TDataMod::TablaAsigNewRecord(DbfCursor& t) {
  if (LlenandoTablas) return;
  const int slot = PrimerLibre(LineasAsig, MaxLineasAsig, t);
  if (slot < 0) {
    t.first();
    return;
  }
  RegistroEnCurso registro(RegistroNuevo, slot);
  const int n = dataentry::MayorN(t) + 1;
  NumeroNuevo = n;
  t.setInt("N", n);
  t.setInt("ID", slot);
  t.setText("ASIG", ".");
  // A row added under the filter bar takes the filtered values, so that it
  // stays in sight.
  if (dataentry::TMarcoDatos* f = dataentry::MarcoDatos) {
    const std::pair<QComboBox*, const char*> filtros[] = {
        {f->CBAsigFiltro, "ASIG"}, {f->CBProfFiltro, "PROF"}, {f->CBGrupFiltro, "GRUP"}, {f->CBAulaFiltro, "AULA0"}};
    for (const auto& [combo, campo] : filtros) {
      const std::string texto = TextoFiltro(combo);
      if (!texto.empty()) t.setText(campo, texto);
    }
    const std::string conexion = TextoFiltro(f->CBConexFiltro);
    long numero = 0;
    if (!conexion.empty()) {
      if (!dataentry::LeerEntero(conexion, numero)) {
        // Not a number: no connection column is filled, and the error list
        // says why, as for a wrong number typed into a line.
        AnadirError(editors::TextoValidacion("SErrNConIncorr",
                                             "Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº %d",
                                             {static_cast<long long>(n)}),
                    "ASIG", n - 1, CodigoCampo("ASIG", "NCON"));
      } else if (numero >= 1 && numero <= 999) {
        const bool flexible = Conexiones && Conexiones[numero].Tipo != 0;
        t.setText(flexible ? "NCONFLEX" : "NCON", conexion);
      }
    }
  }
  MarcarCambios();
}

void TDataMod::TablaAsigEstructNewRecord(DbfCursor& t) {
  if (LlenandoTablas) return;
  const int slot = PrimerLibre(LineasAsig, MaxLineasAsig, t);
  if (slot < 0) {
    t.first();
    return;
  }
  t.disableControls();
  struct Enable {
    DbfCursor& c;
    ~Enable() { c.enableControls(); }
  } enable{t};
  RegistroEnCurso registro(RegistroNuevo, slot);
  // The number the frame keeps at the current row when it is free (an
  // insertion made room for it), else one past the largest shown.
  t.setInt("N", dataentry::NumeroParaFila(t, NumeroNuevo));
  t.setInt("ID", slot);
  t.setText("ASIG", ".");
  if (dataentry::TMarcoDatos* f = dataentry::MarcoDatos) {
    QWidget* p = f->PestanaActiva();
    auto abrev = [](DbfCursor& c) { return c.isOpen() && !c.isEmpty() ? c.text("ABREV") : std::string(); };
    if (p == f->TabProfes) {
      t.setText("PROF", abrev(TablaProf));
    } else if (p == f->TabGrupos) {
      t.setText("GRUP", abrev(TablaGrup));
    } else if (p == f->TabAulas) {
      const std::string aula = abrev(TablaAula);
      t.setText("AULA0", aula);
      for (const char* c : {"AULA1", "AULA2", "AULA3", "AULA4"}) t.setText(c, "");
      if (aula == "*") t.setInt("AULAN", Variable);
    } else if (p == f->TabConex) {
      const bool flexible = f->LFlex->text().toLower() == QLatin1String("flexible");
      t.setText(flexible ? "NCONFLEX" : "NCON", abrev(TablaConex));
    }
  }
  MarcarCambios();
}

void TDataMod::TablaAsigProfNewRecord(DbfCursor& t) {
  if (LlenandoTablas) return;
  if (TablaNomAsgList.isOpen()) TablaNomAsgList.first();
  const int slot = PrimerLibre(AsigProfs, MaxAsigProf, t);
  if (slot < 0) {
    t.first();
    return;
  }
  RegistroEnCurso registro(RegistroNuevo, slot);
  const int n = dataentry::MayorN(t) + 1;
  NumeroNuevo = n;
  t.setInt("N", n);
  t.setInt("ID", slot);
  t.setText("ASIG", ".");
  MarcarCambios();
}

void TDataMod::TablaAsigDepartNewRecord(DbfCursor& t) {
  if (LlenandoTablas) return;
  const int slot = PrimerLibre(AsigDeparts, MaxAsigDepart, t);
  if (slot < 0) {
    t.first();
    return;
  }
  RegistroEnCurso registro(RegistroNuevo, 1);
  NumeroNuevo = dataentry::NumeroParaFila(t, NumeroNuevo);
  t.setInt("N", NumeroNuevo);
  t.setInt("ID", slot);
  t.setBool("MARCA", true);
  t.setText("DEPART", TablaDepart.isOpen() && !TablaDepart.isEmpty() ? TablaDepart.text("DEP") : std::string());
  t.setText("ASIG", ".");
  if (t.post()) t.edit();
  MarcarCambios();
}

void TDataMod::TablaNomAsgPlNewRecord(DbfCursor& t) {
  // The number the template editor asks for when no row holds it, else one
  // past the largest: every row keeps a number of its own.
  const int n = dataentry::NumeroParaFila(t, NumeroNuevo);
  t.setInt("N", n);
  t.setInt("POND", 1);
  t.setText("COLORFONDO", std::to_string(PaletaColores[((n % NumColoresPaleta) + NumColoresPaleta) %
                                                       NumColoresPaleta]));
  t.setInt("ESTILOFOND", 4);
  t.setText("COLORFUENT", "0");
}

void TDataMod::TablaAsigCurPlNewRecord(DbfCursor& t) {
  t.setInt("N", dataentry::NumeroParaFila(t, NumeroNuevo));
  t.setText("NIVCUR", TablaNivCurPl.isOpen() && !TablaNivCurPl.isEmpty() ? TablaNivCurPl.text("NIVCUR") : std::string());
}

// ---------------------------------------------------------------------------
// Deletions

void TDataMod::TablaProfBeforeDelete(DbfCursor& t) {
  if (shell::NoNuevosNombres) DbfCursor::abort();
  const int id = IdDeFila(t);
  if (t.text("ABREV") == "*" && id == Variable) DbfCursor::abort();
  if (!Profesores || id < 0 || id >= MaxProfesores) return;
  bool usado = EnSesiones(id, &TSesion::Profesor, &TSesion::ProfesorElegido, &TSesion::ProfesorGuardado,
                          &TSesion::ProfesorReasignado) ||
               EnLineas(id, &TLineaAsig::IndProfesor);
  for (int r = 0; !usado && AsigProfs && r < std::min(NumAsigProf, MaxAsigProf); ++r)
    for (int k = 0; k < MaxProfesAsig; ++k)
      if (AsigProfs[r].IndPR[k] == id) usado = true;
  if (usado && !BorrarUsada()) DbfCursor::abort();
  LiberarRecurso(Profesores, id, NumProfesores, NumMarcos * CeldasPorCapa);
  if (!usado) return;
  QuitarDeLineas(id, &TLineaAsig::IndProfesor, [](TLineaAsig& l) { return l.PROF; });
  RellenarLineas();
  for (int r = 0; AsigProfs && r < std::min(NumAsigProf, MaxAsigProf); ++r)
    for (int k = 0; k < MaxProfesAsig; ++k)
      if (AsigProfs[r].IndPR[k] == id) {
        AsigProfs[r].IndPR[k] = SinValor;
        std::memset(AsigProfs[r].PR[k], 0, LongAbrev);
      }
  RellenarAsigProf();
  QuitarDeSesiones(id, &TSesion::Profesor, &TSesion::ProfesorElegido, &TSesion::ProfesorGuardado,
                   &TSesion::ProfesorReasignado);
}

void TDataMod::TablaGrupBeforeDelete(DbfCursor& t) {
  if (shell::NoNuevosNombres) DbfCursor::abort();
  const int id = IdDeFila(t);
  if (!Grupos || id < 0 || id >= MaxGrupos) return;
  const bool usado = EnSesiones(id, &TSesion::Grupo, &TSesion::GrupoReasignado) || EnLineas(id, &TLineaAsig::IndGrupo);
  if (usado && !BorrarUsada()) DbfCursor::abort();
  LiberarRecurso(Grupos, id, NumGrupos, NumMarcos * CeldasPorCapa);
  if (!usado) return;
  QuitarDeLineas(id, &TLineaAsig::IndGrupo, [](TLineaAsig& l) { return l.GRUP; });
  RellenarLineas();
  QuitarDeSesiones(id, &TSesion::Grupo, &TSesion::GrupoReasignado);
}

void TDataMod::TablaAulaBeforeDelete(DbfCursor& t) {
  if (shell::NoNuevosNombres) DbfCursor::abort();
  const int id = IdDeFila(t);
  if (t.text("ABREV") == "*" && id == Variable) DbfCursor::abort();
  if (!Aulas || id < 0 || id >= MaxAulas) return;
  const bool usado = EnSesiones(id, &TSesion::Aula, &TSesion::AulaElegida, &TSesion::AulaGuardada,
                                &TSesion::AulaReasignada) ||
                     EnLineas(id, &TLineaAsig::IndAula);
  if (usado && !BorrarUsada()) DbfCursor::abort();
  LiberarRecurso(Aulas, id, NumAulas, NumCapasAula * CeldasPorCapa);
  if (!usado) return;
  QuitarDeLineas(id, &TLineaAsig::IndAula, [](TLineaAsig& l) { return l.AULA[0]; });
  RellenarLineas();
  QuitarDeSesiones(id, &TSesion::Aula, &TSesion::AulaElegida, &TSesion::AulaGuardada, &TSesion::AulaReasignada);
}

void TDataMod::TablaNomAsgBeforeDelete(DbfCursor& t) {
  if (shell::NoNuevosNombres) DbfCursor::abort();
  const int id = IdDeFila(t);
  if (!NombresAsig || id < 0 || id >= MaxNombresAsig) return;
  std::memset(&NombresAsig[id], 0, sizeof NombresAsig[id]);
  NombresAsig[id].Id = SinValor;
  NumNombresAsig = Recontar(NombresAsig, MaxNombresAsig - 1);
  CambiosSinConfirmar = 1;
  for (int l = 0; LineasAsig && l < std::min(NumLineasAsig, MaxLineasAsig); ++l) {
    TLineaAsig& x = LineasAsig[l];
    if (x.Id == SinValor) continue;
    if (x.IndNombreAsig == id) {
      dataentry::CopiarTexto(x.ASIG, "-");
      x.IndNombreAsig = SinValor;
    }
    if (x.IndActividad == id) {
      dataentry::CopiarTexto(x.ACTIV, "-");
      x.IndActividad = SinValor;
    }
  }
  RellenarLineas();
  for (int r = 0; AsigProfs && r < std::min(NumAsigProf, MaxAsigProf); ++r)
    if (AsigProfs[r].IndNombreAsig == id) {
      dataentry::CopiarTexto(AsigProfs[r].ASIG, "-");
      AsigProfs[r].IndNombreAsig = SinValor;
    }
  RellenarAsigProf();
  for (int s = 0; Sesiones && s <= UltimaSesion && s < MaxSesiones; ++s)
    if (Sesiones[s].NombreAsig == id) Sesiones[s].NombreAsig = SinValor;
}

void TDataMod::TablaAsigBeforeDelete(DbfCursor& t) {
  const int id = IdDeFila(t);
  if (!LineasAsig || id < 0 || id >= MaxLineasAsig) return;
  // Free as a new record is, so that the next line put there starts with a
  // free availability grid.
  LiberarLinea(LineasAsig[id]);
  NumLineasAsig = Recontar(LineasAsig, MaxLineasAsig - 1);
  MarcarCambios();
}

void TDataMod::TablaAsigEstructBeforeDelete(DbfCursor& t) { TablaAsigBeforeDelete(t); }

namespace {

template <typename T>
void LiberarFilaAsig(T* tabla, int id, int capacidad, int& cuenta) {
  if (!tabla || id < 0 || id >= capacidad) return;
  T& a = tabla[id];
  std::memset(&a, 0, sizeof a);
  a.Id = SinValor;
  a.IndNombreAsig = SinValor;
  for (int& p : a.IndPR) p = SinValor;
  cuenta = Recontar(tabla, capacidad - 1);
  MarcarCambios();
}

}  // namespace

void TDataMod::TablaAsigProfBeforeDelete(DbfCursor& t) { LiberarFilaAsig(AsigProfs, IdDeFila(t), MaxAsigProf, NumAsigProf); }

void TDataMod::TablaAsigDepartBeforeDelete(DbfCursor& t) {
  LiberarFilaAsig(AsigDeparts, IdDeFila(t), MaxAsigDepart, NumAsigDepart);
}

// ---------------------------------------------------------------------------
// Template tables

namespace {

bool Insertando(const DbfCursor& t) { return t.isOpen() && t.state() == platform::DbfState::Insert; }

void Repetido(const char* clave, const char* porDefecto) {
  shell::MostrarAtencion(shell::TextoDeMensaje(clave, porDefecto));
  DbfCursor::abort();
}

}  // namespace

void TDataMod::TablaNivCurPlBeforePost(DbfCursor& t) {
  if (!Insertando(t)) return;
  const std::string nivel = t.text("NIVEL"), curso = t.text("CURSO");
  if (nivel.empty() || curso.empty()) return;
  const std::string clave = nivel + curso;
  DbfCursor otra(DatabasePlanti, "NivCurPl");
  otra.open();
  bool hallado = false;
  const int f = otra.fieldIndexChecked("NIVCUR");
  for (uint32_t fila : otra.visibleRows())
    if (otra.textAt(fila, f) == clave) hallado = true;
  otra.close();
  if (hallado) Repetido("SCursoExist", "Este curso ya existe.");
  t.setText("NIVCUR", clave);
}

void TDataMod::TablaNomAsgPlBeforePost(DbfCursor& t) {
  if (!Insertando(t)) return;
  const std::string abrev = t.text("ABREV");
  if (abrev.empty()) return;
  DbfCursor otra(DatabasePlanti, "NomAsgPl");
  otra.open();
  bool hallado = false;
  const int f = otra.fieldIndexChecked("ABREV");
  for (uint32_t fila : otra.visibleRows())
    if (otra.textAt(fila, f) == abrev) hallado = true;
  otra.close();
  if (hallado) Repetido("SAsigExist", "Esta asignatura ya existe.");
}

void TDataMod::TablaAsigCurPlBeforePost(DbfCursor& t) {
  if (!Insertando(t)) return;
  const std::string abrev = t.text("ABREV");
  if (abrev.empty()) return;
  const std::string nivcur =
      TablaNivCurPl.isOpen() && !TablaNivCurPl.isEmpty() ? TablaNivCurPl.text("NIVCUR") : std::string();
  DbfCursor otra(DatabasePlanti, "AsigCurPl");
  otra.open();
  // A duplicate only within the same level and course.
  otra.setFilter(platform::DbfFilter::equals("NIVCUR", nivcur));
  otra.setFiltered(true);
  bool hallado = false;
  const int f = otra.fieldIndexChecked("ABREV");
  for (uint32_t fila : otra.visibleRows())
    if (otra.textAt(fila, f) == abrev) hallado = true;
  otra.close();
  if (hallado) Repetido("SAsigExist", "Esta asignatura ya existe.");
}

}  // namespace database
