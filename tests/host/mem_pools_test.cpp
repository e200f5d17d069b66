/*
 * Exercises MemPools, which gives out pool handles and blocks and keeps, for each live block, its
 * pool, size and the file and line it was allocated from. Pools() reports each pool's block count
 * and byte total. LiveBlocks() lists live blocks in allocation order. Misuse such as an unknown
 * pointer, a second free or an unknown pool is refused with false or null and recorded in Errors()
 * instead of stopping the program.
 */
#include "host/core/mem_pools.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using host::MemPools;

TEST(MemPools, AccountsLiveBlocksPerPoolWithTheirSource) {
  MemPools pools;
  const MemPools::Handle a = pools.AllocPool("renderer", 0);
  const MemPools::Handle b = pools.AllocPool("temp", 0);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  void *x = pools.Alloc(a, 100, false, "r_main.cpp", 10);
  void *y = pools.Alloc(a, 20, false, "r_main.cpp", 11);
  void *z = pools.Alloc(b, 7, false, "r_temp.cpp", 3);
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  ASSERT_NE(z, nullptr);
  const auto info = pools.Pools();
  ASSERT_EQ(info.size(), 2u);
  EXPECT_EQ(info[0].name, "renderer");
  EXPECT_EQ(info[0].blocks, 2u);
  // 100 + 20 from the two r_main.cpp blocks; pool b holds only z's 7 bytes.
  EXPECT_EQ(info[0].bytes, 120u);
  EXPECT_EQ(info[1].bytes, 7u);

  EXPECT_TRUE(pools.Free(y));
  const auto live = pools.LiveBlocks();
  ASSERT_EQ(live.size(), 2u);  // in allocation order
  EXPECT_EQ(live[0].file, "r_main.cpp");
  EXPECT_EQ(live[0].line, 10);
  EXPECT_EQ(live[1].file, "r_temp.cpp");
}

TEST(MemPools, ClearedBlocksAreZeroAndReallocZeroesTheNewTail) {
  MemPools pools;
  const auto pool = pools.AllocPool("p", 0);
  auto *bytes = static_cast<unsigned char *>(pools.Alloc(pool, 64, true, "f", 1));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(bytes[i], 0);
  std::memset(bytes, 0xAB, 64);
  // With the clear flag, the first 64 bytes keep their 0xAB and bytes 64 to 127 start at zero. The
  // block's recorded size and line become those of the realloc call.
  bytes = static_cast<unsigned char *>(pools.Realloc(pool, bytes, 128, true, "f", 2));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[63], 0xAB);
  EXPECT_EQ(bytes[64], 0);
  EXPECT_EQ(bytes[127], 0);
  EXPECT_EQ(pools.LiveBlocks().at(0).size, 128u);
  EXPECT_EQ(pools.LiveBlocks().at(0).line, 2);
}

TEST(MemPools, FreePoolReleasesEveryBlockOfThatPoolOnly) {
  MemPools pools;
  const auto a = pools.AllocPool("a", 0);
  const auto b = pools.AllocPool("b", 0);
  void *in_a = pools.Alloc(a, 8, false, "f", 1);
  pools.Alloc(a, 8, false, "f", 2);
  void *in_b = pools.Alloc(b, 8, false, "f", 3);
  // Freeing pool a releases both of its blocks, while in_b stays allocated; the pool also
  // disappears from Pools(), so a second FreePool finds nothing.
  EXPECT_TRUE(pools.FreePool(a));
  EXPECT_FALSE(pools.IsAllocated(in_a));
  EXPECT_TRUE(pools.IsAllocated(in_b));
  EXPECT_EQ(pools.Pools().size(), 1u);
  EXPECT_FALSE(pools.FreePool(a));  // already gone
}

TEST(MemPools, MisuseIsRecordedNotFatal) {
  MemPools pools;
  const auto pool = pools.AllocPool("p", 0);
  int not_ours = 0;
  EXPECT_FALSE(pools.Free(&not_ours));
  void *block = pools.Alloc(pool, 4, false, "f", 1);
  EXPECT_TRUE(pools.Free(block));
  EXPECT_FALSE(pools.Free(block));  // double free is refused
  // Only one pool was made here, so handle 9999 names no pool and the allocation is refused.
  EXPECT_EQ(pools.Alloc(9999, 4, false, "f", 1), nullptr);
  EXPECT_EQ(pools.Realloc(pool, &not_ours, 8, false, "f", 1), nullptr);
  EXPECT_TRUE(pools.Free(nullptr));
  // The four errors are the foreign free, the double free, the unknown pool and the foreign
  // realloc. Free(nullptr) returns true and adds none.
  EXPECT_EQ(pools.Errors().size(), 4u);
}

TEST(MemPools, ZeroSizedBlocksAreDistinct) {
  MemPools pools;
  const auto pool = pools.AllocPool("p", 0);
  // A zero-byte request still gets its own non-null pointer, so each block can be told apart and
  // freed on its own.
  void *a = pools.Alloc(pool, 0, false, "f", 1);
  void *b = pools.Alloc(pool, 0, false, "f", 1);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(a, b);
}

}  // namespace
