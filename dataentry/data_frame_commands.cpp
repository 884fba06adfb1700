// The data-entry frame's editing commands: cut, copy, paste and delete of
// the selected rows, insertion, suppression and recovery of one row,
// duplication and replication of a line, the filter dialog of the session
// lines and the find window; the deposit table that cut, copy and
// suppression fill; and the enabling of the commands in the frame's popup
// menus and the main window.
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <cstring>

#include "database/core/entity_tables.h"
#include "database/core/error_table.h"
#include "database/core/field_copy.h"
#include "database/core/line_tables.h"
#include "dataentry/core/cross_table.h"
#include "dataentry/core/deposit.h"
#include "dataentry/data_frame.h"
#include "dataentry/find_form.h"
#include "dataentry/frame_helpers.h"
#include "model/data_preparation.h"
#include "model/tables.h"
#include "platform/db_filter_dialog.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "shell/core/document_state.h"
#include "services/failure_texts.h"

namespace dataentry {

TAccionesMarcoDatos AccionesMarcoDatos;

using platform::DbfCursor;

namespace {

// One command: its frame item, the main window's item of the same name and,
// for some, the main window's tool button.
struct TDefComando {
  TComando comando;
  QAction* TMarcoDatos::*accion;
  const char* nombre;
  const char* texto;
  const char* atajo;
  const char* boton;
};

const TDefComando DefComandos[] = {
    {ComandoCortar, &TMarcoDatos::MCortar, "MCortar", "Cor&tar", "Ctrl+X", "SpeedButtonCorta"},
    {ComandoCopiar, &TMarcoDatos::MCopiar, "MCopiar", "&Copiar", "Ctrl+C", "SpeedButtonCopia"},
    {ComandoPegar, &TMarcoDatos::MPegar, "MPegar", "&Pegar", "Ctrl+V", "SpeedButtonPega"},
    {ComandoBorrar, &TMarcoDatos::MBorrar, "MBorrar", "&Borrar", "Ctrl+Del", nullptr},
    {ComandoInsertarLinea, &TMarcoDatos::MInsertar, "MInsertar", "&Insertar línea", "Ins", nullptr},
    {ComandoSuprimirLinea, &TMarcoDatos::MSuprimirLinea, "MSuprimirLinea", "&Suprimir línea", "Ctrl+S", nullptr},
    {ComandoRecuperarLinea, &TMarcoDatos::MRecuperarLinea, "MRecuperarLinea", "&Recuperar línea", "Ctrl+R", nullptr},
    {ComandoDuplicarLinea, &TMarcoDatos::MDuplicarLinea, "MDuplicarLinea", "Duplicar línea", "Ctrl+D", nullptr},
    {ComandoFiltro, &TMarcoDatos::MFiltro, "MFiltro", "&Filtro", "Ctrl+F", "SpeedButtonFiltro"},
    {ComandoBuscar, &TMarcoDatos::MBuscar, "MBuscar", "B&uscar", "Ctrl+U", "SpeedButtonBusca"},
    {ComandoEnviarDepart, &TMarcoDatos::MEnviaraDepart, "MEnviaraDepart", "&Enviar selección a Departamentos", "",
     nullptr},
};

// The first record of a model table that is free (id SinValor), neither
// handed out already by this command nor named by a row of the table.
template <typename R>
int PrimerLibre(const R* tabla, int capacidad, const std::vector<int>& entregados, const DbfCursor& t) {
  if (!tabla) return -1;
  return PrimerRegistroLibre(t, capacidad, [tabla](int i) { return tabla[i].Id == model::SinValor; }, entregados);
}

// Whether subject name id is used: by a session, a line (as its subject
// or its activity) or a teacher-subject row.
bool NombreAsigEnUso(int id) {
  for (int s = 0; model::Sesiones && s <= model::UltimaSesion && s < model::MaxSesiones; ++s)
    if (model::Sesiones[s].NombreAsig == id) return true;
  for (int l = 0; model::LineasAsig && l < std::min(model::NumLineasAsig, model::MaxLineasAsig); ++l)
    if (model::LineasAsig[l].IndNombreAsig == id || model::LineasAsig[l].IndActividad == id) return true;
  for (int r = 0; model::AsigProfs && r < std::min(model::NumAsigProf, model::MaxAsigProf); ++r)
    if (model::AsigProfs[r].IndNombreAsig == id) return true;
  return false;
}

void TablaLlena(int capacidad) {
  const char* defecto = "No queda ningún registro libre en esta tabla (%d como máximo): la fila no se ha añadido.";
  shell::MostrarAtencion(
      shell::FormatearTexto(shell::TraducirTexto("STablaLlena", defecto), defecto, {static_cast<long long>(capacidad)}));
}

// Keeps LlenandoTablas up for the life of a step and clears it on every way
// out.
struct ConLlenado {
  ConLlenado() { Modulo().LlenandoTablas = 1; }
  ~ConLlenado() { Modulo().LlenandoTablas = 0; }
};

// Freezes a table's controls for the life of a step.
struct Congelado {
  DbfCursor& t;
  explicit Congelado(DbfCursor& c) : t(c) { t.disableControls(); }
  ~Congelado() { t.enableControls(); }
};

}  // namespace

// ---------------------------------------------------------------------------
// The commands' items and their enabling

void TMarcoDatos::CrearComandos() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  auto accion = [](QMenu* menu, const char* nombre, const char* texto, const char* atajo) {
    QAction* a = menu->addAction(QString::fromUtf8(texto));
    a->setObjectName(QString::fromLatin1(nombre));
    // The keys act through the main window's items; here they are shown.
    if (*atajo) {
      a->setShortcut(QKeySequence(QString::fromLatin1(atajo)));
      a->setShortcutContext(Qt::WidgetShortcut);
    }
    a->setEnabled(false);
    return a;
  };
  for (const TDefComando& d : DefComandos) {
    if (d.comando == ComandoFiltro) {
      // Replicate line comes before the filter, with its two choices.
      QMenu* sub = PopupMenu1->addMenu(QStringLiteral("Replicar línea"));
      MReplicarLinea = sub->menuAction();
      MReplicarLinea->setObjectName(QStringLiteral("MReplicarLinea"));
      MReplicarLinea->setEnabled(false);
      MReplicarLineaProfes = sub->addAction(QStringLiteral("En todos los profesores"));
      MReplicarLineaProfes->setObjectName(QStringLiteral("MReplicarLineaProfes"));
      MReplicarLineaGrupos = sub->addAction(QStringLiteral("En todos los grupos"));
      MReplicarLineaGrupos->setObjectName(QStringLiteral("MReplicarLineaGrupos"));
      PopupMenu1->addSeparator();
    }
    this->*d.accion = accion(PopupMenu1, d.nombre, d.texto, d.atajo);
  }
  MCortar0 = accion(PopupMenu2, "MCortar0", "Cor&tar", "Ctrl+X");
  MCopiar0 = accion(PopupMenu2, "MCopiar0", "&Copiar", "Ctrl+C");
  MPegar0 = accion(PopupMenu2, "MPegar0", "&Pegar", "Ctrl+V");
  MBorrar0 = accion(PopupMenu2, "MBorrar0", "&Borrar", "Ctrl+Del");

  for (auto [a, f] : {std::pair{MCortar, &TMarcoDatos::Cortar}, std::pair{MCortar0, &TMarcoDatos::Cortar},
                      std::pair{MCopiar, &TMarcoDatos::Copiar}, std::pair{MCopiar0, &TMarcoDatos::Copiar},
                      std::pair{MPegar, &TMarcoDatos::Pegar}, std::pair{MPegar0, &TMarcoDatos::Pegar},
                      std::pair{MBorrar, &TMarcoDatos::Borrar}, std::pair{MBorrar0, &TMarcoDatos::Borrar},
                      std::pair{MInsertar, &TMarcoDatos::InsertarLinea},
                      std::pair{MSuprimirLinea, &TMarcoDatos::MSuprimirLineaClick},
                      std::pair{MRecuperarLinea, &TMarcoDatos::RecuperarLinea},
                      std::pair{MDuplicarLinea, &TMarcoDatos::MDuplicarLineaClick},
                      std::pair{MFiltro, &TMarcoDatos::Filtrar}, std::pair{MBuscar, &TMarcoDatos::MBuscarClick},
                      std::pair{MEnviaraDepart, &TMarcoDatos::MEnviaraDepartClick}})
    connect(a, &QAction::triggered, this, f);
  connect(MReplicarLineaProfes, &QAction::triggered, this, [this] { ReplicarLinea(1); });
  connect(MReplicarLineaGrupos, &QAction::triggered, this, [this] { ReplicarLinea(2); });
}

void TMarcoDatos::MostrarPopup(QMenu* menu, const QPoint& donde) {
  if (menu) menu->popup(donde);
}

void TMarcoDatos::AplicarComandos() {
  for (const TDefComando& d : DefComandos) {
    const bool activo = ComandoActivo(d.comando);
    if (QAction* a = this->*d.accion) a->setEnabled(activo);
    Habilitar(d.nombre, activo, this);
    if (d.boton) Habilitar(d.boton, activo, this);
  }
  MCortar0->setEnabled(ComandoActivo(ComandoCortar));
  MCopiar0->setEnabled(ComandoActivo(ComandoCopiar));
  MPegar0->setEnabled(ComandoActivo(ComandoPegar));
  MBorrar0->setEnabled(ComandoActivo(ComandoBorrar));
  MReplicarLinea->setEnabled(ComandoActivo(ComandoReplicarLinea));
}

void TMarcoDatos::DesactivarEdicion() {
  ComandosActivos = 0;
  AplicarComandos();
}

void TMarcoDatos::ActivarComandos(unsigned comandos) {
  ComandosActivos |= comandos;
  AplicarComandos();
}

void TMarcoDatos::DesactivarComandos(unsigned comandos) {
  ComandosActivos &= ~comandos;
  AplicarComandos();
}

// ---------------------------------------------------------------------------
// The deposit

bool TMarcoDatos::PrepararDeposito() {
  if (!DatasetActual || !DatasetActual->isOpen() || !DatasetActual->database()) return false;
  if (!TablaDeposito) TablaDeposito = std::make_unique<DbfCursor>(*DatasetActual->database(), NombreDeposito);
  try {
    dataentry::PrepararDeposito(*TablaDeposito, *DatasetActual);
    CondicionesDeposito.clear();
    return true;
  } catch (const platform::DbfError&) {
    shell::AvisarFallo(std::current_exception());
    return false;
  }
}

bool TMarcoDatos::DepositoDistinto() const {
  return TablaDeposito && DatasetActual && DatasetActual->isOpen() &&
         EstructuraDistinta(*TablaDeposito, *DatasetActual);
}

bool TMarcoDatos::EsTablaDeLineas(const DbfCursor* t) const {
  return t == &Modulo().TablaAsig || t == &Modulo().TablaAsigEstruct;
}

bool TMarcoDatos::PermitirBorrarNombres(const std::vector<int>& ids) {
  if (std::none_of(ids.begin(), ids.end(), NombreAsigEnUso)) return true;
  return platform::ui().messageBox(shell::TextoDeMensaje("SAsigUsada",
                                                         "Hay asignaturas que usan este nombre. Si lo borra, será "
                                                         "eliminado de ellas. Puede cambiar la abreviatura. ¿Borrar?"),
                                   shell::TituloAtencion, platform::MessageIcon::Question,
                                   platform::Buttons::YesNo) == platform::Answer::Yes;
}

std::vector<int> TMarcoDatos::IdsSeleccionados() const {
  std::vector<int> ids;
  if (!GridActual || !DatasetActual || !DatasetActual->isOpen()) return ids;
  const int f = DatasetActual->fieldIndex("ID");
  if (f < 0) return ids;
  for (const platform::DbfBookmark& b : GridActual->selectedRows())
    ids.push_back(std::atoi(DatasetActual->textAt(b.row, f).c_str()));
  return ids;
}

// A pasted or given-back row in insert state gets the first free record of
// its table as ID and is stored there. False, with nothing stored, when the
// table has no free record left: the caller drops the row, so that no two
// rows ever share one record.
void TMarcoDatos::DepositarFila(DbfCursor& t) {
  DbfCursor& d = *TablaDeposito;
  d.append();
  CopiarFilaPorPosicion(t, d);
  if (EsTablaDeLineas(&t)) {
    // The conditions live in memory (the preference editor writes them
    // there): the deposit keeps them exactly, and its row shows them.
    model::TLineaAsig libre;
    model::LiberarLinea(libre);
    const int id = IdDeFila(t);
    const model::TLineaAsig& l =
        id >= 0 && id < model::MaxLineasAsig && model::LineasAsig[id].Id == id ? model::LineasAsig[id] : libre;
    TCondicionesLinea c;
    std::memcpy(c.CodigosPref, l.CodigosPref, sizeof c.CodigosPref);
    std::memcpy(c.Cuadro, l.Cuadro, sizeof c.Cuadro);
    CondicionesDeposito.push_back(c);
    EscribirCondicionesLinea(d, l);
  }
  d.post();
}

bool TMarcoDatos::GuardarFilaNueva(DbfCursor& t, std::vector<int>& entregados, int deposito) {
  database::TDataMod& m = Modulo();
  int id = -1, capacidad = 0;
  if (&t == &m.TablaNomAsg) {
    capacidad = model::MaxNombresAsig;
    id = PrimerLibre(model::NombresAsig, capacidad, entregados, t);
  } else if (EsTablaDeLineas(&t)) {
    capacidad = model::MaxLineasAsig;
    id = PrimerLibre(model::LineasAsig, capacidad, entregados, t);
  } else if (&t == &m.TablaAsigProf) {
    capacidad = model::MaxAsigProf;
    id = PrimerLibre(model::AsigProfs, capacidad, entregados, t);
  } else if (&t == &m.TablaAsigDepart) {
    capacidad = model::MaxAsigDepart;
    id = PrimerLibre(model::AsigDeparts, capacidad, entregados, t);
  } else {
    // Rows of other tables go in as they are.
    EscribirPendiente(t);
    return true;
  }
  if (id < 0) {
    TablaLlena(capacidad);
    return false;
  }
  entregados.push_back(id);
  t.setInt("ID", id);
  platform::DbfCursor* antes = DatasetActual;
  DatasetActual = &t;
  if (&t == &m.TablaNomAsg)
    GuardarNombreAsig(id);
  else if (EsTablaDeLineas(&t)) {
    GuardarLineaAsig(id);
    // The line's own conditions come with it; a row from elsewhere starts
    // from a free record's.
    model::TLineaAsig& l = model::LineasAsig[id];
    if (deposito >= 0 && deposito < static_cast<int>(CondicionesDeposito.size())) {
      std::memcpy(l.CodigosPref, CondicionesDeposito[deposito].CodigosPref, sizeof l.CodigosPref);
      std::memcpy(l.Cuadro, CondicionesDeposito[deposito].Cuadro, sizeof l.Cuadro);
    }
  }
  else if (&t == &m.TablaAsigProf)
    GuardarAsigProf(id);
  else
    GuardarAsigDepart(id);
  DatasetActual = antes;
  EscribirPendiente(t);
  return true;
}

// ---------------------------------------------------------------------------
// Cut, copy, paste, delete

// ---------------------------------------------------------------------------
// The cross table: single lines in memory through a one-line buffer

namespace {

bool EnTablaPGA(const TMarcoDatos& f) { return f.PestanaActiva() == f.TabPGA; }

bool CeldaActivaValida() { return FilaActivaPGA >= 1 && ColActivaPGA >= 1; }

void VaciarCortada(model::TLineaAsig& l) { std::memset(&l, 0, sizeof l); }

}  // namespace

// The buffer takes a copy of the line of the active cell; the line's index,
// 29999 (and the buffer empty) for an empty cell.
static int CopiarLineaActiva(TMarcoDatos& f) {
  VaciarCortada(f.LineaCortada);
  const int l = f.LineaEnCelda(FilaActivaPGA, ColActivaPGA);
  if (l != model::SinValor) f.LineaCortada = model::LineasAsig[l];
  return l;
}

void TMarcoDatos::Cortar() {
  if (EnTablaPGA(*this)) {
    if (!CeldaActivaValida()) return;
    const int l = CopiarLineaActiva(*this);
    if (l == model::SinValor) return;
    VaciarLineaPGA(model::LineasAsig[l]);
    PonerLineaEnCelda(model::SinValor, FilaActivaPGA, ColActivaPGA);
    OtraLineaEnCelda(FilaActivaPGA, ColActivaPGA);
    ActivarComandos(ComandoPegar);
    return;
  }
  if (!GridActual) return;
  if (!DatasetActual || !DatasetActual->isOpen() || DatasetActual->isEmpty()) {
    DesactivarEdicion();
    return;
  }
  EscribirPendiente(*DatasetActual);
  // Names that lines use go only after the in-use question.
  if (DatasetActual == &Modulo().TablaNomAsg && !PermitirBorrarNombres(IdsSeleccionados())) return;
  if (!PrepararDeposito()) return;
  DbfCursor& t = *DatasetActual;
  const platform::DbfBookmark nota = t.bookmark();
  {
    Congelado congelado(t);
    const std::vector<platform::DbfBookmark> filas = GridActual->selectedRows();
    for (const platform::DbfBookmark& b : filas) {
      if (!t.gotoBookmark(b)) continue;
      DepositarFila(t);
      // The table's delete handling frees the record; a refused deletion
      // ends the command at that row.
      if (!t.remove()) break;
    }
    GridActual->clearRowSelection();
    if (!t.isEmpty() && !t.gotoBookmark(nota)) t.first();
  }
  ActivarComandos(ComandoPegar);
  DesactivarComandos(ComandoCortar | ComandoCopiar | ComandoRecuperarLinea | ComandoEnviarDepart);
  shell::ArchivoModificado = 1;
}

void TMarcoDatos::Copiar() {
  if (EnTablaPGA(*this)) {
    if (!CeldaActivaValida()) return;
    if (CopiarLineaActiva(*this) != model::SinValor) ActivarComandos(ComandoPegar);
    return;
  }
  if (!GridActual || !PrepararDeposito()) return;
  DbfCursor& t = *DatasetActual;
  EscribirPendiente(t);
  const platform::DbfBookmark nota = t.bookmark();
  {
    Congelado congelado(t);
    for (const platform::DbfBookmark& b : GridActual->selectedRows()) {
      if (!t.gotoBookmark(b)) continue;
      DepositarFila(t);
    }
    t.gotoBookmark(nota);
  }
  ActivarComandos(ComandoPegar);
  DesactivarComandos(ComandoRecuperarLinea);
}

void TMarcoDatos::Pegar() {
  if (EnTablaPGA(*this)) {
    if (!LineaCortada.ASIG[0] || !CeldaActivaValida()) return;
    int libre = -1;
    for (int i = 0; i < model::MaxLineasAsig && libre < 0; ++i)
      if (model::LineasAsig[i].Id == model::SinValor) libre = i;
    if (libre < 0) return;
    if (model::NumLineasAsig <= libre) model::NumLineasAsig = libre + 1;
    model::TLineaAsig& x = model::LineasAsig[libre];
    x = LineaCortada;
    x.Id = libre;
    // The cell's two entities; the third kind is the buffered line's.
    CopiarTexto(TextoLineaPGA(x, TipoColumnasPGA), model::LongAbrev, AbrevPGA(TipoColumnasPGA, ColActivaPGA));
    CopiarTexto(TextoLineaPGA(x, TipoFilasPGA), model::LongAbrev, AbrevPGA(TipoFilasPGA, FilaActivaPGA));
    PonerLineaEnCelda(libre, FilaActivaPGA, ColActivaPGA);
    OvcTablePGAActiveCellChanged(FilaActivaPGA, ColActivaPGA);
    shell::ArchivoModificado = 1;
    return;
  }
  if (!GridActual || !TablaDeposito || !DatasetActual || !DatasetActual->isOpen() || DepositoDistinto()) return;
  DbfCursor& t = *DatasetActual;
  DbfCursor& d = *TablaDeposito;
  if (!d.isOpen()) d.open();
  EscribirPendiente(t);
  // The pasted rows take the numbers from the current row's on; the rows
  // from there move on to make room.
  const int n = t.currentRow() >= 0 ? t.asInt("N") : MayorN(t) + 1;
  {
    ConLlenado llenando;
    AbrirHuecoN(t, n, d.recordCount());
  }
  std::vector<int> entregados;
  int k = 0;
  for (d.first(); !d.eof() && !d.isEmpty(); d.next(), ++k) {
    d.edit();
    d.setInt("N", n + k);
    d.post();
    ConLlenado llenando;
    t.insert();
    CopiarFilaPorPosicion(d, t);
    if (!GuardarFilaNueva(t, entregados, k)) {
      t.cancel();
      break;
    }
  }
  ActivarComandos(ComandoPegar);
  if (GridActual) GridActual->viewport()->update();
  shell::ArchivoModificado = 1;
}

void TMarcoDatos::Borrar() {
  if (EnTablaPGA(*this)) {
    if (!CeldaActivaValida()) return;
    const int l = LineaEnCelda(FilaActivaPGA, ColActivaPGA);
    VaciarCortada(LineaCortada);
    if (l != model::SinValor) {
      VaciarLineaPGA(model::LineasAsig[l]);
      PonerLineaEnCelda(model::SinValor, FilaActivaPGA, ColActivaPGA);
      OvcTablePGAActiveCellChanged(FilaActivaPGA, ColActivaPGA);
    }
    shell::ArchivoModificado = 1;
    return;
  }
  if (!GridActual) return;
  if (!DatasetActual || !DatasetActual->isOpen() || DatasetActual->isEmpty()) {
    DesactivarEdicion();
    return;
  }
  DbfCursor& t = *DatasetActual;
  EscribirPendiente(t);
  if (&t == &Modulo().TablaNomAsg && !PermitirBorrarNombres(IdsSeleccionados())) return;
  {
    Congelado congelado(t);
    const std::vector<platform::DbfBookmark> filas = GridActual->selectedRows();
    for (const platform::DbfBookmark& b : filas) {
      if (!t.gotoBookmark(b)) continue;
      if (!t.remove()) break;
    }
    GridActual->clearRowSelection();
    t.first();
  }
  DesactivarComandos(ComandoCortar | ComandoCopiar | ComandoPegar | ComandoRecuperarLinea | ComandoEnviarDepart);
  if (t.isEmpty())
    DesactivarEdicion();
  else
    shell::ArchivoModificado = 1;
}

// ---------------------------------------------------------------------------
// One row: insert, suppress, recover, duplicate, replicate

void TMarcoDatos::InsertarLinea() {
  if (!DatasetActual || !DatasetActual->isOpen()) return;
  DbfCursor& t = *DatasetActual;
  EscribirPendiente(t);
  // The new row takes the number of the row it comes before, which moves on
  // with the rows after it: every row keeps a number of its own.
  const bool antesDeFila = t.currentRow() >= 0;
  const int n = antesDeFila ? t.asInt("N") : 0;
  if (antesDeFila) {
    ConLlenado llenando;
    AbrirHuecoN(t, n, 1);
  }
  // A change of order drops a new row nothing was typed into: a table with
  // no row to insert before takes the order first, so that its new row stays.
  if (!antesDeFila) t.setIndexFieldNames("N");
  // The table's new-record handler gives the row its record and defaults.
  if (!t.insert()) return;
  if (GridActual && EsTablaDeLineas(&t)) GridActual->setCurrentField(QStringLiteral("EDIFICIO"));
  if (t.state() != platform::DbfState::Insert) return;  // refused by the handler
  if (!antesDeFila) return;
  t.setInt("N", n);
  t.setIndexFieldNames("N");
}

bool TMarcoDatos::SuprimirLinea(bool preguntar) {
  if (!GridActual) return false;
  if (!DatasetActual || !DatasetActual->isOpen() || DatasetActual->isEmpty()) {
    DesactivarEdicion();
    return false;
  }
  database::TDataMod& m = Modulo();
  DbfCursor& t = *DatasetActual;
  if (EsTablaDeLineas(&t)) GridActual->setCurrentField(QStringLiteral("EDIFICIO"));
  if (t.state() == platform::DbfState::Insert && !t.modified()) {
    // A new row nothing was typed into goes without a trace.
    t.cancel();
    return false;
  }
  if (&t == &m.TablaNomAsg && preguntar && !PermitirBorrarNombres({IdDeFila(t)})) return false;
  EscribirPendiente(t);
  if (!PrepararDeposito()) return false;
  bool suprimida = false;
  {
    Congelado congelado(t);
    DepositarFila(t);
    ConLlenado llenando;
    GridActual->setCurrentField(QStringLiteral("EDIFICIO"));
    suprimida = t.remove();
  }
  GridActual->clearRowSelection();
  if (GridActual == DBGridConex) {
    model::PrepararDatos();
    RefrescarPanelConex();
  }
  if (suprimida && GridActual != DBGridNomAsg) ActivarComandos(ComandoRecuperarLinea);
  shell::ArchivoModificado = 1;
  model::DatosSinValidar = 1;
  return suprimida;
}

void TMarcoDatos::RecuperarLinea() {
  if (!GridActual || !TablaDeposito || !DatasetActual || !DatasetActual->isOpen() || DepositoDistinto()) return;
  DbfCursor& t = *DatasetActual;
  DbfCursor& d = *TablaDeposito;
  if (!d.isOpen()) d.open();
  if (d.isEmpty()) return;
  EscribirPendiente(t);
  std::vector<int> entregados;
  {
    ConLlenado llenando;
    const int n = t.currentRow() >= 0 ? t.asInt("N") : MayorN(t) + 1;
    AbrirHuecoN(t, n, 1);
    d.first();
    d.edit();
    d.setInt("N", n);
    d.post();
    t.insert();
    CopiarFilaPorPosicion(d, t);
    if (!GuardarFilaNueva(t, entregados, 0)) t.cancel();
  }
  if (GridActual == DBGridConex) {
    model::PrepararDatos();
    RefrescarPanelConex();
  }
  GridActual->viewport()->update();
  shell::ArchivoModificado = 1;
  model::DatosSinValidar = 1;
}

void TMarcoDatos::MSuprimirLineaClick() {
  SuprimirLinea(true);
  OcultarColumnasSinUso();
}

void TMarcoDatos::MDuplicarLineaClick() {
  if (!DatasetActual || !DatasetActual->isOpen()) return;
  // Only a row that went into the deposit comes back twice: a new row
  // nothing was typed into, or a row that could not go, leaves whatever the
  // deposit held from before where it is.
  if (!SuprimirLinea(false)) return;
  RecuperarLinea();
  RecuperarLinea();
  // A move away and back writes what is pending.
  DatasetActual->next();
  DatasetActual->prior();
  OcultarColumnasSinUso();
}

void TMarcoDatos::ReplicarLinea(int modo) {
  database::TDataMod& m = Modulo();
  if (!GridActual || DatasetActual != &m.TablaAsig || !m.TablaAsig.isOpen() || m.TablaAsig.isEmpty()) return;
  DbfCursor& t = m.TablaAsig;
  EscribirPendiente(t);
  if (!PrepararDeposito()) return;
  DbfCursor& d = *TablaDeposito;
  const platform::DbfBookmark nota = t.bookmark();
  {
    Congelado congelado(t);
    DepositarFila(t);
    const char* campo = modo == 1 ? "PROF" : "GRUP";
    const std::string propio = t.text(campo);
    const model::TRecurso* tabla = modo == 1 ? model::Profesores : model::Grupos;
    const int cuenta = modo == 1 ? model::NumProfesores : model::NumGrupos;
    std::vector<std::string> otros;
    for (int i = 0; tabla && i < cuenta; ++i) {
      const model::TRecurso& r = tabla[i];
      if (r.Id >= model::Variable) continue;
      const std::string abrev(r.ABREV, strnlen(r.ABREV, sizeof r.ABREV));
      if (abrev != propio) otros.push_back(abrev);
    }
    // The copies take the line's number and those after it; the line and
    // the rows after it move on.
    const int n = t.asInt("N");
    {
      ConLlenado llenando;
      AbrirHuecoN(t, n, static_cast<int>(otros.size()));
    }
    std::vector<int> entregados;
    for (size_t i = 0; i < otros.size(); ++i) {
      d.first();
      ConLlenado llenando;
      t.insert();
      CopiarFilaPorPosicion(d, t);
      t.setText(campo, otros[i]);
      t.setInt("N", n + static_cast<int>(i));
      if (!GuardarFilaNueva(t, entregados, 0)) {
        t.cancel();
        break;
      }
    }
    t.gotoBookmark(nota);
  }
  GridActual->viewport()->update();
  shell::ArchivoModificado = 1;
  model::DatosSinValidar = 1;
}

// ---------------------------------------------------------------------------
// Filter dialog, find window, department lines

void TMarcoDatos::Filtrar() {
  if (!GridActual || GridActual != DBGridAsig) return;
  wwFilterDialogAsig->setCaption(T("SFiltrarAsig", "Filtrar asignaturas"));
  wwFilterDialogAsig->execute();
  std::string mensaje;
  if (!wwFilterDialogAsig->hasCriteria()) {
    mensaje = shell::TraducirTexto("SFiltDesAct", "Filtro desactivado");
    DBGridAsigIButton->setToolTip(platform::fromCp1252(mensaje));
    DBGridAsigIButton->setEnabled(false);
    Draw3D8->show();
  } else {
    mensaje = shell::TraducirTexto("SFiltAct", "Filtro activado");
    DBGridAsigIButton->setToolTip(platform::fromCp1252(mensaje));
    DBGridAsigIButton->setEnabled(true);
    // The dialog's filter and the filter bar's exclude each other.
    if (DatasetActual) DatasetActual->setFiltered(false);
    Draw3D8->hide();
  }
  platform::ui().messageBox(mensaje, shell::TituloAtencion, platform::MessageIcon::Exclamation,
                            platform::Buttons::Ok);
  RenumerarN();
}

void TMarcoDatos::MBuscarClick() {
  if (!shell::FormBuscar) {
    auto* f = new TFormBuscar(shell::MainForm ? static_cast<QWidget*>(shell::MainForm) : window());
    shell::TVentanaPrincipal::TraducirFormulario(f);
    shell::FormBuscar = f;
  }
  shell::FormBuscar->show();
  shell::FormBuscar->raise();
  TitularBuscar();
}

void TMarcoDatos::TitularBuscar() {
  QWidget* f = shell::FormBuscar;
  if (!f || !f->isVisible() || !GridActual || !GridActual->dataModel()) return;
  const QString campo = GridActual->currentField();
  QString titulo = GridActual->dataModel()->fieldTitle(campo);
  if (titulo.isEmpty()) titulo = campo;
  f->setWindowTitle(T("SBuscar", "Buscar") + QLatin1Char(' ') + titulo.replace(QLatin1Char('~'), QLatin1Char(' ')));
}

}  // namespace dataentry
