// The data-entry frame's reactions to the focus entering or leaving its
// parts, to resizing, the bulk-addition buttons, and the jump from a row of
// the error list to the data it names.
#include <QApplication>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

#include "database/core/error_table.h"
#include "database/core/field_copy.h"
#include "database/core/line_numbering.h"
#include "dataentry/data_frame.h"
#include "dataentry/frame_helpers.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/db_filter_dialog.h"
#include "platform/db_grid.h"
#include "shell/core/document_state.h"
#include "shell/core/time_frame_validation.h"

namespace dataentry {

int FocoEnLineasEntidad = 0;

using platform::DbfCursor;

// ---------------------------------------------------------------------------
// The page control

void TMarcoDatos::PageControlEnter() {
  if (shell::TVentanaPrincipal* v = shell::MainForm) {
    v->MostrarPanelBarra(v->PanelSBGuardar, true);
    v->MostrarPanelBarra(v->PanelSBDatos, true);
    v->MostrarPanelBarra(v->PanelSBSoluc, false);
    if (!v->MenuDatosInstalado()) v->InstalarMenuDatos(true);
  }
  // As on activation, and none while data errors stand: a school without
  // sessions reaches the wizard and "Poner todas" from its data tabs.
  HabilitarGeneracion(this, database::HayErrores);
  QWidget* p = PestanaActiva();
  if (p == TabNomAsg) {
    MostrarPanelColor();
  } else if (p == TabProfes || p == TabGrupos || p == TabAulas || p == TabDepart || p == TabAsigProf) {
    MostrarPanelPref();
    MostrarPestana(p);
  } else if (p == TabAsig) {
    MostrarPanelPref();
    TabAsigShow();
    if (shell::FormPref) shell::FormPref->show();
  } else if (p == TabConex) {
    MostrarPanelConex();
    TabConexShow();
  }
  TraducirTextos();
  // The texts put the plain titles back: the order marks come again.
  AplicarTitulosLineas();
  if (p == TabAsigProf && shell::NoNuevosNombres)
    ActivarComandos(ComandoSuprimirLinea | ComandoInsertarLinea | ComandoDuplicarLinea | ComandoRecuperarLinea);
  AjustarVistaErrores();
}

void TMarcoDatos::PageControlExit() {
  OcultarBuscar();
  if (model::DatosSinValidar || model::CambiosSinConfirmar || shell::ArchivoModificado)
    shell::SesionesActualizadas = 0;
  Habilitar("SBLayout3", !database::HayErrores, this);
}

void TMarcoDatos::gridErroresEnter() {
  DbfCursor& e = Modulo().TablaErrores;
  const int filas = e.isOpen() ? e.recordCount() : 0;
  if (filas < 2 || !database::HayErrores) gridErrores->setEnabled(false);
}

void TMarcoDatos::TabAsigProfEnter() {
  if (DatasetActual && DatasetActual->isOpen()) {
    DatasetActual->setFilter(platform::DbfFilter());
    DatasetActual->setFiltered(false);
  }
  OcultarPaneles();
}

// ---------------------------------------------------------------------------
// The line grids of the entity tabs and the record panels

void TMarcoDatos::DBGridAsigEstructEnter() {
  FocoEnLineasEntidad = 1;
  DesactivarEdicion();
  if (DatasetActual && DatasetActual->isOpen() && DatasetActual->isEmpty() &&
      DatasetActual->state() != platform::DbfState::Insert)
    DatasetActual->insert();
  if (GridActual) GridActual->setCurrentField(QStringLiteral("EDIFICIO"));
  ActivarComandos(ComandoSuprimirLinea | ComandoInsertarLinea | ComandoDuplicarLinea);
}

void TMarcoDatos::DBGridAsigEstructExit() {
  RefrescarPref();
  FocoEnLineasEntidad = 0;
  if (GridActual) {
    GridActual->setCurrentField(QStringLiteral("EDIFICIO"));
    GridActual->clearRowSelection();
    GridActual->viewport()->update();
  }
  DesactivarComandos(ComandoPegar | ComandoCortar | ComandoCopiar | ComandoRecuperarLinea | ComandoEnviarDepart);
}

void TMarcoDatos::Draw3D1Enter() {
  DesactivarComandos(ComandoFiltro);
  if (!GridActual) PageControlChange();
}

void TMarcoDatos::wwNavButton42Click() {
  if (GridActual) GridActual->setCurrentField(QStringLiteral("EDIFICIO"));
}

// ---------------------------------------------------------------------------
// The splitter over the error list

namespace {

// The error list is at most 50 pixels high while errors stand: it opens to
// 150. Without errors a resize of the frame closes it.
void ReglaSeparador(QSplitter* s, bool delMarco) {
  if (!s) return;
  QList<int> t = s->sizes();
  if (t.size() != 2) return;
  const int alto = t[0] + t[1];
  if (database::HayErrores) {
    if (t[0] > alto - 50) s->setSizes({std::max(0, alto - 150), std::min(150, alto)});
  } else if (delMarco) {
    s->setSizes({alto, 0});
  }
}

}  // namespace

void TMarcoDatos::FormResize() { ReglaSeparador(SplitErrores, true); }

void TMarcoDatos::SplitErroresResize() { ReglaSeparador(SplitErrores, false); }

// ---------------------------------------------------------------------------
// Bulk additions

namespace {

void Anadir(TMarcoDatos& f, char tipo) {
  // The document is modified when the dialog added or changed something.
  const CambioDeDocumento cambio;
  database::TDataMod& m = Modulo();
  DbfCursor& t = tipo == 'P' ? m.TablaProf : tipo == 'A' ? m.TablaAula : m.TablaGrup;
  if (!t.isOpen()) t.open();
  t.disableControls();
  if (tipo == 'P') f.GuardarProfesores();
  if (AccionesMarcoDatos.AnadirDesdePlantilla) AccionesMarcoDatos.AnadirDesdePlantilla(&f, tipo);
  t.enableControls();
  model::CambiosSinConfirmar = 1;
  model::DatosSinValidar = 1;
  // The stores below validate again: the list starts empty so that it holds
  // their headings once, each above its own rows.
  database::VaciarErrores();
  if (tipo == 'P') {
    f.GuardarProfesores();
  } else if (tipo == 'A') {
    f.GuardarAulas();
  } else {
    // A group from a template brings subject names and lines with it.
    f.GuardarNombresAsig();
    if (m.TablaAsig.isOpen()) m.TablaAsig.setIndexName("N");
    f.GuardarLineasAsig();
    f.GuardarGrupos();
  }
  cambio.Concluir();
}

}  // namespace

void TMarcoDatos::BAnadirProfesClick() {
  Anadir(*this, 'P');
  AjustarVistaErrores();
}
void TMarcoDatos::BAnadirAulasClick() {
  Anadir(*this, 'A');
  AjustarVistaErrores();
}
void TMarcoDatos::BAnadirGrupoClick() {
  Anadir(*this, 'G');
  AjustarVistaErrores();
}

// ---------------------------------------------------------------------------
// The jump from the error list

namespace {

// The record of the subject line numbered n, among every row of the
// table; -1 when no row holds that number.
int IdDeLineaNumero(int n) {
  for (const auto& [id, numero] : database::NumerosDeLineas(Modulo().Database))
    if (numero == n) return id;
  return -1;
}

// The cursor moved to the row of record id among the rows it shows.
bool IrALinea(DbfCursor& t, int id) {
  const int campo = t.fieldIndex("ID");
  for (uint32_t r : t.visibleRows()) {
    long v = -1;
    if (LeerEntero(t.textAt(r, campo), v) && v == id) return t.gotoRow(r);
  }
  return false;
}

}  // namespace

void TMarcoDatos::gridErroresDblClick() {
  database::TDataMod& m = Modulo();
  DbfCursor& e = m.TablaErrores;
  if (!e.isOpen() || e.currentRow() < 0) return;
  const std::string tabla = e.text("TABLA");
  const int linea = e.asInt("LINEA");
  const int item = e.asInt("ITEM");

  if (tabla == "MARCOSHORARIOS") {
    if (shell::MainForm && shell::Fabricas.ParametrosGenerales)
      while (shell::Fabricas.ParametrosGenerales(*shell::MainForm) == 3) {
      }
    database::VaciarErrores();
    model::PrepararDatos();
    editors::ValidarMarcosHorarios();
    gridErrores->viewport()->update();
    AjustarVistaErrores();
    return;
  }

  struct Destino {
    const char* codigo;
    QWidget* pestana;
    DbfCursor* tabla;
    platform::DbGrid* grid;
  };
  const Destino destinos[] = {
      {"NOMASG", TabNomAsg, &m.TablaNomAsg, DBGridNomAsg},
      {"ASIG", TabAsig, &m.TablaAsig, DBGridAsig},
      {"ASIGPROF", TabAsigProf, &m.TablaAsigProf, DBGridAsigDeProf},
      {"PROFES", TabProfes, &m.TablaProf, nullptr},
      {"GRUPOS", TabGrupos, &m.TablaGrup, nullptr},
      {"AULAS", TabAulas, &m.TablaAula, nullptr},
      {"DEPART", TabDepart, &m.TablaAsigDepart, DBGridAsigDepart},
  };
  const Destino* d = nullptr;
  for (const Destino& x : destinos)
    if (tabla == x.codigo) d = &x;
  if (d) {
    DbfCursor& t = *d->tabla;
    const bool lineas = d->pestana == TabAsig;
    // A line's error names the line by its number: the line is the one that
    // holds that number now, found again by its record wherever the
    // numbering or the tab's order puts it after.
    const int idLinea = lineas ? IdDeLineaNumero(linea + 1) : -1;
    if (lineas && PestanaActiva() != TabAsig) {
      // The lines as the validation numbered them: every filter lifted, in
      // the order of the "Asignaturas" tab.
      platform::DbfCursor* antes = DatasetActual;
      if (!t.isOpen()) t.open();
      wwFilterDialogAsig->clearCriteria();
      t.setFilter(platform::DbfFilter());
      t.setFiltered(false);
      try {
        t.setIndexFieldNames(CampoOrden[OrdenAsig]);
      } catch (const platform::DbfError&) {
      }
      DatasetActual = &t;
      RenumerarN();
      DatasetActual = antes;
    }
    ActivarPestana(d->pestana);
    if (!t.isOpen()) t.open();
    if (idLinea >= 0) {
      if (!IrALinea(t, idLinea) && (t.isFiltered() || !t.recordFilter().empty())) {
        // A line the filter hides: the filter goes so that the line is shown.
        wwFilterDialogAsig->clearCriteria();
        t.clearRecordFilter();
        t.setFiltered(false);
        IrALinea(t, idLinea);
      }
    } else {
      // The row counted as the validation counted it, in the table's
      // present order.
      t.first();
      if (linea > 0) t.moveBy(linea);
    }
  }
  MostrarPanelPref();
  if (d && d->grid) {
    // What is typed next goes into the cell shown selected: the focus goes
    // to the grid after the preference editor is docked, and before the
    // column is chosen, since the grid's entry handler picks one of its own.
    d->grid->activateWindow();
    d->grid->setFocus();
    // The field the error names: the column codes count the table's fields
    // from N at 0, leaving out the numbering fields N2 and ID, which no grid
    // shows (database::CodigoCampo).
    DbfCursor& t = *d->tabla;
    int posicion = linea < 0 ? 0 : item + 1;
    for (int f = 0; f < t.fieldCount(); ++f) {
      const std::string& nombre = t.fieldDef(f).name;
      if (nombre == "N2" || nombre == "ID") continue;
      if (posicion-- == 0) {
        platform::DbGrid* grid = d->grid;
        const QString campo = QString::fromStdString(nombre);
        grid->setCurrentField(campo);
        // A window that is not active yet gives the grid the focus when it
        // comes up: the column is chosen again after the entry handler.
        if (!grid->hasFocus())
          connect(grid, &platform::DbGrid::entered, grid, [grid, campo] { grid->setCurrentField(campo); },
                  Qt::SingleShotConnection);
        break;
      }
    }
  }
}

}  // namespace dataentry
