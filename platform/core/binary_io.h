#pragma once
// Little-endian binary reading and writing, field by field, for the
// program's own file formats. A read past the end of the data throws
// ShortRead, so a reader that stages its values and commits them only at the
// end never uses a partial value.

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <string_view>

namespace platform {

// An unsigned value kept least significant first at p, and put so.
template <typename T>
T loadLittle(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) {
    T w = 0;
    for (size_t k = 0; k < sizeof v; ++k) w = static_cast<T>((w << 8) | static_cast<uint8_t>(p[sizeof v - 1 - k]));
    v = w;
  }
  return v;
}

template <typename T>
void storeLittle(char* p, T v) {
  if constexpr (std::endian::native == std::endian::big) {
    for (size_t k = 0; k < sizeof v; ++k) p[k] = static_cast<char>(v >> (8 * k));
  } else {
    std::memcpy(p, &v, sizeof v);
  }
}

class ShortRead : public std::runtime_error {
 public:
  ShortRead(size_t at, size_t wanted, size_t size);
  size_t at;      // offset of the read that failed
  size_t wanted;  // bytes it wanted
};

class BinaryReader {
 public:
  explicit BinaryReader(std::string_view data) : data_(data) {}

  size_t position() const { return pos_; }
  size_t size() const { return data_.size(); }
  size_t remaining() const { return data_.size() - pos_; }
  bool atEnd() const { return pos_ == data_.size(); }
  // Moves to an absolute offset; an offset past the end throws.
  void seek(size_t offset);
  void skip(size_t count);

  // The fields are read in line, one check of the length each: a reader
  // of a document or a table reads hundreds of thousands of them.
  uint8_t u8() { return static_cast<uint8_t>(*take(1)); }
  int8_t i8() { return static_cast<int8_t>(u8()); }
  uint16_t u16() { return loadLittle<uint16_t>(take(2)); }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  uint32_t u32() { return loadLittle<uint32_t>(take(4)); }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  uint64_t u64() { return loadLittle<uint64_t>(take(8)); }
  int64_t i64() { return static_cast<int64_t>(u64()); }
  float f32() { return std::bit_cast<float>(u32()); }
  double f64() { return std::bit_cast<double>(u64()); }
  // Copies count raw bytes into dest.
  void bytes(void* dest, size_t count) {
    const char* p = take(count);
    if (count) std::memcpy(dest, p, count);
  }
  std::string_view bytes(size_t count) { return std::string_view(take(count), count); }

 private:
  // The next count bytes, passed over; throws ShortRead when fewer are left.
  const char* take(size_t count) {
    if (count > data_.size() - pos_) [[unlikely]]
      shortRead(count);
    const char* p = data_.data() + pos_;
    pos_ += count;
    return p;
  }
  [[noreturn]] void shortRead(size_t count) const;
  std::string_view data_;
  size_t pos_ = 0;
};

class BinaryWriter {
 public:
  BinaryWriter() = default;
  // Writes in storage's room, its content dropped: a caller that keeps the
  // storage of an image from one call to the next allocates once.
  explicit BinaryWriter(std::string storage) : data_(std::move(storage)) { data_.clear(); }
  const std::string& data() const {
    data_.resize(size_);
    return data_;
  }
  std::string take() {
    data_.resize(size_);
    size_ = 0;
    return std::move(data_);
  }
  size_t position() const { return size_; }
  // Room for count bytes in all, so that a large image grows only once.
  void reserve(size_t count);
  // Empties the image and keeps its room: a writer used again and again
  // for images of one size allocates once.
  void clear() {
    data_.clear();
    size_ = 0;
  }

  // The fields are written in line into room already made, one check of
  // the room each: an image of a document holds hundreds of thousands.
  void u8(uint8_t v) { *room(1) = static_cast<char>(v); }
  void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
  void u16(uint16_t v) { storeLittle(room(2), v); }
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void u32(uint32_t v) { storeLittle(room(4), v); }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void u64(uint64_t v) { storeLittle(room(8), v); }
  void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }
  void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
  void f64(double v) { u64(std::bit_cast<uint64_t>(v)); }
  void bytes(const void* src, size_t count) {
    if (count) std::memcpy(room(count), src, count);
  }
  void bytes(std::string_view s) { bytes(s.data(), s.size()); }
  void zeros(size_t count) {
    if (count) std::memset(room(count), 0, count);
  }
  // Overwrites already written bytes at offset (a length or count patched
  // after the fact); throws std::out_of_range past them.
  void patchU32(size_t offset, uint32_t v);

 private:
  // The place of the next count bytes, counted as written.
  char* room(size_t count) {
    if (count > data_.size() - size_) [[unlikely]]
      grow(count);
    char* p = data_.data() + size_;
    size_ += count;
    return p;
  }
  void grow(size_t count);
  // The size_ bytes written, then room to write in (data() and take() cut
  // it off).
  mutable std::string data_;
  size_t size_ = 0;
};

}  // namespace platform
