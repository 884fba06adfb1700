// The main window driven offscreen: start-up and closing, the document
// commands, the recent files, the saved states, the autosave and the about
// box.
#include <QAction>
#include <QMenu>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/main_form.h"
#include "database/core/error_table.h"
#include "database/core/working_tables.h"
#include "database/data_mod.h"
#include "generation/engine/run_loops.h"
#include "model/data_check.h"
#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/modal.h"
#include "platform/qt_ui_services.h"
#include "shell/about_form.h"
#include "shell/core/app_state.h"
#include "shell/core/autosave.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/recent_files.h"
#include "shell/core/settings_file.h"
#include "services/translation.h"
#include "shell/states_form.h"
#include "support/main_window_fixture.h"
#include "support/write_faults.h"

using platform::Answer;
using testsupport::MainWindowTest;
using testsupport::WriteTinyDocument;

namespace {

bool Contains(const std::string& all, const char* part) { return all.find(part) != std::string::npos; }

std::string Title(const shell::TMainForm& f) { return f.windowTitle().toStdString(); }

// Opens path through "Abrir horario...".
void OpenThroughDialog(platform::ScopedRecordingUi& ui, shell::TMainForm& form, const std::string& path) {
  ui->files.push_back(path);
  form.FileOpen();
}

// Opens the tiny document at path with the autosave "RESPALDO" every minute,
// its clock started now, and changes its data.
void AbrirYCambiarConRespaldoCadaMinuto(platform::ScopedRecordingUi& ui, shell::TMainForm& form,
                                        const std::string& path) {
  WriteTinyDocument(path);
  OpenThroughDialog(ui, form, path);
  shell::IntervaloRespaldo = 1;
  std::strcpy(shell::NombreRespaldo, "RESPALDO");
  form.RelojRespaldo->Iniciar();
  testsupport::ChangeData();
}

}  // namespace

TEST_F(MainWindowTest, StartUpShowsTheEmptyWindowAndRecreatesTheWorkingTables) {
  EXPECT_TRUE(form->ModeloCreado());
  EXPECT_NE(model::Sesiones, nullptr);
  EXPECT_EQ(Title(*form), "Tesaluma  ");
  EXPECT_FALSE(form->MenuDatosInstalado());
  EXPECT_TRUE(form->PanelBarraVisible(form->PanelSBAbrir));
  EXPECT_FALSE(form->PanelBarraVisible(form->PanelSBDatos));
  EXPECT_FALSE(form->PanelBarraVisible(form->PanelSBGuardar));
  EXPECT_FALSE(form->PanelBarraVisible(form->PanelSBSoluc));
  EXPECT_EQ(form->PanelInfo->minimumWidth(), 50);
  const std::string tabla = database::PasosCreacion().front().nombre;
  EXPECT_TRUE(platform::findExistingNoCase(dir.path(), tabla)) << tabla;
  // Printing without a document prints only the incidents window, when
  // it is open: the entry is there, and enabled.
  auto* imprimir = form->findChild<QAction*>(QStringLiteral("MImprimir0"));
  ASSERT_NE(imprimir, nullptr);
  EXPECT_TRUE(imprimir->isEnabled());
  EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("MAbrirDatos0"))->isEnabled());
}

TEST_F(MainWindowTest, StartUpGivesTheModelTheValidatorsAndTheEngineTheBackupCopy) {
  Close();
  model::ValidacionDatos = {};
  generation::GuardarCopiaRespaldo = nullptr;
  Open();
  EXPECT_TRUE(model::ValidacionDatos.Completa());
  EXPECT_NE(generation::GuardarCopiaRespaldo, nullptr);
}

TEST_F(MainWindowTest, ClosingAsksOnlyWithAChangedDocumentAndWritesTheGlobalSettings) {
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(ui->boxes.empty());

  // A new document with nothing in it yet has nothing to save.
  form->FileNew();
  ui->boxes.clear();
  ui->answers = {Answer::Cancel};
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(ui->boxes.empty());

  // Changed data or a changed solution alone is offered for saving.
  for (const bool datos : {true, false}) {
    SCOPED_TRACE(datos ? "data" : "solution");
    shell::ArchivoModificado = model::SolucionModificada = 0;
    datos ? testsupport::ChangeData() : testsupport::ChangeSolution();
    ui->boxes.clear();
    ui->answers = {Answer::Cancel};
    EXPECT_FALSE(form->close());
    ASSERT_EQ(ui->boxes.size(), 1u);
  }
  ui->boxes.clear();
  ui->answers = {Answer::Cancel};
  EXPECT_FALSE(form->close());
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_TRUE(Contains(ui->boxes[0].text, "Archivo actual (anonimo) ha sido modificado"));
  ui->answers = {Answer::No};
  EXPECT_TRUE(form->close());

  const std::string global = shell::RutaConfiguracionGlobal();
  ::unlink(global.c_str());
  Close();
  EXPECT_TRUE(platform::fileExists(global));
}

TEST_F(MainWindowTest, NewGivesAnonimoAndSaveGoesThroughSaveAsAndTheAnonymousQuestion) {
  form->FileNew();
  EXPECT_EQ(platform::fileNameOf(shell::ArchivoActual), "anonimo.dat");
  EXPECT_EQ(shell::NombreActual, "anonimo");
  EXPECT_EQ(shell::HorarioCargado, 1);
  EXPECT_TRUE(form->MenuDatosInstalado());
  EXPECT_NE(shell::MarcoDatos, nullptr);
  EXPECT_EQ(form->MarcosSolucEnUso[0], 1);
  EXPECT_TRUE(form->PanelBarraVisible(form->PanelSBGuardar));
  EXPECT_TRUE(Contains(Boxes(), "nuevo conjunto de datos"));
  EXPECT_TRUE(Title(*form).rfind("Tesaluma  ", 0) == 0);

  // Save on anonimo opens save-as; keeping the name asks the question.
  ui->boxes.clear();
  ui->files.push_back(dir.file("anonimo.dat"));
  ui->answers = {Answer::No};
  form->MSalvarDatosClick();
  EXPECT_EQ(ui->fileDialogs.size(), 1u);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_TRUE(Contains(ui->boxes[0].text, "ANONIMO"));
  EXPECT_FALSE(platform::findExistingNoCase(dir.path(), "anonimo.dat"));
}

TEST_F(MainWindowTest, OpenAndSaveAsProduceDocumentAndSettingsAndKeepTheOldCommentsFile) {
  WriteTinyDocument(dir.file("x.DAT"));
  dir.write("x.VOM", std::string(14, '\0'));
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
  EXPECT_EQ(Title(*form), "Tesaluma  " + dir.file("x"));
  EXPECT_NE(shell::MarcoDatos, nullptr);
  EXPECT_EQ(form->MarcosSolucEnUso[0], 1);
  EXPECT_EQ(shell::LeerCarpetaDatos(), dir.path());

  ui->files.push_back(dir.file("y.dat"));
  form->MSalvarDatosComoClick();
  EXPECT_EQ(shell::ArchivoActual, dir.file("y.DAT"));
  EXPECT_TRUE(platform::fileExists(dir.file("y.DAT")));
  EXPECT_TRUE(platform::fileExists(dir.file("y.CFG")));
  EXPECT_EQ(Title(*form), "Tesaluma  " + dir.file("y"));
  // The earlier document keeps its comments file.
  EXPECT_TRUE(platform::fileExists(dir.file("x.VOM")));
  EXPECT_EQ(shell::EntradasHistoria().front(), dir.file("y.DAT"));
}

TEST_F(MainWindowTest, ASaveAsThatWritesNothingKeepsTheDocumentsNameAndFolder) {
  WriteTinyDocument(dir.file("x.DAT"));
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  struct Case {
    const char* name;
    std::string chosen;
    std::deque<Answer> answers;
  } const cases[] = {
      {"folder that is gone", dir.file("ya-no-existe/y.dat"), {}},
      {"anonymous name refused", dir.file("anonimo.dat"), {Answer::No}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ChangeData();
    ui->files.push_back(c.chosen);
    ui->answers = c.answers;
    form->MSalvarDatosComoClick();
    EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
    EXPECT_EQ(shell::NombreActual, "x");
    EXPECT_EQ(shell::UltimoDirectorio, dir.path());
    EXPECT_EQ(shell::LeerCarpetaDatos(), dir.path());
    EXPECT_EQ(Title(*form), "Tesaluma  " + dir.file("x"));
    EXPECT_EQ(shell::ArchivoModificado, 1);
  }
  // "Salvar horario" then writes the document where it is.
  ASSERT_EQ(::unlink(dir.file("x.DAT").c_str()), 0);
  form->MSalvarDatosClick();
  EXPECT_TRUE(platform::fileExists(dir.file("x.DAT")));
  EXPECT_FALSE(platform::fileExists(dir.file("ya-no-existe/x.DAT")));
  EXPECT_EQ(shell::ArchivoModificado, 0);
}

// Every message that names the document names it as the title does: the
// questions before leaving a document with changes (closing, "Nuevo
// horario", the cloud) and the save dialog's filter hold "año-ñ", not its
// UTF-8 bytes read as code page 1252. A save into a folder that is not
// there says so, naming the folder.
TEST_F(MainWindowTest, MessagesNameTheDocumentAsItIsSpelledAndSayWhyASaveFailed) {
  const std::string nombre = "a\xC3\xB1o-\xC3\xB1";  // año-ñ in UTF-8
  WriteTinyDocument(dir.file(nombre + ".DAT"));
  OpenThroughDialog(ui, *form, dir.file(nombre + ".DAT"));
  ASSERT_EQ(shell::NombreActual, nombre);
  testsupport::ChangeData();
  const std::string pregunta = "Archivo actual (a\xF1o-\xF1) ha sido modificado. \xBFSalvar?";
  ui->boxes.clear();
  ui->answers = {Answer::Cancel};
  EXPECT_FALSE(form->close());
  ui->answers = {Answer::Cancel};
  form->FileNew();
  ui->answers = {Answer::Cancel};
  form->MAbrirhorariodesdelanubeClick();
  ASSERT_EQ(ui->boxes.size(), 3u) << Boxes();
  for (const auto& caja : ui->boxes) EXPECT_EQ(caja.text, pregunta);

  ui->files.push_back(std::nullopt);
  form->MSalvarDatosComoClick();
  ASSERT_FALSE(ui->fileDialogs.empty());
  EXPECT_NE(ui->fileDialogs.back().filter.find("(a\xF1o-\xF1.dat)"), std::string::npos)
      << ui->fileDialogs.back().filter;

  ui->boxes.clear();
  ui->files.push_back(dir.file("ya-no-existe/y.dat"));
  form->MSalvarDatosComoClick();
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(platform::cp1252ToUtf8(ui->boxes[0].text), "No se ha podido guardar el archivo " +
                                                           dir.file("ya-no-existe/y.DAT") + " porque la carpeta " +
                                                           dir.file("ya-no-existe") + " no existe.");
  EXPECT_EQ(shell::ArchivoActual, dir.file(nombre + ".DAT"));
}

// "Salvar horario como" into a folder that takes no file (no permission, a
// read-only disk): the message names that folder, says that the timetable
// was not saved and where it can be (the personal folder); the document
// keeps its name and stays modified.
TEST_F(MainWindowTest, ASaveAsIntoAFolderThatTakesNoFileSaysWhereToSaveIt) {
  WriteTinyDocument(dir.file("x.DAT"));
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  std::filesystem::create_directories(dir.file("cerrada"));
  std::filesystem::create_directories(dir.file("casa"));
  const char* antes = std::getenv("HOME");
  const std::string home = antes ? antes : "";
  ::setenv("HOME", dir.file("casa").c_str(), 1);
  testsupport::ChangeData();
  ui->boxes.clear();
  ui->files.push_back(dir.file("cerrada/y.dat"));
  {
    testsupport::ScopedWriteFault denegado(EACCES, 1, "y.DAT");
    form->MSalvarDatosComoClick();
  }
  if (antes)
    ::setenv("HOME", home.c_str(), 1);
  else
    ::unsetenv("HOME");
  ASSERT_EQ(ui->boxes.size(), 1u);
  const std::string texto = platform::cp1252ToUtf8(ui->boxes[0].text);
  EXPECT_EQ(texto.rfind("No se puede escribir en la carpeta " + dir.file("cerrada") + ",", 0), 0u) << texto;
  for (const std::string& parte : {std::string("el horario no se ha guardado como y.DAT"),
                                   std::string("\"Salvar horario como\""),
                                   "por ejemplo " + dir.file("casa") + ".",
                                   std::string("(no tiene permiso para escribir ahí)")})
    EXPECT_NE(texto.find(parte), std::string::npos) << parte << " in " << texto;
  EXPECT_EQ(texto.find("Imposible abrir"), std::string::npos) << texto;
  EXPECT_FALSE(platform::fileExists(dir.file("cerrada/y.DAT")));
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
  EXPECT_EQ(shell::ArchivoModificado, 1);
}

TEST_F(MainWindowTest, ADocumentAnotherProgramSavedMeanwhileIsNotWrittenOverUnasked) {
  WriteTinyDocument(dir.file("x.DAT"));
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  const std::string suyo = "lo que guardó el otro programa";
  // The other program saves through a temporary file, or writes in place.
  auto otroGuarda = [&](bool enSuSitio) {
    if (enSuSitio) {
      std::ofstream(dir.file("x.DAT"), std::ios::binary | std::ios::trunc) << suyo;
    } else {
      ASSERT_TRUE(platform::writeFileAtomically(dir.file("x.DAT"), suyo));
    }
  };
  struct Case {
    const char* name;
    bool enSuSitio;
    std::deque<Answer> answers;
    std::function<void()> save;
    bool overwritten;
  } const cases[] = {
      {"cancel", false, {Answer::Cancel}, [&] { form->MSalvarDatosClick(); }, false},
      {"the close question, then cancel", true, {Answer::Yes, Answer::Cancel},
       [&] { EXPECT_FALSE(form->close()); }, false},
      {"overwrite", true, {Answer::Yes}, [&] { form->MSalvarDatosClick(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    otroGuarda(c.enSuSitio);
    testsupport::ChangeData();
    ui->boxes.clear();
    ui->answers = c.answers;
    c.save();
    ASSERT_FALSE(ui->boxes.empty());
    EXPECT_TRUE(Contains(ui->boxes.back().text, dir.file("x.DAT").c_str())) << Boxes();
    EXPECT_EQ(dir.read("x.DAT") != suyo, c.overwritten);
    EXPECT_EQ(shell::ArchivoModificado, c.overwritten ? 0 : 1);
  }
  // What this program wrote itself is no change: the next save asks nothing.
  testsupport::ChangeData();
  ui->boxes.clear();
  form->MSalvarDatosClick();
  EXPECT_TRUE(ui->boxes.empty()) << Boxes();
  EXPECT_EQ(shell::ArchivoModificado, 0);

  // No: the document goes under another name; the other program's save stays.
  otroGuarda(false);
  testsupport::ChangeData();
  ui->answers = {Answer::No};
  ui->files.push_back(dir.file("y.dat"));
  form->MSalvarDatosClick();
  EXPECT_EQ(dir.read("x.DAT"), suyo);
  EXPECT_EQ(shell::ArchivoActual, dir.file("y.DAT"));
  EXPECT_TRUE(platform::fileExists(dir.file("y.DAT")));
  EXPECT_EQ(shell::ArchivoModificado, 0);
}

TEST_F(MainWindowTest, ARefusedOrCancelledOpenLeavesTheOpenDocumentAsItWas) {
  WriteTinyDocument(dir.file("x.DAT"));
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  const auto historia = shell::EntradasHistoria();
  const std::string basura = "no es un horario";
  dir.write("malo.DAT", basura);

  struct Case {
    const char* name;
    std::optional<std::string> chosen;
    const char* message;
  } const cases[] = {
      {"cancelled dialog", std::nullopt, nullptr},
      {"wrong extension", dir.file("x.txt"), "La extensi"},
      {"unreadable file", dir.file("malo.DAT"), "incompatible"},
      {"missing file", dir.file("falta.DAT"), "Imposible abrir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui->boxes.clear();
    ui->files.push_back(c.chosen);
    form->FileOpen();
    if (c.message) {
      EXPECT_TRUE(Contains(Boxes(), c.message)) << Boxes();
    }
    EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
    EXPECT_EQ(Title(*form), "Tesaluma  " + dir.file("x"));
    EXPECT_EQ(shell::EntradasHistoria(), historia);
    EXPECT_NE(shell::MarcoDatos, nullptr);
    EXPECT_EQ(form->MarcosSolucEnUso[0], 1);
    EXPECT_GT(model::NumProfesores, 0);
  }
  // The next save goes to the open document, never to the refused file.
  testsupport::ChangeData();
  form->MSalvarDatosClick();
  EXPECT_EQ(dir.read("malo.DAT"), basura);
  EXPECT_EQ(shell::ArchivoModificado, 0);
}

TEST_F(MainWindowTest, AFailedSaveAtTheQuestionEndsTheCommandAsCancelDoes) {
  form->FileNew();
  // A document whose folder is gone cannot be written.
  shell::FijarArchivoActual(dir.file("ya-no-existe/x.DAT"));
  WriteTinyDocument(dir.file("otro.DAT"));
  shell::FijarArchivoActual(dir.file("ya-no-existe/x.DAT"));
  shell::HorarioCargado = 1;
  testsupport::ChangeData();

  ui->boxes.clear();
  ui->answers = {Answer::Yes};
  form->FileNew();
  EXPECT_EQ(shell::ArchivoActual, dir.file("ya-no-existe/x.DAT"));
  EXPECT_FALSE(Contains(Boxes(), "nuevo conjunto de datos"));

  ui->answers = {Answer::Yes};
  ui->files.push_back(dir.file("otro.DAT"));
  form->FileOpen();
  EXPECT_EQ(shell::ArchivoActual, dir.file("ya-no-existe/x.DAT"));
  EXPECT_EQ(ui->fileDialogs.size(), 0u);
  ui->files.clear();

  ui->answers = {Answer::Yes};
  EXPECT_FALSE(form->close());
  EXPECT_EQ(shell::ArchivoModificado, 1);
  shell::ArchivoActual.clear();
  shell::NombreActual.clear();
}

TEST(RecentFiles, KeepsTheOrderOfItsEdgeCases) {
  testsupport::ResetDocumentState();
  using V = std::vector<std::string>;
  for (const char* f : {"/h/A.DAT", "/h/B.DAT", "/h/C.DAT", "/h/D.DAT", "/h/E.DAT"}) shell::AnotarEnHistoria(f);
  EXPECT_EQ(shell::EntradasHistoria(), (V{"/h/E.DAT", "/h/D.DAT", "/h/C.DAT", "/h/B.DAT", "/h/A.DAT"}));

  struct Case {
    std::string file;
    bool changes;
    V after;
  } const cases[] = {
      {"/h/C.DAT", true, {"/h/C.DAT", "/h/E.DAT", "/h/D.DAT", "/h/B.DAT", "/h/A.DAT"}},
      {"/h/C.DAT", false, {"/h/C.DAT", "/h/E.DAT", "/h/D.DAT", "/h/B.DAT", "/h/A.DAT"}},  // the newest again
      // Another spelling is another file on Linux.
      {"/h/c.dat", true, {"/h/c.dat", "/h/C.DAT", "/h/E.DAT", "/h/D.DAT", "/h/B.DAT"}},
      {"/h/F.DAT", true, {"/h/F.DAT", "/h/c.dat", "/h/C.DAT", "/h/E.DAT", "/h/D.DAT"}},
      {"/datos/Nube/G.DAT", false, {"/h/F.DAT", "/h/c.dat", "/h/C.DAT", "/h/E.DAT", "/h/D.DAT"}},
      {"/h/F.V07", false, {"/h/F.DAT", "/h/c.dat", "/h/C.DAT", "/h/E.DAT", "/h/D.DAT"}},
      {"/" + std::string(300, 'l') + ".DAT", false, {"/h/F.DAT", "/h/c.dat", "/h/C.DAT", "/h/E.DAT", "/h/D.DAT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(shell::AnotarEnHistoria(c.file), c.changes);
    EXPECT_EQ(shell::EntradasHistoria(), c.after);
  }

  // Slot 5 read from the settings becomes the newest; repeats go, another
  // spelling stays.
  std::strcpy(shell::HistoriaArchivos[5], "/h/B.DAT");
  std::strcpy(shell::HistoriaArchivos[0], "/h/E.DAT");
  shell::OrdenarHistoriaLeida();
  EXPECT_EQ(shell::EntradasHistoria(), (V{"/h/B.DAT", "/h/F.DAT", "/h/c.dat", "/h/C.DAT", "/h/E.DAT"}));
  std::memset(shell::HistoriaArchivos[5], 0, shell::LongHistoria);
  std::strcpy(shell::HistoriaArchivos[0], "/h/F.DAT");
  shell::OrdenarHistoriaLeida();  // the later copy of F goes
  EXPECT_EQ(shell::EntradasHistoria(), (V{"/h/B.DAT", "/h/c.dat", "/h/C.DAT", "/h/F.DAT"}));
  shell::QuitarDeHistoria("/h/c.DAT");  // no such entry
  shell::QuitarDeHistoria("/h/c.dat");
  EXPECT_EQ(shell::EntradasHistoria(), (V{"/h/B.DAT", "/h/C.DAT", "/h/F.DAT"}));
  testsupport::ResetDocumentState();
}

TEST_F(MainWindowTest, HistoryMenuReopensAndDropsAMissingFile) {
  WriteTinyDocument(dir.file("x.DAT"));
  WriteTinyDocument(dir.file("w.DAT"));
  shell::AnotarEnHistoria(dir.file("x.DAT"));
  shell::AnotarEnHistoria(dir.file("falta.DAT"));
  shell::AnotarEnHistoria(dir.file("w.DAT"));
  auto* primero = form->findChild<QAction*>(QStringLiteral("MHist01"));
  auto* segundo = form->findChild<QAction*>(QStringLiteral("MHist2"));
  ASSERT_TRUE(primero && segundo);
  EXPECT_TRUE(form->findChild<QMenu*>(QStringLiteral("MHistoria0"))->menuAction()->isEnabled());
  EXPECT_EQ(primero->text().toStdString(), dir.file("w.DAT"));
  EXPECT_TRUE(segundo->isVisible() || !segundo->text().isEmpty());
  EXPECT_EQ(segundo->text().toStdString(), dir.file("falta.DAT"));

  primero->trigger();
  EXPECT_EQ(shell::ArchivoActual, dir.file("w.DAT"));
  EXPECT_NE(shell::MarcoDatos, nullptr);

  form->MHistClick(QString::fromStdString(dir.file("falta.DAT")));
  EXPECT_TRUE(Contains(Boxes(), "Imposible abrir"));
  EXPECT_EQ(shell::ArchivoActual, dir.file("w.DAT"));
  EXPECT_NE(shell::MarcoDatos, nullptr);
  EXPECT_EQ(shell::EntradasHistoria(), (std::vector<std::string>{dir.file("w.DAT"), dir.file("x.DAT")}));
}

TEST_F(MainWindowTest, SavedStatesTakeTheFirstFreeNumberAndAreRestoredAndDeleted) {
  WriteTinyDocument(dir.file("x.DAT"));
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  for (const char* f : {"x.V01", "x.V02", "x.V05"}) WriteTinyDocument(dir.file(f));
  shell::FijarArchivoActual(dir.file("x.DAT"));
  dir.write("x.VOM", std::string(14, '\0'));

  EXPECT_EQ(shell::PrimerEstadoLibre(), 3);
  form->MSalvarestadoactualClick();
  EXPECT_TRUE(platform::fileExists(dir.file("x.V03")));
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));

  // Delete state 05 from the dialog, then restore state 02.
  int shown = 0;
  {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto& estados = dynamic_cast<shell::TFormEstados&>(d);
      shown = estados.ListBoxEstados->count();
      for (int i = 0; i < estados.ListBoxEstados->count(); ++i)
        if (estados.ListBoxEstados->item(i)->text().startsWith(QStringLiteral("05")))
          estados.ListBoxEstados->setCurrentRow(i);
      ui->answers = {Answer::Yes};
      estados.BBorrarClick();
      for (int i = 0; i < estados.ListBoxEstados->count(); ++i)
        if (estados.ListBoxEstados->item(i)->text().startsWith(QStringLiteral("02")))
          estados.ListBoxEstados->setCurrentRow(i);
      estados.BRecuperarClick();
      return d.result();
    });
    form->MRecuperarEstadosAnterioresClick();
  }
  EXPECT_EQ(shown, 4);
  EXPECT_FALSE(platform::fileExists(dir.file("x.V05")));
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.V02"));
  EXPECT_NE(shell::MarcoDatos, nullptr);
  // A state is not a recent file.
  EXPECT_TRUE(shell::EntradasHistoria().empty());

  shell::FijarArchivoActual(dir.file("x.DAT"));
  shell::BorrarEstados(-1);
  EXPECT_TRUE(shell::EstadosExistentes().empty());
  EXPECT_TRUE(platform::fileExists(dir.file("x.VOM")));
  EXPECT_TRUE(platform::fileExists(dir.file("x.DAT")));
}

namespace {

// The lines of the states dialog, as it shows them.
std::vector<std::string> LineasEstados(const shell::TFormEstados& estados) {
  std::vector<std::string> lineas;
  for (int i = 0; i < estados.ListBoxEstados->count(); ++i)
    lineas.push_back(estados.ListBoxEstados->item(i)->text().toStdString());
  return lineas;
}

// The state numbers the dialog lists, in its order, with "*" after the
// one marked open (in bold and saying so).
std::string NumerosEstados(const shell::TFormEstados& estados) {
  std::string r;
  for (int i = 0; i < estados.ListBoxEstados->count(); ++i) {
    const QListWidgetItem* item = estados.ListBoxEstados->item(i);
    r += item->text().left(2).toStdString();
    if (item->text().endsWith(QStringLiteral("(abierto)")) && item->font().bold()) r += "*";
    r += " ";
  }
  return r;
}

// x.DAT opened, with its states written in an order of their own.
void EscribirEstados(platform::ScopedRecordingUi& ui, shell::TMainForm& form, const testsupport::TempStartFolder& dir,
                     std::initializer_list<const char*> estados) {
  WriteTinyDocument(dir.file("x.DAT"));
  for (const char* e : estados) WriteTinyDocument(dir.file(std::string("x.V") + e));
  OpenThroughDialog(ui, form, dir.file("x.DAT"));
}

}  // namespace

// The states dialog lists the states by number whatever order the folder
// gives them, each line readable whole; once a state is "Recuperar"ed,
// its line says it is the open one.
TEST_F(MainWindowTest, TheStatesAreListedByNumberWithTheOpenOneMarked) {
  EscribirEstados(ui, *form, dir, {"07", "03", "11", "01", "09", "05", "12", "02", "10", "04", "08", "06"});
  {
    shell::TFormEstados estados(form.get());
    EXPECT_EQ(NumerosEstados(estados), "01 02 03 04 05 06 07 08 09 10 11 12 ");
  }
  ui->answers = {Answer::No};
  ASSERT_TRUE(form->RecuperarEstado(7));
  shell::TFormEstados estados(form.get());
  EXPECT_EQ(NumerosEstados(estados), "01 02 03 04 05 06 07* 08 09 10 11 12 ");
  estados.show();
  QCoreApplication::processEvents();
  const QListWidget* lista = estados.ListBoxEstados;
  QListWidgetItem* abierto = lista->item(6);
  EXPECT_GE(lista->viewport()->width(),
            QFontMetrics(abierto->font()).horizontalAdvance(abierto->text()) + 2 * lista->spacing() + 4)
      << abierto->text().toStdString();
}

// "Borrar" in the dialog the menu opens names the one state it deletes and
// asks first, as "Borrar todos" does: No deletes nothing; Yes deletes that
// state and its settings file only. The row after it is then selected, and
// a second click asks again, naming that state.
TEST_F(MainWindowTest, BorrarAsksNamingTheStateItDeletes) {
  EscribirEstados(ui, *form, dir, {"01", "02", "03"});
  for (const char* f : {"x.C01", "x.C02", "x.C03"}) dir.write(f, "AJUSTES");
  std::vector<std::string> preguntas;
  auto existen = [&] {
    std::string r;
    for (const char* f : {"x.V01", "x.C01", "x.V02", "x.C02", "x.V03", "x.C03"})
      if (platform::fileExists(dir.file(f))) r += std::string(f) + " ";
    return r;
  };
  std::vector<std::string> tras;
  {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto* lista = d.findChild<QListWidget*>(QStringLiteral("ListBoxEstados"));
      auto* borrar = d.findChild<QPushButton*>(QStringLiteral("BBorrar"));
      if (!lista || !borrar) return static_cast<int>(QDialog::Rejected);
      lista->setCurrentRow(1);  // 02
      for (Answer respuesta : {Answer::No, Answer::Yes, Answer::No}) {
        ui->boxes.clear();
        ui->answers = {respuesta};
        QTest::mouseClick(borrar, Qt::LeftButton);
        preguntas.push_back(ui->boxes.size() == 1 && ui->boxes[0].buttons == platform::Buttons::YesNo
                                ? ui->boxes[0].text
                                : "no question");
        tras.push_back(existen() + "| " + std::to_string(lista->count()));
      }
      return static_cast<int>(QDialog::Rejected);
    });
    form->MRecuperarEstadosAnterioresClick();
  }
  ASSERT_EQ(preguntas.size(), 3u);
  const char* nombrado[] = {"x.V02", "x.V02", "x.V03"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(preguntas[i].find(nombrado[i]), std::string::npos) << preguntas[i];
    for (const char* otro : {"x.V01", "x.V02", "x.V03"})
      if (std::strcmp(otro, nombrado[i]) != 0) EXPECT_EQ(preguntas[i].find(otro), std::string::npos) << preguntas[i];
  }
  EXPECT_EQ(tras, (std::vector<std::string>{"x.V01 x.C01 x.V02 x.C02 x.V03 x.C03 | 3",
                                           "x.V01 x.C01 x.V03 x.C03 | 2", "x.V01 x.C01 x.V03 x.C03 | 2"}));
}

// "Borrar todos" names the states that will go and asks first: No deletes
// nothing; Yes deletes them, and the open state stays, as the user is
// told. With only the open state left there is nothing to ask.
TEST_F(MainWindowTest, BorrarTodosAsksNamingTheStatesThatWillGo) {
  EscribirEstados(ui, *form, dir, {"03", "01", "02"});
  ui->answers = {Answer::No};
  ASSERT_TRUE(form->RecuperarEstado(2));
  shell::TFormEstados estados(form.get());
  const std::vector<std::string> antes = LineasEstados(estados);
  const char* todos[] = {"x.DAT", "x.V01", "x.C01", "x.V02", "x.C02", "x.V03", "x.C03"};

  ui->boxes.clear();
  ui->answers = {Answer::No};
  QTest::mouseClick(estados.BBorrartodos, Qt::LeftButton);
  ASSERT_EQ(ui->boxes.size(), 1u);
  const std::string pregunta = ui->boxes[0].text;
  EXPECT_EQ(ui->boxes[0].buttons, platform::Buttons::YesNo);
  EXPECT_NE(pregunta.find("x.V01"), std::string::npos) << pregunta;
  EXPECT_NE(pregunta.find("x.V03"), std::string::npos) << pregunta;
  EXPECT_EQ(pregunta.find("x.V02"), std::string::npos) << pregunta;
  for (const char* f : todos) EXPECT_TRUE(platform::fileExists(dir.file(f))) << f;
  EXPECT_EQ(LineasEstados(estados), antes);

  ui->boxes.clear();
  ui->answers = {Answer::Yes};
  QTest::mouseClick(estados.BBorrartodos, Qt::LeftButton);
  for (const char* f : {"x.V01", "x.C01", "x.V03", "x.C03"}) EXPECT_FALSE(platform::fileExists(dir.file(f))) << f;
  for (const char* f : {"x.DAT", "x.V02", "x.C02"}) EXPECT_TRUE(platform::fileExists(dir.file(f))) << f;
  EXPECT_EQ(NumerosEstados(estados), "02* ");
  ASSERT_EQ(ui->boxes.size(), 2u);
  EXPECT_NE(ui->boxes[1].text.find("x.V02"), std::string::npos) << ui->boxes[1].text;

  ui->boxes.clear();
  QTest::mouseClick(estados.BBorrartodos, Qt::LeftButton);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].buttons, platform::Buttons::Ok);
  EXPECT_TRUE(platform::fileExists(dir.file("x.V02")));
}

// "Borrar todos" deletes exactly the states it named: x.dat's x.v01 goes
// with its settings, and an older version's x.V01 and x.C01, which become
// x.dat's only once x.v01 is gone, stay.
TEST_F(MainWindowTest, BorrarTodosDeletesOnlyTheStatesItNamed) {
  for (const char* f : {"x.dat", "x.v01", "x.V01"}) WriteTinyDocument(dir.file(f));
  dir.write("x.c01", "AJUSTES");
  dir.write("x.C01", "AJUSTES ANTIGUOS");
  OpenThroughDialog(ui, *form, dir.file("x.dat"));
  shell::TFormEstados estados(form.get());
  ui->boxes.clear();
  ui->answers = {Answer::Yes};
  QTest::mouseClick(estados.BBorrartodos, Qt::LeftButton);
  ASSERT_GE(ui->boxes.size(), 1u);
  EXPECT_NE(ui->boxes[0].text.find("x.v01"), std::string::npos) << ui->boxes[0].text;
  EXPECT_EQ(ui->boxes[0].text.find("x.V01"), std::string::npos) << ui->boxes[0].text;
  EXPECT_FALSE(platform::fileExists(dir.file("x.v01")));
  EXPECT_FALSE(platform::fileExists(dir.file("x.c01")));
  EXPECT_TRUE(platform::fileExists(dir.file("x.V01"))) << "a state it did not name was deleted";
  EXPECT_EQ(dir.read("x.C01"), "AJUSTES ANTIGUOS");
}

TEST_F(MainWindowTest, ADocumentsStatesAndSettingsAreTheFilesOfItsOwnStemExactly) {
  // Plan.DAT is another document beside plan.DAT, with its own files.
  for (const char* f : {"plan.DAT", "Plan.V01", "plan.V02"}) WriteTinyDocument(dir.file(f));
  dir.write("Plan.CFG", "AJENO");
  OpenThroughDialog(ui, *form, dir.file("plan.DAT"));
  ASSERT_EQ(shell::ArchivoActual, dir.file("plan.DAT"));
  EXPECT_EQ(shell::EstadosExistentes(), std::vector<int>{2});
  EXPECT_EQ(shell::PrimerEstadoLibre(), 1);
  form->MSalvarestadoactualClick();
  EXPECT_TRUE(platform::fileExists(dir.file("plan.V01")));
  EXPECT_EQ(dir.read("Plan.CFG"), "AJENO");
  EXPECT_TRUE(platform::fileExists(dir.file("plan.CFG")));
  shell::BorrarEstados(-1);
  EXPECT_TRUE(shell::EstadosExistentes().empty());
  EXPECT_TRUE(platform::fileExists(dir.file("Plan.V01")));
  EXPECT_FALSE(platform::fileExists(dir.file("plan.V02")));
}

TEST_F(MainWindowTest, SaveAsAsksAboutTheFileItWillWrite) {
  WriteTinyDocument(dir.file("x.DAT"));
  dir.write("victima.DAT", "OTRO DOCUMENTO");
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  // The real dialogs, driven as a user would.
  platform::QtUiServices qt;
  platform::installUi(&qt);
  int dialogos = 0;
  QString pregunta;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    ++dialogos;
    if (auto* archivo = qobject_cast<QFileDialog*>(&d)) {
      if (dialogos > 1) {
        archivo->reject();  // the dialog again after No: the user gives up
        return archivo->result();
      }
      QCoreApplication::processEvents();  // the dialog as the user sees it, its folder read
      archivo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("victima.dat"));
      static_cast<QDialog*>(archivo)->accept();
      return archivo->result();
    }
    auto* caja = qobject_cast<QMessageBox*>(&d);
    pregunta = caja->text();
    caja->button(QMessageBox::No)->click();
    return caja->result();
  });
  form->MSalvarDatosComoClick();
  platform::installUi(&ui.recorder);
  EXPECT_EQ(dialogos, 3);
  EXPECT_TRUE(pregunta.contains(QStringLiteral("victima.DAT"))) << pregunta.toStdString();
  EXPECT_EQ(dir.read("victima.DAT"), "OTRO DOCUMENTO");
  EXPECT_FALSE(platform::fileExists(dir.file("victima.CFG")));
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
}

// "Salvar horario como" asks before it replaces any file it writes, the
// settings file too: "x.V05" beside an old state x.V05 whose settings are
// x.V05.CFG writes the new x.V05.DAT with that x.V05.CFG, and asks about it;
// No shows the dialog again and writes nothing.
TEST_F(MainWindowTest, SaveAsAsksBeforeReplacingAnyFileItWrites) {
  WriteTinyDocument(dir.file("x.DAT"));
  WriteTinyDocument(dir.file("x.V05"));
  dir.write("x.V05.CFG", "AJUSTES DEL ESTADO");
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  testsupport::ChangeData();
  ui->boxes.clear();
  ui->files = {dir.file("x.V05")};
  ui->answers = {Answer::No};
  form->MSalvarDatosComoClick();
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].text, "Guardar el horario como x.V05.DAT escribir\xED" "a sobre el archivo x.V05.CFG, que "
                               "ya existe.\n\xBF" "Desea reemplazarlo?");
  EXPECT_EQ(ui->fileDialogs.size(), 3u) << "No shows the dialog again";
  EXPECT_EQ(dir.read("x.V05.CFG"), "AJUSTES DEL ESTADO");
  EXPECT_FALSE(platform::fileExists(dir.file("x.V05.DAT")));
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));

  ui->boxes.clear();
  ui->files = {dir.file("x.V05")};
  ui->answers = {Answer::Yes};
  form->MSalvarDatosComoClick();
  EXPECT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.V05.DAT"));
  EXPECT_NE(dir.read("x.V05.CFG"), "AJUSTES DEL ESTADO");

  // The document's own file is asked about by its name.
  ui->boxes.clear();
  ui->files = {dir.file("x.dat")};
  ui->answers = {Answer::No};
  form->MSalvarDatosComoClick();
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->boxes[0].text, "x.DAT ya existe.\n\xBF" "Desea reemplazarlo?");
}

// A save that fails writes nothing: "Salvar horario como" onto a folder
// named carpeta.DAT leaves no carpeta.CFG, or the one there as it was.
TEST_F(MainWindowTest, ASaveAsThatFailsWritesNoFile) {
  WriteTinyDocument(dir.file("x.DAT"));
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  std::filesystem::create_directory(dir.file("carpeta.DAT"));
  for (const bool conAjustes : {false, true}) {
    SCOPED_TRACE(conAjustes ? "beside a carpeta.CFG" : "alone");
    if (conAjustes) dir.write("carpeta.CFG", "SUS AJUSTES");
    testsupport::ChangeData();
    ui->boxes.clear();
    ui->files = {dir.file("carpeta")};
    ui->answers = {Answer::Yes};
    form->MSalvarDatosComoClick();
    ASSERT_FALSE(ui->boxes.empty());
    EXPECT_TRUE(Contains(platform::cp1252ToUtf8(ui->boxes.back().text), "(hay una carpeta con ese nombre)")) << Boxes();
    EXPECT_EQ(platform::fileExists(dir.file("carpeta.CFG")), conAjustes);
    if (conAjustes) EXPECT_TRUE(dir.read("carpeta.CFG") == "SUS AJUSTES") << "the settings file there was replaced";
    EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
    EXPECT_EQ(shell::ArchivoModificado, 1);
  }
}

// "Salvar estado actual" takes the first number none of whose files is
// there: a colegio.C01 the program did not write keeps state 1 from being
// written over it, and deleting the states never takes it.
TEST_F(MainWindowTest, AStateIsWrittenOnlyUnderANumberNoneOfWhoseFilesIsThere) {
  WriteTinyDocument(dir.file("colegio.DAT"));
  dir.write("colegio.C01", "NOTAS");
  dir.write("colegio.V03.CFG", "OTRAS NOTAS");
  WriteTinyDocument(dir.file("colegio.V02"));
  OpenThroughDialog(ui, *form, dir.file("colegio.DAT"));
  EXPECT_EQ(shell::PrimerEstadoLibre(), 4);
  form->MSalvarestadoactualClick();
  EXPECT_TRUE(platform::fileExists(dir.file("colegio.V04")));
  EXPECT_TRUE(platform::fileExists(dir.file("colegio.C04")));
  EXPECT_FALSE(platform::fileExists(dir.file("colegio.V01")));
  EXPECT_EQ(shell::EstadosExistentes().size(), 2u);
  shell::BorrarEstados(4);
  shell::BorrarEstados(-1);
  EXPECT_TRUE(shell::EstadosExistentes().empty());
  EXPECT_EQ(dir.read("colegio.C01"), "NOTAS");
  EXPECT_EQ(dir.read("colegio.V03.CFG"), "OTRAS NOTAS");
}

// The program's settings file that cannot be written when the program
// ends (a folder holds its name) is said, not lost without a word.
TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenAtExitIsSaid) {
  const std::string cfg = dir.file("TESALUMA.CFG");
  std::filesystem::remove(cfg);
  std::filesystem::create_directory(cfg);
  ui->boxes.clear();
  Close();
  ASSERT_EQ(ui->boxes.size(), 1u) << Boxes();
  EXPECT_NE(Boxes().find("No se ha podido guardar el archivo " + cfg), std::string::npos) << Boxes();
}

TEST_F(MainWindowTest, QtsOwnButtonsFollowTheProgramsLanguage) {
  auto cancelar = [] {
    QMessageBox caja;
    caja.setStandardButtons(QMessageBox::Cancel);
    return caja.button(QMessageBox::Cancel)->text();
  };
  EXPECT_EQ(cancelar(), QStringLiteral("Cancelar"));
  Close();
  shell::FijarIdiomaActual("Catala");
  ASSERT_TRUE(shell::GuardarConfiguracion(1));
  Open();
  EXPECT_STREQ(shell::IdiomaActual, "Catala");
  EXPECT_EQ(cancelar(), QStringLiteral("Cancel·la"));
  Close();
  shell::FijarIdiomaActual("Castellano");
  ASSERT_TRUE(shell::GuardarConfiguracion(1));
  Open();
  EXPECT_EQ(cancelar(), QStringLiteral("Cancelar"));
}

TEST_F(MainWindowTest, SincroShowsAndStoresItsSettingAndTheViewsFollowTheDataOnlyWhenTicked) {
  auto* sincro = form->findChild<QCheckBox*>(QStringLiteral("CBSincro"));
  ASSERT_NE(sincro, nullptr);
  EXPECT_TRUE(sincro->isChecked());  // the setting's default, 1
  int movidas = 0;
  shell::Fabricas.SincronizarVista = [&](shell::TVentanaPrincipal&) { ++movidas; };
  form->FileNew();
  ASSERT_TRUE(shell::MarcoDatos && shell::MarcoSoluc);
  form->SincronizarMarcos();
  EXPECT_EQ(movidas, 1);

  sincro->click();
  EXPECT_EQ(shell::SincronizarVistas, 0);
  EXPECT_EQ(static_cast<unsigned char>(shell::ImagenConfiguracion(2)[30464]), 0);
  form->SincronizarMarcos();
  EXPECT_EQ(movidas, 1);
  sincro->click();  // ticking it moves the view at once
  EXPECT_EQ(shell::SincronizarVistas, 1);
  EXPECT_EQ(static_cast<unsigned char>(shell::ImagenConfiguracion(2)[30464]), 1);
  EXPECT_EQ(movidas, 2);
  database::HayErrores = 1;
  form->SincronizarMarcos();
  database::HayErrores = 0;
  EXPECT_EQ(movidas, 2);

  // A document whose settings say 0 shows the box unticked.
  shell::SincronizarVistas = 0;
  WriteTinyDocument(dir.file("x.DAT"));
  shell::SincronizarVistas = 1;
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  EXPECT_FALSE(sincro->isChecked());
  EXPECT_EQ(shell::SincronizarVistas, 0);
}

TEST_F(MainWindowTest, AutosaveFiresAfterItsIntervalNeverDuringAGenerationAndLeavesTheModifiedFlag) {
  AbrirYCambiarConRespaldoCadaMinuto(ui, *form, dir.file("x.DAT"));
  const std::string copia = shell::RutaRespaldo();
  EXPECT_EQ(platform::folderOf(copia), platform::currentFolder());

  now += 60;
  form->AplicacionInactiva();
  EXPECT_FALSE(platform::fileExists(copia));
  now += 1;
  form->AplicacionInactiva();
  EXPECT_TRUE(platform::fileExists(copia));
  EXPECT_EQ(shell::ArchivoModificado, 1);
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
  ::unlink(copia.c_str());

  // A generation running when the interval runs out: no copy, and the next
  // chance comes a whole interval later.
  QWidget generacion;
  shell::FormGenerar = &generacion;
  now += 61;
  form->AplicacionInactiva();
  shell::FormGenerar = nullptr;
  now += 30;
  form->AplicacionInactiva();
  EXPECT_FALSE(platform::fileExists(copia));
  now += 31;
  form->AplicacionInactiva();
  EXPECT_TRUE(platform::fileExists(copia));
}

TEST_F(MainWindowTest, AutosaveWritesTheCopyOnlyWhileTheDocumentHasChangesNotYetSaved) {
  shell::IntervaloRespaldo = 1;
  std::strcpy(shell::NombreRespaldo, "RESPALDO");
  const std::string copia = shell::RutaRespaldo();
  // The copy an earlier session left with its unsaved work (one that ended
  // normally: a crashed one's is kept whatever happens).
  const std::string perdido = "trabajo de la sesion anterior";
  ASSERT_NO_FATAL_FAILURE(testsupport::LeaveCopyOfAnEarlierRun(copia, perdido, true));
  WriteTinyDocument(dir.file("x.DAT"));
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  form->RelojRespaldo->Iniciar();
  auto intervalo = [&] {
    now += 61;
    form->AplicacionInactiva();
  };

  // A document just opened has nothing new: the old copy stays.
  intervalo();
  EXPECT_EQ(platform::readWholeFile(copia), perdido);

  // Changes of the data or of the solution alone are copied.
  for (const bool datos : {true, false}) {
    SCOPED_TRACE(datos ? "data" : "solution");
    ASSERT_NO_FATAL_FAILURE(testsupport::LeaveCopyOfAnEarlierRun(copia, perdido, true));
    shell::ArchivoModificado = model::SolucionModificada = 0;
    datos ? testsupport::ChangeData() : testsupport::ChangeSolution();
    intervalo();
    EXPECT_NE(platform::readWholeFile(copia), perdido);
  }

  // Once saved, the copy is left as it is.
  form->MSalvarDatosClick();
  ASSERT_EQ(shell::ArchivoModificado, 0);
  ASSERT_EQ(model::SolucionModificada, 0);
  ASSERT_NO_FATAL_FAILURE(testsupport::LeaveCopyOfAnEarlierRun(copia, perdido, true));
  intervalo();
  EXPECT_EQ(platform::readWholeFile(copia), perdido);
  ::unlink(copia.c_str());
}

// "Salvar horario como" refused by a read-only folder leaves the file
// dialogs' folder, where the autosave copy goes, in that folder. The copy
// then goes to the start folder, and the user is told so once, with the
// reason in Spanish; the backup at the end of a generation run goes there
// too. Once the folder takes files again the copy is back in it; when no
// folder takes it, the user is told once that there is no copy.
TEST_F(MainWindowTest, AnAutosaveCopyThatItsFolderRefusesGoesToTheStartFolderAndIsToldOnce) {
  AbrirYCambiarConRespaldoCadaMinuto(ui, *form, dir.file("x.DAT"));
  const std::string solo = dir.file("solo");
  std::filesystem::create_directory(solo);
  {
    testsupport::ScopedWriteFault soloLectura(EROFS, 1, "/solo/nuevo.DAT");
    ui->files.push_back(solo + "/nuevo.dat");
    platform::setCurrentFolder(solo);  // as the file dialog leaves it
    EXPECT_EQ(form->GuardarHorarioComo(), 0);
  }
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_TRUE(Contains(platform::cp1252ToUtf8(ui->boxes[0].text), "(el disco o la carpeta son de solo lectura)"))
      << ui->boxes[0].text;
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
  ui->boxes.clear();

  const std::string refusada = solo + "/RESPALDO.DAT";
  const std::string inicio = platform::joinPath(platform::startFolder(), "RESPALDO.DAT");
  auto intervalo = [&] {
    now += 61;
    form->AplicacionInactiva();
  };
  auto copiaDelDocumento = [](const std::string& ruta) {
    const std::optional<std::string> copia = platform::readWholeFile(ruta);
    std::string motivo;
    return copia && shell::LecturaCorrecta(*copia, motivo) && *copia == shell::ImagenDocumento();
  };
  {
    testsupport::ScopedWriteFault soloLectura(EROFS, 1, "/solo/RESPALDO.DAT");
    intervalo();
    EXPECT_TRUE(copiaDelDocumento(inicio));
    EXPECT_FALSE(platform::fileExists(refusada));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(platform::cp1252ToUtf8(ui->boxes[0].text),
              "La copia de seguridad no se puede guardar en " + refusada + ", así que se guarda en " + inicio +
                  ".\n(el disco o la carpeta son de solo lectura)");
    // Every minute after, and at the end of a generation run, the copy
    // goes there without a word.
    testsupport::ChangeData();
    intervalo();
    EXPECT_TRUE(copiaDelDocumento(inicio));
    testsupport::ChangeData();
    generation::GuardarCopiaRespaldo();
    EXPECT_TRUE(copiaDelDocumento(inicio));
    EXPECT_EQ(soloLectura.failed(), 3);
    EXPECT_EQ(ui->boxes.size(), 1u);
  }
  EXPECT_EQ(shell::ArchivoModificado, 1);
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));

  // The folder takes files again.
  intervalo();
  EXPECT_TRUE(copiaDelDocumento(refusada));
  EXPECT_EQ(ui->boxes.size(), 1u);

  // No folder takes the copy: said once.
  ui->boxes.clear();
  testsupport::ScopedWriteFault lleno(ENOSPC, 1, "RESPALDO.DAT");
  intervalo();
  intervalo();
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(platform::cp1252ToUtf8(ui->boxes[0].text),
            "La copia de seguridad no se puede guardar en " + refusada +
                " ni en la carpeta de inicio del programa: el trabajo no tiene copia de seguridad. Guarde el horario "
                "con \"Salvar horario\" o \"Salvar horario como\".\n(no queda espacio en el disco)");
}

TEST(StartUp, AModelThatCannotBeAllocatedIsReportedAndEndsTheStart) {
  testsupport::TempStartFolder dir;
  std::filesystem::create_directories(platform::vtempFolder());
  platform::ScopedRecordingUi ui;
  testsupport::ResetDocumentState();
  auto* anterior = shell::CrearTablasModelo;
  shell::CrearTablasModelo = [] { return 0; };
  shell::TMainForm* ventana = shell::IniciarAplicacion(false);
  shell::CrearTablasModelo = anterior;
  EXPECT_EQ(ventana, nullptr);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_TRUE(Contains(ui->boxes[0].text, "MEMORIA INSUFICIENTE"));
  delete database::DataMod;
}

TEST_F(MainWindowTest, TitleKeepsThePathsCaseAndALongFolderIsNotCutIntoItsSlot) {
  shell::FijarArchivoActual("/Horarios/Centro.DAT");
  form->ActualizarTitulo();
  EXPECT_EQ(Title(*form), "Tesaluma  /Horarios/Centro");
  EXPECT_EQ(shell::NombreActual, "Centro");
  shell::ArchivoActual.clear();
  shell::NombreActual.clear();

  shell::UltimoDirectorio = "/" + std::string(100, 'd');
  ASSERT_TRUE(shell::GuardarConfiguracion(1));
  shell::LeerConfiguracion(1);
  EXPECT_EQ(shell::UltimoDirectorio, "");
}

TEST(AboutBox, ShowsTheCentreAndRevealsThePictureOnlyForTheCodeTypedFirst) {
  testsupport::TempStartFolder dir;
  dir.write("registro.ini", "[Brelixon]\r\nIdCentroQW=4711\r\n");
  shell::NombreCentro = "IES Pe\xF1" "alara";  // a stored text: code page 1252
  const std::string codigo = "tov\xEDn";
  {
    shell::TFormAcercade box;
    EXPECT_EQ(box.OvcLabelNombre->text(), QString::fromUtf8("IES Peñalara"));
    EXPECT_EQ(box.OvcLabelIdZelmoControl->text().toStdString(), "ZelmoControl: 4711");
    for (char c : codigo) box.FormKeyPress(c);
    EXPECT_FALSE(box.Image1->isHidden());
  }
  {
    shell::TFormAcercade box;
    box.FormKeyPress('x');
    for (char c : codigo) box.FormKeyPress(c);
    EXPECT_TRUE(box.Image1->isHidden());
  }
  ::unlink(dir.file("registro.ini").c_str());
  shell::TFormAcercade box;
  EXPECT_EQ(box.OvcLabelIdZelmoControl->text().toStdString(), "ZelmoControl: ");
  shell::NombreCentro.clear();
}

TEST_F(MainWindowTest, NewSolutionAsksTwiceAndRebuildsTheSessionsOnlyOnYes) {
  WriteTinyDocument(dir.file("x.DAT"));
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  QWidget* vista = shell::ListaMarcoSoluc[0];
  ASSERT_NE(vista, nullptr);
  const int antes = model::UltimaSesion;

  ui->boxes.clear();
  ui->answers = {Answer::No};
  form->NuevaSolucClick();
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(shell::ListaMarcoSoluc[0], vista);
  EXPECT_EQ(model::UltimaSesion, antes);

  ui->answers = {Answer::Yes};
  form->NuevaSolucClick();
  EXPECT_EQ(model::HaySolucion, 1);
  EXPECT_GT(model::UltimaSesion, 0);
  EXPECT_EQ(form->MarcosSolucEnUso[0], 1);
  EXPECT_EQ(model::SolucionModificada, 0);
}

// A changed document: "Nueva solución" offers to save it first with Sí, No
// and Cancelar; Cancelar ends the command, the solution and its change
// kept, without the second question.
TEST_F(MainWindowTest, NewSolutionCanBeCancelledAtItsSaveQuestion) {
  WriteTinyDocument(dir.file("x.DAT"));
  OpenThroughDialog(ui, *form, dir.file("x.DAT"));
  testsupport::ChangeSolution();
  const std::vector<model::TSesion> antes(model::Sesiones, model::Sesiones + model::UltimaSesion + 1);
  const std::string comentario(model::ComentarioSolucion, strnlen(model::ComentarioSolucion, model::LongComentarioGeneral));
  ui->boxes.clear();
  ui->answers = {Answer::Cancel};
  form->NuevaSolucClick();
  ASSERT_EQ(ui->boxes.size(), 1u) << Boxes();
  EXPECT_EQ(ui->boxes[0].buttons, platform::Buttons::YesNoCancel);
  EXPECT_NE(ui->boxes[0].text.find("ha sido modificado"), std::string::npos) << ui->boxes[0].text;
  ASSERT_EQ(model::UltimaSesion + 1, static_cast<int>(antes.size()));
  for (int s = 0; s <= model::UltimaSesion; ++s) EXPECT_EQ(model::Sesiones[s].Celda, antes[s].Celda) << s;
  EXPECT_EQ(std::string(model::ComentarioSolucion, strnlen(model::ComentarioSolucion, model::LongComentarioGeneral)),
            comentario);
  EXPECT_TRUE(shell::CambiosSinGuardar());
}

TEST_F(MainWindowTest, BackupDialogTakesTheNameAndIntervalOnlyOnOk) {
  shell::IntervaloRespaldo = 10;
  std::strcpy(shell::NombreRespaldo, "RESPALDO");
  for (bool ok : {false, true}) {
    platform::ScopedModalDriver driver([ok](QDialog& d) {
      auto& r = dynamic_cast<shell::TFormRespaldo&>(d);
      EXPECT_EQ(r.SpinIntervalo->value(), 10);
      EXPECT_EQ(r.EdArchivo->text(), QStringLiteral("RESPALDO"));
      r.SpinIntervalo->setValue(3);
      r.EdArchivo->setText(QStringLiteral("COPIA"));
      (ok ? r.BOK : r.BCancelar)->click();
      return d.result();
    });
    form->MCopiaSeguridadClick();
    EXPECT_EQ(shell::IntervaloRespaldo, ok ? 3 : 10);
    EXPECT_STREQ(shell::NombreRespaldo, ok ? "COPIA" : "RESPALDO");
    EXPECT_EQ(platform::fileNameOf(shell::RutaRespaldo()), ok ? "COPIA.DAT" : "RESPALDO.DAT");
  }
}

// The copy's name is that of a file of the current folder, spelled as
// typed: the settings keep it in code page 1252, and the copy is named in
// the file system's UTF-8 ("Copia año" wrote "Copia a\xF1o.DAT", a name the
// file dialogs can neither show nor open). A name that is no file of the
// folder (empty, with a folder or a drive in it, or "..") is refused with a
// message and the dialog stays open, the name as it was: an empty one wrote
// ".DAT", and "../fuera" a copy outside the folder.
TEST_F(MainWindowTest, BackupDialogTakesOnlyTheNameOfAFileOfTheFolder) {
  const struct {
    const char* escrito;   // typed, UTF-8
    const char* guardado;  // as the settings keep it; none when refused
    const char* archivo;   // the copy's file
  } casos[] = {{"Copia año", "Copia a\xF1o", "Copia año.DAT"},
               {"", nullptr, nullptr},
               {"sub/x", nullptr, nullptr},
               {"../fuera", nullptr, nullptr},
               {"a\\b", nullptr, nullptr},
               {"c:x", nullptr, nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.escrito);
    std::strcpy(shell::NombreRespaldo, "RESPALDO");
    ui->boxes.clear();
    bool sigueAbierto = false;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto& r = dynamic_cast<shell::TFormRespaldo&>(d);
      r.EdArchivo->setText(QString::fromUtf8(c.escrito));
      r.BOK->click();
      sigueAbierto = d.isVisible();
      if (sigueAbierto) r.BCancelar->click();
      return d.result();
    });
    form->MCopiaSeguridadClick();
    if (c.guardado) {
      EXPECT_FALSE(sigueAbierto);
      EXPECT_TRUE(ui->boxes.empty()) << Boxes();
      EXPECT_STREQ(shell::NombreRespaldo, c.guardado);
      EXPECT_EQ(platform::fileNameOf(shell::RutaRespaldo()), c.archivo);
    } else {
      EXPECT_TRUE(sigueAbierto);
      ASSERT_EQ(ui->boxes.size(), 1u) << Boxes();
      EXPECT_TRUE(Contains(ui->boxes[0].text, "copia de seguridad")) << Boxes();
      EXPECT_STREQ(shell::NombreRespaldo, "RESPALDO");
    }
  }
  std::strcpy(shell::NombreRespaldo, "RESPALDO");
}

// Return in either field presses OK, as in the program's other dialogs.
TEST_F(MainWindowTest, BackupDialogTakesWhatIsTypedOnReturn) {
  shell::IntervaloRespaldo = 10;
  std::strcpy(shell::NombreRespaldo, "RESPALDO");
  for (const char* campo : {"SpinIntervalo", "EdArchivo"}) {
    SCOPED_TRACE(campo);
    platform::ScopedModalDriver driver([campo](QDialog& d) {
      auto& r = dynamic_cast<shell::TFormRespaldo&>(d);
      r.SpinIntervalo->setFocus();
      r.SpinIntervalo->selectAll();
      QTest::keyClicks(r.SpinIntervalo, QStringLiteral("7"));
      QWidget* w = d.findChild<QWidget*>(QString::fromLatin1(campo));
      w->setFocus();
      QTest::keyClick(w, Qt::Key_Return);
      return d.result();
    });
    shell::IntervaloRespaldo = 10;
    form->MCopiaSeguridadClick();
    EXPECT_EQ(shell::IntervaloRespaldo, 7);
  }
}
