/*
 * Reads and writes dBase table files and their .dbt memo files as byte strings, and converts
 * single field values between their stored bytes and numbers or text. parseDbf runs
 * parseDbfHeader, which decodes the version byte and field descriptors and lays them out with
 * layoutFields and checkField. It then copies the records, checks every field of every row with
 * checkRecords, and replaces each memo block number with the memo's text in DbfImage::memos,
 * blanking the cell. serializeDbf reverses this: it writes the header and descriptors, appends the
 * records, and rebuilds the memo file, numbering blocks from 1 in row and field order. Binary
 * numbers are stored big-endian with the sign bit flipped, and timestamps are converted through
 * civil-day arithmetic.
 */
#include "platform/core/dbf_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>

#include "platform/core/codepage.h"

namespace platform {

namespace {

// Block size of every memo file written, and of dBase III memo files read; dBase IV and level 7
// memo files may declare their own in the memo header.
constexpr int kMemoBlock = 512;
constexpr int kLevel7Prefix = 68;  // main header + language driver name + reserved

// Little-endian read of two bytes; the caller keeps at + 1 inside s. Bytes 0x41 0x01 give 0x0141 =
// 321.
uint16_t get16(std::string_view s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                               static_cast<unsigned char>(s[at + 1]) << 8);
}
uint32_t get32(std::string_view s, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
// Only the low 16 bits of v are kept, so callers check the range first (serializeDbf checks the
// header length; layoutFields caps the record length at 65535).
void put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// ASCII letters only; code page 1252 letters and every other byte pass unchanged.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Strips blanks and tabs only, not NULs, unlike trimRight.
std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// Checks one field's kind and width; message names the field.
void checkField(const DbfField& f, DbfLevel level) {
  const std::string who = "field " + f.name + ": ";
  if (f.name.empty()) throw DbfError("a field has no name");
  // Names may have 10 characters in dBase III/IV descriptors and 31 at level 7.
  const size_t maxName = level == DbfLevel::Level7 ? 31 : 10;
  if (f.name.size() > maxName) throw DbfError(who + "name too long");
  // Lower-case letters never reach this check because layoutFields upper-cases names first; a
  // blank or an accented letter inside a name throws.
  for (char c : f.name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) throw DbfError(who + "bad character in name");
  }
  switch (f.type) {
    case 'C':
      if (f.width < 1 || f.width > 254) throw DbfError(who + "bad width");
      if (f.decimals != 0) throw DbfError(who + "bad decimals");
      break;
    case 'N':
    case 'F':
      if (f.width < 1 || f.width > 20) throw DbfError(who + "bad width");
      // Decimals leave room for a sign and a point: width 8 allows up to 6 decimals, so 7 throws;
      // 0 decimals passes at any width.
      if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2))
        throw DbfError(who + "bad decimals");
      break;
    case 'L':
      if (f.width != 1 || f.decimals != 0) throw DbfError(who + "bad width");
      break;
    case 'D':
      if (f.width != 8 || f.decimals != 0) throw DbfError(who + "bad width");
      break;
    case 'M':
      if (f.width != 10 || f.decimals != 0) throw DbfError(who + "bad width");
      break;
    case 'I':
    case '+':
    case 'O':
    case '@':
      // Their decimals are not used: other writers' values are let be.
      if (level != DbfLevel::Level7)
        throw DbfError(who + "kind '" + std::string(1, f.type) + "' needs a level 7 table");
      if (f.width != (f.type == 'I' || f.type == '+' ? 4 : 8)) throw DbfError(who + "bad width");
      break;
    default:
      throw DbfError(who + "unknown kind '" + std::string(1, f.type) + "'");
  }
}

// The high bit marks a memo file, bit 3 dBase IV memo blocks, and the low three bits the level:
// 0x83 gives Dbase3 with memo, 0x8B Dbase4, and 0x8C Level7 (which always uses dBase IV blocks).
// Any other low bits, such as in 0x30, throw.
DbfLevel levelOfVersion(unsigned char version, bool& hasMemo, bool& dbase4Memo) {
  hasMemo = (version & 0x80) != 0;
  dbase4Memo = (version & 0x08) != 0;
  switch (version & 0x07) {
    case 3:
      return dbase4Memo ? DbfLevel::Dbase4 : DbfLevel::Dbase3;
    case 4:
      dbase4Memo = true;
      return DbfLevel::Level7;
    default:
      throw DbfError("not a dBase table (version byte " + std::to_string(version) + ")");
  }
}

// The text of one memo block chain, checked against the memo file's length.
std::string readMemo(const std::string& dbt, uint32_t block, bool dbase4, int blockSize) {
  // 64-bit, so a block number near 2^32 times the block size cannot overflow. Block 0 is the memo
  // file's header and never holds a memo.
  const uint64_t at = static_cast<uint64_t>(block) * blockSize;
  if (block == 0 || at >= dbt.size()) throw DbfError("memo block beyond the memo file");
  std::string_view rest(dbt.data() + at, dbt.size() - at);
  if (dbase4) {
    // A dBase IV block starts with this marker and a length that counts its own 8 header bytes: a
    // length of 20 yields 12 bytes of text.
    if (rest.size() < 8 || get32(rest, 0) != 0x0008FFFFu)
      throw DbfError("bad memo block header");
    const uint32_t length = get32(rest, 4);
    if (length < 8 || length > rest.size()) throw DbfError("memo length beyond the memo file");
    return std::string(rest.substr(8, length - 8));
  }
  // dBase III memos end at two 0x1A bytes.
  const size_t end = rest.find("\x1A\x1A");
  if (end == std::string_view::npos) {
    // A last memo without its end mark runs to the end of the file.
    const size_t one = rest.find('\x1A');
    // When no 0x1A is found at all, find returns npos and substr takes the rest of the file.
    return std::string(rest.substr(0, one));
  }
  return std::string(rest.substr(0, end));
}

// Whether the stored bytes of a field hold a value of its kind: a number
// (or blank) in a numeric field, a logical mark, a date of eight digits,
// a memo block number. Character fields hold anything.
bool fitsKind(const DbfField& f, std::string_view raw) {
  // A blank value fits every kind.
  if (isBlankDbfField(f, raw)) return true;
  double number;
  switch (f.type) {
    case 'N':
    case 'F':
    case 'I':
    case '+':
    case 'O':
    case '@':
      return readDbfFieldNumber(f, raw, number);
    case 'L':
      return raw.size() == 1 && std::strchr("?TtFfYyNn", raw[0]) != nullptr;
    case 'D':
      // Only digits are checked, not that they form a calendar date; layoutFields already fixed
      // the width at 8.
      return std::all_of(raw.begin(), raw.end(), [](char c) { return c >= '0' && c <= '9'; });
    case 'M': {
      const std::string digits = trim(raw);
      // The block number's range is checked later, when parseDbf converts it.
      return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    default:
      return true;
  }
}

// The text of a stored value for a message: its bytes without surrounding
// blanks, a binary field's as hexadecimal.
std::string shownValue(const DbfField& f, std::string_view raw) {
  // Binary fields become hexadecimal, so the message carries no raw bytes: 0x80 0x00 0x00 0x2A
  // shows as "8000002A".
  if (!isBinaryKind(f.type)) return trim(raw);
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : raw) {
    out += hex[static_cast<unsigned char>(c) >> 4];
    out += hex[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

// Every record starts with a deletion flag (' ' or '*') and every field
// holds a value of its kind: anything else is a table whose header does not
// describe its records (a shifted record, a field of another kind or width).
// Rows are named 1-based, in file order.
void checkRecords(const DbfImage& img) {
  // parseDbfHeader ensures the fields end exactly at recordLength, so every substr below stays
  // inside the record.
  const size_t length = static_cast<size_t>(img.recordLength);
  for (uint32_t r = 0; r < img.recordCount(); ++r) {
    // r is widened to size_t by the multiplication with length, so large tables do not wrap at 32
    // bits.
    const std::string_view record(img.records.data() + r * length, length);
    if (record[0] != ' ' && record[0] != '*')
      throw DbfError("row " + std::to_string(r + 1) + " does not start with a deletion flag");
    for (const DbfField& f : img.fields) {
      const std::string_view raw = record.substr(f.offset, f.width);
      if (!fitsKind(f, raw))
        throw DbfBadValue(r + 1, f.name, cp1252ToUtf8(shownValue(f, raw)), f.type);
    }
  }
}

}  // namespace

// These helpers fix the widths of the fixed-width kinds; names and widths are checked only when
// layoutFields runs.
DbfField charField(std::string name, int width) { return {std::move(name), 'C', width, 0, 0}; }
DbfField numericField(std::string name, int width, int decimals) {
  return {std::move(name), 'N', width, decimals, 0};
}
DbfField floatField(std::string name, int width, int decimals) {
  return {std::move(name), 'F', width, decimals, 0};
}
DbfField logicalField(std::string name) { return {std::move(name), 'L', 1, 0, 0}; }
DbfField dateField(std::string name) { return {std::move(name), 'D', 8, 0, 0}; }
DbfField memoField(std::string name) { return {std::move(name), 'M', 10, 0, 0}; }
// Valid only in a level 7 table; checkField throws at other levels.
DbfField longField(std::string name) { return {std::move(name), 'I', 4, 0, 0}; }

bool isBinaryKind(char type) { return type == 'I' || type == '+' || type == 'O' || type == '@'; }
bool isNumericKind(char type) { return type == 'N' || type == 'F' || isBinaryKind(type); }

// Splits at '+', trims and upper-cases each part, and drops empty parts: "turno + nivel+" gives
// TURNO and NIVEL. The <= lets the loop take the part after the last '+' ("A+B": parts at 0 and 2,
// then start 4 ends it); an empty expression gives an empty list.
std::vector<std::string> DbfIndexDef::keyFields() const {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= expression.size()) {
    size_t plus = expression.find('+', start);
    if (plus == std::string::npos) plus = expression.size();
    std::string part = upper(trim(std::string_view(expression).substr(start, plus - start)));
    if (!part.empty()) out.push_back(part);
    start = plus + 1;
  }
  return out;
}

// The tag is named after its field, upper-cased but not trimmed, in the order asked for.
DbfIndexDef indexOn(std::string field, bool descending) {
  DbfIndexDef d;
  d.name = upper(field);
  d.expression = upper(std::move(field));
  d.descending = descending;
  return d;
}

DbfIndexDef expressionIndex(std::string name, std::string expression) {
  DbfIndexDef d;
  d.name = upper(std::move(name));
  d.expression = upper(std::move(expression));
  return d;
}

// This count is the stride of DbfImage::memos: row r's k-th memo sits at r * count + k.
int DbfImage::memoFieldCount() const {
  return static_cast<int>(std::count_if(fields.begin(), fields.end(),
                                        [](const DbfField& f) { return f.type == 'M'; }));
}

// Offsets start at 1, after the deletion flag: C(10) then N(5) get offsets 1 and 11, and the
// record length is 16. Names are trimmed and upper-cased in place before the checks, so "name "
// and "NAME" collide as duplicates.
int layoutFields(std::vector<DbfField>& fields, DbfLevel level) {
  if (fields.empty()) throw DbfError("a table needs at least one field");
  if (fields.size() > 1024) throw DbfError("too many fields");
  std::set<std::string> seen;
  int offset = 1;
  for (DbfField& f : fields) {
    f.name = upper(trim(f.name));
    checkField(f, level);
    if (!seen.insert(f.name).second) throw DbfError("field " + f.name + " appears twice");
    f.offset = offset;
    offset += f.width;
  }
  // The record length is stored in 16 bits of the header.
  if (offset > 65535) throw DbfError("record too long");
  return offset;
}

// A single long name or binary field settles level 7 at once; memo fields alone give Dbase4.
DbfLevel levelFor(const std::vector<DbfField>& fields) {
  bool memo = false;
  for (const DbfField& f : fields) {
    if (f.name.size() > 10 || isBinaryKind(f.type)) return DbfLevel::Level7;
    if (f.type == 'M') memo = true;
  }
  return memo ? DbfLevel::Dbase4 : DbfLevel::Dbase3;
}

DbfHeader parseDbfHeader(std::string_view dbf, bool headerOnly) {
  DbfHeader h;
  if (dbf.size() < 32) throw DbfError("file too short for a dBase header");
  bool dbase4Memo = false;
  // Rejects any file whose version byte names no known level before the rest of the header is
  // read.
  h.level = levelOfVersion(static_cast<unsigned char>(dbf[0]), h.hasMemo, dbase4Memo);
  h.recordCount = get32(dbf, 4);
  h.headerLength = get16(dbf, 8);
  h.recordLength = get16(dbf, 10);
  h.productionIndexFlag = dbf[28] != 0;
  h.languageDriver = static_cast<unsigned char>(dbf[29]);

  const bool seven = h.level == DbfLevel::Level7;
  // Level 7 descriptors are 48 bytes starting at byte 68; the others are 32 bytes starting at byte
  // 32.
  const size_t descStart = seven ? kLevel7Prefix : 32;
  const size_t descSize = seven ? 48 : 32;
  if (static_cast<size_t>(h.headerLength) > dbf.size())
    throw DbfError("header length beyond the end of the file");
  // The header must hold at least one descriptor and the terminator: 65 bytes below level 7, 117
  // at level 7.
  if (static_cast<size_t>(h.headerLength) < descStart + descSize + 1)
    throw DbfError("header too short for one field");
  // A record needs its deletion flag plus at least one byte of field.
  if (h.recordLength < 2) throw DbfError("bad record length");

  // Descriptors run until the terminator 0x0D, all inside the header.
  size_t at = descStart;
  while (true) {
    // The terminator must lie inside the header; a file without one throws here instead of reading
    // descriptors from record bytes.
    if (at >= static_cast<size_t>(h.headerLength))
      throw DbfError("field descriptors run past the header");
    if (dbf[at] == '\x0D') break;
    if (at + descSize > static_cast<size_t>(h.headerLength))
      throw DbfError("field descriptors run past the header");
    DbfField f;
    const size_t nameLen = seven ? 32 : 11;
    std::string_view raw = dbf.substr(at, nameLen);
    // The name ends at its first NUL within the 11 or 32 bytes; min covers a name with no NUL,
    // where find returns npos.
    f.name = std::string(raw.substr(0, std::min(raw.find('\0'), raw.size())));
    f.type = dbf[at + (seven ? 32 : 11)];
    // Width and decimals are single unsigned bytes, 0 to 255; checkField narrows them per kind
    // later.
    f.width = static_cast<unsigned char>(dbf[at + (seven ? 33 : 16)]);
    f.decimals = static_cast<unsigned char>(dbf[at + (seven ? 34 : 17)]);
    // At level 7 an autoincrement field keeps its next value at descriptor bytes 40 to 43.
    if (seven && f.type == '+') f.nextAuto = get32(dbf, at + 40);
    h.fields.push_back(std::move(f));
    at += descSize;
    // The check follows the push, so the 1025th descriptor throws.
    if (h.fields.size() > 1024) throw DbfError("too many fields");
  }
  // The records start right after the terminator. Some writers pad the
  // header with NUL bytes after it; any other byte there means the header
  // length does not describe the file, and every record would be read
  // shifted by that many bytes.
  for (size_t p = at + 1; p < static_cast<size_t>(h.headerLength); ++p)
    if (dbf[p] != '\0')
      throw DbfError("the header length " + std::to_string(h.headerLength) +
                     " does not match its field descriptors, which end at byte " + std::to_string(at + 1));
  // Some writers put a trailing blank in a name; layoutFields trims it.
  const int length = layoutFields(h.fields, seven ? DbfLevel::Level7 : DbfLevel::Dbase4);
  // Fields narrower or wider than the record would read every field after
  // the difference from the wrong bytes.
  if (length != h.recordLength)
    throw DbfError("the fields make records of " + std::to_string(length) + " bytes but the header says " +
                   std::to_string(h.recordLength));
  // Computed in 64 bits: up to 2^32 - 1 records of up to 65535 bytes cannot overflow.
  const uint64_t needed =
      static_cast<uint64_t>(h.headerLength) + static_cast<uint64_t>(h.recordCount) * h.recordLength;
  if (!headerOnly && needed > dbf.size())
    throw DbfError("the header announces " + std::to_string(h.recordCount) +
                   " records but the file is too short for them");
  return h;
}

DbfImage parseDbf(std::string_view dbf, const std::string* dbt) {
  const DbfHeader h = parseDbfHeader(dbf);
  DbfImage img;
  img.level = h.level;
  img.languageDriver = h.languageDriver;
  img.fields = h.fields;
  img.recordLength = h.recordLength;
  // parseDbfHeader already checked that the file holds all these bytes.
  img.records.assign(dbf.substr(h.headerLength, static_cast<size_t>(h.recordCount) * h.recordLength));
  // Runs before memos are resolved, so memo cells still hold their block numbers and fitsKind
  // checks those digits.
  checkRecords(img);

  const int memoCount = img.memoFieldCount();
  const int ownLength = img.recordLength;
  if (memoCount > 0) {
    if (!dbt) throw DbfError("the table has memo fields but its memo file is missing");
    // dBase III memo files always use 512-byte blocks; dBase IV and level 7 files read a 16-bit
    // size at byte 20 of the memo header, where 0 means 512, and sizes below 64 are refused.
    int blockSize = kMemoBlock;
    const bool dbase4 = h.level != DbfLevel::Dbase3;
    if (dbase4) {
      if (dbt->size() < 22) throw DbfError("memo file too short");
      const int declared = get16(*dbt, 20);
      if (declared != 0) blockSize = declared;
      if (blockSize < 64) throw DbfError("bad memo block size");
    }
    // One string per row and memo field; a row without a memo keeps an empty string.
    img.memos.resize(static_cast<size_t>(h.recordCount) * memoCount);
    // Memos of a sound file lie in separate blocks, so together they are
    // never longer than the memo file; more means blocks shared over and
    // over, which could blow the memory up.
    size_t total = 0;
    for (uint32_t r = 0; r < h.recordCount; ++r) {
      int k = 0;
      for (const DbfField& f : img.fields) {
        if (f.type != 'M') continue;
        std::string_view raw(img.records.data() + static_cast<size_t>(r) * ownLength + f.offset,
                             f.width);
        const std::string digits = trim(raw);
        if (!digits.empty()) {
          uint32_t block = 0;
          // Rejects a number beyond 32 bits: a 10-digit cell holding 9999999999 fails with
          // result_out_of_range, and "12a" fails because ptr stops short of the end.
          auto res = std::from_chars(digits.data(), digits.data() + digits.size(), block);
          if (res.ec != std::errc() || res.ptr != digits.data() + digits.size())
            throw DbfError("bad memo block number in field " + f.name);
          // Block 0 means the row has no memo.
          if (block != 0) {
            std::string& memo = img.memos[static_cast<size_t>(r) * memoCount + k];
            memo = readMemo(*dbt, block, dbase4, blockSize);
            total += memo.size();
            if (total > dbt->size()) throw DbfError("memo blocks overlap");
          }
        }
        // Every memo cell is blanked once it is read, so records in memory hold no block numbers;
        // serializeDbf writes fresh ones.
        std::memset(img.records.data() + static_cast<size_t>(r) * ownLength + f.offset, ' ',
                    f.width);
        ++k;
      }
    }
  }
  return img;
}

std::string serializeDbf(const DbfImage& image, std::string* dbt) {
  std::string out;
  serializeDbf(image, dbt, out);
  return out;
}

// out is cleared first, so its old contents never reach the result; only its capacity is reused.
void serializeDbf(const DbfImage& image, std::string* dbt, std::string& out) {
  const bool seven = image.level == DbfLevel::Level7;
  const int memoCount = image.memoFieldCount();
  const size_t n = image.fields.size();
  // One descriptor per field plus the 0x0D terminator: 3 fields make 32 + 96 + 1 = 129 bytes below
  // level 7, and 68 + 144 + 1 = 213 at level 7.
  const size_t headerLength = (seven ? kLevel7Prefix + 48 * n : 32 + 32 * n) + 1;
  const uint32_t count = image.recordCount();
  // The header length must fit the 16-bit header field.
  if (headerLength > 65535) throw DbfError("header too long");

  out.clear();
  out.reserve(headerLength + image.records.size() + 1);
  // Zero-filling leaves every reserved byte NUL and pads short names with the NULs at which
  // parseDbfHeader stops.
  out.assign(headerLength, '\0');
  unsigned char version = seven ? 0x04 : 0x03;
  // Mirrors levelOfVersion: without memo fields a dBase IV table is written as 0x03, which reads
  // back as Dbase3.
  if (memoCount > 0) version = seven ? 0x8C : (image.level == DbfLevel::Dbase3 ? 0x83 : 0x8B);
  out[0] = static_cast<char>(version);
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // localtime_r is the POSIX thread-safe form.
  localtime_r(&now, &tm);
  // tm_year counts years from 1900; the byte keeps it modulo 256.
  out[1] = static_cast<char>(tm.tm_year % 256);
  out[2] = static_cast<char>(tm.tm_mon + 1);
  out[3] = static_cast<char>(tm.tm_mday);
  put32(out, 4, count);
  put16(out, 8, static_cast<uint32_t>(headerLength));
  put16(out, 10, static_cast<uint32_t>(image.recordLength));
  out[28] = 0;  // no production index: we never write one
  out[29] = static_cast<char>(image.languageDriver);

  size_t at = seven ? kLevel7Prefix : 32;
  for (const DbfField& f : image.fields) {
    // Copied without a terminator; the zero fill supplies one when the name is shorter than its
    // area.
    std::memcpy(out.data() + at, f.name.data(), f.name.size());
    if (seven) {
      out[at + 32] = f.type;
      out[at + 33] = static_cast<char>(f.width);
      out[at + 34] = static_cast<char>(f.decimals);
      if (f.type == '+') put32(out, at + 40, f.nextAuto);
      at += 48;
    } else {
      out[at + 11] = f.type;
      out[at + 16] = static_cast<char>(f.width);
      out[at + 17] = static_cast<char>(f.decimals);
      at += 32;
    }
  }
  // The terminator is the header's last byte, so records start right after it, as parseDbfHeader
  // requires.
  out[at] = '\x0D';
  const size_t dataStart = out.size();
  out.append(image.records);
  out.push_back('\x1A');

  // Cleared here, so dbt stays empty when there are no memo fields.
  if (dbt) dbt->clear();
  if (memoCount > 0) {
    const bool dbase4 = image.level != DbfLevel::Dbase3;
    // The memo file starts with one zeroed 512-byte header block; memo blocks are numbered from 1.
    std::string memo(kMemoBlock, '\0');
    uint32_t next = 1;
    for (uint32_t r = 0; r < count; ++r) {
      int k = 0;
      for (const DbfField& f : image.fields) {
        if (f.type != 'M') continue;
        const size_t idx = static_cast<size_t>(r) * memoCount + k++;
        // A row beyond the end of memos is written with no memo.
        const std::string& text = idx < image.memos.size() ? image.memos[idx] : std::string();
        char* cell = out.data() + dataStart + static_cast<size_t>(r) * image.recordLength + f.offset;
        // The cell is blanked whatever the records held; an empty memo leaves it blank, which
        // parseDbf reads as no memo.
        std::memset(cell, ' ', f.width);
        if (text.empty()) continue;
        const std::string num = std::to_string(next);
        // Block numbers are right-aligned: in a 10-wide cell, block 3 is nine blanks then "3".
        std::memcpy(cell + f.width - num.size(), num.data(), num.size());
        std::string block;
        if (dbase4) {
          block.assign(8, '\0');
          put32(block, 0, 0x0008FFFFu);
          // The length counts the 8-byte header, matching readMemo: 12 bytes of text store 20.
          put32(block, 4, static_cast<uint32_t>(text.size() + 8));
          block += text;
          // The length covers header and text; readers that read the length
          // after the header stop at this field terminator.
          block += "\x1F\x1F";
        } else {
          block = text + "\x1A\x1A";
        }
        // Rounds up to whole blocks: a 600-byte block takes 2 blocks (1024 bytes) and advances
        // next by 2.
        const size_t blocks = (block.size() + kMemoBlock - 1) / kMemoBlock;
        block.resize(blocks * kMemoBlock, '\0');
        memo += block;
        next += static_cast<uint32_t>(blocks);
      }
    }
    // The first four bytes of the memo header hold the next free block.
    put32(memo, 0, next);
    if (dbase4) put16(memo, 20, kMemoBlock);
    // With a null dbt the memo file is built and dropped, but the cells still carry their block
    // numbers.
    if (dbt) *dbt = std::move(memo);
  }
}

// Strips only trailing blanks and NULs; leading blanks stay part of the text.
std::string_view trimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
  return s.substr(0, e);
}

// Leading blanks and trailing blanks or NULs are skipped, and a leading '+' is stepped over
// because from_chars does not take one: " +12.50" gives 12.5, while "1,5" and a lone "-" fail.
bool parseDbfNumber(std::string_view raw, double& value) {
  size_t b = 0, e = raw.size();
  while (b < e && raw[b] == ' ') ++b;
  while (e > b && (raw[e - 1] == ' ' || raw[e - 1] == '\0')) --e;
  if (b == e) return false;
  const char* first = raw.data() + b;
  const char* last = raw.data() + e;
  if (*first == '+') ++first;
  double v = 0;
  auto res = std::from_chars(first, last, v);
  // from_chars also reads "nan" and "inf": no dBase number, and no value a
  // caller can convert to an integer.
  if (res.ec != std::errc() || res.ptr != last || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool formatDbfNumber(double value, int width, int decimals, std::string& out) {
  if (!std::isfinite(value)) return false;
  char buf[64];
  // Fixed notation with exactly the field's decimals: 3.14159 with width 6 and 2 decimals becomes
  // "  3.14".
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return false;
  int len = static_cast<int>(res.ptr - buf);
  // "-0" reads oddly in a numeric column.
  if (len >= 2 && buf[0] == '-' && std::all_of(buf + 1, buf + len, [](char c) {
        return c == '0' || c == '.';
      })) {
    // -0.001 with 2 decimals prints "-0.00", which becomes "0.00".
    std::memmove(buf, buf + 1, --len);
  }
  // A number too wide is refused, never truncated.
  if (len > width) return false;
  out.assign(width - len, ' ');
  out.append(buf, len);
  return true;
}

namespace {

constexpr int64_t kMsPerDay = 86400000;
// Stored timestamps count days from the day before 0001-01-01; this many
// days lie between that day and 1970-01-01.
constexpr int64_t kTimestampEpochDays = 719163;

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back (the well-known algorithm by eras of 400 years).
int64_t daysFromCivil(int64_t y, int m, int d) {
  // January and February count in the previous year, so the leap day falls at its end. 1970-01-01
  // gives 0; 2000-03-01 gives era 5, doe 0, and 11017.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil: 0 gives 1970-01-01.
void civilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

// The stored range of timestamps: the years 1 to 9999.
constexpr double kFirstTimestamp = static_cast<double>(kMsPerDay);
// The last millisecond of 9999-12-31.
double lastTimestamp() {
  return static_cast<double>((daysFromCivil(10000, 1, 1) + kTimestampEpochDays) * kMsPerDay - 1);
}

// An empty raw counts as blank under both tests.
bool isBlankBinary(std::string_view raw) {
  return std::all_of(raw.begin(), raw.end(), [](char c) { return c == '\0'; }) ||
         std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' '; });
}

// Big-endian: the first byte ends up most significant.
uint64_t getBig(std::string_view raw) {
  uint64_t v = 0;
  for (char c : raw) v = v << 8 | static_cast<unsigned char>(c);
  return v;
}

// Resizes out to bytes and writes v's low bytes big-endian.
void putBig(std::string& out, uint64_t v, int bytes) {
  out.assign(bytes, '\0');
  for (int i = bytes - 1; i >= 0; --i, v >>= 8) out[i] = static_cast<char>(v & 0xFF);
}

// Digits of text from at, exactly count of them.
bool digits(std::string_view text, size_t& at, size_t count, int& value) {
  // at advances only on success; text too short for count digits fails.
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += count;
  return true;
}

}  // namespace

bool readDbfFieldNumber(const DbfField& field, std::string_view raw, double& value) {
  switch (field.type) {
    case 'I':
    case '+': {
      if (raw.size() != 4 || isBlankBinary(raw)) return false;
      // Flipping the sign bit undoes the stored form: 80 00 00 2A gives 42, and 7F FF FF FF gives
      // -1.
      const auto u = static_cast<uint32_t>(getBig(raw)) ^ 0x80000000u;
      value = static_cast<int32_t>(u);
      return true;
    }
    case 'O':
    case '@': {
      if (raw.size() != 8 || isBlankBinary(raw)) return false;
      uint64_t bits = getBig(raw);
      // Positive doubles are stored with the sign bit set, so it is cleared; negative doubles are
      // stored inverted, so they are inverted back.
      bits = (bits >> 63) ? bits & ~(uint64_t{1} << 63) : ~bits;
      double v;
      std::memcpy(&v, &bits, sizeof v);
      if (!std::isfinite(v)) return false;
      // A timestamp must lie between day 1 (0001-01-01) and the end of 9999.
      if (field.type == '@' && (v < kFirstTimestamp || v > lastTimestamp())) return false;
      value = v;
      return true;
    }
    default:
      return parseDbfNumber(raw, value);
  }
}

bool writeDbfFieldNumber(const DbfField& field, double value, std::string& out) {
  if (!std::isfinite(value)) return false;
  switch (field.type) {
    case 'I':
    case '+': {
      // The lowest long would be stored as zero bytes, which is blank.
      const double r = std::nearbyint(value);
      if (r < -2147483647.0 || r > 2147483647.0) return false;
      // -1 becomes 0xFFFFFFFF ^ 0x80000000 = 0x7FFFFFFF, which sorts below 0 stored as 0x80000000.
      const auto u = static_cast<uint32_t>(static_cast<int32_t>(r)) ^ 0x80000000u;
      putBig(out, u, 4);
      return true;
    }
    case 'O':
    case '@': {
      if (field.type == '@') {
        // Timestamps are kept in whole milliseconds.
        value = std::floor(value);
        if (value < kFirstTimestamp || value > lastTimestamp()) return false;
      }
      // -0.0 compares equal to 0, so it is replaced by +0.0 and stored as 0x8000000000000000,
      // never as the inverted form of a negative.
      if (value == 0) value = 0;  // no negative zero
      uint64_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      // 1.0 (0x3FF0...) is stored as 0xBFF0..., and -1.0 (0xBFF0...) inverted as 0x400F..., so
      // byte order follows numeric order.
      bits = (bits >> 63) ? ~bits : bits | uint64_t{1} << 63;
      putBig(out, bits, 8);
      return true;
    }
    default:
      return formatDbfNumber(value, field.width, field.decimals, out);
  }
}

bool parseDbfFieldText(const DbfField& field, std::string_view text, double& value) {
  // Every kind except @ reads its text with parseDbfNumber, binary kinds included.
  return field.type == '@' ? parseDbfTimestamp(text, value) : parseDbfNumber(text, value);
}

bool isBlankDbfField(const DbfField& field, std::string_view raw) {
  if (isBinaryKind(field.type)) return isBlankBinary(raw);
  // An empty raw counts as blank.
  return std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' ' || c == '\0'; });
}

void blankDbfField(const DbfField& field, char* dst) {
  // dst must have room for field.width bytes.
  std::memset(dst, isBinaryKind(field.type) ? '\0' : ' ', field.width);
}

std::string dbfTimestampText(double milliseconds) {
  // Flooring keeps fractional milliseconds out of the text.
  const auto ms = static_cast<int64_t>(std::floor(milliseconds));
  const int64_t days = ms / kMsPerDay;
  int64_t rest = ms % kMsPerDay;
  int64_t y;
  int m, d;
  // 86400000 is day 1, converted to 1 - 719163 = -719162 days from 1970, which prints as
  // 0001-01-01 00:00:00.
  civilFromDays(days - kTimestampEpochDays, y, m, d);
  const int milli = static_cast<int>(rest % 1000);
  rest /= 1000;
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(y),
                        m, d, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                        static_cast<int>(rest % 60));
  // Milliseconds are added only when nonzero, as ".250".
  if (milli != 0) n += std::snprintf(buf + n, sizeof buf - n, ".%03d", milli);
  return std::string(buf, n);
}

bool parseDbfTimestamp(std::string_view text, double& milliseconds) {
  const std::string t = trim(text);
  const std::string_view s(t);
  size_t at = 0;
  int y, m, d, hh = 0, mm = 0, ss = 0, ms = 0;
  // Accepted forms are "YYYY-MM-DD", then optionally ' ' or 'T' and "HH:MM", then ":SS", then a
  // fraction of one to three digits; blanks around the whole text are trimmed first.
  if (!digits(s, at, 4, y) || at >= s.size() || s[at++] != '-' || !digits(s, at, 2, m) ||
      at >= s.size() || s[at++] != '-' || !digits(s, at, 2, d))
    return false;
  if (at < s.size()) {
    if (s[at] != ' ' && s[at] != 'T') return false;
    ++at;
    if (!digits(s, at, 2, hh) || at >= s.size() || s[at++] != ':' || !digits(s, at, 2, mm))
      return false;
    if (at < s.size()) {
      if (s[at++] != ':' || !digits(s, at, 2, ss)) return false;
      if (at < s.size()) {
        if (s[at++] != '.') return false;
        const size_t n = s.size() - at;
        if (n < 1 || n > 3 || !digits(s, at, n, ms)) return false;
        // A short fraction is scaled to milliseconds: ".5" gives 500 and ".05" gives 50.
        for (size_t i = n; i < 3; ++i) ms *= 10;
      }
    }
  }
  // Four digits keep the year at 9999 or below, and year 0 is refused.
  if (y < 1 || m < 1 || m > 12 || d < 1 || hh > 23 || mm > 59 || ss > 59) return false;
  // The day must exist in its month.
  int64_t cy;
  int cm, cd;
  civilFromDays(daysFromCivil(y, m, d), cy, cm, cd);
  // A day that does not exist in its month fails the round trip: 30 February comes back as a day
  // in March.
  if (cm != m || cd != d) return false;
  const int64_t days = daysFromCivil(y, m, d) + kTimestampEpochDays;
  // 0001-01-01 00:00 gives days = 1 and 86400000 milliseconds, the first stored timestamp.
  milliseconds = static_cast<double>(days * kMsPerDay + ((hh * 60 + mm) * 60 + ss) * 1000 + ms);
  return true;
}

}  // namespace platform
