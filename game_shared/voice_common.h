// What the client and server halves of the voice system share: one 32-bit word of
// player bits, bit i - 1 for player i, so voice covers players 1 to 32.
#pragma once

#include <cstdint>

#define VOICE_MAX_PLAYERS 32

template <int NUM_BITS>
class CBitVec
{
	static_assert(NUM_BITS == 32, "the voice masks are one 32-bit word");

public:
	bool operator[](int bit) const { return bit >= 0 && bit < NUM_BITS && (m_Word >> bit) & 1u; }
	void SetBit(int bit, bool on)
	{
		if (bit < 0 || bit >= NUM_BITS)
			return;
		if (on)
			m_Word |= 1u << bit;
		else
			m_Word &= ~(1u << bit);
	}
	void ClearAll() { m_Word = 0; }
	uint32_t GetDWord(int i) const { return i == 0 ? m_Word : 0; }
	void SetDWord(int i, uint32_t value)
	{
		if (i == 0)
			m_Word = value;
	}
	bool operator!=(const CBitVec &other) const { return m_Word != other.m_Word; }
	bool operator==(const CBitVec &other) const { return m_Word == other.m_Word; }

private:
	uint32_t m_Word = 0;
};

typedef CBitVec<VOICE_MAX_PLAYERS> CPlayerBitVec;

// Player number 1..32 to its bit, -1 for any number voice does not cover.
inline int VoicePlayerBit(int player)
{
	return player >= 1 && player <= VOICE_MAX_PLAYERS ? player - 1 : -1;
}
