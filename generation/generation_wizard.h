#pragma once
// The generation wizard TFormAsistenteGenerar ("Asistente para generar
// horarios"): page 1 chooses what to place or move, page 2 how hard to try
// (a preset of the generation dialog's settings); the third Siguiente starts
// the run with LanzarGeneracion, whose dialog takes the wizard's choices
// (TFormGenerar::AplicarAsistente) while the main window's
// AsistenteGenerarAbierto is set, and the wizard closes when that dialog has
// closed.

#include <QDialog>
#include <array>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace generation {

class TFormAsistenteGenerar : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAsistenteGenerar(QWidget* owner = nullptr);
  ~TFormAsistenteGenerar() override;

  // 1 from the menu, 2 to place the current session, 3 to move it.
  int Tag = 1;

  void FormActivate();
  void BAnteriorClick();
  void BSiguienteClick();
  void BCerrarClick();
  // Shows the current page or, on page 3, starts the run.
  void MostrarPaso();

  int Pagina() const { return pagina_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QRadioButton* Boton(QWidget* panel, const char* nombre, const char* texto);
  // Checks otro when the button checked on a page is disabled.
  void ElegirHabilitado(QWidget* pagina, QRadioButton* otro);

  QWidget* Draw3D1 = nullptr;
  QWidget* Draw3D2 = nullptr;
  QWidget* Draw3Dbajo = nullptr;
  QRadioButton *RBPonerTodas = nullptr, *RBPonerNoColocadas = nullptr, *RBPonerEditada = nullptr,
               *RBPonerActual = nullptr, *RBMoverNoCondic = nullptr, *RBMoverMarcadas = nullptr,
               *RBMoverEditada = nullptr, *RBMoverActual = nullptr;
  QRadioButton *RBPrueba = nullptr, *RBMedia1 = nullptr, *RBMedia2 = nullptr, *RBAlta = nullptr;
  QCheckBox* CBMostrarCambios = nullptr;
  QPushButton *BAnterior = nullptr, *BSiguiente = nullptr, *BAyuda = nullptr, *BCerrar = nullptr;
  // The untranslated captions of RBPonerNoColocadas .. RBMoverActual, from
  // which page 1 builds the captions that carry a count or a session.
  std::array<QString, 7> titulosBase_;
  int pagina_ = 1;
};

// The wizard while it exists (null otherwise).
extern TFormAsistenteGenerar* FormAsistenteGenerar;

}  // namespace generation
