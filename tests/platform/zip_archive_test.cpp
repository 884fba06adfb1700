/*
 * Checks writeZip and extractZipEntries together: a round trip of an archive written here,
 * case-insensitive matching of entry names, archives that are refused as a whole and write
 * nothing, and input that is not an archive. Archives for the refusal cases come from StoredZip,
 * built from name and content pairs. Wanted gives each test the same two targets, x.dat and x.cfg
 * inside the test folder, each with the same size cap.
 */
#include "platform/core/zip_archive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/files.h"
#include "support/temp_folder.h"
#include "support/zip_bytes.h"

namespace {

using platform::ZipWanted;
using testsupport::StoredZip;

// The wanted entries of a timetable archive, extracted into dir.
std::vector<ZipWanted> Wanted(const testsupport::TempStartFolder& dir, uint64_t max = 1000) {
  // The default cap is 1000 bytes, so the 1001-byte entry in the "too large" case is one byte over
  // it.
  return {{"x.dat", dir.file("x.dat"), max, true}, {"x.cfg", dir.file("x.cfg"), max, true}};
}

TEST(ZipArchive, RoundTripOfOurOwnArchive) {
  testsupport::TempStartFolder dir;
  // The length constructor keeps the embedded zero byte, so the round trip also checks binary
  // content past a NUL.
  dir.write("x.dat", std::string("documento\0con cero", 18));
  dir.write("x.cfg", "ajustes");
  ASSERT_TRUE(platform::writeZip(dir.file("x.zip"), {dir.file("x.dat"), dir.file("x.cfg")}));
  // The entries are stored under bare names, in the order given, even though the inputs are full
  // paths.
  EXPECT_EQ(testsupport::ZipEntryNames(dir.read("x.zip")), (std::vector<std::string>{"x.dat", "x.cfg"}));

  // Removing the originals means the reads below can only succeed if extraction wrote the files.
  std::filesystem::remove(dir.file("x.dat"));
  std::filesystem::remove(dir.file("x.cfg"));
  std::string error;
  ASSERT_TRUE(platform::extractZipEntries(dir.file("x.zip"), Wanted(dir), &error)) << error;
  EXPECT_EQ(dir.read("x.dat"), std::string("documento\0con cero", 18));
  EXPECT_EQ(dir.read("x.cfg"), "ajustes");
}

TEST(ZipArchive, ExtractsOnlyTheWantedEntriesWhateverTheirCase) {
  testsupport::TempStartFolder dir;
  // Upper-case "X.DAT" still matches the wanted "x.dat", while "leeme.txt" is not wanted and is
  // never written.
  dir.write("a.zip", StoredZip({{"X.DAT", "d"}, {"leeme.txt", "no"}, {"x.cfg", "c"}}));
  ASSERT_TRUE(platform::extractZipEntries(dir.file("a.zip"), Wanted(dir)));
  EXPECT_EQ(dir.read("x.dat"), "d");
  EXPECT_EQ(dir.read("x.cfg"), "c");
  EXPECT_FALSE(platform::fileExists(dir.file("leeme.txt")));
}

TEST(ZipArchive, RefusedArchivesWriteNothing) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    const char* reason;
  } const cases[] = {
      {"climbs out of the folder", {{"../x.dat", "d"}, {"x.cfg", "c"}}, "not a plain file name"},
      {"names a folder", {{"sub/x.dat", "d"}, {"x.cfg", "c"}}, "not a plain file name"},
      {"back-slash folder", {{"sub\\x.dat", "d"}, {"x.cfg", "c"}}, "not a plain file name"},
      {"absolute", {{"/tmp/x.dat", "d"}, {"x.cfg", "c"}}, "not a plain file name"},
      {"drive letter", {{"c:x.dat", "d"}, {"x.cfg", "c"}}, "not a plain file name"},
      {"unwanted but unsafe", {{"x.dat", "d"}, {"x.cfg", "c"}, {"..", "z"}}, "not a plain file name"},
      {"lacks the settings", {{"x.dat", "d"}}, "lacks x.cfg"},
      {"twice", {{"x.dat", "d"}, {"X.dat", "e"}, {"x.cfg", "c"}}, "twice"},
      {"too large", {{"x.dat", std::string(1001, 'd')}, {"x.cfg", "c"}}, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempStartFolder dir;
    dir.write("a.zip", StoredZip(c.entries));
    std::string error;
    EXPECT_FALSE(platform::extractZipEntries(dir.file("a.zip"), Wanted(dir), &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(platform::fileExists(dir.file("x.dat")));
    EXPECT_FALSE(platform::fileExists(dir.file("x.cfg")));
    // This is where the "../x.dat" entry would land, one folder above dir.
    EXPECT_FALSE(platform::fileExists(platform::joinPath(platform::folderOf(dir.path()), "x.dat")));
  }
}

TEST(ZipArchive, NotAnArchiveIsRefusedAndAnOldCopyStays) {
  testsupport::TempStartFolder dir;
  dir.write("x.dat", "copia anterior");
  dir.write("a.zip", "esto no es un zip");
  std::string error;
  // Text that is not an archive fails with a non-empty error and leaves the existing x.dat
  // untouched.
  EXPECT_FALSE(platform::extractZipEntries(dir.file("a.zip"), Wanted(dir), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(dir.read("x.dat"), "copia anterior");
  // Writing an archive from a file that does not exist fails and leaves no partial b.zip behind.
  EXPECT_FALSE(platform::writeZip(dir.file("b.zip"), {dir.file("falta.dat")}, &error));
  EXPECT_FALSE(platform::fileExists(dir.file("b.zip")));
}

}  // namespace
