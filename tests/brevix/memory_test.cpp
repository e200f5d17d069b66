/*
 * Checks the container library's memory block, growable vector and bit string, and the arithmetic
 * that sizes their growth. The growth-policy tables call UtlMemory_CalcNewAllocationCount
 * directly, and the CUtlMemory tests then expect the same counts from Grow and EnsureCapacity.
 * Several tests declare a ScopedHeap first so that allocations, refusals and frees can be counted.
 * Because locals are destroyed in reverse order, any object declared after the heap frees its
 * block while the heap's counters are still installed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "brevix/bitstring.h"
#include "brevix/utlbuffer.h"
#include "brevix/utlmemory.h"
#include "brevix/utlvector.h"
#include "tests/brevix/heap_seam.h"

namespace {
// One row of a policy table. It holds the current allocation count, the fixed grow step (0 for the
// default), the count asked for, the element size in bytes, and the count the policy must return.
struct GrowthCase
{
	int count, growSize, newSize, bytesItem, expected;
};

TEST(UtlMemoryGrowthPolicy, FollowsTheTable)
{
	// Worked rows: with no grow step, 4-byte elements double from 8 through 16, 32 and 64 to 128
	// when 100 are asked for. With a grow step of 10 the count moves in whole steps, so asking for
	// 11 gives 20. Element sizes of 0 or below give a first block of 256 elements.
	const GrowthCase cases[] = {
		{0, 0, 1, 4, 8},  // first block is about 32 bytes
		{0, 0, 1, 1, 32},
		{8, 0, 9, 4, 16},   // doubling
		{0, 10, 3, 4, 10},  // fixed steps
		{0, 10, 11, 4, 20},
		{0, 0, 1, 0, 256},  // no element size: 256 elements
		{0, 0, 1, -3, 256},
		{0, 0, 100, 4, 128},
		{268435456, 0, 268435457, 1, 536870912},  // one 256 MiB step
		{536870912, 0, 536870913, 1, 805306368},  // steps of 256 MiB from there
	};
	for (const GrowthCase &c : cases)
	{
		// The streamed fields identify the failing row, because the range loop gives no index.
		EXPECT_EQ(UtlMemory_CalcNewAllocationCount(c.count, c.growSize, c.newSize, c.bytesItem), c.expected)
			<< "count " << c.count << " grow " << c.growSize << " new " << c.newSize << " bytes " << c.bytesItem;
	}
}

// Each row sits where doubling or stepping would overshoot the int limit on count times size.
// Elements of 2^30 bytes leave room for just one. 400000000 ints asked to reach 600000000 stop at
// INT_MAX / 4 instead of doubling to 800000000.
TEST(UtlMemoryGrowthPolicy, NeverPassesTheLargestCountThatFits)
{
	// count x size must fit in an int, also where size_t is 32 bits wide; a
	// growth that cannot reach the size asked for stops at that largest count.
	const GrowthCase cases[] = {
		{0, 0, INT_MAX, 4, INT_MAX / 4},
		{0, 0, INT_MAX, 1, INT_MAX},
		{400000000, 0, 600000000, 4, INT_MAX / 4},
		{0, 10, INT_MAX, 16, INT_MAX / 16},
		{0, 3, INT_MAX, 1, INT_MAX},
		{0, 0, 2, 0x40000000, 1},
		{0, 1000, 1000000, 8, 1000000},
	};
	for (const GrowthCase &c : cases)
	{
		EXPECT_EQ(UtlMemory_CalcNewAllocationCount(c.count, c.growSize, c.newSize, c.bytesItem), c.expected)
			<< "count " << c.count << " grow " << c.growSize << " new " << c.newSize << " bytes " << c.bytesItem;
	}
}

// Each object starts empty, so every expectation follows from the calls made on that object alone.
// Ints go from 8 to 16, while chars start at 32 because the first block aims at about 32 bytes.
TEST(UtlMemory, GrowsFromEmptyByThePolicy)
{
	CUtlMemory<int> ints;
	ints.Grow(1);
	EXPECT_EQ(ints.NumAllocated(), 8);
	ints.Grow(1);
	EXPECT_EQ(ints.NumAllocated(), 16);

	CUtlMemory<char> chars;
	chars.Grow(1);
	EXPECT_EQ(chars.NumAllocated(), 32);

	CUtlMemory<int> stepped(10);
	stepped.Grow(3);
	EXPECT_EQ(stepped.NumAllocated(), 10);
	CUtlMemory<int> stepped2(10);
	stepped2.Grow(11);
	EXPECT_EQ(stepped2.NumAllocated(), 20);

	CUtlMemory<int> exact;
	// EnsureCapacity allocates exactly the count asked for, 5 here, without rounding up to the
	// policy's 8.
	exact.EnsureCapacity(5);
	EXPECT_EQ(exact.NumAllocated(), 5);
	exact.EnsureCapacity(3);  // never shrinks
	EXPECT_EQ(exact.NumAllocated(), 5);
}

// An external block, writable or read-only, must come through every resizing and purging call
// unchanged: same base, same count of 4 and same contents.
TEST(UtlMemory, LeavesExternalBlocksAlone)
{
	for (const bool bReadOnly : {false, true})
	{
		int block[4] = {1, 2, 3, 4};
		CUtlMemory<int> mem(0, 0);
		// The const-pointer overload marks the block read-only and the non-const one leaves it
		// writable, which IsReadOnly then checks.
		if (bReadOnly)
			mem.SetExternalBuffer(static_cast<const int *>(block), 4);
		else
			mem.SetExternalBuffer(block, 4);
		EXPECT_TRUE(mem.IsExternallyAllocated());
		EXPECT_EQ(mem.IsReadOnly(), bReadOnly);

		// Grow, EnsureCapacity, both Purge forms and SetGrowSize are each expected to change
		// nothing on a block the object does not own.
		mem.Grow(10);
		mem.EnsureCapacity(100);
		mem.Purge();
		mem.Purge(2);
		mem.SetGrowSize(5);
		EXPECT_EQ(mem.Base(), block);
		EXPECT_EQ(mem.NumAllocated(), 4);
		EXPECT_TRUE(mem.IsExternallyAllocated());
		EXPECT_EQ(block[3], 4);
	}
}

// Detach hands the block to the caller and leaves the object empty. Neither Purge nor the
// destructor frees anything afterwards, so only the explicit UtlMemory_Free is counted.
TEST(UtlMemory, DetachThenPurgeFreesNothing)
{
	ScopedHeap heap;
	void *pDetached;
	{
		CUtlMemory<int> mem(0, 4);
		pDetached = mem.Detach();
		EXPECT_EQ(mem.Base(), nullptr);
		EXPECT_EQ(mem.NumAllocated(), 0);
		mem.Purge();
		EXPECT_EQ(heap.Frees(), 0);
	}
	EXPECT_EQ(heap.Frees(), 0);
	// The detached pointer now belongs to the caller and goes through the library's free, which
	// the seam counts.
	UtlMemory_Free(pDetached);
	EXPECT_EQ(heap.Frees(), 1);
}

TEST(UtlMemory, ConvertsExternalToAPrivateCopy)
{
	const char text[] = "abc";
	CUtlMemory<char> mem(text, 4);
	// The size of 4 covers the text's NUL, so the owned copy compares equal as a C string, and
	// Grow can then enlarge it.
	mem.ConvertToGrowableMemory(0);
	EXPECT_FALSE(mem.IsExternallyAllocated());
	EXPECT_NE(mem.Base(), text);
	EXPECT_STREQ(mem.Base(), "abc");
	mem.Grow(1);
	EXPECT_GE(mem.NumAllocated(), 5);
}

// Purge with a count shrinks the block to that many elements and keeps the leading ones. A larger
// count is ignored, and 0 releases the block so that Base becomes null.
TEST(UtlMemory, ShrinkingPurgeKeepsTheFirstElements)
{
	CUtlMemory<int> mem(0, 8);
	for (int i = 0; i < 8; ++i)
		mem[i] = i;
	mem.Purge(3);
	EXPECT_EQ(mem.NumAllocated(), 3);
	EXPECT_EQ(mem[2], 2);
	mem.Purge(10);  // larger: nothing
	EXPECT_EQ(mem.NumAllocated(), 3);
	mem.Purge(0);
	EXPECT_EQ(mem.Base(), nullptr);
}

TEST(UtlMemory, FailedReallocationKeepsTheOldBlock)
{
	ScopedHeap heap;
	CUtlMemory<int> mem;
	mem.Grow(1);
	mem[0] = 42;
	int *pOld = mem.Base();

	// From here each Grow or EnsureCapacity makes exactly one allocation attempt, which is
	// refused. The 8-int block, its base and its data must stay as they were.
	heap.Refuse(true);
	mem.Grow(1);
	mem.EnsureCapacity(100);
	EXPECT_EQ(heap.Refusals(), 2);
	EXPECT_EQ(mem.Base(), pOld);
	EXPECT_EQ(mem.NumAllocated(), 8);
	EXPECT_EQ(mem[0], 42);

	CUtlMemory<char> ext("xyz", 3);
	// The heap is still refusing, so the copy into an owned block cannot be made.
	ext.ConvertToGrowableMemory(0);
	EXPECT_TRUE(ext.IsExternallyAllocated());  // still the caller's block
}

// Requests whose element count or byte size overflows an int are turned down before the heap is
// called, so the allocation counter stays at 1, from the first Grow.
TEST(UtlMemory, GrowthThatCannotReachTheCountChangesNothing)
{
	ScopedHeap heap;
	CUtlMemory<int> mem;
	mem.Grow(1);
	int *pOld = mem.Base();
	mem.Grow(INT_MAX);      // count + num wraps an int
	mem.Grow(INT_MAX / 4);  // byte size past what fits
	// INT_MAX ints overflow the byte size too, so EnsureCapacity is turned down without an
	// allocation.
	mem.EnsureCapacity(INT_MAX);
	EXPECT_EQ(heap.Allocations(), 1);
	EXPECT_EQ(mem.Base(), pOld);
	EXPECT_EQ(mem.NumAllocated(), 8);
}

// Insertion calls return the new element's index. AddToHead moves every element up one, so 3 sits
// at 4, and InsertBefore(5) pushes that 4 to index 6. An index past the count, 50 here, returns -1
// and stores nothing.
TEST(UtlVector, InsertsInOrder)
{
	CUtlVector<int> v;
	for (int i = 0; i < 20; ++i)
		EXPECT_EQ(v.AddToTail(i), i);
	EXPECT_EQ(v.AddToHead(-1), 0);
	EXPECT_EQ(v.InsertBefore(5, 100), 5);
	ASSERT_EQ(v.Count(), 22);
	EXPECT_EQ(v[0], -1);
	EXPECT_EQ(v[4], 3);
	EXPECT_EQ(v[5], 100);
	EXPECT_EQ(v[6], 4);
	EXPECT_EQ(v.Tail(), 19);
	EXPECT_EQ(v.Find(100), 5);
	v.Remove(5);
	EXPECT_EQ(v[5], 4);
	EXPECT_EQ(v.InsertBefore(50, 1), -1);
	EXPECT_EQ(v.Count(), 21);
}

// Eight ints fill the first block exactly, so the ninth AddToTail must reallocate while its
// argument still refers into the old block. The test expects the value 10 to arrive intact even
// though the block moves.
TEST(UtlVector, AppendsAnElementOfItselfAcrossAGrowth)
{
	CUtlVector<int> v;
	for (int i = 0; i < 8; ++i)
		v.AddToTail(i + 10);
	ASSERT_EQ(v.NumAllocated(), 8);
	v.AddToTail(v[0]);  // the block moves while the source is read
	EXPECT_EQ(v[8], 10);
}

// A vector over a 4-int external block can fill it but cannot grow. Further adds return -1, the
// count stays 4, and the two words past the block stay unwritten.
TEST(UtlVector, FullExternalMemoryStoresNothing)
{
	int block[6] = {0, 0, 0, 0, 0x5EED, 0x5EED};  // the last two are outside the vector
	CUtlVector<int> v(block, 4);
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(v.AddToTail(i), i);
	EXPECT_EQ(v.AddToTail(99), -1);
	EXPECT_EQ(v.AddToHead(99), -1);
	EXPECT_EQ(v.Count(), 4);
	EXPECT_EQ(block[0], 0);
	EXPECT_EQ(block[3], 3);
	EXPECT_EQ(block[4], 0x5EED);
}

TEST(UtlVector, ReadOnlyMemoryIsNeverWritten)
{
	static const int block[4] = {1, 2, 3, 4};
	// A read-only block swapped in from a memory object.
	CUtlMemory<int> mem(block, 4);
	EXPECT_TRUE(mem.IsReadOnly());
	// Deriving from CUtlVector is only a way to reach m_Memory, so that the read-only block can be
	// swapped in under the vector.
	struct Exposed : CUtlVector<int>
	{
		CUtlMemory<int> &Mem() { return m_Memory; }
	} exposed;
	exposed.Mem().Swap(mem);
	EXPECT_EQ(exposed.AddToTail(7), -1);
	EXPECT_EQ(exposed.Count(), 0);
	EXPECT_EQ(block[0], 1);
}

// With the heap refusing, both an append and a middle insert into the full 8-int vector return -1.
// The count, the base and the elements an insert would shift all stay put, and once refusals stop
// the next append lands at 8.
TEST(UtlVector, FailedAllocationStoresNothing)
{
	ScopedHeap heap;
	CUtlVector<int> v;
	for (int i = 0; i < 8; ++i)
		v.AddToTail(i);
	const int *pOld = v.Base();
	heap.Refuse(true);
	EXPECT_EQ(v.AddToTail(8), -1);
	EXPECT_EQ(v.InsertBefore(3, 8), -1);
	EXPECT_EQ(v.Count(), 8);
	EXPECT_EQ(v.Base(), pOld);
	EXPECT_EQ(v[3], 3);
	EXPECT_EQ(v[7], 7);
	heap.Refuse(false);
	EXPECT_EQ(v.AddToTail(8), 8);
}

TEST(BitString, ClearsBitsWhenGrowingAgain)
{
	CVariableBitStringBase bits(40);
	for (int i = 0; i < 40; ++i)
		bits.Set(i);
	// Shrinking to 20 bits keeps one 32-bit word. Growing back to 40 must bring zeros above bit
	// 19, not the old set bits, so word 0 reads the low 20 bits, 0x000FFFFF, and word 1 is 0.
	bits.Resize(20);
	EXPECT_EQ(bits.GetNumInts(), 1);
	bits.Resize(40);
	for (int i = 0; i < 20; ++i)
		EXPECT_TRUE(bits.IsBitSet(i)) << "bit " << i;
	for (int i = 20; i < 40; ++i)
		EXPECT_FALSE(bits.IsBitSet(i)) << "bit " << i;
	EXPECT_EQ(static_cast<uint32_t>(bits.Base()[0]), 0x000FFFFFu);
	EXPECT_EQ(bits.Base()[1], 0);
}

TEST(BitString, GrowingKeepsTheLowBits)
{
	CVariableBitStringBase bits(20);
	for (int i = 0; i < 20; i += 3)
		bits.Set(i);
	// Growing across a word boundary keeps every third bit below 20 and leaves each new bit clear.
	bits.Resize(40);
	for (int i = 0; i < 40; ++i)
		EXPECT_EQ(bits.IsBitSet(i), i < 20 && i % 3 == 0) << "bit " << i;

	// Within one word, growing clears what lay above the old length.
	CVariableBitStringBase word(16);
	word.Base()[0] = -1;
	word.Resize(24);
	// 0xFFFF is exactly the 16 bits that were inside the old length.
	EXPECT_EQ(static_cast<uint32_t>(word.Base()[0]), 0xFFFFu);
}

// A 32-bit string needs no heap block. The resize to 100 bits takes one, and that block is freed
// when bits leaves scope, while the ScopedHeap is still counting.
TEST(BitString, UpTo32BitsNeedNoHeap)
{
	ScopedHeap heap;
	{
		CVariableBitStringBase bits(32);
		bits.Set(31);
		EXPECT_TRUE(bits.IsBitSet(31));
		EXPECT_FALSE(bits.IsBitSet(32));
		EXPECT_EQ(heap.Allocations(), 0);
		bits.Resize(100);
		EXPECT_EQ(heap.Allocations(), 1);
		EXPECT_TRUE(bits.IsBitSet(31));
		EXPECT_FALSE(bits.IsBitSet(99));
	}
	EXPECT_EQ(heap.Frees(), 1);
}

TEST(BitString, RefusedHeapKeepsTheOldLength)
{
	ScopedHeap heap;
	CVariableBitStringBase bits(10);
	bits.Set(3);
	heap.Refuse(true);
	// A refused resize leaves the length at 10 and bit 3 still set.
	bits.Resize(1000);
	EXPECT_EQ(bits.GetNumBits(), 10);
	EXPECT_TRUE(bits.IsBitSet(3));
}

TEST(BitString, SavesAndLoadsThroughABuffer)
{
	const int words[3] = {0x12345678, -1, 0};
	CUtlBuffer buf;
	// Three words are written as 12 bytes, 4 per word. Loading them into a zeroed array must
	// reproduce all three, including the all-ones word and the zero word.
	CVariableBitStringBase::SaveBitString(words, 3, buf);
	EXPECT_EQ(buf.TellPut(), 12);
	int loaded[3] = {};
	CVariableBitStringBase::LoadBitString(loaded, 3, buf);
	EXPECT_EQ(memcmp(words, loaded, sizeof(words)), 0);
}

TEST(BitString, PrintsLeastSignificantBitFirst)
{
	const int words[2] = {0x5, static_cast<int>(0x80000000u)};
	testing::internal::CaptureStdout();
	// Each word prints as 32 digits with bit 0 first, and one newline ends the output. 0x5 sets
	// bits 0 and 2, giving 101 followed by zeros, and the top bit of the second word becomes the
	// last digit.
	CVariableBitStringBase::DebugPrintBitStringBits(words, 2);
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(out, "10100000000000000000000000000000"
				   "00000000000000000000000000000001\n");
}
}  // namespace
