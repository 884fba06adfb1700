/*
 * Runs the ten-step data-entry guide over the data-entry frame. A table of steps gives each one a
 * translation key, a default text, a frame tab (as a member pointer) and a help topic; MostrarPaso
 * shows the step's tab and hides the others through OcultarPestanasDatos. The tabs visible at
 * construction are saved and given back by MostrarPestanasDatos, which closeEvent calls once
 * unless it already ran. Tab visibility changes happen inside a LlenandoTablas guard, and the
 * window is dragged through an event filter on its background and labels.
 */
#include "dataentry/data_entry_guide.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>

#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "interchange/wizard_parts.h"
#include "platform/help.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/core/document_state.h"
#include "shell/main_window.h"

namespace interchange {

namespace {

using dataentry::TMarcoDatos;

// One step: its instruction (key of section AsistenteEntrarDatos and the
// Spanish default), the frame's tab it shows and its help topic.
struct TPasoGuia {
  const char* clave;
  const char* texto;
  // A member pointer, so the same table serves whichever frame the guide finds.
  QWidget* TMarcoDatos::*pestana;
  int ayuda;
};

// Teachers, groups and classrooms each appear twice (steps 2 and 8, 3 and 9, 4 and 10); the cross
// table, teacher-subject, preferences summary and comments tabs belong to no step.
const TPasoGuia Pasos[TFormAsistenteEntrarDatos::NumPasos] = {
    {"LTextoNomAsg", "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar.",
     &TMarcoDatos::TabNomAsg, 1032},
    {"LTextoProfes", "Complete la ficha de todos los profesores, incluyendo las preferencias.", &TMarcoDatos::TabProfes,
     1033},
    {"LTextoGrupos", "Complete la ficha de todos los grupos, incluyendo las preferencias.", &TMarcoDatos::TabGrupos,
     1034},
    {"LTextoAulas", "Complete la ficha de todas las aulas, incluyendo las preferencias.", &TMarcoDatos::TabAulas, 1035},
    {"LTextoDepart",
     "Escriba asignaturas de los departamentos. Consulte la ayuda para elegir entre las distintas vías posibles",
     &TMarcoDatos::TabDepart, 1036},
    {"LTextoAsig", "Escriba una línea para cada asignatura de cada grupo.", &TMarcoDatos::TabAsig, 1038},
    {"LTextoConex", "Revise las conexiones.", &TMarcoDatos::TabConex, 1040},
    {"LTextoProfes2", "Revise las horas de todos los profesores, comprobando las sumas.", &TMarcoDatos::TabProfes,
     1033},
    {"LTextoGrupos2", "Revise las horas de todos los grupos, comprobando las sumas.", &TMarcoDatos::TabGrupos, 1034},
    {"LTextoAulas2", "Revise las horas de todas las aulas, comprobando las sumas.", &TMarcoDatos::TabAulas, 1035},
};

// The eleven tabs of the frame, in their order.
QWidget* TMarcoDatos::*const Pestanas[] = {
    &TMarcoDatos::TabNomAsg, &TMarcoDatos::TabProfes,  &TMarcoDatos::TabGrupos, &TMarcoDatos::TabAulas,
    &TMarcoDatos::TabDepart, &TMarcoDatos::TabPGA,     &TMarcoDatos::TabAsig,   &TMarcoDatos::TabAsigProf,
    &TMarcoDatos::TabConex,  &TMarcoDatos::TabResPref, &TMarcoDatos::TabComent,
};

// The data module's record handlers rest while the tab buttons change.
class LlenandoTablas {
 public:
  // The previous flag is saved and restored in the destructor, so a nested guard leaves the outer
  // one's value in place.
  LlenandoTablas() : antes_(database::DataMod ? database::DataMod->LlenandoTablas : 0) {
    if (database::DataMod) database::DataMod->LlenandoTablas = 1;
  }
  ~LlenandoTablas() {
    if (database::DataMod) database::DataMod->LlenandoTablas = antes_;
  }
  // Copying is removed so the flag is restored exactly once.
  LlenandoTablas(const LlenandoTablas&) = delete;
  LlenandoTablas& operator=(const LlenandoTablas&) = delete;

 private:
  int antes_;
};

void FijarPestanaVisible(TMarcoDatos& marco, QWidget* pestana, bool visible) {
  // A tab not in the page control gives index -1 and is left alone.
  const int i = marco.PageControl->indexOf(pestana);
  if (i >= 0) marco.PageControl->setTabVisible(i, visible);
}

}  // namespace

TFormAsistenteEntrarDatos::TFormAsistenteEntrarDatos(shell::TVentanaPrincipal* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), ventana_(owner) {
  setObjectName(QStringLiteral("FormAsistenteEntrarDatos"));
  setWindowTitle(QStringLiteral("Asistente entrar datos"));
  // Closing deletes the window, so each guide opening makes a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(507, 58);

  Draw3D1 = PanelAsistente(this, "Draw3D1", rect());
  LTexto = EtiquetaAsistente(Draw3D1, "LTexto", QString(), QRect(4, 1, 500, 33), true);
  LTexto->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont arial = LTexto->font();
  arial.setFamily(QStringLiteral("Arial"));
  LTexto->setFont(arial);
  Negrita(LTexto, ColorInstrucciones);
  // The title in a smaller type, so that it fits beside the four buttons.
  LTitulo =
      EtiquetaAsistente(Draw3D1, "LTitulo", QStringLiteral("Asistente para entrada de datos"), QRect(6, 35, 217, 21));
  Negrita(LTitulo, ColorTitulo, 8);
  BAnterior = BotonAsistente(Draw3D1, "BAnterior", QStringLiteral("&Anterior"), QRect(227, 35, 66, 21));
  BSiguiente = BotonAsistente(Draw3D1, "BSiguiente", QStringLiteral("&Siguiente"), QRect(297, 35, 66, 21));
  BAyuda = BotonAsistente(Draw3D1, "BAyuda", QStringLiteral("A&yuda"), QRect(367, 35, 66, 21));
  BCerrar = BotonAsistente(Draw3D1, "BCerrar", QStringLiteral("&Cerrar"), QRect(437, 35, 66, 21));
  connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BSiguienteClick);
  connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BAnteriorClick);
  connect(BAyuda, &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BAyudaClick);
  platform::setHelpContext(this, 1003);
  platform::makeHelpButton(BAyuda);
  connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BCerrarClick);
  // Only the background and the two labels are filtered, so the buttons keep their own clicks.
  for (QWidget* w : {static_cast<QWidget*>(Draw3D1), static_cast<QWidget*>(LTexto), static_cast<QWidget*>(LTitulo)})
    w->installEventFilter(this);

  // Bottom right of the screen.
  const QRect pantalla = Pantalla();
  // The right edge ends 10 pixels from the screen's right, the top 150 pixels above its bottom.
  move(pantalla.left() + pantalla.width() - width() - 10, pantalla.top() + pantalla.height() - 150);

  // The tabs to give back on closing: those the frame shows now (the
  // general options may hide the cross table and the teacher-subject rows).
  marco_ = dataentry::MarcoDatos;
  // marco_ is a guarded pointer: if the frame goes away later, it reads null and tab handling is
  // skipped.
  if (marco_)
    for (QWidget* TMarcoDatos::*p : Pestanas) {
      QWidget* pestana = marco_.data()->*p;
      // The list is captured once, here; later changes to the frame's tabs are not picked up.
      if (marco_->PageControl->isTabVisible(marco_->PageControl->indexOf(pestana)))
        pestanasVisibles_.push_back(pestana);
    }
  PasoAsistente = 1;
  MostrarPaso();
}

QRect TFormAsistenteEntrarDatos::Pantalla() const {
  const QScreen* s = screen();
  // Without a screen an 800 by 600 area is assumed.
  return s ? s->geometry() : QRect(0, 0, 800, 600);
}

QWidget* TFormAsistenteEntrarDatos::PestanaPaso(const TMarcoDatos& marco, int paso) {
  if (paso < 1 || paso > NumPasos) return nullptr;
  return marco.*(Pasos[paso - 1].pestana);
}

void TFormAsistenteEntrarDatos::OcultarPestanasDatos(QWidget* visible) {
  if (!marco_) return;
  {
    // The guard ends before the main window changes layout, so only the tab changes run with the
    // handlers at rest.
    const LlenandoTablas llenando;
    for (QWidget* TMarcoDatos::*p : Pestanas) {
      QWidget* pestana = marco_.data()->*p;
      if (pestana != visible) FijarPestanaVisible(*marco_, pestana, false);
    }
  }
  if (!ventana_) return;
  ventana_->LayoutClick(QStringLiteral("SBLayout2"));
  ventana_->SpeedBarInicio->hide();
  ventana_->menuBar()->hide();
}

void TFormAsistenteEntrarDatos::MostrarPestanasDatos() {
  // Set first, so the close that follows does not restore a second time.
  restaurado_ = true;
  if (marco_) {
    const LlenandoTablas llenando;
    for (QWidget* pestana : pestanasVisibles_) FijarPestanaVisible(*marco_, pestana, true);
  }
  if (!ventana_) return;
  ventana_->LayoutClick(QStringLiteral("SBLayout1"));
  ventana_->SpeedBarInicio->show();
  ventana_->menuBar()->show();
  // The data menu goes back only when the frame still exists.
  if (marco_) ventana_->InstalarMenuDatos(true);
}

void TFormAsistenteEntrarDatos::MostrarPaso() {
  // Clamped so that a value set from outside still picks a valid step.
  PasoAsistente = std::clamp(PasoAsistente, 1, NumPasos);
  const TPasoGuia& paso = Pasos[PasoAsistente - 1];
  QWidget* pestana = marco_ ? marco_.data()->*paso.pestana : nullptr;
  if (pestana) {
    // The step's tab is shown and entered before the others hide, so that
    // hiding never moves the frame off its current tab.
    {
      const LlenandoTablas llenando;
      FijarPestanaVisible(*marco_, pestana, true);
    }
    // Done outside the guard, so the data module's handlers run when the tab is entered and the
    // tab left gets committed.
    marco_->PageControl->setCurrentWidget(pestana);
  }
  // A null tab (no frame) hides every tab.
  OcultarPestanasDatos(pestana);
  // The translated text lands in the shared message buffer, then is read as code page 1252.
  shell::TraducirTextoSeccion("AsistenteEntrarDatos", paso.clave, paso.texto, shell::TextoMensaje);
  LTexto->setText(platform::fromCp1252Buffer(shell::TextoMensaje));
  platform::setHelpContext(this, paso.ayuda);
}

void TFormAsistenteEntrarDatos::BSiguienteClick() {
  // At the last step the button does nothing; BAnteriorClick likewise stops at step 1.
  if (PasoAsistente >= NumPasos) return;
  ++PasoAsistente;
  MostrarPaso();
}

void TFormAsistenteEntrarDatos::BAnteriorClick() {
  if (PasoAsistente <= 1) return;
  --PasoAsistente;
  MostrarPaso();
}

void TFormAsistenteEntrarDatos::BCerrarClick() {
  if (ventana_) ventana_->ActualizarTitulo();
  close();
}

void TFormAsistenteEntrarDatos::closeEvent(QCloseEvent* evento) {
  // However the guide goes, the main window gets its menu and tabs back.
  if (!restaurado_) MostrarPestanasDatos();
  evento->accept();
}

void TFormAsistenteEntrarDatos::Draw3D1MouseDown(int X, int Y) {
  XPulsado = X;
  YPulsado = Y;
}

void TFormAsistenteEntrarDatos::Draw3D1MouseUp(int X, int Y) {
  // The release's offset from the press moves the window: press at (100, 100), release at (130,
  // 90) moves it 30 right and 10 up.
  QPoint p = pos() + QPoint(X - XPulsado, Y - YPulsado);
  const QRect pantalla = Pantalla();
  // Top and left are fixed first, then right and bottom, so on a screen narrower than the window
  // the right and bottom edges win.
  if (p.y() < pantalla.top()) p.setY(pantalla.top());
  if (p.x() < pantalla.left()) p.setX(pantalla.left());
  if (p.x() + width() > pantalla.left() + pantalla.width()) p.setX(pantalla.left() + pantalla.width() - width());
  if (p.y() + height() > pantalla.top() + pantalla.height()) p.setY(pantalla.top() + pantalla.height() - height());
  move(p);
}

bool TFormAsistenteEntrarDatos::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonRelease) {
    const auto* raton = static_cast<QMouseEvent*>(evento);
    // Only the left button is taken; other buttons pass to the normal handling.
    if (raton->button() == Qt::LeftButton) {
      const QPoint g = raton->globalPosition().toPoint();
      if (evento->type() == QEvent::MouseButtonPress)
        Draw3D1MouseDown(g.x(), g.y());
      else
        Draw3D1MouseUp(g.x(), g.y());
      // The event is consumed, so the panel and labels never see the left button.
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

void AsistenteEntrarDatos(shell::TVentanaPrincipal& ventana, bool nuevoHorario) {
  // A new document is made when asked for or when no frame exists yet.
  if (nuevoHorario || !shell::MarcoDatos) ventana.FileNew();
  // A new document the user did not let go ahead leaves nothing to guide.
  if (!shell::HorarioCargado || !dataentry::MarcoDatos) return;
  auto* guia = new TFormAsistenteEntrarDatos(&ventana);
  // Translated before it is first shown.
  shell::TVentanaPrincipal::TraducirFormulario(guia);
  guia->show();
}

}  // namespace interchange
