/*
 * Keeps a C string in one malloc block, with a null pointer standing for the empty string. Most
 * changes build the whole new block first and only then hand it to TakeBlock, which frees the old
 * one, so a source pointing into the current text is still readable while being copied. Append,
 * Replace and AppendHex leave the old text in place when malloc fails. Lengths at or past
 * k_cchMaxString go to AssertStringTooLong, and failed formatting stores or appends the fixed
 * "!Out Of Memory!" text.
 */
#include "brevix/utlstring.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "brevix/strtools.h"

namespace {
// Written or appended by the formatting calls when they fail; its length, without the NUL, is what
// they then return.
const char k_szOutOfMemory[] = "!Out Of Memory!";
const size_t k_cchOutOfMemory = sizeof(k_szOutOfMemory) - 1;

char *CopyText(const char *pText, size_t len)
{
	if (len >= CUtlString::k_cchMaxString)
		CUtlString::AssertStringTooLong();
	// SIZE_MAX would make len + 1 wrap to zero.
	if (len == SIZE_MAX)
		return nullptr;
	char *p = static_cast<char *>(malloc(len + 1));
	if (!p)
		return nullptr;
	memcpy(p, pText, len);
	p[len] = '\0';
	return p;
}

const char *FindOccurrence(const char *pStr, const char *pTarget, bool bCaseless)
{
	return bCaseless ? V_stristr(pStr, pTarget) : strstr(pStr, pTarget);
}
}  // namespace

CUtlString::CUtlString(const char *pString) : m_pchString(nullptr)
{
	SetValue(pString);
}

CUtlString::CUtlString(const CUtlString &string) : m_pchString(nullptr)
{
	SetValue(string.m_pchString);
}

// The source is left null, so its destructor frees nothing.
CUtlString::CUtlString(CUtlString &&string) noexcept : m_pchString(string.m_pchString)
{
	string.m_pchString = nullptr;
}

CUtlString::~CUtlString()
{
	free(m_pchString);
}

CUtlString &CUtlString::operator=(const CUtlString &src)
{
	if (this != &src)
		SetValue(src.m_pchString);
	return *this;
}

CUtlString &CUtlString::operator=(CUtlString &&src) noexcept
{
	if (this != &src)
	{
		free(m_pchString);
		m_pchString = src.m_pchString;
		src.m_pchString = nullptr;
	}
	return *this;
}

CUtlString &CUtlString::operator=(const char *src)
{
	SetValue(src);
	return *this;
}

CUtlString &CUtlString::operator+=(const char *rhs)
{
	Append(rhs);
	return *this;
}

bool CUtlString::operator==(const CUtlString &src) const
{
	return strcmp(Get(), src.Get()) == 0;
}

bool CUtlString::operator==(const char *src) const
{
	// A null argument compares as the empty string.
	return strcmp(Get(), src ? src : "") == 0;
}

size_t CUtlString::Length() const
{
	return m_pchString ? strlen(m_pchString) : 0;
}

// pBlock must come from malloc, since it is later released with free; the old text is freed here,
// so callers finish reading it first.
void CUtlString::TakeBlock(char *pBlock)
{
	free(m_pchString);
	m_pchString = pBlock;
}

void CUtlString::SetValue(const char *pValue)
{
	if (pValue == m_pchString && pValue)
		return;
	// Null or empty input leaves the string null; if the copy cannot be allocated, the string also
	// ends up empty.
	if (!pValue || !*pValue)
	{
		TakeBlock(nullptr);
		return;
	}
	// Copy first: pValue may point into the block being replaced.
	TakeBlock(CopyText(pValue, strlen(pValue)));
}

void CUtlString::Clear()
{
	TakeBlock(nullptr);
}

void CUtlString::Append(const char *pchAddition)
{
	if (pchAddition)
		Append(pchAddition, strlen(pchAddition));
}

void CUtlString::Append(const char *pchAddition, size_t nChars)
{
	if (!pchAddition || !nChars)
		return;
	// Stops early at a NUL: Append("abc", 10) adds 3 bytes.
	nChars = strnlen(pchAddition, nChars);
	const size_t len = Length();
	if (len + nChars >= k_cchMaxString)
		AssertStringTooLong();
	// Keeps len + nChars + 1 from wrapping.
	if (nChars > SIZE_MAX - len - 1)
		return;
	char *p = static_cast<char *>(malloc(len + nChars + 1));
	if (!p)
		return;
	if (len)
		memcpy(p, m_pchString, len);
	memcpy(p + len, pchAddition, nChars);
	p[len + nChars] = '\0';
	TakeBlock(p);
}

size_t CUtlString::ReplaceInternal(const char *pstrTarget, const char *pstrReplacement, bool bCaseless)
{
	// An empty target is refused, since it would match at every position.
	if (IsEmpty() || !pstrTarget || !*pstrTarget)
		return 0;
	if (!pstrReplacement)
		pstrReplacement = "";

	const size_t targetLen = strlen(pstrTarget);
	const size_t replLen = strlen(pstrReplacement);

	size_t count = 0;
	// A first pass counts non-overlapping matches so the new size is exact: "aaaa" with target
	// "aa" counts 2, and replacement "b" gives 4 - 2*2 + 2*1 = 2, that is "bb".
	for (const char *p = FindOccurrence(m_pchString, pstrTarget, bCaseless); p;
		p = FindOccurrence(p + targetLen, pstrTarget, bCaseless))
		++count;
	if (!count)
		return 0;

	const size_t len = strlen(m_pchString);
	const uint64_t newLen = static_cast<uint64_t>(len) - static_cast<uint64_t>(count) * targetLen +
		static_cast<uint64_t>(count) * replLen;
	if (newLen >= k_cchMaxString)
		AssertStringTooLong();
	if (newLen >= SIZE_MAX)
		return 0;

	char *pNew = static_cast<char *>(malloc(static_cast<size_t>(newLen) + 1));
	if (!pNew)
		return 0;

	char *pOut = pNew;
	const char *pIn = m_pchString;
	// The second pass repeats the same searches, so it finds exactly the matches the size was made
	// for.
	for (const char *p = FindOccurrence(pIn, pstrTarget, bCaseless); p; p = FindOccurrence(pIn, pstrTarget, bCaseless))
	{
		memcpy(pOut, pIn, static_cast<size_t>(p - pIn));
		pOut += p - pIn;
		memcpy(pOut, pstrReplacement, replLen);
		pOut += replLen;
		pIn = p + targetLen;
	}
	const size_t tail = strlen(pIn);
	memcpy(pOut, pIn, tail + 1);

	TakeBlock(pNew);
	// Replacing everything with nothing leaves an empty block, dropped to keep the null-for-empty
	// rule.
	if (!*m_pchString)
		TakeBlock(nullptr);
	return count;
}

size_t CUtlString::Replace(const char *pstrTarget, const char *pstrReplacement)
{
	return ReplaceInternal(pstrTarget, pstrReplacement, false);
}

size_t CUtlString::ReplaceCaseless(const char *pstrTarget, const char *pstrReplacement)
{
	return ReplaceInternal(pstrTarget, pstrReplacement, true);
}

int CUtlString::IndexOf(const char *pstrTarget) const
{
	if (!pstrTarget)
		return -1;
	// Byte offset of the first case-sensitive match, or -1; an empty target gives 0.
	const char *p = strstr(Get(), pstrTarget);
	return p ? static_cast<int>(p - Get()) : -1;
}

bool CUtlString::BStartsWith(const char *pchString) const
{
	if (!pchString)
		return true;
	// A null prefix counts as a match, and so does an empty one, since strncmp then compares no
	// bytes.
	return strncmp(Get(), pchString, strlen(pchString)) == 0;
}

bool CUtlString::BStartsWithCaseless(const char *pchString) const
{
	if (!pchString || !*pchString)
		return true;
	const size_t len = strlen(pchString);
	if (len > Length())
		return false;
	return V_strnicmp(Get(), pchString, static_cast<int>(len)) == 0;
}

bool CUtlString::BEndsWith(const char *pchString) const
{
	if (!pchString || !*pchString)
		return true;
	const size_t len = strlen(pchString);
	const size_t ours = Length();
	if (len > ours)
		return false;
	// Example: "file.txt" ends with ".txt" by comparing 4 bytes from offset 4.
	return memcmp(Get() + ours - len, pchString, len) == 0;
}

bool CUtlString::BEndsWithCaseless(const char *pchString) const
{
	if (!pchString || !*pchString)
		return true;
	const size_t len = strlen(pchString);
	const size_t ours = Length();
	if (len > ours)
		return false;
	return V_strnicmp(Get() + ours - len, pchString, static_cast<int>(len)) == 0;
}

size_t CUtlString::RemoveWhitespace()
{
	if (!m_pchString)
		return 0;
	char *pOut = m_pchString;
	size_t removed = 0;
	// Compacts in place and returns how many bytes went: " a b " becomes "ab" and returns 3. An
	// all-space string is left as an empty but non-null block.
	for (const char *pIn = m_pchString; *pIn; ++pIn)
	{
		if (isspace(static_cast<unsigned char>(*pIn)))
			++removed;
		else
			*pOut++ = *pIn;
	}
	*pOut = '\0';
	return removed;
}

size_t CUtlString::TrimWhitespace()
{
	if (!m_pchString)
		return 0;
	return static_cast<size_t>(V_StrTrim(m_pchString));
}

size_t CUtlString::TrimTrailingWhitespace()
{
	if (!m_pchString)
		return 0;
	V_StripTrailingWhitespaceASCII(m_pchString);
	return strlen(m_pchString);
}

size_t CUtlString::FormatV(const char *pFormat, va_list args)
{
	// A va_list can be walked only once, so measuring uses a copy and the real pass the original.
	va_list measure;
	va_copy(measure, args);
	const int len = vsnprintf(nullptr, 0, pFormat, measure);
	va_end(measure);

	char *p = len >= 0 ? static_cast<char *>(malloc(static_cast<size_t>(len) + 1)) : nullptr;
	// The block is sized exactly; a second result differing from the measured length counts as
	// failure.
	if (p && vsnprintf(p, static_cast<size_t>(len) + 1, pFormat, args) == len)
	{
		TakeBlock(p);
		if (!len)
			TakeBlock(nullptr);
		return static_cast<size_t>(len);
	}
	free(p);
	SetValue(k_szOutOfMemory);
	return k_cchOutOfMemory;
}

size_t CUtlString::Format(const char *pFormat, ...)
{
	va_list args;
	va_start(args, pFormat);
	const size_t len = FormatV(pFormat, args);
	va_end(args);
	return len;
}

size_t CUtlString::VAppendFormat(const char *pFormat, va_list args)
{
	char scratch[4096];
	va_list first;
	va_copy(first, args);
	// Output that fits the 4096-byte scratch needs no heap block; a copy of args keeps the
	// original unread for the retry. Example: 5000 characters make len 5000, so a 5001-byte block
	// is formatted and appended.
	const int len = vsnprintf(scratch, sizeof(scratch), pFormat, first);
	va_end(first);

	if (len >= 0 && static_cast<size_t>(len) < sizeof(scratch))
	{
		Append(scratch, static_cast<size_t>(len));
		return static_cast<size_t>(len);
	}
	if (len > 0)
	{
		// Too long for the scratch text: format once more into a block of its own.
		char *p = static_cast<char *>(malloc(static_cast<size_t>(len) + 1));
		if (p && vsnprintf(p, static_cast<size_t>(len) + 1, pFormat, args) == len)
		{
			Append(p, static_cast<size_t>(len));
			free(p);
			return static_cast<size_t>(len);
		}
		free(p);
	}
	Append(k_szOutOfMemory, k_cchOutOfMemory);
	return k_cchOutOfMemory;
}

size_t CUtlString::AppendFormat(const char *pFormat, ...)
{
	va_list args;
	va_start(args, pFormat);
	const size_t len = VAppendFormat(pFormat, args);
	va_end(args);
	return len;
}

void CUtlString::AppendHex(const uint8_t *pbInput, size_t cubInput, bool bLowercase)
{
	if (!pbInput || !cubInput)
		return;
	const size_t len = Length();
	// Keeps the new length, two characters per input byte, within k_cchMaxString; a longer input
	// appends nothing.
	if (cubInput > (k_cchMaxString - len) / 2)
		return;
	const char *pDigits = bLowercase ? "0123456789abcdef" : "0123456789ABCDEF";
	char *p = static_cast<char *>(malloc(len + cubInput * 2 + 1));
	if (!p)
		return;
	if (len)
		memcpy(p, m_pchString, len);
	char *pOut = p + len;
	// High nibble first: 0xA7 gives "a7" or "A7".
	for (size_t i = 0; i < cubInput; ++i)
	{
		*pOut++ = pDigits[pbInput[i] >> 4];
		*pOut++ = pDigits[pbInput[i] & 0x0F];
	}
	*pOut = '\0';
	TakeBlock(p);
}

// Keeps at most unMaxChars characters and unMaxBytes bytes, never splitting a character; false
// only when a malformed sequence is met, which cuts the text at its start.
bool CUtlString::TruncateUTF8Internal(size_t unMaxChars, size_t unMaxBytes)
{
	if (IsEmpty())
		return false;
	if (unMaxChars == 0 || unMaxBytes == 0)
	{
		Clear();
		return true;
	}

	const unsigned char *pText = reinterpret_cast<const unsigned char *>(m_pchString);
	size_t pos = 0;
	size_t chars = 0;
	while (pText[pos])
	{
		const unsigned char lead = pText[pos];
		size_t seqLen;
		// A continuation byte or 0xFE/0xFF as lead gives length 0, which counts as malformed.
		if (lead < 0x80)
			seqLen = 1;
		else if ((lead & 0xE0) == 0xC0)
			seqLen = 2;
		else if ((lead & 0xF0) == 0xE0)
			seqLen = 3;
		else if ((lead & 0xF8) == 0xF0)
			seqLen = 4;
		else if ((lead & 0xFC) == 0xF8)
			seqLen = 5;
		else if ((lead & 0xFE) == 0xFC)
			seqLen = 6;
		else
			seqLen = 0;

		bool bValid = seqLen != 0;
		for (size_t i = 1; bValid && i < seqLen; ++i)
			bValid = (pText[pos + i] & 0xC0) == 0x80;  // a NUL fails here, so no read past the end
		if (!bValid)
		{
			m_pchString[pos] = '\0';
			return false;
		}

		// Never keep a character that would end past the byte limit.
		if (seqLen > unMaxBytes - pos)
			break;
		pos += seqLen;
		++chars;
		if (chars >= unMaxChars || pos >= unMaxBytes)
			break;
	}
	m_pchString[pos] = '\0';
	// When no character fits, the empty text is stored as null.
	if (!pos)
		Clear();
	return true;
}

void CUtlString::SecureZero()
{
	if (!m_pchString)
		return;
	// Writes go through a volatile pointer so the compiler keeps them; bytes up to the first NUL
	// are zeroed and the block stays allocated, now holding empty text.
	volatile char *p = m_pchString;
	while (*p)
		*p++ = '\0';
}
