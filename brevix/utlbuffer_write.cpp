// Writing: bytes, characters, strings, delimited strings and numbers, in binary or as text.
#include "brevix/utlbuffer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "brevix/strtools.h"

// Writes the bytes of value at m_Put, reversed from their in-memory order when the buffer is
// flagged big-endian; nothing is written if CheckPut refuses the space.
template <typename T>
void CUtlBuffer::PutTypeBin(T value)
{
	if (!CheckPut(static_cast<int>(sizeof(T))))
		return;
	unsigned char bytes[sizeof(T)];
	memcpy(bytes, &value, sizeof(T));
	if (IsBigEndian())
		std::reverse(bytes, bytes + sizeof(T));
	memcpy(m_Memory.Base() + m_Put, bytes, sizeof(T));
	m_Put += static_cast<int>(sizeof(T));
	AddNullTermination();
}

// True only in text mode when the last byte written is '\n'; the bound check keeps the read inside
// the block.
bool CUtlBuffer::WasLastCharacterCR() const
{
	if (!IsText() || m_Put <= 0 || m_Put > m_Memory.NumAllocated())
		return false;
	return m_Memory[m_Put - 1] == '\n';
}

// One byte with no indentation, for callers that handle tabs themselves.
void CUtlBuffer::PutRawChar(char c)
{
	if (!CheckPut(1))
		return;
	m_Memory[m_Put++] = static_cast<unsigned char>(c);
	AddNullTermination();
}

void CUtlBuffer::PutTabs()
{
	const int nTabs = (m_Flags & AUTO_TABS_DISABLED) ? 0 : m_nTab;
	for (int i = 0; i < nTabs; ++i)
		PutRawChar('\t');
}

void CUtlBuffer::Put(const void *pMem, int size)
{
	// All or nothing: a null source, a non-positive size or refused space writes nothing.
	if (!pMem || size <= 0 || !CheckPut(size))
		return;
	memcpy(m_Memory.Base() + m_Put, pMem, static_cast<size_t>(size));
	m_Put += size;
	AddNullTermination();
}

void CUtlBuffer::PutChar(char c)
{
	// Indentation is added lazily: a line's tabs go in only when its first character arrives, so a
	// final newline never leaves dangling tabs.
	if (WasLastCharacterCR())
		PutTabs();
	PutRawChar(c);
}

void CUtlBuffer::PutString(const char *pString)
{
	if (!IsText())
	{
		// Binary strings carry their NUL; a null string is just the NUL.
		if (pString)
			Put(pString, static_cast<int>(strlen(pString)) + 1);
		else
			PutRawChar('\0');
		return;
	}
	// In text mode a null string writes nothing, and no NUL is written.
	if (!pString)
		return;

	const bool bTabs = !(m_Flags & AUTO_TABS_DISABLED) && m_nTab > 0;
	if (bTabs)
	{
		if (WasLastCharacterCR())
			PutTabs();
		// Each embedded newline is written, then the next line's tabs, unless the newline ends the
		// string. Example: m_nTab 1 and "a\nb\n" right after a newline give "\ta\n\tb\n".
		for (const char *pEndl = strchr(pString, '\n'); pEndl; pEndl = strchr(pString, '\n'))
		{
			Put(pString, static_cast<int>(pEndl - pString) + 1);
			pString = pEndl + 1;
			if (!*pString)
				return;
			PutTabs();
		}
	}
	const size_t len = strlen(pString);
	if (len)
		Put(pString, static_cast<int>(len));
}

void CUtlBuffer::PutStringWithoutNull(const char *pString)
{
	if (pString)
		Put(pString, static_cast<int>(strlen(pString)));
}

void CUtlBuffer::VaPrintf(const char *pFmt, va_list list)
{
	char temp[2048];
	V_vsnprintf(temp, sizeof(temp), pFmt, list);
	// Through PutString, formatted text is indented in text mode and carries its NUL in binary
	// mode.
	PutString(temp);
}

void CUtlBuffer::Printf(const char *pFmt, ...)
{
	va_list args;
	va_start(args, pFmt);
	VaPrintf(pFmt, args);
	va_end(args);
}

void CUtlBuffer::PutDelimitedChar(CUtlCharConversion *pConv, char c)
{
	if (!IsText() || !pConv)
	{
		PutChar(c);
		return;
	}
	// Characters with a conversion string go out as the escape character followed by that string;
	// all others go out unchanged.
	const char *pEscape = pConv->GetConversionString(c);
	if (!pEscape)
	{
		PutChar(c);
		return;
	}
	PutChar(pConv->GetEscapeChar());
	Put(pEscape, pConv->GetConversionLength(c));
}

void CUtlBuffer::PutDelimitedString(CUtlCharConversion *pConv, const char *pString)
{
	if (!IsText() || !pConv)
	{
		PutString(pString);
		return;
	}
	if (WasLastCharacterCR())
		PutTabs();
	// Put adds no indentation, so tabs are checked before each delimiter; a null string gives just
	// the two delimiters.
	Put(pConv->GetDelimiter(), pConv->GetDelimiterLength());
	for (const char *p = pString ? pString : ""; *p; ++p)
		PutDelimitedChar(pConv, *p);
	if (WasLastCharacterCR())
		PutTabs();
	Put(pConv->GetDelimiter(), pConv->GetDelimiterLength());
}

// Binary mode writes raw bytes; text mode writes 0 to 9 as one digit and formats anything else, so
// -3 goes through Printf.
void CUtlBuffer::PutNumberSlow(uint8_t ub)
{
	if (!IsText())
		PutTypeBin(ub);
	else if (ub <= 9)
		PutChar(static_cast<char>('0' + ub));
	else
		Printf("%i", static_cast<int>(ub));
}

void CUtlBuffer::PutNumberSlow(short s)
{
	if (!IsText())
		PutTypeBin(s);
	else if (s >= 0 && s <= 9)
		PutChar(static_cast<char>('0' + s));
	else
		Printf("%i", static_cast<int>(s));
}

void CUtlBuffer::PutNumberSlow(unsigned short us)
{
	if (!IsText())
		PutTypeBin(us);
	else if (us <= 9)
		PutChar(static_cast<char>('0' + us));
	else
		Printf("%i", static_cast<int>(us));
}

void CUtlBuffer::PutNumberSlow(int i)
{
	if (!IsText())
		PutTypeBin(i);
	else if (i >= 0 && i <= 9)
		PutChar(static_cast<char>('0' + i));
	else
		Printf("%i", i);
}

void CUtlBuffer::PutNumberSlow(unsigned int u)
{
	if (!IsText())
		PutTypeBin(u);
	else if (u <= 9)
		PutChar(static_cast<char>('0' + u));
	else
		Printf("%u", u);
}

void CUtlBuffer::PutNumberSlow(int64_t i)
{
	if (!IsText())
		PutTypeBin(i);
	else if (i >= 0 && i <= 9)
		PutChar(static_cast<char>('0' + i));
	else
		Printf("%lli", static_cast<long long>(i));
}

void CUtlBuffer::PutNumberSlow(uint64_t i)
{
	if (!IsText())
		PutTypeBin(i);
	else if (i <= 9)
		PutChar(static_cast<char>('0' + i));
	else
		Printf("%llu", static_cast<unsigned long long>(i));
}

// 1.0 is written as "1"; other values get 18 significant digits, enough for a float or double to
// read back unchanged, and %g drops trailing zeros, so 0.5 becomes "0.5".
void CUtlBuffer::PutNumberSlow(float f)
{
	if (!IsText())
		PutTypeBin(f);
	else if (f == 1.0f)
		PutChar('1');
	else
		Printf("%.18g", static_cast<double>(f));
}

void CUtlBuffer::PutNumberSlow(double d)
{
	if (!IsText())
		PutTypeBin(d);
	else if (d == 1.0)
		PutChar('1');
	else
		Printf("%.18g", d);
}
