/*
 * Builds and drives the docked session panel. Actualizar is the central refresh: it picks
 * SesionMostrada from SesionActual or SesionEditada, shows the free text and/or the session,
 * chooses the tab, and shows or hides DGConex. The buttons change SesionActual, SesionEditada or
 * TextoActual, and most then call Actualizar or MostrarSesion. rellenando_ is set around
 * programmatic widget changes so that PageControlChange and ReasignacionCambiada ignore the
 * signals those changes emit. The room combo is refilled on focus, and every reassignment goes
 * through AplicarReasignaciones.
 */
#include "views/session_info_panel.h"

#include <QComboBox>
#include <algorithm>
#include <vector>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "generation/engine/advanced_search.h"
#include "generation/engine/combinations.h"
#include "model/free_texts.h"
#include "model/lookups.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_text.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "services/translation.h"
#include "shell/main_window.h"
#include "views/core/drag_moves.h"
#include "views/core/reassignment.h"
#include "views/view_services.h"
#include "views/core/session_info_rooms.h"
#include "views/session_connection_grid.h"
#include "views/session_form_parts.h"
#include "views/session_search.h"
#include "views/solution_view.h"

namespace views {

using namespace model;

namespace {

// Q and C convert between code-page-1252 model strings and QString; T translates a key, falling
// back to the default text.
QString Q(const std::string& cp1252) { return QString::fromStdString(platform::cp1252ToUtf8(cp1252)); }
std::string C(const QString& texto) { return platform::utf8ToCp1252(texto.toStdString()); }
QString T(const char* clave, const char* defecto) { return Q(shell::TraducirTexto(clave, defecto)); }

// The abbreviation shown for an entity: empty from Variable on.
QString AbrevMostrada(const TRecurso* tabla, int capacidad, int i) {
  return IndiceValido(i) ? Q(AbrevEntidad(tabla, capacidad, i)) : QString();
}

}  // namespace

TFormInfoSesion::TFormInfoSesion(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FormInfoSesion"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(4, 4, 4, 4);
  labHoras = Nombrar(new QLabel(this), "labHoras");
  labHoras->setWordWrap(true);
  raiz->addWidget(labHoras);
  PageControl = Nombrar(new QTabWidget(this), "PageControl");
  raiz->addWidget(PageControl, 1);
  TabSesion = Nombrar(new QWidget, "TabSesion");
  PageControl->addTab(TabSesion, QStringLiteral("Sesión"));

  auto* capa = new QVBoxLayout(TabSesion);
  auto* datos = new QGridLayout;
  capa->addLayout(datos);
  int fila = 0;
  // ParesSesion takes rows 0 to 3, so Conex, Conex. flex and Marco land on rows 4 to 6.
  ParesSesion(TabSesion, datos, fila, labNomAsg, labProf, labProfVar, labGrup, labAula, labAulaVar);
  ParEtiquetas(TabSesion, datos, fila, "Conex:", labConex, "labConex");
  ParEtiquetas(TabSesion, datos, fila, "Conex. flex:", labConexFlex, "labConexFlex");
  ParEtiquetas(TabSesion, datos, fila, "Marco:", labBanda, "labBanda");
  datos->setColumnStretch(1, 1);

  labses = Nombrar(new QLabel(TabSesion), "labses");
  labdh = Nombrar(new QLabel(TabSesion), "labdh");
  capa->addWidget(labses);
  capa->addWidget(labdh);

  capa->addWidget(new QLabel(QStringLiteral("Reasignar a:"), TabSesion));
  auto* reasig = new QGridLayout;
  capa->addLayout(reasig);
  CombosReasignacion(TabSesion, reasig, 0, wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib,
                     wwDBLookupComboDlgAulasLib);
  // Typing as well as picking triggers ReasignacionCambiada; programmatic changes are muted by
  // rellenando_.
  for (QComboBox* combo : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
    connect(combo, &QComboBox::currentTextChanged, this, [this] { ReasignacionCambiada(); });
  // The room list is rebuilt whenever the room combo is entered.
  wwDBLookupComboDlgAulasLib->installEventFilter(this);
  // The filter is installed on both the combo and its line edit, so a FocusIn on either rebuilds
  // the list.
  wwDBLookupComboDlgAulasLib->lineEdit()->installEventFilter(this);

  auto boton = [&](QLayout* l, const char* nombre, const char* texto, const char* ayuda) {
    auto* b = Nombrar(new QPushButton(QString::fromUtf8(texto), TabSesion), nombre);
    b->setToolTip(QString::fromUtf8(ayuda));
    l->addWidget(b);
    return b;
  };
  auto* botones1 = new QHBoxLayout;
  auto* botones2 = new QHBoxLayout;
  capa->addLayout(botones1);
  capa->addLayout(botones2);
  BLimpiar = boton(botones1, "BLimpiar", "&Limpiar", "Limpiar  sesiones actual y editada");
  BBuscaSesion = boton(botones1, "BBuscaSesion", "&Buscar", "Buscar sesión");
  BDisgregar = boton(botones1, "BDisgregar", "&Disgregar", "Disgregar sesión  múltiple");
  BCopiar = boton(botones2, "BCopiar", "&Copiar", "Copiar sesión");
  BQuitar = boton(botones2, "BQuitar", "&Quitar", "Quitar/Cortar sesión actual");
  BPoner = boton(botones2, "BPoner", "&Poner", "Poner/Pegar sesión actual");
  capa->addWidget(new QLabel(QStringLiteral("Distribución de las sesiones"), TabSesion));
  // Stays hidden until Actualizar shows it for a current session; a picked cell makes that session
  // current, and a double click copies it.
  DGConex = new TRejillaSesion(true, TabSesion);
  capa->addWidget(DGConex);
  DGConex->hide();
  connect(DGConex, &TRejillaSesion::SesionElegida, this, &TFormInfoSesion::DGConexSelectCell);
  connect(DGConex, &TRejillaSesion::DobleClic, this, &TFormInfoSesion::BCopiarClick);
  capa->addStretch();

  LTitSesEditada = Nombrar(new QLabel(QStringLiteral("Sesión almacenada"), this), "LTitSesEditada");
  LSesEditada = Nombrar(new QLabel(QStringLiteral("Asig  Prof Grupo Aula Conex Día Hora"), this), "LSesEditada");
  LSesEditada->setWordWrap(true);
  raiz->addWidget(LTitSesEditada);
  raiz->addWidget(LSesEditada);
  auto* pie = new QHBoxLayout;
  raiz->addLayout(pie);
  BEditar = boton(pie, "BEditar", "&Editar", "Copiar a sesión editada");
  pie->addStretch();

  connect(BLimpiar, &QPushButton::clicked, this, &TFormInfoSesion::BLimpiarClick);
  connect(BBuscaSesion, &QPushButton::clicked, this, &TFormInfoSesion::BBuscaSesionClick);
  connect(BDisgregar, &QPushButton::clicked, this, &TFormInfoSesion::BDisgregarClick);
  connect(BCopiar, &QPushButton::clicked, this, &TFormInfoSesion::BCopiarClick);
  connect(BQuitar, &QPushButton::clicked, this, &TFormInfoSesion::BQuitarClick);
  connect(BPoner, &QPushButton::clicked, this, &TFormInfoSesion::BPonerClick);
  connect(BEditar, &QPushButton::clicked, this, &TFormInfoSesion::BEditarClick);
  CrearTabTextoLibre();
  // Entering either tab shows it again.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
}

void TFormInfoSesion::PageControlChange() {
  if (rellenando_) return;
  if (PageControl->currentWidget() == TabTextoLibre)
    MostrarTextoLibre();
  else
    MostrarSesion();
}

void TFormInfoSesion::AsignarTitulos() {
  const QString prof = T("SListaProf", "Lista de profesores");
  const QString grup = T("SListaGrup", "Lista de grupos");
  const QString aulas = T("SListaAulas", "Lista de aulas");
  wwDBLookupComboDlgProfesLib->setToolTip(prof);
  wwDBLookupComboDlgGruposLib->setToolTip(grup);
  wwDBLookupComboDlgAulasLib->setToolTip(aulas);
}

void TFormInfoSesion::FijarResumen(const QString& texto) { labHoras->setText(texto); }

void TFormInfoSesion::Actualizar() {
  rellenando_ = true;
  // The combos are refilled under rellenando_ so their text changes are not taken as a user
  // reassignment.
  LlenarAbreviaturas(wwDBLookupComboDlgProfesLib, Profesores, NumProfesores, MaxProfesores);
  LlenarAbreviaturas(wwDBLookupComboDlgGruposLib, Grupos, NumGrupos, MaxGrupos);
  rellenando_ = false;
  // For example, with SesionActual -1, SesionEditada 5 and TextoActual -1, SesionMostrada becomes
  // 5; with TextoActual 3 instead it becomes -1 and only the free text is shown.
  if (SesionActual >= 0)
    SesionMostrada = SesionActual;
  else if (SesionEditada >= 0 && TextoActual < 0)
    SesionMostrada = SesionEditada;
  else
    SesionMostrada = -1;
  const bool texto = TextoActual >= 0 || TextoEditado >= 0;
  if (texto) MostrarTextoLibre();
  if (SesionMostrada >= 0) {
    // Showing a session clears the search criteria and the searched-session text.
    for (char* campo : {BuscaAsig, BuscaProf, BuscaGrupo, BuscaAula, BuscaSesion, BuscaTipo}) campo[0] = 0;
    TextoSesionBuscada[0] = 0;
  }
  if (SesionMostrada >= 0 || !texto) MostrarSesion();
  rellenando_ = true;
  // The free-text tab is chosen only when there is text, no shown session and tab 1 is enabled.
  PageControl->setCurrentWidget(SesionMostrada >= 0 || !texto || !PageControl->isTabEnabled(1) ? TabSesion
                                                                                                 : TabTextoLibre);
  rellenando_ = false;
  if (SesionActual < 0)
    DGConex->hide();
  else
    DGConex->Mostrar(SesionActual);
}

// Negative picks are ignored; the picked session becomes both current and edited.
void TFormInfoSesion::DGConexSelectCell(int s) {
  if (s < 0) return;
  SesionActual = SesionEditada = s;
  Actualizar();
}

// Writes the stored-session line from SesionEditada, clears every label and combo and disables
// every control, fills them from SesionActual, and then re-enables what the view allows.
void TFormInfoSesion::MostrarSesion() {
  DescribirSesion(SesionEditada >= 0 ? SesionEditada : -1);
  LSesEditada->setText(Q(TextoPanelSesion));
  rellenando_ = true;
  for (QLabel* l : {labNomAsg, labProf, labGrup, labAula, labConex, labConexFlex, labBanda, labProfVar, labAulaVar,
                    labses, labdh})
    l->clear();
  for (QComboBox* c : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib}) {
    c->setCurrentText(QString());
    c->setEnabled(false);
  }
  for (QPushButton* b : {BLimpiar, BDisgregar, BCopiar, BQuitar, BPoner, BEditar}) b->setEnabled(false);

  // Out-of-range SesionActual values leave the labels empty.
  const TSesion* s = SesionActual >= 0 && SesionActual <= UltimaSesion ? AccederSesion(SesionActual) : nullptr;
  if (s) {
    if (IndiceValido(s->NombreAsig) && s->NombreAsig >= 0 && s->NombreAsig < NumNombresAsig)
      labNomAsg->setText(Q(std::string(NombresAsig[s->NombreAsig].ABREV,
                                       strnlen(NombresAsig[s->NombreAsig].ABREV, LongAbrev))));
    // A variable teacher shows the chosen one, and labProfVar gets "*".
    labProf->setText(AbrevMostrada(Profesores, MaxProfesores,
                                   s->Profesor == Variable ? s->ProfesorElegido : s->Profesor));
    labGrup->setText(AbrevMostrada(Grupos, MaxGrupos, s->Grupo));
    labAula->setText(AbrevMostrada(Aulas, MaxAulas, s->Aula == Variable ? s->AulaElegida : s->Aula));
    if (s->NCon != SinValor) labConex->setText(QString::number(s->NCon));
    if (s->NConFlex != SinValor) labConexFlex->setText(QString::number(s->NConFlex));
    labBanda->setText(QString::number(s->Marco));
    wwDBLookupComboDlgProfesLib->setCurrentText(AbrevMostrada(Profesores, MaxProfesores, s->ProfesorReasignado));
    wwDBLookupComboDlgGruposLib->setCurrentText(AbrevMostrada(Grupos, MaxGrupos, s->GrupoReasignado));
    wwDBLookupComboDlgAulasLib->setCurrentText(AbrevMostrada(Aulas, MaxAulas, s->AulaReasignada));
    labdh->setText(Q(TextoCeldaTraducido(s->Celda)));
    labses->setText((s->Separada ? T("SSesActDisg", "Sesión actual disgregada - Duración :")
                                 : T("SSesAct", "Sesión actual - Duración :")) +
                    QStringLiteral(" ") + Q(TextoLongitudSesion(s->NumPartes)));
    if (s->Profesor == Variable) labProfVar->setText(QStringLiteral("*"));
    // For a variable room, labAulaVar lists the room abbreviations of the session's subject line.
    if (s->Aula == Variable && LineaDeSesionValida(s->Linea)) {
      QString aulas;
      for (const char* a : LineasAsig[s->Linea].AULA) aulas += Q(std::string(a, strnlen(a, LongAbrev))) + " ";
      labAulaVar->setText(aulas);
    }
  }
  rellenando_ = false;

  // Re-enabled on every call, then disabled when the view's current tab has type 0.
  PageControl->setTabEnabled(PageControl->indexOf(TabTextoLibre), true);
  TMarcoSoluc* vista = VistaActual();
  if (!vista) return;
  const bool horario = vista->TipoDeTab(vista->PageControl->currentWidget()) != 0;
  if (!horario) PageControl->setTabEnabled(PageControl->indexOf(TabTextoLibre), false);
  const bool actual = SesionActual >= 0, editada = SesionEditada >= 0;
  if (actual) {
    BLimpiar->setEnabled(true);
    BCopiar->setEnabled(true);
  }
  if (editada) {
    BEditar->setEnabled(true);
    BLimpiar->setEnabled(true);
  }
  // Without a timetable tab, only Limpiar, Copiar and Editar can be enabled.
  if (!horario) return;
  if (s) {
    BPoner->setEnabled(true);
    BQuitar->setEnabled(s->Celda >= 0);
    // For example, a placed session with NumPartes 3 and no flexible connection gets Poner, Quitar
    // and Disgregar; one with NumPartes 1 cannot be split.
    BDisgregar->setEnabled(s->NumPartes > 1 && s->NConFlex == SinValor);
    for (QComboBox* c : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
      c->setEnabled(true);
  }
  if (editada) BPoner->setEnabled(true);
}

void TFormInfoSesion::ListarAulasLibres() {
  rellenando_ = true;
  QComboBox* c = wwDBLookupComboDlgAulasLib;
  // clear() would empty the edit text, so the typed text is saved and restored afterwards.
  const QString texto = c->currentText();
  c->clear();
  // Each item reads "ABREV  X" for a busy room; its data is the abbreviation.
  for (const TFilaAulaLibre& f : views::ListarAulasLibres(SesionActual)) {
    const QString abrev = Q(f.ABREV);
    c->addItem(f.OCUP.empty() ? abrev : abrev + QStringLiteral("  ") + Q(f.OCUP), abrev);
    // The room's full name is shown as the item's tooltip.
    c->setItemData(c->count() - 1, Q(f.NOMBRE), Qt::ToolTipRole);
  }
  c->setCurrentText(texto);
  rellenando_ = false;
}

bool TFormInfoSesion::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::FocusIn &&
      (objeto == wwDBLookupComboDlgAulasLib || objeto == wwDBLookupComboDlgAulasLib->lineEdit()))
    ListarAulasLibres();
  // Events are never consumed; the filter only triggers the refill.
  return QWidget::eventFilter(objeto, evento);
}

void TFormInfoSesion::ReasignacionCambiada() {
  if (rellenando_) return;
  // A picked busy-room item carries its mark; keep only the abbreviation.
  QComboBox* c = wwDBLookupComboDlgAulasLib;
  // For example, a picked item "AUL1  X" has data "AUL1", so the text is reset to "AUL1" under
  // rellenando_.
  const int i = c->findText(c->currentText());
  if (i >= 0 && c->itemData(i).toString() != c->currentText()) {
    rellenando_ = true;
    c->setCurrentText(c->itemData(i).toString());
    rellenando_ = false;
  }
  // Any user change in a combo makes the current session the edited one.
  if (SesionActual >= 0) SesionEditada = SesionActual;
}

int TFormInfoSesion::AplicarReasignaciones() {
  TReasignacion r;
  r.prof = AbreviaturaEscrita(wwDBLookupComboDlgProfesLib);
  r.grupo = AbreviaturaEscrita(wwDBLookupComboDlgGruposLib);
  r.aula = AbreviaturaEscrita(wwDBLookupComboDlgAulasLib);
  // The labels pass on the teacher, group and room currently shown for the session.
  r.labProf = C(labProf->text());
  r.labGrup = C(labGrup->text());
  r.labAula = C(labAula->text());
  r.saltarAulaVacia = true;
  r.conflictoAulaMismaColumna = true;
  TMarcoSoluc* vista = VistaActual();
  // Uses the registered PegarSesion service when there is one, otherwise pastes straight into the
  // current view's entity; with no view, the paste answers 2.
  const TPegarAnillo pegar = Servicios.PegarSesion ? TPegarAnillo(Servicios.PegarSesion) : [vista](int dia, int franja) {
    return vista ? PegarSesionSinVisor(dia, franja, vista->TablaEntidad, vista->EntidadActual) : 2;
  };
  const int respuesta = views::ReasignarAnillo(SesionMostrada, r, pegar);
  // A search criterion of "." is cleared after the reassignment.
  if (std::string(BuscaSesion) == ".") BuscaSesion[0] = 0;
  if (respuesta == 6 && Servicios.LanzarGeneracion) Servicios.LanzarGeneracion("PonerDesplazadas");
  // Any answer other than 0 or 2 purges free texts and refreshes the view's summary.
  if (respuesta != 0 && respuesta != 2) {
    DepurarTextosLibres();
    if (vista) vista->ActualizarResumen();
  }
  return respuesta;
}

void TFormInfoSesion::BQuitarClick() {
  TMarcoSoluc* vista = VistaActual();
  int dia = 0, franja = 0, entidad = 0;
  // Needs a view with a current cell; otherwise nothing happens.
  if (!vista || !vista->CeldaActual(dia, franja, entidad)) return;
  const int celda = SesionEnCelda(TablaEntidad, entidad, dia, franja);
  // The cell's session and free text first become the edited ones; a current session then
  // overrides that, is removed, and the teacher-subject use counts are recounted.
  SesionEditada = celda;
  TextoEditado = BuscarTextoLibre(dia, franja, TablaEntidad, entidad);
  if (SesionActual >= 0) {
    SesionEditada = SesionActual;
    QuitarSesion(SesionActual);
    RecontarUsosAsigProf();
  } else if (celda >= 0) {
    QuitarSesionCelda(TablaEntidad, entidad, dia, franja, celda);
  }
  Actualizar();
  vista->ActualizarResumen();
}

void TFormInfoSesion::BPonerClick() {
  TMarcoSoluc* vista = VistaActual();
  int dia = 0, franja = 0, entidad = 0;
  if (!vista || !vista->CeldaActual(dia, franja, entidad)) return;
  // Records the view's cell so that the put and the reassignments use it.
  DiaActual = dia, FranjaActual = franja, EntidadActual = entidad;
  // An edited session with no current one becomes current first, and Actualizar loads its
  // reassignments into the combos.
  if (SesionActual < 0 && SesionEditada >= 0) {
    SesionActual = SesionEditada;
    Actualizar();
  }
  const int s = SesionActual;
  if (s >= 0 && s <= UltimaSesion) {
    TSesion& x = Sesiones[s];
    const int prof = BuscarEntidad(Profesores, &NumProfesores, AbreviaturaEscrita(wwDBLookupComboDlgProfesLib));
    const int grupo = BuscarEntidad(Grupos, &NumGrupos, AbreviaturaEscrita(wwDBLookupComboDlgGruposLib));
    const int aula = BuscarEntidad(Aulas, &NumAulas, AbreviaturaEscrita(wwDBLookupComboDlgAulasLib));
    SesionMostrada = s;
    // When the combos still match the stored reassignments, the reassignments are applied and the
    // view puts the session at its cell.
    if (prof == x.ProfesorReasignado && grupo == x.GrupoReasignado && aula == x.AulaReasignada) {
      AplicarReasignaciones();
      vista->MPonerClick();
    } else {
      // The session goes back where it was with the new reassignments (an
      // unplaced one has no cell: only the reassignments change); a refused
      // move leaves the whole ring as it was.
      SesionEditada = s;
      // A refused answer (2) returns to the session tab and refreshes without going on.
      if (AplicarReasignaciones() == 2) {
        PageControl->setCurrentWidget(TabSesion);
        Actualizar();
        return;
      }
    }
  }
  Actualizar();
}

void TFormInfoSesion::BCopiarClick() {
  // The current session becomes the edited and shown one, with the combos' reassignments applied.
  SesionEditada = SesionActual;
  SesionMostrada = SesionEditada;
  AplicarReasignaciones();
  Actualizar();
}

void TFormInfoSesion::BEditarClick() {
  // The stored session and text become current again.
  SesionActual = SesionEditada;
  TextoActual = TextoEditado;
  Actualizar();
}

void TFormInfoSesion::BLimpiarClick() {
  // Resets all four session indices, the search criteria and the unknown-teacher and variable-room
  // texts.
  SesionCopiada = SesionMostrada = SesionEditada = SesionActual = -1;
  for (char* campo : {BuscaAula, BuscaProf, BuscaGrupo, BuscaAsig, TextoProfIndet, TextoAulaVariable}) campo[0] = 0;
  // The tab switch is muted so that MostrarSesion runs only once, from the next line.
  rellenando_ = true;
  PageControl->setCurrentWidget(TabSesion);
  rellenando_ = false;
  MostrarSesion();
  DGConex->hide();
}

void TFormInfoSesion::BDisgregarClick() {
  SesionMostrada = SesionActual;
  // Reached only through BDisgregar, which MostrarSesion enables for multi-period sessions without
  // flexible connections.
  DisgregarSesion(SesionActual);
  MostrarSesion();
  DGConex->Mostrar(SesionActual);
  // The timetable shows the pieces at once, as after Quitar: it drew the
  // block whole until the next click.
  if (TMarcoSoluc* vista = VistaActual()) vista->ActualizarResumen();
}

void TFormInfoSesion::BBuscaSesionClick() {
  // Stops when the search finds nothing; otherwise the session left in SesionMostrada becomes
  // current and edited.
  if (!BuscarSesionPedida(this, SesionMostrada, [this] { AplicarReasignaciones(); })) return;
  SesionActual = SesionEditada = SesionMostrada;
  Actualizar();
}

void InstalarInfoSesion() {
  // The panel is created on demand through the service, owned by the main window.
  Servicios.CrearInfoSesion = []() -> QWidget* { return new TFormInfoSesion(shell::MainForm); };
}

}  // namespace views
