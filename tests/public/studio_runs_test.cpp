#include "public/studio_runs.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Frames counted once for every stream of a file agree with the walk to each frame, for
// streams that end on a run of total 0, leave the data, restart the count (total below
// valid) or lie inside one another, asked in any order; and no word of the data is read
// as a run header twice.
TEST(StudioStreamFrames, AgreeWithTheWalkToEachFrame)
{
	std::mt19937 random(20240611);
	for (int trial = 0; trial < 300; ++trial)
	{
		std::vector<mstudioanimvalue_t> words(48);
		for (mstudioanimvalue_t &word : words)
		{
			word.num.valid = static_cast<byte>(random() % 4);
			word.num.total = static_cast<byte>(random() % 5);
		}
		const auto *start = reinterpret_cast<const byte *>(words.data());
		const byte *end = start + words.size() * sizeof(mstudioanimvalue_t);
		std::vector<size_t> order(words.size());
		std::iota(order.begin(), order.end(), 0);
		std::shuffle(order.begin(), order.end(), random);

		StudioStreamFrames frames(start, end);
		for (const size_t at : order)
		{
			const int counted = frames.Frames(&words[at]);
			// Four-frame runs over 48 words hold fewer than 200 frames unless one restarts.
			for (int f = 0; f <= 200; ++f)
				ASSERT_EQ(StudioStreamCovers(&words[at], end, f), f <= counted)
					<< "trial " << trial << ", stream at word " << at << ", " << f << " frames, counted " << counted;
		}
		EXPECT_LE(frames.RunsRead(), static_cast<long long>(words.size())) << "trial " << trial;
	}
}

}  // namespace
