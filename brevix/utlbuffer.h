// The read/write byte buffer: a put position for writing, a get position for
// reading, owned or borrowed memory, and a binary and a text mode. Errors are
// sticky: after a failed write every write fails, after a failed read every
// read fails, until one of the resets (SetExternalBuffer, SetReadOnlyBuffer,
// TakeOwnershipOfMemory, ReleaseToMemory, DetachAndClear, Clear).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "brevix/utlmemory.h"

// How text-mode strings are quoted and escaped.
class CUtlCharConversion
{
public:
	struct ConversionArray_t
	{
		char m_nActualChar;
		const char *m_pReplacementString;
	};

	CUtlCharConversion(char nEscapeChar, const char *pDelimiter, int nCount, const ConversionArray_t *pArray);
	virtual ~CUtlCharConversion() = default;

	char GetEscapeChar() const { return m_nEscapeChar; }
	const char *GetDelimiter() const { return m_pDelimiter; }
	int GetDelimiterLength() const { return m_nDelimiterLength; }
	// The escape text of a character, null when it has none.
	const char *GetConversionString(char c) const;
	int GetConversionLength(char c) const;
	int MaxConversionLength() const { return m_nMaxConversionLength; }

	// The character an escape text at pString stands for; *pLength = 0 when none.
	virtual char FindConversion(const char *pString, int *pLength);

protected:
	struct ConversionInfo_t
	{
		int m_nLength;
		const char *m_pReplacementString;
	};

	char m_nEscapeChar;
	const char *m_pDelimiter;
	int m_nDelimiterLength;
	int m_nCount;
	int m_nMaxConversionLength;
	char m_pList[256];
	ConversionInfo_t m_pReplacements[256];
};

// Backslash escapes, between double quotes.
class CUtlCStringConversion : public CUtlCharConversion
{
public:
	CUtlCStringConversion(char nEscapeChar, const char *pDelimiter, int nCount, const ConversionArray_t *pArray);
	char FindConversion(const char *pString, int *pLength) override;

private:
	char m_pConversion[256];  // first byte of an escape text -> its character
};

// Quotes without escapes.
class CUtlNoEscConversion : public CUtlCharConversion
{
public:
	CUtlNoEscConversion(char nEscapeChar, const char *pDelimiter, int nCount, const ConversionArray_t *pArray)
		: CUtlCharConversion(nEscapeChar, pDelimiter, nCount, pArray)
	{
	}
	char FindConversion(const char *pString, int *pLength) override;
};

CUtlCharConversion *GetCStringCharConversion();
CUtlCharConversion *GetNoEscCharConversion();

class CUtlBuffer
{
public:
	enum SeekType_t
	{
		SEEK_HEAD = 0,
		SEEK_CURRENT,
		SEEK_TAIL
	};

	enum BufferFlags_t
	{
		TEXT_BUFFER = 0x1,
		EXTERNAL_GROWABLE = 0x2,
		CONTAINS_CRLF = 0x4,
		READ_ONLY = 0x8,
		AUTO_TABS_DISABLED = 0x10,
		LITTLE_ENDIAN_BUFFER = 0x20,
		BIG_ENDIAN_BUFFER = 0x40,
	};

	enum
	{
		PUT_OVERFLOW = 0x1,
		GET_OVERFLOW = 0x2,
		MAX_ERROR_FLAG = GET_OVERFLOW,
	};

	// Called when a read or write does not fit; true when there is room now.
	typedef bool (CUtlBuffer::*UtlBufferOverflowFunc_t)(int nSize);

	CUtlBuffer(int growSize = 0, int initSize = 0, int nFlags = 0);
	CUtlBuffer(const void *pBuffer, int nSize, int nFlags = 0);
	virtual ~CUtlBuffer() = default;

	CUtlBuffer(const CUtlBuffer &) = delete;
	CUtlBuffer &operator=(const CUtlBuffer &) = delete;

	// Memory.
	void SetExternalBuffer(void *pMemory, int nSize, int nInitialPut, int nFlags = 0);
	void SetReadOnlyBuffer(const void *pMemory, int nSize);
	void SetBufferType(bool bIsText, bool bContainsCRLF);
	void SetOverflowFuncs(UtlBufferOverflowFunc_t getFunc, UtlBufferOverflowFunc_t putFunc);
	void EnsureCapacity(int num);
	void Swap(CUtlBuffer &buf);
	void TakeOwnershipOfMemory(CUtlMemory<unsigned char> &mem);
	void ReleaseToMemory(CUtlMemory<unsigned char> &mem, int *pPut);
	// The block now belongs to the caller (free it with UtlMemory_Free).
	void *DetachAndClear();
	void SecureZero();
	void Clear();
	void Purge();

	// Positions.
	void SeekGet(SeekType_t type, int offset);
	void SeekPut(SeekType_t type, int offset);
	int TellGet() const { return m_Get; }
	int TellPut() const { return m_Put; }
	int TellMaxPut() const { return m_nMaxPut; }
	int GetBytesRemaining() const { return m_nMaxPut > m_Get ? m_nMaxPut - m_Get : 0; }
	// The bytes at get + nOffset when nMaxSize of them are there, else null.
	const void *PeekGet(int nMaxSize, int nOffset = 0);

	const void *Base() const { return m_Memory.Base(); }
	void *Base() { return m_Memory.Base(); }
	int Size() const { return m_Memory.NumAllocated(); }

	// State.
	bool IsValid() const { return m_Error == 0; }
	unsigned char GetError() const { return m_Error; }
	bool IsText() const { return (m_Flags & TEXT_BUFFER) != 0; }
	bool ContainsCRLF() const { return IsText() && (m_Flags & CONTAINS_CRLF) != 0; }
	bool IsReadOnly() const { return (m_Flags & READ_ONLY) != 0; }
	bool IsExternallyAllocated() const { return m_Memory.IsExternallyAllocated(); }
	bool IsGrowable() const { return (m_Flags & EXTERNAL_GROWABLE) != 0 || !m_Memory.IsExternallyAllocated(); }
	bool IsBigEndian() const { return (m_Flags & BIG_ENDIAN_BUFFER) != 0 && (m_Flags & LITTLE_ENDIAN_BUFFER) == 0; }
	void SetBigEndian(bool bigEndian);
	unsigned char GetFlags() const { return m_Flags; }

	// Indentation of text output.
	void PushTab() { ++m_nTab; }
	void PopTab()
	{
		if (m_nTab)
			--m_nTab;
	}
	void EnableTabs(bool bEnable);

	// Writing.
	void Put(const void *pMem, int size);
	void PutChar(char c);
	void PutString(const char *pString);
	void PutStringWithoutNull(const char *pString);
	void Printf(const char *pFmt, ...) __attribute__((format(printf, 2, 3)));
	void VaPrintf(const char *pFmt, va_list list);
	void PutDelimitedChar(CUtlCharConversion *pConv, char c);
	void PutDelimitedString(CUtlCharConversion *pConv, const char *pString);

	// Numbers: the value's bytes in a binary buffer, text in a text buffer.
	void PutUint8(uint8_t ub) { PutNumber(ub); }
	void PutShort(short s) { PutNumber(s); }
	void PutInt16(short s) { PutNumber(s); }
	void PutUnsignedShort(unsigned short us) { PutNumber(us); }
	void PutInt(int i) { PutNumber(i); }
	void PutUnsignedInt(unsigned int u) { PutNumber(u); }
	void PutInt64(int64_t i) { PutNumber(i); }
	void PutUnsignedInt64(uint64_t i) { PutNumber(i); }
	void PutFloat(float f) { PutNumber(f); }
	void PutDouble(double d) { PutNumber(d); }

	// Reading.
	void Get(void *pMem, int size);
	int GetUpTo(void *pMem, int nSize);
	char GetChar();
	bool GetString(char *pString, int nMaxChars);
	const char *GetStringFast();
	void GetLine(char *pString, int nMaxChars);
	char GetDelimitedChar(CUtlCharConversion *pConv);
	// nMaxChars 0 means no limit: the caller vouches for the room.
	void GetDelimitedString(CUtlCharConversion *pConv, char *pString, int nMaxChars = 0);
	bool GetToken(const char *pToken);
	bool ParseToken(const char *pStartingDelim, const char *pEndingDelim, char *pString, int nMaxLen);
	// "%s" must carry a width ("%63s" stores at most 63 characters and a NUL).
	int Scanf(const char *pFmt, ...);
	int VaScanf(const char *pFmt, va_list list);
	void EatWhiteSpace();
	bool EatWhiteSpaceNoOverflow();
	bool EatCPPComment();
	int PeekStringLength();
	int PeekDelimitedStringLength(CUtlCharConversion *pConv, bool bActualSize = true);

	uint8_t GetUint8() { return GetNumber<uint8_t>(); }
	short GetShort() { return GetNumber<short>(); }
	short GetInt16() { return GetNumber<short>(); }
	unsigned short GetUnsignedShort() { return GetNumber<unsigned short>(); }
	int GetInt() { return GetNumber<int>(); }
	int GetIntHex();
	unsigned int GetUnsignedInt() { return GetNumber<unsigned int>(); }
	int64_t GetInt64() { return GetNumber<int64_t>(); }
	uint64_t GetUnsignedInt64() { return GetNumber<uint64_t>(); }
	float GetFloat() { return GetNumber<float>(); }
	double GetDouble() { return GetNumber<double>(); }

	bool ConvertCRLF(CUtlBuffer &outBuf);

protected:
	// The common case stays inline: a writable little-endian binary buffer
	// with the room, or the bytes, at hand. Anything else takes the long way.
	template <typename T>
	void PutNumber(T value)
	{
		if ((m_Flags & (TEXT_BUFFER | READ_ONLY | BIG_ENDIAN_BUFFER)) || (m_Error & PUT_OVERFLOW) ||
			m_Memory.IsReadOnly() || m_Put > m_Memory.NumAllocated() - static_cast<int>(sizeof(T)))
		{
			PutNumberSlow(value);
			return;
		}
		memcpy(m_Memory.Base() + m_Put, &value, sizeof(T));
		m_Put += static_cast<int>(sizeof(T));
		if (m_Put > m_nMaxPut)
			m_nMaxPut = m_Put;
	}
	template <typename T>
	T GetNumber()
	{
		T value;
		if ((m_Flags & (TEXT_BUFFER | BIG_ENDIAN_BUFFER)) || (m_Error & GET_OVERFLOW) ||
			m_Get > m_nMaxPut - static_cast<int>(sizeof(T)) ||
			m_Get > m_Memory.NumAllocated() - static_cast<int>(sizeof(T)))
			return GetNumberSlow(value);
		memcpy(&value, m_Memory.Base() + m_Get, sizeof(T));
		m_Get += static_cast<int>(sizeof(T));
		return value;
	}
	void PutNumberSlow(uint8_t ub);
	void PutNumberSlow(short s);
	void PutNumberSlow(unsigned short us);
	void PutNumberSlow(int i);
	void PutNumberSlow(unsigned int u);
	void PutNumberSlow(int64_t i);
	void PutNumberSlow(uint64_t i);
	void PutNumberSlow(float f);
	void PutNumberSlow(double d);
	// Text, swapped bytes and every failure; the argument only picks the type.
	uint8_t GetNumberSlow(uint8_t &);
	short GetNumberSlow(short &);
	unsigned short GetNumberSlow(unsigned short &);
	int GetNumberSlow(int &);
	unsigned int GetNumberSlow(unsigned int &);
	int64_t GetNumberSlow(int64_t &);
	uint64_t GetNumberSlow(uint64_t &);
	float GetNumberSlow(float &);
	double GetNumberSlow(double &);

	bool CheckPut(int size);
	bool CheckGet(int size);
	bool CheckPeekGet(int nOffset, int nSize);
	// Clamps nIncrement to what is left after nOffset; false when nothing is.
	bool CheckArbitraryPeekGet(int nOffset, int &nIncrement);
	void AddNullTermination();

	bool GetOverflow(int nSize);
	bool PutOverflow(int nSize);
	// Grows the memory until it holds nEnd bytes, taking ownership of external
	// growable memory first. False when it cannot.
	bool MakeRoom(int64_t nEnd);

	bool WasLastCharacterCR() const;
	void PutTabs();
	void PutRawChar(char c);
	bool PeekDelimiter(CUtlCharConversion *pConv, int nOffset) const;
	char GetDelimitedCharInternal(CUtlCharConversion *pConv);
	template <typename T>
	void PutTypeBin(T value);
	template <typename T>
	T GetTypeBin();
	// Text-mode number scanning: the digits at the get position, at most 128 bytes.
	bool ScanNumber(int conversion, void *pOut);
	template <typename T, typename Scanned>
	T GetNumberScanned(int conversion);
	// End of the readable bytes: the data's end, never past the allocation.
	int DataEnd() const;
	unsigned char ByteAt(int pos) const { return m_Memory[pos]; }

	CUtlMemory<unsigned char> m_Memory;
	int m_Get;
	int m_Put;
	int m_nMaxPut;
	uint16_t m_nTab;
	unsigned char m_Error;
	unsigned char m_Flags;
	UtlBufferOverflowFunc_t m_GetOverflowFunc;
	UtlBufferOverflowFunc_t m_PutOverflowFunc;
};
