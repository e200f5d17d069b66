// The text tokenizer and scanf over a text buffer.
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

// Searches forward from m_Get for pToken, comparing bytes case-insensitively, and on a match moves
// m_Get just past it; with no match m_Get stays put. Example: over "key = END;" the token "end"
// matches at offset 6 and leaves m_Get at 9. An empty pToken matches at once without moving.
bool CUtlBuffer::GetToken(const char *pToken)
{
	if (!pToken || (m_Error & GET_OVERFLOW))
		return false;
	const int nLen = static_cast<int>(strlen(pToken));
	const int nEnd = DataEnd();
	for (int nPos = m_Get; nPos + nLen <= nEnd; ++nPos)
	{
		int i = 0;
		while (i < nLen && tolower(ByteAt(nPos + i)) == tolower(static_cast<unsigned char>(pToken[i])))
			++i;
		if (i == nLen)
		{
			m_Get = nPos + nLen;
			return true;
		}
	}
	return false;
}

bool CUtlBuffer::ParseToken(const char *pStartingDelim, const char *pEndingDelim, char *pString, int nMaxLen)
{
	if (!pString || nMaxLen <= 0)
		return false;
	pString[0] = '\0';
	if (!IsText() || (m_Error & GET_OVERFLOW))
		return false;

	// Every failure below restores this position, so even the skipped leading white space is given
	// back.
	const int nSaved = m_Get;
	const int nEnd = DataEnd();
	EatWhiteSpaceNoOverflow();

	for (const char *p = pStartingDelim ? pStartingDelim : ""; *p; ++p)
	{
		// A white-space character in the starting delimiter matches any run of white space in the
		// data, including none.
		if (IsSpaceByte(static_cast<unsigned char>(*p)))
		{
			while (m_Get < nEnd && IsSpaceByte(ByteAt(m_Get)))
				++m_Get;
			continue;
		}
		if (m_Get >= nEnd || tolower(ByteAt(m_Get)) != tolower(static_cast<unsigned char>(*p)))
		{
			m_Get = nSaved;
			return false;
		}
		++m_Get;
	}

	const int nStart = m_Get;
	const char *pEnd = pEndingDelim ? pEndingDelim : "";
	// The ending delimiter may lie anywhere ahead, so the token holds any bytes but that
	// delimiter; an empty ending delimiter yields an empty token.
	if (!GetToken(pEnd))
	{
		m_Get = nSaved;
		return false;
	}
	// Trailing white space before the ending delimiter is trimmed, leading white space is kept.
	// Example: delimiters "(" and ")" over "(ab  )" copy "ab"; with nMaxLen 2 only "a" fits, yet
	// m_Get still ends past ")".
	int nStop = m_Get - static_cast<int>(strlen(pEnd));
	while (nStop > nStart && IsSpaceByte(ByteAt(nStop - 1)))
		--nStop;
	const int nCopy = std::min(nStop - nStart, nMaxLen - 1);
	memcpy(pString, m_Memory.Base() + nStart, static_cast<size_t>(nCopy));
	pString[nCopy] = '\0';
	return true;
}

bool CUtlBuffer::ScanNumber(int conversion, void *pOut)
{
	if (m_Error & GET_OVERFLOW)
		return false;
	if (!EatWhiteSpaceNoOverflow())
	{
		m_Error |= GET_OVERFLOW;  // nothing left to read
		return false;
	}

	// A number is read from at most the next 128 bytes.
	int nAvail = 128;
	// nAvail goes in as 128, and the copy uses whatever count the check leaves in it; the NUL
	// after the copy keeps the strto* parsers inside text, so a longer number is cut short.
	if (!CheckArbitraryPeekGet(0, nAvail))
		return false;
	char text[129];
	memcpy(text, m_Memory.Base() + m_Get, static_cast<size_t>(nAvail));
	text[nAvail] = '\0';

	char *pEnd = text;
	switch (conversion)
	{
	case 'd':
	{
		const long long v = strtoll(text, &pEnd, 10);
		*static_cast<int *>(pOut) = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
		break;
	}
	case 'u':
	case 'x':
	{
		// Base 16 for 'x', where strtoull also accepts a leading "0x", so "0x1F" stores 31;
		// anything above UINT_MAX stores UINT_MAX.
		const unsigned long long v = strtoull(text, &pEnd, conversion == 'x' ? 16 : 10);
		*static_cast<unsigned *>(pOut) = static_cast<unsigned>(std::min<unsigned long long>(UINT_MAX, v));
		break;
	}
	case 'L':
		*static_cast<int64_t *>(pOut) = strtoll(text, &pEnd, 10);
		break;
	case 'U':
		*static_cast<uint64_t *>(pOut) = strtoull(text, &pEnd, 10);
		break;
	case 'f':
		*static_cast<float *>(pOut) = strtof(text, &pEnd);
		break;
	case 'D':
		*static_cast<double *>(pOut) = strtod(text, &pEnd);
		break;
	default:
		return false;
	}
	// Nothing consumed means no number: false, with no byte past the skipped white space taken.
	if (pEnd == text)
		return false;
	m_Get += static_cast<int>(pEnd - text);
	return true;
}

// Returns how many conversions were stored, stopping at the first literal that does not match or
// conversion that fails. Example: "%d,%d" over "12,x" stores 12 and returns 1.
int CUtlBuffer::VaScanf(const char *pFmt, va_list list)
{
	if (!pFmt || !IsText() || (m_Error & GET_OVERFLOW))
		return 0;

	int nConverted = 0;
	const char *f = pFmt;
	while (*f)
	{
		const unsigned char fc = static_cast<unsigned char>(*f);
		if (IsSpaceByte(fc))
		{
			EatWhiteSpaceNoOverflow();
			++f;
			continue;
		}
		// Other format characters, and "%%" as one '%', must equal the next byte exactly, case
		// included.
		if (fc != '%' || f[1] == '%')
		{
			f += fc == '%' ? 2 : 1;
			if (!CheckGet(1) || ByteAt(m_Get) != fc)
				return nConverted;
			++m_Get;
			continue;
		}

		++f;
		int nWidth = 0;
		while (*f >= '0' && *f <= '9')
		{
			// The cap keeps both the next multiply by 10 and the nWidth + 1 below from overflowing
			// an int.
			nWidth = std::min(nWidth * 10 + (*f - '0'), INT_MAX / 10 - 1);
			++f;
		}
		const char conversion = *f;
		if (!conversion)
			return nConverted;
		++f;

		bool bOk = false;
		switch (conversion)
		{
		case 'c':
		{
			char *pOut = va_arg(list, char *);
			if (CheckGet(1))
			{
				*pOut = static_cast<char>(ByteAt(m_Get++));
				bOk = true;
			}
			break;
		}
		case 'd':
		// %i is read as decimal like %d, so "0x1F" reads as 0.
		case 'i':
			bOk = ScanNumber('d', va_arg(list, int *));
			break;
		case 'u':
			bOk = ScanNumber('u', va_arg(list, unsigned *));
			break;
		case 'x':
			bOk = ScanNumber('x', va_arg(list, unsigned *));
			break;
		case 'f':
			bOk = ScanNumber('f', va_arg(list, float *));
			break;
		case 's':
		{
			// Only with a width: the token comes from outside and the caller's
			// buffer has a size.
			char *pOut = va_arg(list, char *);
			if (nWidth > 0)
			{
				GetString(pOut, nWidth + 1);
				bOk = !(m_Error & GET_OVERFLOW);
			}
			break;
		}
		// Any other conversion, such as %g, ends the scan with nothing stored.
		default:
			break;
		}
		if (!bOk)
			return nConverted;
		++nConverted;
	}
	return nConverted;
}

int CUtlBuffer::Scanf(const char *pFmt, ...)
{
	va_list args;
	va_start(args, pFmt);
	const int n = VaScanf(pFmt, args);
	va_end(args);
	return n;
}
