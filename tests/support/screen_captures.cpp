/*
 * Starts the program's main window with the data-entry frame open over a model that a test fills
 * in, and writes pictures of widgets and reports to files named by environment variables.
 * VentanaConMarco clears the document, the tables and the factories before starting the
 * application, so nothing from an earlier test carries over. GuardarCaptura and GuardarInforme
 * only write files and leave the window as it is.
 */
#include "support/screen_captures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>

#include "app/main_form.h"
#include "dataentry/data_frame.h"
#include "model/tables.h"
#include "platform/core/folders.h"
#include "platform/report_export.h"
#include "platform/report_recording.h"
#include "shell/core/app_state.h"
#include "support/main_window_fixture.h"

namespace testsupport {

shell::TMainForm* VentanaConMarco(const std::function<void()>& build) {
  // create_directories does nothing when the folder already exists, so each test can call it
  // again.
  std::filesystem::create_directories(platform::vtempFolder());
  ResetDocumentState();
  model::LiberarTablas();
  // All factories are emptied first and only the data-frame factory is set again, so a factory
  // that an earlier test installed is not used.
  shell::Fabricas = {};
  shell::Fabricas.MarcoDatos = dataentry::CrearMarcoDatos;
  shell::TMainForm* ventana = shell::IniciarAplicacion(false);
  if (!ventana) return nullptr;
  // build runs after the application has started, so the work tables made next are built from the
  // model it fills.
  build();
  // Validation is off while windows are closed, work tables are made and the frame is opened. It
  // is then set to 1, whatever value it had before.
  shell::ValidacionActiva = 0;
  ventana->CerrarVentanas();
  ventana->CrearTablasTrabajo();
  ventana->AbrirMarcoDatos(0);
  shell::ValidacionActiva = 1;
  ventana->resize(1400, 860);
  ventana->show();
  // The splitter takes its sizes once the window is laid out.
  QApplication::processEvents();
  ventana->FijarAnchoPanelInfo(330);
  return ventana;
}

void GuardarCaptura(QWidget* w, const char* suffix, int scale) {
  const char* ruta = std::getenv("TESALUMA_CAPTURA");
  // ASSERT_NE returns from this void function when it fails, so nothing is grabbed when the
  // variable is unset.
  ASSERT_NE(ruta, nullptr) << "TESALUMA_CAPTURA names the picture to write";
  QString nombre = QString::fromLocal8Bit(ruta);
  // Every ".png" in the path gets the suffix in front of it, e.g. "out/form.png" with "_b" becomes
  // "out/form_b.png".
  nombre.replace(QStringLiteral(".png"), QString::fromLatin1(suffix) + QStringLiteral(".png"));
  QApplication::processEvents();
  QPixmap imagen = w->grab();
  // With scale 2, a 100 x 50 grab is saved at 200 x 100. Any scale of 1 or less keeps the grabbed
  // size.
  if (scale > 1) imagen = imagen.scaled(imagen.size() * scale);
  ASSERT_TRUE(imagen.save(nombre)) << nombre.toStdString();
}

void GuardarInforme(const platform::ReportDocument& doc, const char* nombre) {
  const char* carpeta = std::getenv("TESALUMA_CAPTURAS");
  if (!carpeta) return;
  const QString base = QString::fromLocal8Bit(carpeta) + QLatin1Char('/') + QLatin1String(nombre);
  for (int p = 0; p < doc.pageCount(); ++p)
    platform::renderRecordedPage(doc, p, 1.5).save(base + QStringLiteral("_%1.png").arg(p + 1));
  // The whole document also goes to base.pdf, next to the page pictures.
  platform::exportReport(doc, platform::ExportFormat::Pdf, base + QStringLiteral(".pdf"), nullptr);
}

}  // namespace testsupport
