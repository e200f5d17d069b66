// The dictionary's hash against published reference values.
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "cl_dll/localize/murmurhash3.h"

namespace {

// One row of the 32-bit table: the key bytes, the seed and the hash expected with case folding
// off.
struct Hash32Case
{
	std::string key;
	unsigned seed;
	unsigned expected;
};

TEST(LocalizeMurmurHash3, MatchesReferenceValues32)
{
	// Keys built with an explicit length keep their zero bytes: std::string("\0\0", 2) holds two
	// bytes, while the plain literal would give an empty key. The rows step the key through
	// lengths 0 to 4, so every tail size after a whole four-byte block is reached.
	const Hash32Case cases[] = {
		{"", 0, 0},
		{"", 1, 0x514E28B7u},
		{"", 0xFFFFFFFFu, 0x81F16F39u},
		{std::string("\xFF\xFF\xFF\xFF", 4), 0, 0x76293B50u},
		{std::string("\x21\x43\x65\x87", 4), 0, 0xF55B516Bu},
		{std::string("\x21\x43\x65\x87", 4), 0x5082EDEEu, 0x2362F9DEu},
		{std::string("\x21\x43\x65", 3), 0, 0x7E4A8634u},
		{std::string("\x21\x43", 2), 0, 0xA0F7B07Au},
		{std::string("\x21", 1), 0, 0x72661CF4u},
		{std::string("\0\0\0\0", 4), 0, 0x2362F9DEu},
		{std::string("\0\0\0", 3), 0, 0x85F0B427u},
		{std::string("\0\0", 2), 0, 0x30F4C306u},
		{std::string("\0", 1), 0, 0x514E28B7u},
		{"aaaa", 0x9747B28Cu, 0x5A97808Au},
		{"aaa", 0x9747B28Cu, 0x283E0130u},
		{"aa", 0x9747B28Cu, 0x5D211726u},
		{"a", 0x9747B28Cu, 0x7FA09EA6u},
		{"abcd", 0x9747B28Cu, 0xF0478627u},
		{"abc", 0x9747B28Cu, 0xC84A62DDu},
		{"ab", 0x9747B28Cu, 0x74875592u},
		{"Hello, world!", 0x9747B28Cu, 0x24884CBAu},
		{"The quick brown fox jumps over the lazy dog", 0x9747B28Cu, 0x2FA826CDu},
	};
	for (const Hash32Case &c : cases)
	{
		// The length is printed because the key may hold zero or unprintable bytes that the quoted
		// text hides.
		EXPECT_EQ(MurmurHash3_32(c.key.data(), static_cast<int>(c.key.size()), c.seed, false), c.expected)
			<< "key of " << c.key.size() << " bytes \"" << c.key << "\", seed " << c.seed;
	}
}

TEST(LocalizeMurmurHash3, CaseInsensitiveMasksEveryByte)
{
	// Masking with 0xDF folds ASCII letters to capitals, in the blocks and in the tail;
	// '_' (0x5F) is left as it is, ',' becomes 0x0C and ' ' 0.
	const char *lower = "bmark_cant_buy";
	// The folded hash is compared with a key already masked by hand, byte by byte. The tail byte
	// '!' (0x21) becomes 0x01 and 'o' (0x6F) becomes 'O' (0x4F).
	EXPECT_EQ(MurmurHash3_32("Hello, world!", 13, 1047, true), MurmurHash3_32("HELLO\x0C\0WORLD\x01", 13, 1047, false));
	EXPECT_EQ(MurmurHash3_32(lower, 14, 1047, true), MurmurHash3_32("BMARK_CANT_BUY", 14, 1047, false));
	// Folding must change the hash of a lowercase key, so the flag cannot be ignored.
	EXPECT_NE(MurmurHash3_32(lower, 14, 1047, false), MurmurHash3_32(lower, 14, 1047, true));
}

std::string Hex(const unsigned char (&bytes)[16])
{
	std::string out;
	char two[3];
	// Bytes are written in array order, two lowercase hex digits each, into a three-byte buffer
	// that leaves room for snprintf's terminator.
	for (unsigned char b : bytes)
	{
		snprintf(two, sizeof(two), "%02x", b);
		out += two;
	}
	return out;
}

TEST(LocalizeMurmurHash3, MatchesReferenceValues128)
{
	struct Case
	{
		std::string key;
		unsigned seed;
		const char *expected;  // the 16 bytes in order ("hello": halves 0xcbd8a7b341bd9b02, 0x5b1e906a48ae1d19)
	};
	const Case cases[] = {
		{"", 0, "00000000000000000000000000000000"},
		{"hello", 0, "029bbd41b3a7d8cb191dae486a901e5b"},
		{"The quick brown fox jumps over the lazy dog", 0, "6c1b07bc7bbc4be347939ac4a93c437a"},
	};
	for (const Case &c : cases)
	{
		unsigned char out[16];
		// The expected strings list each 64-bit half low byte first, so the half
		// 0xcbd8a7b341bd9b02 appears as 029bbd41b3a7d8cb.
		MurmurHash3_128(c.key.data(), static_cast<int>(c.key.size()), c.seed, out);
		EXPECT_EQ(Hex(out), c.expected) << "\"" << c.key << "\"";
	}
}

}  // namespace
