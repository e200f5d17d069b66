// The escape tables that delimited strings are read and written with.
#include "brevix/utlbuffer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "brevix/strtools.h"

// CUtlCharConversion maps each character to its escape text in a 256-slot table indexed by the
// unsigned byte, and keeps the characters in first-seen order in m_pList for FindConversion's
// linear search from text back to character. CUtlCStringConversion adds a table keyed on the first
// byte of each escape text, so its lookup reads one byte, and CUtlNoEscConversion finds nothing.
// Two static instances, backslash escapes between double quotes and quotes without escapes, are
// handed out by the getters.
CUtlCharConversion::CUtlCharConversion(char nEscapeChar, const char *pDelimiter, int nCount, const ConversionArray_t *pArray)
	: m_nEscapeChar(nEscapeChar), m_pDelimiter(pDelimiter ? pDelimiter : ""),
	  m_nDelimiterLength(static_cast<int>(strlen(pDelimiter ? pDelimiter : ""))), m_nCount(0),
	  m_nMaxConversionLength(0)
{
	memset(m_pList, 0, sizeof(m_pList));
	memset(m_pReplacements, 0, sizeof(m_pReplacements));
	// The count is clamped to 0..256; pArray must hold at least that many entries.
	nCount = std::max(0, std::min(nCount, 256));
	for (int i = 0; i < nCount; ++i)
	{
		const char *pReplacement = pArray[i].m_pReplacementString ? pArray[i].m_pReplacementString : "";
		ConversionInfo_t &info = m_pReplacements[static_cast<unsigned char>(pArray[i].m_nActualChar)];
		// A repeated character keeps its first list slot, but the later entry's text replaces the
		// earlier one.
		if (!info.m_pReplacementString)
			m_pList[m_nCount++] = pArray[i].m_nActualChar;
		info.m_pReplacementString = pReplacement;
		info.m_nLength = static_cast<int>(strlen(pReplacement));
		// The longest escape text; readers size their peek window from it.
		m_nMaxConversionLength = std::max(m_nMaxConversionLength, info.m_nLength);
	}
}

const char *CUtlCharConversion::GetConversionString(char c) const
{
	return m_pReplacements[static_cast<unsigned char>(c)].m_pReplacementString;
}

int CUtlCharConversion::GetConversionLength(char c) const
{
	return m_pReplacements[static_cast<unsigned char>(c)].m_nLength;
}

char CUtlCharConversion::FindConversion(const char *pString, int *pLength)
{
	for (int i = 0; i < m_nCount; ++i)
	{
		const ConversionInfo_t &info = m_pReplacements[static_cast<unsigned char>(m_pList[i])];
		// Empty texts are skipped, since they would match anything; the first match in list order
		// wins.
		if (info.m_nLength > 0 && !strncmp(pString, info.m_pReplacementString, static_cast<size_t>(info.m_nLength)))
		{
			*pLength = info.m_nLength;
			return m_pList[i];
		}
	}
	*pLength = 0;
	// Length 0 with '\0' tells the caller there was no escape.
	return '\0';
}

CUtlCStringConversion::CUtlCStringConversion(
	char nEscapeChar, const char *pDelimiter, int nCount, const ConversionArray_t *pArray)
	: CUtlCharConversion(nEscapeChar, pDelimiter, nCount, pArray)
{
	memset(m_pConversion, 0, sizeof(m_pConversion));
	for (int i = 0; i < nCount; ++i)
	{
		if (pArray[i].m_pReplacementString && pArray[i].m_pReplacementString[0])
			m_pConversion[static_cast<unsigned char>(pArray[i].m_pReplacementString[0])] = pArray[i].m_nActualChar;
	}
}

char CUtlCStringConversion::FindConversion(const char *pString, int *pLength)
{
	// One byte decides: "n" gives '\n' with length 1.
	const char c = m_pConversion[static_cast<unsigned char>(pString[0])];
	*pLength = c ? 1 : 0;
	return c;
}

char CUtlNoEscConversion::FindConversion(const char *, int *pLength)
{
	*pLength = 0;
	return '\0';
}

namespace {
const CUtlCharConversion::ConversionArray_t s_pCStringConversionArray[] = {
	{'\n', "n"},
	{'\t', "t"},
	{'\v', "v"},
	{'\b', "b"},
	{'\r', "r"},
	{'\f', "f"},
	{'\a', "a"},
	{'\\', "\\"},
	{'?', "?"},
	{'\'', "\'"},
	{'"', "\""},
};

const CUtlCharConversion::ConversionArray_t s_pNoEscConversionArray[] = {
	{'\x7F', ""},
};

// The count 11 matches the entries in s_pCStringConversionArray.
CUtlCStringConversion s_StringCharConversion('\\', "\"", 11, s_pCStringConversionArray);
// Its FindConversion finds nothing, so on reading, the escape character always stands for itself.
CUtlNoEscConversion s_NoEscConversion('\x7F', "\"", 1, s_pNoEscConversionArray);

}  // namespace

CUtlCharConversion *GetCStringCharConversion()
{
	// A static object, so every caller shares the same instance.
	return &s_StringCharConversion;
}

CUtlCharConversion *GetNoEscCharConversion()
{
	return &s_NoEscConversion;
}
