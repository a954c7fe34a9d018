#include "platform/core/kept_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace eng {
namespace {

// A class that runs out takes several blocks from one run of memory: each must be whole and
// apart from its neighbours, and a freed one must come back before the class takes more.
TEST(KeptBlocksTest, BlocksOfOneRunAreApartAlignedAndReused) {
  KeptBlocks blocks;
  for (size_t size : {size_t(24), size_t(200), size_t(3000), size_t(70000)}) {
    std::vector<uint8_t*> taken;
    for (int i = 0; i < 40; ++i) {
      auto* block = static_cast<uint8_t*>(blocks.Allocate(size));
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
      EXPECT_GE(KeptBlocks::SizeOf(block), size);
      std::memset(block, i + 1, size);
      taken.push_back(block);
    }
    for (size_t i = 0; i < taken.size(); ++i) {
      EXPECT_TRUE(std::all_of(taken[i], taken[i] + size, [&](uint8_t b) { return b == uint8_t(i + 1); }))
          << "block " << i << " of " << size << " bytes was overwritten by another";
    }
    uint8_t* freed = taken[7];
    blocks.Free(freed);
    EXPECT_EQ(blocks.Allocate(size), freed);
    for (uint8_t* block : taken) blocks.Free(block);
  }
  void* aligned = blocks.Allocate(100, 64);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
  blocks.Free(aligned);
}

}  // namespace
}  // namespace eng
