#include "platform/core/binary_io.h"

#include <bit>

namespace platform {

ShortRead::ShortRead(size_t at_, size_t wanted_, size_t size)
    : std::runtime_error("file too short: " + std::to_string(wanted_) + " bytes wanted at offset " +
                         std::to_string(at_) + " of " + std::to_string(size)),
      at(at_),
      wanted(wanted_) {}

void BinaryReader::need(size_t count) const {
  if (count > data_.size() - pos_) throw ShortRead(pos_, count, data_.size());
}

void BinaryReader::seek(size_t offset) {
  if (offset > data_.size()) throw ShortRead(offset, 0, data_.size());
  pos_ = offset;
}

void BinaryReader::skip(size_t count) {
  need(count);
  pos_ += count;
}

uint8_t BinaryReader::u8() {
  need(1);
  return static_cast<uint8_t>(data_[pos_++]);
}

uint16_t BinaryReader::u16() {
  need(2);
  uint16_t v = static_cast<uint8_t>(data_[pos_]) | (static_cast<uint8_t>(data_[pos_ + 1]) << 8);
  pos_ += 2;
  return v;
}

uint32_t BinaryReader::u32() {
  need(4);
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<uint8_t>(data_[pos_ + k]);
  pos_ += 4;
  return v;
}

uint64_t BinaryReader::u64() {
  need(8);
  uint64_t v = 0;
  for (int k = 7; k >= 0; --k) v = (v << 8) | static_cast<uint8_t>(data_[pos_ + k]);
  pos_ += 8;
  return v;
}

float BinaryReader::f32() { return std::bit_cast<float>(u32()); }
double BinaryReader::f64() { return std::bit_cast<double>(u64()); }

void BinaryReader::bytes(void* dest, size_t count) {
  need(count);
  if (count) std::memcpy(dest, data_.data() + pos_, count);
  pos_ += count;
}

std::string_view BinaryReader::bytes(size_t count) {
  need(count);
  auto v = data_.substr(pos_, count);
  pos_ += count;
  return v;
}

// Each value is appended in one piece, its bytes least significant first.
void BinaryWriter::u16(uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  data_.append(b, sizeof b);
}

void BinaryWriter::u32(uint32_t v) {
  char b[4];
  for (int k = 0; k < 4; ++k) b[k] = static_cast<char>(v >> (8 * k));
  data_.append(b, sizeof b);
}

void BinaryWriter::u64(uint64_t v) {
  char b[8];
  for (int k = 0; k < 8; ++k) b[k] = static_cast<char>(v >> (8 * k));
  data_.append(b, sizeof b);
}

void BinaryWriter::f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
void BinaryWriter::f64(double v) { u64(std::bit_cast<uint64_t>(v)); }

void BinaryWriter::patchU32(size_t offset, uint32_t v) {
  for (int k = 0; k < 4; ++k) data_.at(offset + k) = static_cast<char>(v >> (8 * k));
}

}  // namespace platform
