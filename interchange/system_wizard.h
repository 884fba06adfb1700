#pragma once
// What the import and export wizards share: page 1 lists the
// administration systems, page 2 either ends at once for an entry the main
// program handles itself, or starts the system's converter as a process and
// waits, polling the ini file with a timer, until the converter answers.
// A converter that has no command or cannot be started is named in a
// message and the wizard goes back to page 1.

#include <QDialog>
#include <string>

#include "interchange/core/converter_systems.h"

class QFrame;
class QLabel;
class QProcess;
class QPushButton;
class QRadioButton;
class QTimer;

namespace platform {
class RadioGroup;
}

namespace interchange {

// The folder where the converters of this system lie; the main program's
// own folder when empty (tests point it at the build folder).
extern std::string CarpetaTransformadores;

class TAsistenteSistemas : public QDialog {
  Q_OBJECT
 public:
  // importar: the import wizard (the converter exports from the
  // administration system, "exportar"), else the export wizard.
  TAsistenteSistemas(bool importar, QWidget* owner);
  ~TAsistenteSistemas() override;

  // Shows the page of PasoAsistente; page 2 performs the run.
  void MostrarPaso();
  // Starts the converter programa; 1 when its process started, else 0 after
  // saying why.
  int EjecutarTransformador(const std::string& programa);

  void BSiguienteClick();
  void BAnteriorClick();
  virtual void BCerrarClick();
  // Esc and the window's close box close the wizard as its close button
  // does.
  void reject() override;
  void BAyudaClick() {}

  // True while page 2 waits for a converter's answer.
  bool Esperando() const;

  int PasoAsistente = 1;
  int AsistenteCancelado = 0;
  QProcess* ProcesoTransformador = nullptr;

  QLabel* LTexto11 = nullptr;
  platform::RadioGroup* RadioGroup1 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QFrame* Draw3Dbajo = nullptr;
  QLabel* LTitulo = nullptr;
  QPushButton* BAnterior = nullptr;
  QPushButton* BSiguiente = nullptr;
  QPushButton* BAyuda = nullptr;
  QPushButton* BCerrar = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Page 2 of each wizard: false when the wizard has closed or gone back.
  virtual bool PrepararPagina2(int elegido) = 0;
  const std::vector<TSistemaGestion>& Lista() const;

 private:
  void TerminarTransformador();
  void Esperar();
  void ComprobarRespuesta();

  bool importar_;
  QTimer* espera_ = nullptr;
  bool cerrando_ = false;
};

}  // namespace interchange
