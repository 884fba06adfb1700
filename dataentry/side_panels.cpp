/*
 * Chooses which docked side panel to show for the data-entry frame's active tab. Each entry point
 * hides the panels that belong to other tabs. It then either hides its own panel and returns, or
 * gets its panel (created on first use), docks it and loads it from the current data. The panels
 * are shared through the shell globals, so calling one entry point can hide a panel shown by
 * another.
 */
#include "dataentry/side_panels.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QWidget>
#include <cstdlib>
#include <initializer_list>

#include "database/core/line_tables.h"
#include "database/data_mod.h"
#include "dataentry/connection_panel.h"
#include "dataentry/data_frame.h"
#include "dataentry/preference_context.h"
#include "dataentry/subject_colour_panel.h"
#include "shell/panel_docking.h"
#include "editors/preferences_form.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/main_window.h"
#include "views/connection_grid.h"

namespace editors {

namespace {

// A panel that was never created, or whose destructor cleared its global, is null and is skipped.
void Ocultar(std::initializer_list<QWidget*> paneles) {
  for (QWidget* p : paneles)
    if (p) p->hide();
}

}  // namespace

void MostrarPanelPref(dataentry::TMarcoDatos& m) {
  // The other panels are hidden first, so that at most one side panel shows whichever way the call
  // ends.
  Ocultar({shell::FormDistriConex, shell::FormColorNomAsg, shell::FormInfoSesion});
  QWidget* t = m.PestanaActiva();
  if (t != m.TabProfes && t != m.TabGrupos && t != m.TabAulas && t != m.TabAsig && t != m.TabPGA) {
    Ocultar({shell::FormPref});
    return;
  }
  TFormPref* f = PanelPreferencias();
  shell::TVentanaPrincipal::TraducirFormulario(f);
  shell::MostrarPanelAcoplado(f);
  // On TabAsig the panel is docked but not reloaded from the current row.
  if (t != m.TabAsig) RefrescarPreferencias(m);
}

void MostrarPanelColor(dataentry::TMarcoDatos& m) {
  Ocultar({shell::FormPref, shell::FormDistriConex, shell::FormInfoSesion});
  if (m.PestanaActiva() != m.TabNomAsg) {
    Ocultar({shell::FormColorNomAsg});
    return;
  }
  TFormColorNomAsg* f = PanelColorAsig();
  shell::MostrarPanelAcoplado(f);
  // Without a data module the panel is docked with the samples it already had.
  if (database::DataMod) f->PintarFila(database::DataMod->TablaNomAsg);
}

void MostrarPanelConex(dataentry::TMarcoDatos& m) {
  // Unlike the other two entry points, this one hides only its own panel on another tab and leaves
  // the others as they are.
  if (m.PestanaActiva() != m.TabConex) {
    Ocultar({shell::FormDistriConex});
    return;
  }
  Ocultar({shell::FormPref, shell::FormColorNomAsg, shell::FormInfoSesion});
  TFormDistriConex* f = PanelDistriConex();
  shell::TVentanaPrincipal::TraducirFormulario(f);
  shell::MostrarPanelAcoplado(f);
  // The label is cleared first, so that a "Flexible" left from an earlier row does not stay.
  if (m.LFlex) m.LFlex->clear();
  platform::DbfCursor* t = database::DataMod ? &database::DataMod->TablaConex : nullptr;
  // On this early return the extra buttons keep whatever visibility they had from an earlier call.
  if (!t || !t->isOpen() || t->isEmpty() || t->text("ABREV").empty()) return;
  // ABREV "12" gives 12. A text that does not start with digits gives 0.
  const int n = std::atoi(t->text("ABREV").c_str());
  for (QWidget* w : std::initializer_list<QWidget*>{f->BOtra, f->BOtra2, f->CBFijarConex, f->Draw3D8}) w->show();
  if (dataentry::TipoConexion(t->text("ABREV")) > 0) {
    if (m.LFlex) m.LFlex->setText(platform::fromCp1252(shell::TraducirTexto("SFlexible", "Flexible")));
  } else {
    // For a connection that is not flexible only Draw3D8 of the four stays visible.
    for (QWidget* w : std::initializer_list<QWidget*>{f->BOtra, f->BOtra2, f->CBFijarConex}) w->hide();
  }
  f->PintarFilaColores();
  f->MostrarConexion(n);
  f->DGConex->update();
}

}  // namespace editors
