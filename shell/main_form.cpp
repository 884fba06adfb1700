/*
 * The main window. It builds the status bar's four numbered panels and a hidden progress meter,
 * hands them to a QtUiServices object that it installs as the program's UI services, and opens the
 * language file. The table, document and settings commands forward to the shell and database
 * functions of the same name; reading a document or the settings also re-lays the panels. On its
 * first activation the window translates itself and loads the standard words.
 */
#include "shell/main_form.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include "database/core/error_table.h"
#include "database/core/working_tables.h"
#include "platform/core/ui_services.h"
#include "platform/qt_ui_services.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/settings_file.h"
#include "shell/core/translation.h"

namespace shell {

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Tesaluma. Generador de horarios "));
  resize(1024, 700);

  // Status bar: panels addressed by number, and the progress meter.
  for (int i = 0; i < 4; ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("PanelEstado%1").arg(i));
    panel->setMinimumWidth(i == 0 ? 240 : 120);
    statusBar()->addWidget(panel, i == 0 ? 1 : 0);
    panelesEstado_.push_back(panel);
  }
  OvcMeter1 = new QProgressBar(this);
  OvcMeter1->setObjectName(QStringLiteral("OvcMeter1"));
  OvcMeter1->setMaximumWidth(200);
  OvcMeter1->setVisible(false);
  statusBar()->addPermanentWidget(OvcMeter1);

  // The window owns ui_ and deletes it in the destructor.
  ui_ = new platform::QtUiServices;
  ui_->setParentWidget(this);
  ui_->setStatusPanels(QVector<QLabel*>(panelesEstado_.begin(), panelesEstado_.end()));
  ui_->setProgressMeter(OvcMeter1);
  platform::installUi(ui_);

  AbrirArchivoIdioma();
  // Set last, once the window is fully built.
  MainForm = this;
}

TMainForm::~TMainForm() {
  if (MainForm == this) MainForm = nullptr;
  // The services are uninstalled before ui_ is deleted, so the rest of the program no longer
  // reaches the deleted object.
  platform::installUi(nullptr);
  delete ui_;
  CerrarArchivoIdioma();
}

void TMainForm::CrearTablasTrabajo() { database::CrearTablasTrabajo(); }

void TMainForm::CrearTablaAsig() { database::CrearTablaAsig(); }

void TMainForm::VaciarErrores() { database::VaciarErrores(); }

int TMainForm::GuardarHorario(const char* ruta) { return shell::GuardarHorario(ruta); }

int TMainForm::LeerHorario(const char* ruta) {
  const int leido = shell::LeerHorario(ruta);
  // The panels are re-laid only when the read succeeds (non-zero).
  if (leido) AjustarPaneles(width(), height());
  return leido;
}

int TMainForm::LeerHorarioActual(const char* ruta) { return shell::LeerHorarioActual(ruta); }

void TMainForm::LeerConfiguracion(int modo) {
  shell::LeerConfiguracion(modo);
  AjustarPaneles(width(), height());
}

void TMainForm::GuardarConfiguracion(int modo) { shell::GuardarConfiguracion(modo); }

QLabel* TMainForm::PanelEstado(int panel) const {
  // An out-of-range panel number gives null.
  return panel >= 0 && panel < panelesEstado_.size() ? panelesEstado_[panel] : nullptr;
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The activado_ flag limits FormActivate to the first activation only.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activado_) {
    activado_ = true;
    FormActivate();
  }
}

void TMainForm::FormActivate() {
  TraducirFormulario(this);
  CargarPalabrasEstandar();
}

}  // namespace shell
