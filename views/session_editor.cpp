/*
 * Implements the session editor dialog. Its session tab describes the shown session and has
 * reassignment combos, search and split commands, a grid of the subject lines of its connection
 * and the connection grid; its second tab edits a free text. The Busca* search fields, which the
 * model's search and description functions fill, are the data the labels show. On first show
 * PrepararEdicion fills the lists, opens the lines table, narrows it to the session's connection
 * and moves to the session's row under the RellenandoEditor guard. After that, moving in the lines
 * grid picks a new session through DataSourceAsigEditSesDataChange. Closing applies reassignments
 * and settles undetermined teachers around the ring; OK on the text tab saves the text.
 */
#include "views/session_editor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "database/core/data_module_core.h"
#include "generation/engine/teacher_retries.h"
#include "model/data_preparation.h"
#include "model/lookups.h"
#include "model/manual_edit.h"
#include "model/ring_walk.h"
#include "model/rings.h"
#include "model/session_text.h"
#include "model/split_session.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "platform/core/help.h"
#include "platform/core/ui_services.h"
#include "platform/db_grid.h"
#include "platform/dbf_item_model.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "services/translation.h"
#include "shell/main_window.h"
#include "views/core/free_text_edit.h"
#include "views/core/reassignment.h"
#include "views/core/session_connection.h"
#include "views/free_text_fields.h"
#include "views/session_connection_grid.h"
#include "views/session_form_parts.h"
#include "views/session_search.h"
#include "views/trace_renderer.h"

namespace views {

using namespace model;

namespace {

QString Q(const std::string& cp1252) { return QString::fromStdString(platform::cp1252ToUtf8(cp1252)); }
// Turns display text back into code page 1252 for the model.
std::string C(const QString& texto) { return platform::utf8ToCp1252(texto.toStdString()); }
QString T(const char* clave, const char* defecto) { return Q(shell::TraducirTexto(clave, defecto)); }

// The fill guard of the lines grid: its row changes are ignored meanwhile.
bool RellenandoEditor = false;

// The six search fields, in the order MostrarSesion copies into criterios_. PrepararEdicion clears
// all of them together.
char* const Criterios[6] = {BuscaAsig, BuscaProf, BuscaGrupo, BuscaAula, BuscaSesion, BuscaTipo};

// Copiar zero-fills the whole buffer and copies at most n-1 bytes, so the result is always
// terminated and longer text is cut. For example, n = 5 and "ABCDEFG" give "ABCD". n must be at
// least 1.
void Copiar(char* destino, size_t n, const std::string& texto) {
  std::memset(destino, 0, n);
  std::memcpy(destino, texto.data(), std::min(texto.size(), n - 1));
}

// Returns null without a data module, and every caller tests for that.
platform::DbfCursor* TablaLineas() {
  return database::ModuloDatos ? &database::ModuloDatos->TablaAsigEditSes : nullptr;
}

}  // namespace

TFormEditarSesion1::TFormEditarSesion1(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormEditarSesion1"));
  setWindowTitle(QStringLiteral("Editar"));
  platform::setHelpContext(this, 1115);
  auto* raiz = new QVBoxLayout(this);
  PageControl = Nombrar(new QTabWidget(this), "PageControl");
  raiz->addWidget(PageControl);
  TabSesion = Nombrar(new QWidget, "TabSesion");
  TabTextoLibre = Nombrar(new QWidget, "TabTextoLibre");
  PageControl->addTab(TabSesion, QStringLiteral("Sesión"));
  PageControl->addTab(TabTextoLibre, QStringLiteral("Texto libre"));

  // The session tab: the description and the reassignment on the left, the
  // commands on the right, the lines and the connection grid below.
  auto* capa = new QVBoxLayout(TabSesion);
  auto* arriba = new QHBoxLayout;
  capa->addLayout(arriba);
  auto* datos = new QGridLayout;
  arriba->addLayout(datos);
  int fila = 0;
  ParesSesion(TabSesion, datos, fila, labNomAsg, labProf, labProfVar, labGrup, labAula, labAulaVar);
  ParEtiquetas(TabSesion, datos, fila, "Sesión:", labSesion, "labSesion");
  ParEtiquetas(TabSesion, datos, fila, "Tipo:", labTipo, "labTipo");
  datos->setColumnMinimumWidth(1, 60);

  auto* reasig = new QGridLayout;
  arriba->addLayout(reasig);
  reasig->addWidget(new QLabel(QStringLiteral("Reasignar a:"), TabSesion), 0, 0, 1, 2);
  // The reassignment combos start at row 1, under the title. The row number that
  // CombosReasignacion returns gets the spare height.
  reasig->setRowStretch(CombosReasignacion(TabSesion, reasig, 1, wwDBLookupComboDlgProfesLib,
                                            wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib),
                        1);

  auto* botones = new QGridLayout;
  arriba->addStretch();
  arriba->addLayout(botones);
  auto boton = [&](const char* nombre, const char* texto, int f, int c) {
    auto* b = Nombrar(new QPushButton(QString::fromUtf8(texto), TabSesion), nombre);
    b->setMinimumHeight(38);
    botones->addWidget(b, f, c);
    return b;
  };
  BOtraSesion = boton("BOtraSesion", "&Otra\nSesión", 0, 0);
  BLimpiar = boton("BLimpiar", "&Limpiar\nSesión", 0, 1);
  BBuscaSesion = boton("BBuscaSesion", "&Buscar\nSesión", 1, 0);
  BDisgregar = boton("BDisgregar", "&Disgregar\nSesiónes", 1, 1);
  BAyuda = boton("BAyuda", "&Ayuda", 2, 0);
  BCerrar = boton("BCerrar", "&Cerrar", 2, 1);

  labses = Nombrar(new QLabel(TabSesion), "labses");
  labdh = Nombrar(new QLabel(TabSesion), "labdh");
  capa->addWidget(labses);
  capa->addWidget(labdh);
  DBGridAsig = Nombrar(new platform::DbGrid(TabSesion), "DBGridAsig");
  DBGridAsig->setGridReadOnly(true);
  DBGridAsig->setMinimumHeight(110);
  capa->addWidget(DBGridAsig, 1);
  capa->addWidget(new QLabel(QStringLiteral("Distribución de las sesiones"), TabSesion));
  DGConex = new TRejillaSesion(false, TabSesion);
  capa->addWidget(DGConex);

  // The free-text tab.
  auto* capaTexto = new QVBoxLayout(TabTextoLibre);
  auto* rejilla = new QGridLayout;
  capaTexto->addLayout(rejilla);
  int filaTexto = 0;
  CamposTexto = new TCamposTextoLibre(TabTextoLibre, rejilla, filaTexto, "wwDBLookupComboDlgTexto");
  rejilla->setColumnStretch(1, 1);
  capaTexto->addStretch();
  auto* pie = new QHBoxLayout;
  capaTexto->addLayout(pie);
  pie->addStretch();
  BOKTextos = Nombrar(new QPushButton(QStringLiteral("&OK"), TabTextoLibre), "BOKTextos");
  BCancelarTextos = Nombrar(new QPushButton(QStringLiteral("&Cancelar"), TabTextoLibre), "BCancelarTextos");
  pie->addWidget(BOKTextos);
  pie->addWidget(BCancelarTextos);

  connect(BCerrar, &QPushButton::clicked, this, &TFormEditarSesion1::BCerrarClick);
  connect(BOtraSesion, &QPushButton::clicked, this, &TFormEditarSesion1::BOtraSesionClick);
  // The search button runs BOtraAsigClick, the dialog-based search.
  connect(BBuscaSesion, &QPushButton::clicked, this, &TFormEditarSesion1::BOtraAsigClick);
  connect(BLimpiar, &QPushButton::clicked, this, &TFormEditarSesion1::BLimpiarClick);
  connect(BDisgregar, &QPushButton::clicked, this, &TFormEditarSesion1::BDisgregarClick);
  connect(BAyuda, &QPushButton::clicked, this, &TFormEditarSesion1::BAyudaClick);
  connect(BOKTextos, &QPushButton::clicked, this, &TFormEditarSesion1::BOKTextosClick);
  connect(BCancelarTextos, &QPushButton::clicked, this, &QDialog::reject);

  // The subject lines of the session's connection.
  if (platform::DbfCursor* t = TablaLineas()) {
    // The model is a child of the grid, so deleting the grid in the destructor deletes the model
    // too.
    modeloAsig_ = new platform::DbfItemModel(t, DBGridAsig);
    modeloAsig_->setObjectName(QStringLiteral("DataSourceAsigEditSes"));
    modeloAsig_->setFieldHidden(QStringLiteral("ID"), true);
    // The fields the editor titles, in this order.
    modeloAsig_->setColumns({"N", "ASIG", "GRUP", "PROF", "AULA0", "ACTIV", "EDIFICIO", "NALUM", "NHORAS", "SESI",
                             "TIPO", "NCON", "SESICON", "NCONFLEX", "NIVELCON"});
    DBGridAsig->setDataModel(modeloAsig_);
    // Colours each cell from its raw field text. ASIG cells take the colours of the subject name
    // they resolve to, NCON and NCONFLEX cells take their connection's colours, and any other
    // cell, or a name that does not resolve, keeps the default.
    DBGridAsig->cellColors = [this, t](platform::DbGridCell& c) {
      if (c.tableRow < 0) return;
      const std::string texto = t->textAt(static_cast<uint32_t>(c.tableRow), t->fieldIndex(C(c.field)));
      if (c.field == QLatin1String("ASIG")) {
        const int n = BuscarNombreAsig(texto.c_str(), -1);
        if (n < 0 || n >= MaxNombresAsig || !NombresAsig) return;
        c.background = ColorQt(NombresAsig[n].COLORFONDO, DBGridAsig->palette());
        c.foreground = ColorQt(NombresAsig[n].COLORFUENT, DBGridAsig->palette());
      } else if ((c.field == QLatin1String("NCON") || c.field == QLatin1String("NCONFLEX")) && !texto.empty()) {
        // atoi yields 0 for non-numeric text, so such a cell takes connection 0's colours. For
        // example, "12" gives Conexiones[12].
        const int n = std::atoi(texto.c_str());
        if (n < 0 || n >= MaxConexiones || !Conexiones) return;
        c.background = ColorQt(Conexiones[n].COLORFONDO, DBGridAsig->palette());
        c.foreground = ColorQt(Conexiones[n].COLORFUENT, DBGridAsig->palette());
      }
    };
    // Titles are set here for the first paint and set again in FormActivate once ConexFlexibles is
    // known.
    TraducirTextos();
    // A row picked in the lines grid shows its first session.
    platform::DbfListener l;
    l.dataChange = [this](platform::DbfChange cambio, int) {
      // Only Scroll changes (the current row moving) pick a session; other table changes are
      // ignored.
      if (cambio == platform::DbfChange::Scroll) DataSourceAsigEditSesDataChange();
    };
    escucha_ = t->addListener(std::move(l));
  }
}

TFormEditarSesion1::~TFormEditarSesion1() {
  // The lines table is deactivated; its index and range stay as set.
  // The grid and its model go before the table closes under them.
  delete DBGridAsig;
  if (platform::DbfCursor* t = TablaLineas()) {
    if (escucha_ >= 0) t->removeListener(escucha_);
    // The listener is removed before the table closes, so the close cannot call back into this
    // dialog.
    t->close();
  }
}

void TFormEditarSesion1::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // The preparation runs on the first show only; later shows leave what the user did in place.
  if (!activado_) {
    activado_ = true;
    FormActivate();
  }
}

void TFormEditarSesion1::FormActivate() {
  PrepararEdicion();
  TraducirTextos();
}

void TFormEditarSesion1::TraducirTextos() {
  if (!modeloAsig_) return;
  struct TTitulo {
    const char* campo;
    std::vector<std::pair<const char*, const char*>> partes;
  };
  const TTitulo titulos[] = {
      {"N", {{"SNum", "Nº"}}},
      {"ASIG", {{"SAsig", "Asig."}}},
      {"GRUP", {{"SGrupo", "Grupo"}}},
      {"PROF", {{"SProf", "Prof."}}},
      {"AULA0", {{"SAula", "Aula"}}},
      {"ACTIV", {{"SActiv", "Activ"}}},
      {"EDIFICIO", {{"SEdif", "Edif"}}},
      {"NALUM", {{"SNalum", "Nº~Alum"}}},
      {"NHORAS", {{"SNHor", "Nº~Hor"}}},
      {"SESI", {{"SSesiones", "Sesiones"}}},
      {"TIPO", {{"STipo", "Tipo"}}},
      {"NCON", {{"SConex", "Conex"}}},
      {"SESICON", {{"SSesiones", "Sesiones"}, {nullptr, "~"}, {"SConexion", "Conexión"}}},
      {"NCONFLEX", {{"SConex", "Conex"}, {nullptr, "~"}, {"SFlex", "Flex"}}},
      {"NIVELCON", {{"SNivel", "Nivel"}, {nullptr, "~"}, {"SCon", "Con"}, {"SFlex", "Flex"}}},
  };
  for (const TTitulo& t : titulos) {
    QString titulo;
    // The two flexible-connection columns get an empty title when flexible connections are off;
    // PrepararEdicion hides them too. With the defaults, NIVELCON otherwise reads "Nivel~ConFlex".
    const bool flexible = !std::strcmp(t.campo, "NCONFLEX") || !std::strcmp(t.campo, "NIVELCON");
    if (!flexible || ConexFlexibles)
      for (auto [clave, defecto] : t.partes) titulo += clave ? T(clave, defecto) : QString::fromLatin1(defecto);
    modeloAsig_->setFieldTitle(QString::fromLatin1(t.campo), titulo);
  }
  wwDBLookupComboDlgProfesLib->setToolTip(T("SListaProf", "Lista de profesores"));
  wwDBLookupComboDlgGruposLib->setToolTip(T("SListaGrup", "Lista de grupos"));
  wwDBLookupComboDlgAulasLib->setToolTip(T("SListaAulas", "Lista de aulas"));
  CamposTexto->wwDBLookupComboDlgProfesTexto->setToolTip(T("SListaProf", "Lista de profesores"));
  CamposTexto->wwDBLookupComboDlgGruposTexto->setToolTip(T("SListaGrup", "Lista de grupos"));
  CamposTexto->wwDBLookupComboDlgAulasTexto->setToolTip(T("SListaAulas", "Lista de aulas"));
  for (QComboBox* c : CamposTexto->Lineas) c->setToolTip(T("STexto", "Texto"));
}

void TFormEditarSesion1::PrepararEdicion() {
  // Row changes in the lines grid are ignored until the last line of this method. The early
  // returns below leave the guard set.
  RellenandoEditor = true;
  LlenarAbreviaturas(wwDBLookupComboDlgProfesLib, Profesores, NumProfesores, MaxProfesores);
  LlenarAbreviaturas(wwDBLookupComboDlgGruposLib, Grupos, NumGrupos, MaxGrupos);
  LlenarAbreviaturas(wwDBLookupComboDlgAulasLib, Aulas, NumAulas, MaxAulas);
  CamposTexto->LlenarListas();
  platform::DbfCursor* t = TablaLineas();
  try {
    // If the table fails to open, t becomes null and the lines grid gets no rows.
    if (t && !t->isOpen()) t->open();
  } catch (const platform::DbfError&) {
    t = nullptr;
  }
  if (modeloAsig_) {
    modeloAsig_->setFieldHidden(QStringLiteral("NCONFLEX"), !ConexFlexibles);
    modeloAsig_->setFieldHidden(QStringLiteral("NIVELCON"), !ConexFlexibles);
  }
  SesionMostrada = SesionEditada;
  // The free-text path is taken when a text is current or already being edited.
  const bool texto = TextoActual >= 0 || TextoEditado >= 0;
  if (texto)
    MostrarTextoLibre();
  else
    CamposTexto->MostrarEntidad(TablaEntidad, EntidadActual);  // a new text goes to the view's entity
  if (SesionMostrada >= 0) {
    // The criteria are emptied so that MostrarSesion's description fills them for this session
    // only.
    for (char* campo : Criterios) campo[0] = 0;
    TextoSesionBuscada[0] = 0;
    MostrarSesion();
  }
  // The session tab is shown unless only a text is being edited.
  PageControl->setCurrentWidget(SesionMostrada >= 0 || !texto ? TabSesion : TabTextoLibre);

  const TSesion* s = SesionMostrada >= 0 && SesionMostrada <= UltimaSesion ? AccederSesion(SesionMostrada) : nullptr;
  if (!s) {
    if (t && t->isOpen()) {
      t->setIndexName("ID");
      // The ID index with the range -1..-1 is set on the table before the lines grid is hidden.
      t->setRange({-1}, {-1});
    }
    DBGridAsig->hide();
    DGConex->hide();
    PageControl->setCurrentWidget(TabTextoLibre);
    // With no session, the text tab is forced and a text is shown; MostrarTextoLibre reserves a
    // new one if none is edited.
    MostrarTextoLibre();
    CamposTexto->Lineas[0]->setFocus();
    return;
  }
  DBGridAsig->show();
  DGConex->Mostrar(SesionMostrada);
  if (!t || !t->isOpen()) return;
  // The line is found by ID to read its connections. Then the table is narrowed to every line
  // sharing the flexible connection, else the fixed one, else the line alone. For example,
  // NCONFLEX "3" gives the NCONFLEX index with the range 3..3.
  t->setIndexName("ID");
  t->cancelRange();
  if (!t->findKey({s->Linea})) return;  // row changes stay ignored
  const std::string flex = t->text("NCONFLEX"), con = t->text("NCON");
  if (!flex.empty()) {
    t->setIndexName("NCONFLEX");
    t->setRange({flex}, {flex});
  } else if (!con.empty()) {
    t->setIndexName("NCON");
    t->setRange({con}, {con});
  } else {
    t->setRange({s->Linea}, {s->Linea});
  }
  // The row of the shown session's subject, group, teacher and room.
  DBGridAsig->setEnabled(false);
  for (t->first(); !t->eof(); t->next()) {
    const std::string prof = t->text("PROF"), aula = t->text("AULA0");
    // A '*' anywhere in PROF or AULA0 matches any teacher or room. When no row matches, the cursor
    // ends at eof.
    if (t->text("ASIG") == BuscaAsig && t->text("GRUP") == BuscaGrupo &&
        (prof.find('*') != std::string::npos || prof == BuscaProf) &&
        (aula.find('*') != std::string::npos || aula == BuscaAula))
      break;
  }
  DBGridAsig->setEnabled(true);
  DGConex->update();
  RellenandoEditor = false;
}

void TFormEditarSesion1::MostrarSesion() {
  // The description fills the Busca* fields and the texts that the labels below read.
  if (SesionEditada >= 0)
    DescribirSesion(SesionEditada);
  else if (TextoEditado >= 0)
    DescribirTextoLibre(TextoEditado);
  for (int i = 0; i < 6; ++i) criterios_[i] = Criterios[i];
  labNomAsg->setText(Q(BuscaAsig));
  labProf->setText(Q(BuscaProf));
  labGrup->setText(Q(BuscaGrupo));
  labAula->setText(Q(BuscaAula));
  labSesion->setText(Q(BuscaSesion));
  labTipo->setText(Q(BuscaTipo));
  labdh->setText(Q(TextoSesionBuscada));
  labProfVar->setText(Q(TextoProfIndet));
  labAulaVar->setText(Q(TextoAulaVariable));

  const TSesion* s = SesionMostrada >= 0 && SesionMostrada <= UltimaSesion ? AccederSesion(SesionMostrada) : nullptr;
  auto abrev = [](const TRecurso* tabla, int capacidad, int i) {
    // Negative indexes, and indexes at or above Variable, show as empty.
    return i >= 0 && i < Variable ? Q(AbrevEntidad(tabla, capacidad, i)) : QString();
  };
  wwDBLookupComboDlgProfesLib->setCurrentText(s ? abrev(Profesores, MaxProfesores, s->ProfesorReasignado) : QString());
  wwDBLookupComboDlgGruposLib->setCurrentText(s ? abrev(Grupos, MaxGrupos, s->GrupoReasignado) : QString());
  wwDBLookupComboDlgAulasLib->setCurrentText(s ? abrev(Aulas, MaxAulas, s->AulaReasignada) : QString());
  // A placed session keeps its teacher, group and room.
  for (QComboBox* c : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
    c->setEnabled(s && s->Celda == NoColocada);
  if (s) {
    labses->setText((s->Separada ? T("SSesActDisg", "Sesión actual disgregada - Duración :")
                                 : T("SSesAct", "Sesión actual - Duración :")) +
                    QStringLiteral(" ") + Q(BuscaSesion));
  } else {
    labses->clear();
    labdh->clear();
  }
  // Splitting needs a session of several parts that has no flexible connection.
  BDisgregar->setEnabled(s && s->NumPartes > 1 && s->NConFlex == SinValor);
}

void TFormEditarSesion1::AplicarReasignaciones() {
  const TSesion* s = SesionMostrada >= 0 && SesionMostrada <= UltimaSesion ? AccederSesion(SesionMostrada) : nullptr;
  if (s && s->Celda == NoColocada) {
    TReasignacion r;
    r.prof = AbreviaturaEscrita(wwDBLookupComboDlgProfesLib);
    r.grupo = AbreviaturaEscrita(wwDBLookupComboDlgGruposLib);
    r.aula = AbreviaturaEscrita(wwDBLookupComboDlgAulasLib);
    r.labProf = C(labProf->text());
    r.labGrup = C(labGrup->text());
    r.labAula = C(labAula->text());
    views::AplicarReasignaciones(SesionMostrada, r);
  }
  // A session field of "." is emptied.
  if (std::string(BuscaSesion) == ".") BuscaSesion[0] = 0;
  // The type becomes the first four characters of its label, trimmed.
  Copiar(BuscaTipo, sizeof BuscaTipo, C(labTipo->text().left(4).trimmed()));
}

void TFormEditarSesion1::BCerrarClick() {
  AplicarReasignaciones();
  // The current criteria are searched again from the shown session, and a hit replaces it.
  if (const int a = BuscarSesion(SesionMostrada); a >= 0) SesionMostrada = a;
  if (SesionMostrada >= 0 && SesionMostrada <= UltimaSesion && AccederSesion(SesionMostrada)) {
    RecorrerAnillo(SesionMostrada, [](int m) {
      TSesion& x = Sesiones[m];
      if (!LineaDeSesionValida(x.Linea)) return true;
      // A negative choice becomes SinValor. A session whose teacher is Variable and whose chosen
      // and reassigned teachers are both at least Variable gets its teachers assigned. The
      // callback returns true for every session.
      if (x.ProfesorElegido < 0) x.ProfesorElegido = SinValor;
      if (x.Profesor == Variable && x.ProfesorElegido > Variable - 1 && x.ProfesorReasignado > Variable - 1)
        generation::AsignarProfesoresIndeterminados(m, 0);
      return true;
    });
    // The choice counts its teacher on trust; the counters count placed
    // sessions only.
    RecontarUsosAsigProf();
  }
  // The dialog closes with reject whichever path ran.
  reject();
}

void TFormEditarSesion1::BOtraSesionClick() {
  AplicarReasignaciones();
  if (!HayCriteriosBusqueda()) return;
  // A negative shown session makes the search start from 0.
  SesionMostrada = std::max(SesionMostrada, 0);
  const int a = BuscarSesion(SesionMostrada);
  int r = -1;
  // If nothing matches from the shown session, the next match after it is taken. Otherwise the
  // dialog jumps to the match and then to the one after it; when there is none after it, the match
  // itself stays.
  if (a < 0) {
    r = BuscarSiguienteSesion(SesionMostrada);
  } else {
    SesionMostrada = a;
    r = BuscarSiguienteSesion(a);
  }
  if (r >= 0) SesionMostrada = r;
  SesionEditada = SesionMostrada;
  MostrarSesion();
  DGConex->Mostrar(SesionMostrada);
}

void TFormEditarSesion1::BOtraAsigClick() {
  // The search dialog applies the pending reassignments before the shown session changes, and
  // returns false when nothing is picked.
  if (!BuscarSesionPedida(this, SesionMostrada, [this] { AplicarReasignaciones(); })) return;
  SesionEditada = SesionMostrada;
  PrepararEdicion();
}

void TFormEditarSesion1::BLimpiarClick() {
  // Forgets the copied session and the criteria, so MostrarSesion finds no session and clears its
  // labels.
  SesionCopiada = -1;
  SesionMostrada = -1;
  for (char* campo : {BuscaAula, BuscaProf, BuscaGrupo, BuscaAsig, TextoProfIndet, TextoAulaVariable}) campo[0] = 0;
  MostrarSesion();
  DBGridAsig->hide();
  DGConex->hide();
}

void TFormEditarSesion1::BDisgregarClick() {
  const int s = SesionMostrada;
  if (s < 0 || s > UltimaSesion || !AccederSesion(s)) return;
  DisgregarSesion(s);
  DGConex->Mostrar(s);
  MostrarSesion();
}

// The help on editing the timetable by hand, of which this dialog is a part.
void TFormEditarSesion1::BAyudaClick() { platform::openHelp(1064); }

// This runs only after preparation, with the table open and on a row.
void TFormEditarSesion1::DataSourceAsigEditSesDataChange() {
  platform::DbfCursor* t = TablaLineas();
  if (RellenandoEditor || !t || !t->isOpen() || t->eof()) return;
  Copiar(BuscaAsig, sizeof BuscaAsig, t->text("ASIG"));
  Copiar(BuscaProf, sizeof BuscaProf, t->text("PROF"));
  Copiar(BuscaGrupo, sizeof BuscaGrupo, t->text("GRUP"));
  Copiar(BuscaAula, sizeof BuscaAula, t->text("AULA0"));
  // Only the first character of SESI becomes the session criterion.
  Copiar(BuscaSesion, sizeof BuscaSesion, t->text("SESI").substr(0, 1));
  Copiar(BuscaTipo, sizeof BuscaTipo, t->text("TIPO"));
  SesionMostrada = -1;
  // The search starts at session 0 with the row's fields. With no hit, SesionMostrada stays -1 and
  // the description is cleared.
  if (const int a = BuscarSesion(0); a >= 0) SesionMostrada = SesionEditada = a;
  MostrarSesion();
  DGConex->Mostrar(SesionMostrada);
}

void TFormEditarSesion1::MostrarTextoLibre() {
  // Only -1 reserves a new text; any other negative value fails the check and warns.
  if (TextoEditado == -1) TextoEditado = ReservarTextoLibre();
  if (TextoEditado < 0 || TextoEditado >= MaxTextosLibres || !TextosLibres) {
    AvisarLimiteTextosLibres();
    return;
  }
  DescribirTextoLibre(TextoEditado);
  CamposTexto->Mostrar(TextosLibres[TextoEditado]);
  CamposTexto->MostrarEntidad(TablaEntidad, EntidadActual);
}

void TFormEditarSesion1::BOKTextosClick() {
  const int t = TextoEditado >= 0 ? TextoEditado : ReservarTextoLibre();
  if (t < 0 || t >= MaxTextosLibres) {
    AvisarLimiteTextosLibres();
    return;
  }
  const TTextoEscrito escrito = CamposTexto->Escrito();
  int prof = SinValor, grupo = SinValor, aula = SinValor;
  // When the owners cannot be resolved, the dialog stays open without saving.
  if (!BuscarDuenosTexto(escrito, prof, grupo, aula)) return;
  // The cell index is DiaActual * NumHoras * 2 + FranjaActual. For example, day 2 with NumHoras 6
  // and slot 3 gives 27.
  GuardarTextoLibre(t, DiaActual * NumHoras * 2 + FranjaActual, escrito, prof, grupo, aula);
  TextoEditado = t;
  MostrarTextoLibre();
  accept();
}

// The view's table, entity, day and slot are set before exec, so the first-show preparation sees
// them.
void EditarSesion(QWidget* owner, TRecurso* tabla, int entidad, int dia, int franja) {
  TFormEditarSesion1 f(owner);
  shell::TVentanaPrincipal::TraducirFormulario(&f);
  f.TablaEntidad = tabla;
  f.EntidadActual = entidad;
  f.DiaActual = dia;
  f.FranjaActual = franja;
  platform::execModal(f);
}

}  // namespace views
