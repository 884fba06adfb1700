#include "shell/panel_docking.h"

#include <QLayout>
#include <algorithm>
#include <QWidget>

#include "shell/main_window.h"

namespace shell {

void AcoplarPanel(QWidget* panel) {
  if (!panel || !MainForm || !MainForm->PanelInfo) return;
  QWidget* info = MainForm->PanelInfo;
  if (panel->parentWidget() == info) return;
  panel->setParent(info);  // hidden until the frame shows it
  if (QLayout* capa = info->layout()) capa->addWidget(panel);
}

namespace {

// Widens the information panel to what the docked panel needs to show
// itself whole, when it is narrower.
void EnsancharParaPanel(const QWidget* panel) {
  if (!MainForm || panel->parentWidget() != MainForm->PanelInfo) return;
  // The panel's own width and what the information panel keeps around it
  // (its frame and its layout's margins): a panel given its width without
  // them shows its buttons cut.
  const QWidget* info = MainForm->PanelInfo;
  int necesario = std::max(panel->sizeHint().width(), panel->minimumSizeHint().width());
  necesario += info->width() - info->contentsRect().width();
  if (const QLayout* capa = info->layout()) {
    const QMargins m = capa->contentsMargins();
    necesario += m.left() + m.right();
  }
  // Half of what the information panel shares with the frame: a window not
  // laid out yet has a small division, and a panel widened across it would
  // leave the frame no width once the window shows.
  const QWidget* division = MainForm->PanelInfo->parentWidget();
  const int maximo = (division ? division->width() : MainForm->width()) / 2;
  if (MainForm->PanelInfo->width() < std::min(necesario, maximo))
    MainForm->FijarAnchoPanelInfo(std::min(necesario, maximo));
}

}  // namespace

void MostrarPanelAcoplado(QWidget* panel) {
  if (!panel) return;
  panel->show();
  EnsancharParaPanel(panel);
}

void AjustarPanelAcopladoVisible() {
  for (const QWidget* p : {FormDistriConex, FormColorNomAsg, FormInfoSesion, FormPref})
    if (p && p->isVisible()) EnsancharParaPanel(p);
}

void OcultarPanelesLaterales() {
  for (QWidget* p : {FormDistriConex, FormColorNomAsg, FormInfoSesion, FormPref})
    if (p) p->hide();
}

}  // namespace shell
