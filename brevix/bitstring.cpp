/*
 * Keeps a resizable bit string in 32-bit words: the inline m_iBitStringStorage word when one word
 * suffices, a block from UtlMemory_Realloc otherwise. Base() picks between the two by m_numInts,
 * so that count must change together with where the words live. AllocInts, ReallocInts and
 * FreeInts touch only the storage and leave the count to Resize. Resize is where words move
 * between the two forms, newly exposed bits are zeroed and both counts change; the constructors
 * and assignment build on it.
 */
#include "brevix/bitstring.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "brevix/utlbuffer.h"
#include "brevix/utlmemory.h"

const uint32_t g_BitStringEndMasks[32] = {
	0x00000000,
	0xfffffffe,
	0xfffffffc,
	0xfffffff8,
	0xfffffff0,
	0xffffffe0,
	0xffffffc0,
	0xffffff80,
	0xffffff00,
	0xfffffe00,
	0xfffffc00,
	0xfffff800,
	0xfffff000,
	0xffffe000,
	0xffffc000,
	0xffff8000,
	0xffff0000,
	0xfffe0000,
	0xfffc0000,
	0xfff80000,
	0xfff00000,
	0xffe00000,
	0xffc00000,
	0xff800000,
	0xff000000,
	0xfe000000,
	0xfc000000,
	0xf8000000,
	0xf0000000,
	0xe0000000,
	0xc0000000,
	0x80000000,
};

namespace {
int WordsFor(int numBits)
{
	// Rounds up to whole words: 33 bits gives (33 + 31) / 32 = 2, and zero or less gives 0. The
	// unsigned cast keeps the sum from overflowing near INT_MAX.
	return numBits > 0 ? static_cast<int>((static_cast<unsigned>(numBits) + 31u) / 32u) : 0;
}

// Clears the bits of the word above the first usedBits % 32 (a full word keeps all).
void ClearAbove(int &word, int usedBits)
{
	// Example: usedBits 37 picks entry 37 % 32 = 5, whose complement keeps bits 0 to 4.
	word = static_cast<int>(static_cast<uint32_t>(word) & ~g_BitStringEndMasks[usedBits % 32]);
}
}  // namespace

// With no words Base() returns the null m_pInt until Resize runs.
CVariableBitStringBase::CVariableBitStringBase() : m_numBits(0), m_numInts(0), m_iBitStringStorage(0), m_pInt(nullptr) {}

CVariableBitStringBase::CVariableBitStringBase(int numBits) : CVariableBitStringBase()
{
	Resize(numBits);
}

CVariableBitStringBase::CVariableBitStringBase(const CVariableBitStringBase &from) : CVariableBitStringBase()
{
	*this = from;
}

CVariableBitStringBase &CVariableBitStringBase::operator=(const CVariableBitStringBase &from)
{
	if (this == &from)
		return *this;
	// Resets to the empty state so that Resize takes its fresh-allocation path rather than reusing
	// the old words.
	FreeInts();
	m_numBits = 0;
	m_numInts = 0;
	m_iBitStringStorage = 0;
	Resize(from.m_numBits);
	// Copies only when the resize reached the source's length; if the allocation fails the target
	// stays empty.
	if (m_numBits == from.m_numBits && m_numInts > 0)
		memcpy(Base(), from.Base(), static_cast<size_t>(m_numInts) * sizeof(int));
	return *this;
}

CVariableBitStringBase::~CVariableBitStringBase()
{
	FreeInts();
}

int *CVariableBitStringBase::AllocInts(int numInts)
{
	// A null result with zero or one word is not a failure; callers tell the two apart by the
	// count.
	if (numInts <= 1)
		return nullptr;  // one word lives in m_iBitStringStorage
	return static_cast<int *>(UtlMemory_Realloc(nullptr, static_cast<size_t>(numInts) * sizeof(int)));
}

int *CVariableBitStringBase::ReallocInts(int numInts)
{
	if (numInts <= 1)
		return nullptr;
	// Coming from zero or one word there is no block to grow, so a new one is taken, and the
	// caller copies the inline word into it.
	if (m_numInts <= 1)
		return AllocInts(numInts);
	return static_cast<int *>(UtlMemory_Realloc(m_pInt, static_cast<size_t>(numInts) * sizeof(int)));
}

void CVariableBitStringBase::FreeInts()
{
	// Only a count above one means m_pInt owns a block.
	if (m_numInts > 1)
		UtlMemory_Free(m_pInt);
	m_pInt = nullptr;
}

void CVariableBitStringBase::Resize(int resizeNumBits)
{
	if (resizeNumBits < 0)
		resizeNumBits = 0;
	const int newInts = WordsFor(resizeNumBits);
	// A multi-word count with no block behind it is treated as empty, so a fresh block is
	// allocated.
	const bool bNoWords = m_numInts == 0 || (m_numInts > 1 && !m_pInt);

	if (bNoWords)
	{
		int *pNew = AllocInts(newInts);
		// On failure it returns before any member changes, so the string keeps its old length.
		if (newInts > 1 && !pNew)
			return;
		m_pInt = pNew;
		m_iBitStringStorage = 0;
		if (pNew)
			memset(pNew, 0, static_cast<size_t>(newInts) * sizeof(int));
		m_numInts = newInts;
	}
	else if (newInts == m_numInts)
	{
		// Same word count but longer: bits past the old end of the last word may still hold values
		// set before a shrink, so they are cleared. Growing from 5 to 20 bits clears bits 5 up in
		// word 0.
		if (resizeNumBits > m_numBits)
			ClearAbove(Base()[m_numInts - 1], m_numBits);
	}
	else
	{
		const int oldInts = m_numInts;
		// Cleared before the word count changes, so the old last word is still reached through the
		// old Base().
		if (resizeNumBits > m_numBits)
			ClearAbove(Base()[oldInts - 1], m_numBits);

		if (newInts == 0)
		{
			FreeInts();
			m_iBitStringStorage = 0;
		}
		else if (newInts == 1)
		{
			// Back to the inline word: keep the first heap word.
			const int first = m_pInt ? m_pInt[0] : m_iBitStringStorage;
			// Runs after the first word is read, since FreeInts nulls m_pInt.
			FreeInts();
			m_iBitStringStorage = first;
		}
		else
		{
			int *pNew;
			// Growing out of the inline word: the new block takes that word at index 0 and the
			// rest is zeroed below.
			if (oldInts == 1)
			{
				pNew = AllocInts(newInts);
				if (!pNew)
					return;
				pNew[0] = m_iBitStringStorage;
			}
			else
			{
				pNew = ReallocInts(newInts);
				// Returns with m_numInts and m_numBits unchanged.
				if (!pNew)
					return;
			}
			m_pInt = pNew;
			// Only the added words need zeroing; the last old one was already cleared above its
			// old end.
			if (newInts > oldInts)
				memset(pNew + oldInts, 0, static_cast<size_t>(newInts - oldInts) * sizeof(int));
		}
		m_numInts = newInts;
	}
	m_numBits = resizeNumBits;
}

bool CVariableBitStringBase::IsBitSet(int bitNum) const
{
	if (bitNum < 0 || bitNum >= m_numBits)
		return false;
	// Bit 37 is bit 37 & 31 = 5 of word 37 >> 5 = 1. The unsigned shift keeps bit 31 from
	// sign-extending.
	return (static_cast<uint32_t>(Base()[bitNum >> 5]) >> (bitNum & 31)) & 1u;
}

void CVariableBitStringBase::Set(int bitNum)
{
	if (bitNum < 0 || bitNum >= m_numBits)
		return;
	int &word = Base()[bitNum >> 5];
	word = static_cast<int>(static_cast<uint32_t>(word) | (1u << (bitNum & 31)));
}

void CVariableBitStringBase::Clear(int bitNum)
{
	if (bitNum < 0 || bitNum >= m_numBits)
		return;
	int &word = Base()[bitNum >> 5];
	word = static_cast<int>(static_cast<uint32_t>(word) & ~(1u << (bitNum & 31)));
}

void CVariableBitStringBase::ClearAll()
{
	// Base() is null when there are no words.
	if (m_numInts > 0 && Base())
		memset(Base(), 0, static_cast<size_t>(m_numInts) * sizeof(int));
}

void CVariableBitStringBase::SaveBitString(const int *pInts, int nInts, CUtlBuffer &buf)
{
	if (nInts <= 0)
		return;
	// Reserves space ahead only when the final size fits in an int; otherwise it goes straight to
	// the PutInt calls.
	if (nInts <= (INT_MAX - buf.TellPut()) / static_cast<int>(sizeof(int)))
		buf.EnsureCapacity(buf.TellPut() + nInts * static_cast<int>(sizeof(int)));
	for (int i = 0; i < nInts; ++i)
		buf.PutInt(pInts[i]);
}

void CVariableBitStringBase::LoadBitString(int *pInts, int nInts, CUtlBuffer &buf)
{
	// pInts must have room for nInts words.
	for (int i = 0; i < nInts; ++i)
		pInts[i] = buf.GetInt();
}

void CVariableBitStringBase::DebugPrintBitStringBits(const int *pInts, int nInts)
{
	for (int i = 0; i < nInts; ++i)
	{
		// Least significant bit first, matching bit order in the string, with no separator between
		// words.
		for (int bit = 0; bit < 32; ++bit)
			printf("%d", static_cast<int>((static_cast<uint32_t>(pInts[i]) >> bit) & 1u));
	}
	printf("\n");
}
