#pragma once
// The cloud dialog: lists the school's timetables on the cloud server, and
// saves the open timetable there (Tag 1) or opens one from there (Tag 2);
// in both modes it deletes an archive on request. Each action opens its own
// FTP connection and closes it at its end.

#include <QDialog>
#include <memory>

#include "interchange/core/connection_settings.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace interchange {

class TConexionNube;

class TFormNube : public QDialog {
  Q_OBJECT
 public:
  // Reads the centre identifier, tests the cloud host, proposes the open
  // document's name and lists the school's folder.
  explicit TFormNube(QWidget* owner = nullptr);
  ~TFormNube() override;

  // Shows the dialog modally; a dialog whose creation failed (after saying
  // why) is not shown and gives Rejected.
  int Ejecutar();
  bool CreacionFallida() const { return creacionFallida_; }

  // 1 save, 2 open.
  int Tag = 0;

  // Fills the grid from a fresh listing of the school's folder.
  void LlenarListaNube();
  void SGClick(int fila);
  void BOKClick();
  void BBorrarClick();

  QTableWidget* SG = nullptr;
  QLabel* LNombre = nullptr;
  QLineEdit* EdNombre = nullptr;
  QPushButton* BBorrar = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancel = nullptr;

 protected:
  void done(int resultado) override;

 private:
  void FormCreate();
  void Guardar();
  void Abrir();
  void FormClose();

  TAjustesConexion ajustes_;
  std::unique_ptr<TConexionNube> conexion_;
  bool creacionFallida_ = false;
};

// The main window's commands "Salvar horario en la nube..." and "Abrir
// horario desde la nube..." (the latter first offers to save a modified
// document to the cloud).
void SalvarHorarioEnNube(QWidget* owner);
void AbrirHorarioDesdeNube(QWidget* owner);

}  // namespace interchange
