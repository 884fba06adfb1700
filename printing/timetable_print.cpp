#include "printing/timetable_print.h"

#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/core/data_module_core.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/ui_services.h"
#include "dataentry/data_frame.h"
#include "generation/generation_entry.h"
#include "printing/all_timetables_report.h"
#include "printing/cell_designer_form.h"
#include "printing/cross_table_report.h"
#include "printing/data_list_report.h"
#include "printing/incidents_form.h"
#include "printing/structure_report.h"
#include "printing/print_selection_form.h"
#include "printing/session_list_report.h"
#include "printing/timetable_report.h"
#include "services/failure_texts.h"
#include "services/translation.h"
#include "shell/main_window.h"
#include "views/core/view_state.h"
#include "views/solution_view.h"
#include "views/view_services.h"

namespace printing {

namespace {

std::string AbrevDe(platform::DbfCursor* t) {
  if (!t || !t->isOpen() || t->eof() || !t->hasField("ABREV")) return {};
  std::string a = t->text(t->fieldIndexChecked("ABREV"));
  a.erase(a.find_last_not_of(' ') + 1);
  return a;
}

}  // namespace

namespace {

// The data list of what is on screen, previewed when its page set-up was
// confirmed.
void ImprimirListado() {
  TFormListas informe(shell::MainForm);
  if (informe.Tag == 1) informe.Previsualizar();
}

// The side panel of the data-entry frame shows its current row again after
// a list moved the row's table.
void RefrescarPanelPref() {
  if (dataentry::MarcoDatos) dataentry::MarcoDatos->MostrarPanelPref();
}

// The window the command prints for: in the main window, the data-entry
// frame while its tools show, else the current solution view while its
// tools show; the frame stays visible beside a docked view, so its being
// on screen does not decide. A frame or view on its own (without the main
// window) prints when it is visible.
bool FuenteMarcoDatos() {
  if (shell::TVentanaPrincipal* m = shell::MainForm) return m->PanelBarraVisible(m->PanelSBDatos);
  return dataentry::MarcoDatos && dataentry::MarcoDatos->isVisible();
}
bool FuenteVista() {
  if (shell::TVentanaPrincipal* m = shell::MainForm) return m->PanelBarraVisible(m->PanelSBSoluc);
  return true;
}

// The data-entry frame's print command: the error list when its grid has
// the focus, else the list of the current tab.
void ImprimirMarcoDatos() {
  dataentry::TMarcoDatos* marco = dataentry::MarcoDatos;
  if (!marco) return;
  platform::DbfCursor* tabla = nullptr;
  const TListaDatos lista = ListaEnPantalla(&tabla);
  QWidget* tab = marco->PageControl ? marco->PageControl->currentWidget() : nullptr;
  if (lista == ListaProf || lista == ListaGrup || lista == ListaAulas) {
    // Teachers, groups and rooms print with their subject lines when asked.
    const std::string pregunta = shell::TraducirTexto("SIncluirListAsig", "¿Incluir lista de asignaturas?");
    if (platform::ui().messageBox(pregunta, shell::TituloAtencion, platform::MessageIcon::Question,
                                  platform::Buttons::YesNo) == platform::Answer::Yes) {
      TFormEstructPr informe(lista == ListaProf ? 1 : lista == ListaGrup ? 2 : 3, shell::MainForm);
      if (informe.Tag == 1) informe.Previsualizar();
      return;
    }
  }
  if (lista != ListaNinguna) {
    ImprimirListado();
    if (lista == ListaErrores) RefrescarPanelPref();
  } else if (tab && tab == marco->TabResPref) {
    TFormListasb informe(marco->SGResPref, shell::MainForm);
    if (informe.Tag == 1) informe.Previsualizar();
  } else if (tab && tab == marco->TabPGA) {
    TFormListasc informe(marco, shell::MainForm);
    if (informe.Tag == 1) informe.Previsualizar();
  } else if (tab && tab == marco->TabConex) {
    TFormConexPrint informe(shell::MainForm);
    if (informe.AbrirTablas()) {
      if (informe.Tag == 1) informe.Previsualizar();
      informe.CerrarTablas();
    }
  }
}

}  // namespace

void ImprimirVistaActual() {
  if (FormIncidencias && FormIncidencias->isVisible()) {
    ImprimirListado();
    RefrescarPanelPref();
    return;
  }
  if (FuenteMarcoDatos()) {
    ImprimirMarcoDatos();
    return;
  }
  views::TMarcoSoluc* vista = views::VistaActual();
  if (!vista || !FuenteVista()) return;
  QWidget* pagina = vista->PageControl->currentWidget();
  const int tipo = vista->TipoDeTab(pagina);
  if (views::VistaIndividual(tipo)) {
    ImprimirHorario(*vista);
    return;
  }
  if (views::VistaTodas(tipo)) {
    if (vista->ConfigActual) ImprimirHorarios(*vista);
    return;
  }
  // The report tabs: the session lists, else the teacher information and
  // the free hours. The form decides through its page set-up whether to
  // preview, and is freed in every case.
  const bool otros = pagina == vista->TabOtros;
  if (pagina == vista->TabSinColocar || pagina == vista->TabColocadas ||
      (otros && InformeDePaginaOtros() == InformeNinguno)) {
    TFormListasd informe(shell::MainForm);
    if (informe.Tag == 1) informe.Previsualizar();
  } else if (otros) {
    TFormListasE informe(shell::MainForm);
    if (informe.Tag == 1) informe.Previsualizar();
  }
}

void ImprimirHorario(views::TMarcoSoluc& vista) {
  database::TModuloDatos* modulo = database::ModuloDatos;
  shell::TConfigVista* config = vista.ConfigActual;
  const int clase = views::ClaseVista(vista.TipoDeTab(vista.PageControl->currentWidget()));
  if (!modulo || !config || clase < 1 || clase > 3) return;

  SeleccionHorario = TSeleccionImpresion{};
  const uint8_t color = config->Color;
  {
    TFormSelecImprimir dialogo(shell::MainForm, config);
    shell::TVentanaPrincipal::TraducirFormulario(&dialogo);
    if (dialogo.Ejecutar() != QDialog::Accepted) return;
    dialogo.CopiarSeleccion(SeleccionHorario, true);
  }
  platform::DbfCursor* navegacion =
      clase == 1 ? vista.TablaProf.get() : clase == 2 ? vista.TablaGrup.get() : vista.TablaAula.get();
  const std::string actual = AbrevDe(navegacion);
  std::snprintf(SeleccionHorario.AbrevActual, sizeof SeleccionHorario.AbrevActual, "%s", actual.c_str());
  platform::ui().processEvents();

  // The working table of the kind, in the order of the data-entry grid.
  const platform::DbfCursor& orden = clase == 1 ? modulo->TablaProf : clase == 2 ? modulo->TablaGrup : modulo->TablaAula;
  platform::DbfCursor tabla(modulo->Database, clase == 1 ? "PROF.DBF" : clase == 2 ? "GRUP.DBF" : "AULA.DBF");
  try {
    tabla.setIndexName(orden.indexName());
    tabla.open();
  } catch (const std::exception& e) {
    shell::MostrarAtencion(shell::TextoExcepcion(std::current_exception()));
    config->Color = color;
    return;
  }
  {
    TFormHorario informe(clase, *config, tabla, TMarcosVistos{vista.VerMarco0Aula, vista.VerMarco1Aula});
    platform::ui().setBusyCursor(true);
    informe.PrepararPagina();
    platform::ui().setBusyCursor(false);
    informe.Previsualizar();
  }
  config->Color = color;
  tabla.close();
}

void ImprimirHorarios(views::TMarcoSoluc& vista) {
  shell::TConfigVista* config = vista.ConfigActual;
  const int clase = views::ClaseVista(vista.TipoDeTab(vista.PageControl->currentWidget()));
  if (!config || clase < 1 || clase > 3) return;

  SeleccionHorarios = TSeleccionImpresion{};
  const uint8_t color = config->Color;
  {
    TFormSelecImprimir dialogo(shell::MainForm, config);
    shell::TVentanaPrincipal::TraducirFormulario(&dialogo);
    if (dialogo.Ejecutar() != QDialog::Accepted) return;
    dialogo.CopiarSeleccion(SeleccionHorarios, false);
    if (clase != 1) SeleccionHorarios.Departamento[0] = 0;
  }
  platform::ui().processEvents();
  // The rows in the order the view lists them.
  std::vector<int> filas(views::OrdenRecursos, views::OrdenRecursos + std::max(0, views::NumOrdenRecursos));
  {
    TFormHorarios informe(clase, *config, std::move(filas), TMarcosVistos{vista.VerMarco0Aula, vista.VerMarco1Aula});
    platform::ui().setBusyCursor(true);
    informe.CalcularDisposicion();
    platform::ui().setBusyCursor(false);
    informe.Previsualizar();
  }
  config->Color = color;
}

bool ConfigurarCeldaVistaActual() {
  views::TMarcoSoluc* vista = views::VistaActual();
  return vista && vista->ConfigurarCelda();
}

void InstalarImpresion() {
  views::Servicios.ConfigurarCelda = ConfigurarCeldaVista;
  generation::EnlacesGeneracion.MostrarIncidencias = MostrarIncidencias;
}

}  // namespace printing
