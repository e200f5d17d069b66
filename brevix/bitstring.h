// A bit string of any length. Up to 32 bits live inline; longer strings keep
// their 32-bit words in a heap block. Bit i is bit i % 32 of word i / 32.
#pragma once

#include <cstdint>

class CUtlBuffer;

// Entry 0 is 0; entry r keeps, complemented, the low r bits of a word.
extern const uint32_t g_BitStringEndMasks[32];

class CVariableBitStringBase
{
public:
	CVariableBitStringBase();
	explicit CVariableBitStringBase(int numBits);
	CVariableBitStringBase(const CVariableBitStringBase &from);
	CVariableBitStringBase &operator=(const CVariableBitStringBase &from);
	~CVariableBitStringBase();

	// Grows or shrinks the string; added bits read 0. When the heap refuses
	// a larger block the string keeps its old length.
	void Resize(int resizeNumBits);

	int GetNumBits() const { return m_numBits; }
	int GetNumInts() const { return m_numInts; }

	// Indices outside the string read 0 and are not written.
	bool IsBitSet(int bitNum) const;
	void Set(int bitNum);
	void Clear(int bitNum);
	void ClearAll();

	int *Base() { return m_numInts == 1 ? &m_iBitStringStorage : m_pInt; }
	const int *Base() const { return m_numInts == 1 ? &m_iBitStringStorage : m_pInt; }

	void ValidateOperand(const CVariableBitStringBase &) const {}

	static void SaveBitString(const int *pInts, int nInts, CUtlBuffer &buf);
	static void LoadBitString(int *pInts, int nInts, CUtlBuffer &buf);
	static void DebugPrintBitStringBits(const int *pInts, int nInts);

protected:
	// Storage of the words; they do not touch m_numInts.
	int *AllocInts(int numInts);
	int *ReallocInts(int numInts);
	void FreeInts();

	int m_numBits;
	int m_numInts;
	int m_iBitStringStorage;
	int *m_pInt;
};
