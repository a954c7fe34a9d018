#include "platform/physics/detail/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace eng::physics_detail {
namespace {

// Block sizes are powers of two from 64 bytes to 1 MiB (header included); larger requests go
// straight to the C library.
constexpr int kSmallestShift = 6;
constexpr int kClasses = 15;
constexpr uint32_t kUnpooled = ~0u;

// Sits just before every block handed to Bullet, keeping the payload 16-byte aligned.
struct alignas(16) Header {
  void* start;         // what malloc returned
  uint32_t sizeClass;  // kUnpooled for large or over-aligned blocks
};

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  std::mutex mutex;  // Bullet runs on the main thread; the lock only makes a stray call safe
  FreeBlock* free[kClasses] = {};
};

Pools& pools() {
  static Pools* const p = new Pools;  // never destroyed: blocks may be freed during exit
  return *p;
}

int ClassOf(size_t total) {
  for (int c = 0; c < kClasses; ++c)
    if (total <= (size_t(1) << (kSmallestShift + c))) return c;
  return -1;
}

void* Place(void* start, size_t align, uint32_t sizeClass) {
  const uintptr_t lowest = reinterpret_cast<uintptr_t>(start) + sizeof(Header);
  const uintptr_t payload = (lowest + align - 1) & ~uintptr_t(align - 1);
  Header* h = reinterpret_cast<Header*>(payload) - 1;
  h->start = start;
  h->sizeClass = sizeClass;
  return reinterpret_cast<void*>(payload);
}

void* Allocate(size_t size, int align) {
  const size_t a = align > 16 ? size_t(align) : 16;
  const size_t total = size + sizeof(Header) + (a - 16);
  const int sizeClass = a == 16 ? ClassOf(total) : -1;
  if (sizeClass < 0) {
    void* start = std::malloc(total);
    return start ? Place(start, a, kUnpooled) : nullptr;
  }
  Pools& p = pools();
  {
    std::lock_guard lock(p.mutex);
    if (FreeBlock* block = p.free[sizeClass]) {
      p.free[sizeClass] = block->next;
      return Place(block, a, uint32_t(sizeClass));
    }
  }
  void* start = std::malloc(size_t(1) << (kSmallestShift + sizeClass));
  return start ? Place(start, a, uint32_t(sizeClass)) : nullptr;
}

void Free(void* payload) {
  if (!payload) return;
  const Header* h = static_cast<Header*>(payload) - 1;
  void* start = h->start;
  if (h->sizeClass == kUnpooled) {
    std::free(start);
    return;
  }
  Pools& p = pools();
  std::lock_guard lock(p.mutex);
  auto* block = static_cast<FreeBlock*>(start);
  block->next = p.free[h->sizeClass];
  p.free[h->sizeClass] = block;
}

}  // namespace

void InstallBulletMemory() {
  static const bool installed = [] {
    pools();
    btAlignedAllocSetCustomAligned(Allocate, Free);
    return true;
  }();
  (void)installed;
}

}  // namespace eng::physics_detail
