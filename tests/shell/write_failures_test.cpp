// The main window's commands on a disk that takes no more bytes: each one
// that writes says so in a message and ends, the program goes on with the
// document open and still modified, and the document then saves elsewhere.
// The commands run as a user runs them, through the event dispatch of the
// programs' application (platform::GuardedApplication), where an exception
// a handler lets out is reported instead of ending the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <optional>
#include <unistd.h>

#include "app/main_form.h"
#include "database/data_mod.h"
#include "dataentry/data_frame.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ui_services.h"
#include "platform/db_grid.h"
#include "shell/core/app_state.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "services/failure_texts.h"
#include "support/grid_typing.h"
#include "support/main_window_fixture.h"
#include "support/temp_folder.h"
#include "support/write_faults.h"

namespace {

using platform::Answer;

class WriteFailuresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programa.PlugIn(false);
    ventana = programa.Start();
    ASSERT_NE(ventana, nullptr);
    ventana->show();
    testsupport::WriteTinyDocument(dir.file("x.DAT"));
    ui->files.push_back(dir.file("x.DAT"));
    ventana->FileOpen();
    ASSERT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
    ASSERT_NE(dataentry::MarcoDatos, nullptr);
    documento = *platform::readWholeFile(dir.file("x.DAT"));
    ui->boxes.clear();
  }
  void TearDown() override { programa.Stop(); }

  // Runs a command as the event loop does: posted, then delivered by the
  // application's dispatch.
  static void PorElBucle(const std::function<void()>& orden) {
    bool hecho = false;
    QTimer::singleShot(0, qApp, [&] {
      hecho = true;
      orden();
    });
    for (int i = 0; i < 20 && !hecho; ++i) QApplication::processEvents();
    ASSERT_TRUE(hecho);
  }

  dataentry::TMarcoDatos& Marco() { return *dataentry::MarcoDatos; }

  std::string Boxes() const { return testsupport::BoxTexts(ui); }

  testsupport::TempStartFolder dir;
  platform::ScopedRecordingUi ui;
  testsupport::RealProgram programa;
  shell::TMainForm* ventana = nullptr;
  std::string documento;
};

TEST_F(WriteFailuresTest, EveryCommandOfTheWindowEndsWithAMessageAndTheDocumentStaysOpenAndModified) {
  struct Case {
    const char* name;
    std::function<void()> command;
    std::deque<Answer> answers;
    const char* said;  // part of the message
  } const cases[] = {
      {"a cell typed, then another tab",
       [&] {
         QApplication::setActiveWindow(ventana);
         testsupport::TypeIntoCell(Marco().DBGridNomAsg, 0, "NOMBRE", QStringLiteral("Historia del arte"));
         QTabBar* pestanas = Marco().PageControl->tabBar();
         QTest::mouseClick(pestanas, Qt::LeftButton, {},
                           pestanas->tabRect(Marco().PageControl->indexOf(Marco().TabProfes)).center());
       },
       {},
       "Errores.dbf"},
      {"Salvar horario", [&] { PorElBucle([&] { ventana->MSalvarDatosClick(); }); }, {}, "x.DAT"},
      {"Salvar horario como", [&] {
         ui->files.push_back(dir.file("y.dat"));
         PorElBucle([&] { ventana->MSalvarDatosComoClick(); });
       },
       {}, "y.DAT"},
      {"Salvar estado actual", [&] { PorElBucle([&] { ventana->MSalvarestadoactualClick(); }); }, {}, "x.V01"},
      {"Nuevo horario, saving first", [&] { PorElBucle([&] { ventana->FileNew(); }); }, {Answer::Yes}, "x.DAT"},
      {"Salir, saving first", [&] { PorElBucle([&] { ventana->close(); }); }, {Answer::Yes}, "x.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell::ArchivoModificado = 1;
    ui->boxes.clear();
    ui->answers = c.answers;
    {
      testsupport::ScopedWriteFault lleno(ENOSPC);
      c.command();
    }
    EXPECT_TRUE(Boxes().find(c.said) != std::string::npos) << Boxes();
    // The program goes on, with the document open as it was.
    EXPECT_EQ(shell::MainForm, ventana);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
    EXPECT_EQ(shell::ArchivoModificado, 1);
    EXPECT_EQ(shell::HorarioCargado, 1);
    EXPECT_NE(dataentry::MarcoDatos, nullptr);
    EXPECT_EQ(platform::readWholeFile(dir.file("x.DAT")), documento);
  }

  // Then the document saves to another folder, with what was typed.
  std::filesystem::create_directories(dir.file("otra"));
  ui->boxes.clear();
  ui->files.push_back(dir.file("otra/x.dat"));
  PorElBucle([&] { ventana->MSalvarDatosComoClick(); });
  EXPECT_TRUE(ui->boxes.empty()) << Boxes();
  EXPECT_EQ(shell::ArchivoActual, dir.file("otra/x.DAT"));
  EXPECT_EQ(shell::ArchivoModificado, 0);
  const auto guardado = platform::readWholeFile(dir.file("otra/x.DAT"));
  ASSERT_TRUE(guardado);
  EXPECT_NE(guardado->find("Historia del arte"), std::string::npos);
}

// A tab change that the full disk refuses keeps the tab left as the frame's
// tab, and the tab bar shows that tab: the frame's commands (Suprimir línea)
// act on the table the user sees. Once the disk takes bytes again, the
// change goes through.
TEST_F(WriteFailuresTest, ATabChangeThatFailsLeavesTheTabBarOnTheTabThatStaysCurrent) {
  QApplication::setActiveWindow(ventana);
  QTabBar* pestanas = Marco().PageControl->tabBar();
  const auto pulsar = [&](QWidget* pestana) {
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(Marco().PageControl->indexOf(pestana)).center());
  };
  ASSERT_EQ(Marco().PestanaActiva(), Marco().TabNomAsg);
  {
    testsupport::ScopedWriteFault lleno(ENOSPC);
    testsupport::TypeIntoCell(Marco().DBGridNomAsg, 0, "NOMBRE", QStringLiteral("Historia del arte"));
    pulsar(Marco().TabProfes);
  }
  ASSERT_FALSE(ui->boxes.empty());
  EXPECT_EQ(Marco().PestanaActiva(), Marco().TabNomAsg);
  EXPECT_EQ(Marco().PageControl->currentWidget(), Marco().TabNomAsg);
  pulsar(Marco().TabProfes);
  EXPECT_EQ(Marco().PestanaActiva(), Marco().TabProfes);
  EXPECT_EQ(Marco().PageControl->currentWidget(), Marco().TabProfes);
}

// Opening a document while the start folder's disk is full: every working
// table fails, and the command says so once, in the program's words, with
// the system's reason after them.
TEST_F(WriteFailuresTest, OpeningADocumentOnAFullDiskSaysItOnceInSpanish) {
  ui->files.push_back(dir.file("x.DAT"));
  {
    testsupport::ScopedWriteFault lleno(ENOSPC);
    PorElBucle([&] { ventana->FileOpen(); });
  }
  ASSERT_EQ(ui->boxes.size(), 1u) << Boxes();
  EXPECT_EQ(Boxes().rfind("No se ha podido guardar el archivo ", 0), 0u) << Boxes();
  EXPECT_NE(Boxes().find("(no queda espacio en el disco)"), std::string::npos) << Boxes();
  EXPECT_EQ(Boxes().find("cannot"), std::string::npos) << Boxes();
  EXPECT_EQ(shell::MainForm, ventana);
  EXPECT_NE(dataentry::MarcoDatos, nullptr);
}

// A start folder that cannot take the working tables (read-only, or full)
// is said once, naming the folder and what to do, and the start ends
// cleanly.
TEST(StartUp, AStartFolderThatCannotTakeTheWorkingTablesIsSaidOnceAndTheStartEnds) {
  for (const int error : {EROFS, ENOSPC}) {
    SCOPED_TRACE(error);
    testsupport::TempStartFolder dir;
    platform::ScopedRecordingUi ui;
    testsupport::RealProgram programa;
    programa.PlugIn(false);
    shell::TMainForm* ventana = nullptr;
    {
      testsupport::ScopedWriteFault fallo(error);
      ventana = programa.Start();
    }
    ASSERT_EQ(ui->boxes.size(), 1u) << ui->boxes.back().text;
    ASSERT_EQ(ui->boxes.size(), 1u);
    const std::string& texto = ui->boxes[0].text;
    EXPECT_NE(texto.find("carpeta de inicio"), std::string::npos) << texto;
    EXPECT_NE(texto.find(dir.path()), std::string::npos) << texto;
    EXPECT_NE(texto.find("TESALUMA_INICIO"), std::string::npos) << texto;
    EXPECT_EQ(shell::MainForm, nullptr);
  }
}

// Every reason the start gives for a start folder that cannot take the
// working tables is in Spanish, after the file it struck when that is not
// the folder itself: a write the system refuses (a full disk, a read-only
// folder, an error the program has no words for), a twin's copy that the
// exchange folder refuses or that has no exchange folder to go to, a
// folder in a table's place, an exchange table too large to be read or
// that the table layer cannot read.
TEST(StartUp, EveryReasonAStartFolderGivesIsInSpanish) {
  const struct {
    const char* name;
    int error;           // the write fault, 0 for none
    const char* ending;  // ...for the files whose names end so
    std::function<void(const testsupport::TempStartFolder&)> preparar;
    std::string reason;
  } cases[] = {
      {"a full disk", ENOSPC, "", {}, "NomAsg.dbf: no queda espacio en el disco"},
      {"a read-only folder", EROFS, "", {}, "NomAsg.dbf: el disco o la carpeta son de solo lectura"},
      {"an error without words of its own", ENOTSUP, "", {},
       "NomAsg.dbf: el sistema ha dado el error " + std::to_string(ENOTSUP)},
      {"a twin the exchange folder refuses", EROFS, "AsigTemp.dbf", {},
       "VTEMP/AsigTemp.dbf: el disco o la carpeta son de solo lectura"},
      {"no exchange folder", 0, "", [](const auto& d) { std::filesystem::remove_all(d.file("VTEMP")); },
       "VTEMP/AsigTemp.dbf: la carpeta no existe"},
      {"a folder in a table's place", 0, "",
       [](const auto& d) { std::filesystem::create_directories(d.file("Prof.dbf/x")); },
       "Prof.dbf: hay una carpeta con ese nombre"},
      {"an exchange table larger than any table", 0, "",
       [](const auto& d) {
         d.write("Import/Asig.dbf", "");
         std::filesystem::resize_file(d.file("Import/Asig.dbf"), 300'000'000);
       },
       "Import/Asig.dbf: ocupa 300 MB; como máximo 268 MB"},
      {"an exchange table the table layer cannot read", 0, "",
       [](const auto& d) { d.write("Import/Asig.dbf", "no es una tabla"); },
       "no se han podido preparar las tablas de trabajo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempStartFolder dir;
    platform::ScopedRecordingUi ui;
    testsupport::RealProgram programa;
    programa.PlugIn(false);
    if (c.preparar) c.preparar(dir);
    shell::TMainForm* ventana = nullptr;
    {
      std::optional<testsupport::ScopedWriteFault> fallo;
      if (c.error) fallo.emplace(c.error, 1, c.ending);
      ventana = programa.Start();
    }
    EXPECT_EQ(ventana, nullptr);
    ASSERT_EQ(ui->boxes.size(), 1u);
    const std::string texto = platform::cp1252ToUtf8(ui->boxes[0].text);
    EXPECT_EQ(texto.rfind("No se puede trabajar en la carpeta de inicio del programa, " + dir.path() + " (" +
                              c.reason + ").\n",
                          0),
              0u)
        << texto;
  }
}

// A start folder that cannot be made gives the reason, which the programs
// put after the sentence that names the folder, in Spanish: the system's
// error by the program's words for it, after VTEMP when that folder was the
// one, or for a link that leads nowhere (where the system says "File
// exists") the link's own target.
TEST(StartUp, AStartFolderThatCannotBeMadeSaysWhy) {
  const struct {
    const char* name;
    const char* folder;
    int error;
    const char* reason;
  } cases[] = {
      {"a file on its way", "archivo/Tesaluma", ENOTDIR, "una parte de la ruta no es una carpeta"},
      {"a link to a folder that is gone", "enlace", EEXIST, "es un enlace simbólico a perdida/Tesaluma, que no existe"},
      {"a file in the place of VTEMP", "conarchivo", ENOTDIR, "VTEMP: una parte de la ruta no es una carpeta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempStartFolder dir;
    const std::string inicio = platform::startFolder();
    dir.write("archivo", "no es una carpeta");
    dir.write("conarchivo/VTEMP", "no es una carpeta");
    ASSERT_EQ(symlink("perdida/Tesaluma", dir.file("enlace").c_str()), 0);
    platform::WriteFailure fallo;
    EXPECT_FALSE(platform::prepareStartFolder(dir.file(c.folder), "", &fallo));
    EXPECT_EQ(fallo.code, c.error) << fallo.reason;
    EXPECT_EQ(platform::startFolder(), inicio);
    const std::string texto = platform::cp1252ToUtf8(shell::TextoCarpetaInicio(dir.file(c.folder), fallo));
    EXPECT_EQ(texto.rfind("No se puede trabajar en la carpeta de inicio del programa, " + dir.file(c.folder) +
                              " (" + c.reason + ").",
                          0),
              0u)
        << texto;
  }
}

}  // namespace
