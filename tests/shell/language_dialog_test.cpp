// The language dialog driven through its widgets: the languages of the
// start folder, a switch that re-translates the main window and the
// standard words, a section edit written into the language file, the
// reference text restored, and the language kept by "Salir".
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "app/language_form.h"
#include "app/main_form.h"
#include "platform/core/files.h"
#include "platform/modal.h"
#include "platform/qt_text.h"
#include "services/translation.h"
#include "support/main_window_fixture.h"
#include "support/temp_folder.h"

namespace {

using testsupport::ReadFile;

int RowOf(QTableWidget* t, const char* clave) {
  for (int i = 0; i < t->rowCount(); ++i)
    if (t->item(i, 0) && t->item(i, 0)->text() == QLatin1String(clave)) return i;
  return -1;
}

class LanguageDialogTest : public testsupport::MainWindowTest {
 protected:
  void TearDown() override {
    MainWindowTest::TearDown();
    shell::CerrarArchivoIdioma();
    shell::FijarIdiomaActual("Castellano");
    shell::CargarPalabrasEstandar();
  }
  QString Action(const char* nombre) { return form->findChild<QAction*>(QLatin1String(nombre))->text(); }
};

TEST_F(LanguageDialogTest, SwitchingEditingAndRestoringTexts) {
  ASSERT_TRUE(platform::writeFileAtomically(dir.file("Castellano.IDI"),
                                            "[Otros]\r\nSAtencion=Atenci\xF3n\r\n[Menu]\r\nMCambioIdioma=Cambio de &idioma\r\n"));
  ASSERT_TRUE(platform::writeFileAtomically(
      dir.file("Ingles.IDI"),
      "[Otros]\r\nSAtencion=Attention\r\nSLunes=Monday\r\n[Menu]\r\nMCambioIdioma=&Language\r\n"
      "MParametrosGenerales=&General parameters\r\n"));
  ASSERT_TRUE(platform::writeFileAtomically(dir.file("Ingles.INI"),
                                            "[Menu]\r\nMParametrosGenerales=General &settings\r\n"));
  shell::FijarIdiomaActual("Castellano");
  shell::AbrirArchivoIdioma();
  int vistos = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) -> int {
    ++vistos;
    auto& f = dynamic_cast<shell::TFormCambioIdioma2&>(d);
    QStringList idiomas;
    for (int i = 0; i < f.ComboBoxIdiomas->count(); ++i) idiomas << f.ComboBoxIdiomas->itemText(i);
    idiomas.sort();
    EXPECT_EQ(idiomas, (QStringList{QStringLiteral("castellano"), QStringLiteral("ingles")}));
    EXPECT_EQ(f.labIdioma->text(), QStringLiteral("Castellano"));
    EXPECT_EQ(f.ComboBoxIdiomas->currentText(), QStringLiteral("castellano"));

    // The switch re-translates the main window and the standard words; a
    // word the new file lacks takes its default.
    f.ComboBoxIdiomas->setCurrentText(QStringLiteral("ingles"));
    EXPECT_STREQ(shell::IdiomaActual, "ingles");
    EXPECT_STREQ(shell::TituloAtencion, "Attention");
    EXPECT_STREQ(shell::TituloInformacion, "Informaci\xF3n");
    EXPECT_EQ(Action("MParametrosGenerales"), QStringLiteral("&General parameters"));

    // An edit of section Menu is written when another section is chosen,
    // and shows at once in the main window.
    f.ComboBoxSecciones->setCurrentText(QStringLiteral("Menu"));
    const int fila = RowOf(f.ValueListEditor1, "MCambioIdioma");
    EXPECT_GE(fila, 0);
    if (fila < 0) return 0;
    EXPECT_FALSE(f.ValueListEditor1->item(fila, 0)->flags() & Qt::ItemIsEditable);
    f.ValueListEditor1->item(fila, 1)->setText(QStringLiteral("&Idioma y textos"));
    // "Recuperar línea" takes the current row's text from the reference file.
    const int otra = RowOf(f.ValueListEditor1, "MParametrosGenerales");
    f.ValueListEditor1->setCurrentCell(otra, 1);
    f.BRecuperar->click();
    EXPECT_EQ(f.ValueListEditor1->item(otra, 1)->text(), QStringLiteral("General &settings"));
    f.ComboBoxSecciones->setCurrentText(QStringLiteral("Otros"));
    EXPECT_NE(ReadFile(dir.file("Ingles.IDI")).find("MCambioIdioma=&Idioma y textos"), std::string::npos);
    EXPECT_NE(ReadFile(dir.file("Ingles.IDI")).find("MParametrosGenerales=General &settings"), std::string::npos);
    EXPECT_EQ(Action("MCambioIdioma"), QStringLiteral("&Idioma y textos"));
    EXPECT_EQ(RowOf(f.ValueListEditor1, "SLunes"), 1);
    f.BSalir->click();
    return d.result();
  });
  form->findChild<QAction*>(QStringLiteral("MCambioIdioma0"))->trigger();
  EXPECT_EQ(1, vistos);
  // "Salir" kept the language in the program's settings file.
  EXPECT_TRUE(platform::fileExists(dir.file("TESALUMA.CFG")));
  EXPECT_STREQ(shell::IdiomaActual, "ingles");
}

TEST_F(LanguageDialogTest, ASectionsEditsGoIntoTheFileTogetherOrNotAtAll) {
  const std::string original =
      "; own comment\r\n[Menu]\r\nMCambioIdioma=Cambio de &idioma\r\nMFuente=&Fuente\r\n[Otros]\r\nSLunes=Lunes\r\n";
  ASSERT_TRUE(platform::writeFileAtomically(dir.file("Castellano.IDI"), original));
  shell::FijarIdiomaActual("Castellano");
  shell::AbrirArchivoIdioma();
  platform::ScopedModalDriver driver([&](QDialog& d) -> int {
    auto& f = dynamic_cast<shell::TFormCambioIdioma2&>(d);
    f.ComboBoxSecciones->setCurrentText(QStringLiteral("Menu"));
    const int idioma = RowOf(f.ValueListEditor1, "MCambioIdioma");
    const int fuente = RowOf(f.ValueListEditor1, "MFuente");
    EXPECT_TRUE(idioma >= 0 && fuente >= 0);
    if (idioma < 0 || fuente < 0) return 0;
    // A text that cannot be written (a pasted line break) keeps the whole
    // section out of the file, and the user is told.
    f.ValueListEditor1->item(idioma, 1)->setText(QStringLiteral("&Idioma"));
    f.ValueListEditor1->item(fuente, 1)->setText(QStringLiteral("&Letra\n[Otros]"));
    f.ComboBoxSecciones->setCurrentText(QStringLiteral("Otros"));
    EXPECT_EQ(ReadFile(dir.file("Castellano.IDI")), original);
    EXPECT_NE(Boxes().find(platform::toCp1252(QStringLiteral("Un texto contiene un salto de línea"))), std::string::npos)
        << Boxes();
    // Both edits together land, the rest of the file as it was.
    f.ComboBoxSecciones->setCurrentText(QStringLiteral("Menu"));
    f.ValueListEditor1->item(RowOf(f.ValueListEditor1, "MCambioIdioma"), 1)->setText(QStringLiteral("&Idioma"));
    f.ValueListEditor1->item(RowOf(f.ValueListEditor1, "MFuente"), 1)->setText(QStringLiteral("&Letra"));
    f.BSalir->click();
    return d.result();
  });
  form->MCambioIdiomaClick();
  EXPECT_EQ(ReadFile(dir.file("Castellano.IDI")),
            "; own comment\r\n[Menu]\r\nMCambioIdioma=&Idioma\r\nMFuente=&Letra\r\n[Otros]\r\nSLunes=Lunes\r\n");
}

// A message whose placeholders the program would not use (another kind, or
// a width beyond the built-in text's) is refused with the reason; the
// other edits of the section are stored.
TEST_F(LanguageDialogTest, AMessageWithOtherPlaceholdersIsNotStored) {
  const std::string original =
      "[Otros]\r\nSArchivActModif=Archivo actual (%s) ha sido modificado. \xBFSalvar?\r\n"
      "SErr1Marco=Superposici\xF3n de hora %d con hora %d en marco %d\r\nSLunes=Lunes\r\n";
  ASSERT_TRUE(platform::writeFileAtomically(dir.file("Castellano.IDI"), original));
  shell::FijarIdiomaActual("Castellano");
  shell::AbrirArchivoIdioma();
  platform::ScopedModalDriver driver([&](QDialog& d) -> int {
    auto& f = dynamic_cast<shell::TFormCambioIdioma2&>(d);
    f.ComboBoxSecciones->setCurrentText(QStringLiteral("Otros"));
    const int archivo = RowOf(f.ValueListEditor1, "SArchivActModif");
    const int marco = RowOf(f.ValueListEditor1, "SErr1Marco");
    const int lunes = RowOf(f.ValueListEditor1, "SLunes");
    EXPECT_TRUE(archivo >= 0 && marco >= 0 && lunes >= 0);
    if (archivo < 0 || marco < 0 || lunes < 0) return 0;
    f.ValueListEditor1->item(archivo, 1)->setText(QStringLiteral("File %999999999s changed. Save?"));
    f.ValueListEditor1->item(marco, 1)->setText(QStringLiteral("Hour %s overlaps hour %d in frame %d"));
    f.ValueListEditor1->item(lunes, 1)->setText(QStringLiteral("Monday"));
    f.BSalir->click();
    return d.result();
  });
  form->MCambioIdiomaClick();
  const std::string ahora = ReadFile(dir.file("Castellano.IDI"));
  EXPECT_NE(ahora.find("SArchivActModif=Archivo actual (%s) ha sido modificado."), std::string::npos) << ahora;
  EXPECT_NE(ahora.find("SErr1Marco=Superposici\xF3n de hora %d"), std::string::npos) << ahora;
  EXPECT_NE(ahora.find("SLunes=Monday"), std::string::npos) << ahora;
  for (const char* clave : {"El texto de SArchivActModif no se ha guardado", "El texto de SErr1Marco no se ha guardado"})
    EXPECT_NE(Boxes().find(clave), std::string::npos) << Boxes();
}

}  // namespace

// A picture of the dialog, on request: TESALUMA_CAPTURA=<file>.png and
// --gtest_also_run_disabled_tests.
TEST_F(LanguageDialogTest, DISABLED_Screenshot) {
  const char* ruta = std::getenv("TESALUMA_CAPTURA");
  ASSERT_NE(ruta, nullptr) << "TESALUMA_CAPTURA names the picture to write";
  ASSERT_TRUE(platform::writeFileAtomically(
      dir.file("Castellano.IDI"), "[Otros]\r\nSAtencion=Atenci\xF3n\r\nSLunes=Lunes\r\n[Menu]\r\n"
                                  "MCambioIdioma=Cambio de &idioma\r\nMParametrosGenerales=&Par\xE1metros generales\r\n"));
  ASSERT_TRUE(platform::writeFileAtomically(dir.file("Catala.IDI"), "[Otros]\r\n"));
  shell::FijarIdiomaActual("Castellano");
  shell::AbrirArchivoIdioma();
  platform::ScopedModalDriver driver([&](QDialog& d) -> int {
    auto& f = dynamic_cast<shell::TFormCambioIdioma2&>(d);
    f.ComboBoxSecciones->setCurrentText(QStringLiteral("Menu"));
    QString nombre = QString::fromLocal8Bit(ruta);
    nombre.replace(QStringLiteral(".png"), QStringLiteral("_idioma.png"));
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(nombre));
    return 0;
  });
  form->MCambioIdiomaClick();
}
