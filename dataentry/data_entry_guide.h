#pragma once
// The data-entry guide "Asistente para entrada de datos": a small window
// that stays on top of the main window and leads the user through entering
// a school's data in ten steps. Each step shows one instruction and leaves
// only the matching tab of the data-entry frame visible and active; while
// the guide is open the main window has no menu and no tool bar. The guide
// is modeless: the user works in the frame while it is shown. The main
// window's commands "Entrada de datos" open it. The guide's help context
// is the one of the step shown, and its Ayuda button opens that section.

#include <QList>
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace dataentry {
class TMarcoDatos;
}

namespace shell {
class TVentanaPrincipal;
}

namespace interchange {

class TFormAsistenteEntrarDatos : public QWidget {
  Q_OBJECT
 public:
  inline static constexpr int NumPasos = 10;

  // Placed at the bottom right of the screen, on step 1.
  explicit TFormAsistenteEntrarDatos(shell::TVentanaPrincipal* owner);

  // Leaves visible only the tab visible (none when null) of the data-entry
  // frame; the main window shows the data only, without its tool bar and
  // menu.
  void OcultarPestanasDatos(QWidget* visible = nullptr);
  // Gives the frame back the tabs it showed when the guide opened, the main
  // window its data-and-solution layout, tool bar and data menu.
  void MostrarPestanasDatos();
  // Shows the instruction and the tab of PasoAsistente. The tab is entered
  // as a click on it does: the tab left is committed first.
  void MostrarPaso();

  void BSiguienteClick();
  void BAnteriorClick();
  void BCerrarClick();
  void BAyudaClick() {}
  // Moving the window: the press and release positions (screen
  // coordinates) on the background or the texts; the window moves once, on
  // release, and stays whole on its screen.
  void Draw3D1MouseDown(int X, int Y);
  void Draw3D1MouseUp(int X, int Y);

  // The frame's tab that step paso (1..10) shows.
  static QWidget* PestanaPaso(const dataentry::TMarcoDatos& marco, int paso);

  int PasoAsistente = 1;
  int XPulsado = 0;
  int YPulsado = 0;

  QFrame* Draw3D1 = nullptr;
  QLabel* LTexto = nullptr;
  QLabel* LTitulo = nullptr;
  QPushButton* BAnterior = nullptr;
  QPushButton* BSiguiente = nullptr;
  QPushButton* BAyuda = nullptr;
  QPushButton* BCerrar = nullptr;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  QRect Pantalla() const;

  shell::TVentanaPrincipal* ventana_;
  // The frame whose tabs the guide hides, and the tabs it showed before.
  QPointer<dataentry::TMarcoDatos> marco_;
  QList<QWidget*> pestanasVisibles_;
  bool restaurado_ = false;
};

// The commands "Entrada de datos": the one of the start menu
// (nuevoHorario) first makes a new document, the one of the data menu only
// when no data-entry frame exists; then the guide opens over the document.
void AsistenteEntrarDatos(shell::TVentanaPrincipal& ventana, bool nuevoHorario);

}  // namespace interchange
