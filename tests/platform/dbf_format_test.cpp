/*
 * Tests the byte-level DBF layer and what cursors see of it. Small helpers assemble headers,
 * descriptors and records by hand: le16 and le32 write little-endian integers, and desc3 and desc7
 * write descriptors. parseDbf must read the dBase III and level 7 images and reject truncated,
 * inconsistent or corrupt ones with exact messages. Every field kind must survive a write and read
 * at each level, and levelFor and layoutFields must choose and enforce levels. Number text must
 * use a point. An external reader must agree with our files, when installed. Native level 7 kinds
 * are read, ordered, filtered and written back in their binary form.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

#include "platform/core/dbf_cursor.h"
#include "platform/core/dbf_format.h"
#include "platform/core/dbf_table.h"
#include "support/temp_folder.h"

using namespace platform;
using testsupport::TempStartFolder;

namespace {

// Low byte first: le16(0x0102) gives the bytes 0x02, 0x01.
std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string le32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// A dBase III descriptor laid out by hand from the format description:
// name (11 bytes, NUL padded), kind, 4 reserved, width, decimals, 14 reserved.
std::string desc3(const std::string& name, char type, int width, int decimals) {
  std::string d = name;
  // Pads or cuts the name to 11 bytes, so the descriptor is always 32 bytes long: 11 + 1 + 4 + 1 +
  // 1 + 14.
  d.resize(11, '\0');
  d.push_back(type);
  d += std::string(4, '\0');
  d.push_back(static_cast<char>(width));
  d.push_back(static_cast<char>(decimals));
  d += std::string(14, '\0');
  return d;
}

// A level 7 descriptor: name (32 bytes), kind, width, decimals, 13 reserved.
std::string desc7(const std::string& name, char type, int width, int decimals) {
  std::string d = name;
  // 32 + 1 + 1 + 1 + 13 makes each descriptor 48 bytes.
  d.resize(32, '\0');
  d.push_back(type);
  d.push_back(static_cast<char>(width));
  d.push_back(static_cast<char>(decimals));
  d += std::string(13, '\0');
  return d;
}

// Two rows, the second deleted; the header announces a production index
// that does not exist.
std::string handMadeDbase3() {
  std::string h;
  h.push_back('\x03');
  h += "\x7D\x0C\x0C";
  // The record count covers both rows, the deleted one too.
  h += le32(2);
  // 97 bytes: the 32-byte header, two 32-byte descriptors and the terminator. The terminator
  // therefore sits at byte 96.
  h += le16(32 + 2 * 32 + 1);
  // 9 bytes: the deletion flag plus the widths 5 and 3.
  h += le16(1 + 5 + 3);
  // 12 bytes so far plus 16 brings the next byte to offset 28, the flag that the round-trip test
  // reads as bytes[28].
  h += std::string(16, '\0');
  h.push_back('\x01');  // production index flag
  h.push_back('\x03');  // code page 1252
  h += std::string(2, '\0');
  h += desc3("NAME", 'C', 5, 0) + desc3("QTY", 'N', 3, 0) + "\x0D";
  // A blank flag marks a live row. NAME is padded to 5 and QTY is right-aligned in 3.
  h += std::string(" ANA  ") + "  7";
  // The '*' flag marks this row deleted. Its name holds a non-ASCII byte.
  h += std::string("*LU\xCDS ") + " 12";
  h += "\x1A";
  return h;
}

std::string handMadeLevel7() {
  std::string h;
  h.push_back('\x04');
  h += "\x7D\x0C\x0C";
  h += le32(1);
  // 165 bytes: the 68-byte level 7 header, two 48-byte descriptors and the terminator. The record
  // is the flag plus widths 4 and 1.
  h += le16(68 + 2 * 48 + 1);
  h += le16(1 + 4 + 1);
  // 17 zeros, so the code page falls at offset 29 and byte 28 stays zero.
  h += std::string(17, '\0');
  h.push_back('\x03');
  h += std::string(2, '\0');
  // Brings the header up to its 68 bytes.
  h += std::string(36, '\0');  // language driver name and reserved
  h += desc7("NGRUPOSUSADOS", 'N', 4, 0) + desc7("OFERTAMATRI", 'L', 1, 0) + "\x0D";
  h += std::string(" ") + "  23" + "T";
  return h;
}

// One field of each kind. HORAS keeps 2 decimals, which the round trip checks through the
// structure.
std::vector<DbfField> everyKind() {
  return {charField("NOMBRE", 12),   numericField("N", 6),         numericField("HORAS", 7, 2),
          floatField("PESO", 10, 3), logicalField("MARCA"),        dateField("ALTA"),
          memoField("NOTAS")};
}

void fillEveryKind(DbfCursor& c) {
  c.append();
  // The name is given as code page 1252 bytes, which must come back unchanged.
  c.setText("NOMBRE", "Ana \xD1" "u\xF1" "ez");  // cp1252 bytes
  c.setInt("N", -42);
  c.setFloat("HORAS", 12.5);
  c.setFloat("PESO", 0.125);
  c.setBool("MARCA", true);
  c.setText("ALTA", "20240131");
  // The CR LF pair checks that memo text is stored verbatim, not line-translated.
  c.setText("NOTAS", std::string(700, 'x') + "\r\nend");
  ASSERT_TRUE(c.post());
  c.append();
  // The second row sets only NOMBRE, so the checks see how each other kind reads when blank.
  c.setText("NOMBRE", "blank row");
  ASSERT_TRUE(c.post());
}

void expectEveryKind(DbfCursor& c) {
  c.first();
  EXPECT_EQ(c.text("NOMBRE"), "Ana \xD1" "u\xF1" "ez");
  EXPECT_EQ(c.asInt("N"), -42);
  EXPECT_DOUBLE_EQ(c.asFloat("HORAS"), 12.5);
  EXPECT_DOUBLE_EQ(c.asFloat("PESO"), 0.125);
  EXPECT_TRUE(c.asBool("MARCA"));
  EXPECT_EQ(c.text("ALTA"), "20240131");
  EXPECT_EQ(c.text("NOTAS"), std::string(700, 'x') + "\r\nend");
  c.next();
  EXPECT_EQ(c.text("NOMBRE"), "blank row");
  EXPECT_TRUE(c.isNull("N"));
  EXPECT_FALSE(c.asBool("MARCA"));
  EXPECT_EQ(c.text("NOTAS"), "");
  c.next();
  EXPECT_TRUE(c.eof());
}

}  // namespace

TEST(DbfFormat, ReadsAHandAssembledDbase3File) {
  const std::string bytes = handMadeDbase3();
  const DbfImage img = parseDbf(bytes, nullptr);
  ASSERT_EQ(img.fields.size(), 2u);
  EXPECT_EQ(img.fields[1].name, "QTY");
  // The offset counts the deletion flag: 1 + NAME's 5.
  EXPECT_EQ(img.fields[1].offset, 6);
  // The image counts the deleted row, while the cursor below hides it.
  EXPECT_EQ(img.recordCount(), 2u);

  TempStartFolder dir;
  // The header's production-index flag points to a file that is not there, and the table still
  // opens.
  dir.write("HAND.DBF", bytes);  // no .mdx beside it
  DbfDatabase db(dir.path());
  DbfCursor c(db, "hand.dbf");
  c.open();
  EXPECT_EQ(c.recordCount(), 1);  // the deleted row is hidden
  EXPECT_EQ(c.text("NAME"), "ANA");
  EXPECT_EQ(c.asInt("QTY"), 7);
  EXPECT_EQ(c.text(1), "7");
}

TEST(DbfFormat, ReadsAHandAssembledLevel7File) {
  const DbfImage img = parseDbf(handMadeLevel7(), nullptr);
  EXPECT_EQ(img.level, DbfLevel::Level7);
  ASSERT_EQ(img.fields.size(), 2u);
  EXPECT_EQ(img.fields[0].name, "NGRUPOSUSADOS");
  EXPECT_EQ(img.fields[1].name, "OFERTAMATRI");
  // records holds the raw record bytes, starting with the deletion flag.
  EXPECT_EQ(std::string(img.records), std::string(" ") + "  23T");
}

TEST(DbfFormat, RoundTripsEveryKindAtEveryLevel) {
  for (DbfLevel level : {DbfLevel::Dbase3, DbfLevel::Dbase4, DbfLevel::Level7}) {
    SCOPED_TRACE(static_cast<int>(level));
    TempStartFolder dir;
    DbfDatabase db(dir.path());
    db.createTable("Todo", everyKind(), {}, level);
    {
      DbfCursor c(db, "todo");
      c.open();
      fillEveryKind(c);
      c.close();
    }
    const std::string bytes = dir.read("Todo.dbf");
    EXPECT_EQ(bytes[0], level == DbfLevel::Level7 ? '\x8C' : level == DbfLevel::Dbase3 ? '\x83' : '\x8B');
    // The table has no tags, so no production index is flagged.
    EXPECT_EQ(bytes[28], '\0');  // no production index
    EXPECT_EQ(bytes[29], '\x03');
    // Every level ends the file with the 0x1A marker.
    EXPECT_EQ(bytes.back(), '\x1A');
    DbfCursor c(db, "TODO.DBF");
    c.open();
    expectEveryKind(c);
    EXPECT_EQ(db.structure("todo").fields[2].decimals, 2);
  }
}

TEST(DbfFormat, LongFieldNamesChooseLevel7) {
  // A 13-character name does not fit the dBase III descriptor's 11-byte name, while a memo field
  // alone moves the level to Dbase4.
  EXPECT_EQ(levelFor({charField("NGRUPOSUSADOS", 3)}), DbfLevel::Level7);
  EXPECT_EQ(levelFor({charField("ABREV", 3)}), DbfLevel::Dbase3);
  EXPECT_EQ(levelFor({memoField("TEXTO")}), DbfLevel::Dbase4);
  std::vector<DbfField> tooLong{charField("NGRUPOSUSADOS", 3)};
  EXPECT_THROW(layoutFields(tooLong, DbfLevel::Dbase3), DbfError);
}

TEST(DbfFormat, RefusesTruncatedAndCorruptFiles) {
  const std::string good = handMadeDbase3();
  const std::string good7 = handMadeLevel7();
  auto patched = [](std::string s, size_t at, const std::string& bytes) {
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  // Offsets follow the handMadeDbase3 layout: 4 is the record count, 8 the header length, 10 the
  // record length, 96 the terminator, 32 + 11 and 32 + 16 the first descriptor's kind and width,
  // and 64 the second descriptor's name, renamed NAME to clash. A length of 40 is below the 97
  // needed, and 5 is below the 9 the fields need.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"short header", good.substr(0, 20)},
      {"cut in the descriptors", good.substr(0, 50)},
      {"cut in the records", good.substr(0, good.size() - 6)},
      {"record count past the end", patched(good, 4, le32(3))},
      {"huge record count", patched(good, 4, le32(0xFFFFFFFFu))},
      {"header length past the end", patched(good, 8, le16(0xFFFF))},
      {"header length too small", patched(good, 8, le16(40))},
      {"record length smaller than fields", patched(good, 10, le16(5))},
      {"no terminator", patched(good, 96, "\x20")},
      {"unknown version", patched(good, 0, "\x07")},
      {"unknown kind", patched(good, 32 + 11, "X")},
      {"zero width", patched(good, 32 + 16, std::string(1, '\0'))},
      {"duplicate names", patched(good, 64, std::string("NAME\0\0\0", 7))},
      {"level 7 cut", good7.substr(0, 100)},
      {"memo without memo file", patched(good, 64 + 11, "M")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(parseDbf(c.bytes, nullptr), DbfError);
  }
}

// A header that does not describe its records: every record would be read
// from the wrong bytes, so the table is refused, saying why. What other
// writers legitimately do (NUL bytes after the terminator, blank numbers,
// NUL-padded fields) still reads, with the values the file holds.
TEST(DbfFormat, RefusesHeadersThatDoNotDescribeTheRecords) {
  // NAME C 5 | QTY N 3 | OK L 1 | ALTA D 8; two rows.
  auto table = [](int headerExtra, int recordDelta, int firstWidth, const std::string& rows,
                  const std::string& afterTerminator) {
    std::string h;
    h.push_back('\x03');
    h += "\x7D\x0C\x0C";
    h += le32(2);
    // 161 bytes: the header, four descriptors and the terminator, plus headerExtra. The matching
    // bytes come from afterTerminator.
    h += le16(32 + 4 * 32 + 1 + headerExtra);
    // 18 bytes: the flag plus widths 5, 3, 1 and 8, shifted by recordDelta.
    h += le16(1 + 5 + 3 + 1 + 8 + recordDelta);
    h += std::string(17, '\0');
    h.push_back('\x03');
    h += std::string(2, '\0');
    h += desc3("NAME", 'C', firstWidth, 0) + desc3("QTY", 'N', 3, 0) + desc3("OK", 'L', 1, 0) +
         desc3("ALTA", 'D', 8, 0) + "\x0D" + afterTerminator;
    return h + rows + "\x1A";
  };
  // Two 18-byte rows, the second deleted, with F and a blank date.
  const std::string rows = std::string(" ANA    7T20240131") + "*LUIS  12F        ";
  // Offsets are inside the two rows: 6 is row 1's QTY (1 + 5), 9 its OK, 10 its ALTA, and 18 the
  // start of row 2.
  auto row = [&](size_t at, const std::string& bytes) { return std::string(rows).replace(at, bytes.size(), bytes); };
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;  // empty: read
  } cases[] = {
      {"as written", table(0, 0, 5, rows, ""), ""},
      {"NUL padding after the terminator", table(2, 0, 5, rows, std::string(2, '\0')), ""},
      {"blank number, logical and date", table(0, 0, 5, row(18, "*LUIS    ?        "), ""), ""},
      {"NUL-padded fields", table(0, 0, 5, row(18, std::string("*LU\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 18)), ""), ""},
      {"header one byte longer", table(1, 0, 5, rows, ""),
       "the header length 162 does not match its field descriptors, which end at byte 161"},
      {"header one byte shorter", table(-1, 0, 5, rows, ""), "field descriptors run past the header"},
      {"record one byte longer", table(0, 1, 5, rows, ""), "the fields make records of 18 bytes but the header says 19"},
      {"record one byte shorter", table(0, -1, 5, rows, ""),
       "the fields make records of 18 bytes but the header says 17"},
      {"first field narrower, record kept", table(0, 0, 4, rows, ""),
       "the fields make records of 17 bytes but the header says 18"},
      {"another deletion byte", table(0, 0, 5, row(18, "X"), ""), "row 2 does not start with a deletion flag"},
      {"text in a number", table(0, 0, 5, row(6, "ABC"), ""), "row 1, field QTY: \"ABC\" is not a value of kind N"},
      {"another logical mark", table(0, 0, 5, row(9, "X"), ""), "row 1, field OK: \"X\" is not a value of kind L"},
      {"a date that is no date", table(0, 0, 5, row(10, "2024-1-3"), ""),
       "row 1, field ALTA: \"2024-1-3\" is not a value of kind D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      const DbfImage img = parseDbf(c.bytes, nullptr);
      // Reaching here with a non-empty reason means a table that should be refused was read, and
      // the check fails.
      EXPECT_STREQ("", c.reason);
      ASSERT_EQ(img.recordCount(), 2u);
      // An accepted table must still give the first row's bytes unchanged.
      EXPECT_EQ(img.records.substr(0, 18), rows.substr(0, 18));
    } catch (const DbfError& e) {
      EXPECT_EQ(std::string(e.what()), c.reason);
    }
  }
}

TEST(DbfFormat, RefusesMemoBlocksOutsideTheMemoFile) {
  TempStartFolder dir;
  DbfDatabase db(dir.path());
  db.createTable("m", {charField("A", 2), memoField("T")});
  {
    DbfCursor c(db, "m");
    c.open();
    c.append();
    c.setText("T", "hola");
    c.post();
  }
  const std::string dbf = dir.read("m.dbf");
  std::string dbt = dir.read("m.dbt");
  EXPECT_EQ(parseDbf(dbf, &dbt).memos[0], "hola");
  // The cut falls inside the block that starts at byte 512, leaving the memo short.
  std::string cut = dbt.substr(0, 520);
  EXPECT_THROW(parseDbf(dbf, &cut), DbfError);
  std::string bad = dbt;
  bad[512] = 'Z';  // block signature
  EXPECT_THROW(parseDbf(dbf, &bad), DbfError);
  // A table with a memo field needs the memo image.
  EXPECT_THROW(parseDbf(dbf, nullptr), DbfError);
}

TEST(DbfFormat, RefusesMemoBlocksSharedOverAndOver) {
  TempStartFolder dir;
  DbfDatabase db(dir.path());
  db.createTable("m", {charField("A", 2), memoField("T")}, {}, DbfLevel::Dbase3);
  {
    DbfCursor c(db, "m");
    c.open();
    for (int i = 0; i < 3; ++i) {
      c.append();
      if (i == 0) c.setText("T", std::string(600, 'm'));
      c.post();
    }
  }
  std::string dbf = dir.read("m.dbf");
  const std::string dbt = dir.read("m.dbt");
  // One 600-character memo leaves the memo file at three 512-byte blocks.
  ASSERT_EQ(dbt.size(), 3u * 512);
  EXPECT_EQ(parseDbf(dbf, &dbt).memos[0].size(), 600u);
  // 97 is the header length and 13 the record length (1 + 2 + 10). +3 skips the flag and A,
  // reaching T's 10-character block number, which rows 2 and 3 set to 1 so several rows name the
  // same block.
  for (int row = 1; row < 3; ++row) dbf.replace(97 + row * 13 + 3, 10, "         1");
  EXPECT_THROW(parseDbf(dbf, &dbt), DbfError);
}

TEST(DbfFormat, NumbersUseAPointWhateverTheLocale) {
  std::string out;
  // The number is right-aligned in the width with the given decimals.
  ASSERT_TRUE(formatDbfNumber(3.5, 6, 2, out));
  EXPECT_EQ(out, "  3.50");
  // Six digits cannot fit width 5, so formatting reports failure.
  EXPECT_FALSE(formatDbfNumber(123456, 5, 0, out));
  // Rounded to no decimals, -0.0001 prints as "0" with no sign.
  ASSERT_TRUE(formatDbfNumber(-0.0001, 4, 0, out));
  EXPECT_EQ(out, "   0");
  double v = 0;
  EXPECT_TRUE(parseDbfNumber("  -1.25", v));
  EXPECT_DOUBLE_EQ(v, -1.25);
  EXPECT_FALSE(parseDbfNumber("   ", v));
  // Blank text is no number, and a comma is not taken as the decimal mark.
  EXPECT_FALSE(parseDbfNumber("1,5", v));
}

// A table we write, read by an independent reader (Debian's python3-dbfread).
TEST(DbfFormat, IndependentReaderReadsOurFiles) {
  // The test is skipped, not failed, when the module cannot be imported.
  if (std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-dbfread is not installed";
  for (DbfLevel level : {DbfLevel::Dbase3, DbfLevel::Dbase4}) {
    SCOPED_TRACE(static_cast<int>(level));
    TempStartFolder dir;
    DbfDatabase db(dir.path());
    db.createTable("indep", everyKind(), {}, level);
    {
      DbfCursor c(db, "indep");
      c.open();
      fillEveryKind(c);
      c.first();
      c.next();
      // After first() and next(), the blank second row is deleted, so the expected output holds
      // only the first row.
      c.remove();  // a deleted row the reader must skip
    }
    const std::string script = dir.file("read.py");
    // The reader decodes text as cp1252 with strict errors and prints each field's repr, one per
    // line, as UTF-8.
    std::ofstream(script) << "import dbfread, sys\n"
                             "t = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict')\n"
                             "out = open(sys.argv[2], 'w', encoding='utf-8')\n"
                             "for r in t:\n"
                             "    for k, v in r.items():\n"
                             "        out.write('%s=%r\\n' % (k, v))\n";
    const std::string cmd = "/usr/bin/python3 " + script + " " + dir.file("indep.dbf") + " " +
                            dir.file("out.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The name's bytes are expected here as the UTF-8 form of the same characters.
    const std::string expected =
        "NOMBRE='Ana \xC3\x91u\xC3\xB1" "ez'\n"
        "N=-42\n"
        "HORAS=12.5\n"
        "PESO=0.125\n"
        "MARCA=True\n"
        "ALTA=datetime.date(2024, 1, 31)\n"
        "NOTAS='" + std::string(700, 'x') + "\\r\\nend'\n";
    EXPECT_EQ(dir.read("out.txt"), expected);
  }
}

// "nan" and "inf" are what a C library reads as numbers; in a table they are
// as much "not a number" as any other stray text: a table holding one is
// refused when it is opened, naming the row and the field.
TEST(DbfValues, NonFiniteNumbersAreRefusedLikeAnyText) {
  auto table = [](const std::vector<std::string>& cells) {
    std::string h;
    h.push_back('\x03');
    h += "\x7D\x0C\x0C";
    // One row per cell. The header is 97 bytes and each record 9: flag, ID 2, QTY 6.
    h += le32(cells.size());
    h += le16(32 + 2 * 32 + 1);
    h += le16(1 + 2 + 6);
    h += std::string(17, '\0');
    h.push_back('\x03');
    h += std::string(2, '\0');
    h += desc3("ID", 'C', 2, 0) + desc3("QTY", 'N', 6, 0) + "\x0D";
    int id = 0;
    // IDs run 10, 11 and so on, so each cell lands in row 2 after the " 12345" row.
    for (const std::string& cell : cells) h += " " + std::to_string(10 + id++) + cell;
    return h + "\x1A";
  };
  TempStartFolder dir;
  DbfDatabase db(dir.path());
  for (const char* cell : {"   nan", "   inf", "  -inf", "  +INF", "  NaN1", "1e999 ", "   abc"}) {
    SCOPED_TRACE(cell);
    dir.write("T.DBF", table({" 12345", cell}));
    // The message quotes the cell without its blanks, e.g. "1e999 " becomes "1e999".
    const std::string shown = std::string(cell).substr(std::string(cell).find_first_not_of(' '));
    const std::string trimmed = shown.substr(0, shown.find(' '));
    DbfCursor c(db, "t");
    try {
      c.open();
      ADD_FAILURE() << "opened";
    } catch (const DbfError& e) {
      EXPECT_EQ(std::string(e.what()), "table T.DBF: row 2, field QTY: \"" + trimmed + "\" is not a value of kind N");
    }
  }

  // 1e308 is finite and a blank number is allowed, so this table opens.
  dir.write("T.DBF", table({" 1e308", "      "}));
  DbfCursor c(db, "t");
  c.open();
  c.first();
  EXPECT_DOUBLE_EQ(c.asFloat("QTY"), 1e308);
  // The value reads as a float but does not fit an int.
  EXPECT_THROW(c.asInt("QTY"), DbfError);
  // Refused as key, filter and value.
  c.setIndexName("QTY");
  for (const char* word : {"nan", "inf", "-Infinity"}) {
    SCOPED_TRACE(word);
    EXPECT_THROW(c.findKey({word}), DbfError);
    EXPECT_THROW(c.setFilter(DbfFilter::compare("QTY", DbfOp::Equal, word)), DbfError);
    c.edit();
    EXPECT_THROW(c.setText("QTY", word), DbfError);
    // cancel() leaves the edit so the next word starts from Browse.
    c.cancel();
  }
}

namespace {

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

std::string pad(std::string s, size_t width) {
  // Pads with blanks, or cuts text longer than the width.
  s.resize(width, ' ');
  return s;
}

// A level table as another program writes it at level 7, with its native
// binary kinds: long, autoincrement (next value 3 in its descriptor),
// double and timestamp, laid out by hand from the format description
// (big-endian, sign bit flipped, negative doubles inverted; blank is zeros).
// The third row's double is pesoFila3.
std::string handMadeNativeLevel7(const std::string& pesoFila3 = std::string(8, '\0')) {
  std::string h;
  h.push_back('\x04');
  h += "\x7D\x0C\x0C";
  h += le32(3);
  // 357 bytes: the header, six 48-byte descriptors and the terminator. The record adds up to 55
  // bytes.
  h += le16(68 + 6 * 48 + 1);
  h += le16(1 + 4 + 10 + 20 + 4 + 8 + 8);
  h += std::string(17, '\0');
  h.push_back('\x03');
  h += std::string(2, '\0');
  h += std::string(36, '\0');
  std::string id = desc7("ID", '+', 4, 0);
  // Offset 40 lies past the name, kind, width and decimals. The autoincrement's next value is
  // stored there.
  id.replace(40, 4, le32(3));
  h += desc7("X_OFERTAMATRIG", 'I', 4, 0) + desc7("NIVEL_ABREV", 'C', 10, 0) +
       desc7("NIVEL", 'C', 20, 0) + id + desc7("PESO", 'O', 8, 0) + desc7("ALTA", '@', 8, 0) +
       "\x0D";
  const std::string zeros8(8, '\0');
  // 101, 1, 2.5, 2024-01-31 10:30:00
  h += " " + bytes({0x80, 0, 0, 0x65}) + pad("ESO", 10) + pad("Secundaria", 20) +
       bytes({0x80, 0, 0, 1}) + bytes({0xC0, 0x04, 0, 0, 0, 0, 0, 0}) +
       bytes({0xC2, 0xCD, 0x08, 0x3B, 0x32, 0x5C, 0x20, 0x00});
  // -5, 2, -0.125, blank
  h += " " + bytes({0x7F, 0xFF, 0xFF, 0xFB}) + pad("BAC", 10) + pad("Bachillerato", 20) +
       bytes({0x80, 0, 0, 2}) + bytes({0x40, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) + zeros8;
  // blank, blank, blank (or the double given), blank
  h += " " + std::string(4, '\0') + pad("FP", 10) + pad("", 20) + std::string(4, '\0') + pesoFila3 + zeros8;
  h += "\x1A";
  return h;
}

}  // namespace

TEST(DbfNativeKinds, ReadsLongDoubleAndTimestampFieldsOfAnotherProgram) {
  const std::string file = handMadeNativeLevel7();
  const DbfImage img = parseDbf(file, nullptr);
  ASSERT_EQ(img.level, DbfLevel::Level7);
  EXPECT_EQ(img.fields[0].type, 'I');
  // fields[3] is ID, the autoincrement.
  EXPECT_EQ(img.fields[3].nextAuto, 3u);

  TempStartFolder dir;
  dir.write("NIVELCAN.DBF", file);
  DbfDatabase db(dir.path());
  DbfCursor c(db, "nivelcan");
  c.open();
  c.first();
  EXPECT_EQ(c.asInt("X_OFERTAMATRIG"), 101);
  EXPECT_EQ(c.text("X_OFERTAMATRIG"), "101");
  EXPECT_EQ(c.text("NIVEL"), "Secundaria");
  EXPECT_EQ(c.asInt("ID"), 1);
  EXPECT_EQ(c.text("PESO"), "2.5");
  // Timestamps read as date, then time to the second.
  EXPECT_EQ(c.text("ALTA"), "2024-01-31 10:30:00");
  c.next();
  EXPECT_EQ(c.asInt("X_OFERTAMATRIG"), -5);
  EXPECT_DOUBLE_EQ(c.asFloat("PESO"), -0.125);
  EXPECT_TRUE(c.isNull("ALTA"));
  EXPECT_EQ(c.text("ALTA"), "");
  c.next();
  EXPECT_TRUE(c.isNull("X_OFERTAMATRIG"));
  EXPECT_EQ(c.text("X_OFERTAMATRIG"), "");
  EXPECT_TRUE(c.isNull("PESO"));
  // A double that is not a number is no value of the kind: the table is
  // refused, the value shown by its bytes.
  try {
    (void)parseDbf(handMadeNativeLevel7(bytes({0xFF, 0xF8, 0, 0, 0, 0, 0, 0})), nullptr);
    ADD_FAILURE() << "NaN read as a number";
  } catch (const DbfError& e) {
    // The error quotes the raw double as hex, since it has no decimal form.
    EXPECT_EQ(std::string(e.what()), "row 3, field PESO: \"FFF8000000000000\" is not a value of kind O");
  }

  // Ordered, searched and filtered by value.
  c.setIndexName("X_OFERTAMATRIG");
  std::vector<std::string> order;
  for (c.first(); !c.eof(); c.next()) order.push_back(c.text("NIVEL_ABREV"));
  // Blank longs sort first, then -5, then 101.
  EXPECT_EQ(order, (std::vector<std::string>{"FP", "BAC", "ESO"}));
  EXPECT_TRUE(c.findKey({101}));
  EXPECT_EQ(c.text("NIVEL_ABREV"), "ESO");
  c.setIndexName("ALTA");
  // A key without seconds finds the 10:30:00 timestamp.
  EXPECT_TRUE(c.findKey({"2024-01-31 10:30"}));
  EXPECT_EQ(c.text("NIVEL_ABREV"), "ESO");
  c.setFilter(DbfFilter::compare("X_OFERTAMATRIG", DbfOp::Less, 0) ||
              DbfFilter::compare("PESO", DbfOp::Greater, "1"));
  c.setFiltered(true);
  // BAC passes on its negative long, and ESO passes on PESO 2.5.
  EXPECT_EQ(c.recordCount(), 2);
  c.setFiltered(false);
}

TEST(DbfNativeKinds, WritesValuesInTheirNativeFormAndNumbersAutoincrements) {
  TempStartFolder dir;
  dir.write("NIVELCAN.DBF", handMadeNativeLevel7());
  DbfDatabase db(dir.path());
  {
    DbfCursor c(db, "NIVELCAN");
    c.open();
    c.append();
    c.setInt("X_OFERTAMATRIG", 7);
    c.setText("NIVEL_ABREV", "EI");
    c.setFloat("PESO", 1e308);
    c.setText("ALTA", "2000-02-29");
    // Values that the kinds cannot hold.
    EXPECT_THROW(c.setText("X_OFERTAMATRIG", "2147483648"), DbfError);
    // 2023 has no 29 February, while 2000 does. A time without a date is refused as well.
    EXPECT_THROW(c.setText("ALTA", "2023-02-29"), DbfError);
    EXPECT_THROW(c.setText("ALTA", "12:00"), DbfError);
    EXPECT_THROW(c.setText("PESO", "inf"), DbfError);
    ASSERT_TRUE(c.post());
    EXPECT_EQ(c.asInt("ID"), 3);  // the next value of the descriptor
    c.append();
    // An explicit ID of 10 moves the counter to 11, which the next empty append takes.
    c.setInt("ID", 10);  // a value given moves the counter past it
    c.post();
    c.append();
    c.post();
    EXPECT_EQ(c.asInt("ID"), 11);
    EXPECT_TRUE(c.isNull("PESO"));
  }
  const std::string file = dir.read("NIVELCAN.DBF");
  // The header length: records start here.
  const size_t rows = 68 + 6 * 48 + 1;
  const size_t length = 55;
  ASSERT_EQ(file.size(), rows + 6 * length + 1);
  const std::string old = handMadeNativeLevel7();
  // The three rows that were read come back byte-identical.
  EXPECT_EQ(file.substr(rows, 3 * length), old.substr(rows, 3 * length));
  EXPECT_EQ(file.substr(rows + 3 * length, length),
            " " + bytes({0x80, 0, 0, 7}) + pad("EI", 10) + pad("", 20) + bytes({0x80, 0, 0, 3}) +
                bytes({0xFF, 0xE1, 0xCC, 0xF3, 0x85, 0xEB, 0xC8, 0xA0}) +
                bytes({0xC2, 0xCC, 0xB0, 0x58, 0xFD, 0x0A, 0x00, 0x00}));
  // The last append gives every field blank except ID.
  EXPECT_EQ(file.substr(rows + 5 * length, length),
            " " + std::string(4, '\0') + pad("", 30) + bytes({0x80, 0, 0, 11}) + std::string(16, '\0'));
  // The fourth descriptor's next-value slot now holds 12, one past the last ID given.
  EXPECT_EQ(file.substr(68 + 3 * 48 + 40, 4), le32(12));  // the descriptor's next value

  // The kinds are level 7 kinds; a new table with one is a level 7 table.
  std::vector<DbfField> fields{longField("CLAVE")};
  EXPECT_THROW(layoutFields(fields, DbfLevel::Dbase3), DbfError);
  // A long field only exists at level 7, so levelFor picks it and createTable uses it when no
  // level is given.
  EXPECT_EQ(levelFor(fields), DbfLevel::Level7);
  db.createTable("claves", fields);
  EXPECT_EQ(db.structure("claves").level, DbfLevel::Level7);
}
