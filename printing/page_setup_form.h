#pragma once
// The page set-up of the list reports ("Imprimir en "): sheet size and
// orientation, chosen before a list report is previewed. Every report opens
// it on A4 portrait; the dialog never remembers the last choice.

#include <QDialog>

class QPushButton;
class QToolButton;

namespace platform {
class RadioGroup;
class Report;
}  // namespace platform

namespace printing {

class TFormConfImp : public QDialog {
  Q_OBJECT
 public:
  explicit TFormConfImp(QWidget* owner = nullptr);

  platform::RadioGroup* RGPapel = nullptr;    // "A4", "A3"
  platform::RadioGroup* RGOrienta = nullptr;  // portrait, landscape
  QToolButton* fcImageBtn1 = nullptr;         // picture of a portrait sheet
  QToolButton* fcImageBtn2 = nullptr;         // picture of a landscape sheet
  QPushButton* BOK = nullptr;
  QPushButton* BitBtn1 = nullptr;             // "Cancelar"

  void FormCreate() {}
};

// The dialog while a report shows it; null otherwise.
extern TFormConfImp* FormConfImp;

// The common page set-up of a list report: the dialog, translated and
// preselected on A4 portrait, shown modally; the report's page takes the
// chosen orientation and paper whatever the dialog returned. Returns the
// report form's Tag: 1 when confirmed with OK (preview), else 0.
int ConfigurarPaginaListado(platform::Report& qr, QWidget* owner = nullptr);

}  // namespace printing
