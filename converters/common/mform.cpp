/*
 * Builds the converter's one window: an export panel and an import panel, each with a label and an
 * OK button, over a bar with the version, Salir and help. With exactly two command-line arguments
 * the window runs in hand-shake mode. The first argument, in any case, starts that conversion once
 * the window is first shown. Closing then writes the result code to the
 * Transformadores/Transformado key of the ini file. Both buttons go through Convertir, which asks
 * for the XML file, runs the conversion, records how it ended and closes the window in hand-shake
 * mode.
 */
#include "converters/common/mform.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "converters/common/conversion.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/help.h"
#include "platform/core/ini_file.h"
#include "platform/core/ui_services.h"
#include "platform/help.h"

namespace converters {

namespace {

// The object name is also the stylesheet's ID selector, so the gradient stays on this frame and
// does not reach the QLabels inside it, which are QFrames too.
QFrame* Panel(QWidget* padre, const char* nombre) {
  auto* p = new QFrame(padre);
  p->setObjectName(QString::fromLatin1(nombre));
  p->setAutoFillBackground(true);
  p->setStyleSheet(QStringLiteral("QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                  "stop:0 #f4f6fb, stop:1 #b9c6e0); }")
                       .arg(QString::fromLatin1(nombre)));
  return p;
}

QLabel* Rotulo(QWidget* padre, const char* nombre, const QString& texto) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(QString::fromLatin1(nombre));
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet(QStringLiteral("font-family: Arial; font-size: 16px; font-weight: bold;"));
  return l;
}

}  // namespace

std::string ArchivoIniTransformador() {
  return platform::findFileNoCase(platform::startFolder(), "Tesaluma.ini");
}

void AbrirAyuda(const std::string& archivo, int contexto) {
  if (const auto ruta = platform::findExistingNoCase(platform::startFolder(), archivo)) {
    // Context 0 passes an empty section, so the help opens at its start; any other context is
    // turned into a section name first.
    platform::ui().showHelp(*ruta, contexto != 0 ? platform::helpSection(contexto) : std::string());
    return;
  }
  MostrarMensajeUtf8("La ayuda no está disponible.\n" + archivo);
}

void InstalarAyuda(const std::string& archivo) {
  // The file name is captured by value because the handler is called long after this function
  // returns.
  platform::setHelpHandler([archivo](int contexto) { AbrirAyuda(archivo, contexto); });
  platform::installHelpKey();
}

TMForm::TMForm(VarianteConvertidor variante, const QStringList& argumentos, QWidget* parent)
    : QWidget(parent), variante_(std::move(variante)), argumentos_(argumentos) {
  setObjectName(QStringLiteral("MForm"));
  setWindowTitle(variante_.caption);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(632, 266);
  // Help context 3 is the section that F1 opens from this window; the help button passes 0
  // instead.
  platform::setHelpContext(this, 3);
  // The message caption is set here, before any message can be shown from FormShow or Convertir.
  PonerTituloMensajes(variante_.titulo);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);
  auto* arriba = new QHBoxLayout;
  arriba->setSpacing(0);
  raiz->addLayout(arriba, 1);

  auto* izquierda = Panel(this, "Draw3D2");
  auto* capaIzq = new QVBoxLayout(izquierda);
  Label3 = Rotulo(izquierda, "Label3", variante_.textoExportar);
  BExportar = new QPushButton(QStringLiteral("OK"), izquierda);
  BExportar->setObjectName(QStringLiteral("BExportar"));
  capaIzq->addWidget(Label3);
  capaIzq->addWidget(BExportar, 0, Qt::AlignCenter);
  arriba->addWidget(izquierda);

  auto* derecha = Panel(this, "Draw3D3");
  auto* capaDer = new QVBoxLayout(derecha);
  Label4 = Rotulo(derecha, "Label4", variante_.textoImportar);
  BImportar = new QPushButton(QStringLiteral("OK"), derecha);
  BImportar->setObjectName(QStringLiteral("BImportar"));
  // Import is offered only when the variant has an import function; export stays enabled, and
  // BExportarClick returns if exportar is empty.
  BImportar->setEnabled(static_cast<bool>(variante_.importar));
  capaDer->addWidget(Label4);
  capaDer->addWidget(BImportar, 0, Qt::AlignCenter);
  arriba->addWidget(derecha);

  auto* abajo = Panel(this, "Draw3D1");
  auto* capaAbajo = new QHBoxLayout(abajo);
  Label1 = new QLabel(variante_.version, abajo);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  BClose = new QPushButton(QStringLiteral("&Salir"), abajo);
  BClose->setObjectName(QStringLiteral("BClose"));
  Button1 = new QPushButton(QStringLiteral("F1 Ayuda"), abajo);
  Button1->setObjectName(QStringLiteral("Button1"));
  capaAbajo->addWidget(Label1, 1);
  capaAbajo->addWidget(BClose);
  capaAbajo->addWidget(Button1);
  raiz->addWidget(abajo);

  connect(BExportar, &QPushButton::clicked, this, [this] { BExportarClick(); });
  connect(BImportar, &QPushButton::clicked, this, [this] { BImportarClick(); });
  connect(BClose, &QPushButton::clicked, this, [this] { close(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  // FormCreate: the hand-shake needs exactly the command word and the
  // window token; the token names the wizard's window on the system the
  // main program was written for and is only kept here.
  ResultadoTransformador = 0;
  // With any other argument count NumParametros stays 0, so FormClose writes nothing and the
  // window waits for clicks.
  if (argumentos_.size() == 2) {
    Testigo = argumentos_.at(1);
    NumParametros = 2;
  }
}

void TMForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // showEvent fires again after the window is minimised and restored; without this flag the
  // conversion would run again.
  if (mostrado_) return;
  mostrado_ = true;
  // The conversion starts once the window is on screen.
  QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TMForm::FormShow() {
  if (argumentos_.size() != 2) return;
  // The word is lowercased, so "IMPORTAR" also works; any other word leaves the window waiting for
  // a click.
  const QString palabra = argumentos_.at(0).toLower();
  if (palabra == QStringLiteral("importar")) BImportarClick();
  if (palabra == QStringLiteral("exportar")) BExportarClick();
}

void TMForm::closeEvent(QCloseEvent* event) {
  // The event is not ignored, so the window always closes, even when writing the answer fails.
  FormClose();
  QWidget::closeEvent(event);
}

void TMForm::FormClose() {
  // Example: the window closes before any conversion, ResultadoTransformador is still 0, and
  // kResultadoSinConvertir is written instead.
  if (NumParametros != 2) return;
  // 0 would leave the main program waiting for an answer that never comes.
  const int respuesta = ResultadoTransformador == 0 ? kResultadoSinConvertir : ResultadoTransformador;
  platform::IniFile ini(ArchivoIniTransformador());
  // A failed write is reported with the path and the error, and the close goes ahead anyway.
  if (!ini.writeInteger("Transformadores", "Transformado", respuesta))
    MostrarMensajeUtf8("No se ha podido escribir la respuesta para el programa principal en " +
                       ini.lastFailure().path + ".\n(" + ini.lastError() + ")");
}

void TMForm::BExportarClick() {
  if (!variante_.exportar) return;
  Convertir([this](const std::string& archivo, QWidget* owner) {
    // An export only says whether it finished, so it never ends as Parcial or Cerrar.
    return variante_.exportar(archivo, owner) ? FinConversion::Finalizada : FinConversion::Detenida;
  });
}

void TMForm::BImportarClick() { Convertir(variante_.importar); }

void TMForm::Convertir(const std::function<FinConversion(const std::string&, QWidget*)>& conversion) {
  if (!conversion) return;
  platform::FileDialogRequest pedido;
  pedido.title = "Archivo XML";
  pedido.filter = "*.xml|*.xml";
  pedido.defaultExtension = "xml";
  if (!variante_.carpetaXML.empty())
    pedido.folder = platform::joinPath(platform::vtempFolder(), variante_.carpetaXML);
  // A cancelled dialog leaves ArchivoXML as it was, so the file chosen last time, if any, is
  // converted again.
  if (const auto elegido = platform::ui().fileDialog(pedido)) ArchivoXML = *elegido;
  // In hand-shake mode a missing file ends the run with kResultadoSinArchivo; otherwise the user
  // can click again.
  if (ArchivoXML.empty() || !platform::fileExists(ArchivoXML)) {
    MostrarMensaje("No existe archivo");
    if (NumParametros == 2) {
      ResultadoTransformador = kResultadoSinArchivo;
      close();
    }
    return;
  }
  switch (conversion(ArchivoXML, this)) {
    case FinConversion::Detenida:
      // The user may read the message and choose another file; nobody will
      // when the run is unattended.
      if (NumParametros == 2 && Desatendido) close();
      return;
    case FinConversion::Cerrar:
      close();
      return;
    case FinConversion::Finalizada:
      ResultadoTransformador = kResultadoFinalizado;
      MostrarMensaje("Proceso finalizado");
      break;
    // A partial import shows no "Proceso finalizado" message; the import is expected to have shown
    // its own.
    case FinConversion::Parcial:
      ResultadoTransformador = kResultadoParcial;
      break;
  }
  // Only finished or partial conversions reach this point; disabling both buttons leaves the
  // window with only Salir and help, so nothing can run twice.
  BExportar->setEnabled(false);
  BImportar->setEnabled(false);
  if (NumParametros == 2) close();
}

// Passes context 0, so this button opens the help at its start, while F1 uses the window's context
// 3.
void TMForm::Button1Click() { AbrirAyuda(variante_.ayuda, 0); }

}  // namespace converters
