#pragma once
// The preferences editor: the side panel in which the user sees and edits
// the conditions of the data-entry frame's current row, in up to four
// panels (session line, teacher, group, room), each a grid of hours by days
// and a preference text. Changes go straight into the in-memory records;
// the rules are in editors/core/preference_editing.h.

#include <QString>
#include <QTableWidget>
#include <QWidget>

#include "editors/core/preference_editing.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;

namespace platform {
class DbLookupDialog;
}

namespace editors {

// One panel's grid: row r and column c (from 0) show hour r and the half
// column c of the days (two per day). Typed keys go to the form.
class TRejillaPref : public QTableWidget {
  Q_OBJECT
 public:
  TRejillaPref(int panel, QWidget* padre);
  const int Panel;
  // Shows a grid of 280 characters with their colours.
  void Mostrar(const char* cuadro);
  // The data row and column of the cursor.
  int FilaActual() const { return currentRow(); }
  int ColumnaActual() const { return currentColumn(); }

 signals:
  void Tecla(int panel, char tecla);
  void Intro(int panel);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The legend of the cell characters and their colours: its first 82 pixels
// show the characters of every panel, the rest up to 186 the room digits.
class TLeyendaPref : public QWidget {
  Q_OBJECT
 public:
  explicit TLeyendaPref(QWidget* padre = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The form's caption as translated when it was made: the start of every
// title.
extern QString TituloPref;

class TFormPref : public QWidget {
  Q_OBJECT
 public:
  explicit TFormPref(QWidget* dueno = nullptr);
  ~TFormPref() override;

  TEditorPref Editor;

  void FormCreate();
  // Lays the grids out for the time grid; the text fields and "Asistente"
  // show only while preferences are typed as text.
  void AjustarTablas();
  void FormActivate();
  void FormDeactivate();
  // Rebuilds the panels from the context loaded into Editor, then counts.
  void CargarPreferencias();
  void Recontar();

  // Focus handlers of the grids and text fields.
  void gridPrefEnter(int panel);
  void gridPrefExit(int panel);
  void EditPrefEnter(int panel);
  void EditPrefExit();
  // A key typed into the current cell of a panel's grid (not Enter): the
  // cell takes it, is stored, and the cursor moves on unless it was a space.
  void TeclaCelda(int panel, char tecla);
  // Enter in a grid: the cursor moves to the next cell.
  void IntroCelda(int panel);

  void BCortarClick();
  void BCopiarClick();
  void BPegarClick();
  void BPegarEnClick();
  void BAsistenteClick();

  // The text of a panel's field as stored (CR LF between lines, code page
  // 1252), and the field showing a stored text.
  std::string TextoCampo(int panel) const;
  void MostrarTextoCampo(int panel, const std::string& texto);

  QToolButton* BCortar = nullptr;
  QToolButton* BCopiar = nullptr;
  QToolButton* BPegar = nullptr;
  QToolButton* BPegarEn = nullptr;
  QToolButton* BAsistente = nullptr;
  TLeyendaPref* ImagePref = nullptr;
  QScrollArea* ScrollPaneles = nullptr;
  QFrame* Paneles[NumPanelesPref] = {};
  TRejillaPref* Rejillas[NumPanelesPref] = {};  // gridPref, gridPrefProf, gridPrefGrup, gridPrefAula
  QPlainTextEdit* Campos[NumPanelesPref] = {};  // EditPref, EditPrefProf, EditPrefGrup, EditPrefAula
  QLabel* Titulos[NumPanelesPref] = {};         // LAsig, LProf, LGrup, LAula
  QLabel* Recuentos[NumPanelesPref] = {};       // stRecuento, stRecuentoProf, ...
  platform::DbLookupDialog* wwLookupDialogProfes = nullptr;
  platform::DbLookupDialog* wwLookupDialogGrupos = nullptr;
  platform::DbLookupDialog* wwLookupDialogAulas = nullptr;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void MostrarRejillas();
  void ColorearEtiquetas(int panelActivo);
  void LimitarCampo(int panel);
  bool guardandoCampo_ = false;
};

// The editor, created on first use (owned by the main window when there is
// one), translated and docked in its information panel; kept in
// shell::FormPref. Null when it does not exist yet and crear is false.
TFormPref* PanelPreferencias(bool crear = true);

}  // namespace editors
