/*
 * Three-page wizard that merges two saved schedules into a new document. Page 1 picks two .dat
 * files. Page 2 has Fusion check them and shows their hour counts and start hours; the user may
 * edit the starts while the combined start and end are recomputed. Page 3 runs the merge and
 * closes the dialog with Tag as its result. CombinarHorarios saves or stops, closes the windows,
 * runs the wizard modally, and then either installs the merged model as an unsaved new document or
 * gives the previous document its windows back.
 */
#include "interchange/merge_wizard.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <cstring>

#include "interchange/wizard_parts.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "shell/core/app_state.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_state.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"
#include "shell/main_window.h"

namespace interchange {

// The three pages share one 507×200 rectangle and only one is visible at a time; the button bar
// lies beneath them at y 200.
TFormAsistenteFundirHorarios::TFormAsistenteFundirHorarios(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormAsistenteFundirHorarios"));
  setWindowTitle(QStringLiteral("Asistente para combinar horarios"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(507, 244);
  setAutoFillBackground(true);
  QPalette fondo = palette();
  fondo.setColor(QPalette::Window, ColorAsistente);
  setPalette(fondo);
  const QRect pagina(0, 0, 507, 200);
  const QColor& marron = ColorInstrucciones;
  const QColor& azul = ColorTitulo;

  // Page 1: the two file buttons and the labels that will hold the chosen paths.
  Draw3D1 = PanelAsistente(this, "Draw3D1", pagina);
  LTexto11 = EtiquetaAsistente(Draw3D1, "LTexto11", QStringLiteral("Seleccione los horarios que quiere combinar"),
                               QRect(16, 14, 475, 24));
  Negrita(LTexto11, marron, 11);
  LTexto12 =
      EtiquetaAsistente(Draw3D1, "LTexto12",
                        QStringLiteral("Los dos horarios deben proceder de una edición reciente del programa. Un "
                                       "horario más antiguo puede abrirse y guardarse de nuevo con esta edición "
                                       "antes de combinarlo."),
                        QRect(16, 44, 475, 50), true);
  BHorario1 = BotonAsistente(Draw3D1, "BHorario1", QStringLiteral("&Horario &1"), QRect(16, 106, 100, 28));
  BHorario2 = BotonAsistente(Draw3D1, "BHorario2", QStringLiteral("&Horario &2"), QRect(16, 148, 100, 28));
  // These labels keep the full path; Ruta reads it back for checking and merging.
  LHorario11 = EtiquetaAsistente(Draw3D1, "LHorario11", QString(), QRect(128, 106, 363, 28));
  LHorario12 = EtiquetaAsistente(Draw3D1, "LHorario12", QString(), QRect(128, 148, 363, 28));

  // Page 2: hour counts and editable start hours for each schedule, plus the combined start and
  // end.
  Draw3D2 = PanelAsistente(this, "Draw3D2", pagina);
  LTexto21 =
      EtiquetaAsistente(Draw3D2, "LTexto21",
                        QStringLiteral("Compruebe o modifique las horas de comienzo. Tenga en cuenta que se perderán  "
                                       "las horas por encima de la nº 20."),
                        QRect(16, 8, 475, 36), true);
  LTexto22 =
      EtiquetaAsistente(Draw3D2, "LTexto22",
                        QStringLiteral("Si coinciden conexiones en los dos horarios, se cambiarán los números de las "
                                       "del segundo ."),
                        QRect(16, 46, 475, 34), true);
  LHorario = EtiquetaAsistente(Draw3D2, "LHorario", QStringLiteral("Horario"), QRect(16, 86, 200, 18));
  LHoras = EtiquetaAsistente(Draw3D2, "LHoras", QStringLiteral("Horas"), QRect(222, 86, 56, 18));
  LComienzo = EtiquetaAsistente(Draw3D2, "LComienzo", QStringLiteral("Comienzo"), QRect(284, 86, 74, 18));
  for (QLabel* l : {LHorario, LHoras, LComienzo}) Negrita(l, azul);
  LHorario21 = EtiquetaAsistente(Draw3D2, "LHorario21", QString(), QRect(16, 108, 200, 22));
  LHorario22 = EtiquetaAsistente(Draw3D2, "LHorario22", QString(), QRect(16, 136, 200, 22));
  LnHoras1 = EtiquetaAsistente(Draw3D2, "LnHoras1", QString(), QRect(222, 108, 56, 22));
  LnHoras2 = EtiquetaAsistente(Draw3D2, "LnHoras2", QString(), QRect(222, 136, 56, 22));
  // Start hour of the first schedule; its edits go through EdComChange.
  EdCom1 = new QLineEdit(Draw3D2);
  EdCom1->setObjectName(QStringLiteral("EdCom1"));
  EdCom1->setGeometry(284, 108, 50, 22);
  EdCom2 = new QLineEdit(Draw3D2);
  EdCom2->setObjectName(QStringLiteral("EdCom2"));
  EdCom2->setGeometry(284, 136, 50, 22);
  LHorComb = EtiquetaAsistente(Draw3D2, "LHorComb", QStringLiteral("Horario combinado"), QRect(368, 86, 135, 18));
  Negrita(LHorComb, azul);
  LComienzoHorComb =
      EtiquetaAsistente(Draw3D2, "LComienzoHorComb", QStringLiteral("Comienzo"), QRect(368, 110, 66, 18));
  LFinalHorComb = EtiquetaAsistente(Draw3D2, "LFinalHorComb", QStringLiteral("Final"), QRect(440, 110, 60, 18));
  LComHor = EtiquetaAsistente(Draw3D2, "LComHor", QString(), QRect(368, 132, 66, 22));
  LFinHor = EtiquetaAsistente(Draw3D2, "LFinHor", QString(), QRect(440, 132, 60, 22));

  // Page 3 shows only a busy text while the merge runs.
  Draw3D3 = PanelAsistente(this, "Draw3D3", pagina);
  LTexto3 = EtiquetaAsistente(Draw3D3, "LTexto3", QStringLiteral("Combinando horarios"), QRect(0, 70, 507, 50));
  LTexto3->setAlignment(Qt::AlignCenter);
  Negrita(LTexto3, marron, 20);

  Draw3Dbajo = PanelAsistente(this, "Draw3Dbajo", QRect(0, 200, 507, 44));
  LTitulo = EtiquetaAsistente(Draw3Dbajo, "LTitulo", windowTitle(), QRect(8, 2, 190, 40), true);
  Negrita(LTitulo, azul);
  BAnterior = BotonAsistente(Draw3Dbajo, "BAnterior", QStringLiteral("&Anterior"), QRect(211, 9, 70, 26));
  BSiguiente = BotonAsistente(Draw3Dbajo, "BSiguiente", QStringLiteral("&Siguiente"), QRect(285, 9, 70, 26));
  BAyuda = BotonAsistente(Draw3Dbajo, "BAyuda", QStringLiteral("A&yuda"), QRect(359, 9, 70, 26));
  BCerrar = BotonAsistente(Draw3Dbajo, "BCerrar", QStringLiteral("&Cerrar"), QRect(433, 9, 70, 26));

  // Both file buttons share one handler, which tells them apart by the widget passed in.
  connect(BHorario1, &QPushButton::clicked, this, [this] { BHorario1Click(BHorario1); });
  connect(BHorario2, &QPushButton::clicked, this, [this] { BHorario1Click(BHorario2); });
  connect(EdCom1, &QLineEdit::textChanged, this, [this] { EdComChange(EdCom1); });
  connect(EdCom2, &QLineEdit::textChanged, this, [this] { EdComChange(EdCom2); });
  connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BSiguienteClick);
  connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BAnteriorClick);
  connect(BAyuda, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BAyudaClick);
  platform::setHelpContext(this, 10004);
  platform::makeHelpButton(BAyuda);
  connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BCerrarClick);

  // Centred on the screen.
  if (const QScreen* pantalla = QGuiApplication::primaryScreen())
    move(pantalla->availableGeometry().center() - rect().center());
  // The wizard always opens on page 1.
  PasoAsistente = 1;
  MostrarPaso();
}

// The label's text is the path; it is empty while no file has been chosen.
std::string TFormAsistenteFundirHorarios::Ruta(const QLabel* etiqueta) const { return etiqueta->text().toStdString(); }

// Page visibility follows PasoAsistente. Each time step 2 is entered both files are checked again,
// and entering step 3 runs the merge and ends the dialog.
void TFormAsistenteFundirHorarios::MostrarPaso() {
  Draw3D1->setVisible(PasoAsistente == 1);
  Draw3D2->setVisible(PasoAsistente == 2);
  Draw3D3->setVisible(PasoAsistente == 3);
  if (PasoAsistente == 2) {
    LHorario21->setText(QString::fromStdString(platform::fileNameOf(Ruta(LHorario11))));
    LHorario22->setText(QString::fromStdString(platform::fileNameOf(Ruta(LHorario12))));
    // A refused file has said why; the wizard then closes.
    const bool aceptados = Fusion.ProbarHorarios(Ruta(LHorario11), Ruta(LHorario12));
    LnHoras1->setText(QString::number(Fusion.HorasHorario1));
    LnHoras2->setText(QString::number(Fusion.HorasHorario2));
    {
      // Blocking signals keeps these setText calls from running EdComChange, so the starts Fusion
      // chose are not fed back through the handler.
      const QSignalBlocker b1(EdCom1), b2(EdCom2);
      EdCom1->setText(QString::number(Fusion.ComienzoHorario1));
      EdCom2->setText(QString::number(Fusion.ComienzoHorario2));
    }
    MostrarCombinado();
    // The fields are filled first, then the dialog ends with result 0.
    if (!aceptados) done(0);
  } else if (PasoAsistente == 3) {
    auto& ui = platform::ui();
    ui.setBusyCursor(true);
    // Repainting now gets the busy text onto the screen before the merge holds the event loop.
    LTexto3->repaint();
    // Tag stays 1 only when FundirHorarios returns 1; the dialog result equals Tag, and
    // CombinarHorarios reads Tag afterwards.
    Tag = 1;
    if (Fusion.FundirHorarios(Ruta(LHorario11), Ruta(LHorario12)) != 1) Tag = 0;
    ui.setBusyCursor(false);
    done(Tag);
  }
}

void TFormAsistenteFundirHorarios::MostrarCombinado() {
  LComHor->setText(QString::number(Fusion.ComienzoCombinado));
  LFinHor->setText(QString::number(Fusion.FinalCombinado));
}

// A cancelled or empty choice leaves the label as it was; the full path is also set as the
// tooltip.
void TFormAsistenteFundirHorarios::BHorario1Click(QPushButton* sender) {
  platform::FileDialogRequest pedido;
  pedido.title = "Seleccionar archivo";
  pedido.folder = shell::UltimoDirectorio;
  pedido.filter = "Archivos Vantel (*.dat)|*.dat";
  pedido.defaultExtension = "dat";
  const std::optional<std::string> elegido = platform::ui().fileDialog(pedido);
  if (!elegido || elegido->empty()) return;
  // Any sender other than BHorario2 fills the first label.
  QLabel* destino = sender == BHorario2 ? LHorario12 : LHorario11;
  destino->setText(QString::fromStdString(*elegido));
  destino->setToolTip(destino->text());
}

// Text that is not a number (for example an empty field while typing) keeps the stored start. A
// zero or negative number puts the stored start back with signals blocked, so typing "-3" over 5
// shows "5" again without re-entering. In every case the combined hours are recomputed.
void TFormAsistenteFundirHorarios::EdComChange(QLineEdit* sender) {
  int& comienzo = sender == EdCom2 ? Fusion.ComienzoHorario2 : Fusion.ComienzoHorario1;
  bool numero = false;
  const int valor = sender->text().trimmed().toInt(&numero);
  if (numero) {
    if (valor <= 0) {
      const QSignalBlocker bloqueo(sender);
      sender->setText(QString::number(comienzo));
    } else {
      comienzo = valor;
    }
  }
  Fusion.CalcularCombinado();
  MostrarCombinado();
}

// Steps are clamped to 1..3; stepping onto 3 starts the merge through MostrarPaso.
void TFormAsistenteFundirHorarios::BSiguienteClick() {
  if (PasoAsistente >= 3) return;
  ++PasoAsistente;
  MostrarPaso();
}

void TFormAsistenteFundirHorarios::BAnteriorClick() {
  if (PasoAsistente <= 1) return;
  --PasoAsistente;
  MostrarPaso();
}

// Closing returns Tag, so closing after a successful merge still reports it.
void TFormAsistenteFundirHorarios::BCerrarClick() { done(Tag); }

void CombinarHorarios(shell::TVentanaPrincipal& ventana) {
  // Stops when the user cancels or the save fails.
  if (shell::CambiosSinGuardar() && !ventana.PreguntarGuardar(true)) return;
  // Read before the windows are closed and the working tables recreated, so they can be restored
  // if nothing is merged.
  const bool habiaDocumento = shell::HorarioCargado && shell::MarcoDatos;
  const bool habiaSolucion = ventana.MarcosSolucEnUso[0] != 0;
  shell::ValidacionActiva = 0;
  ventana.CerrarVentanas();
  shell::ValidacionActiva = 1;
  ventana.CrearTablasTrabajo();
  int tag = 0;
  {
    TFormAsistenteFundirHorarios asistente(&ventana);
    shell::TVentanaPrincipal::TraducirFormulario(&asistente);
    platform::execModal(asistente);
    tag = asistente.Tag;
  }
  // Only a merge that reported success replaces the document.
  if (tag == 1) {
    // The merged model is a new document that has not been saved.
    std::strncpy(shell::CabeceraActual, shell::MarcaFormato, shell::LongCabeceraActual - 1);
    // VersionHorario takes the character at index 8 of the format mark just copied into the
    // header.
    shell::VersionHorario = shell::MarcaFormato[8];
    shell::HorarioCargado = 1;
    shell::DocumentoNuevoSinGuardar();
    shell::FijarArchivoActual(platform::joinPath(shell::LeerCarpetaDatos(), "anonimo.dat"));
    shell::CubrirFormaDocumento();
    ventana.AbrirMarcoSoluc();
    ventana.ActualizarTitulo();
    ventana.MostrarConfiguracion();
    return;
  }
  // Nothing was merged and the model is as it was: the open document gets
  // its windows back; without one the window is at its start.
  if (habiaDocumento) {
    ventana.AbrirMarcoDatos(0);
    if (habiaSolucion) ventana.AbrirMarcoSoluc();
    return;
  }
  // Without a previous document the bar panels are hidden and the data menu is installed disabled.
  for (QWidget* panel : {ventana.PanelSBGuardar, ventana.PanelSBDatos, ventana.PanelSBSoluc})
    ventana.MostrarPanelBarra(panel, false);
  ventana.InstalarMenuDatos(false);
}

}  // namespace interchange
