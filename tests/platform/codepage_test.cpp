#include <QStringDecoder>
#include <gtest/gtest.h>

#include "platform/core/codepage.h"
#include "platform/qt_text.h"

using namespace platform;

namespace {
bool undefinedIn1252(int b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }
}  // namespace

TEST(Codepage, EveryDefined1252ByteRoundTripsThroughUnicode) {
  for (int b = 1; b < 256; ++b) {
    if (undefinedIn1252(b)) continue;
    const std::string one(1, static_cast<char>(b));
    const std::string utf8 = cp1252ToUtf8(one);
    EXPECT_EQ(utf8ToCp1252(utf8), one) << "byte " << b;
    EXPECT_EQ(toCp1252(fromCp1252(one)), one) << "byte " << b;
  }
}

TEST(Codepage, AgreesWithTheSystemCodecsFor1252And850) {
  QStringDecoder win1252("windows-1252");
  QStringDecoder ibm850("IBM850");
  ASSERT_TRUE(win1252.isValid());
  for (int b = 0x20; b < 256; ++b) {
    if (b == 0x7F) continue;  // DEL: the system's 850 table shows it as a glyph
    const QByteArray one(1, static_cast<char>(b));
    if (!undefinedIn1252(b))
      EXPECT_EQ(QString::fromStdString(cp1252ToUtf8(one.toStdString())), win1252.decode(one))
          << "1252 byte " << b;
    if (ibm850.isValid())
      EXPECT_EQ(QString::fromStdString(cp850ToUtf8(one.toStdString())), ibm850.decode(one))
          << "850 byte " << b;
  }
}

TEST(Codepage, KeyCharactersOfStoredTexts) {
  EXPECT_EQ(cp1252ToUtf8("\xBD"), "½");
  EXPECT_EQ(cp1252ToUtf8("\x80"), "€");
  EXPECT_EQ(utf8ToCp1252("Educación Física ½"), "Educaci\xF3n F\xEDsica \xBD");
  // Outside 1252 and broken UTF-8 become '?', one per character or byte.
  EXPECT_EQ(utf8ToCp1252("a\xE2\x82"), "a??");
  EXPECT_EQ(utf8ToCp1252("日本"), "??");
  // Overlong forms hide characters such as '|' or line breaks: malformed.
  EXPECT_EQ(utf8ToCp1252("a\xC1\xBC\xC0\x8D"), "a????");
  EXPECT_EQ(utf8ToCp1252("\xE0\x81\xBC"), "???");
  EXPECT_EQ(utf8ToCp1252("\xED\xA0\x80"), "???");  // a surrogate
  EXPECT_EQ(utf8ToCp1252("\xC2\xBD\xE2\x82\xAC"), "\xBD\x80");  // shortest forms still read
}

// A key must reach the tables as it is written or not at all: the exact
// conversion refuses what the lenient one would turn into '?', and the
// message form spells such characters as XML character references.
TEST(Codepage, ExactOr1252WithReferences) {
  const struct {
    const char* utf8;
    std::optional<std::string> exacta;
    std::string conReferencias;
  } casos[] = {
      {"A\xC3\x91o \xE2\x82\xAC", "A\xD1o \x80", "A\xD1o \x80"},
      {"", "", ""},
      {"T\xC5\x81" "1", std::nullopt, "T&#x141;1"},
      {"\xC4\x98\xF0\x9F\x98\x80", std::nullopt, "&#x118;&#x1F600;"},
      {"?", "?", "?"},
      {"a\xE2\x82", std::nullopt, "a??"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(utf8ToCp1252Exact(c.utf8), c.exacta) << c.utf8;
    EXPECT_EQ(utf8ToCp1252WithReferences(c.utf8), c.conReferencias) << c.utf8;
  }
}

TEST(Codepage, Oem850SpanishLetters) {
  // ñ, á, º in OEM 850 are 0xA4, 0xA0, 0xA7.
  EXPECT_EQ(cp850ToUtf8("\xA4\xA0\xA7"), "ñáº");
  EXPECT_EQ(utf8ToCp850("ñáº"), "\xA4\xA0\xA7");
  EXPECT_EQ(cp850ToCp1252("Espa\xA4ol 1\xA7"), "Espa\xF1ol 1\xBA");
}

TEST(Codepage, UpperCaseOfAccentedLetters) {
  EXPECT_EQ(cp1252ToUpper(std::string("ma\xF1" "ana \xE1\xF7\xFF")), "MA\xD1" "ANA \xC1\xF7\x9F");
}
