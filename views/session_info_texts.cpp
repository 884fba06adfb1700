// The free-text tab of the session information panel: the text of the cell
// picked in a view (TextoActual) in five line combos with its frame and its
// owners, and the commands that put it on the view's cell, copy it into the
// stored text, take it out of the cell or clear the fields.
#include <QComboBox>
#include <array>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/manual_edit.h"
#include "model/session_text.h"
#include "model/tables.h"
#include "model/time_grid.h"
#include "platform/core/codepage.h"
#include "views/core/free_text_edit.h"
#include "views/free_text_fields.h"
#include "views/session_info_panel.h"
#include "views/solution_view.h"

namespace views {

using namespace model;

namespace {

// Model strings are cp1252 bytes, so they are converted to UTF-8 before the QString is built.
QString Q(const std::string& cp1252) { return QString::fromStdString(platform::cp1252ToUtf8(cp1252)); }

// Maps a text index to its slot in TextosLibres. It gives nullptr when the array is null or the
// index is outside [0, MaxTextosLibres). For example, -1 (no text) gives nullptr, so callers test
// the pointer rather than the index.
TTextoLibre* Texto(int t) { return TextosLibres && t >= 0 && t < MaxTextosLibres ? TextosLibres + t : nullptr; }

}  // namespace

// Builds the tab: a grid holding the line fields, then the frame combo on the next grid row, then
// a row of four buttons wired to their click handlers. Last come the two line callbacks, which tie
// the fields to TextoActual and TextoEditado.
void TFormInfoSesion::CrearTabTextoLibre() {
  TabTextoLibre = new QWidget;
  TabTextoLibre->setObjectName(QStringLiteral("TabTextoLibre"));
  PageControl->addTab(TabTextoLibre, QStringLiteral("Texto libre"));
  auto* capa = new QVBoxLayout(TabTextoLibre);
  auto* rejilla = new QGridLayout;
  capa->addLayout(rejilla);
  int fila = 0;
  CamposTexto = new TCamposTextoLibre(TabTextoLibre, rejilla, fila, "DBLookupComboDlgTexto");
  wwDBComboBoxMarcoTexto = new QComboBox(TabTextoLibre);
  wwDBComboBoxMarcoTexto->setObjectName(QStringLiteral("wwDBComboBoxMarcoTexto"));
  // Only frames 0 and 1 are offered. MostrarTextoLibre shows any stored frame other than 1 as
  // index 0.
  wwDBComboBoxMarcoTexto->addItems({QStringLiteral("0"), QStringLiteral("1")});
  rejilla->addWidget(new QLabel(QStringLiteral("Marco:"), TabTextoLibre), fila, 0);
  rejilla->addWidget(wwDBComboBoxMarcoTexto, fila++, 1);
  rejilla->setColumnStretch(1, 1);

  // The helper parents each button to the tab and gives it its object name. It sets a tooltip only
  // when ayuda is not null and returns the button so it can be kept in its member.
  auto boton = [&](QLayout* l, const char* nombre, const char* texto, const char* ayuda) {
    auto* b = new QPushButton(QString::fromUtf8(texto), TabTextoLibre);
    b->setObjectName(QString::fromLatin1(nombre));
    if (ayuda) b->setToolTip(QString::fromUtf8(ayuda));
    l->addWidget(b);
    return b;
  };
  auto* botones = new QHBoxLayout;
  capa->addLayout(botones);
  BCopiarTexto = boton(botones, "BCopiarTexto", "&Copiar", nullptr);
  BQuitarTexto = boton(botones, "BQuitarTexto", "&Quitar", "Quitar texto actual");
  BPonerTexto = boton(botones, "BPonerTexto", "&Poner", "Poner/Pegar texto");
  BLimpiarTexto = boton(botones, "BLimpiarTexto", "&Limpiar", "Limpiar textos actual y editado");
  capa->addStretch();
  connect(BCopiarTexto, &QPushButton::clicked, this, &TFormInfoSesion::BCopiarTextoClick);
  connect(BQuitarTexto, &QPushButton::clicked, this, &TFormInfoSesion::BQuitarTextoClick);
  connect(BPonerTexto, &QPushButton::clicked, this, &TFormInfoSesion::BPonerTextoClick);
  connect(BLimpiarTexto, &QPushButton::clicked, this, &TFormInfoSesion::BLimpiarTextoClick);

  // Leaving a line stores it into the text shown.
  CamposTexto->AlSalirLinea = [this](int i) {
    // With no current text (TextoActual -1), the line stays only in its field until Poner or
    // Copiar saves it.
    if (TTextoLibre* t = Texto(TextoActual)) EscribirLineaTexto(*t, i, CamposTexto->Linea(i));
  };
  // Opening a line's list leaves the stored text for the text shown (a new
  // one when none is); what was typed stays in the fields and goes into it.
  CamposTexto->AlAbrirLinea = [this](int) {
    // The typed lines are saved first because MostrarTextoLibre empties every field through
    // Vaciar.
    std::array<QString, LineasTextoLibre> escritas;
    for (int i = 0; i < LineasTextoLibre; ++i) escritas[i] = CamposTexto->Lineas[i]->currentText();
    // Dropping the edited text makes MostrarTextoLibre show TextoActual, or reserve a new text
    // when there is none.
    TextoEditado = -1;
    MostrarTextoLibre();
    // Only non-empty typed lines are put back, so an empty field keeps whatever the shown text
    // filled in.
    for (int i = 0; i < LineasTextoLibre; ++i)
      if (!escritas[i].isEmpty()) CamposTexto->Lineas[i]->setCurrentText(escritas[i]);
    // Writes the restored lines into the current text and the known-text list.
    GuardarLineasTexto();
  };
}

// Redraws the tab. It describes the text, refills the line lists, empties the fields and disables
// all four buttons. It then shows the entity and re-enables buttons only for the texts that exist.
// The Limpiar handler and the AlAbrirLinea callback call it after resetting TextoEditado.
void TFormInfoSesion::MostrarTextoLibre() {
  // The edited text wins. With none, -1 is described.
  DescribirTextoLibre(TextoEditado >= 0 ? TextoEditado : -1);
  // The edited-session label is rewritten only while an edited text exists.
  if (TextoEditado >= 0) LSesEditada->setText(Q(TextoPanelSesion));
  CamposTexto->LlenarListas();
  CamposTexto->Vaciar();
  for (QPushButton* b : {BLimpiarTexto, BCopiarTexto, BPonerTexto, BQuitarTexto}) b->setEnabled(false);
  CamposTexto->MostrarEntidad(TablaEntidad, EntidadActual);
  // When neither text exists, one is reserved so typed lines have a place to go. If the
  // reservation still gives a negative index, the limit warning is shown and every button stays
  // disabled.
  if (TextoActual < 0 && TextoEditado < 0) TextoActual = ReservarTextoLibre();
  if (TextoActual < 0 && TextoEditado < 0) {
    AvisarLimiteTextosLibres();
    return;
  }
  if (const TTextoLibre* t = Texto(TextoActual)) {
    CamposTexto->Mostrar(*t);
    // In a group view the frame comes from the group's BANDAH and the combo is locked. Otherwise
    // the combo shows the text's own frame.
    const bool grupo = TablaEntidad == Grupos && EntidadActual >= 0 && EntidadActual < MaxGrupos;
    wwDBComboBoxMarcoTexto->setCurrentIndex(grupo ? (Grupos[EntidadActual].BANDAH == 1 ? 1 : 0)
                                                  : (MarcoTexto(*t) == 1 ? 1 : 0));
    wwDBComboBoxMarcoTexto->setEnabled(!grupo);
    CamposTexto->MostrarEntidad(TablaEntidad, EntidadActual);
    for (QPushButton* b : {BLimpiarTexto, BCopiarTexto, BPonerTexto}) b->setEnabled(true);
    // Quitar needs the text to sit on a cell (Celda >= 0).
    BQuitarTexto->setEnabled(t->Celda >= 0);
  }
  // An edited text enables Editar, Poner and Limpiar even when no current text could be shown.
  if (TextoEditado >= 0) {
    for (QPushButton* b : {BEditar, BPonerTexto, BLimpiarTexto}) b->setEnabled(true);
  }
}

void TFormInfoSesion::GuardarLineasTexto() {
  for (int i = 0; i < LineasTextoLibre; ++i) {
    const std::string linea = CamposTexto->Linea(i);
    if (linea.empty()) continue;
    if (const TTextoLibre* e = Texto(TextoEditado); e && LineaTexto(*e, i) != linea) TextoEditado = -1;
    if (TTextoLibre* t = Texto(TextoActual)) EscribirLineaTexto(*t, i, linea);
    AnadirTextoConocido(linea);
  }
}

// The current text, saved from the fields, becomes the edited one, so a later Poner can place it
// on another cell.
void TFormInfoSesion::BCopiarTextoClick() {
  GuardarLineasTexto();
  TextoEditado = TextoActual;
  Actualizar();
}

// Acts on the view's cursor cell, not on TextoActual. It looks up the session and the free text on
// that cell for the view's entity table, clears the text if one is found and marks the solution
// modified. The panel then describes the session, or the text when the cell has no session.
void TFormInfoSesion::BQuitarTextoClick() {
  TMarcoSoluc* vista = VistaActual();
  int dia = 0, franja = 0, entidad = 0;
  // Without a view or a cursor cell nothing changes, and the summary is not refreshed.
  if (!vista || !vista->CeldaActual(dia, franja, entidad)) return;
  SesionEditada = SesionEnCelda(TablaEntidad, entidad, dia, franja);
  // TextoEditado is replaced by the cell's text, or -1 when the cell has none.
  TextoEditado = BuscarTextoLibre(dia, franja, TablaEntidad, entidad);
  if (TTextoLibre* t = Texto(TextoEditado)) {
    LimpiarTextoLibre(*t);
    SolucionModificada = 1;
  }
  if (SesionEditada >= 0)
    DescribirSesion(SesionEditada);
  else
    DescribirTextoLibre(TextoEditado);
  Actualizar();
  vista->ActualizarResumen();
}

// Stores the fields as a text on the panel's day and slot cell and finds its owners. It sets the
// frame, then redraws the tab and the view's summary.
void TFormInfoSesion::BPonerTextoClick() {
  GuardarLineasTexto();
  // The cell index is day times 2*NumHoras plus slot. For example, with NumHoras 6, day 2 and slot
  // 3 it is 2*12+3 = 27. An index outside [0, CeldasPorCapa) stops the method before anything is
  // stored.
  const int c = DiaActual * 2 * NumHoras + FranjaActual;
  if (c < 0 || c >= CeldasPorCapa) return;
  // With no current text, the edited one becomes current before the cell check below.
  if (TextoActual == -1 && TextoEditado >= 0) {
    TextoActual = TextoEditado;
    Actualizar();
  }
  const TTextoEscrito escrito = CamposTexto->Escrito();
  // A current text missing or lying on a different cell is not moved: a fresh slot is reserved, so
  // the original keeps its cell and the copy goes to cell c.
  if (!Texto(TextoActual) || TextosLibres[TextoActual].Celda != c) {
    // Putting a text on another cell copies it.
    TextoActual = ReservarTextoLibre();
    if (TextoActual < 0) {
      AvisarLimiteTextosLibres();
      return;
    }
  }
  TextoEditado = TextoActual;
  int prof = SinValor, grupo = SinValor, aula = SinValor;
  // The three owners start as SinValor. A false answer stops the method before anything is stored.
  if (!BuscarDuenosTexto(escrito, prof, grupo, aula)) return;
  GuardarTextoLibre(TextoActual, c, escrito, prof, grupo, aula);
  TTextoLibre& t = TextosLibres[TextoActual];
  // The frame is set only once the text sits on a cell. A group view imposes its group's BANDAH;
  // otherwise the combo index is used.
  if (t.Celda >= 0) {
    const bool grupoVista = TablaEntidad == Grupos && EntidadActual >= 0 && EntidadActual < MaxGrupos;
    MarcoTexto(t) = static_cast<char>(grupoVista ? Grupos[EntidadActual].BANDAH : wwDBComboBoxMarcoTexto->currentIndex());
  }
  MostrarTextoLibre();
  if (TMarcoSoluc* vista = VistaActual()) vista->ActualizarResumen();
}

// Empties every line field and forgets both texts, so MostrarTextoLibre reserves a fresh text.
void TFormInfoSesion::BLimpiarTextoClick() {
  for (QComboBox* c : CamposTexto->Lineas) c->setCurrentText(QString());
  TextoEditado = TextoActual = -1;
  MostrarTextoLibre();
}

}  // namespace views
