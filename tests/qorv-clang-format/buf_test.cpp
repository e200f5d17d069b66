/*
 * Checks the growable byte buffer's contract: how capacity grows on request, that a growth too
 * large to satisfy returns false and leaves data pointer, length and capacity untouched, and that
 * freeing clears every field so the same buffer can be filled again.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "utils/qorv-clang-format/buf.h"

namespace {

struct GrowCase {
	size_t start_cap;
	size_t need;
	size_t expected_cap;
};

TEST(QcfBuf, GrowthStartsAt256AndDoubles)
{
	// From the table: the first growth goes to 256, then capacity doubles until it covers the
	// need, so asking 5000 from 0 goes 256, 512, 1024, 2048, 4096, 8192; a need at or below the
	// current capacity leaves it as it is.
	const GrowCase cases[] = {
		{0, 1, 256},
		{0, 256, 256},
		{0, 257, 512},
		{0, 5000, 8192},
		{256, 100, 256},
		{256, 1000, 1024},
		{512, 513, 1024},
	};
	for (const GrowCase &c : cases) {
		qcf_buf_t buf = {};
		if (c.start_cap) {
			ASSERT_TRUE(BufGrow(&buf, c.start_cap));
		}
		ASSERT_EQ(buf.cap, c.start_cap);
		EXPECT_TRUE(BufGrow(&buf, c.need));
		EXPECT_EQ(buf.cap, c.expected_cap) << "from " << c.start_cap << " asking " << c.need;
		BufFree(&buf);
	}
}

TEST(QcfBuf, FailedGrowthLeavesTheBufferAsItWas)
{
	qcf_buf_t buf = {};
	ASSERT_TRUE(BufPutMem(&buf, "abc", 3));
	char *const data = buf.data;

	// SIZE_MAX can never be met, so both calls must fail without reallocating; the checks below
	// prove the old block, its length and its text survive.
	EXPECT_FALSE(BufGrow(&buf, SIZE_MAX));
	EXPECT_FALSE(BufPutMem(&buf, "x", SIZE_MAX));
	EXPECT_EQ(buf.data, data);
	EXPECT_EQ(buf.len, 3u);
	EXPECT_EQ(buf.cap, 256u);
	EXPECT_EQ(std::string(buf.data, buf.len), "abc");
	BufFree(&buf);
}

TEST(QcfBuf, FreeZeroesEveryField)
{
	qcf_buf_t buf = {};
	ASSERT_TRUE(BufPutChar(&buf, 'a'));
	BufFree(&buf);
	EXPECT_EQ(buf.data, nullptr);
	EXPECT_EQ(buf.len, 0u);
	EXPECT_EQ(buf.cap, 0u);
	// And the buffer is usable again.
	ASSERT_TRUE(BufPutMem(&buf, "xy", 2));
	EXPECT_EQ(std::string(buf.data, buf.len), "xy");
	BufFree(&buf);
}

} // namespace
