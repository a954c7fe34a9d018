#pragma once

#include <cstddef>

namespace eng {

// Memory for a library whose objects come and go with game events (the physics library, the
// databases): freed blocks are kept in size-class lists and handed out again, so an event that
// frees what a later one needs costs no trip to the C library. Blocks stay with the lists until
// the process ends. Safe from any thread.
class KeptBlocks {
 public:
  // 16-byte aligned (or align, when larger).
  void* Allocate(size_t size, size_t align = 16);
  void Free(void* block);
  void* Reallocate(void* block, size_t size);
  // What the block can hold.
  static size_t SizeOf(const void* block);
  // What a request of this size is given.
  static size_t Roundup(size_t size);
};

}  // namespace eng
