#include "session/growable_buffer.h"

#include <algorithm>
#include <cstring>

namespace vandrell {

void GrowableBuffer::Write(std::span<const uint8_t> bytes) {
  size_t needed = size_ + bytes.size();
  if (needed > capacity_) {
    constexpr size_t kFirstCapacity = 256;
    capacity_ = std::max({needed, kFirstCapacity, capacity_ * 2});
    if (capacity_ > bytes_.size()) bytes_.resize(capacity_, 0);
  }
  if (!bytes.empty()) std::memcpy(bytes_.data() + size_, bytes.data(), bytes.size());
  size_ = needed;
}

void GrowableBuffer::Clear() {
  // Past size_ the memory is already zero.
  if (size_ > 0) std::memset(bytes_.data(), 0, size_);
  size_ = 0;
  capacity_ = 0;
}

}  // namespace vandrell
