/*
 * Holds the two presets of the time-frame dialog, Yedra and Sauce, and the dialog itself. The
 * presets differ in the XPaths read, the value name, the most frames allowed, the texts and the
 * size. The dialog lists the frame keys in ListBox2, where several can be selected. A hidden combo
 * box holds the current key, and ComboBoxPlantillaChange uses it to fill the name, the dates and
 * the hour list of that frame. Continuar checks how many frames are selected and ends the dialog
 * as Aceptado or Rechazado. ElegirMarcosConDialogo opens a fresh dialog after each refusal until
 * the user accepts or closes one.
 */
#include "converters/common/plantillas.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/modal.h"
#include "platform/qt_text.h"

namespace converters {

// Yedra allows up to 5 frames, reads "dato" values, shows a second date and has the Label2 hint,
// but not the Ctrl hint.
VariantePlantillas PlantillasYedra() {
  VariantePlantillas v;
  v.maximo = 5;
  v.rutaMarcos = "/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"JORNADAS_ESCOLARES\"]/grupo_datos";
  v.rutaTramos = "/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"TRAMOS_HORARIOS\"]/grupo_datos";
  v.nombreValor = "dato";
  v.yedra = true;
  v.textoPlantillas = QString::fromUtf8(
      "Seleccione los 5 días de la semana del Marco Horario que desea recoger en Tesaluma.");
  v.conLabel2 = true;
  v.labelSelecVisible = false;
  v.tamano = QSize(378, 367);
  return v;
}

// Sauce allows at most 2 frames, reads "salida" values and shows the Ctrl hint instead of Label2.
VariantePlantillas PlantillasSauce() {
  VariantePlantillas v;
  v.maximo = 2;
  v.rutaMarcos = "/SERVICIO/SALIDAS/listasal[@seq=\"JORNADAS\"]/listasal";
  v.rutaTramos = "/SERVICIO/SALIDAS/listasal[@seq=\"INTERVALOS\"]/listasal";
  v.nombreValor = "salida";
  v.yedra = false;
  v.textoPlantillas = QString::fromUtf8(
      "Seleccione 1, o los 2 Marcos Horarios que quiere aplicar a su Horario en Tesaluma.");
  v.conLabel2 = false;
  v.labelSelecVisible = true;
  v.tamano = QSize(378, 315);
  return v;
}

namespace {

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, const char* estilo) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QString::fromLatin1(nombre));
  // The style is read as Latin-1, so estilo must be plain Latin-1 text.
  l->setStyleSheet(QString::fromLatin1(estilo));
  return l;
}

}  // namespace

TPlantillas::TPlantillas(const DocumentoXML& documento, VariantePlantillas variante, QWidget* owner)
    : QDialog(owner), documento_(documento), variante_(std::move(variante)) {
  setObjectName(QStringLiteral("Plantillas"));
  setWindowTitle(QStringLiteral("Planillas, Marcos o Jornadas Horarias"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(variante_.tamano);

  auto* fondo = new QFrame(this);
  fondo->setObjectName(QStringLiteral("Draw3D4"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(fondo);
  auto* capa = new QVBoxLayout(fondo);

  auto* plantillas = Etiqueta(fondo, "LabelPlantillas", variante_.textoPlantillas,
                              "font-family: Arial; font-size: 13px; font-weight: bold;");
  plantillas->setWordWrap(true);
  capa->addWidget(plantillas);
  if (variante_.conLabel2) {
    auto* l2 = Etiqueta(
        fondo, "Label2",
        QString::fromUtf8("(Para seleccionar 2 Marcos, deberá marcar el primer día de la semana de cada "
                          "uno de ellos. Las Horas de la Planilla del día seleccionado, se propagarán "
                          "sobre todos los días de las Semana.)"),
        "color: blue;");
    l2->setWordWrap(true);
    // Label2 is added hidden; conLabel2 only decides whether the widget exists at all.
    l2->setVisible(false);
    capa->addWidget(l2);
  }
  auto* selec = Etiqueta(
      fondo, "LabelSelec",
      QString::fromUtf8("Para seleccionar mas de un Marco Horario, mantenga (Ctrl) pulsado y seleccione "
                        "cada marco con 1 click del botón izquierdo del ratón."),
      "color: red; font-weight: bold; font-style: italic;");
  selec->setWordWrap(true);
  selec->setVisible(variante_.labelSelecVisible);
  capa->addWidget(selec);

  capa->addWidget(Etiqueta(fondo, "LabelMarcos", QStringLiteral("MARCOS"), "color: maroon;"));
  ListBox2 = new QListWidget(fondo);
  ListBox2->setObjectName(QStringLiteral("ListBox2"));
  ListBox2->setSelectionMode(QAbstractItemView::ExtendedSelection);
  capa->addWidget(ListBox2);
  capa->addWidget(Etiqueta(fondo, "Label1", QStringLiteral("HORAS"), "color: maroon;"));
  ListBox1 = new QListWidget(fondo);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  capa->addWidget(ListBox1);
  LabelNombre = Etiqueta(fondo, "LabelNombre", QStringLiteral("-"),
                         "color: maroon; font-weight: bold; text-decoration: underline;");
  LabelPlanFec1 = Etiqueta(fondo, "LabelPlanFec1", QStringLiteral("-"), "color: maroon; font-weight: bold;");
  LabelPlanFec2 = Etiqueta(fondo, "LabelPlanFec2", QStringLiteral("-"), "color: maroon; font-weight: bold;");
  capa->addWidget(LabelNombre);
  capa->addWidget(LabelPlanFec1);
  capa->addWidget(LabelPlanFec2);
  ComboBoxPlantilla = new QComboBox(fondo);
  ComboBoxPlantilla->setObjectName(QStringLiteral("ComboBoxPlantilla"));
  // The combo box is never shown: it only holds the current frame key for ComboBoxPlantillaChange,
  // and the user chooses in ListBox2.
  ComboBoxPlantilla->setVisible(false);
  BitBtnContinuar = new QPushButton(QStringLiteral("Continuar"), fondo);
  BitBtnContinuar->setObjectName(QStringLiteral("BitBtnContinuar"));
  BitBtnContinuar->setStyleSheet(QStringLiteral("font-weight: bold;"));
  capa->addWidget(BitBtnContinuar);

  // Only clicks refresh the details; moving through ListBox2 with the keyboard does not.
  connect(ListBox2, &QListWidget::itemClicked, this, [this] { ListBox2Click(); });
  connect(ComboBoxPlantilla, &QComboBox::currentIndexChanged, this, [this] { ComboBoxPlantillaChange(); });
  connect(BitBtnContinuar, &QPushButton::clicked, this, [this] { BitBtnContinuarClick(); });

  // Called in the constructor, so the lists are filled before the dialog is shown.
  FormActivate();
}

// Counts the frames listed, not the ones selected.
int TPlantillas::NumeroMarcos() const { return ListBox2->count(); }

void TPlantillas::FormActivate() {
  marcos_ = documento_.Entradas(variante_.rutaMarcos.c_str(), variante_.nombreValor.c_str());
  tramos_ = documento_.Entradas(variante_.rutaTramos.c_str(), variante_.nombreValor.c_str());
  // The lists are filled only when there are at least two frames; with none or one, both stay
  // empty and the combo box has no current text.
  if (marcos_.size() > 1) {
    // Without the blocker, each addItem could emit currentIndexChanged and run
    // ComboBoxPlantillaChange while the list is still half built.
    const QSignalBlocker bloqueo(ComboBoxPlantilla);
    ComboBoxPlantilla->clear();
    ListBox2->clear();
    for (const auto& m : marcos_) {
      const QString clave = platform::fromCp1252(m.crudo(0));
      ComboBoxPlantilla->addItem(clave);
      ListBox2->addItem(clave);
    }
  }
  // The signal is blocked and the refresh is called directly, so it runs exactly once, even when
  // index 0 was already current and no signal would fire.
  const QSignalBlocker bloqueo(ComboBoxPlantilla);
  ComboBoxPlantilla->setCurrentIndex(0);
  ComboBoxPlantillaChange();
}

void TPlantillas::ComboBoxPlantillaChange() {
  LabelNombre->setText(QStringLiteral("-"));
  LabelPlanFec1->setText(QStringLiteral("-"));
  LabelPlanFec2->setText(QStringLiteral("-"));
  // The key goes back to CP1252 so that it compares byte for byte with the entries' raw values.
  const std::string clave = platform::toCp1252(ComboBoxPlantilla->currentText());
  if (marcos_.size() > 1) {
    for (const auto& m : marcos_) {
      if (m.crudo(0) != clave) continue;
      LabelNombre->setText(platform::fromCp1252(m.crudo(1)));
      LabelPlanFec1->setText(platform::fromCp1252(m.crudo(2)));
      // Every frame with the key sets the labels, so a repeated key shows the last such frame.
      if (variante_.yedra) LabelPlanFec2->setText(platform::fromCp1252(m.crudo(3)));
    }
  }
  // With fewer than two slots ListBox1 is not cleared and keeps what it showed before.
  if (tramos_.size() > 1) {
    ListBox1->clear();
    for (const auto& t : tramos_) {
      if (variante_.yedra) {
        if (t.crudo(4) == clave) ListBox1->addItem(platform::fromCp1252(t.crudo(1)));
      } else if (t.crudo(5) == clave) {
        // Example (Sauce): values 4, 1, 2, 3 = "1", "Primera", "08:00", "08:55" give
        // "1-Primera-08:00-08:55" (21 bytes), which is cut to "1-Primera-08:00-08:5"; it is cut
        // before decoding, so no CP1252 character is split.
        const std::string linea =
            t.crudo(4) + "-" + t.crudo(1) + "-" + t.crudo(2) + "-" + t.crudo(3);
        ListBox1->addItem(platform::fromCp1252(linea.substr(0, 20)));
      }
    }
  }
}

void TPlantillas::ListBox2Click() {
  // The list and the combo box were filled in the same order, so the clicked row is the matching
  // combo index.
  ComboBoxPlantilla->setCurrentIndex(ListBox2->currentRow());
  // Called directly as well, because setCurrentIndex emits nothing when the row is already
  // current.
  ComboBoxPlantillaChange();
}

void TPlantillas::FormClose() {
  MarcosAceptados = true;
  ResultadoMarcos.clear();
  int elegidos = 0;
  // isSelected adds 1 for each selected row.
  for (int i = 0; i < ListBox2->count(); ++i) elegidos += ListBox2->item(i)->isSelected();
  // Example: Sauce allows 2, so 3 selected rows give the message and a refusal; 0 selected rows
  // are refused as well.
  if (elegidos > variante_.maximo) {
    MostrarMensajeUtf8(
        "Demasiados Marcos Horarios seleccionados.\r\nComo máximo puede seleccionar " +
        std::to_string(variante_.maximo) + " Marcos Horarios");
    MarcosAceptados = false;
  } else if (elegidos == 0) {
    MostrarMensajeUtf8("Debe al menos seleccionar 1 Marco Horario.");
    MarcosAceptados = false;
  }
  // Filled even when the choice is refused, in list order rather than click order; two selected
  // keys give 20 characters.
  for (int i = 0; i < ListBox2->count(); ++i)
    if (ListBox2->item(i)->isSelected())
      ResultadoMarcos += ClaveDiez(platform::toCp1252(ListBox2->item(i)->text()));
}

void TPlantillas::BitBtnContinuarClick() {
  FormClose();
  // Ends the dialog with Rechazado (2) after a refusal, so the caller can tell it from the close
  // box (Rejected).
  done(MarcosAceptados ? Aceptado : Rechazado);
}

std::optional<MarcosElegidos> ElegirMarcosConDialogo(const DocumentoXML& documento,
                                                     const VariantePlantillas& variante,
                                                     QWidget* owner) {
  // Each pass builds a new dialog, which reloads the entries and clears the previous selection.
  for (;;) {
    TPlantillas dialogo(documento, variante, owner);
    const int resultado = platform::execModal(dialogo);
    if (resultado == TPlantillas::Aceptado && dialogo.MarcosAceptados)
      return MarcosElegidos{dialogo.ResultadoMarcos, dialogo.NumeroMarcos()};
    // The close box returns Cerrado; that result, and any other result except Rechazado, ends the
    // choice with nothing.
    if (resultado != TPlantillas::Rechazado) return std::nullopt;
  }
}

}  // namespace converters
