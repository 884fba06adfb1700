/*
 * Tests that BinaryReader reads little-endian integers, a double and raw bytes in sequence, and
 * that BinaryWriter given the same values produces the identical byte string. They also check that
 * any truncated input makes reads throw ShortRead, so a caller staging fields in a local copy
 * leaves its output untouched.
 */
#include <gtest/gtest.h>

#include "platform/core/binary_io.h"

using namespace platform;

TEST(BinaryIo, ReadsLittleEndianFieldsAtTheirOffsets) {
  // Hand-assembled bytes: u8 7, i16 -2, i32 0x01020304, f64 1.5, 3 chars.
  const std::string bytes("\x07" "\xFE\xFF" "\x04\x03\x02\x01" "\x00\x00\x00\x00\x00\x00\xF8\x3F" "abc",
                          1 + 2 + 4 + 8 + 3);
  BinaryReader r(bytes);
  EXPECT_EQ(r.u8(), 7);
  EXPECT_EQ(r.i16(), -2);
  EXPECT_EQ(r.i32(), 0x01020304);
  EXPECT_EQ(r.f64(), 1.5);
  char text[3];
  r.bytes(text, 3);
  EXPECT_EQ(std::string(text, 3), "abc");
  EXPECT_TRUE(r.atEnd());

  BinaryWriter w;
  w.u8(7);
  w.i16(-2);
  w.i32(0x01020304);
  w.f64(1.5);
  w.bytes("abc");
  EXPECT_EQ(w.data(), bytes);
}

// A record read field by field into staging and committed only at the end.
struct Header {
  int16_t dias = 0;
  int16_t horas = 0;
  int32_t sesiones = 0;
};

// Fields go into the local h and reach out only after all three reads succeed, so a ShortRead from
// any read returns false with out unchanged.
static bool readHeader(std::string_view data, Header& out) {
  try {
    BinaryReader r(data);
    Header h;
    h.dias = r.i16();
    h.horas = r.i16();
    h.sesiones = r.i32();
    out = h;
    return true;
  } catch (const ShortRead&) {
    return false;
  }
}

TEST(BinaryIo, ATruncatedFileIsRefusedWithoutPartialValues) {
  BinaryWriter w;
  w.i16(5);
  w.i16(6);
  w.i32(120);
  const std::string whole = w.data();
  // The record is 2+2+4 = 8 bytes, so every prefix of 0 to 7 bytes is short and must fail.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    Header h{-1, -1, -1};
    EXPECT_FALSE(readHeader(whole.substr(0, cut), h)) << cut;
    EXPECT_EQ(h.dias, -1);
    EXPECT_EQ(h.sesiones, -1);
  }
  Header h;
  ASSERT_TRUE(readHeader(whole, h));
  EXPECT_EQ(h.horas, 6);
  EXPECT_EQ(h.sesiones, 120);

  BinaryReader r(whole);
  // Offset 9 lies past the 8-byte end, so both seek and skip must throw.
  EXPECT_THROW(r.seek(9), ShortRead);
  EXPECT_THROW(r.skip(9), ShortRead);
}
