/*
 * Builds uncompressed zip archives in memory and reads entry names back from an archive's central
 * directory. StoredZip appends each entry's local header and content to the output while
 * collecting its central record in a second string, then appends that directory and an end record
 * pointing at it. ZipEntryNames finds the last end record and walks the central records it counts.
 */
#include "support/zip_bytes.h"

#include <cstdint>

namespace testsupport {

namespace {

uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    // Bitwise CRC-32: 0u - (crc & 1u) is all ones only when the low bit is set, so the polynomial
    // is XORed in just then, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Little-endian, low byte first; only the low 16 bits of v are written.
void U16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

void U32(std::string& s, uint32_t v) {
  U16(s, v & 0xFFFF);
  U16(s, v >> 16);
}

uint32_t Read16(const std::string& s, size_t at) {
  // Casting through unsigned char keeps bytes above 0x7F from sign-extending; the caller must keep
  // at + 1 inside s.
  return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8;
}

uint32_t Read32(const std::string& s, size_t at) { return Read16(s, at) | Read16(s, at + 2) << 16; }

}  // namespace

std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out, central;
  for (const auto& [name, content] : entries) {
    const uint32_t offset = static_cast<uint32_t>(out.size());
    const uint32_t crc = Crc32(content);
    const auto size = static_cast<uint32_t>(content.size());
    // Local file header: version 10, no flags, stored, no time.
    U32(out, 0x04034b50);
    U16(out, 10);
    U16(out, 0);
    U16(out, 0);
    U16(out, 0);
    U16(out, 0x21);
    U32(out, crc);
    // Compressed and uncompressed sizes match because the content is stored as is.
    U32(out, size);
    U32(out, size);
    U16(out, static_cast<uint32_t>(name.size()));
    U16(out, 0);
    out += name;
    out += content;
    // Its central directory record.
    U32(central, 0x02014b50);
    U16(central, 20);
    U16(central, 10);
    U16(central, 0);
    U16(central, 0);
    U16(central, 0);
    U16(central, 0x21);
    U32(central, crc);
    U32(central, size);
    U32(central, size);
    U16(central, static_cast<uint32_t>(name.size()));
    U16(central, 0);
    U16(central, 0);
    U16(central, 0);
    U16(central, 0);
    U32(central, 0);
    U32(central, offset);
    central += name;
  }
  // The directory starts where the last entry's content ends; the end record gives this offset and
  // the directory's size.
  const auto centralAt = static_cast<uint32_t>(out.size());
  out += central;
  U32(out, 0x06054b50);
  U16(out, 0);
  U16(out, 0);
  U16(out, static_cast<uint32_t>(entries.size()));
  U16(out, static_cast<uint32_t>(entries.size()));
  U32(out, static_cast<uint32_t>(central.size()));
  U32(out, centralAt);
  U16(out, 0);
  return out;
}

std::vector<std::string> ZipEntryNames(const std::string& archive) {
  std::vector<std::string> names;
  const size_t end = archive.rfind(std::string("PK\x05\x06", 4));
  // rfind takes the last signature; the 22-byte end record must fit, or no names come back.
  if (end == std::string::npos || end + 22 > archive.size()) return names;
  const uint32_t count = Read16(archive, end + 10);
  size_t at = Read32(archive, end + 16);
  // A truncated record or a wrong signature stops the walk, keeping the names read so far.
  for (uint32_t i = 0; i < count && at + 46 <= archive.size(); ++i) {
    if (Read32(archive, at) != 0x02014b50) break;
    const uint32_t nameLength = Read16(archive, at + 28);
    const uint32_t extra = Read16(archive, at + 30);
    const uint32_t comment = Read16(archive, at + 32);
    names.push_back(archive.substr(at + 46, nameLength));
    // Skip the 46 fixed bytes plus the name, extra field and comment.
    at += 46 + nameLength + extra + comment;
  }
  return names;
}

}  // namespace testsupport
