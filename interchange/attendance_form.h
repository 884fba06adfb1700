#pragma once
// The attendance-service export form: the teachers of the working table
// with export marks, the course year, whether the service erases what it
// holds first, and the button that runs the export.

#include <QDialog>
#include <memory>

#include "interchange/core/attendance_export.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace interchange {

class TModeloProfes;

class TFormExportarZelmoControl : public QDialog {
  Q_OBJECT
 public:
  explicit TFormExportarZelmoControl(QWidget* owner = nullptr);
  ~TFormExportarZelmoControl() override;

  int Ejecutar();

  void BMarcarTodosClick();
  void BDesmarcarTodosClick();
  void BExportarClick();
  // A click on a teacher's mark toggles it (row of the grid).
  void TProfesCheckChange(int fila);

  QPushButton* BMarcarTodos = nullptr;
  QPushButton* BDesmarcarTodos = nullptr;
  QTableView* gridProfes = nullptr;
  QLabel* LabCurso = nullptr;
  QLineEdit* EdCurso = nullptr;
  QCheckBox* CBBorrarAntiguo = nullptr;
  QPushButton* BExportar = nullptr;
  QPushButton* BCancelar = nullptr;

  // The teachers and subject lines read from the working tables.
  const std::vector<TProfesorAsistencia>& Profesores() const { return profesores_; }

 private:
  void FormCreate();
  void TitulosColumnas();

  std::vector<TProfesorAsistencia> profesores_;
  std::vector<TAsigAsistencia> asigs_;
  TModeloProfes* modelo_ = nullptr;
};

// The main window's command "Exportar a &ZelmoControl".
void ExportarZelmoControl(QWidget* owner);

}  // namespace interchange
