/*
 * A colour picker dialog plus helpers that read and write a row's three colour fields. The caller
 * sets ColorFondo, EstiloFondo and ColorLetra. Each show calls FormActivate to display them.
 * Double-clicks in the lists, the style combo and Otros Colores change the fields and repaint the
 * samples, and after accept the caller reads the fields back. ElegirColoresFila wraps this
 * protocol around a table row, and PintarMuestrasFila paints samples from a row without the
 * dialog.
 */
#include "editors/colour_form.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/core/colour_values.h"
#include "platform/core/dbf_cursor.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/main_window.h"

namespace editors {

namespace {

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto) {
  auto* l = new QLabel(QString::fromUtf8(texto), padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(QString::fromLatin1(nombre));
  // With autoDefault off, Enter does not press whichever button happens to have focus.
  b->setAutoDefault(false);
  return b;
}

// A list of the custom colours, each a 12-pixel swatch with its notation.
QListWidget* ListaColores(QWidget* padre, const char* nombre) {
  auto* lista = new QListWidget(padre);
  lista->setObjectName(QString::fromLatin1(nombre));
  lista->setIconSize(QSize(12, 12));
  // Row i holds custom colour i. SeleccionarColor relies on this, because it selects by the index
  // that IndiceColorPersonalizado returns.
  for (int i = 0; i < NumColoresPersonalizados; ++i) {
    QPixmap muestra(12, 12);
    muestra.fill(ColorDeValor(ColorPersonalizado(i)));
    QPainter p(&muestra);
    p.setPen(Qt::gray);
    // With a one-pixel pen, the rectangle from 0 to 11 outlines the swatch's outer edge.
    p.drawRect(0, 0, 11, 11);
    p.end();
    auto* item = new QListWidgetItem(QIcon(muestra), QString::fromLatin1(NotacionColorPersonalizado(i)), lista);
    // The raw value is stored on the item, so ColorElegido reads it back without parsing the
    // notation.
    item->setData(Qt::UserRole, ColorPersonalizado(i));
  }
  lista->setMinimumWidth(110);
  return lista;
}

int ColorElegido(const QListWidget* lista) {
  const QListWidgetItem* item = lista->currentItem();
  // With no current item the result is -1, which the double-click handlers ignore.
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

void SeleccionarColor(QListWidget* lista, int color) {
  // A colour that is not a custom one, such as one from Otros Colores, clears the selection rather
  // than leaving a stale one.
  const int i = IndiceColorPersonalizado(color);
  if (i >= 0)
    lista->setCurrentRow(i);
  else
    lista->setCurrentRow(-1);
}

}  // namespace

TFormColor::TFormColor(QWidget* dueno) : QDialog(dueno) {
  setObjectName(QStringLiteral("FormColor"));
  setWindowTitle(QStringLiteral("Color de la asignatura en el horario"));
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  g->addWidget(Etiqueta(this, "LFondo", "Fondo"), 0, 0);
  g->addWidget(Etiqueta(this, "LLetra", "Letra"), 0, 1);
  fcColorListFondo = ListaColores(this, "fcColorListFondo");
  fcColorListLetra = ListaColores(this, "fcColorListLetra");
  g->addWidget(fcColorListFondo, 1, 0);
  g->addWidget(fcColorListLetra, 1, 1);
  auto* derecha = new QVBoxLayout;
  derecha->addWidget(Etiqueta(this, "LEstilo", "Estilo (Sólo al imprimir)"));
  ComboBoxEstilo = new QComboBox(this);
  ComboBoxEstilo->setObjectName(QStringLiteral("ComboBoxEstilo"));
  derecha->addWidget(ComboBoxEstilo);
  derecha->addSpacing(8);
  derecha->addWidget(Etiqueta(this, "Label4", "Muestra"));
  derecha->addWidget(CrearMuestras(this, "PanelMuestra", "ShapeMuestra", "ShapeMuestraSolido", "LabelMuestra",
                                   "LabelMuestraSolido", Muestras));
  derecha->addSpacing(8);
  BOtrosColores = Boton(this, "BOtrosColores", "Otros Colores");
  derecha->addWidget(BOtrosColores);
  derecha->addStretch(1);
  g->addLayout(derecha, 1, 2);
  v->addLayout(g, 1);
  auto* h = new QHBoxLayout;
  h->addStretch(1);
  BOK = Boton(this, "BOK", "OK");
  BCancelar = Boton(this, "BCancelar", "Cancelar");
  h->addWidget(BOK);
  h->addWidget(BCancelar);
  v->addLayout(h);

  connect(fcColorListFondo, &QListWidget::itemDoubleClicked, this, [this] { fcColorListFondoDblClick(); });
  connect(fcColorListLetra, &QListWidget::itemDoubleClicked, this, [this] { fcColorListLetraDblClick(); });
  // Refilling the combo in FormActivate fires this signal: clear gives index -1, then the first
  // addItem gives 0. Without the guard, EstiloFondo would be overwritten with those values.
  connect(ComboBoxEstilo, &QComboBox::currentIndexChanged, this, [this] {
    if (!activando_) ComboBoxEstiloChange();
  });
  connect(BOtrosColores, &QPushButton::clicked, this, &TFormColor::BOtrosColoresClick);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(460, 360);
}

void TFormColor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The values the caller set before the modal run are shown on every show.
  FormActivate();
}

void TFormColor::FormActivate() {
  activando_ = true;
  Muestras.Pintar(ColorFondo, EstiloFondo, ColorLetra);
  SeleccionarColor(fcColorListFondo, ColorFondo);
  SeleccionarColor(fcColorListLetra, ColorLetra);
  ComboBoxEstilo->clear();
  // The style names are rebuilt on each activation, so they follow the current translation.
  for (int e = 0; e < NumEstilosFondo; ++e)
    ComboBoxEstilo->addItem(platform::fromCp1252(shell::TraducirTexto(ClaveEstiloFondo(e), NombreEstiloFondo(e))));
  // A style outside 0 to NumEstilosFondo-1 leaves the combo with nothing selected.
  ComboBoxEstilo->setCurrentIndex(EstiloFondo >= 0 && EstiloFondo < NumEstilosFondo ? EstiloFondo : -1);
  activando_ = false;
}

void TFormColor::fcColorListFondoDblClick() {
  const int c = ColorElegido(fcColorListFondo);
  if (c < 0) return;
  ColorFondo = c;
  Muestras.PintarFondo(c);
}

void TFormColor::fcColorListLetraDblClick() {
  const int c = ColorElegido(fcColorListLetra);
  if (c < 0) return;
  ColorLetra = c;
  Muestras.PintarLetra(c);
}

void TFormColor::ComboBoxEstiloChange() {
  EstiloFondo = ComboBoxEstilo->currentIndex();
  Muestras.PintarEstilo(EstiloFondo);
}

void TFormColor::BOtrosColoresClick() {
  QColorDialog dialogo(ColorDeValor(ColorFondo), this);
  dialogo.setObjectName(QStringLiteral("ColorDialog"));
  dialogo.setOption(QColorDialog::DontUseNativeDialog);
  if (platform::execModal(dialogo) != QDialog::Accepted) return;
  // Only the background colour can come from the standard dialog, converted to the stored value.
  ColorFondo = ValorDeColor(dialogo.selectedColor());
  Muestras.PintarFondo(ColorFondo);
}

bool ElegirColoresFila(QWidget* dueno, platform::DbfCursor& tabla, const char* claveTitulo,
                       const char* tituloPorDefecto, TColoresFila& colores) {
  TColoresFila leidos;
  // The three fields are read in turn. The first that is not a whole number is reported, and the
  // function returns false before the picker shows and before the row is touched.
  for (auto [campo, valor] : {std::pair{"COLORFONDO", &leidos.fondo}, std::pair{"ESTILOFOND", &leidos.estilo},
                              std::pair{"COLORFUENT", &leidos.letra}}) {
    const std::string texto = tabla.text(campo);
    if (LeerValorColor(texto, *valor)) continue;
    shell::MostrarAtencion(shell::FormatearTexto(
        shell::TraducirTexto("SNoEsEntero", "'%s' no es un valor entero válido"),
        "'%s' no es un valor entero válido", {texto}));
    return false;
  }
  TFormColor picker(dueno);
  shell::TVentanaPrincipal::TraducirFormulario(&picker);
  picker.setWindowTitle(platform::fromCp1252(shell::TraducirTexto(claveTitulo, tituloPorDefecto)));
  picker.ColorFondo = leidos.fondo;
  picker.EstiloFondo = leidos.estilo;
  picker.ColorLetra = leidos.letra;
  // On cancel the row is left unchanged.
  if (platform::execModal(picker) != QDialog::Accepted) return false;
  colores = {picker.ColorFondo, picker.EstiloFondo, picker.ColorLetra};
  // The colours are written as decimal text, while the style is written as a number.
  tabla.edit();
  tabla.setText("COLORFONDO", TextoValorColor(colores.fondo));
  tabla.setInt("ESTILOFOND", colores.estilo);
  tabla.setText("COLORFUENT", TextoValorColor(colores.letra));
  tabla.post();
  return true;
}

void PintarMuestrasFila(TMuestrasColor& muestras, const platform::DbfCursor& fila) {
  // A closed table, or one with no current row, leaves the samples unchanged.
  if (!fila.isOpen() || fila.currentRow() < 0) return;
  int valor = -1;
  if (!fila.text("COLORFONDO").empty() && LeerValorColor(fila.text("COLORFONDO"), valor)) muestras.PintarFondo(valor);
  // valor is reset to 0 before the style is read. Without the reset, an empty style would keep the
  // background colour just read instead of painting solid.
  valor = 0;
  if (LeerValorColor(fila.text("ESTILOFOND"), valor)) muestras.PintarEstilo(valor);
  // The font colour reuses valor. An empty or unreadable field leaves the font sample as it was.
  if (!fila.text("COLORFUENT").empty() && LeerValorColor(fila.text("COLORFUENT"), valor)) muestras.PintarLetra(valor);
}

}  // namespace editors
