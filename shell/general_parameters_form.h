#pragma once
// The general parameters dialog: the shape of the week grid, the cuts, the
// daily limits, the options, the two time frames and each frame's period
// table and cell codes. Its rules are in shell/core/general_parameters.h.

#include <QDialog>

#include "shell/core/general_parameters.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QLabel;

namespace shell {

class TVentanaPrincipal;

class TFormParaGen : public QDialog {
  Q_OBJECT
 public:
  explicit TFormParaGen(QWidget* owner = nullptr);

  // Shows the dialog modally again and again while it answers retry, with
  // the values it holds; returns the last result (OK 1, Cancel 2).
  int Ejecutar();

  void BOKClick();
  void CBUsarBandasClick();
  // Half hours switched on or off: each hour of the tables splits into two
  // halves of its own time, or takes its second half back (PartirHoras).
  void CBMediasHorasClick();
  void BEstructHorClick();
  // The day and column labels of both frame pages from the language file.
  void MostrarEtiquetas();

  QSpinBox* EdDias = nullptr;
  QSpinBox* EdHoras = nullptr;
  QSpinBox* EdCorte[6] = {};
  QSpinBox* EdMaxHoras = nullptr;
  QSpinBox* EdMinHoras = nullptr;
  QCheckBox* CBMediasHoras = nullptr;
  QCheckBox* CBPrGrAs = nullptr;
  QCheckBox* CBProfIndet = nullptr;
  QCheckBox* CBAulaIndet = nullptr;
  QCheckBox* CBAulasAlter = nullptr;
  QCheckBox* CBConexFlex = nullptr;
  QCheckBox* CBMacrosPref = nullptr;
  QCheckBox* CBNoNuevosNomasgProfGrupAula = nullptr;
  QCheckBox* CBUsarBandas = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TSMarco0 = nullptr;
  QWidget* TSMarco1 = nullptr;
  QTableWidget* OvcTableHoras[2] = {};      // OvcTableHoras, OvcTableHoras2
  QTableWidget* OvcTableDiasHoras[2] = {};  // OvcTableDiasHoras, OvcTableDiasHoras2
  QPushButton* BOK = nullptr;
  QPushButton* BCancelar = nullptr;
  QPushButton* BEstructHor = nullptr;

 private:
  void FormCreate();
  void LlenarTablas();
  void MostrarMarco1();
  // The number of hours changed: the tables show the rows of the shape
  // being edited, new hours continuing the day.
  void EdHorasChange();

  // What the dialog edits; nothing reaches the document before OK passes
  // every check.
  TEntradasParametros entradas_;
  int horasMostradas_ = 0;  // the most hours the tables have shown
};

// The menu command and the new-document seam: the dialog translated, shown
// while it answers retry; returns its last result.
int MostrarParametrosGenerales(TVentanaPrincipal& ventana);
// Plugs the dialog into the main window's "Nuevo horario".
void InstalarParametrosGenerales();

}  // namespace shell
