// Bounded tools on NUL-terminated byte strings. Character classes and case
// folding look at bytes as unsigned char, so text beyond ASCII is never
// mistaken for a letter or a space.
#pragma once

#include <cstdarg>

template <class T, class A>
class CUtlVector;
template <class T>
class CUtlMemory;

// Signed byte comparison of at most count bytes, stopping after a NUL: -1, 0 or 1.
int V_strncmp(const char *s1, const char *s2, int count);
// ASCII letters folded to upper case; n <= 0 gives 0.
int V_strnicmp(const char *s1, const char *s2, int n);

const char *V_stristr(const char *pStr, const char *pSearch);
char *V_stristr(char *pStr, const char *pSearch);
// The match must end within the first n bytes of pStr.
const char *V_strnistr(const char *pStr, const char *pSearch, int n);
char *V_strnistr(char *pStr, const char *pSearch, int n);
const char *V_strnchr(const char *pStr, char c, int n);

// Copies at most maxLen - 1 bytes and always terminates; maxLen <= 0 writes nothing.
void V_strncpy(char *pDest, const char *pSrc, int maxLen);

// Returns the length written; on truncation or a formatting error the text ends
// at bufferLen - 1 and that is returned. A buffer of 0 bytes gets nothing and -1.
int V_snprintf(char *pDest, int bufferLen, const char *pFormat, ...) __attribute__((format(printf, 3, 4)));
int V_vsnprintf(char *pDest, int bufferLen, const char *pFormat, va_list params);
int V_vsnprintfRet(char *pDest, int bufferLen, const char *pFormat, va_list params, bool *pbTruncated);

// Appends at most max_chars_to_copy bytes (negative = all), never past destBufferSize - 1.
char *V_strncat(char *pDest, const char *pSrc, int destBufferSize, int max_chars_to_copy = -1);

// Splits at the earliest case-insensitive occurrence of any separator. Each piece
// is a new[] array that the caller frees (PurgeAndDeleteElementsArray).
void V_SplitString2(const char *pString, const char **pSeparators, int nSeparators,
	CUtlVector<char *, CUtlMemory<char *>> &outStrings, bool bIncludeEmptyStrings = false);
void V_SplitString(const char *pString, const char *pSeparator, CUtlVector<char *, CUtlMemory<char *>> &outStrings,
	bool bIncludeEmptyStrings = false);

void V_StripTrailingWhitespaceASCII(char *pch);
// Removes leading and trailing white space in place; returns the new length.
int V_StrTrim(char *pStr);
