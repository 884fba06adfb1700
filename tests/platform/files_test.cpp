#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/files.h"
#include "platform/core/folders.h"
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
// temporary file; the writes it does not aim at go through.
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempStartFolder dir;
    const std::vector<std::string> names{"a.DAT", "a.CFG", "b.DAT", "b.CFG"};
    for (const std::string& n : names) dir.write(n, "old " + n);
    testsupport::ScopedWriteFault fault(c.error, c.first, c.ending, c.count);
    for (size_t i = 0; i < names.size(); ++i) {
      WriteFailure failure;
      const bool written = writeFileAtomically(dir.file(names[i]), std::string(10000, 'n'), &failure);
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
  // Once the fault is gone, writes go through again.
  TempStartFolder dir;
  EXPECT_TRUE(writeFileAtomically(dir.file("a.DAT"), "new"));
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
