// The data-entry frame's life cycle: creation, activation, deactivation,
// closing, the tab changes with their commit, the full store and the full
// validation.
#include <string>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

#include "database/core/entity_tables.h"
#include "database/core/error_table.h"
#include "database/core/line_numbering.h"
#include "database/core/line_tables.h"
#include "database/core/teacher_subjects.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "dataentry/frame_helpers.h"
#include "dataentry/preference_context.h"
#include "editors/core/data_validation.h"
#include "editors/core/line_validation.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/db_controls.h"
#include "platform/db_grid.h"
#include "platform/guarded_application.h"
#include "platform/qt_text.h"
#include "shell/core/app_state.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/core/time_frame_validation.h"
#include "shell/core/translation.h"
#include "shell/main_window.h"
#include "services/failure_texts.h"

namespace dataentry {

using database::HayErrores;

namespace {

bool VistasFlotantesAbiertas() {
  if (!shell::MainForm) return false;
  for (int i = 1; i < shell::NumMarcosSoluc; ++i)
    if (shell::MainForm->MarcosSolucEnUso[i]) return true;
  return false;
}

// Whether the window is a solution view floating in a window of its own.
bool EsVistaFlotante(const QWidget* ventana) {
  if (!ventana) return false;
  for (int i = 1; i < shell::NumMarcosSoluc; ++i)
    if (shell::ListaMarcoSoluc[i] == ventana) return true;
  return false;
}

}  // namespace

TMarcoDatos::~TMarcoDatos() {
  disconnect(qApp, &QApplication::focusChanged, this, &TMarcoDatos::FocoCambiado);
  // The children go after this object: none of their signals (a tab page
  // removed, a grid losing the focus) may reach its handlers then.
  for (QObject* c : findChildren<QObject*>()) disconnect(c, nullptr, this, nullptr);
  // The cross table's model reads this frame: its view must not ask it for
  // headers while the children are being destroyed.
  if (OvcTablePGA) OvcTablePGA->setModel(nullptr);
  // Closing commits the shown tab, unless the document is being replaced.
  if (!cerrado_ && shell::ValidacionActiva) {
    try {
      FormClose();
    } catch (const platform::DbfError&) {
      // A table that cannot be written while the frame goes: the model
      // keeps what the last commit stored.
    }
  }
  OcultarBuscar();
  for (QWidget** panel : {&shell::FormBuscar, &shell::FormPref, &shell::FormColorNomAsg, &shell::FormDistriConex,
                          &shell::FormInfoSesion}) {
    delete *panel;
    *panel = nullptr;
  }
  TablaMatIB = nullptr;
  CursorMatIB.reset();
  DatabaseMatIB.reset();
  if (MarcoDatos == this) MarcoDatos = nullptr;
  editors::AccionesMarcoValidacion.MostrarPestanaAsigProf = nullptr;
  editors::AccionesMarcoValidacion.AjustarFiltroAsig = nullptr;
  editors::LineaEnCeldaPGA = nullptr;
}

// ---------------------------------------------------------------------------
// Creation

void TMarcoDatos::FormCreate(int modo) {
  database::TDataMod& m = Modulo();
  ModoCreacion = modo;
  m.LlenandoTablas = m.Validando = m.Sincronizando = 0;
  DatasetActual = nullptr;
  Trabajando trabajando;
  // The tables filled or stored here that cannot be written are said once.
  shell::UnAvisoPorOrden unAviso;
  platform::ui().setStatusText(0, shell::TraducirTexto("STrabajando", " - Trabajando . . ."));
  m.TablaAsigProf.open();
  m.TablaConex.open();
  m.TablaDepart.open();
  model::DatosSinValidar = model::CambiosSinConfirmar = 1;
  ConexionActual = "001";
  m.TablaAsig.open();
  m.TablaAsig.setFilter(platform::DbfFilter());
  m.TablaAsig.clearRecordFilter();
  m.TablaAsig.close();

  if (modo == 0) {
    LlenarTablaNomAsg();
    LlenarTablaProf();
    LlenarTablaGrup();
    LlenarTablaAula();
    LlenarTablaConex();
    LlenarTablaAsig(false);
    LlenarTablaAsigProf();
    LlenarTablaAsigDepart();
  } else {
    // The imported working tables are the source.
    for (platform::DbfCursor* t : {&m.TablaNomAsg, &m.TablaNomAsgList, &m.TablaProf, &m.TablaProfList, &m.TablaGrup,
                                   &m.TablaGrupList, &m.TablaAula, &m.TablaAulaList, &m.TablaAsig,
                                   &m.TablaAsigEstruct, &m.TablaAsigDepart})
      if (!t->isOpen()) t->open();
    editors::ValidacionActiva = 0;
    DatasetActual = &m.TablaNomAsg;
    TablaMaestra = nullptr;
    GuardarNombresAsig();
    DatasetActual = &m.TablaAsigEstruct;
    TagAsigEstruct = 1;
    TablaMaestra = &m.TablaProf;
    GuardarProfesores();
    ReconstruirDepartamentos();
    TagAsigEstruct = 2;
    TablaMaestra = &m.TablaGrup;
    GuardarGrupos();
    TagAsigEstruct = 3;
    TablaMaestra = &m.TablaAula;
    GuardarAulas();
    DatasetActual = &m.TablaAsig;
    TablaMaestra = nullptr;
    TagAsigEstruct = 0;
    GuardarLineasAsig();
    model::PrepararDatos();
    GuardarNombresAsig();
    DatasetActual = &m.TablaAsig;
    GuardarLineasAsig();
    model::PrepararDatos();
    LlenarTablaAsig();
  }
  if (!m.TablaAsigEstruct.isOpen()) m.TablaAsigEstruct.open();
  database::VaciarErrores();
  AjustarVistaErrores();
  platform::ui().setStatusText(0, "");

  // The memo mirrors the data comment from the start, so that a full store
  // made before the comments tab was ever shown keeps the comment.
  MemoComent->setPlainText(platform::fromCp1252(TextoComentario()));

  cambiandoPorPrograma_ = true;
  PageControl->setCurrentWidget(TabNomAsg);
  cambiandoPorPrograma_ = false;
  GridActual = DBGridNomAsg;
  DatasetActual = &m.TablaNomAsg;
  TablaMaestra = nullptr;
  TraducirTextos();
  editors::AccionesMarcoValidacion.MostrarPestanaAsigProf = [] {
    if (MarcoDatos) MarcoDatos->PageControl->setTabVisible(MarcoDatos->PageControl->indexOf(MarcoDatos->TabAsigProf), true);
  };
  editors::AccionesMarcoValidacion.AjustarFiltroAsig = &dataentry::AjustarFiltroAsig;
  // The preferences editor loads the line of the cross table's active cell.
  editors::LineaEnCeldaPGA = [] {
    if (!MarcoDatos || FilaActivaPGA < 1 || ColActivaPGA < 1) return -1;
    const int l = MarcoDatos->LineaEnCelda(FilaActivaPGA, ColActivaPGA);
    return l == model::SinValor ? -1 : l;
  };
  editors::ValidacionActiva = 1;
  if (shell::MainForm) shell::MainForm->ActualizarTitulo();
  AbrirCatalogo();
}

void TMarcoDatos::AbrirCatalogo() {
  // The optional subject catalogue: MATIB.DBF in the exchange folder inside
  // the start folder. It is outside input: the table reader checks it, and
  // a table it refuses is reported and left out.
  const std::string carpeta = platform::vtempFolder();
  if (!platform::findExistingNoCase(carpeta, "MATIB.DBF")) return;
  try {
    auto db = std::make_unique<platform::DbfDatabase>(carpeta);
    auto t = std::make_unique<platform::DbfCursor>(*db, "MatIB.dbf");
    t->open();
    t->setIndexName("ABREV");
    DatabaseMatIB = std::move(db);
    CursorMatIB = std::move(t);
    TablaMatIB = CursorMatIB.get();
  } catch (const platform::DbfError&) {
    shell::AvisarFallo(std::current_exception());
  }
}

// ---------------------------------------------------------------------------
// Activation, deactivation, closing

void TMarcoDatos::FocoCambiado(QWidget* antes, QWidget* ahora) {
  // The main window's menu bar holds the focus while one of its menus is
  // open (after a click on it, or Alt): the user has not left the frame,
  // so nothing is committed, checked or brought forward (a commit of the
  // connections tab used to bring "Asignaturas" forward when the lines had
  // errors, and the print command then printed the lines). A move from the
  // menu bar comes from where the focus was before it.
  if (qobject_cast<QMenuBar*>(ahora)) {
    if (!qobject_cast<QMenuBar*>(antes)) focoAntesDelMenu_ = antes;
    return;
  }
  if (qobject_cast<QMenuBar*>(antes)) antes = focoAntesDelMenu_;
  const bool dentro = ahora && (ahora == this || isAncestorOf(ahora));
  // Only a move to another part of the same window leaves the frame or one
  // of its parts: a dialog or a menu over it does not. A solution view
  // floating in a window of its own counts as a part of the frame's window,
  // as the docked one is: it puts its own menus and tools in place, so the
  // frame must put back its own when the focus comes back.
  const bool mismaVentana = ahora && (ahora->window() == window() || EsVistaFlotante(ahora->window()));
  if (dentro && !activo_) {
    activo_ = true;
    FormActivate();
  } else if (!dentro && activo_ && mismaVentana) {
    activo_ = false;
    FormDeactivate();
  }
  auto en = [](QWidget* parte, QWidget* w) { return parte && w && (w == parte || parte->isAncestorOf(w)); };
  if (!mismaVentana) return;
  const bool paginas = en(PageControl, ahora);
  if (paginas != focoPaginas_) {
    focoPaginas_ = paginas;
    if (paginas)
      PageControlEnter();
    else
      PageControlExit();
  }
  if (en(gridErrores, ahora) && !en(gridErrores, antes)) gridErroresEnter();
  if (en(TabAsigProf, ahora) && !en(TabAsigProf, antes)) TabAsigProfEnter();
  for (QFrame* panel : {Draw3D1, Draw3D2, Draw3D3})
    if (en(panel, ahora) && !en(panel, antes)) Draw3D1Enter();
}

void TMarcoDatos::FormActivate() {
  RecursosActuales = model::Profesores;
  if (!TextosTraducidos) {
    shell::TVentanaPrincipal::TraducirFormulario(this);
    TraducirTextos();
    TextosTraducidos = 1;
  }
  if (shell::TVentanaPrincipal* v = shell::MainForm) {
    v->MostrarPanelBarra(v->PanelSBGuardar, true);
    v->MostrarPanelBarra(v->PanelSBDatos, true);
    v->MostrarPanelBarra(v->PanelSBSoluc, false);
    if (!v->MenuDatosInstalado()) v->InstalarMenuDatos(true);
    // A solution view in front hid the edit menu: it comes back with its
    // items as this frame's commands stand.
    if (auto* editar = v->findChild<QMenu*>(QStringLiteral("MEditar"))) editar->menuAction()->setVisible(true);
  }
  AplicarComandos();
  HabilitarGeneracion(this, false);
  QWidget* p = PestanaActiva();
  if (p == TabProfes || p == TabGrupos || p == TabAulas || p == TabAsig) {
    MostrarPanelPref();
    MostrarPestana(p);
  } else if (p == TabPGA || p == TabDepart) {
    MostrarPanelPref();
  }
  AjustarVistaErrores();
}

void TMarcoDatos::FormDeactivate() {
  if (!VistasFlotantesAbiertas()) ConfirmarPestana();
  RecursosActuales = nullptr;
}

void TMarcoDatos::FormClose() {
  cerrado_ = true;
  database::VaciarErrores();
  ConfirmarPestana();
  AjustarVistaErrores();
}

void TMarcoDatos::OcultarBuscar() {
  if (shell::FormBuscar && shell::FormBuscar->isVisible()) shell::FormBuscar->hide();
}

void TMarcoDatos::AjustarVistaErrores() {
  if (shell::MainForm) shell::MainForm->AjustarVistaErrores();
  if (HayErrores && gridErrores) gridErrores->setEnabled(true);
  if (VistasFlotantesAbiertas() || !SplitErrores) return;
  FormResize();
}

void TMarcoDatos::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The tab shown first gets its Show handler when the frame first shows.
  if (!pestanaMostrada_) MostrarPestana(PageControl->currentWidget());
}

void TMarcoDatos::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

// ---------------------------------------------------------------------------
// Tabs

QWidget* TMarcoDatos::PestanaActiva() const {
  return pestanaMostrada_ ? pestanaMostrada_ : PageControl->currentWidget();
}

void TMarcoDatos::ActivarPestana(QWidget* pestana) {
  const int i = PageControl->indexOf(pestana);
  if (i < 0) return;
  PageControl->setTabVisible(i, true);
  cambiandoPorPrograma_ = true;
  if (PageControl->currentWidget() == pestana)
    MostrarPestana(pestana);
  else
    PageControl->setCurrentWidget(pestana);
  cambiandoPorPrograma_ = false;
}

void TMarcoDatos::CambioDePestana(int indice) {
  QWidget* nueva = PageControl->widget(indice);
  if (!nueva || (nueva == pestanaMostrada_ && !cambiandoPorPrograma_)) return;
  if (cambiandoPorPrograma_) {
    MostrarPestana(nueva);
    return;
  }
  // The tab bar calls this back: what goes wrong (the tables of the tab left
  // cannot be written on a full disk) is said here and ends the change, and
  // never crosses Qt's widgets. The next change of tab leaves the same tab
  // again.
  try {
    if (pestanaMostrada_) PageControlChanging();
    MostrarPestana(nueva);
    PageControlChange();
  } catch (...) {
    // The tab that stays current is the one the tab bar shows: the commands
    // of the frame act on what the user sees.
    if (pestanaMostrada_ && PageControl->currentWidget() != pestanaMostrada_)
      PageControl->setCurrentWidget(pestanaMostrada_);
    platform::reportException(std::current_exception());
  }
}

void TMarcoDatos::MostrarPestana(QWidget* p) {
  pestanaMostrada_ = p;
  if (p == TabNomAsg) TabNomAsgShow();
  else if (p == TabProfes) TabProfesShow();
  else if (p == TabGrupos) TabGruposShow();
  else if (p == TabAulas) TabAulasShow();
  else if (p == TabDepart) TabDepartShow();
  else if (p == TabAsig) TabAsigShow();
  else if (p == TabAsigProf) TabAsigProfShow();
  else if (p == TabConex) TabConexShow();
  else if (p == TabResPref) TabResPrefShow();
  else if (p == TabComent) TabComentShow();
  else if (p == TabPGA) TabPGAShow();
}

void TMarcoDatos::PageControlChanging() {
  database::TDataMod& m = Modulo();
  QWidget* dejada = pestanaMostrada_;
  if (dejada == TabNomAsg) TabNomAsgExit();
  for (platform::DbfCursor* t : {&m.TablaNomAsg, &m.TablaProf, &m.TablaGrup, &m.TablaAula}) EscribirPendiente(*t);
  for (platform::DbfCursor* t : {&m.TablaNomAsgList, &m.TablaProfList, &m.TablaGrupList, &m.TablaAulaList})
    if (t->isOpen()) t->refresh();
  OcultarBuscar();
  database::VaciarErrores();
  ConfirmarPestana();
  AjustarVistaErrores();
  Habilitar("SBLayout3", !HayErrores, this);
  if (dejada == TabConex && m.TablaConex.isOpen() && !m.TablaConex.isEmpty())
    ConexionActual = m.TablaConex.text("ABREV");
}

void TMarcoDatos::PageControlChange() {
  database::TDataMod& m = Modulo();
  DesactivarComandos(ComandoReplicarLinea);
  QWidget* p = PestanaActiva();
  if (p == TabAsigProf) {
    // Teacher-subject rows need subject names and teachers first.
    if (model::NumNombresAsig == 0) {
      ActivarPestana(TabNomAsg);
      DBGridNomAsg->setFocus();
      return;
    }
    if (model::NumProfesores == 0) {
      ActivarPestana(TabProfes);
      wwDBEditAbrevProf->setFocus();
      return;
    }
  }
  model::PrepararDatos();
  if (p == TabNomAsg) {
    MostrarPanelColor();
    DataSourceNomAsgDataChange(platform::DbfChange::Scroll);
  } else if (p == TabProfes || p == TabGrupos || p == TabAulas || p == TabPGA) {
    MostrarPanelPref();
  } else if (p == TabConex) {
    MostrarPanelConex();
    DataSourceConexDataChange(platform::DbfChange::Scroll);
  }
  if (p == TabAsig) {
    ActivarComandos(ComandoReplicarLinea);
    const bool filtrada = m.TablaAsig.isFiltered();
    if (database::HayErroresAsig) {
      DesactivarComandos(ComandoFiltro);
      Draw3D8->hide();
    } else {
      ActivarComandos(ComandoFiltro);
      Draw3D8->show();
      if (filtrada) DesactivarComandos(ComandoFiltro);
      else if (!m.TablaAsig.recordFilter().empty()) Draw3D8->hide();
    }
  }
  AplicarTitulosLineas();
  if (p != TabDepart && m.TablaProfList.isOpen()) {
    m.TablaProfList.setFilter(platform::DbfFilter());
    m.TablaProfList.clearRecordFilter();
  }
  if (shell::MainForm) {
    shell::MainForm->ActualizarTitulo();
    shell::MainForm->SincronizarMarcos();
  }
}

// ---------------------------------------------------------------------------
// Commit of the shown tab

void TMarcoDatos::OrdenarYRenumerar(platform::DbfCursor& tabla, const std::string& campo) {
  DatasetActual = &tabla;
  if (!tabla.isOpen()) tabla.open();
  EscribirPendiente(tabla);
  tabla.setIndexFieldNames(campo);
  RenumerarN();
}

void TMarcoDatos::RenumerarLineas() {
  NumerarLineas();
  model::PrepararDatos();
}

void TMarcoDatos::NumerarLineas() {
  database::TDataMod& m = Modulo();
  Trabajando trabajando;
  for (platform::DbfCursor* c : {&m.TablaAsigEstruct, &m.TablaAsig})
    if (c->isOpen()) EscribirPendiente(*c);
  database::NumerarLineas(m.Database, CampoOrden[OrdenAsig]);
}

void TMarcoDatos::OrdenarDetalle(int orden) {
  database::TDataMod& m = Modulo();
  if (!m.TablaAsigEstruct.isOpen()) return;
  const std::string& campo = CampoOrden[orden];
  try {
    m.TablaAsigEstruct.setIndexFieldNames(campo == CampoOrden[OrdenAsig] ? std::string("N") : campo);
  } catch (const platform::DbfError&) {
    m.TablaAsigEstruct.setIndexFieldNames("N");
  }
}

void TMarcoDatos::RenumerarN() {
  if (!DatasetActual || !DatasetActual->isOpen()) return;
  platform::DbfCursor& t = *DatasetActual;
  if (EsTablaDeLineas(&t)) {
    NumerarLineas();
    if (&t == &Modulo().TablaAsig) {
      t.setIndexFieldNames("N");
      t.first();
    }
    return;
  }
  EscribirPendiente(t);
  Trabajando trabajando;
  t.disableControls();
  // Every visible row once, in its present order; rows hidden by a filter
  // keep their numbers.
  int n = 0;
  RecorrerFilas(t, [&] {
    ++n;
    t.edit();
    if (t.hasField("N2")) t.setInt("N2", n);
    t.setInt("N", n);
    if (!t.post()) t.cancel();
  });
  t.setIndexFieldNames("N");
  t.first();
  t.enableControls();
}

void TMarcoDatos::ConfirmarPestana() {
  database::TDataMod& m = Modulo();
  ReglasDeFila();
  Trabajando trabajando;
  const CambioDeDocumento cambio;
  const int errores = HayErrores;
  QWidget* p = PestanaActiva();
  auto lineas = [] {
    AsegurarAsigProfIndet();
    editors::ValidarLineasAsig();
    editors::ValidarAsigProf();
  };
  if (p == TabNomAsg) {
    OrdenarYRenumerar(m.TablaNomAsg, CampoOrden[OrdenNomAsg]);
    model::PrepararDatos();
    editors::ValidarNombresAsig();
  } else if (p == TabProfes || p == TabGrupos) {
    const bool profes = p == TabProfes;
    RenumerarLineas();
    editors::ValidarRecursos(profes ? "Prof" : "Grup", -1);
    lineas();
    LlenarTablaConex();
  } else if (p == TabAulas) {
    RenumerarLineas();
    editors::ValidarRecursos("Aula", -1);
    lineas();
  } else if (p == TabPGA) {
    LlenarTablaAsig();
    OrdenarYRenumerar(m.TablaAsig, CampoOrden[OrdenAsig]);
    model::PrepararDatos();
    lineas();
    LlenarTablaConex();
  } else if (p == TabDepart) {
    GuardarAsigDeparts();
    OrdenarYRenumerar(m.TablaAsigDepart, CampoOrden[OrdenDepart]);
  } else if (p == TabAsig) {
    DatasetActual = &m.TablaAsig;
    if (!m.TablaAsig.isOpen()) m.TablaAsig.open();
    EscribirPendiente(m.TablaAsig);
    m.TablaAsig.setIndexFieldNames(CampoOrden[OrdenAsig]);
    m.TablaAsigEstruct.close();
    RenumerarN();
    m.TablaAsigEstruct.open();
    model::PrepararDatos();
    lineas();
    LlenarTablaConex();
  } else if (p == TabAsigProf) {
    OrdenarYRenumerar(m.TablaAsigProf, CampoOrden[OrdenAsigProf]);
    model::PrepararDatos();
    editors::ValidarAsigProf();
  } else if (p == TabConex) {
    RenumerarLineas();
    lineas();
  } else if (p == TabComent) {
    GuardarComentario(platform::toCp1252(MemoComent->toPlainText()));
  }
  if (!HayErrores) model::DatosSinValidar = 0;
  cambio.Concluir();
  if (model::CambiosSinConfirmar || model::DatosSinValidar) shell::SesionesActualizadas = 0;
  model::CambiosSinConfirmar = 0;
  gridErrores->viewport()->update();
  if (HayErrores != errores) AjustarVistaErrores();
}

// ---------------------------------------------------------------------------
// Whole-data operations

int TMarcoDatos::ValidarDatos() {
  Trabajando trabajando;
  const CambioDeDocumento cambio;
  database::VaciarErrores();
  int suma = 0;
  editors::ValidarNombresAsig();
  suma += HayErrores;
  for (const char* tipo : {"Prof", "Grup", "Aula"}) {
    editors::ValidarRecursos(tipo, -1);
    suma += HayErrores;
  }
  editors::ValidarLineasAsig();
  suma += HayErrores;
  model::PrepararDatos();
  AsegurarAsigProfIndet();
  editors::ValidarAsigProf();
  suma += HayErrores;
  editors::ValidarMarcosHorarios();
  suma += HayErrores;
  if (suma) {
    HayErrores = 1;
    AjustarVistaErrores();
  }
  if (!HayErrores) model::DatosSinValidar = 0;
  cambio.Concluir();
  gridErrores->viewport()->update();
  return HayErrores;
}

void TMarcoDatos::GuardarTablasEnMemoria() {
  database::TDataMod& m = Modulo();
  platform::DbfCursor* dataset = DatasetActual;
  platform::DbfCursor* maestra = TablaMaestra;
  const int tag = TagAsigEstruct;
  Trabajando trabajando;
  DatasetActual = &m.TablaNomAsg;
  TablaMaestra = nullptr;
  GuardarNombresAsig();
  DatasetActual = &m.TablaAsigEstruct;
  if (!m.TablaAsigEstruct.isOpen()) m.TablaAsigEstruct.open();
  TagAsigEstruct = 1;
  TablaMaestra = &m.TablaProf;
  GuardarProfesores();
  TagAsigEstruct = 2;
  TablaMaestra = &m.TablaGrup;
  GuardarGrupos();
  TagAsigEstruct = 3;
  TablaMaestra = &m.TablaAula;
  GuardarAulas();
  TablaMaestra = nullptr;
  DatasetActual = &m.TablaAsig;
  GuardarLineasAsig();
  DatasetActual = &m.TablaAsigProf;
  GuardarAsigProfs();
  DatasetActual = &m.TablaAsigDepart;
  TablaMaestra = &m.TablaDepart;
  GuardarAsigDeparts();
  GuardarComentario(platform::toCp1252(MemoComent->toPlainText()));
  DatasetActual = dataset;
  TablaMaestra = maestra;
  TagAsigEstruct = tag;
}

// ---------------------------------------------------------------------------
// The factory of the main window

QWidget* CrearMarcoDatos(shell::TVentanaPrincipal& ventana, int desdeTablas) {
  return new TMarcoDatos(&ventana, desdeTablas);
}

}  // namespace dataentry
