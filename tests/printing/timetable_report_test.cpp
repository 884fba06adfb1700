// The printout of individual timetables: what each timetable prints, in
// the recording of the laid-out pages.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "model/tables.h"
#include "printing/print_fixture.h"
#include "shell/core/settings_file.h"
#include "support/showcase_school.h"

namespace {

using testsupport::PrintTest;
using testsupport::TextsOf;

class TimetableReportTest : public PrintTest {};

// TESALUMA_CAPTURAS names a folder that keeps every page, to look at.
void Guardar(const platform::ReportDocument& doc, const char* nombre) {
  const char* carpeta = std::getenv("TESALUMA_CAPTURAS");
  if (!carpeta) return;
  for (int p = 0; p < doc.pageCount(); ++p)
    platform::renderRecordedPage(doc, p, 1.5)
        .save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/%1_%2.png").arg(nombre).arg(p + 1));
}

TEST_F(TimetableReportTest, ShowcaseTeachers) {
  shell::FijarConfiguracionPorDefecto(false);
  ASSERT_EQ(testsupport::GenerateShowcaseSchool(), 0);
  Printout(1);
  const platform::ReportDocument doc = Run();
  Guardar(doc, "profes");
  EXPECT_GT(doc.pageCount(), 0);
}

}  // namespace
