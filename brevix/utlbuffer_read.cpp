// Reading: bytes, characters, white space, strings, lines, delimited strings and numbers.
#include "brevix/utlbuffer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "brevix/strtools.h"
#include "brevix/utlbuffer_chars.h"

using brevix_detail::IsSpaceByte;

// Readers bound themselves through CheckGet or stop at DataEnd, so no read passes the written
// data; running out sets GET_OVERFLOW, after which they yield zeros, empty strings or false.
// Binary reads copy the raw bytes, reversed for big-endian buffers, while text reads skip white
// space by IsSpaceByte and decode delimited strings through a CUtlCharConversion. Number getters
// that leave the inline fast path land in GetNumberSlow, which reads bytes in binary mode or calls
// ScanNumber in text mode.
template <typename T>
T CUtlBuffer::GetTypeBin()
{
	if (!CheckGet(static_cast<int>(sizeof(T))))
		return T(0);
	unsigned char bytes[sizeof(T)];
	memcpy(bytes, m_Memory.Base() + m_Get, sizeof(T));
	if (IsBigEndian())
		std::reverse(bytes, bytes + sizeof(T));
	T value;
	memcpy(&value, bytes, sizeof(T));
	m_Get += static_cast<int>(sizeof(T));
	return value;
}

void CUtlBuffer::Get(void *pMem, int size)
{
	// A null target or a non-positive size reads nothing and sets no error.
	if (!pMem || size <= 0)
		return;
	if (!CheckGet(size))
	{
		// On failure the target is zero-filled and get stays put.
		memset(pMem, 0, static_cast<size_t>(size));
		return;
	}
	memcpy(pMem, m_Memory.Base() + m_Get, static_cast<size_t>(size));
	m_Get += size;
}

int CUtlBuffer::GetUpTo(void *pMem, int nSize)
{
	if (!pMem || nSize <= 0 || (m_Error & GET_OVERFLOW))
		return 0;
	// nSize shrinks to what is left: 10 bytes left and 64 asked copies 10; none left returns 0
	// without an error.
	if (!CheckArbitraryPeekGet(0, nSize) || nSize <= 0)
		return 0;
	memcpy(pMem, m_Memory.Base() + m_Get, static_cast<size_t>(nSize));
	m_Get += nSize;
	return nSize;
}

char CUtlBuffer::GetChar()
{
	return GetTypeBin<char>();
}

void CUtlBuffer::EatWhiteSpace()
{
	if (!IsText() || (m_Error & GET_OVERFLOW))
		return;
	// Running into the end here is a read past it, as for any other reader.
	while (CheckGet(1))
	{
		if (!IsSpaceByte(ByteAt(m_Get)))
			break;
		++m_Get;
	}
}

bool CUtlBuffer::EatWhiteSpaceNoOverflow()
{
	if (!IsText() || (m_Error & GET_OVERFLOW))
		return false;
	// Stops at the data end without an error; true when a non-space byte follows.
	const int nEnd = DataEnd();
	while (m_Get < nEnd && IsSpaceByte(ByteAt(m_Get)))
		++m_Get;
	return m_Get < nEnd;
}

bool CUtlBuffer::EatCPPComment()
{
	if (!IsText() || (m_Error & GET_OVERFLOW))
		return false;
	const int nEnd = DataEnd();
	// Both slashes are needed; the comment is skipped through its newline, or to the end of the
	// data.
	if (m_Get + 2 > nEnd || ByteAt(m_Get) != '/' || ByteAt(m_Get + 1) != '/')
		return false;
	m_Get += 2;
	while (m_Get < nEnd)
	{
		if (ByteAt(m_Get++) == '\n')
			break;
	}
	return true;
}

int CUtlBuffer::PeekStringLength()
{
	if (m_Error & GET_OVERFLOW)
		return 0;
	const int nEnd = DataEnd();
	int nPos = m_Get;
	if (IsText())
	{
		while (nPos < nEnd && IsSpaceByte(ByteAt(nPos)))
			++nPos;
	}
	// Only white space left gives 0.
	if (nPos >= nEnd)
		return 0;
	const int nStart = nPos;
	while (nPos < nEnd)
	{
		const unsigned char c = ByteAt(nPos);
		if (!c || (IsText() && IsSpaceByte(c)))
			break;
		++nPos;
	}
	// The +1 counts a NUL: in text mode, "  abc def" gives 4.
	return nPos - nStart + 1;
}

bool CUtlBuffer::GetString(char *pString, int nMaxChars)
{
	if (!pString || nMaxChars <= 0)
		return false;
	pString[0] = '\0';
	if (m_Error & GET_OVERFLOW)
		return false;

	if (IsText())
		EatWhiteSpace();
	const int nLen = PeekStringLength();
	// In text mode 1 is an empty token; in binary mode 0 means the end of the data, while 1 is an
	// empty string whose NUL follows.
	if (IsText() ? nLen <= 1 : nLen == 0)
	{
		m_Error |= GET_OVERFLOW;
		return false;
	}

	const int nChars = nLen - 1;
	// For token "abcdef" and nMaxChars 4, "abc" is stored, 3 bytes are skipped and false is
	// returned.
	const int nCopy = std::min(nChars, nMaxChars - 1);
	Get(pString, nCopy);
	pString[nCopy] = '\0';
	// The rest of a token that did not fit is skipped.
	m_Get += nChars - nCopy;
	// A binary string without a NUL before the end fails here and sets GET_OVERFLOW.
	if (!IsText())
		GetChar();  // the NUL
	return nCopy == nChars && !(m_Error & GET_OVERFLOW);
}

const char *CUtlBuffer::GetStringFast()
{
	if (IsText() || (m_Error & GET_OVERFLOW))
		return "";
	const int nEnd = DataEnd();
	const unsigned char *pBase = m_Memory.Base();
	// The search stops at the data end; no NUL before it is an error.
	const void *pNul = m_Get < nEnd ? memchr(pBase + m_Get, 0, static_cast<size_t>(nEnd - m_Get)) : nullptr;
	if (!pNul)
	{
		m_Error |= GET_OVERFLOW;
		return "";
	}
	const char *pString = reinterpret_cast<const char *>(pBase + m_Get);
	// Get moves past the NUL; the returned pointer points into the buffer's own memory.
	m_Get = static_cast<int>(static_cast<const unsigned char *>(pNul) - pBase) + 1;
	return pString;
}

void CUtlBuffer::GetLine(char *pString, int nMaxChars)
{
	if (!pString || nMaxChars <= 0)
		return;
	pString[0] = '\0';
	if (!IsText() || (m_Error & GET_OVERFLOW))
		return;
	// This skips blank lines too, and sets GET_OVERFLOW when only white space remains, which
	// yields an empty line.
	EatWhiteSpace();
	if (m_Error & GET_OVERFLOW)
		return;

	const int nEnd = DataEnd();
	int n = 0;
	while (m_Get < nEnd)
	{
		const char c = static_cast<char>(ByteAt(m_Get++));
		if (c == '\n' || c == '\0')
			break;
		if (c == '\r')
			continue;
		// CRs are dropped anywhere; extra characters are consumed unstored: nMaxChars 4 on
		// "abcdef\n" gives "abc" with get past the LF.
		if (n < nMaxChars - 1)
			pString[n++] = c;
	}
	pString[n] = '\0';
}

bool CUtlBuffer::PeekDelimiter(CUtlCharConversion *pConv, int nOffset) const
{
	const int nLen = pConv->GetDelimiterLength();
	// A delimiter running past the data end does not match.
	if (static_cast<int64_t>(m_Get) + nOffset + nLen > DataEnd())
		return false;
	return !memcmp(m_Memory.Base() + m_Get + nOffset, pConv->GetDelimiter(), static_cast<size_t>(nLen));
}

char CUtlBuffer::GetDelimitedCharInternal(CUtlCharConversion *pConv)
{
	const char c = GetChar();
	if (c != pConv->GetEscapeChar() || (m_Error & GET_OVERFLOW))
		return c;

	// The window is the longest escape text, capped at 255 so it and a NUL fit in escape, then
	// clamped to the bytes left.
	int nLength = std::min(pConv->MaxConversionLength(), 255);
	if (!CheckArbitraryPeekGet(0, nLength))
		return c;
	char escape[256];
	memcpy(escape, m_Memory.Base() + m_Get, static_cast<size_t>(nLength));
	escape[nLength] = '\0';
	int nFound = 0;
	const char converted = pConv->FindConversion(escape, &nFound);
	if (nFound <= 0)
		return c;  // no escape after all: the escape character stands for itself
	// Only the escape text is consumed: a backslash then n gives '\n' and get moves one more byte.
	m_Get += nFound;
	return converted;
}

char CUtlBuffer::GetDelimitedChar(CUtlCharConversion *pConv)
{
	if (!IsText() || !pConv)
		return GetChar();
	return GetDelimitedCharInternal(pConv);
}

void CUtlBuffer::GetDelimitedString(CUtlCharConversion *pConv, char *pString, int nMaxChars)
{
	if (!pString || nMaxChars < 0)
		return;
	if (!IsText() || !pConv)
	{
		// Binary mode or no conversion falls back to GetString, with 0 meaning INT_MAX.
		GetString(pString, nMaxChars ? nMaxChars : INT_MAX);
		return;
	}
	pString[0] = '\0';
	if (m_Error & GET_OVERFLOW)
		return;

	EatWhiteSpaceNoOverflow();
	// Without an opening delimiter the string stays empty and get stays past the white space.
	if (!PeekDelimiter(pConv, 0))
		return;
	m_Get += pConv->GetDelimiterLength();

	int nRead = 0;
	// An unterminated string runs into the end, leaving GET_OVERFLOW set but keeping the stored
	// text.
	while (!(m_Error & GET_OVERFLOW))
	{
		if (PeekDelimiter(pConv, 0))
		{
			m_Get += pConv->GetDelimiterLength();
			break;
		}
		const char c = GetDelimitedCharInternal(pConv);
		if (m_Error & GET_OVERFLOW)
			break;
		// Characters beyond the limit are consumed but dropped.
		if (nMaxChars == 0 || nRead < nMaxChars - 1)
			pString[nRead++] = c;
	}
	pString[nRead] = '\0';
}

int CUtlBuffer::PeekDelimitedStringLength(CUtlCharConversion *pConv, bool bActualSize)
{
	if (!IsText() || !pConv)
		return PeekStringLength();
	if (m_Error & GET_OVERFLOW)
		return 0;

	const int nEnd = DataEnd();
	int nOffset = 0;
	while (m_Get + nOffset < nEnd && IsSpaceByte(ByteAt(m_Get + nOffset)))
		++nOffset;
	if (!PeekDelimiter(pConv, nOffset))
		return 0;
	nOffset += pConv->GetDelimiterLength();

	int nLen = 1;  // the NUL
	while (m_Get + nOffset < nEnd && !PeekDelimiter(pConv, nOffset))
	{
		const char c = static_cast<char>(ByteAt(m_Get + nOffset));
		++nOffset;
		++nLen;
		// An escape counts as one stored character; with bActualSize false its escape text counts
		// too, so a, backslash n, b gives 4, or 5 in the raw count.
		if (c != pConv->GetEscapeChar())
			continue;
		const int nAvail = std::min(std::min(pConv->MaxConversionLength(), 255), nEnd - m_Get - nOffset);
		char escape[256];
		memcpy(escape, m_Memory.Base() + m_Get + nOffset, static_cast<size_t>(std::max(nAvail, 0)));
		escape[std::max(nAvail, 0)] = '\0';
		int nFound = 0;
		pConv->FindConversion(escape, &nFound);
		nOffset += nFound;
		if (!bActualSize)
			nLen += nFound;
	}
	return nLen;
}

// A binary buffer reads the bytes; a text buffer scans the number as Scanned and narrows
// it to T, 0 when nothing could be read.
template <typename T, typename Scanned>
T CUtlBuffer::GetNumberScanned(int conversion)
{
	if (!IsText())
		return GetTypeBin<T>();
	Scanned value = 0;
	// Failure gives 0; narrowing wraps unsigned values, so 300 scanned for uint8_t becomes 44.
	return ScanNumber(conversion, &value) ? static_cast<T>(value) : T(0);
}

uint8_t CUtlBuffer::GetNumberSlow(uint8_t &) { return GetNumberScanned<uint8_t, unsigned>('u'); }

short CUtlBuffer::GetNumberSlow(short &) { return GetNumberScanned<short, int>('d'); }

unsigned short CUtlBuffer::GetNumberSlow(unsigned short &) { return GetNumberScanned<unsigned short, unsigned>('u'); }

int CUtlBuffer::GetNumberSlow(int &) { return GetNumberScanned<int, int>('d'); }

// This calls GetNumberScanned directly, so a binary buffer reads four bytes as GetTypeBin<int>.
int CUtlBuffer::GetIntHex() { return GetNumberScanned<int, unsigned>('x'); }

unsigned int CUtlBuffer::GetNumberSlow(unsigned int &) { return GetNumberScanned<unsigned int, unsigned>('u'); }

int64_t CUtlBuffer::GetNumberSlow(int64_t &) { return GetNumberScanned<int64_t, int64_t>('L'); }

uint64_t CUtlBuffer::GetNumberSlow(uint64_t &) { return GetNumberScanned<uint64_t, uint64_t>('U'); }

float CUtlBuffer::GetNumberSlow(float &) { return GetNumberScanned<float, float>('f'); }

double CUtlBuffer::GetNumberSlow(double &) { return GetNumberScanned<double, double>('D'); }
