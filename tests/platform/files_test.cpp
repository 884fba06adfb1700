#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "support/fifo_guard.h"
#include "support/temp_folder.h"
#include "support/write_faults.h"

using namespace platform;
using testsupport::TempStartFolder;

TEST(Files, FindsAFileWhateverTheCaseOfItsName) {
  TempStartFolder dir;
  dir.write("PROFT.DBF", "x");
  dir.write("Año.txt", "y");
  EXPECT_EQ(findExistingNoCase(dir.path(), "proft.DBF"), dir.file("PROFT.DBF"));
  EXPECT_EQ(findExistingNoCase(dir.path(), "AÑO.TXT"), dir.file("Año.txt"));
  EXPECT_FALSE(findExistingNoCase(dir.path(), "aulas.dbf"));
  // Names that differ only past the other's end, or in a letter that has no
  // case, are other names.
  dir.write("PROFT.DBF.BAK", "z");
  dir.write("ANO.TXT", "w");
  EXPECT_FALSE(findExistingNoCase(dir.path(), "proft.db"));
  EXPECT_EQ(findExistingNoCase(dir.path(), "proft.dbf.bak"), dir.file("PROFT.DBF.BAK"));
  EXPECT_EQ(findExistingNoCase(dir.path(), "año.TXT"), dir.file("Año.txt"));
  EXPECT_EQ(findExistingNoCase(dir.path(), "ano.txt"), dir.file("ANO.TXT"));
  // A new file keeps the spelling it is given.
  EXPECT_EQ(findFileNoCase(dir.path(), "Aulas.dbf"), dir.file("Aulas.dbf"));
}

TEST(Files, ACompanionFileHasTheDocumentsOwnStemAndAnyCaseOfExtension) {
  TempStartFolder dir;
  dir.write("plan.CFG", "x");
  dir.write("Plan.cfg", "y");
  EXPECT_EQ(findCompanionFile(dir.path(), "Plan", ".CFG"), dir.file("Plan.cfg"));
  EXPECT_EQ(findCompanionFile(dir.path(), "plan", ".CFG"), dir.file("plan.CFG"));
  EXPECT_EQ(findCompanionFile(dir.path(), "PLAN", ".CFG"), dir.file("PLAN.CFG"));  // new file
  EXPECT_EQ(withExtension("/d/victim.dat", ".DAT"), "/d/victim.DAT");
  EXPECT_EQ(withExtension("/d/a.b/victim", ".DAT"), "/d/a.b/victim.DAT");
  EXPECT_EQ(withExtension("/d/.hidden", ".DAT"), "/d/.hidden.DAT");
}

// The name typed in a save dialog names the file written: the existing one
// picked as spelled, else the whole name with ".DAT", found as the
// document's settings file is found beside it.
TEST(Files, AChosenNameNamesTheFilePickedOrTheWholeNameWithItsExtension) {
  TempStartFolder dir;
  dir.write("old.dat", "x");
  dir.write("curso.DAT", "y");
  dir.write("doble.dat", "z");
  dir.write("doble.DAT", "w");
  const struct {
    const char* typed;
    const char* named;
  } cases[] = {
      {"nuevo", "nuevo.DAT"},
      {"nuevo.dat", "nuevo.DAT"},
      {"curso.2024-25", "curso.2024-25.DAT"},
      {"horario.2024", "horario.2024.DAT"},
      {"old.dat", "old.dat"},
      {"old.DAT", "old.dat"},
      {"old", "old.dat"},
      {"Old.dat", "Old.DAT"},
      {"doble.dat", "doble.dat"},
      {"doble.DAT", "doble.DAT"},
      {"a\xC3\xB1o", "a\xC3\xB1o.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(chosenFile(dir.file(c.typed), ".DAT"), dir.file(c.named));
    EXPECT_EQ(chosenFile(dir.file(c.named), ".DAT"), dir.file(c.named));
  }
}

TEST(Files, AtomicWriteReplacesOnlyOnSuccess) {
  TempStartFolder dir;
  const std::string path = dir.file("doc.DAT");
  ASSERT_TRUE(writeFileAtomically(path, "first"));
  ASSERT_TRUE(writeFileAtomically(path, "second"));
  EXPECT_EQ(dir.read("doc.DAT"), "second");

  // A folder that cannot be written: the old file stays and the failure is said.
  std::string error;
  EXPECT_FALSE(writeFileAtomically(dir.file("missing/doc.DAT"), "x", &error));
  EXPECT_FALSE(error.empty());
  if (geteuid() != 0) {  // root writes through a read-only folder
    chmod(dir.path().c_str(), 0500);
    EXPECT_FALSE(writeFileAtomically(path, "third", &error));
    chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(dir.read("doc.DAT"), "second");
  }
  // No temporary file is left behind.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
  EXPECT_EQ(entries, 1);
}

// The names in a folder, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The seam that makes writes fail: each kind of fault fails the write it
// aims at, at the step the system would, keeps the old file and leaves no
// temporary file; the writes it does not aim at go through. A Scratch write
// (not flushed to the disk) is as atomic as a durable one and fails alike.
TEST(Files, AnArmedWriteFaultFailsTheWritesItAimsAt) {
  using Stage = WriteFailure::Stage;
  const struct {
    const char* name;
    int error, first, count;
    const char* ending;
    std::vector<bool> written;  // writes of a.DAT, a.CFG, b.DAT, b.CFG in turn
    Stage stage;
  } cases[] = {
      {"no space, every write", ENOSPC, 1, -1, "", {false, false, false, false}, Stage::Write},
      {"permission denied, every write", EACCES, 1, -1, "", {false, false, false, false}, Stage::Create},
      {"the third write alone", EIO, 3, 1, "", {true, true, false, true}, Stage::Write},
      {"from the second write on", ENOSPC, 2, -1, "", {true, false, false, false}, Stage::Write},
      {"settings files only", ENOSPC, 1, -1, ".cfg", {true, false, true, false}, Stage::Write},
      {"the second settings file", EROFS, 2, 1, ".CFG", {true, true, true, false}, Stage::Create},
  };
  for (const Durability durability : {Durability::Durable, Durability::Scratch}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(durability == Durability::Scratch ? "scratch" : "durable");
      TempStartFolder dir;
      const std::vector<std::string> names{"a.DAT", "a.CFG", "b.DAT", "b.CFG"};
      for (const std::string& n : names) dir.write(n, "old " + n);
      testsupport::ScopedWriteFault fault(c.error, c.first, c.ending, c.count);
      for (size_t i = 0; i < names.size(); ++i) {
        WriteFailure failure;
        const bool written =
            writeFileAtomically(dir.file(names[i]), std::string(10000, 'n'), &failure, durability);
        EXPECT_EQ(written, c.written[i]) << names[i];
        EXPECT_EQ(dir.read(names[i]), written ? std::string(10000, 'n') : "old " + names[i]);
        if (!written) {
          EXPECT_EQ(failure.stage, c.stage);
          EXPECT_EQ(failure.code, c.error);
          EXPECT_EQ(failure.reason, std::strerror(c.error));
        }
      }
      EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.CFG", "a.DAT", "b.CFG", "b.DAT"}));
      EXPECT_EQ(fault.failed(), static_cast<int>(std::count(c.written.begin(), c.written.end(), false)));
    }
  }
  // Once the fault is gone, writes go through again.
  TempStartFolder dir;
  EXPECT_TRUE(writeFileAtomically(dir.file("a.DAT"), "new"));
}

// Saving through a symbolic link writes the file the link points to, in
// its own folder, and keeps the link, however the link is written.
TEST(Files, AWriteThroughALinkWritesTheFileItPointsToAndKeepsTheLink) {
  const struct {
    const char* name;
    const char* target;  // what the link holds
    const char* real;    // the file it reaches, in the test folder
  } cases[] = {
      {"absolute", nullptr, "real/plan.DAT"},
      {"relative", "../real/plan.DAT", "real/plan.DAT"},
      {"a link to a link", "other.DAT", "real/plan.DAT"},
      {"leading nowhere yet", "../real/new.DAT", "real/new.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempStartFolder dir;
    dir.write("real/plan.DAT", "old");
    std::filesystem::create_directory(dir.file("docs"));
    std::string target = c.target ? c.target : dir.file(c.real);
    if (std::string(c.name) == "a link to a link") {
      ASSERT_EQ(symlink(dir.file("real/plan.DAT").c_str(), dir.file("docs/other.DAT").c_str()), 0);
    }
    ASSERT_EQ(symlink(target.c_str(), dir.file("docs/plan.DAT").c_str()), 0);
    WriteFailure failure;
    ASSERT_TRUE(writeFileAtomically(dir.file("docs/plan.DAT"), "new", &failure)) << failure.reason;
    EXPECT_EQ(dir.read(c.real), "new");
    struct stat st {};
    ASSERT_EQ(lstat(dir.file("docs/plan.DAT").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(std::filesystem::read_symlink(dir.file("docs/plan.DAT")).string(), target);
    // No temporary file in either folder.
    for (const char* folder : {"docs", "real"})
      for (const std::string& e : Entries(dir.file(folder))) EXPECT_NE(e[0], '.') << folder << "/" << e;
  }
  // Links that loop lead to no file: the write fails and creates nothing.
  TempStartFolder dir;
  ASSERT_EQ(symlink("b.DAT", dir.file("a.DAT").c_str()), 0);
  ASSERT_EQ(symlink("a.DAT", dir.file("b.DAT").c_str()), 0);
  WriteFailure failure;
  EXPECT_FALSE(writeFileAtomically(dir.file("a.DAT"), "new", &failure));
  EXPECT_EQ(failure.stage, WriteFailure::Stage::Create);
  EXPECT_EQ(failure.code, ELOOP);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.DAT", "b.DAT"}));
}

// A file the user made read-only is not replaced, even by root, whose
// rename would replace it; a writable one keeps its mode.
TEST(Files, AReadOnlyFileIsNotReplaced) {
  TempStartFolder dir;
  for (const mode_t mode : {0444, 0400}) {
    dir.write("plan.DAT", "old");
    ASSERT_EQ(chmod(dir.file("plan.DAT").c_str(), mode), 0);
    WriteFailure failure;
    EXPECT_FALSE(writeFileAtomically(dir.file("plan.DAT"), "new", &failure));
    EXPECT_EQ(failure.stage, WriteFailure::Stage::ReadOnly);
    EXPECT_EQ(failure.path, dir.file("plan.DAT"));
    EXPECT_FALSE(failure.reason.empty());
    EXPECT_EQ(dir.read("plan.DAT"), "old");
    EXPECT_EQ(dir.mode("plan.DAT"), mode);
    ASSERT_EQ(chmod(dir.file("plan.DAT").c_str(), 0600), 0);
  }
  ASSERT_EQ(chmod(dir.file("plan.DAT").c_str(), 0640), 0);
  EXPECT_TRUE(writeFileAtomically(dir.file("plan.DAT"), "new"));
  EXPECT_EQ(dir.read("plan.DAT"), "new");
  EXPECT_EQ(dir.mode("plan.DAT"), 0640u);
}

// A write killed half-way leaves its temporary file behind, unlocked: the
// next write of that file removes it. A write still under way holds its
// temporary file locked, and it is left alone; so are other files'.
TEST(Files, AWriteRemovesTheTemporaryFilesThatKilledWritesLeft) {
  TempStartFolder dir;
  dir.write("plan.DAT", "old");
  // A write under way (another copy of the program), then what killed
  // writes left.
  StagedWrite live;
  ASSERT_TRUE(live.write(dir.file("plan.DAT"), "live", nullptr));
  dir.write(".plan.DAT.k1ll3d", std::string(5000, 'x'));  // a killed write's
  dir.write(".plan.DAT.Zz09aB", "x");                      // another killed write's
  dir.write(".otro.DAT.k1ll3d", "x");                      // another file's
  dir.write(".plan.DAT.corto", "x");                       // not a temporary file's name
  const std::vector<std::string> withLive = Entries(dir.path());
  ASSERT_EQ(withLive.size(), 6u);

  ASSERT_TRUE(writeFileAtomically(dir.file("plan.DAT"), "next"));
  std::vector<std::string> left = Entries(dir.path());
  EXPECT_EQ(left.size(), 4u);
  EXPECT_EQ(std::count(left.begin(), left.end(), ".plan.DAT.k1ll3d"), 0);
  EXPECT_EQ(std::count(left.begin(), left.end(), ".plan.DAT.Zz09aB"), 0);
  EXPECT_EQ(std::count(left.begin(), left.end(), ".otro.DAT.k1ll3d"), 1);
  EXPECT_EQ(std::count(left.begin(), left.end(), ".plan.DAT.corto"), 1);
  EXPECT_EQ(dir.read("plan.DAT"), "next");
  // The write under way still completes.
  ASSERT_TRUE(live.commit(nullptr));
  EXPECT_EQ(dir.read("plan.DAT"), "live");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{".otro.DAT.k1ll3d", ".plan.DAT.corto", "plan.DAT"}));
}

// Files written together all take their places, or (when one of them
// cannot be written) none does.
TEST(Files, FilesWrittenTogetherAreAllWrittenOrNone) {
  TempStartFolder dir;
  dir.write("plan.DAT", "old data");
  dir.write("plan.CFG", "old settings");
  const std::string data = "new data", settings = "new settings";
  {
    testsupport::ScopedWriteFault full(ENOSPC, 1, ".CFG");
    WriteFailure failure;
    EXPECT_FALSE(writeFilesTogether({{dir.file("plan.DAT"), data}, {dir.file("plan.CFG"), settings}}, &failure));
    EXPECT_EQ(failure.path, dir.file("plan.CFG"));
    EXPECT_EQ(failure.code, ENOSPC);
  }
  EXPECT_EQ(dir.read("plan.DAT"), "old data");
  EXPECT_EQ(dir.read("plan.CFG"), "old settings");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"plan.CFG", "plan.DAT"}));
  EXPECT_TRUE(writeFilesTogether({{dir.file("plan.DAT"), data}, {dir.file("plan.CFG"), settings}}, nullptr));
  EXPECT_EQ(dir.read("plan.DAT"), "new data");
  EXPECT_EQ(dir.read("plan.CFG"), "new settings");
}

// What is no regular file, or is larger than the reader's limit, is
// refused before a byte of it is read; a FIFO without a writer does not
// keep the read waiting. A read into another's storage answers alike.
TEST(Files, ACheckedReadRefusesWhatIsNoFileAndWhatIsTooLarge) {
  TempStartFolder dir;
  testsupport::FifoGuard fifo(dir.file("tuberia.DAT"));
  std::filesystem::create_directory(dir.file("carpeta.DAT"));
  ASSERT_EQ(symlink("/dev/zero", dir.file("cero.DAT").c_str()), 0);
  dir.write("justo.DAT", std::string(1000, 'j'));
  {  // a sparse file: its size costs no disk
    const int fd = ::open(dir.file("grande.DAT").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 1001), 0);
    ::close(fd);
  }
  const struct {
    const char* name;
    ReadStatus status;
    uint64_t size;
  } cases[] = {
      {"tuberia.DAT", ReadStatus::NotAFile, 0},  {"carpeta.DAT", ReadStatus::NotAFile, 0},
      {"cero.DAT", ReadStatus::NotAFile, 0},     {"grande.DAT", ReadStatus::TooLarge, 1001},
      {"justo.DAT", ReadStatus::Read, 1000},     {"ninguno.DAT", ReadStatus::CannotOpen, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileRead read = readFileChecked(dir.file(c.name), 1000);
    EXPECT_EQ(read.status, c.status);
    if (c.status == ReadStatus::TooLarge || c.status == ReadStatus::Read) {
      EXPECT_EQ(read.size, c.size);
    }
    EXPECT_EQ(read.bytes.size(), c.status == ReadStatus::Read ? 1000u : 0u);
    if (c.status == ReadStatus::CannotOpen) {
      EXPECT_EQ(read.reason, std::strerror(ENOENT));
    }
    EXPECT_EQ(readWholeFile(dir.file(c.name)).has_value(), c.status == ReadStatus::Read || c.status == ReadStatus::TooLarge);
    // Read into the storage of a larger earlier read: the same answer, and
    // nothing of the earlier bytes.
    const FileRead again = readFileChecked(dir.file(c.name), 1000, std::string(3000, 'x'));
    EXPECT_EQ(again.status, c.status);
    EXPECT_TRUE(again.bytes == read.bytes);
  }
  EXPECT_FALSE(fifo.released());
}

TEST(Folders, StartFolderIsMadePrivateAndSeededWithoutOverwriting) {
  TempStartFolder tmp;
  tmp.write("shipped/Castellano.IDI", "[Otros]\r\n");
  tmp.write("shipped/plantillas/eso.dbf", "plantilla");
  tmp.write("shipped/.hidden", "no");
  tmp.write("start/CASTELLANO.IDI", "mine");  // the user's own copy, other case

  ASSERT_TRUE(prepareStartFolder(tmp.file("start"), tmp.file("shipped")));
  EXPECT_EQ(tmp.read("start/CASTELLANO.IDI"), "mine");
  EXPECT_FALSE(fileExists(tmp.file("start/Castellano.IDI")) &&
               findExistingNoCase(tmp.file("start"), "Castellano.IDI") != tmp.file("start/CASTELLANO.IDI"));
  EXPECT_EQ(tmp.read("start/plantillas/eso.dbf"), "plantilla");
  EXPECT_FALSE(fileExists(tmp.file("start/.hidden")));
  EXPECT_TRUE(folderExists(tmp.file("start/VTEMP")));
  EXPECT_EQ(startFolder(), tmp.file("start"));
  EXPECT_EQ(vtempFolder(), tmp.file("start/VTEMP"));
  EXPECT_EQ(currentFolder(), tmp.file("start"));

  ASSERT_TRUE(prepareStartFolder(tmp.file("fresh"), ""));
  struct stat st {};
  ASSERT_EQ(stat(tmp.file("fresh").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Folders, StartFolderFromTheEnvironment) {
  const char* saved = getenv("TESALUMA_INICIO");
  const std::string keep = saved ? saved : "";
  setenv("TESALUMA_INICIO", "/tmp/own", 1);
  EXPECT_EQ(resolveStartFolder(), "/tmp/own");
  unsetenv("TESALUMA_INICIO");
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(resolveStartFolder(), "/tmp/xdg/Tesaluma");
  unsetenv("XDG_DATA_HOME");
  if (saved) setenv("TESALUMA_INICIO", keep.c_str(), 1);
}

TEST(Folders, RegistryValuesComeFromTheIniInTheStartFolder) {
  TempStartFolder dir;
  EXPECT_FALSE(readRegistryValue("IdCentro"));  // no file
  dir.write("Registro.INI", "[Otra]\r\nIdCentro=1\r\n");
  EXPECT_FALSE(readRegistryValue("IdCentro"));  // no section
  dir.write("Registro.INI", "[BRELIXON]\r\nidcentro=38001234\r\n");
  EXPECT_EQ(readRegistryValue("IdCentro"), "38001234");
  EXPECT_FALSE(readRegistryValue("IdCentroQW"));
}
