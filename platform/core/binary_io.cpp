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
  data_.resize(std::max({size_ + count, 2 * data_.size(), data_.capacity(), size_t{64}}));
}

void BinaryWriter::patchU32(size_t offset, uint32_t v) {
  if (offset > size_ || size_ - offset < 4) throw std::out_of_range("BinaryWriter::patchU32");
  storeLittle(data_.data() + offset, v);
}

}  // namespace platform
