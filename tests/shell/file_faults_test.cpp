// The document and its companions when the file system fails: a disk that
// fills up, a folder or file that cannot be written, a document reached
// through a link, the leftovers of a killed save, and files that are no
// documents at all (a FIFO, a folder, a device, a file larger than any
// document).

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/tables.h"
#include "platform/core/codepage.h"
#include "platform/core/files.h"
#include "platform/core/ui_services.h"
#include "shell/core/autosave.h"
#include "shell/core/document_file.h"
#include "shell/core/document_reader.h"
#include "shell/core/document_state.h"
#include "shell/core/legacy_files.h"
#include "shell/core/settings_file.h"
#include "support/fifo_guard.h"
#include "support/legacy_bytes.h"
#include "support/small_schools.h"
#include "support/temp_folder.h"
#include "support/write_faults.h"

using testsupport::TempStartFolder;

namespace {

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// A sparse file of the given size: it costs no disk.
void SparseFile(const std::string& path, uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  ::close(fd);
}

// Every copy the program writes of the document, when its write fails for
// want of space or of permission: the files there before stay as they were,
// no temporary file is left, the document stays modified and the user reads
// a Spanish sentence naming the file, then the system's reason.
TEST(SaveFaults, EveryCopyOfTheDocumentKeepsTheOldFileAndSaysWhy) {
  const struct {
    const char* name;
    const char* target;  // the file whose write fails
    const char* ending;  // the files the fault aims at
    int (*save)();
  } copies[] = {
      {"the document", "horario.DAT", "", [] { return shell::GuardarHorario(nullptr); }},
      {"its settings file", "horario.CFG", ".CFG", [] { return shell::GuardarHorario(nullptr); }},
      // RESPALDO.DAT there is no copy the program wrote: the copy goes
      // beside it.
      {"the autosave copy", "RESPALDO2.DAT", "", [] { return shell::GuardarHorario(shell::RutaRespaldo().c_str()); }},
      {"a saved state", "horario.V02", "", [] { return shell::SalvarEstadoActual(); }},
      {"the autosave copy's settings file", "RESPALDO2.CFG", ".CFG",
       [] { return shell::GuardarHorario(shell::RutaRespaldo().c_str()); }},
      {"a saved state's settings file", "horario.C02", ".C02", [] { return shell::SalvarEstadoActual(); }},
  };
  const struct {
    int error;
    const char* sentence;  // the message's start, before the path
    const char* reason;    // the system's reason, in the program's words
  } faults[] = {
      {ENOSPC, "No se ha podido guardar el archivo ", "no queda espacio en el disco"},
      {EACCES, "Imposible abrir archivo.\n", "no tiene permiso para escribir ahí"},
  };
  for (const auto& copy : copies)
    for (const auto& fault : faults) {
      SCOPED_TRACE(std::string(copy.name) + ", " + std::strerror(fault.error));
      testsupport::BuildTinySchool();
      TempStartFolder dir;
      const std::vector<std::pair<std::string, std::string>> before{{"RESPALDO.DAT", "old copy"},
                                                                    {"horario.CFG", "old settings"},
                                                                    {"horario.DAT", "old document"},
                                                                    {"horario.V01", "old state"}};
      for (const auto& [name, bytes] : before) dir.write(name, bytes);
      shell::FijarArchivoActual(dir.file("horario.DAT"));
      model::SolucionModificada = shell::ArchivoModificado = 1;
      platform::ScopedRecordingUi ui;
      {
        testsupport::ScopedWriteFault failing(fault.error, 1, copy.ending);
        EXPECT_EQ(copy.save(), 0);
        EXPECT_EQ(failing.failed(), 1);
      }
      for (const auto& [name, bytes] : before) EXPECT_EQ(dir.read(name), bytes) << name;
      EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"RESPALDO.DAT", "horario.CFG", "horario.DAT",
                                                               "horario.V01"}));
      EXPECT_EQ(shell::ArchivoModificado, 1);
      EXPECT_EQ(model::SolucionModificada, 1);
      ASSERT_EQ(ui->boxes.size(), 1u);
      const std::string text = platform::cp1252ToUtf8(ui->boxes[0].text);
      // The document itself, refused by its folder, is told where it can
      // be saved instead.
      const std::string start = copy.target == std::string("horario.DAT") && fault.error == EACCES
                                    ? "No se puede escribir en la carpeta " + dir.path() + ", así que el horario "
                                      "no se ha guardado como horario.DAT."
                                    : fault.sentence + dir.file(copy.target);
      EXPECT_TRUE(StartsWith(text, start)) << text;
      EXPECT_NE(text.find(std::string("(") + fault.reason + ")"), std::string::npos) << text;
    }
}

// A full disk refuses the timetable: the message names the file, says that
// the old one stays as it was, and where the timetable can be saved
// instead, with "Salvar horario como" on another disk: the personal folder
// when it lies on another file system with room left (a memory file system
// here, when the machine has one), never a folder of the full disk.
TEST(SaveFaults, AFullDiskSaysWhereElseTheTimetableCanBeSaved) {
  testsupport::BuildTinySchool();
  TempStartFolder dir;
  shell::FijarArchivoActual(dir.file("horario.DAT"));
  const char* antes = std::getenv("HOME");
  const std::string home = antes ? antes : "";
  // A folder on another file system, when there is one.
  std::string otroDisco;
  struct stat memoria {}, disco {};
  char plantilla[] = "/dev/shm/tesaluma-casa-XXXXXX";
  if (::stat("/dev/shm", &memoria) == 0 && ::stat(dir.path().c_str(), &disco) == 0 && memoria.st_dev != disco.st_dev &&
      ::mkdtemp(plantilla))
    otroDisco = plantilla;
  std::filesystem::create_directories(dir.file("casa"));
  for (const std::string& casa : {dir.file("casa"), otroDisco}) {
    if (casa.empty()) continue;
    SCOPED_TRACE("the personal folder " + casa);
    ::setenv("HOME", casa.c_str(), 1);
    model::SolucionModificada = shell::ArchivoModificado = 1;
    platform::ScopedRecordingUi ui;
    {
      testsupport::ScopedWriteFault lleno(ENOSPC, 1, "horario.DAT");
      EXPECT_EQ(shell::GuardarHorario(nullptr), 0);
    }
    ASSERT_EQ(ui->boxes.size(), 1u);
    const std::string text = platform::cp1252ToUtf8(ui->boxes[0].text);
    EXPECT_TRUE(StartsWith(text, "No se ha podido guardar el archivo " + dir.file("horario.DAT") +
                                     "; si ya existía, sigue como estaba."))
        << text;
    EXPECT_NE(text.find("\"Salvar horario como\" en otro disco"), std::string::npos) << text;
    if (casa == otroDisco)
      EXPECT_NE(text.find("por ejemplo " + casa + "."), std::string::npos) << text;
    else
      EXPECT_EQ(text.find("por ejemplo"), std::string::npos) << text;
    EXPECT_NE(text.find("(no queda espacio en el disco)"), std::string::npos) << text;
  }
  if (antes)
    ::setenv("HOME", home.c_str(), 1);
  else
    ::unsetenv("HOME");
  if (!otroDisco.empty()) std::filesystem::remove_all(otroDisco);
}

// The document takes its place after its settings file, so a save stopped
// between the two renames never leaves a new document beside the settings
// of an older save. Here the settings file's rename is refused (a folder
// holds its name): the document is left as it was, no temporary file
// stays, the document stays modified and the user is told that the
// timetable was not saved either and how to keep it.
TEST(SaveFaults, ASaveStoppedBetweenItsRenamesLeavesTheDocumentAsItWas) {
  testsupport::BuildTinySchool();
  TempStartFolder dir;
  dir.write("horario.DAT", "old document");
  std::filesystem::create_directory(dir.file("horario.CFG"));
  shell::FijarArchivoActual(dir.file("horario.DAT"));
  model::SolucionModificada = shell::ArchivoModificado = 1;
  platform::ScopedRecordingUi ui;
  EXPECT_EQ(shell::GuardarHorario(nullptr), 0);
  EXPECT_TRUE(dir.read("horario.DAT") == "old document") << "the new document took the old one's place";
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"horario.CFG", "horario.DAT"}));
  EXPECT_EQ(shell::ArchivoModificado, 1);
  EXPECT_EQ(model::SolucionModificada, 1);
  ASSERT_EQ(ui->boxes.size(), 1u);
  const std::string text = platform::cp1252ToUtf8(ui->boxes[0].text);
  EXPECT_NE(text.find(dir.file("horario.CFG")), std::string::npos) << text;
  EXPECT_NE(text.find("El horario " + dir.file("horario.DAT") + " tampoco se ha guardado"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\"Salvar horario como\""), std::string::npos) << text;
}

// Saving a document reached through a symbolic link writes the file the
// link points to, keeps the link, and reads back through it; a document
// the user made read-only is not replaced, and the user is told.
TEST(SaveFaults, ALinkedDocumentIsWrittenWhereItIsAndAReadOnlyOneIsNot) {
  testsupport::BuildTinySchool();
  TempStartFolder dir;
  dir.write("real/horario.DAT", "old document");
  std::filesystem::create_directory(dir.file("enlaces"));
  ASSERT_EQ(symlink("../real/horario.DAT", dir.file("enlaces/horario.DAT").c_str()), 0);
  platform::ScopedRecordingUi ui;
  shell::FijarArchivoActual(dir.file("enlaces/horario.DAT"));
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("enlaces/horario.DAT")));
  EXPECT_TRUE(StartsWith(dir.read("real/horario.DAT"), "VANTEL-VR"));
  ASSERT_EQ(shell::LeerHorario(dir.file("enlaces/horario.DAT").c_str()), 1);
  EXPECT_TRUE(ui->boxes.empty());

  const std::string saved = dir.read("real/horario.DAT");
  ASSERT_EQ(chmod(dir.file("real/horario.DAT").c_str(), 0444), 0);
  shell::ArchivoModificado = 1;
  EXPECT_EQ(shell::GuardarHorario(nullptr), 0);
  EXPECT_EQ(dir.read("real/horario.DAT"), saved);
  EXPECT_EQ(dir.mode("real/horario.DAT"), 0444u);
  EXPECT_EQ(shell::ArchivoModificado, 1);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_TRUE(StartsWith(platform::cp1252ToUtf8(ui->boxes[0].text),
                         "El archivo " + dir.file("enlaces/horario.DAT") + " es de solo lectura"))
      << ui->boxes[0].text;
}

// The settings file goes with the document's real file: a document opened
// through a link (under another name, in another folder) reads the
// settings beside the file the link leads to, and its save writes them
// there, never beside the link; the real path then shows that session's
// settings.
TEST(SaveFaults, TheSettingsOfALinkedDocumentFollowTheRealFile) {
  testsupport::BuildTinySchool();
  TempStartFolder dir;
  std::filesystem::create_directory(dir.file("real"));
  std::filesystem::create_directory(dir.file("enlaces"));
  platform::ScopedRecordingUi ui;
  shell::FijarArchivoActual(dir.file("real/horario.DAT"));
  shell::PesoHuecos = 77;
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  ASSERT_EQ(symlink("../real/horario.DAT", dir.file("enlaces/otro.DAT").c_str()), 0);

  shell::PesoHuecos = 50;
  ASSERT_EQ(shell::LeerHorario(dir.file("enlaces/otro.DAT").c_str()), 1);
  EXPECT_EQ(shell::PesoHuecos, 77);
  shell::PesoHuecos = 33;
  shell::ArchivoModificado = 1;
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  EXPECT_EQ(Entries(dir.file("enlaces")), std::vector<std::string>{"otro.DAT"});
  EXPECT_EQ(Entries(dir.file("real")), (std::vector<std::string>{"horario.CFG", "horario.DAT"}));

  shell::PesoHuecos = 50;
  ASSERT_EQ(shell::LeerHorario(dir.file("real/horario.DAT").c_str()), 1);
  EXPECT_EQ(shell::PesoHuecos, 33);
  EXPECT_TRUE(ui->boxes.empty());
}

// A settings file beside a document that is no settings file for what it
// is (a FIFO, a folder, larger than the largest settings file) is not
// read, nor waited for: the document opens, its settings take their
// defaults, the file stays, and one sentence names it and says so.
TEST(ReadFaults, ASettingsFileThatCannotBeOneIsNotReadAndTheDefaultsServe) {
  const struct {
    const char* name;
    const char* kind;
    const char* reason;
  } cases[] = {
      {"a FIFO", "fifo", "no es un archivo, sino una carpeta, un dispositivo o una tubería"},
      {"a folder", "folder", "no es un archivo, sino una carpeta, un dispositivo o una tubería"},
      {"one byte larger than a global settings file", "large", "ocupa 32027 bytes; como máximo 32026 bytes"},
      {"far larger", "huge", "ocupa 2148 MB; como máximo 32026 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kind = c.kind;
    testsupport::ResetModel();
    testsupport::BuildTinySchool();
    TempStartFolder dir;
    shell::FijarArchivoActual(dir.file("horario.DAT"));
    ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
    const std::string cfg = dir.file("horario.CFG");
    std::filesystem::remove(cfg);
    std::unique_ptr<testsupport::FifoGuard> fifo;
    if (kind == "fifo") fifo = std::make_unique<testsupport::FifoGuard>(cfg);
    if (kind == "folder") std::filesystem::create_directory(cfg);
    if (kind == "large") SparseFile(cfg, shell::TamMaximoConfiguracion + 1);
    if (kind == "huge") SparseFile(cfg, (uint64_t{2} << 30) + 1);
    shell::PesoHuecos = 99;
    platform::ScopedRecordingUi ui;

    ASSERT_EQ(shell::LeerHorario(dir.file("horario.DAT").c_str()), 1);
    if (fifo) {
      EXPECT_FALSE(fifo->released()) << "the reader waited on the FIFO";
    }
    EXPECT_EQ(shell::ArchivoActual, dir.file("horario.DAT"));
    EXPECT_EQ(shell::PesoHuecos, 50);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(cfg)));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(platform::cp1252ToUtf8(ui->boxes[0].text),
              "No se ha podido leer el archivo de configuración " + cfg + " (" + c.reason +
                  "): se usan los valores por defecto.");
  }
}

// A save killed half-way leaves its temporary files beside the document:
// the next save removes them.
TEST(SaveFaults, ASaveRemovesWhatAKilledSaveLeft) {
  testsupport::BuildTinySchool();
  TempStartFolder dir;
  dir.write(".horario.DAT.Ab12Cd", std::string(9000, 'x'));
  dir.write(".horario.CFG.Ef34Gh", std::string(3000, 'x'));
  platform::ScopedRecordingUi ui;
  shell::FijarArchivoActual(dir.file("horario.DAT"));
  ASSERT_EQ(shell::GuardarHorario(nullptr), 1);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"horario.CFG", "horario.DAT"}));
}

// Files that are no documents are refused before a byte is read, each with
// its own message naming it, quickly (a FIFO does not keep the reader
// waiting), and nothing of the open document changes.
TEST(ReadFaults, WhatCannotBeADocumentIsRefusedBeforeItIsRead) {
  const struct {
    const char* name;
    const char* file;    // what is read
    const char* refused; // the file the message names
    const char* kind;    // how it is made
    const char* message; // the message, after the path or before it
  } cases[] = {
      {"a FIFO", "tuberia.DAT", "tuberia.DAT", "fifo", " no es un archivo"},
      {"a folder", "carpeta.DAT", "carpeta.DAT", "folder", " no es un archivo"},
      {"a device through a link", "cero.DAT", "cero.DAT", "zero", " no es un archivo"},
      {"a file larger than any document", "grande.DAT", "grande.DAT", "large", "El archivo "},
      {"a comments file that is a FIFO", "bueno.DAT", "bueno.VOM", "fifo-comments", " no es un archivo"},
      {"a legacy solution that is a FIFO", "ESC.R01", "ESC.R01", "fifo-solution", " no es un archivo"},
      {"a legacy solution larger than any", "ESC.R01", "ESC.R01", "large-solution", "El archivo "},
      {"its free texts in a folder", "ESC.R01", "ESC.T01", "folder-texts", " no es un archivo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kind = c.kind;
    const bool legacy = kind.find("solution") != std::string::npos || kind.find("texts") != std::string::npos;
    testsupport::ResetModel();
    TempStartFolder dir;
    platform::ScopedRecordingUi ui;
    std::unique_ptr<testsupport::FifoGuard> fifo;
    if (legacy) {
      // The legacy data file is open; its solution file is read next.
      const testsupport::LegacySample sample;  // version "G"
      dir.write("ESC.DAT", testsupport::AssembleLegacyData(sample));
      dir.write("ESC.R01", testsupport::AssembleLegacySolution(sample));
      ASSERT_EQ(shell::LeerHorario(dir.file("ESC.DAT").c_str()), 1);
    } else {
      testsupport::BuildTinySchool();
      shell::FijarArchivoActual(dir.file("abierto.DAT"));
      ASSERT_EQ(shell::GuardarHorario(dir.file("bueno.DAT").c_str()), 1);
    }
    if (kind == "fifo" || kind == "fifo-comments")
      fifo = std::make_unique<testsupport::FifoGuard>(dir.file(c.refused));
    if (kind == "fifo-solution") {
      std::filesystem::remove(dir.file("ESC.R01"));
      fifo = std::make_unique<testsupport::FifoGuard>(dir.file(c.refused));
    }
    if (kind == "folder" || kind == "folder-texts") std::filesystem::create_directory(dir.file(c.refused));
    if (kind == "zero") {
      ASSERT_EQ(symlink("/dev/zero", dir.file(c.refused).c_str()), 0);
    }
    if (kind == "large") SparseFile(dir.file(c.refused), shell::TamMaximoDocumento + 1);
    if (kind == "large-solution") SparseFile(dir.file(c.refused), shell::TamMaximoSolucionAntigua + 1);
    const std::string archivo = shell::ArchivoActual;
    const std::string before = shell::ImagenDocumento();

    std::string motivo;
    const int read = legacy ? shell::LeerSolucionAntigua(dir.file(c.file).c_str(), &motivo)
                            : shell::LeerHorario(dir.file(c.file).c_str(), &motivo);
    EXPECT_EQ(read, 0);
    if (fifo) {
      EXPECT_FALSE(fifo->released()) << "the reader waited on the FIFO";
    }
    ASSERT_EQ(ui->boxes.size(), 1u);
    const std::string text = platform::cp1252ToUtf8(ui->boxes[0].text);
    const std::string named = dir.file(c.refused);
    if (StartsWith(c.message, "El archivo "))
      EXPECT_TRUE(StartsWith(text, c.message + named + " es demasiado grande (")) << text;
    else
      EXPECT_TRUE(StartsWith(text, named + c.message)) << text;
    EXPECT_EQ(shell::ArchivoActual, archivo);
    EXPECT_TRUE(shell::ImagenDocumento() == before);
  }
}

}  // namespace
