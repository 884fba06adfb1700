#include "interchange/cloud_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "interchange/core/cloud_storage.h"
#include "model/tables.h"
#include "platform/core/files.h"
#include "platform/modal.h"
#include "servers_fixture.h"
#include "shell/core/document_changes.h"
#include "shell/core/document_file.h"
#include "shell/core/document_state.h"
#include "shell/core/recent_files.h"
#include "shell/core/settings_file.h"
#include "support/main_window_fixture.h"
#include "support/write_faults.h"
#include "support/zip_bytes.h"

namespace {

using interchange::TFormNube;
using platform::Answer;
using testsupport::StoredZip;

class CloudFormTest : public testsupport::ServersTest {
 protected:
  // Opens the tiny school as x.DAT through "Abrir horario...".
  void OpenDocument() {
    // The file is queued in ui->files as the open dialog's answer, so FileOpen opens it without
    // prompting.
    testsupport::WriteTinyDocument(dir.file("x.DAT"));
    ui->files.push_back(dir.file("x.DAT"));
    form->FileOpen();
    ASSERT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
  }

  // The tiny school's document and settings, as an archive of name.
  std::string TinyArchive(const std::string& name,
                          std::vector<std::pair<std::string, std::string>> extra = {}) {
    // WriteTinyDocument also writes the .cfg beside the .dat, as the read shows. Both go into the
    // archive under the given name, followed by any extra entries.
    std::filesystem::create_directories(dir.file("fuente"));
    testsupport::WriteTinyDocument(dir.file("fuente/" + name + ".dat"));
    std::vector<std::pair<std::string, std::string>> entries = {
        {name + ".dat", dir.read("fuente/" + name + ".dat")}, {name + ".cfg", dir.read("fuente/" + name + ".cfg")}};
    entries.insert(entries.end(), extra.begin(), extra.end());
    return StoredZip(entries);
  }

  void Trigger(const char* action) {
    // Actions are found by object name and must be enabled. Both "MAbrirhorariodesdelanube0" and
    // "MAbrirhorariodesdelanube" open from the cloud.
    QAction* a = form->findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    ASSERT_TRUE(a->isEnabled()) << action;
    a->trigger();
  }

  // Collects column 1, the timetable name, and skips rows with no item.
  static std::vector<std::string> GridNames(const TFormNube& f) {
    std::vector<std::string> names;
    for (int r = 0; r < f.SG->rowCount(); ++r)
      if (const QTableWidgetItem* i = f.SG->item(r, 1)) names.push_back(i->text().toStdString());
    return names;
  }
};

TEST_F(CloudFormTest, ListShowsOnlyArchivesWithTheirNameDateAndPosition) {
  // Only a.zip is listed: b.txt is no archive, and neither C.ZIP with its upper-case extension nor
  // the folder sub.zip appears.
  dir.write("ftp/IES01/a.zip", "1");
  dir.write("ftp/IES01/b.txt", "2");
  dir.write("ftp/IES01/C.ZIP", "3");
  std::filesystem::create_directories(Remote("IES01/sub.zip"));
  int shown = 0;
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto& f = dynamic_cast<TFormNube&>(d);
    ++shown;
    EXPECT_EQ(f.Tag, 2);
    EXPECT_FALSE(f.EdNombre->isEnabled());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Abrir horario desde la nube"));
    EXPECT_EQ(GridNames(f), std::vector<std::string>{"a"});
    // The position comes from the server's listing of four entries, the folder included, so it
    // lies between 1 and 4.
    const int position = f.SG->item(0, 0)->text().toInt();
    EXPECT_GE(position, 1);
    EXPECT_LE(position, 4);
    // "Mon dd hh:mm" as the server lists it.
    EXPECT_EQ(f.SG->item(0, 2)->text().size(), 12) << f.SG->item(0, 2)->text().toStdString();
    EXPECT_EQ(f.SG->horizontalHeaderItem(1)->text(), QStringLiteral("Horario"));
    // Clicking a row fills the name and shows both OK and delete.
    f.SGClick(0);
    EXPECT_EQ(f.EdNombre->text(), QStringLiteral("a"));
    EXPECT_TRUE(f.BOK->isVisible());
    EXPECT_TRUE(f.BBorrar->isVisible());
    return int(QDialog::Rejected);
  });
  Trigger("MAbrirhorariodesdelanube0");
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Boxes(), "");
}

TEST_F(CloudFormTest, SaveStoresTheArchiveAndLeavesTheOpenDocumentAlone) {
  OpenDocument();
  testsupport::ChangeData();
  testsupport::ChangeSolution();
  const auto recent = shell::EntradasHistoria();
  const std::string settingsBefore = dir.read("x.CFG");
  const QString title = form->windowTitle();
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto& f = dynamic_cast<TFormNube&>(d);
    EXPECT_EQ(f.Tag, 1);
    EXPECT_EQ(f.EdNombre->text(), QStringLiteral("x"));
    // The name is saved as horario_nono_2-: lower case, the tilde dropped, spaces turned into
    // underscores, and the ordinal sign turned into '-'.
    f.EdNombre->setText(QStringLiteral("Horario Ñoño 2º"));
    f.BOK->click();
    EXPECT_FALSE(f.isVisible());
    return d.result();
  });
  Trigger("MSalvarhorarioenlanube");

  const std::string archive = dir.read("ftp/IES01/horario_nono_2-.zip");
  ASSERT_FALSE(archive.empty()) << Boxes();
  EXPECT_EQ(testsupport::ZipEntryNames(archive),
            (std::vector<std::string>{"horario_nono_2-.dat", "horario_nono_2-.cfg"}));
  // Copies of the archive's entries stay in nube/ and match the document and settings images in
  // memory.
  EXPECT_EQ(dir.read("nube/horario_nono_2-.dat"), shell::ImagenDocumento());
  EXPECT_EQ(dir.read("nube/horario_nono_2-.cfg"), shell::ImagenConfiguracion(2));
  // The document's own file was not written: its name, flags, recent files
  // and settings file stay as they were.
  EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
  EXPECT_EQ(shell::NombreActual, "x");
  EXPECT_EQ(shell::ArchivoModificado, 1);
  EXPECT_EQ(model::SolucionModificada, 1);
  EXPECT_EQ(shell::EntradasHistoria(), recent);
  EXPECT_EQ(dir.read("x.CFG"), settingsBefore);
  EXPECT_EQ(form->windowTitle(), title);
  EXPECT_EQ(Boxes(), "");
}

// The timetable opened from the cloud is its file in the work folder.
// Stored in the cloud under another name, it is copied and its own files
// stay as they were; under its own name the file the user named is the
// document's, and writing it is a save: nothing is left to save, and the
// archive sent is what was saved. After every step no file of the start
// folder or of the work folder has changed but those the step may write.
TEST_F(CloudFormTest, TheTimetableOpenedFromTheCloudIsWrittenOnlyByASave) {
  dir.write("ftp/IES01/curso.zip", TinyArchive("curso"));
  // Types a name and clicks OK in the cloud dialog. The queued No declines a cloud save of the
  // changed timetable offered before opening.
  auto nube = [&](const char* nombre, bool abrir) {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto& f = dynamic_cast<TFormNube&>(d);
      f.EdNombre->setText(QString::fromLatin1(nombre));
      f.BOK->click();
      return d.result();
    });
    ui->answers = {Answer::No};
    Trigger(abrir ? "MAbrirhorariodesdelanube0" : "MSalvarhorarioenlanube");
    ui->answers.clear();
  };
  // Takes a snapshot of every regular file in the start folder and in nube/, keyed by path, so any
  // write or deletion shows.
  auto archivos = [&] {
    std::map<std::string, std::string> v;
    for (const std::string& carpeta : {dir.path(), dir.file("nube")})
      for (const auto& e : std::filesystem::directory_iterator(carpeta))
        if (e.is_regular_file()) v[e.path().string()] = platform::readWholeFile(e.path().string()).value_or("");
    return v;
  };
  nube("curso", true);
  ASSERT_EQ(shell::ArchivoActual, dir.file("nube/curso.dat")) << Boxes();
  const struct {
    const char* nombre;
    bool guardado;  // the step saves the document
  } pasos[] = {{"otro", false}, {"curso", true}, {"otro", false}};
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.nombre);
    testsupport::ChangeData();
    ui->boxes.clear();
    const auto antes = archivos();
    nube(p.nombre, false);
    EXPECT_EQ(Boxes(), "");
    // Only the step's own three files in nube/ and the program's settings file may change.
    const std::set<std::string> permitidos = {dir.file("nube/" + std::string(p.nombre) + ".dat"),
                                              dir.file("nube/" + std::string(p.nombre) + ".cfg"),
                                              dir.file("nube/" + std::string(p.nombre) + ".zip"),
                                              dir.file("TESALUMA.CFG")};
    const auto despues = archivos();
    for (const auto& [ruta, bytes] : despues)
      EXPECT_TRUE(permitidos.count(ruta) || (antes.count(ruta) && antes.at(ruta) == bytes)) << "wrote " << ruta;
    for (const auto& [ruta, bytes] : antes) EXPECT_TRUE(despues.count(ruta)) << "deleted " << ruta;
    EXPECT_EQ(shell::ArchivoActual, dir.file("nube/curso.dat"));
    EXPECT_EQ(shell::CambiosSinGuardar(), !p.guardado) << "a save leaves nothing to save, a copy is no save";
    // After a save the file on disk equals the document in memory; after a copy it does not.
    EXPECT_EQ(dir.read("nube/curso.dat") == shell::ImagenDocumento(), p.guardado);
    const std::string archivo = dir.read("ftp/IES01/" + std::string(p.nombre) + ".zip");
    EXPECT_EQ(testsupport::ZipEntryNames(archivo),
              (std::vector<std::string>{std::string(p.nombre) + ".dat", std::string(p.nombre) + ".cfg"}));
  }
}

// An archive fetched from the cloud is read where it was unpacked, apart:
// only once the reader accepts it do its files take their place in the
// work folder. One the reader refuses, or whose files cannot be written
// there, leaves the timetable opened from the cloud as it was, in memory
// and on the disk, with what is left to save; one accepted lands there and
// opens. Nothing of the unpacking is left.
TEST_F(CloudFormTest, AnArchiveOpenedFromTheCloudTakesItsPlaceOnlyOnceRead) {
  const std::string aceptado = TinyArchive("curso");
  dir.write("ftp/IES01/curso.zip", aceptado);
  auto abrir = [&] {
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto& f = dynamic_cast<TFormNube&>(d);
      f.EdNombre->setText(QStringLiteral("curso"));
      f.BOK->click();
      return d.result();
    });
    ui->answers = {Answer::No};  // no cloud save of the open timetable first
    Trigger("MAbrirhorariodesdelanube0");
    ui->answers.clear();
  };
  // Counts entries in the start folder whose name begins with ".nube", the apart unpacking that
  // must never be left behind.
  auto apartados = [&] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      n += e.path().filename().string().rfind(".nube", 0) == 0;
    return n;
  };
  abrir();
  ASSERT_EQ(shell::ArchivoActual, dir.file("nube/curso.dat")) << Boxes();
  testsupport::ChangeData();
  const std::string imagen = shell::ImagenDocumento();
  const std::string dat = dir.read("nube/curso.dat"), cfg = dir.read("nube/curso.cfg"),
                    zip = dir.read("nube/curso.zip");
  struct Caso {
    const char* nombre;
    std::string archivo;
    const char* falla;  // the file whose write fails
  } const casos[] = {
      {"refused by the reader", StoredZip({{"curso.dat", "no es un horario"}, {"curso.cfg", "c"}}), ""},
      {"settings file cannot be written", aceptado, "nube/curso.cfg"},
      {"document cannot be written", aceptado, "nube/curso.dat"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    dir.write("ftp/IES01/curso.zip", c.archivo);
    ui->boxes.clear();
    {
      std::optional<testsupport::ScopedWriteFault> fallo;
      // While fallo lives, writing the named file fails with ENOSPC. The refused archive needs no
      // fault, so an empty name skips it.
      if (*c.falla) fallo.emplace(ENOSPC, 1, c.falla);
      abrir();
    }
    // The offer to save the changed timetable first, and why it stays.
    EXPECT_EQ(ui->boxes.size(), 2u) << Boxes();
    EXPECT_TRUE(dir.read("nube/curso.dat") == dat) << "nube/curso.dat was written";
    EXPECT_TRUE(dir.read("nube/curso.cfg") == cfg) << "nube/curso.cfg was written";
    EXPECT_TRUE(dir.read("nube/curso.zip") == zip) << "nube/curso.zip was written";
    EXPECT_EQ(shell::ArchivoActual, dir.file("nube/curso.dat"));
    EXPECT_TRUE(shell::ImagenDocumento() == imagen) << "the document in memory changed";
    EXPECT_TRUE(shell::CambiosSinGuardar());
    EXPECT_NE(shell::MarcoDatos, nullptr);
    EXPECT_EQ(apartados(), 0);
  }
  dir.write("ftp/IES01/curso.zip", aceptado);
  ui->boxes.clear();
  abrir();
  // Only the save offer appears this time. The accepted archive replaces all three files, and the
  // timetable opens unchanged, with nothing left to save.
  EXPECT_EQ(ui->boxes.size(), 1u) << Boxes();
  EXPECT_TRUE(dir.read("nube/curso.dat") == dir.read("fuente/curso.dat"));
  EXPECT_TRUE(dir.read("nube/curso.cfg") == dir.read("fuente/curso.cfg"));
  EXPECT_TRUE(dir.read("nube/curso.zip") == aceptado);
  EXPECT_EQ(shell::ArchivoActual, dir.file("nube/curso.dat"));
  EXPECT_FALSE(shell::CambiosSinGuardar());
  EXPECT_TRUE(shell::ImagenDocumento() != imagen);
  EXPECT_EQ(model::NumProfesores, 4);
  EXPECT_EQ(apartados(), 0);
  for (const std::string& e : shell::EntradasHistoria()) EXPECT_EQ(e.find("nube"), std::string::npos) << e;
}

TEST_F(CloudFormTest, SaveIsRefusedPastTwentyListingLines) {
  OpenDocument();
  for (int lines : {21, 20}) {
    SCOPED_TRACE(lines);
    std::filesystem::remove_all(Remote("IES01"));
    std::filesystem::create_directories(Remote("IES01"));
    // lines-1 archives plus the folder below make the listing exactly lines long: 21 is refused
    // and 20 is allowed.
    for (int i = 1; i < lines; ++i) dir.write("ftp/IES01/f" + std::to_string(i) + ".zip", "z");
    // A folder is a line of the listing too.
    std::filesystem::create_directories(Remote("IES01/carpeta"));
    ui->boxes.clear();
    bool stayedOpen = false;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto& f = dynamic_cast<TFormNube&>(d);
      f.BOK->click();
      stayedOpen = f.isVisible();
      if (stayedOpen) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("El número máximo de archivos es 20."));
        EXPECT_FALSE(f.BOK->isVisible());
        f.reject();
      }
      return d.result();
    });
    Trigger("MSalvarhorarioenlanube");
    EXPECT_EQ(stayedOpen, lines > 20);
    // x.zip is the open document's name, so it is written only when the save goes ahead.
    EXPECT_EQ(platform::fileExists(Remote("IES01/x.zip")), lines <= 20);
    EXPECT_EQ(Boxes(), lines > 20 ? "El n\xFAmero m\xE1ximo de archivos es 20.\n" : "");
  }
}

TEST_F(CloudFormTest, OpenExtractsTheExpectedEntriesAndOpensTheDocument) {
  // The extra leeme.txt entry is not extracted. The name typed in lower case still opens Curso,
  // and the files keep the listing's case.
  dir.write("ftp/IES01/Curso.zip", TinyArchive("Curso", {{"leeme.txt", "otra cosa"}}));
  model::VaciarDatos();
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto& f = dynamic_cast<TFormNube&>(d);
    EXPECT_EQ(GridNames(f), std::vector<std::string>{"Curso"});
    f.EdNombre->setText(QStringLiteral("curso"));  // the case does not matter
    f.BOK->click();
    return d.result();
  });
  Trigger("MAbrirhorariodesdelanube0");
  EXPECT_EQ(Boxes(), "");
  EXPECT_EQ(shell::ArchivoActual, dir.file("nube/Curso.dat"));
  EXPECT_EQ(model::NumProfesores, 4);
  EXPECT_NE(shell::MarcoDatos, nullptr);
  EXPECT_TRUE(platform::fileExists(dir.file("nube/Curso.cfg")));
  EXPECT_FALSE(platform::fileExists(dir.file("nube/leeme.txt")));
  // Timetables of the cloud's work folder are not recent files.
  for (const std::string& e : shell::EntradasHistoria()) EXPECT_EQ(e.find("nube"), std::string::npos) << e;
}

TEST_F(CloudFormTest, CraftedArchivesAreRefusedAndTheOpenDocumentStays) {
  OpenDocument();
  struct Case {
    const char* name;
    std::string archive;
  } const cases[] = {
      {"climbs out", StoredZip({{"../x.dat", "fuera"}, {"malo.dat", "d"}, {"malo.cfg", "c"}})},
      {"not a document", StoredZip({{"malo.dat", "no es un horario"}, {"malo.cfg", "c"}})},
      {"not a zip", "PK pero no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("ftp/IES01/malo.zip", c.archive);
    ui->boxes.clear();
    platform::ScopedModalDriver driver([&](QDialog& d) {
      auto& f = dynamic_cast<TFormNube&>(d);
      f.EdNombre->setText(QStringLiteral("malo"));
      f.BOK->click();
      return d.result();
    });
    // The open document x.DAT, its teacher count and its data frame must survive each refusal.
    Trigger("MAbrirhorariodesdelanube");
    EXPECT_EQ(ui->boxes.size(), 1u) << Boxes();
    EXPECT_FALSE(platform::fileExists(dir.file("x.dat")));
    EXPECT_EQ(shell::ArchivoActual, dir.file("x.DAT"));
    EXPECT_EQ(model::NumProfesores, 4);
    EXPECT_NE(shell::MarcoDatos, nullptr);
  }
}

TEST_F(CloudFormTest, DeleteNeedsTheExactNameAsksAndRefreshes) {
  dir.write("ftp/IES01/a.zip", "1");
  dir.write("ftp/IES01/b.zip", "2");
  ui->answers = {Answer::No, Answer::Yes};
  platform::ScopedModalDriver driver([&](QDialog& d) {
    auto& f = dynamic_cast<TFormNube&>(d);
    // "A" differs in case from a.zip, so nothing happens and no box is asked. "a" asks twice: No
    // keeps the file, Yes deletes it and refreshes the grid while the dialog stays open.
    f.EdNombre->setText(QStringLiteral("A"));
    f.BBorrar->click();
    EXPECT_EQ(ui->boxes.size(), 0u);
    f.EdNombre->setText(QStringLiteral("a"));
    f.BBorrar->click();  // No
    EXPECT_TRUE(platform::fileExists(Remote("IES01/a.zip")));
    f.BBorrar->click();  // Yes
    EXPECT_FALSE(platform::fileExists(Remote("IES01/a.zip")));
    EXPECT_EQ(GridNames(f), std::vector<std::string>{"b"});
    EXPECT_TRUE(f.isVisible());
    return int(QDialog::Rejected);
  });
  Trigger("MAbrirhorariodesdelanube0");
  ASSERT_EQ(ui->boxes.size(), 2u);
  EXPECT_EQ(ui->boxes[0].text, "\xBF" "Esta usted seguro?.");
  EXPECT_EQ(ui->boxes[0].buttons, platform::Buttons::YesNo);
  EXPECT_TRUE(platform::fileExists(Remote("IES01/b.zip")));
}

TEST_F(CloudFormTest, MissingOrCraftedCentreIdentifierReachesNoFolder) {
  // Each identifier is empty or could climb out of the centre's folder. The dialog must not
  // appear, one box must name IdCentro, and the file under OTRO must still exist.
  for (const char* id : {"", "..", "../OTRO", "IES01/../OTRO", "."}) {
    SCOPED_TRACE(id);
    WriteCentre(id);
    ui->boxes.clear();
    int shown = 0;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      ++shown;
      auto& f = dynamic_cast<TFormNube&>(d);
      f.EdNombre->setText(QStringLiteral("ajeno"));
      f.BBorrar->click();
      return int(QDialog::Rejected);
    });
    ui->answers = {Answer::Yes};
    Trigger("MAbrirhorariodesdelanube0");
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_NE(ui->boxes[0].text.find("IdCentro"), std::string::npos);
    EXPECT_TRUE(platform::fileExists(Remote("OTRO/ajeno.zip")));
  }
}

TEST_F(CloudFormTest, UnreachableHostSaysSo) {
  struct Case {
    const char* name;
    bool ftpUp, httpUp;
    bool shown;
  } const cases[] = {
      {"both down", false, false, false},
      {"ftp down", false, true, false},
      {"http down", true, false, true},
  };
  dir.write("ftp/IES01/a.zip", "1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first port is the FTP host's and the second the web host's; 0 leaves a host up. The
    // dialog appears only when the FTP listing works, and the failure comes in one error box
    // either way.
    WriteSettings(c.ftpUp ? 0 : testsupport::ClosedPort(), c.httpUp ? 0 : testsupport::ClosedPort());
    ui->boxes.clear();
    bool shown = false;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      shown = true;
      auto& f = dynamic_cast<TFormNube&>(d);
      // The listing worked: OK is shown again, delete stays hidden.
      EXPECT_EQ(GridNames(f), std::vector<std::string>{"a"});
      EXPECT_TRUE(f.BOK->isVisible());
      EXPECT_FALSE(f.BBorrar->isVisible());
      return int(QDialog::Rejected);
    });
    Trigger("MAbrirhorariodesdelanube0");
    EXPECT_EQ(shown, c.shown);
    ASSERT_EQ(ui->boxes.size(), 1u) << Boxes();
    EXPECT_EQ(ui->boxes[0].text, "No se puede conectar con la nube");
    EXPECT_EQ(ui->boxes[0].icon, platform::MessageIcon::Error);
  }
}

TEST_F(CloudFormTest, RefusedLoginGivesTheServersCodeInTheProgramsWords) {
  const std::string ajustes = dir.read("Conexiones.ini");
  // The cloud's FTP key is the first such entry, so replacing the first match breaks only the
  // cloud login. The login fails before any dialog, giving code 530.
  const size_t clave = ajustes.find("ClaveFTP=secreto");  // the cloud's, first
  ASSERT_NE(clave, std::string::npos);
  dir.write("Conexiones.ini", std::string(ajustes).replace(clave, 16, "ClaveFTP=otra"));
  bool shown = false;
  platform::ScopedModalDriver driver([&](QDialog&) {
    shown = true;
    return int(QDialog::Rejected);
  });
  Trigger("MAbrirhorariodesdelanube0");
  EXPECT_FALSE(shown);
  EXPECT_EQ(Boxes(), "El servidor ha rechazado la operaci\xF3n (c\xF3" "digo del servidor: 530)\n");
}

TEST_F(CloudFormTest, OpeningAModifiedDocumentOffersACloudSaveFirst) {
  OpenDocument();
  struct Case {
    Answer answer;
    std::vector<int> tags;
  } const cases[] = {{Answer::Cancel, {}}, {Answer::No, {2}}, {Answer::Yes, {1, 2}}};
  for (const Case& c : cases) {
    testsupport::ChangeData();
    ui->answers = {c.answer};
    std::vector<int> tags;
    platform::ScopedModalDriver driver([&](QDialog& d) {
      tags.push_back(dynamic_cast<TFormNube&>(d).Tag);
      return int(QDialog::Rejected);
    });
    Trigger("MAbrirhorariodesdelanube");
    EXPECT_EQ(tags, c.tags);
  }
}

}  // namespace
