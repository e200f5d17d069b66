/*
 * Computes 32-bit and 128-bit MurmurHash3 values over a byte range. Both read the key in fixed
 * blocks of 4 or 16 bytes, built little-endian byte by byte. Each block is mixed into running
 * state with multiply-rotate steps, and the leftover bytes are folded in through a fall-through
 * switch. The length is then mixed in and Fmix finishes the avalanche. Only the 32-bit form can
 * mask each byte for case-insensitive hashing, and neither result depends on host byte order.
 */
#include "cl_dll/localize/murmurhash3.h"

#include <cstdint>
#include <cstring>

namespace {

// Called only with r of 13 or 15, so neither shift reaches 32.
inline uint32_t Rotl32(uint32_t x, int r)
{
	return (x << r) | (x >> (32 - r));
}

// Called only with r of 27, 31 or 33.
inline uint64_t Rotl64(uint64_t x, int r)
{
	return (x << r) | (x >> (64 - r));
}

// Blocks are read byte by byte into a little-endian word, so keys need no alignment.
inline uint32_t Block32(const uint8_t *p, uint8_t mask)
{
	// The 0xDF mask clears bit 5 of each byte, so 'a' (0x61) becomes 0x41 like 'A'; it changes
	// non-letters too, e.g. '0' (0x30) becomes 0x10.
	return static_cast<uint32_t>(p[0] & mask) | static_cast<uint32_t>(p[1] & mask) << 8 |
		static_cast<uint32_t>(p[2] & mask) << 16 | static_cast<uint32_t>(p[3] & mask) << 24;
}

inline uint64_t Block64(const uint8_t *p)
{
	// Highest byte first, each shifted up, so bytes 01 02 .. 08 give 0x0807060504030201.
	uint64_t k = 0;
	for (int i = 7; i >= 0; --i)
		k = k << 8 | p[i];
	return k;
}

inline uint32_t Fmix32(uint32_t h)
{
	h ^= h >> 16;
	h *= 0x85ebca6bu;
	h ^= h >> 13;
	h *= 0xc2b2ae35u;
	h ^= h >> 16;
	return h;
}

inline uint64_t Fmix64(uint64_t k)
{
	k ^= k >> 33;
	k *= 0xff51afd7ed558ccdull;
	k ^= k >> 33;
	k *= 0xc4ceb9fe1a85ec53ull;
	k ^= k >> 33;
	return k;
}

}  // namespace

unsigned MurmurHash3_32(const void *key, int len, unsigned seed, bool bCaseInsensitive)
{
	const uint8_t *data = static_cast<const uint8_t *>(key);
	// A negative length, or a null key claiming bytes, hashes as a zero-length key with the seed.
	if (len < 0 || (data == nullptr && len > 0))
		len = 0;
	const uint8_t mask = bCaseInsensitive ? 0xDF : 0xFF;
	const int nblocks = len / 4;
	const uint32_t c1 = 0xcc9e2d51u;
	const uint32_t c2 = 0x1b873593u;
	uint32_t h1 = seed;

	for (int i = 0; i < nblocks; ++i)
	{
		uint32_t k1 = Block32(data + i * 4, mask);
		k1 *= c1;
		k1 = Rotl32(k1, 15);
		k1 *= c2;
		h1 ^= k1;
		h1 = Rotl32(h1, 13);
		h1 = h1 * 5 + 0xe6546b64u;
	}

	const uint8_t *tail = data + nblocks * 4;
	uint32_t k1 = 0;
	// Folds in the 1 to 3 leftover bytes: len 7 gives one block and a 3-byte tail, which enters at
	// case 3 and falls through to fold in all three.
	switch (len & 3)
	{
	case 3:
		k1 ^= static_cast<uint32_t>(tail[2] & mask) << 16;
		[[fallthrough]];
	case 2:
		k1 ^= static_cast<uint32_t>(tail[1] & mask) << 8;
		[[fallthrough]];
	case 1:
		k1 ^= tail[0] & mask;
		k1 *= c1;
		k1 = Rotl32(k1, 15);
		k1 *= c2;
		h1 ^= k1;
	}

	// Mixing in the length separates keys that differ only by trailing zero bytes, whose tail
	// words would otherwise add nothing.
	h1 ^= static_cast<uint32_t>(len);
	return Fmix32(h1);
}

void MurmurHash3_128(const void *key, int len, unsigned seed, void *out)
{
	if (out == nullptr)
		return;
	const uint8_t *data = static_cast<const uint8_t *>(key);
	if (len < 0 || (data == nullptr && len > 0))
		len = 0;
	const int nblocks = len / 16;
	uint64_t h1 = seed;
	uint64_t h2 = seed;
	const uint64_t c1 = 0x87c37b91114253d5ull;
	const uint64_t c2 = 0x4cf5ad432745937full;

	for (int i = 0; i < nblocks; ++i)
	{
		uint64_t k1 = Block64(data + i * 16);
		uint64_t k2 = Block64(data + i * 16 + 8);

		k1 *= c1;
		k1 = Rotl64(k1, 31);
		k1 *= c2;
		h1 ^= k1;
		h1 = Rotl64(h1, 27);
		h1 += h2;
		h1 = h1 * 5 + 0x52dce729;

		k2 *= c2;
		k2 = Rotl64(k2, 33);
		k2 *= c1;
		h2 ^= k2;
		h2 = Rotl64(h2, 31);
		h2 += h1;
		h2 = h2 * 5 + 0x38495ab5;
	}

	const uint8_t *tail = data + nblocks * 16;
	uint64_t k1 = 0;
	uint64_t k2 = 0;
	// Tail bytes 0-7 go to k1 and 8-14 to k2: len 20 gives one block and a 4-byte tail entering at
	// case 4, so only k1 is mixed.
	switch (len & 15)
	{
	case 15: k2 ^= static_cast<uint64_t>(tail[14]) << 48; [[fallthrough]];
	case 14: k2 ^= static_cast<uint64_t>(tail[13]) << 40; [[fallthrough]];
	case 13: k2 ^= static_cast<uint64_t>(tail[12]) << 32; [[fallthrough]];
	case 12: k2 ^= static_cast<uint64_t>(tail[11]) << 24; [[fallthrough]];
	case 11: k2 ^= static_cast<uint64_t>(tail[10]) << 16; [[fallthrough]];
	case 10: k2 ^= static_cast<uint64_t>(tail[9]) << 8; [[fallthrough]];
	case 9:
		k2 ^= static_cast<uint64_t>(tail[8]);
		k2 *= c2;
		k2 = Rotl64(k2, 33);
		k2 *= c1;
		h2 ^= k2;
		[[fallthrough]];
	case 8: k1 ^= static_cast<uint64_t>(tail[7]) << 56; [[fallthrough]];
	case 7: k1 ^= static_cast<uint64_t>(tail[6]) << 48; [[fallthrough]];
	case 6: k1 ^= static_cast<uint64_t>(tail[5]) << 40; [[fallthrough]];
	case 5: k1 ^= static_cast<uint64_t>(tail[4]) << 32; [[fallthrough]];
	case 4: k1 ^= static_cast<uint64_t>(tail[3]) << 24; [[fallthrough]];
	case 3: k1 ^= static_cast<uint64_t>(tail[2]) << 16; [[fallthrough]];
	case 2: k1 ^= static_cast<uint64_t>(tail[1]) << 8; [[fallthrough]];
	case 1:
		k1 ^= static_cast<uint64_t>(tail[0]);
		k1 *= c1;
		k1 = Rotl64(k1, 31);
		k1 *= c2;
		h1 ^= k1;
	}

	h1 ^= static_cast<uint64_t>(len);
	h2 ^= static_cast<uint64_t>(len);
	// The halves are cross-added before and after finishing, so each output half depends on both.
	h1 += h2;
	h2 += h1;
	h1 = Fmix64(h1);
	h2 = Fmix64(h2);
	h1 += h2;
	h2 += h1;

	uint8_t *bytes = static_cast<uint8_t *>(out);
	// Written low byte first, one byte at a time, so the 16 bytes are the same on any host.
	for (int i = 0; i < 8; ++i)
	{
		bytes[i] = static_cast<uint8_t>(h1 >> (8 * i));
		bytes[8 + i] = static_cast<uint8_t>(h2 >> (8 * i));
	}
}
