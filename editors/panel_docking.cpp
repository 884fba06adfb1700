#include "editors/panel_docking.h"

#include <QLayout>
#include <algorithm>
#include <QWidget>

#include "shell/main_window.h"

namespace editors {

void AcoplarPanel(QWidget* panel) {
  if (!panel || !shell::MainForm || !shell::MainForm->PanelInfo) return;
  QWidget* info = shell::MainForm->PanelInfo;
  if (panel->parentWidget() == info) return;
  panel->setParent(info);  // hidden until the frame shows it
  if (QLayout* capa = info->layout()) capa->addWidget(panel);
}

void MostrarPanelAcoplado(QWidget* panel) {
  if (!panel) return;
  panel->show();
  if (!shell::MainForm || panel->parentWidget() != shell::MainForm->PanelInfo) return;
  // The panel's own width and what the information panel keeps around it
  // (its frame and its layout's margins): a panel given its width without
  // them shows its buttons cut.
  const QWidget* info = shell::MainForm->PanelInfo;
  int necesario = std::max(panel->sizeHint().width(), panel->minimumSizeHint().width());
  necesario += info->width() - info->contentsRect().width();
  if (const QLayout* capa = info->layout()) {
    const QMargins m = capa->contentsMargins();
    necesario += m.left() + m.right();
  }
  // Half of what the information panel shares with the frame: a window not
  // laid out yet has a small division, and a panel widened across it would
  // leave the frame no width once the window shows.
  const QWidget* division = shell::MainForm->PanelInfo->parentWidget();
  const int maximo = (division ? division->width() : shell::MainForm->width()) / 2;
  if (shell::MainForm->PanelInfo->width() < std::min(necesario, maximo))
    shell::MainForm->FijarAnchoPanelInfo(std::min(necesario, maximo));
}

}  // namespace editors
