// The main window's commands that act on the windows it holds: the general
// font of the data and report grids (the "Fuente" entries and the font and
// size combos), the two help entries, and the solution views' tool
// buttons, each of which runs the current view's command of its kind.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDialog>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "app/main_form.h"
#include "dataentry/data_frame.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/help.h"
#include "platform/core/ui_services.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/core/settings_file.h"
#include "shell/view_fonts.h"
#include "platform/db_grid.h"
#include "views/solution_view.h"
#include "views/view_services.h"

namespace shell {

namespace {

// A tool button of the solution views and the view's command it runs: the
// first on the pages of timetables, the second on the report pages.
struct TBotonSoluc {
  const char* boton;
  const char* enHorario;
  const char* enInforme;
};
constexpr TBotonSoluc BotonesSoluc[] = {
    {"SpeedButtonEditar", "MEditar", "MEditar2"},
    {"SpeedButtonCopiar", "MCopiar", "MCopiar1"},
    {"SpeedButtonQuitar", "MQuitar", "MQuitar"},
    {"SpeedButtonPoner", "MPoner", "MPoner"},
    {"SpeedButtonFijar", "MFijar", "MFijar"},
    {"SpeedButtonfijartodo", "MFijarTodo", "MFijarTodo"},
    {"SpeedButtonFijarhorario", "MFijarHorario", "MFijarHorario"},
    {"SpeedButtonMarcar", "MMarcar", "MMarcar"},
    {"SpeedButtonMarcartodo", "MMarcarTodo", "MMarcarTodo"},
    {"SpeedButtonPermutar", "MPermutar", "MPermutar"},
    {"SpeedButtonIntercambiar", "MIntercambiar", "MIntercambiar"},
};

// The command a button runs on the view's current page.
const char* ComandoDeBoton(const TBotonSoluc& b, views::TMarcoSoluc& vista) {
  return vista.TipoDeTab(vista.PageControl->currentWidget()) != 0 ? b.enHorario : b.enInforme;
}

// The help pages in the start folder (their names in any case).
constexpr const char* PaginaContenidos = "Vantel.html";
constexpr const char* PaginaComoUsarAyuda = "ComoUsarAyuda.html";

// Opens a help page at the section of a help context (0: at its start).
void AbrirAyuda(const char* pagina, int contexto = 0) {
  if (const auto ruta = platform::findExistingNoCase(platform::startFolder(), pagina)) {
    platform::ui().showHelp(*ruta, contexto != 0 ? platform::helpSection(contexto) : std::string());
    return;
  }
  MostrarAtencion(TextoDeMensaje("SAyudaNoDisponible", "La ayuda no está disponible.") + "\n" + pagina);
}

// The leading digits of a text as a number; 0 when it begins otherwise.
int NumeroInicial(const QString& texto) {
  int n = 0;
  for (const QChar c : texto) {
    if (!c.isDigit() || c.unicode() > '9') break;
    n = std::min(n * 10 + (c.unicode() - '0'), 9999);
  }
  return n;
}

}  // namespace

void TMainForm::ConectarComandos() {
  const struct {
    const char* nombre;
    void (TMainForm::*comando)();
  } entradas[] = {
      {"MFuente0", &TMainForm::MFuenteClick},         {"MFuente", &TMainForm::MFuenteClick},
      {"MContenidos0", &TMainForm::HelpContents},     {"MContenidos", &TMainForm::HelpContents},
      {"MComoUsarAyuda0", &TMainForm::HelpHowToUse},  {"MComoUsarAyuda", &TMainForm::HelpHowToUse},
      {"MImprimir0", &TMainForm::FilePrint},
  };
  for (const auto& e : entradas)
    if (QAction* a = findChild<QAction*>(QLatin1String(e.nombre))) {
      connect(a, &QAction::triggered, this, e.comando);
      a->setEnabled(true);
    }
  for (const TBotonSoluc& b : BotonesSoluc)
    if (auto* boton = findChild<QToolButton*>(QLatin1String(b.boton))) {
      const QString nombre = QString::fromLatin1(b.boton);
      connect(boton, &QToolButton::clicked, this, [this, nombre] { SpeedButtonSolucClick(nombre); });
    }
  connect(OvcFontComboBox, &QFontComboBox::currentFontChanged, this, &TMainForm::OvcFontComboBoxChange);
  connect(OvcComboSizeFontBox, &QComboBox::currentTextChanged, this, &TMainForm::OvcComboSizeFontBoxChange);
}

// ---------------------------------------------------------------------------
// The general font.

void TMainForm::MostrarFuenteGeneral() {
  const QSignalBlocker fuente(OvcFontComboBox);
  const QSignalBlocker tamano(OvcComboSizeFontBox);
  if (!FuenteGeneral.Nombre.empty())
    OvcFontComboBox->setCurrentFont(QFont(platform::fromCp1252(FuenteGeneral.Nombre)));
  if (FuenteGeneral.Tamano > 0) OvcComboSizeFontBox->setCurrentText(QString::number(FuenteGeneral.Tamano));
}

void TMainForm::MFuenteClick() {
  QFontDialog dialogo(FuenteQt(FuenteGeneral), this);
  dialogo.setObjectName(QStringLiteral("FontDialog"));
  dialogo.setOption(QFontDialog::DontUseNativeDialog);
  if (platform::execModal(dialogo) == QDialog::Accepted)
    FuenteGeneral = FuenteDeQt(dialogo.currentFont(), FuenteGeneral.Color);
  MostrarFuenteGeneral();
  AplicarFuente();
}

void TMainForm::OvcFontComboBoxChange() {
  FuenteGeneral.Nombre = platform::toCp1252(OvcFontComboBox->currentFont().family());
  AplicarFuente();
}

void TMainForm::OvcComboSizeFontBoxChange() {
  if (const int tamano = NumeroInicial(OvcComboSizeFontBox->currentText()); tamano > 0)
    FuenteGeneral.Tamano = tamano;
  AplicarFuente();
}

void TMainForm::AplicarFuente() {
  auto aplicar = [](QTableView* rejilla) {
    if (rejilla) FuenteDeRejilla(rejilla, FuenteGeneralSobre(QApplication::font(static_cast<QWidget*>(rejilla))));
  };
  if (auto* marco = dynamic_cast<dataentry::TMarcoDatos*>(MarcoDatos)) {
    for (QTableView* g : {marco->DBGridNomAsg, marco->DBGridAsigProf, marco->DBGridAsigGrup, marco->DBGridAsigAula,
                          marco->DBGridAsig, marco->DBGridAsigDeProf, marco->DBGridConex, marco->DBGridAsigDepart,
                          marco->DBGridProfesDepart})
      aplicar(g);
    if (marco->MemoComent) marco->MemoComent->setFont(FuenteGeneralSobre(QApplication::font(static_cast<QWidget*>(marco->MemoComent))));
  }
  if (views::TMarcoSoluc* vista = views::VistaActual(); vista && vista->DBGridSinColocar)
    for (QTableView* g : {vista->DBGridSinColocar, vista->DBGridColocadas, vista->DBGridFijas, vista->DBGridMarcadas,
                          vista->DBGridReasig, vista->DBGridNoProhib, vista->DBGridNoPref, vista->DBGridNoAlter,
                          vista->DBGridInfoProf, vista->DBGridProfDisp, vista->DBGridAulasDisp})
      aplicar(g);
}

// ---------------------------------------------------------------------------
// Help.

void TMainForm::HelpContents() { AbrirAyuda(PaginaContenidos); }
void TMainForm::HelpHowToUse() { AbrirAyuda(PaginaComoUsarAyuda); }

void InstalarAyuda() {
  platform::setHelpHandler([](int contexto) { AbrirAyuda(PaginaContenidos, contexto); });
  platform::installHelpKey();
}

// ---------------------------------------------------------------------------
// The solution views' tool buttons.

void TMainForm::SpeedButtonSolucClick(const QString& boton) {
  views::TMarcoSoluc* vista = views::VistaActual();
  if (!vista) return;
  for (const TBotonSoluc& b : BotonesSoluc)
    if (boton == QLatin1String(b.boton)) vista->EjecutarComando(ComandoDeBoton(b, *vista));
}

void TMainForm::ActualizarBotonesSoluc() {
  views::TMarcoSoluc* vista = views::VistaActual();
  for (const TBotonSoluc& b : BotonesSoluc)
    if (auto* boton = findChild<QToolButton*>(QLatin1String(b.boton)))
      boton->setEnabled(vista && vista->TieneComando(ComandoDeBoton(b, *vista)));
}

}  // namespace shell
