#include "editors/panel_docking.h"

#include <QLayout>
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

}  // namespace editors
