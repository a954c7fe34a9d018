#include "session/growable_buffer.h"

#include <algorithm>
#include <cstring>

namespace vandrell {

void GrowableBuffer::Write(std::span<const uint8_t> bytes) {
  size_t needed = size_ + bytes.size();
  if (needed > bytes_.size()) {
    constexpr size_t kFirstCapacity = 256;
    size_t grown = std::max({needed, kFirstCapacity, bytes_.size() * 2});
    bytes_.resize(grown, 0);
  }
  if (!bytes.empty()) std::memcpy(bytes_.data() + size_, bytes.data(), bytes.size());
  size_ = needed;
}

}  // namespace vandrell
