#pragma once
// The preference assistant: a small modal dialog that composes items of a
// preference text from a kind, an hour range and a choice of days. The
// preferences editor puts the text of the panel it serves into the sample
// field, shows the dialog and, on OK, takes the sample back.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace editors {

struct TEleccionAsistente;

class TFormPrefAsist : public QDialog {
  Q_OBJECT
 public:
  explicit TFormPrefAsist(QWidget* dueno = nullptr);

  void FormCreate();
  void CBTodosDiasClick();
  void CBNumDiasClick();
  void CBLunesClick(QCheckBox* dia);
  void BAnadirClick();
  void BBorrarClick();

  // The sample (code page 1252, lines separated by CR LF as stored).
  std::string Muestra() const;
  void FijarMuestra(const std::string& texto);
  // The selected kind (0..5), -1 none; selecting -1 clears the kinds.
  int TipoElegido() const;
  void ElegirTipo(int indice);

  QGroupBox* RGTipo = nullptr;
  QRadioButton* ItemsTipo[6] = {};
  QLineEdit* EdDesde = nullptr;
  QLineEdit* EdHasta = nullptr;
  QCheckBox* CBTodosDias = nullptr;
  QCheckBox* CBLunes = nullptr;
  QCheckBox* CBMartes = nullptr;
  QCheckBox* CBMierc = nullptr;
  QCheckBox* CBJueves = nullptr;
  QCheckBox* CBViernes = nullptr;
  QCheckBox* CBSabado = nullptr;
  QCheckBox* CBDomingo = nullptr;
  QCheckBox* CBNumDias = nullptr;
  QLineEdit* EdNumDias = nullptr;
  QPlainTextEdit* EdMuestra = nullptr;
  QPushButton* BAnadir = nullptr;
  QPushButton* BBorrar = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancelar = nullptr;

 protected:
  // Esc empties the sample (the "Borrar" button is the cancel key) and the
  // dialog stays open.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QCheckBox* Dia(int d) const;
  TEleccionAsistente Eleccion() const;
};

}  // namespace editors
