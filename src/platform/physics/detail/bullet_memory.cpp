#include "platform/physics/detail/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include "platform/core/kept_blocks.h"

namespace eng::physics_detail {
namespace {

KeptBlocks blocks;

void* Allocate(size_t size, int align) { return blocks.Allocate(size, size_t(align)); }
void Free(void* block) { blocks.Free(block); }

}  // namespace

void InstallBulletMemory() {
  static const bool installed = [] {
    btAlignedAllocSetCustomAligned(Allocate, Free);
    return true;
  }();
  (void)installed;
}

}  // namespace eng::physics_detail
