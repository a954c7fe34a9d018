#include "platform/core/kept_blocks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace eng {
namespace {

// Block sizes are powers of two from 64 bytes to 1 MiB (header included); larger requests go
// straight to the C library.
constexpr int kSmallestShift = 6;
constexpr int kClasses = 15;
constexpr uint32_t kUnpooled = ~0u;

// Sits just before every block handed out, keeping the payload 16-byte aligned.
struct alignas(16) Header {
  uint64_t size;        // what the payload can hold
  uint32_t sizeClass;   // kUnpooled for large or over-aligned blocks
  uint32_t offset;      // payload minus what malloc returned
};

struct FreeBlock {
  FreeBlock* next;
};

// A class that runs out takes as many blocks again as it has made so far, in one call to the C
// library (at most 256 KiB of them, at least one): a new peak of bodies or rows then costs a
// call for each doubling, not one for each block.
constexpr size_t kMostRefillBytes = size_t(256) << 10;

struct Lists {
  std::mutex mutex;
  FreeBlock* free[kClasses] = {};
  size_t made[kClasses] = {};  // blocks of each class taken from the C library
};

// One set of lists for every user: never destroyed, since blocks may be freed during exit.
Lists& lists() {
  static Lists* const l = new Lists;
  return *l;
}

int ClassOf(size_t total) {
  for (int c = 0; c < kClasses; ++c)
    if (total <= (size_t(1) << (kSmallestShift + c))) return c;
  return -1;
}

void* Place(void* start, size_t bytes, size_t align, uint32_t sizeClass) {
  const uintptr_t lowest = reinterpret_cast<uintptr_t>(start) + sizeof(Header);
  const uintptr_t payload = (lowest + align - 1) & ~uintptr_t(align - 1);
  Header* h = reinterpret_cast<Header*>(payload) - 1;
  h->offset = uint32_t(payload - reinterpret_cast<uintptr_t>(start));
  h->size = bytes - h->offset;
  h->sizeClass = sizeClass;
  return reinterpret_cast<void*>(payload);
}

const Header& HeaderOf(const void* block) { return *(static_cast<const Header*>(block) - 1); }

}  // namespace

void* KeptBlocks::Allocate(size_t size, size_t align) {
  const size_t a = align > 16 ? align : 16;
  const size_t total = size + sizeof(Header) + (a - 16);
  const int sizeClass = a == 16 ? ClassOf(total) : -1;
  if (sizeClass < 0) {
    void* start = std::malloc(total);
    return start ? Place(start, total, a, kUnpooled) : nullptr;
  }
  const size_t bytes = size_t(1) << (kSmallestShift + sizeClass);
  Lists& l = lists();
  std::lock_guard lock(l.mutex);
  if (!l.free[sizeClass]) {
    const size_t most = kMostRefillBytes / bytes > 0 ? kMostRefillBytes / bytes : 1;
    const size_t count = l.made[sizeClass] == 0 ? 1 : (l.made[sizeClass] < most ? l.made[sizeClass] : most);
    auto* run = static_cast<char*>(std::malloc(bytes * count));
    if (!run) return nullptr;
    l.made[sizeClass] += count;
    // Blocks of a run are never given back to the C library, like every kept block.
    for (size_t i = count; i-- > 0;) {
      auto* block = reinterpret_cast<FreeBlock*>(run + i * bytes);
      block->next = l.free[sizeClass];
      l.free[sizeClass] = block;
    }
  }
  FreeBlock* block = l.free[sizeClass];
  l.free[sizeClass] = block->next;
  return Place(block, bytes, a, uint32_t(sizeClass));
}

void KeptBlocks::Free(void* block) {
  if (!block) return;
  const Header& h = HeaderOf(block);
  void* start = static_cast<char*>(block) - h.offset;
  if (h.sizeClass == kUnpooled) {
    std::free(start);
    return;
  }
  Lists& l = lists();
  std::lock_guard lock(l.mutex);
  auto* freed = static_cast<FreeBlock*>(start);
  freed->next = l.free[h.sizeClass];
  l.free[h.sizeClass] = freed;
}

void* KeptBlocks::Reallocate(void* block, size_t size) {
  if (!block) return Allocate(size);
  if (size <= SizeOf(block)) return block;
  void* grown = Allocate(size);
  if (!grown) return nullptr;
  std::memcpy(grown, block, SizeOf(block));
  Free(block);
  return grown;
}

size_t KeptBlocks::SizeOf(const void* block) { return block ? size_t(HeaderOf(block).size) : 0; }

size_t KeptBlocks::Roundup(size_t size) {
  const int sizeClass = ClassOf(size + sizeof(Header));
  return sizeClass < 0 ? size : (size_t(1) << (kSmallestShift + sizeClass)) - sizeof(Header);
}

}  // namespace eng
