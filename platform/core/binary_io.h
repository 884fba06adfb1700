#pragma once
// Little-endian binary reading and writing, field by field, for the
// program's own file formats. A read past the end of the data throws
// ShortRead, so a reader that stages its values and commits them only at the
// end never uses a partial value.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <string_view>

namespace platform {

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

  uint8_t u8();
  int8_t i8() { return static_cast<int8_t>(u8()); }
  uint16_t u16();
  int16_t i16() { return static_cast<int16_t>(u16()); }
  uint32_t u32();
  int32_t i32() { return static_cast<int32_t>(u32()); }
  uint64_t u64();
  int64_t i64() { return static_cast<int64_t>(u64()); }
  float f32();
  double f64();
  // Copies count raw bytes into dest.
  void bytes(void* dest, size_t count);
  std::string_view bytes(size_t count);

 private:
  void need(size_t count) const;
  std::string_view data_;
  size_t pos_ = 0;
};

class BinaryWriter {
 public:
  BinaryWriter() = default;
  // Writes in storage's room, its content dropped: a caller that keeps the
  // storage of an image from one call to the next allocates once.
  explicit BinaryWriter(std::string storage) : data_(std::move(storage)) { data_.clear(); }
  const std::string& data() const { return data_; }
  std::string take() { return std::move(data_); }
  size_t position() const { return data_.size(); }
  // Room for count bytes in all, so that a large image grows only once.
  void reserve(size_t count) { data_.reserve(count); }
  // Empties the image and keeps its room: a writer used again and again
  // for images of one size allocates once.
  void clear() { data_.clear(); }

  void u8(uint8_t v) { data_ += static_cast<char>(v); }
  void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
  void u16(uint16_t v);
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void u32(uint32_t v);
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void u64(uint64_t v);
  void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }
  void f32(float v);
  void f64(double v);
  void bytes(const void* src, size_t count) { data_.append(static_cast<const char*>(src), count); }
  void bytes(std::string_view s) { data_.append(s); }
  void zeros(size_t count) { data_.append(count, '\0'); }
  // Overwrites already written bytes at offset (a length or count patched
  // after the fact).
  void patchU32(size_t offset, uint32_t v);

 private:
  std::string data_;
};

}  // namespace platform
