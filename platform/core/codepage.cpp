/*
 * Converts text between UTF-8 and the single-byte code pages 1252 and 850, always through a code
 * point. Going to UTF-8, each byte's code point comes from a table of the high half (1252 consults
 * only 0x80..0x9F; every other 1252 byte is its own code point), and appendUtf8 encodes it. Going
 * back, nextUtf8 decodes one character at a time and fromUtf8 finds its byte by a linear search of
 * the same tables. A character with no byte goes to a callback, which writes '?' or a character
 * reference, or stops the conversion. Case mapping of 1252 bytes is arithmetic on byte ranges.
 */
#include "platform/core/codepage.h"

#include <array>
#include <cstdio>

namespace platform {
namespace {

// 0x80..0x9F of code page 1252; the undefined bytes keep their C1 value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x80..0xFF of OEM code page 850.
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Encodes by size class. For example, 0xE9 is below 0x800, so it becomes 0xC3 (0xC0 | 0xE9 >> 6)
// and then 0xA9 (0x80 | 0xE9 & 0x3F). No surrogate or range check is made here; the callers in
// this file pass only bytes or table values.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 character at s[i], advancing i; returns 0xFFFFFFFF for a
// malformed sequence (i then moves past one byte).
char32_t nextUtf8(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // The lead byte decides how many continuation bytes follow, and its low bits start the code
  // point; a stray continuation byte or a byte from 0xF8 up falls to the last branch.
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFFFFFF;
  }
  // The last continuation byte would sit at i + extra, so a sequence cut off by the end of the
  // string counts as malformed.
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFFFFFF;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    // On a bad continuation byte only the lead byte is passed over, so the next call reads the
    // offending byte again as a lead of its own.
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFFFFFF;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms (a '|' or a control character spelled in more bytes than
  // it needs), surrogates and code points beyond Unicode are malformed.
  static constexpr char32_t menor[] = {0, 0x80, 0x800, 0x10000};
  // For example, 0xC1 0x81 decodes to 0x41, which is below the 0x80 a two-byte form needs, so it
  // is rejected like a surrogate.
  if (cp < menor[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return 0xFFFFFFFF;
  }
  i += extra + 1;
  return cp;
}

// UTF-8 into a single-byte code page: toByte gives a character's byte (-1
// when the page lacks it); missing(out, cp) writes what stands in its place
// (cp 0xFFFFFFFF for a malformed byte) and says whether to go on.
template <typename ToByte, typename Missing>
std::string fromUtf8(std::string_view utf8, ToByte toByte, Missing missing) {
  std::string out;
  // The output holds at most one byte per input byte, unless missing writes longer replacements
  // such as references.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = nextUtf8(utf8, i);
    // A malformed byte goes straight to missing without a table lookup.
    const int b = cp == 0xFFFFFFFF ? -1 : toByte(cp);
    if (b >= 0)
      out += static_cast<char>(b);
    else if (!missing(out, cp))
      break;
  }
  return out;
}

template <typename ToByte>
std::string fromUtf8(std::string_view utf8, ToByte toByte) {
  return fromUtf8(utf8, toByte, [](std::string& out, char32_t) {
    out += '?';
    return true;
  });
}

}  // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
  return byte;
}

int unicodeToCp1252(char32_t cp) {
  // Code points 0x80..0x9F are not taken as themselves: they have a byte only when the table holds
  // them.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t k = 0; k < kCp1252High.size(); ++k)
    if (kCp1252High[k] == cp) return static_cast<int>(0x80 + k);
  return -1;
}

char32_t cp850ToUnicode(unsigned char byte) {
  // Every byte from 0x80 up is looked up, since 850 has no range above ASCII that maps to itself.
  if (byte >= 0x80) return kCp850High[byte - 0x80];
  return byte;
}

int unicodeToCp850(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (size_t k = 0; k < kCp850High.size(); ++k)
    if (kCp850High[k] == cp) return static_cast<int>(0x80 + k);
  return -1;
}

std::string cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  // Bytes from 0x80 up take two or three UTF-8 bytes, so a quarter more is reserved as a guess;
  // the string still grows if needed.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
  return fromUtf8(utf8, unicodeToCp1252);
}

std::optional<std::string> utf8ToCp1252Exact(std::string_view utf8) {
  bool exact = true;
  // The callback records the miss and returns false, so the conversion stops at the first missing
  // character and the partial output is dropped.
  std::string out = fromUtf8(utf8, unicodeToCp1252, [&exact](std::string&, char32_t) { return exact = false; });
  if (!exact) return std::nullopt;
  return out;
}

std::string utf8ToCp1252WithReferences(std::string_view utf8) {
  return fromUtf8(utf8, unicodeToCp1252, [](std::string& out, char32_t cp) {
    if (cp == 0xFFFFFFFF) {
      out += '?';
    } else {
      // Code points reach here only up to 0x10FFFF, so the longest reference, "&#x10FFFF;", fits
      // in 16 bytes with its terminator; U+4E2D gives "&#x4E2D;".
      char reference[16];
      std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(cp));
      out += reference;
    }
    return true;
  });
}

std::string cp850ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) appendUtf8(out, cp850ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToCp850(std::string_view utf8) {
  return fromUtf8(utf8, unicodeToCp850);
}

std::string cp850ToCp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // The mapping goes through the code point, so an 850 character that 1252 lacks becomes '?'.
    const int b = unicodeToCp1252(cp850ToUnicode(static_cast<unsigned char>(c)));
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

unsigned char cp1252ToUpper(unsigned char b) {
  if (b >= 'a' && b <= 'z') return static_cast<unsigned char>(b - 32);
  // Lower-case letters in 0xE0..0xFE lie 32 above their capitals, so 0xE9 becomes 0xC9; 0xF7 is
  // excluded. The pairs listed in the switch are not 32 apart, so they are mapped one by one.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<unsigned char>(b - 32);
  switch (b) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return b;
  }
}

std::string cp1252ToUpper(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(cp1252ToUpper(static_cast<unsigned char>(c)));
  return out;
}

unsigned char cp1252ToLower(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 32);
  // This mirrors cp1252ToUpper: 0xC9 becomes 0xE9, 0xD7 stays as it is, and the switch covers the
  // pairs that are not 32 apart.
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 32);
  switch (b) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return b;
  }
}

std::string cp1252ToLower(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(cp1252ToLower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace platform
