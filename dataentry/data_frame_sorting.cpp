// The small machinery that orders, numbers and narrows the data-entry
// frame's rows: the "Ordenar por:" buttons of the record panels, the
// navigators' follow-up, the filter bar of the session lines, the update
// hook of the data sources, and the rules applied as the current cell of a
// line grid moves (a subject "." becomes "-", empty sessions get the default
// pattern of the hours).
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "database/core/error_table.h"
#include "database/core/field_copy.h"
#include "dataentry/core/line_rules.h"
#include "dataentry/data_frame.h"
#include "dataentry/frame_helpers.h"
#include "editors/core/data_validation.h"
#include "model/tables.h"
#include "platform/db_controls.h"
#include "platform/db_filter_dialog.h"
#include "platform/db_grid.h"
#include "platform/db_lookup.h"
#include "platform/db_navigator.h"
#include "shell/core/document_state.h"
#include "views/solution_view.h"
#include "views/view_services.h"

namespace dataentry {

using platform::DbfCursor;

// ---------------------------------------------------------------------------
// Wiring

void TMarcoDatos::ConectarReglas() {
  database::TDataMod& m = Modulo();
  // Sorting buttons: the tag is their place in their panel.
  int tag = 1;
  for (QToolButton* b : {BNumProf, BAbrevProf, BNombreProf, BDepartProf})
    connect(b, &QToolButton::clicked, this, [this, t = tag++] { BOrdenarProfClick(t); });
  tag = 1;
  for (QToolButton* b : {BNumGrup, BAbrevGrup, BGrupGrup})
    connect(b, &QToolButton::clicked, this, [this, t = tag++] { BOrdenarGruposClick(t); });
  tag = 1;
  for (QToolButton* b : {BNumAula, BNomAula, BAbrevAula, BEdifAula})
    connect(b, &QToolButton::clicked, this, [this, t = tag++] { BOrdenarAulasClick(t); });

  // Navigators: the moves, the teachers' search, and the insertions.
  using B = platform::DbNavigator;
  for (platform::DbNavigator* n : {wwDBNavigatorProf, wwDBNavigatorGrup, wwDBNavigatorAula})
    connect(n, &platform::DbNavigator::clicked, this, [this, n](B::Button b) {
      if (b == B::First || b == B::PriorPage || b == B::Prior || b == B::Next || b == B::NextPage ||
          b == B::Last || (b == B::Search && n == wwDBNavigatorProf))
        wwDBNavigatorClick(n);
      else if (b == B::Insert)
        n == wwDBNavigatorProf ? wwDBNavigator1InsertClick() : n == wwDBNavigatorGrup ? wwNavButton7Click()
                                                                                        : wwNavButton21Click();
    });

  // The filter bar acts when a value is picked or typed in and left.
  for (QComboBox* c : {CBAsigFiltro, CBProfFiltro, CBGrupFiltro, CBAulaFiltro, CBConexFiltro}) {
    connect(c, &QComboBox::activated, this, [this] { CBFiltroChange(); });
    connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c] {
      if (c->lineEdit()->isModified()) {
        c->lineEdit()->setModified(false);
        CBFiltroChange();
      }
    });
  }

  // The update hook of the data sources.
  for (auto [s, t] : {std::pair{DataSourceNomAsg, &m.TablaNomAsg}, std::pair{DataSourceProf, &m.TablaProf},
                      std::pair{DataSourceAsig, &m.TablaAsig}, std::pair{DataSourceAsigEstruct, &m.TablaAsigEstruct},
                      std::pair{DataSourceGrup, &m.TablaGrup}, std::pair{DataSourceAula, &m.TablaAula},
                      std::pair{DataSourceAsigProf, &m.TablaAsigProf}})
    connect(s, &platform::DbDataSource::updateData, this, [this, t = t] { DataSourcesUpdateData(t); });

  // The cell rules of the line grids.
  connect(DBGridAsig, &platform::DbGrid::cellChanged, this, &TMarcoDatos::DBGridAsigCellChanged);
  for (platform::DbGrid* g : {DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex})
    connect(g, &platform::DbGrid::cellChanged, this, &TMarcoDatos::DBGridAsigEstructCellChanged);
  connect(DBGridAsigDeProf, &platform::DbGrid::cellChanged, this, &TMarcoDatos::DBGridAsigDeProfCellChanged);
  connect(DBGridAsigDepart, &platform::DbGrid::cellChanged, this, &TMarcoDatos::DBGridAsigDepartCellChanged);
  // The row a grid leaves gets the rules too, so that a line typed with its
  // hours and left with Down or a click elsewhere gets its sessions.
  auto reglas = [this](platform::DbGrid* g, DbfCursor* t, bool sesiones) {
    connect(g, &platform::DbGrid::rowLeaving, this, [this, t, sesiones] { ReglasFilaDejada(*t, sesiones); });
  };
  reglas(DBGridAsig, &m.TablaAsig, true);
  for (platform::DbGrid* g : {DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex})
    reglas(g, &m.TablaAsigEstruct, true);
  reglas(DBGridAsigDeProf, &m.TablaAsigProf, false);
  reglas(DBGridAsigDepart, &m.TablaAsigDepart, true);
}

// ---------------------------------------------------------------------------
// Sorting buttons

namespace {

// Sets an index on a table component, when it is open and has the tag.
void Indexar(DbfCursor* t, const char* indice) {
  if (!t || !t->isOpen()) return;
  try {
    t->setIndexName(indice);
  } catch (const platform::DbfError&) {
  }
}

// The index of a sorting button, by entity and tag; null for another tag.
const char* IndiceDeOrden(char tipo, int tag) {
  static const char* const prof[] = {"N", "ABREV", "NOMBRE", "DEPART"};
  static const char* const grup[] = {"N", "ABREV", "TNCG"};
  static const char* const aula[] = {"N", "NOMBRE", "ABREV", "EDIFICIO"};
  if (tag < 1) return nullptr;
  if (tipo == 'P') return tag <= 4 ? prof[tag - 1] : nullptr;
  if (tipo == 'G') return tag <= 3 ? grup[tag - 1] : nullptr;
  return tag <= 4 ? aula[tag - 1] : nullptr;
}

}  // namespace

static void Ordenar(TMarcoDatos& f, char tipo, int tag) {
  database::TDataMod& m = Modulo();
  // The error rows refer to row positions: the entity is stored and
  // validated again in its new order.
  if (const char* indice = IndiceDeOrden(tipo, tag)) {
    m.Sincronizando = 1;
    views::TMarcoSoluc* v = views::VistaActual();
    if (tipo == 'P') {
      for (DbfCursor* t : {&m.TablaProf, &m.TablaProfList, &m.TablaProfTemp, v ? v->TablaProf.get() : nullptr})
        Indexar(t, indice);
    } else if (tipo == 'G') {
      for (DbfCursor* t : {&m.TablaGrup, &m.TablaGrupList, &m.TablaGrupTemp, v ? v->TablaGrup.get() : nullptr})
        Indexar(t, indice);
    } else {
      for (DbfCursor* t : {&m.TablaAula, &m.TablaAulaList, &m.TablaAulaTemp, v ? v->TablaAula.get() : nullptr})
        Indexar(t, indice);
    }
    m.Sincronizando = 0;
  }
  database::VaciarErrores();
  if (tipo == 'P')
    f.GuardarProfesores();
  else if (tipo == 'G')
    f.GuardarGrupos();
  else
    f.GuardarAulas();
  if (shell::MainForm) shell::MainForm->AjustarVistaErrores();
  f.MostrarPanelPref();
  const bool estrella = f.TablaMaestra && f.TablaMaestra->isOpen() && !f.TablaMaestra->isEmpty() &&
                        f.TablaMaestra->text("ABREV") == "*";
  if (tipo == 'G')
    f.wwDBEditNumGrup->setFocus();
  else if (!estrella)
    (tipo == 'P' ? f.wwDBEditNumProf : f.wwDBEditNumAula)->setFocus();
}

void TMarcoDatos::BOrdenarProfClick(int tag) { Ordenar(*this, 'P', tag); }
void TMarcoDatos::BOrdenarGruposClick(int tag) { Ordenar(*this, 'G', tag); }
void TMarcoDatos::BOrdenarAulasClick(int tag) { Ordenar(*this, 'A', tag); }

// ---------------------------------------------------------------------------
// Navigators

void TMarcoDatos::wwDBNavigatorClick(QWidget* navegador) {
  DbfCursor* t = TablaMaestra;
  if (!t || !t->isOpen() || !t->hasField("ABREV")) return;
  const bool estrella = !t->isEmpty() && t->text("ABREV") == "*";
  const bool libres = !shell::NoNuevosNombres;
  if (navegador == wwDBNavigatorProf && !estrella) {
    if (libres) {
      for (QWidget* w : {static_cast<QWidget*>(wwDBEditAbrevProf), static_cast<QWidget*>(wwDBEditNumProf),
                         static_cast<QWidget*>(wwDBEditNomProf), static_cast<QWidget*>(wwDBEditMaxHProf),
                         static_cast<QWidget*>(wwDBEditMinHProf), static_cast<QWidget*>(wwDBLookupDepartProf)})
        w->setEnabled(true);
      wwDBEditAbrevProf->setFocus();
    } else {
      wwDBEditNumProf->setFocus();
    }
  } else if (navegador == wwDBNavigatorGrup) {
    (libres ? wwDBEditAbrevGrup : wwDBEditNumGrup)->setFocus();
  } else if (navegador == wwDBNavigatorAula && !estrella) {
    if (libres) {
      for (QWidget* w : {static_cast<QWidget*>(wwDBEditAbrevAula), static_cast<QWidget*>(wwDBEditNumAula),
                         static_cast<QWidget*>(wwDBEditNomAula), static_cast<QWidget*>(wwDBEditMaxAAula),
                         static_cast<QWidget*>(wwDBEditEdif)})
        w->setEnabled(true);
      wwDBEditAbrevAula->setFocus();
    } else {
      wwDBEditNumAula->setFocus();
    }
  }
  // The pseudo-row of the lines with an indeterminate teacher or room has
  // no preferences.
  if (shell::FormPref) shell::FormPref->setVisible(!estrella);
}

void TMarcoDatos::wwDBNavigator1InsertClick() {
  if (wwDBEditAbrevProf->text() != QLatin1String("*")) wwDBEditNumProf->setFocus();
}
void TMarcoDatos::wwNavButton7Click() { wwDBEditNumGrup->setFocus(); }
void TMarcoDatos::wwNavButton21Click() {
  if (wwDBEditAbrevAula->text() != QLatin1String("*")) wwDBEditNumAula->setFocus();
}

// ---------------------------------------------------------------------------
// The filter bar

bool TMarcoDatos::AplicarFiltroAsig() {
  database::TDataMod& m = Modulo();
  DbfCursor& t = m.TablaAsig;
  TFiltroBarra barra;
  barra.asig = platform::toCp1252(CBAsigFiltro->currentText());
  barra.prof = platform::toCp1252(CBProfFiltro->currentText());
  barra.grupo = platform::toCp1252(CBGrupFiltro->currentText());
  barra.aula = platform::toCp1252(CBAulaFiltro->currentText());
  barra.conexion = platform::toCp1252(CBConexFiltro->currentText());
  bool vacio = true;
  std::string error;
  const std::optional<platform::DbfFilter> filtro = FiltroBarraAsig(barra, vacio, error);
  if (!filtro) {
    // A value the connections cannot be filtered by: the filter stays.
    const char* defecto = "Nº de conexión incorrecto en el filtro: %s";
    shell::MostrarAtencion(
        shell::FormatearTexto(shell::TraducirTexto("SConexFiltroIncorr", defecto), defecto, {error}));
    return false;
  }
  if (!t.isOpen()) t.open();
  t.setFiltered(false);
  if (!vacio) {
    // The filter dialog's filter and the bar's exclude each other.
    wwFilterDialogAsig->clearCriteria();
    DesactivarComandos(ComandoFiltro);
    t.setFilter(*filtro);
    t.setFiltered(true);
  } else {
    t.setFilter(platform::DbfFilter());
  }
  return true;
}

// After the session lines were validated: the filter bar is offered; while
// the lines have errors its values go, the line filter is lifted and the
// "Asignaturas" tab comes forward, so that the rows the errors name can be
// reached.
void AjustarFiltroAsig(int hayErrores) {
  TMarcoDatos* f = MarcoDatos;
  if (!f) return;
  database::TDataMod& m = Modulo();
  f->Draw3D8->show();
  f->ActivarComandos(ComandoFiltro);
  if (!hayErrores) return;
  for (QComboBox* c : {f->CBAsigFiltro, f->CBProfFiltro, f->CBGrupFiltro, f->CBAulaFiltro, f->CBConexFiltro})
    c->setEditText(QString());
  f->Draw3D8->hide();
  if (f->DatasetActual == &m.TablaAsig && m.TablaAsig.isOpen() &&
      (m.TablaAsig.isFiltered() || !m.TablaAsig.recordFilter().empty())) {
    f->wwFilterDialogAsig->clearCriteria();
    m.TablaAsig.setFiltered(false);
    f->DesactivarComandos(ComandoFiltro);
    try {
      m.TablaAsig.setIndexFieldNames(CampoOrden[OrdenAsig]);
    } catch (const platform::DbfError&) {
    }
    f->RenumerarN();
  }
  // Not in the middle of a change of tab: once the event in hand is done.
  if (f->PestanaActiva() != f->TabAsig)
    QTimer::singleShot(0, f, [f] {
      if (database::HayErroresAsig && f->PestanaActiva() != f->TabAsig) f->ActivarPestana(f->TabAsig);
    });
}

void TMarcoDatos::CBFiltroChange() {
  ConfirmarPestana();
  if (database::HayErroresAsig) return;
  if (!AplicarFiltroAsig()) return;
  database::TDataMod& m = Modulo();
  DatasetActual = &m.TablaAsig;
  try {
    m.TablaAsig.setIndexFieldNames(CampoOrden[OrdenAsig]);
  } catch (const platform::DbfError&) {
  }
  RenumerarN();
  if (m.TablaAsig.isFiltered()) DesactivarComandos(ComandoFiltro);
}

// ---------------------------------------------------------------------------
// The update hook

void TMarcoDatos::DataSourcesUpdateData(DbfCursor* tabla) {
  database::TDataMod& m = Modulo();
  if (DatasetActual && DatasetActual->isOpen() && DatasetActual->modified()) {
    shell::ArchivoModificado = 1;
    model::DatosSinValidar = 1;
  }
  if (PestanaActiva() != TabProfes || tabla != &m.TablaProf || m.LlenandoTablas) return;
  // Every department a teacher names exists; a teacher without one belongs
  // to "-".
  std::string dep = platform::toCp1252(wwDBLookupDepartProf->text());
  const std::string recortado = Recortar(dep);
  if (recortado.empty()) {
    dep = "-";
    wwDBLookupDepartProf->setText(QStringLiteral("-"));
    if (m.TablaProf.state() == platform::DbfState::Edit || m.TablaProf.state() == platform::DbfState::Insert)
      m.TablaProf.setText("DEPART", dep);
  }
  if (!m.TablaDepart.isOpen()) m.TablaDepart.open();
  DbfCursor todos(*m.TablaDepart.database(), m.TablaDepart.tableName());
  todos.open();
  const int f = todos.fieldIndex("DEP");
  const std::string clave = recortado.empty() ? dep : recortado;
  for (uint32_t r : todos.visibleRows())
    if (todos.textAt(r, f) == clave) return;
  todos.append();
  todos.setText("DEP", dep);
  todos.post();
  todos.close();
  m.TablaDepart.refresh();
}

// ---------------------------------------------------------------------------
// Cell rules of the line grids

namespace {

// Whether the rules may touch the current row: a row, and not a new one
// that holds only what the new-row handler gave it. Nothing was typed into
// that row; a rule's value would make it one the user wrote, and leaving it
// would then store a line of nothing (Escape and a change of tab drop it
// while it stays untouched).
bool FilaParaReglas(const DbfCursor& t) {
  if (!t.isOpen()) return false;
  if (t.state() == platform::DbfState::Insert) return t.modified();
  return t.currentRow() >= 0;
}

// A subject typed as "." becomes "-".
bool ReglaAsig(DbfCursor& t) {
  if (!FilaParaReglas(t)) return false;
  if (t.text("ASIG") != ".") return false;
  t.edit();
  t.setText("ASIG", "-");
  return true;
}

// Hours without sessions get the default pattern of the hours.
bool ReglaSesiones(DbfCursor& t) {
  if (!FilaParaReglas(t)) return false;
  if (t.text("NHORAS").empty() || !t.text("SESI").empty()) return false;
  const std::string sesiones = DividirHoras(t.text("NHORAS"));
  if (sesiones.empty()) return false;
  t.edit();
  t.setText("SESI", sesiones);
  return true;
}

}  // namespace

void TMarcoDatos::ReglasDeFila() {
  database::TDataMod& m = Modulo();
  if (m.LlenandoTablas) return;
  for (DbfCursor* t : {&m.TablaAsig, &m.TablaAsigEstruct})
    if (DatasetActual == t && !ReglaAsig(*t)) ReglaSesiones(*t);
}

void TMarcoDatos::DBGridAsigCellChanged() {
  database::TDataMod& m = Modulo();
  if (m.LlenandoTablas) return;
  if (DatasetActual == &m.TablaAsig) {
    RefrescarPref();
    TitularBuscar();
    if (!ReglaAsig(m.TablaAsig)) ReglaSesiones(m.TablaAsig);
  }
  if (DatasetActual && DatasetActual->isOpen() && DatasetActual->hasField("N"))
    m.NumeroNuevo = DatasetActual->asInt("N");
}

void TMarcoDatos::DBGridAsigEstructCellChanged() {
  database::TDataMod& m = Modulo();
  if (m.LlenandoTablas || DatasetActual != &m.TablaAsigEstruct) return;
  RefrescarPref();
  // The row stays in edit state: the grid posts it.
  if (!ReglaAsig(m.TablaAsigEstruct)) ReglaSesiones(m.TablaAsigEstruct);
}

void TMarcoDatos::ReglasFilaDejada(DbfCursor& t, bool sesiones) {
  // The move that follows posts the row.
  if (Modulo().LlenandoTablas || DatasetActual != &t) return;
  if (!ReglaAsig(t) && sesiones) ReglaSesiones(t);
}

void TMarcoDatos::DBGridAsigDeProfCellChanged() {
  database::TDataMod& m = Modulo();
  if (m.LlenandoTablas || DatasetActual != &m.TablaAsigProf) return;
  if (ReglaAsig(m.TablaAsigProf)) EscribirPendiente(m.TablaAsigProf);
}

void TMarcoDatos::DBGridAsigDepartCellChanged() {
  database::TDataMod& m = Modulo();
  if (m.LlenandoTablas || DatasetActual != &m.TablaAsigDepart) return;
  DbfCursor& t = m.TablaAsigDepart;
  m.LlenandoTablas = 1;
  if (t.modified()) CalcularTotalesDepart();
  if (ReglaAsig(t)) EscribirPendiente(t);
  if (ReglaSesiones(t)) {
    EscribirPendiente(t);
    t.edit();
  }
  m.LlenandoTablas = 0;
}


}  // namespace dataentry
