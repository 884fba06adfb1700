/*
 * Shows the connection-distribution panel: a frame with a colour button and samples, buttons that
 * redistribute or re-combine a connection's sessions, a fix check box and a day/hour label, above
 * a scrolled TRejillaConexion grid. The connection in view and its rows, columns and current row
 * live in the shared DistriConex state; grid events pass through PulsarRejillaConex,
 * SoltarRejillaConex and FijarFilaActual, and Dimensionar and Redibujar then copy that state into
 * the grid's Dibujo for painting. Only connection numbers 0 to 999 get a grid. PanelDistriConex
 * creates the panel once, keeps it in shell::FormDistriConex and docks it on every call.
 */
#include "dataentry/connection_panel.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "database/core/line_tables.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "editors/colour_form.h"
#include "editors/core/colour_values.h"
#include "editors/core/connection_layout_panel.h"
#include "shell/panel_docking.h"
#include "model/tables.h"
#include "platform/core/ui_services.h"
#include "platform/db_grid.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/core/document_state.h"
#include "shell/main_window.h"
#include "views/connection_grid.h"
#include "views/solution_view.h"

namespace editors {

namespace {

// Null when there is no data module or its conex table is closed or has no rows, so callers can
// treat "no current connection row" as one case.
platform::DbfCursor* TablaConex() {
  if (!database::DataMod) return nullptr;
  platform::DbfCursor& t = database::DataMod->TablaConex;
  return t.isOpen() && !t.isEmpty() ? &t : nullptr;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(QString::fromLatin1(nombre));
  // Not auto-default, so pressing Enter in the panel does not click the first button.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TFormDistriConex::TFormDistriConex(QWidget* dueno) : QWidget(dueno) {
  setObjectName(QStringLiteral("FormDistriConex"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(2, 2, 2, 2);
  Draw3D8 = new QFrame(this);
  Draw3D8->setObjectName(QStringLiteral("Draw3D8"));
  Draw3D8->setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(Draw3D8);
  BColorConex = Boton(Draw3D8, "BColorConex", "Color");
  g->addWidget(BColorConex, 0, 0);
  // The sample panel spans columns 1 and 2 of row 0, beside the Color button.
  g->addWidget(CrearMuestras(Draw3D8, "PanelMuestraConex", "ShapeMuestraConex", "ShapeMuestraSolidoConex",
                             "LMuestraConex", "LMuestraSolidoConex", Muestras),
               0, 1, 1, 2);
  LDistribucion = new QLabel(QStringLiteral("Distribución de las sesiones "), Draw3D8);
  LDistribucion->setObjectName(QStringLiteral("LDistribucion"));
  g->addWidget(LDistribucion, 1, 0, 1, 3);
  BActDistribSes = Boton(Draw3D8, "BActDistribSes", "Actualizar/Primera/Quitar");
  BOtra = Boton(Draw3D8, "BOtra", "Otra combinación");
  BOtra2 = Boton(Draw3D8, "BOtra2", "Otra combinación por nivel");
  g->addWidget(BActDistribSes, 2, 0, 1, 3);
  g->addWidget(BOtra, 3, 0, 1, 3);
  g->addWidget(BOtra2, 4, 0, 1, 3);
  CBFijarConex = new QCheckBox(QStringLiteral("Fijar"), Draw3D8);
  CBFijarConex->setObjectName(QStringLiteral("CBFijarConex"));
  g->addWidget(CBFijarConex, 5, 0);
  LDiaHora = new QLabel(Draw3D8);
  LDiaHora->setObjectName(QStringLiteral("LDiaHora"));
  g->addWidget(LDiaHora, 5, 1, 1, 2);
  v->addWidget(Draw3D8);

  ScrollConex = new QScrollArea(this);
  ScrollConex->setObjectName(QStringLiteral("ScrollConex"));
  DGConex = new TRejillaConexion;
  DGConex->setObjectName(QStringLiteral("DGConex"));
  ScrollConex->setWidget(DGConex);
  // Not resizable: the grid keeps the size FijarDimensiones gives it and the scroll area scrolls
  // it.
  ScrollConex->setWidgetResizable(false);
  v->addWidget(ScrollConex, 1);

  connect(DGConex, &TRejillaConexion::RatonPulsado, this, &TFormDistriConex::DGConexMouseDown);
  connect(DGConex, &TRejillaConexion::RatonSoltado, this, &TFormDistriConex::DGConexMouseUp);
  connect(DGConex, &TRejillaConexion::TeclaPulsada, this, &TFormDistriConex::DGConexKeyDown);
  connect(DGConex, &TRejillaConexion::TeclaSoltada, this, &TFormDistriConex::DGConexKeyUp);
  connect(BActDistribSes, &QPushButton::clicked, this, &TFormDistriConex::BActDistribSesClick);
  connect(BOtra, &QPushButton::clicked, this, &TFormDistriConex::BOtraClick);
  connect(BOtra2, &QPushButton::clicked, this, &TFormDistriConex::BOtra2Click);
  connect(BColorConex, &QPushButton::clicked, this, &TFormDistriConex::BColorConexClick);
  connect(CBFijarConex, &QCheckBox::clicked, this, &TFormDistriConex::CBFijarConexClick);

  // Starts with no connection: Dimensionar keeps the grid and frame hidden until MostrarConexion
  // shows one in range.
  DistriConex.ConexionPanel = model::SinValor;
  DGConex->Dibujo.conexion = model::SinValor;
  DGConex->hide();
}

TFormDistriConex::~TFormDistriConex() {
  // Clears the shared pointer only when it still names this panel, so PanelDistriConex will build
  // a new one.
  if (shell::FormDistriConex == this) shell::FormDistriConex = nullptr;
}

void TFormDistriConex::Dimensionar() {
  const int n = DistriConex.ConexionPanel;
  // Shows the grid and frame only for a connection numbered 0 to 999 that has a grid and at least
  // one row or used column.
  const bool hay = n >= 0 && n < 1000 && ConexionConRejilla(n) && (DistriConex.Filas > 0 || DistriConex.ColumnasUsadas > 0);
  DGConex->setVisible(hay);
  Draw3D8->setVisible(hay);
  if (!hay) return;
  // Two rows more than DistriConex.Filas; row 1 takes the band height.
  DGConex->FijarDimensiones(ColumnasRejillaConex(), DistriConex.Filas + 2);
  DGConex->FijarAltoFila(1, AltoBandaConex);
  Redibujar();
}

void TFormDistriConex::Redibujar() {
  TDibujoConexion& d = DGConex->Dibujo;
  d.conexion = DistriConex.ConexionPanel;
  d.rejilla = TRejillaConex::Panel;
  d.columnasUsadas = DistriConex.ColumnasUsadas;
  d.filaActual = DistriConex.FilaConexActual;
  // The selected cell is read from the grid, not from DistriConex; update() only schedules the
  // repaint.
  d.columnaSeleccionada = DGConex->Col();
  d.filaSeleccionada = DGConex->Row();
  DGConex->update();
}

void TFormDistriConex::MostrarConexion(int n) {
  PrepararConexion(n);
  if (n < 0 || n >= 1000) {
    DGConex->hide();
    return;
  }
  // Ticked when the connection's Tipo is 2.
  CBFijarConex->setChecked(model::Conexiones && model::Conexiones[n].Tipo == 2);
  LDiaHora->clear();
  Dimensionar();
}

void TFormDistriConex::PintarFilaColores() {
  platform::DbfCursor* t = TablaConex();
  if (!t) return;
  int valor = 0;
  // Background and font colours are painted only when their field is not empty; the style is read
  // even from an empty field.
  if (!t->text("COLORFONDO").empty() && LeerValorColor(t->text("COLORFONDO"), valor)) Muestras.PintarFondo(valor);
  valor = 0;
  if (LeerValorColor(t->text("ESTILOFOND"), valor)) Muestras.PintarEstilo(valor);
  if (!t->text("COLORFUENT").empty() && LeerValorColor(t->text("COLORFUENT"), valor)) Muestras.PintarLetra(valor);
}

void TFormDistriConex::MostrarDiaHora() {
  LDiaHora->setText(platform::fromCp1252(TextoDiaHoraConex(DGConex->Col(), DGConex->Row())));
}

void TFormDistriConex::DGConexMouseDown(int x, int) {
  // Connections numbered 1000 or more have no grid, so presses on it are ignored.
  if (DistriConex.ConexionPanel >= 1000) return;
  PulsarRejillaConex(DGConex->Row(), x);
  if (ConexionFlexible(DistriConex.ConexionPanel)) DGConex->setCursor(Qt::DragMoveCursor);
  Redibujar();
}

void TFormDistriConex::DGConexMouseUp(int x, int) {
  // The drag cursor is restored before the range check, so it never stays after a release.
  DGConex->unsetCursor();
  if (DistriConex.ConexionPanel > 999) return;
  MostrarDiaHora();
  SoltarRejillaConex(x);
  // Recomputes the grid's size and visibility from DistriConex after the drop.
  Dimensionar();
}

void TFormDistriConex::DGConexKeyDown(int) {
  FijarFilaActual(DGConex->Row());
}

// Records the grid's row again on release; only the release refreshes the day/hour label and the
// drawing.
void TFormDistriConex::DGConexKeyUp(int) {
  FijarFilaActual(DGConex->Row());
  MostrarDiaHora();
  Redibujar();
}

void TFormDistriConex::BActDistribSesClick() {
  const int n = DistriConex.ConexionPanel;
  if (!TablaConex() || n < 0 || n >= 1000 || !ConexionConRejilla(n)) return;
  // With placed sessions, answering anything but Yes leaves the connection untouched; Yes removes
  // them before the redistribution.
  if (HaySesionesColocadasConex()) {
    const platform::Answer r = platform::ui().messageBox(
        shell::TextoDeMensaje("SHaySesColocEnConex",
                              "Hay sesiones colocadas en esta conexión. Para efectuar esta acción hay que quitarlas. "
                              "¿Continuar?"),
        shell::TituloAdvertencia, platform::MessageIcon::Exclamation, platform::Buttons::YesNo);
    if (r != platform::Answer::Yes) return;
    QuitarSesionesColocadasConex();
  }
  if (shell::MainForm) {
    shell::MainForm->VaciarErrores();
    shell::MainForm->AjustarVistaErrores();
  }
  RedistribuirConexion();
  // Shows the redistributed connection again, resetting the check box and sizing the grid.
  MostrarConexion(n);
  ActualizarPestanaConex();
}

void TFormDistriConex::ActualizarPestanaConex() {
  dataentry::TMarcoDatos* m = dataentry::MarcoDatos;
  database::TDataMod* dm = database::DataMod;
  platform::DbfCursor* t = TablaConex();
  // Needs the data-entry frame, the data module and a conex row; otherwise nothing is refreshed.
  if (!m || !dm || !t) return;
  m->OcultarColumnasSinUso();
  const std::string abrev = t->text("ABREV");
  if (m->LFlex)
    m->LFlex->setText(dataentry::TipoConexion(abrev) > 0
                          ? platform::fromCp1252(shell::TraducirTexto("SFlexible", "Flexible"))
                          : QString());
  Dimensionar();
  // Clears the filter command bit, keeping the frame's other commands.
  m->ComandosActivos &= ~dataentry::ComandoFiltro;
  if (auto* vista = dynamic_cast<views::TMarcoSoluc*>(shell::MarcoSoluc)) vista->ActualizarResumen();
  // Marks the connection's combinations as needing preparation again after the change.
  DistriConex.CombinacionesPreparadas = false;
  // The detail is refiltered and ordered by connection only when the conex table is the master and
  // tag 4 is selected.
  if (m->TablaMaestra == t && m->TagAsigEstruct == 4) {
    m->FiltrarDetalle();
    m->OrdenarDetalle(dataentry::OrdenConex);
  }
  if (m->DBGridConex) m->DBGridConex->viewport()->update();
}

void TFormDistriConex::BOtraClick() {
  OtraCombinacion();
  Redibujar();
}

void TFormDistriConex::BOtra2Click() {
  OtraCombinacionPorNivel(DGConex->Row());
  Dimensionar();
}

void TFormDistriConex::BColorConexClick() {
  platform::DbfCursor* t = TablaConex();
  if (!t) return;
  TColoresFila c;
  // The samples are repainted only when a choice is made.
  if (ElegirColoresFila(this, *t, "SColorConexHor", "Color de la conexión en el horario", c))
    Muestras.Pintar(c.fondo, c.estilo, c.letra);
  const int n = DistriConex.ConexionPanel;
  // The model is updated only for connections 1 to 999, and only when all three colour fields of
  // the row can be read; the document counts as modified only when one of them changes.
  if (n > 0 && n < 1000 && model::Conexiones) {
    TColoresFila fila;
    if (LeerValorColor(t->text("COLORFONDO"), fila.fondo) && LeerValorColor(t->text("ESTILOFOND"), fila.estilo) &&
        LeerValorColor(t->text("COLORFUENT"), fila.letra)) {
      model::TConexion& cx = model::Conexiones[n];
      if (cx.COLORFONDO != fila.fondo || cx.ESTILOFOND != fila.estilo || cx.COLORFUENT != fila.letra)
        shell::ArchivoModificado = 1;
      cx.COLORFONDO = fila.fondo;
      cx.ESTILOFOND = fila.estilo;
      cx.COLORFUENT = fila.letra;
    }
  }
  if (dataentry::MarcoDatos && dataentry::MarcoDatos->DBGridConex)
    dataentry::MarcoDatos->DBGridConex->viewport()->update();
}

// Fixes or releases the connection in view from the check box's new state.
void TFormDistriConex::CBFijarConexClick() { FijarConexion(DistriConex.ConexionPanel, CBFijarConex->isChecked()); }

TFormDistriConex* PanelDistriConex() {
  if (!shell::FormDistriConex) {
    // Owned by the main window and translated once, when created.
    shell::FormDistriConex = new TFormDistriConex(shell::MainForm);
    shell::TVentanaPrincipal::TraducirFormulario(shell::FormDistriConex);
  }
  auto* panel = qobject_cast<TFormDistriConex*>(shell::FormDistriConex);
  // Docked on every call, not only on creation.
  shell::AcoplarPanel(panel);
  return panel;
}

}  // namespace editors
