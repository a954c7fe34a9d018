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

  // Empty again, growing from 0 as a new buffer does, but keeping its memory for the next
  // record: writing one allocates only when it outgrows every record before it.
  void Clear();

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  std::span<const uint8_t> written() const { return {bytes_.data(), size_}; }
  // The written bytes followed by zeros up to the capacity.
  std::span<const uint8_t> wholeCapacity() const { return {bytes_.data(), capacity_}; }

 private:
  std::vector<uint8_t> bytes_;  // zeros past size_; at least capacity_ long
  size_t capacity_ = 0;         // by the growth rule
  size_t size_ = 0;
};

}  // namespace vandrell
