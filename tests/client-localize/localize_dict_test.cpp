// The dictionary's hash map: look-ups stay right while the buckets grow and move.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "brevix/utlmemory.h"
#include "cl_dll/localize/localize_dict.h"

namespace {

std::string KeyOf(int i)
{
	return "Bmark_Key_" + std::to_string(i);
}

std::string ValueOf(int i)
{
	return "value " + std::to_string(i * 7);
}

// Every key inserted so far is found with its value; the next ones are not there.
::testing::AssertionResult Holds(const CLocalizeDict &dict, int first, int last, int count)
{
	for (int i = first; i < last; ++i)
	{
		const int node = dict.Find(KeyOf(i).c_str());
		if (node == CLocalizeDict::INVALID_INDEX)
			return ::testing::AssertionFailure() << KeyOf(i) << " lost after " << count << " inserts";
		if (ValueOf(i) != dict.Value(node))
			return ::testing::AssertionFailure() << KeyOf(i) << " gives \"" << dict.Value(node) << "\" after " << count << " inserts";
	}
	for (int i = count; i < count + 3; ++i)
	{
		if (dict.Find(KeyOf(i).c_str()) != CLocalizeDict::INVALID_INDEX)
			return ::testing::AssertionFailure() << KeyOf(i) << " found before it was inserted, after " << count << " inserts";
	}
	return ::testing::AssertionSuccess();
}

TEST(LocalizeDict, StaysCorrectThroughTenThousandInserts)
{
	const int total = 10000;
	CLocalizeDict dict;
	bool wasMoving = false;
	int moves = 0;
	for (int n = 0; n < total; ++n)
	{
		ASSERT_NE(dict.Insert(KeyOf(n).c_str(), ValueOf(n).c_str()), CLocalizeDict::INVALID_INDEX);
		ASSERT_EQ(dict.Count(), n + 1);

		// Every key after every insert for the first few growths; from then on a rotating
		// slice of them, and all of them whenever a move starts or ends.
		const int count = n + 1;
		const bool moving = dict.IsMoving();
		if (count <= 2048 || moving != wasMoving)
			ASSERT_TRUE(Holds(dict, 0, count, count));
		else
			ASSERT_TRUE(Holds(dict, count % 97 * (count / 97), count % 97 * (count / 97) + count / 97, count));
		ASSERT_TRUE(Holds(dict, n, count, count));
		if (moving && !wasMoving)
			++moves;
		wasMoving = moving;
	}
	EXPECT_TRUE(Holds(dict, 0, total, total));
	EXPECT_GE(dict.BucketCount(), total);
	EXPECT_GE(moves, 9) << "growth from 16 to 16384 buckets moves lazily each time";
}

TEST(LocalizeDict, KeysAreExactAndLengthBounded)
{
	CLocalizeDict dict;
	dict.Insert("Key", "upper");
	dict.Insert("key", "lower");
	dict.Insert("", "empty");

	EXPECT_STREQ(dict.Value(dict.Find("Key")), "upper");
	EXPECT_STREQ(dict.Value(dict.Find("key")), "lower");
	EXPECT_STREQ(dict.Value(dict.Find("")), "empty");
	EXPECT_EQ(dict.Find("KEY"), CLocalizeDict::INVALID_INDEX);
	EXPECT_EQ(dict.Find("Ke"), CLocalizeDict::INVALID_INDEX);
	EXPECT_EQ(dict.Find("Keys"), CLocalizeDict::INVALID_INDEX);
	EXPECT_EQ(dict.Find(nullptr), CLocalizeDict::INVALID_INDEX);

	// A key given with a length is compared over those bytes only.
	EXPECT_STREQ(dict.Value(dict.Find("Key\n", 3)), "upper");
	EXPECT_EQ(dict.Find("Keyboard", 4), CLocalizeDict::INVALID_INDEX);
}

TEST(LocalizeDict, SetValueReplacesTheCopy)
{
	CLocalizeDict dict;
	std::string value = "first";
	const int node = dict.Insert("Key", value.c_str());
	value[0] = 'X';
	EXPECT_STREQ(dict.Value(node), "first") << "the dictionary keeps its own copy";
	ASSERT_TRUE(dict.SetValue(node, "second"));
	EXPECT_STREQ(dict.Value(dict.Find("Key")), "second");
	EXPECT_EQ(dict.Count(), 1);
}

TEST(LocalizeDict, PurgeEmptiesAndTheMapFillsAgain)
{
	CLocalizeDict dict;
	for (int i = 0; i < 100; ++i)
		dict.Insert(KeyOf(i).c_str(), ValueOf(i).c_str());
	dict.Purge();
	EXPECT_EQ(dict.Count(), 0);
	EXPECT_EQ(dict.BucketCount(), 0);
	EXPECT_EQ(dict.Find(KeyOf(1).c_str()), CLocalizeDict::INVALID_INDEX);

	for (int i = 0; i < 40; ++i)
		dict.Insert(KeyOf(i).c_str(), ValueOf(i).c_str());
	EXPECT_TRUE(Holds(dict, 0, 40, 40));
}

// A heap that gives out a fixed number of blocks and then refuses.
int g_iBlocksLeft = 0;

void *RationedRealloc(void *p, size_t n)
{
	if (g_iBlocksLeft <= 0)
		return nullptr;
	--g_iBlocksLeft;
	return realloc(p, n);
}

TEST(LocalizeDict, RefusedGrowthKeepsEveryKey)
{
	CLocalizeDict dict;
	for (int i = 0; i < 16; ++i)
		ASSERT_NE(dict.Insert(KeyOf(i).c_str(), ValueOf(i).c_str()), CLocalizeDict::INVALID_INDEX);
	ASSERT_EQ(dict.BucketCount(), 16);

	// Nothing more from the heap: the buckets cannot double, nor can the nodes grow.
	g_iBlocksLeft = 0;
	const UtlHeapFuncs old = UtlMemory_SetHeapFuncs({RationedRealloc, free});
	int refused = 0;
	for (int i = 16; i < 64; ++i)
	{
		if (dict.Insert(KeyOf(i).c_str(), ValueOf(i).c_str()) == CLocalizeDict::INVALID_INDEX)
			++refused;
	}
	UtlMemory_SetHeapFuncs(old);

	EXPECT_EQ(dict.BucketCount(), 16);
	EXPECT_EQ(refused + dict.Count(), 64);
	EXPECT_TRUE(Holds(dict, 0, dict.Count(), dict.Count()));

	// Once the heap gives again, the map grows and keeps everything.
	for (int i = dict.Count(); i < 200; ++i)
		ASSERT_NE(dict.Insert(KeyOf(i).c_str(), ValueOf(i).c_str()), CLocalizeDict::INVALID_INDEX);
	EXPECT_TRUE(Holds(dict, 0, 200, 200));
}

TEST(LocalizeDict, GrowthWithoutRoomForTheMoveBitsMovesAtOnce)
{
	// 16 buckets hold their bits inline; doubling 32 to 64 needs a heap block for 32 bits
	// (two words no longer fit inline from 64 old buckets on). Refuse exactly that block.
	CLocalizeDict dict;
	for (int i = 0; i < 64; ++i)
		dict.Insert(KeyOf(i).c_str(), ValueOf(i).c_str());
	ASSERT_EQ(dict.BucketCount(), 64);

	// Buckets and nodes may grow; the bit string's block (the third request) is refused.
	g_iBlocksLeft = 2;
	const UtlHeapFuncs old = UtlMemory_SetHeapFuncs({RationedRealloc, free});
	const int node = dict.Insert(KeyOf(64).c_str(), ValueOf(64).c_str());
	UtlMemory_SetHeapFuncs(old);

	ASSERT_NE(node, CLocalizeDict::INVALID_INDEX);
	EXPECT_EQ(dict.BucketCount(), 128);
	EXPECT_FALSE(dict.IsMoving());
	EXPECT_TRUE(Holds(dict, 0, 65, 65));
}

}  // namespace
