// The views' hour ranges and the period tables follow the shape of a
// document made by "Importar horarios" or "Combinar horarios", whatever
// shape the document before had.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "database/core/error_table.h"
#include "import_fixture.h"
#include "interchange/import_wizard.h"
#include "interchange/interchange_commands.h"
#include "interchange/merge_wizard.h"
#include "merge_documents.h"
#include "model/data_preparation.h"
#include "model/time_grid.h"
#include "platform/core/dbf_table.h"
#include "platform/core/folders.h"
#include "platform/modal.h"
#include "platform/radio_group.h"
#include "shell/core/general_parameters.h"
#include "shell/core/settings_file.h"
#include "shell/core/time_frame_validation.h"
#include "support/main_window_fixture.h"
#include "support/small_schools.h"

using testsupport::C;

namespace {

// Last hour of each of the six views, in a fixed order, so that one vector compares them all.
std::vector<int> Hasta() {
  std::vector<int> r;
  for (const shell::TConfigVista* c : {&shell::ConfigGrupo, &shell::ConfigGrupos, &shell::ConfigProfe,
                                       &shell::ConfigProfes, &shell::ConfigAula, &shell::ConfigAulas})
    r.push_back(c->HoraHasta);
  return r;
}

class DocumentShapeTest : public testsupport::MainWindowTest {
 protected:
  // The views and period table as a 3-hour school from 08:00 left them.
  void TresHoras() {
    // Three periods starting at 480, 540 and 600 minutes (08:00, 09:00, 10:00) of 60 minutes each.
    // The assertion checks the starting shape before the document changes it.
    model::NumHoras = 3;
    testsupport::SetPeriods(0, {480, 540, 600}, {60, 60, 60});
    shell::AjustarHorasVistas();
    ASSERT_EQ(Hasta(), std::vector<int>(6, 3));
  }
  // Prepares the data, validates the time frames, and returns whether any error was recorded.
  static int ProblemasMarcos() {
    model::PrepararDatos();
    editors::ValidarMarcosHorarios();
    return database::HayErrores;
  }
};

TEST_F(DocumentShapeTest, AnImportedDocumentShowsEveryImportedHour) {
  // An exchange folder with 8 hours a day, the first four with their times.
  const char* const inicios[] = {"08:00", "09:00", "10:00", "11:00", "", "", "", ""};
  std::vector<std::vector<std::string>> filas;
  // Day 1 with hours 1 to 8. Only the first four have start times, and each lasts 60 minutes.
  for (int h = 1; h <= 8; ++h) filas.push_back({"1", "LUNES", std::to_string(h), "", inicios[h - 1], "60", "0"});
  platform::DbfDatabase vtemp(platform::vtempFolder());
  testsupport::ImportTest::Table(vtemp, "DIASHORAST.DBF",
                                 {C("DIA", 20), C("TEXTODIA", 20), C("HORA", 8), C("TEXTOHOR", 15),
                                  C("HORADESDE", 8), C("MINUTOS", 8), C("MARCO", 1)},
                                 filas);
  testsupport::BuildTinySchool();
  TresHoras();
  // The driver answers the wizard: it picks the exchange tables and presses Next.
  platform::ScopedModalDriver driver([](QDialog& d) {
    auto& w = dynamic_cast<interchange::TFormAsistenteImportarDatos&>(d);
    w.RadioGroup1->setItemIndex(0);  // the exchange tables
    w.BSiguiente->click();
    return d.result();
  });
  interchange::ImportarHorarios(*form);
  // Boxes() is shown only when the count fails.
  ASSERT_EQ(model::NumHoras, 8) << Boxes();
  EXPECT_EQ(Hasta(), std::vector<int>(6, 8));
  // The hours that came without times follow the imported ones.
  EXPECT_EQ(std::string(model::FranjasMarco[0][2 * 4].Inicio.Texto, 5), "12:00");
  EXPECT_EQ(ProblemasMarcos(), 0);
}

TEST_F(DocumentShapeTest, AMergedDocumentShowsEveryHourOfTheCombinedDay) {
  dir.write("uno.dat", testsupport::FirstTimetable());
  testsupport::BuildSecondTimetable();
  dir.write("dos.dat", testsupport::DocumentImage());
  TresHoras();
  // Both files are chosen through their buttons, and Next is pressed twice to run the merge.
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto& a = dynamic_cast<interchange::TFormAsistenteFundirHorarios&>(d);
    ui->files = {dir.file("uno.dat"), dir.file("dos.dat")};
    a.BHorario1->click();
    a.BHorario2->click();
    a.BSiguiente->click();
    a.BSiguiente->click();
    return d.result();
  });
  // The merge is started from the menu action found by its object name, the way the user would
  // start it.
  form->findChild<QAction*>(QStringLiteral("MAsistenteCombinarHorarios1"))->trigger();
  ASSERT_EQ(model::NumHoras, 12) << Boxes();
  EXPECT_EQ(Hasta(), std::vector<int>(6, 12));
  // Index 2 × 11 is the twelfth hour of the combined day, starting at 19:00.
  EXPECT_EQ(std::string(model::FranjasMarco[0][2 * 11].Inicio.Texto, 5), "19:00");
  EXPECT_EQ(ProblemasMarcos(), 0);
}

}  // namespace
