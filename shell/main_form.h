#pragma once
// The main window of Vantel.

#include <QMainWindow>

class QLabel;
class QProgressBar;

namespace platform {
class QtUiServices;
}

namespace shell {

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Replaces the caption of a form and the texts of its components from the
  // language file, by component name.
  static void TraducirFormulario(QWidget* formulario);
  static void MemoriaInsuficiente(const char* donde);

  // Working tables (database/core/working_tables.h, database/core/error_table.h).
  void CrearTablasTrabajo();
  void CrearTablaAsig();
  void VaciarErrores();

  // Document and settings files (shell/core/document_file.h,
  // shell/core/document_reader.h, shell/core/settings_file.h).
  int GuardarHorario(const char* ruta);
  int LeerHorario(const char* ruta);
  int LeerHorarioActual(const char* ruta);
  void LeerConfiguracion(int modo);
  void GuardarConfiguracion(int modo);

  QLabel* PanelEstado(int panel) const;
  QProgressBar* OvcMeter1 = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void FormActivate();
  QList<QLabel*> panelesEstado_;
  platform::QtUiServices* ui_ = nullptr;
  bool activado_ = false;
};

// The main window, once created.
extern TMainForm* MainForm;

}  // namespace shell
