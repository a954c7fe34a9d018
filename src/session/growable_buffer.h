#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vandrell {

// An in-memory byte stream that grows like the serialiser's memory stream: empty at first,
// 256 bytes at the first write, then doubling (or to the size needed) whenever a write does not
// fit. The stored text covers the whole capacity, so the growth rule is part of the format.
class GrowableBuffer {
 public:
  void Write(std::span<const uint8_t> bytes);
  void WriteByte(uint8_t value) { Write(std::span<const uint8_t>(&value, 1)); }

  size_t size() const { return size_; }
  size_t capacity() const { return bytes_.size(); }
  std::span<const uint8_t> written() const { return {bytes_.data(), size_}; }
  // The written bytes followed by zeros up to the capacity.
  std::span<const uint8_t> wholeCapacity() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t size_ = 0;
};

}  // namespace vandrell
