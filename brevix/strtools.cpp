/*
 * Bounded helpers for NUL-terminated byte strings: comparison, case-insensitive search, copying,
 * formatting, appending, splitting and trimming. Each takes an explicit limit and also stops at
 * the first NUL. Case-insensitive search goes through FindCaseless, which tries MatchesAt at every
 * position. V_SplitString2 builds on V_stristr and hands each piece to the caller as its own new[]
 * array.
 */
#include "brevix/strtools.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "brevix/utlvector.h"

namespace {
inline bool IsSpace(char c)
{
	// isspace needs EOF or an unsigned char value, so negative bytes are cast first.
	return isspace(static_cast<unsigned char>(c)) != 0;
}

inline int FoldLower(char c)
{
	return tolower(static_cast<unsigned char>(c));
}

inline int FoldUpperAscii(char c)
{
	const unsigned char u = static_cast<unsigned char>(c);
	// Only a to z are folded, unlike FoldLower, which follows the C locale.
	return (u >= 'a' && u <= 'z') ? u - ('a' - 'A') : u;
}

// Case-insensitive match of pSearch at p, looking at no more than nAvail bytes.
bool MatchesAt(const char *p, const char *pSearch, long nAvail)
{
	for (long i = 0; pSearch[i]; ++i)
	{
		// Fails once the pattern would pass nAvail or the end of p, so a match must fit wholly
		// within the limit.
		if (i >= nAvail || !p[i] || FoldLower(p[i]) != FoldLower(pSearch[i]))
			return false;
	}
	return true;
}

const char *FindCaseless(const char *pStr, const char *pSearch, long nLimit)
{
	// An empty pattern matches nothing here.
	if (!pStr || !pSearch || !*pStr || !*pSearch || nLimit <= 0)
		return nullptr;
	// Example: "AB" in "xab" with nLimit 2 tries i 0, which fails, and i 1, where only one byte is
	// available, so nothing is found.
	for (long i = 0; i < nLimit && pStr[i]; ++i)
	{
		if (MatchesAt(pStr + i, pSearch, nLimit - i))
			return pStr + i;
	}
	return nullptr;
}
}  // namespace

int V_strncmp(const char *s1, const char *s2, int count)
{
	for (int i = 0; i < count; ++i)
	{
		// Signed on purpose: this is the order the callers sort by.
		const signed char c1 = static_cast<signed char>(s1[i]);
		const signed char c2 = static_cast<signed char>(s2[i]);
		if (c1 != c2)
			return c1 < c2 ? -1 : 1;
		// A shared NUL ends both strings, so no byte past it is read.
		if (!c1)
			break;
	}
	return 0;
}

int V_strnicmp(const char *s1, const char *s2, int n)
{
	for (int i = 0; i < n; ++i)
	{
		const int c1 = FoldUpperAscii(s1[i]);
		const int c2 = FoldUpperAscii(s2[i]);
		if (c1 != c2)
			return c1 < c2 ? -1 : 1;
		if (!c1)
			break;
	}
	return 0;
}

const char *V_stristr(const char *pStr, const char *pSearch)
{
	// The limit is large enough that only the NUL ends the search.
	return FindCaseless(pStr, pSearch, 0x7FFFFFFFL);
}

char *V_stristr(char *pStr, const char *pSearch)
{
	return const_cast<char *>(V_stristr(static_cast<const char *>(pStr), pSearch));
}

const char *V_strnistr(const char *pStr, const char *pSearch, int n)
{
	return FindCaseless(pStr, pSearch, n);
}

char *V_strnistr(char *pStr, const char *pSearch, int n)
{
	return const_cast<char *>(V_strnistr(static_cast<const char *>(pStr), pSearch, n));
}

const char *V_strnchr(const char *pStr, char c, int n)
{
	if (!pStr)
		return nullptr;
	// Stops at the NUL, so a c of 0 is never found.
	for (int i = 0; i < n && pStr[i]; ++i)
	{
		if (pStr[i] == c)
			return pStr + i;
	}
	return nullptr;
}

void V_strncpy(char *pDest, const char *pSrc, int maxLen)
{
	if (!pDest || maxLen <= 0)
		return;
	int i = 0;
	if (pSrc)
	{
		// Leaves room for the terminator: maxLen 4 with "hello" gives "hel". A null source gives
		// an empty string.
		for (; i < maxLen - 1 && pSrc[i]; ++i)
			pDest[i] = pSrc[i];
	}
	pDest[i] = '\0';
}

int V_vsnprintfRet(char *pDest, int bufferLen, const char *pFormat, va_list params, bool *pbTruncated)
{
	if (!pDest || bufferLen <= 0)
	{
		if (pbTruncated)
			*pbTruncated = true;
		return -1;
	}
	// vsnprintf returns the length the whole text would have had, so 12 characters into bufferLen
	// 8 gives 12, counts as truncated and returns 7.
	const int len = vsnprintf(pDest, static_cast<size_t>(bufferLen), pFormat, params);
	const bool bTruncated = len < 0 || len >= bufferLen;
	if (pbTruncated)
		*pbTruncated = bTruncated;
	if (bTruncated)
	{
		// Terminated explicitly, which also covers a negative len.
		pDest[bufferLen - 1] = '\0';
		return bufferLen - 1;
	}
	return len;
}

int V_vsnprintf(char *pDest, int bufferLen, const char *pFormat, va_list params)
{
	return V_vsnprintfRet(pDest, bufferLen, pFormat, params, nullptr);
}

int V_snprintf(char *pDest, int bufferLen, const char *pFormat, ...)
{
	va_list params;
	va_start(params, pFormat);
	const int len = V_vsnprintfRet(pDest, bufferLen, pFormat, params, nullptr);
	va_end(params);
	return len;
}

char *V_strncat(char *pDest, const char *pSrc, int destBufferSize, int max_chars_to_copy)
{
	if (!pDest || !pSrc || destBufferSize <= 0)
		return pDest;
	// strnlen bounds the scan, so a dest with no NUL inside its buffer is detected rather than
	// read past.
	const size_t destLen = strnlen(pDest, static_cast<size_t>(destBufferSize));
	if (destLen >= static_cast<size_t>(destBufferSize))
		return pDest;  // not terminated within its buffer: leave it alone
	// Example: size 10 with "abc" leaves 10 - 1 - 3 = 6 bytes; max_chars_to_copy 2 lowers that to
	// 2.
	size_t room = static_cast<size_t>(destBufferSize) - 1 - destLen;
	if (max_chars_to_copy >= 0 && static_cast<size_t>(max_chars_to_copy) < room)
		room = static_cast<size_t>(max_chars_to_copy);
	size_t i = 0;
	for (; i < room && pSrc[i]; ++i)
		pDest[destLen + i] = pSrc[i];
	pDest[destLen + i] = '\0';
	return pDest;
}

namespace {
void AddPiece(CUtlVector<char *, CUtlMemory<char *>> &outStrings, const char *pStart, size_t len)
{
	// A failed allocation drops the piece instead of throwing.
	char *pPiece = new (std::nothrow) char[len + 1];
	if (!pPiece)
		return;
	memcpy(pPiece, pStart, len);
	pPiece[len] = '\0';
	// A negative index is taken as failure, and the piece is freed because the vector does not
	// hold it.
	if (outStrings.AddToTail(pPiece) < 0)
		delete[] pPiece;
}
}  // namespace

void V_SplitString2(const char *pString, const char **pSeparators, int nSeparators,
	CUtlVector<char *, CUtlMemory<char *>> &outStrings, bool bIncludeEmptyStrings)
{
	// Starts from an empty list on every call, so a null string yields no pieces.
	outStrings.Purge();
	if (!pString)
		return;

	const char *pCur = pString;
	for (;;)
	{
		const char *pFirst = nullptr;
		size_t firstLen = 0;
		for (int i = 0; i < nSeparators; ++i)
		{
			// Each separator is searched again from pCur on every round; a null entry is skipped.
			const char *pHit = pSeparators[i] ? V_stristr(pCur, pSeparators[i]) : nullptr;
			// Strictly earlier only: on a tie the separator listed first wins.
			if (pHit && (!pFirst || pHit < pFirst))
			{
				pFirst = pHit;
				firstLen = strlen(pSeparators[i]);
			}
		}
		if (!pFirst)
			break;
		// A separator at the start or right after another gives an empty piece only with
		// bIncludeEmptyStrings: "a,,b" split at "," gives "a" and "b", or "a", "" and "b".
		if (pFirst > pCur || bIncludeEmptyStrings)
			AddPiece(outStrings, pCur, static_cast<size_t>(pFirst - pCur));
		pCur = pFirst + firstLen;
	}
	// The text after the last separator is kept only when it is not empty, whatever
	// bIncludeEmptyStrings says.
	if (*pCur)
		AddPiece(outStrings, pCur, strlen(pCur));
}

void V_SplitString(const char *pString, const char *pSeparator, CUtlVector<char *, CUtlMemory<char *>> &outStrings,
	bool bIncludeEmptyStrings)
{
	V_SplitString2(pString, &pSeparator, 1, outStrings, bIncludeEmptyStrings);
}

void V_StripTrailingWhitespaceASCII(char *pch)
{
	if (!pch)
		return;
	size_t len = strlen(pch);
	while (len > 0 && IsSpace(pch[len - 1]))
		--len;
	pch[len] = '\0';
}

int V_StrTrim(char *pStr)
{
	if (!pStr)
		return 0;
	const char *pStart = pStr;
	while (*pStart && IsSpace(*pStart))
		++pStart;
	size_t len = strlen(pStart);
	while (len > 0 && IsSpace(pStart[len - 1]))
		--len;
	// memmove, because the kept text overlaps the place it moves to.
	memmove(pStr, pStart, len);
	pStr[len] = '\0';
	return static_cast<int>(len);
}
