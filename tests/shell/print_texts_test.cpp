// The printed-timetable texts dialog driven through its widgets: the words
// and weekday names written into the language file on OK, the tables that
// edit the records at once, whole-hour rows, and Cancel.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "app/main_form.h"
#include "model/time_grid.h"
#include "platform/core/files.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_state.h"
#include "shell/core/settings_file.h"
#include "shell/print_texts_form.h"
#include "support/main_window_fixture.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"

namespace {

using testsupport::ReadFile;

class PrintTextsTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(platform::writeFileAtomically(dir.file("Castellano.IDI"), "[Otros]\r\nSProfe=Docente\r\n"));
    shell::FijarIdiomaActual("Castellano");
    shell::AbrirArchivoIdioma();
    testsupport::FillDefaultPeriods();
    model::MediasHoras = 0;
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    shell::CerrarArchivoIdioma();
    shell::CargarTitulosHorario();
  }
};

TEST_F(PrintTextsTest, OkStoresTheWordsAndDayNamesInTheLanguageFile) {
  std::strcpy(shell::TextoHorario, "TIMETABLE");  // the file's value or the default wins on opening
  platform::ScopedModalDriver driver([&](QDialog& d) -> int {
    auto& f = dynamic_cast<shell::TFormCambioIdioma&>(d);
    EXPECT_EQ(f.EdHorario->text(), QStringLiteral("Horario"));
    EXPECT_EQ(f.EdProf->text(), QStringLiteral("Docente"));
    // Whole-hour mode: the first half of each of the 20 hours.
    int visibles = 0;
    for (int r = 0; r < 40; ++r) visibles += !f.OvcTableHoras->isRowHidden(r);
    EXPECT_EQ(20, visibles);
    // Renaming Monday relabels the first code column at once.
    f.OvcTableDias->item(0, 0)->setText(QStringLiteral("Dilluns"));
    EXPECT_EQ(f.OvcTableDiasHoras->horizontalHeaderItem(0)->text(), QStringLiteral("Dilluns"));
    f.OvcTableHoras2->item(0, 0)->setText(QStringLiteral("Entrada"));
    f.OvcTableDiasHoras->item(2, 4)->setText(QStringLiteral("Guardia de patio larga"));
    f.EdGrup->setText(QStringLiteral("Unidad"));
    f.EdHorario->setText(QString(25, QLatin1Char('h')));
    f.BOK->click();
    return d.result();
  });
  form->findChild<QAction*>(QStringLiteral("MCambioTextosImpHorarios0"))->trigger();
  EXPECT_EQ(std::string(20, 'h'), shell::TextoHorario);
  EXPECT_STREQ("Unidad", shell::TextoGrupo);
  EXPECT_STREQ("Dilluns", shell::NombresDias[0]);
  EXPECT_STREQ("Entrada", model::FranjasMarco[1][0].Texto);
  EXPECT_STREQ("Guardia de pati", shell::CodigosCelda[0][4][2]);  // 15 characters
  const std::string idioma = ReadFile(dir.file("Castellano.IDI"));
  for (const char* linea : {"SHorario=hhhhhhhhhhhhhhhhhhhh", "SGrupo=Unidad", "SProfe=Docente", "SLunes=Dilluns",
                            "SDomingo=Domingo"})
    EXPECT_NE(idioma.find(linea), std::string::npos) << linea << "\n" << idioma;
}

TEST_F(PrintTextsTest, ADayNameWithALineBreakLeavesTheFileAsItWasAndSaysWhy) {
  platform::ScopedModalDriver driver([&](QDialog& d) -> int {
    auto& f = dynamic_cast<shell::TFormCambioIdioma&>(d);
    f.OvcTableDias->item(0, 0)->setText(QStringLiteral("Lu\n[Menu]"));
    f.EdGrup->setText(QStringLiteral("Unidad"));
    f.BOK->click();
    return d.result();
  });
  form->MCambioTextosImpHorariosClick();
  EXPECT_EQ(ReadFile(dir.file("Castellano.IDI")), "[Otros]\r\nSProfe=Docente\r\n");
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].text,
            platform::toCp1252(QStringLiteral("Un texto contiene un salto de línea: no se ha guardado ningún cambio.")));
}

TEST_F(PrintTextsTest, ClosingWithoutOkKeepsTableEditsAndDropsTheWords) {
  platform::ScopedModalDriver driver([&](QDialog& d) -> int {
    auto& f = dynamic_cast<shell::TFormCambioIdioma&>(d);
    f.OvcTableHoras->item(2, 1)->setText(QStringLiteral("9:15"));
    f.EdAula->setText(QStringLiteral("Sala"));
    return 0;
  });
  form->MCambioTextosImpHorariosClick();
  EXPECT_EQ(std::string("09:15"), std::string(model::FranjasMarco[0][2].Inicio.Texto, 5));
  EXPECT_STREQ("Aula", shell::TextoAula);
  EXPECT_EQ(ReadFile(dir.file("Castellano.IDI")), "[Otros]\r\nSProfe=Docente\r\n");
}

// The words and weekday names chosen are the program's, not a document's:
// a document opened afterwards, whose settings file holds the words it was
// saved with, prints the ones chosen, and so does the program started
// again. Choosing them is no change of the document.
TEST_F(PrintTextsTest, TheWordsChosenHoldWhenADocumentIsOpenedAgain) {
  std::strcpy(shell::TextoHorario, "HORARIO");
  testsupport::WriteTinyDocument(dir.file("x.DAT"));
  ui->files.push_back(dir.file("x.DAT"));
  form->FileOpen();
  ASSERT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
  platform::ScopedModalDriver driver([&](QDialog& d) -> int {
    auto& f = dynamic_cast<shell::TFormCambioIdioma&>(d);
    f.EdHorario->setText(QStringLiteral("CUADRANTE"));
    f.OvcTableDias->item(0, 0)->setText(QStringLiteral("Dilluns"));
    f.BOK->click();
    return d.result();
  });
  form->MCambioTextosImpHorariosClick();
  ASSERT_STREQ(shell::TextoHorario, "CUADRANTE");
  EXPECT_FALSE(shell::CambiosSinGuardar());

  ui->files.push_back(dir.file("x.DAT"));
  form->FileOpen();
  EXPECT_STREQ(shell::TextoHorario, "CUADRANTE");
  EXPECT_STREQ(shell::NombresDias[0], "Dilluns");

  Close();
  std::strcpy(shell::TextoHorario, "HORARIO");
  Open();
  EXPECT_STREQ(shell::TextoHorario, "CUADRANTE");
  EXPECT_STREQ(shell::NombresDias[0], "Dilluns");
}

}  // namespace

// A picture of the dialog, on request: TESALUMA_CAPTURA=<file>.png and
// --gtest_also_run_disabled_tests.
TEST_F(PrintTextsTest, DISABLED_Screenshot) {
  const char* ruta = std::getenv("TESALUMA_CAPTURA");
  ASSERT_NE(ruta, nullptr) << "TESALUMA_CAPTURA names the picture to write";
  platform::ScopedModalDriver driver([&](QDialog& d) -> int {
    QString nombre = QString::fromLocal8Bit(ruta);
    nombre.replace(QStringLiteral(".png"), QStringLiteral("_textos.png"));
    QApplication::processEvents();
    EXPECT_TRUE(d.grab().save(nombre));
    return 0;
  });
  form->MCambioTextosImpHorariosClick();
}
