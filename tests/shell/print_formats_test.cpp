// The formats of dates, times and numbers in printouts come from
// Tesaluma.ini, read when the main window starts; Spanish when absent.
#include <gtest/gtest.h>

#include "platform/report_formats.h"
#include "support/main_window_fixture.h"

using testsupport::MainWindowTest;

TEST_F(MainWindowTest, StartUpInstallsThePrintFormatsOfTheIniFile) {
  struct Restore {
    // Restore puts the default formats back when the test ends, even after a failed expectation,
    // so later tests never see a case's formats.
    ~Restore() { platform::setReportFormats(platform::ReportFormats()); }
  } restore;
  struct Case {
    const char* ini;
    const char *date, *time;
    char separator;
  };
  // The third case expects the defaults although the file sets a two-character separator and an
  // empty date format.
  const Case cases[] = {
      {"", "dd/MM/yyyy", "H:mm:ss", ','},
      {"[Formatos]\r\nFormatoFecha=yyyy-MM-dd\r\nFormatoHora=HH:mm\r\nSeparadorDecimal=.\r\n", "yyyy-MM-dd",
       "HH:mm", '.'},
      {"[formatos]\r\nSeparadorDecimal=ab\r\nFormatoFecha=\r\n", "dd/MM/yyyy", "H:mm:ss", ','},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    Close();
    // Planting "x", "y" and '#' before Open() proves that starting up installs the formats rather
    // than leaving earlier ones in place.
    platform::setReportFormats(platform::ReportFormats{"x", "y", '#'});
    dir.write("Tesaluma.ini", c.ini);
    Open();
    const platform::ReportFormats& f = platform::reportFormats();
    EXPECT_EQ(f.dateFormat.toStdString(), c.date);
    EXPECT_EQ(f.timeFormat.toStdString(), c.time);
    EXPECT_EQ(f.decimalSeparator, QLatin1Char(c.separator));
  }
}
