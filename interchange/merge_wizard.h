#pragma once
// The merge wizard "Asistente para combinar horarios": page 1 chooses the
// two timetables, page 2 shows their hours and lets the user move the hour
// at which each begins in the combined day, page 3 merges them into the
// model. The main window's command "Combinar horarios" runs it.

#include <QDialog>
#include <string>

#include "interchange/core/timetable_merge.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {
class TVentanaPrincipal;
}

namespace interchange {

class TFormAsistenteFundirHorarios : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAsistenteFundirHorarios(QWidget* owner = nullptr);

  // Shows the page of PasoAsistente: page 2 probes both files (a refused
  // file closes the wizard), page 3 merges them and closes the wizard.
  void MostrarPaso();

  void BHorario1Click(QPushButton* sender);
  void EdComChange(QLineEdit* sender);
  void BSiguienteClick();
  void BAnteriorClick();
  void BCerrarClick();
  void BAyudaClick() {}

  int PasoAsistente = 1;
  // 1 when both timetables were merged into the model, else 0.
  int Tag = 0;
  // Hours, starts, the combined day and the merge itself.
  TFusionHorarios Fusion;

  QFrame* Draw3D1 = nullptr;
  QFrame* Draw3D2 = nullptr;
  QFrame* Draw3D3 = nullptr;
  QFrame* Draw3Dbajo = nullptr;
  QLabel* LTitulo = nullptr;
  QPushButton* BAnterior = nullptr;
  QPushButton* BSiguiente = nullptr;
  QPushButton* BAyuda = nullptr;
  QPushButton* BCerrar = nullptr;
  // Page 1.
  QLabel* LTexto11 = nullptr;
  QLabel* LTexto12 = nullptr;
  QPushButton* BHorario1 = nullptr;
  QPushButton* BHorario2 = nullptr;
  QLabel* LHorario11 = nullptr;  // the chosen paths
  QLabel* LHorario12 = nullptr;
  // Page 2.
  QLabel* LTexto21 = nullptr;
  QLabel* LTexto22 = nullptr;
  QLabel* LHorario = nullptr;
  QLabel* LHoras = nullptr;
  QLabel* LComienzo = nullptr;
  QLabel* LHorario21 = nullptr;
  QLabel* LHorario22 = nullptr;
  QLabel* LnHoras1 = nullptr;
  QLabel* LnHoras2 = nullptr;
  QLineEdit* EdCom1 = nullptr;
  QLineEdit* EdCom2 = nullptr;
  QLabel* LHorComb = nullptr;
  QLabel* LComienzoHorComb = nullptr;
  QLabel* LFinalHorComb = nullptr;
  QLabel* LComHor = nullptr;
  QLabel* LFinHor = nullptr;
  // Page 3.
  QLabel* LTexto3 = nullptr;

 private:
  void MostrarCombinado();
  std::string Ruta(const QLabel* etiqueta) const;
};

// The main window's command "Combinar horarios": asks to save a modified
// document, closes the document's windows, runs the wizard and takes the
// merged model as the new unnamed document "anonimo.dat". When nothing was
// merged the document that was open stays, with its windows.
void CombinarHorarios(shell::TVentanaPrincipal& ventana);

}  // namespace interchange
