/*
 * Page 1 lists the administration systems, and page 2 passes the choice to the subclass's
 * PrepararPagina2, starts the chosen entry's converter as a QProcess and polls the ini file every
 * IntervaloEspera milliseconds until it answers. MostrarPaso drives the pages. ComprobarRespuesta
 * ends the dialog with accept() once an answer is read. Every way of closing passes through
 * BCerrarClick, which kills the converter, sets AsistenteCancelado and stops the polling.
 * ProcesoTransformador holds at most one converter at a time, because each start first ends the
 * previous one.
 */
#include "interchange/system_wizard.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include "interchange/wizard_parts.h"
#include "platform/core/codepage.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/help.h"
#include "platform/qt_text.h"
#include "platform/radio_group.h"
#include "services/translation.h"

namespace interchange {

std::string CarpetaTransformadores;

namespace {

// How often the wait reads the converter's answer.
constexpr int IntervaloEspera = 100;

// The wizards' colour (16773546 as stored: blue 255, green 238, red 170).
const QColor ColorFondo(170, 238, 255);

}  // namespace

TAsistenteSistemas::TAsistenteSistemas(bool importar, QWidget* owner) : QDialog(owner), importar_(importar) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // The import wizard is 731 by 361 and the export wizard 634 by 359; every other position below
  // is derived from these two values.
  const int ancho = importar ? 731 : 634, alto = importar ? 361 : 359;
  setFixedSize(ancho, alto);
  setAutoFillBackground(true);
  QPalette fondo = palette();
  fondo.setColor(QPalette::Window, ColorFondo);
  setPalette(fondo);

  LTexto11 = EtiquetaAsistente(
      this, "LTexto11",
      importar ? QStringLiteral("Antes de efectuar este proceso, es necesario que exporte desde su programa de gestión.")
               : QStringLiteral("Después de efectuar este proceso, es necesario que importe desde su programa de gestión."),
      QRect(16, 10, ancho - 32, 40), true);
  QFont arial(QStringLiteral("Arial"));
  LTexto11->setFont(arial);
  Negrita(LTexto11, ColorInstrucciones, 10);

  QStringList nombres;
  for (const TSistemaGestion& s : Lista()) nombres << QString::fromUtf8(s.nombre);
  RadioGroup1 =
      new platform::RadioGroup(QStringLiteral("Seleccione su programa de gestión de centros"), nombres, 2, this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  // The list runs from y 54 to 64 above the bottom, leaving room above the 50-high button bar.
  RadioGroup1->setGeometry(8, 54, ancho - 16, alto - 50 - 64);
  // The longest caption fits the narrower export wizard too.
  QFont lista = RadioGroup1->font();
  lista.setPointSize(8);
  RadioGroup1->setFont(lista);
  // The import wizard preselects the first system; the export wizard starts with nothing chosen.
  RadioGroup1->setItemIndex(importar ? 0 : -1);
  // "Alborán" shows greyed and cannot be chosen: RadioButton1 lies over it.
  int alboran = 0;
  while (alboran < static_cast<int>(Lista().size()) && Lista()[alboran].accion != AccionSistema::Esperar) ++alboran;
  // The first entry whose action is Esperar is disabled, and showEvent places the inert
  // RadioButton1 over it.
  RadioGroup1->item(alboran)->setEnabled(false);
  RadioButton1 = new QRadioButton(QStringLiteral("Alborán"), this);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton1->setEnabled(false);
  RadioButton1->setAutoExclusive(false);
  RadioButton1->setFont(lista);

  Draw3Dbajo = PanelAsistente(this, "Draw3Dbajo", QRect(0, alto - 50, ancho, 50));
  LTitulo = EtiquetaAsistente(
      Draw3Dbajo, "LTitulo",
      importar ? QStringLiteral("Asistente para importar datos") : QStringLiteral("Asistente para exportar"),
      QRect(8, 4, ancho - 8 - 4 * 86 - 12, 42), true);
  LTitulo->setAlignment(Qt::AlignCenter);
  Negrita(LTitulo, ColorTitulo);
  // The four buttons sit 86 apart and end 4 from the right edge. For the import wizard x starts at
  // 731 - 344 - 4 = 383, and the title's width of 731 - 364 = 367 ends 8 before the first button.
  int x = ancho - 4 * 86 - 4;
  // Each call places one button and moves x on by 86, so the order of the calls below fixes the
  // left-to-right order.
  auto boton = [&](const char* nombre, const QString& texto) {
    QPushButton* b = BotonAsistente(Draw3Dbajo, nombre, texto, QRect(x, 12, 80, 26));
    x += 86;
    return b;
  };
  BAnterior = boton("BAnterior", QStringLiteral("&Anterior"));
  BSiguiente = boton("BSiguiente", QStringLiteral("&Siguiente"));
  BAyuda = boton("BAyuda", QStringLiteral("A&yuda"));
  BCerrar = boton("BCerrar", importar ? QStringLiteral("Cerrar") : QStringLiteral("&Cerrar"));
  setWindowTitle(LTitulo->text());

  connect(BSiguiente, &QPushButton::clicked, this, &TAsistenteSistemas::BSiguienteClick);
  connect(BAnterior, &QPushButton::clicked, this, &TAsistenteSistemas::BAnteriorClick);
  connect(BAyuda, &QPushButton::clicked, this, &TAsistenteSistemas::BAyudaClick);
  // The import and export wizards open different help topics.
  platform::setHelpContext(this, importar ? 10048 : 10050);
  platform::makeHelpButton(BAyuda);
  connect(BCerrar, &QPushButton::clicked, this, &TAsistenteSistemas::BCerrarClick);

  espera_ = new QTimer(this);
  espera_->setInterval(IntervaloEspera);
  connect(espera_, &QTimer::timeout, this, &TAsistenteSistemas::ComprobarRespuesta);

  // Centres the dialog on the primary screen's free area; without a screen it keeps its default
  // position.
  if (const QScreen* pantalla = QGuiApplication::primaryScreen())
    move(pantalla->availableGeometry().center() - rect().center());
}

// Kills a converter that is still running when the dialog is destroyed.
TAsistenteSistemas::~TAsistenteSistemas() { TerminarTransformador(); }

const std::vector<TSistemaGestion>& TAsistenteSistemas::Lista() const {
  return importar_ ? ListaSistemasImportar() : ListaSistemasExportar();
}

void TAsistenteSistemas::showEvent(QShowEvent* event) {
  // This runs after the base showEvent so that the list is laid out and the items' positions are
  // final. If several items are disabled, the last one gets the overlay.
  QDialog::showEvent(event);
  // Over the list's "Alborán" entry, once the list is laid out.
  for (int i = 0; i < RadioGroup1->count(); ++i)
    if (!RadioGroup1->item(i)->isEnabled()) {
      QRadioButton* item = RadioGroup1->item(i);
      RadioButton1->setGeometry(QRect(item->mapTo(this, QPoint(0, 0)), item->size()));
      RadioButton1->raise();
    }
}

bool TAsistenteSistemas::Esperando() const { return espera_->isActive(); }

void TAsistenteSistemas::MostrarPaso() {
  for (QWidget* w : {static_cast<QWidget*>(RadioGroup1), static_cast<QWidget*>(RadioButton1),
                     static_cast<QWidget*>(LTexto11)})
    w->hide();
  BAnterior->setVisible(PasoAsistente != 1);
  BSiguiente->setVisible(PasoAsistente != 2);
  if (PasoAsistente == 1) {
    RadioGroup1->show();
    RadioButton1->show();
    LTexto11->show();
    // Page 1 resets the stored answer to 0, which ComprobarRespuesta reads as no answer yet.
    EscribirRespuestaTransformador(RutaIniTransformadores(), 0);
    return;
  }
  const int elegido = RadioGroup1->itemIndex();
  // PrepararPagina2 returns false after it has closed the wizard or gone back, and then nothing is
  // started.
  if (!PrepararPagina2(elegido)) return;
  const bool valido = elegido >= 0 && elegido < static_cast<int>(Lista().size());
  // Only a Programa entry starts a process. Any other entry, and an out-of-range choice, goes
  // straight to the wait.
  if (valido && Lista()[elegido].accion == AccionSistema::Programa &&
      EjecutarTransformador(Lista()[elegido].programa) == 0) {
    // Nothing was started: back to the list, nothing to wait for.
    PasoAsistente = 1;
    // With PasoAsistente at 1 this call returns from the page-1 branch, so the recursion is one
    // level deep.
    MostrarPaso();
    return;
  }
  Esperar();
}

void TAsistenteSistemas::Esperar() {
  // The guard keeps a running timer's schedule, since start() would restart it.
  if (!espera_->isActive()) espera_->start();
}

void TAsistenteSistemas::ComprobarRespuesta() {
  if (AsistenteCancelado) {
    espera_->stop();
    return;
  }
  // A 0 answer keeps the timer polling. Any other answer stops the polling, ends the converter and
  // accepts the dialog.
  if (LeerRespuestaTransformador(RutaIniTransformadores()) == 0) return;
  espera_->stop();
  TerminarTransformador();
  accept();
}

int TAsistenteSistemas::EjecutarTransformador(const std::string& programa) {
  // Ends any earlier converter first, so ProcesoTransformador never loses a running process.
  TerminarTransformador();
  const std::string carpeta = CarpetaTransformadores.empty()
                                  ? QCoreApplication::applicationDirPath().toStdString()
                                  : CarpetaTransformadores;
  const std::string comando = ComandoTransformador(programa, carpeta, RutaIniTransformadores());
  if (comando.empty()) {
    shell::MostrarAtencion(shell::FormatearTexto(
        shell::TraducirTexto("SSinTransformador", "No hay ningún programa configurado para %s."),
        "No hay ningún programa configurado para %s.", {platform::utf8ToCp1252(programa)}));
    return 0;
  }
  auto* proceso = new QProcess(this);
  proceso->setProgram(QString::fromStdString(comando));
  // The converter gets the opposite verb ("exportar" for the import wizard) and the dialog's
  // window id in hex. For example, id 6699 is passed as "1a2b".
  proceso->setArguments({importar_ ? QStringLiteral("exportar") : QStringLiteral("importar"),
                         QString::number(static_cast<quintptr>(winId()), 16)});
  proceso->setWorkingDirectory(QString::fromStdString(platform::startFolder()));
  proceso->start();
  if (!proceso->waitForStarted()) {
    // The error text is taken before the process is deleted, because the message needs it.
    const QString error = proceso->errorString();
    delete proceso;
    shell::MostrarAtencion(shell::FormatearTexto(
        shell::TraducirTexto("SNoArrancaTransformador", "No se puede ejecutar %s: %s"),
        "No se puede ejecutar %s: %s", {platform::utf8ToCp1252(comando), platform::toCp1252(error)}));
    return 0;
  }
  ProcesoTransformador = proceso;
  return 1;
}

void TAsistenteSistemas::TerminarTransformador() {
  if (!ProcesoTransformador) return;
  QProcess* proceso = ProcesoTransformador;
  // The member is cleared before the kill, so a call that re-enters here sees no process.
  ProcesoTransformador = nullptr;
  if (proceso->state() != QProcess::NotRunning) {
    proceso->kill();
    // Waits at most 3 seconds for the killed process before deleting it.
    proceso->waitForFinished(3000);
  }
  delete proceso;
}

void TAsistenteSistemas::BSiguienteClick() {
  if (PasoAsistente >= 2) return;
  ++PasoAsistente;
  MostrarPaso();
}

void TAsistenteSistemas::BAnteriorClick() {
  if (PasoAsistente <= 1) return;
  // Going back kills the converter that page 2 started.
  TerminarTransformador();
  --PasoAsistente;
  MostrarPaso();
}

void TAsistenteSistemas::BCerrarClick() {
  TerminarTransformador();
  AsistenteCancelado = 1;
  espera_->stop();
  // cerrando_ is set only around reject(), so the override below passes straight to
  // QDialog::reject instead of calling BCerrarClick again.
  cerrando_ = true;
  reject();
  cerrando_ = false;
}

void TAsistenteSistemas::reject() {
  // Closed some other way than by its button: the button's steps, so that
  // the converter stops and the import wizard says it was closed.
  if (!cerrando_) return BCerrarClick();
  // This is reached only from BCerrarClick, which has already stopped the timer and the converter.
  QDialog::reject();
}

}  // namespace interchange
