#pragma once
// Printed timetables over a small school: the data module and its working
// tables in a temporary start folder, the six view configurations at their
// defaults, and the individual printout of a kind run into its recording.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <vector>

#include "database/core/data_module_core.h"
#include "platform/core/dbf_cursor.h"
#include "platform/core/ui_services.h"
#include "platform/report_recording.h"
#include "printing/timetable_report.h"
#include "support/session_building.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

class QWidget;

namespace views {
class TMarcoSoluc;
}

namespace testsupport {

// The texts drawn by one element of a recorded page (by element name
// prefix), in drawing order.
QStringList TextsOf(const platform::RecordedPage& page, const QString& elemento);

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The tiny school (support/small_schools.h) at the settings' defaults,
  // with its timetable look (SetTinyTimetableLook), sessions built, none
  // placed.
  void TinySchool(bool dosMarcos = false);
  // Places ring n of a line with its anchor at (dia, k).
  void Place(int linea, int dia, int k, int anillo = 0);

  // The individual printout of a kind (1 teachers, 2 groups, 3 rooms) laid
  // out over its working table (filled from the model first, with the "*"
  // rows of the indeterminate teacher and room first when asked), with
  // SeleccionHorario as it stands.
  printing::TFormHorario& Printout(int tipo, bool asteriscos = false);
  platform::ReportDocument Run();
  // A solution view over the model (working tables filled), shown on the
  // page that pagina names and active, as the print command finds it.
  std::unique_ptr<views::TMarcoSoluc> VistaEnPagina(QWidget* views::TMarcoSoluc::*pagina);

  TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  std::unique_ptr<database::TModuloDatos> modulo;
  std::unique_ptr<platform::DbfCursor> tabla;
  std::unique_ptr<printing::TFormHorario> informe;
};

}  // namespace testsupport
