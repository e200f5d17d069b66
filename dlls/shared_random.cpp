#include "dlls/shared_random.h"

#include <cstring>

#include "public/float_to_int.h"

namespace {

uint32_t glSeed = 0;

uint32_t FloatBits(float value)
{
	uint32_t bits;
	memcpy(&bits, &value, sizeof(bits));
	return bits;
}

}  // namespace

void U_Srand(unsigned int seed) { glSeed = seed_table[seed & 0xFF]; }

unsigned int U_Random()
{
	const uint32_t product = glSeed * 69069u;
	glSeed = product + seed_table[product & 0xFF] + 1u;
	return glSeed & 0x0FFFFFFFu;
}

int UTIL_SharedRandomLong(unsigned int seed, int low, int high)
{
	U_Srand(seed + static_cast<unsigned int>(low) + static_cast<unsigned int>(high));
	const uint32_t range = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
	if (range == 0)
		return low;
	const uint32_t draw = U_Random();
	// A span of 2^32 (high = low - 1, or the full int range) wraps to 0: the draw is then
	// used whole, as the remainder by 2^32 is.
	const uint32_t offset = range + 1u == 0 ? draw : draw % (range + 1u);
	return static_cast<int>(static_cast<uint32_t>(low) + offset);
}

float UTIL_SharedRandomFloat(unsigned int seed, float low, float high)
{
	U_Srand(seed + FloatBits(low) + FloatBits(high));
	U_Random();
	U_Random();
	const int range = Q_TruncateToInt(high - low);
	if (range == 0)
		return low;
	// Exact in double (16 bits times at most 32), then rounded once to single precision.
	const double fraction = static_cast<double>(U_Random() & 0xFFFF) / 65536.0;
	return static_cast<float>(low + fraction * range);
}
