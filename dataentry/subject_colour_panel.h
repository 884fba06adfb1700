#pragma once
// The subject colour panel: a borderless side panel beside the subject
// names with a sample of the current subject's colours and the button that
// opens the colour picker for it.

#include <QWidget>

#include "editors/colour_sample.h"

class QFrame;
class QPushButton;

namespace platform {
class DbfCursor;
}

namespace editors {

class TFormColorNomAsg : public QWidget {
  Q_OBJECT
 public:
  explicit TFormColorNomAsg(QWidget* dueno = nullptr);
  ~TFormColorNomAsg() override;

  // Paints the samples from a subject-name row: a colour or style field
  // that is empty or no whole number leaves its sample as it was.
  void PintarFila(const platform::DbfCursor& fila);
  // The subject colour command: the picker over the data-entry frame's
  // current row; on OK the samples and the row take the values.
  void BColorAsigClick();

  QFrame* Panel1 = nullptr;
  TMuestrasColor Muestras;
  QPushButton* BColorAsig = nullptr;
};

// The panel, created on first use (owned by the main window when there is
// one) and docked in its information panel; kept in shell::FormColorNomAsg.
TFormColorNomAsg* PanelColorAsig();

}  // namespace editors
