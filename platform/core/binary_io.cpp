#include "platform/core/binary_io.h"

#include <algorithm>

namespace platform {

ShortRead::ShortRead(size_t at_, size_t wanted_, size_t size)
    : std::runtime_error("file too short: " + std::to_string(wanted_) + " bytes wanted at offset " +
                         std::to_string(at_) + " of " + std::to_string(size)),
      at(at_),
      wanted(wanted_) {}

void BinaryReader::shortRead(size_t count) const { throw ShortRead(pos_, count, data_.size()); }

void BinaryReader::seek(size_t offset) {
  if (offset > data_.size()) throw ShortRead(offset, 0, data_.size());
  pos_ = offset;
}

void BinaryReader::skip(size_t count) { take(count); }

// The room doubles, and never starts below what was reserved: the image
// grows a logarithmic number of times.
void BinaryWriter::grow(size_t count) {
  // Room doubles up to a megabyte and then grows a megabyte at a time, and
  // within the storage's capacity no further than that: room is zero-filled,
  // which touches its pages, and a kept buffer larger than the image would
  // otherwise be written whole. Past the capacity the string doubles its
  // storage.
  constexpr size_t Paso = size_t{1} << 20;
  const size_t necesario = size_ + count;
  size_t tamano = std::max(necesario, data_.size() + std::clamp(data_.size(), size_t{64}, Paso));
  if (necesario <= data_.capacity()) tamano = std::min(tamano, data_.capacity());
  data_.resize(tamano);
}

void BinaryWriter::reserve(size_t count) {
  if (count <= data_.capacity()) return;
  // Exactly count: the string's own reserve would double a smaller storage.
  std::string mayor;
  mayor.reserve(count);
  mayor.append(data_, 0, size_);
  data_ = std::move(mayor);
}

void BinaryWriter::patchU32(size_t offset, uint32_t v) {
  if (offset > size_ || size_ - offset < 4) throw std::out_of_range("BinaryWriter::patchU32");
  storeLittle(data_.data() + offset, v);
}

}  // namespace platform
