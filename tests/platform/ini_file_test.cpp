/*
 * Tests IniFile against files written into a fresh TempStartFolder for each test. Sections and
 * keys match without regard to case, and values come back exactly as typed. A write rewrites only
 * the affected line, adds new keys and sections in place, and leaves every other byte alone. Bad
 * integers fall back to the default. A write fails, keeping the file and setting lastError, when
 * its folder is missing or when any part would carry a line break.
 */
#include <gtest/gtest.h>

#include "platform/core/ini_file.h"
#include "support/temp_folder.h"

using platform::IniFile;
using testsupport::TempStartFolder;

TEST(IniFile, ChangingOneValueRewritesOnlyThatValue) {
  TempStartFolder dir;
  const std::string original =
      "; settings\r\n"
      "[Path]\r\n"
      "Path=C:\\Horarios\r\n"
      "\r\n"
      "[Transformadores]\r\n"
      "  Transformado = 0\r\n"
      "odd line without equals\r\n"
      "[Otros]\r\n"
      "SLunes=  Lunes  \r\n";
  dir.write("Tesaluma.ini", original);
  IniFile ini(dir.file("Tesaluma.ini"));

  // Sections and keys without regard to case; values exactly as typed.
  EXPECT_EQ(ini.readString("path", "PATH", "x"), "C:\\Horarios");
  EXPECT_EQ(ini.readString("OTROS", "slunes", "x"), "  Lunes  ");
  EXPECT_EQ(ini.readInteger("transformadores", "transformado", 7), 0);
  EXPECT_EQ(ini.readString("Otros", "SMartes", "def"), "def");
  EXPECT_EQ(ini.readString("Nada", "SMartes", "def"), "def");

  ASSERT_TRUE(ini.writeInteger("TRANSFORMADORES", "transformado", 1));
  std::string expected = original;
  // The 16 characters "Transformado = 0" become "Transformado =1". The line's indent, the key with
  // its trailing space and the CRLF ending all stay, and only the text after '=' is rewritten.
  expected.replace(expected.find("Transformado = 0"), 16, "Transformado =1");
  EXPECT_EQ(dir.read("Tesaluma.ini"), expected);
}

TEST(IniFile, NewKeysAndSectionsAndDeletions) {
  TempStartFolder dir;
  dir.write("a.ini", "[S]\nA=1\n\n[T]\nB=2\n");
  IniFile ini(dir.file("a.ini"));
  ASSERT_TRUE(ini.writeString("S", "C", "3"));
  ASSERT_TRUE(ini.writeString("U", "D", "4"));
  // C goes after S's last key, before the blank line. The new section U is appended at the end
  // with the file's own "\n" endings.
  EXPECT_EQ(dir.read("a.ini"), "[S]\nA=1\nC=3\n\n[T]\nB=2\n[U]\nD=4\n");
  ASSERT_TRUE(ini.deleteKey("s", "a"));
  ASSERT_TRUE(ini.eraseSection("t"));
  // Erasing T removes its header and its key. The blank line stays, since it now follows C=3 in S.
  EXPECT_EQ(dir.read("a.ini"), "[S]\nC=3\n\n[U]\nD=4\n");
  EXPECT_EQ(ini.readSections(), (std::vector<std::string>{"S", "U"}));
  EXPECT_EQ(ini.readSection("s"), (std::vector<std::string>{"C"}));
}

TEST(IniFile, SeesWritesFromAnotherObjectAtOnce) {
  TempStartFolder dir;
  IniFile writer(dir.file("l.IDI"));
  IniFile reader(dir.file("l.IDI"));
  // The reader exists before the file does, and after each write it sees the new value. A read
  // goes back to the file rather than to what this object read before.
  EXPECT_EQ(reader.readString("Otros", "SLunes", "Lunes"), "Lunes");  // missing file
  ASSERT_TRUE(writer.writeString("Otros", "SLunes", "Monday"));
  EXPECT_EQ(reader.readString("Otros", "SLunes", "Lunes"), "Monday");
  ASSERT_TRUE(writer.writeString("Otros", "SLunes", "Montag"));
  EXPECT_EQ(reader.readString("Otros", "SLunes", "Lunes"), "Montag");
}

TEST(IniFile, IntegersAndBooleans) {
  TempStartFolder dir;
  dir.write("n.ini", "[N]\na=42\nb=-7\nc=$1F\nd=0x10\ne=12abc\nf=\ng=1\n");
  IniFile ini(dir.file("n.ini"));
  // "$1F" and "0x10" read as hex (31 and 16). A trailing non-digit ("12abc") and an empty value
  // give the default rather than a partial number.
  struct Case { const char* key; int want; } cases[] = {
      {"a", 42}, {"b", -7}, {"c", 31}, {"d", 16}, {"e", 99}, {"f", 99}, {"missing", 99}};
  for (const auto& c : cases) EXPECT_EQ(ini.readInteger("N", c.key, 99), c.want) << c.key;
  EXPECT_TRUE(ini.readBool("N", "g", false));
  // "-7" reads as true, so a value other than 1 can count as true.
  EXPECT_FALSE(ini.readBool("N", "b", false) == false);
}

TEST(IniFile, AFailedWriteKeepsTheFileAndSaysWhy) {
  TempStartFolder dir;
  IniFile ini(dir.file("no/such/folder.ini"));
  EXPECT_FALSE(ini.writeString("S", "K", "V"));
  EXPECT_FALSE(ini.lastError().empty());
  // refusedLineBreak stays false here: the failure comes from the missing folder, not from the
  // content.
  EXPECT_FALSE(ini.refusedLineBreak());
  EXPECT_EQ(ini.readString("S", "K", "d"), "d");
}

TEST(IniFile, ALineBreakCannotWriteFurtherKeysOrSections) {
  TempStartFolder dir;
  const std::string original = "[Path]\nPath=/datos\n[Transformadores]\nTransformado=0\n";
  dir.write("Tesaluma.ini", original);
  IniFile ini(dir.file("Tesaluma.ini"));
  struct Case {
    const char *section, *key, *value;
  } cases[] = {
      {"Path", "Path", "x\n[Transformadores]\nTransformado=1"},
      {"Path", "Path", "x\r[Transformadores]\rTransformado=1"},
      {"Path", "Path\nTransformado", "1"},
      {"Path]\n[Transformadores", "Transformado", "1"},
  };
  // Each case tries to start a new line: through the value with \n, the value with a bare \r, the
  // key, and the section name. Every write is refused, and the file stays byte-for-byte the same.
  for (const Case& c : cases) {
    EXPECT_FALSE(ini.writeString(c.section, c.key, c.value)) << c.value;
    EXPECT_FALSE(ini.lastError().empty());
    EXPECT_TRUE(ini.refusedLineBreak());
    EXPECT_EQ(dir.read("Tesaluma.ini"), original);
  }
  EXPECT_EQ(ini.readInteger("Transformadores", "Transformado", 9), 0);
  EXPECT_EQ(ini.readString("Path", "Path", ""), "/datos");
}
