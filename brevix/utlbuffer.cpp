#include "brevix/utlbuffer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "brevix/strtools.h"

// ---------------------------------------------------------------------------
// Character conversions

CUtlCharConversion::CUtlCharConversion(char nEscapeChar, const char *pDelimiter, int nCount, const ConversionArray_t *pArray)
	: m_nEscapeChar(nEscapeChar), m_pDelimiter(pDelimiter ? pDelimiter : ""),
	  m_nDelimiterLength(static_cast<int>(strlen(pDelimiter ? pDelimiter : ""))), m_nCount(0),
	  m_nMaxConversionLength(0)
{
	memset(m_pList, 0, sizeof(m_pList));
	memset(m_pReplacements, 0, sizeof(m_pReplacements));
	nCount = std::max(0, std::min(nCount, 256));
	for (int i = 0; i < nCount; ++i)
	{
		const char *pReplacement = pArray[i].m_pReplacementString ? pArray[i].m_pReplacementString : "";
		ConversionInfo_t &info = m_pReplacements[static_cast<unsigned char>(pArray[i].m_nActualChar)];
		if (!info.m_pReplacementString)
			m_pList[m_nCount++] = pArray[i].m_nActualChar;
		info.m_pReplacementString = pReplacement;
		info.m_nLength = static_cast<int>(strlen(pReplacement));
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
		if (info.m_nLength > 0 && !strncmp(pString, info.m_pReplacementString, static_cast<size_t>(info.m_nLength)))
		{
			*pLength = info.m_nLength;
			return m_pList[i];
		}
	}
	*pLength = 0;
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

CUtlCStringConversion s_StringCharConversion('\\', "\"", 11, s_pCStringConversionArray);
CUtlNoEscConversion s_NoEscConversion('\x7F', "\"", 1, s_pNoEscConversionArray);

inline bool IsSpaceByte(unsigned char c)
{
	return isspace(c) != 0;
}
}  // namespace

CUtlCharConversion *GetCStringCharConversion()
{
	return &s_StringCharConversion;
}

CUtlCharConversion *GetNoEscCharConversion()
{
	return &s_NoEscConversion;
}

// ---------------------------------------------------------------------------
// Construction and memory

CUtlBuffer::CUtlBuffer(int growSize, int initSize, int nFlags)
	: m_Memory(growSize, initSize), m_Get(0), m_Put(0), m_nMaxPut(0), m_nTab(0), m_Error(0),
	  m_Flags(static_cast<unsigned char>(nFlags)), m_GetOverflowFunc(&CUtlBuffer::GetOverflow),
	  m_PutOverflowFunc(&CUtlBuffer::PutOverflow)
{
	if (initSize != 0 && !IsReadOnly())
	{
		m_nMaxPut = -1;
		AddNullTermination();
	}
}

CUtlBuffer::CUtlBuffer(const void *pBuffer, int nSize, int nFlags)
	: m_Memory(), m_Get(0), m_Put(0), m_nMaxPut(0), m_nTab(0), m_Error(0), m_Flags(static_cast<unsigned char>(nFlags)),
	  m_GetOverflowFunc(&CUtlBuffer::GetOverflow), m_PutOverflowFunc(&CUtlBuffer::PutOverflow)
{
	if (nSize < 0 || !pBuffer)
		nSize = 0;
	if (IsReadOnly())
	{
		m_Memory.SetExternalBuffer(static_cast<const unsigned char *>(pBuffer), nSize);
		m_Put = m_nMaxPut = nSize;
	}
	else
	{
		// A writable buffer handed over as const: the caller lends it for writing.
		m_Memory.SetExternalBuffer(static_cast<unsigned char *>(const_cast<void *>(pBuffer)), nSize);
		m_nMaxPut = -1;
		AddNullTermination();
	}
}

void CUtlBuffer::SetExternalBuffer(void *pMemory, int nSize, int nInitialPut, int nFlags)
{
	if (nSize < 0 || !pMemory)
		nSize = 0;
	m_Memory.SetExternalBuffer(static_cast<unsigned char *>(pMemory), nSize);
	m_Get = 0;
	m_Put = std::max(0, std::min(nInitialPut, nSize));
	m_nTab = 0;
	m_Error = 0;
	m_Flags = static_cast<unsigned char>(nFlags);
	m_nMaxPut = -1;
	AddNullTermination();
}

void CUtlBuffer::SetReadOnlyBuffer(const void *pMemory, int nSize)
{
	if (nSize < 0 || !pMemory)
		nSize = 0;
	m_Memory.SetExternalBuffer(static_cast<const unsigned char *>(pMemory), nSize);
	m_Get = 0;
	m_Put = m_nMaxPut = nSize;
	m_nTab = 0;
	m_Error = 0;
	m_Flags |= READ_ONLY;
}

void CUtlBuffer::SetBufferType(bool bIsText, bool bContainsCRLF)
{
	if (bIsText)
		m_Flags |= TEXT_BUFFER;
	else
		m_Flags &= ~TEXT_BUFFER;
	if (bContainsCRLF)
		m_Flags |= CONTAINS_CRLF;
	else
		m_Flags &= ~CONTAINS_CRLF;
}

void CUtlBuffer::SetOverflowFuncs(UtlBufferOverflowFunc_t getFunc, UtlBufferOverflowFunc_t putFunc)
{
	m_GetOverflowFunc = getFunc ? getFunc : &CUtlBuffer::GetOverflow;
	m_PutOverflowFunc = putFunc ? putFunc : &CUtlBuffer::PutOverflow;
}

void CUtlBuffer::SetBigEndian(bool bigEndian)
{
	if (bigEndian)
	{
		m_Flags |= BIG_ENDIAN_BUFFER;
		m_Flags &= ~LITTLE_ENDIAN_BUFFER;
	}
	else
	{
		m_Flags &= ~BIG_ENDIAN_BUFFER;
		m_Flags |= LITTLE_ENDIAN_BUFFER;
	}
}

void CUtlBuffer::EnableTabs(bool bEnable)
{
	if (bEnable)
		m_Flags &= ~AUTO_TABS_DISABLED;
	else
		m_Flags |= AUTO_TABS_DISABLED;
}

void CUtlBuffer::EnsureCapacity(int num)
{
	if (num < 0)
		return;
	const int64_t nWanted = static_cast<int64_t>(num) + (IsText() ? 1 : 0);
	if (nWanted > INT_MAX)
		return;
	if (m_Memory.IsExternallyAllocated())
	{
		if (!(m_Flags & EXTERNAL_GROWABLE))
			return;
		m_Memory.ConvertToGrowableMemory(0);
	}
	m_Memory.EnsureCapacity(static_cast<int>(nWanted));
}

void CUtlBuffer::Swap(CUtlBuffer &buf)
{
	std::swap(m_Get, buf.m_Get);
	std::swap(m_Put, buf.m_Put);
	std::swap(m_nMaxPut, buf.m_nMaxPut);
	std::swap(m_Error, buf.m_Error);
	m_Memory.Swap(buf.m_Memory);
}

void CUtlBuffer::TakeOwnershipOfMemory(CUtlMemory<unsigned char> &mem)
{
	CUtlMemory<unsigned char> old;  // takes our old block and frees it (if it was ours) on the way out
	old.Swap(m_Memory);
	m_Memory.Swap(mem);
	m_Get = 0;
	m_Put = m_nMaxPut = m_Memory.NumAllocated();
	m_Error = 0;
}

void CUtlBuffer::ReleaseToMemory(CUtlMemory<unsigned char> &mem, int *pPut)
{
	CUtlMemory<unsigned char> old;  // what mem held before goes away with it
	old.Swap(mem);
	mem.Swap(m_Memory);
	if (pPut)
		*pPut = m_Put;
	m_Get = m_Put = m_nMaxPut = 0;
	m_Error = 0;
}

void *CUtlBuffer::DetachAndClear()
{
	void *pMemory = m_Memory.Detach();
	if (m_Memory.IsExternallyAllocated())
	{
		CUtlMemory<unsigned char> fresh;
		m_Memory.Swap(fresh);
	}
	m_Get = m_Put = m_nMaxPut = 0;
	m_Error = 0;
	return pMemory;
}

void CUtlBuffer::SecureZero()
{
	if (m_Memory.IsReadOnly() || !m_Memory.Base())
		return;
	volatile unsigned char *p = m_Memory.Base();
	for (int i = 0; i < m_Memory.NumAllocated(); ++i)
		p[i] = 0;
}

void CUtlBuffer::Clear()
{
	m_Get = 0;
	m_Put = 0;
	m_Error = 0;
	m_nMaxPut = -1;
	AddNullTermination();
}

void CUtlBuffer::Purge()
{
	m_Get = m_Put = m_nMaxPut = 0;
	m_Error = 0;
	m_Memory.Purge();
}

// ---------------------------------------------------------------------------
// Room, positions and the terminator

int CUtlBuffer::DataEnd() const
{
	return std::max(0, std::min(m_nMaxPut, m_Memory.NumAllocated()));
}

bool CUtlBuffer::MakeRoom(int64_t nEnd)
{
	if (nEnd > INT_MAX)
		return false;
	if (nEnd <= m_Memory.NumAllocated())
		return true;
	if (m_Memory.IsExternallyAllocated())
	{
		if (!(m_Flags & EXTERNAL_GROWABLE))
			return false;
		m_Memory.ConvertToGrowableMemory(0);
		if (m_Memory.IsExternallyAllocated())
			return false;
	}
	m_Memory.Grow(static_cast<int>(nEnd - m_Memory.NumAllocated()));
	return m_Memory.NumAllocated() >= nEnd;
}

bool CUtlBuffer::PutOverflow(int nSize)
{
	return MakeRoom(static_cast<int64_t>(m_Put) + nSize);
}

bool CUtlBuffer::GetOverflow(int)
{
	return false;
}

bool CUtlBuffer::CheckPut(int size)
{
	if ((m_Error & PUT_OVERFLOW) || IsReadOnly() || m_Memory.IsReadOnly() || size < 0)
		return false;
	const int64_t nEnd = static_cast<int64_t>(m_Put) + size;
	if (nEnd <= m_Memory.NumAllocated())
		return true;
	// The overflow function must really have made the room, or nothing is written.
	if (!(this->*m_PutOverflowFunc)(size) || nEnd > m_Memory.NumAllocated())
	{
		m_Error |= PUT_OVERFLOW;
		return false;
	}
	return true;
}

bool CUtlBuffer::CheckGet(int size)
{
	if ((m_Error & GET_OVERFLOW) || size < 0)
		return false;
	const int64_t nEnd = static_cast<int64_t>(m_Get) + size;
	if (nEnd > m_nMaxPut)
	{
		m_Error |= GET_OVERFLOW;
		return false;
	}
	if (nEnd <= m_Memory.NumAllocated())
		return true;
	if (!(this->*m_GetOverflowFunc)(size) || nEnd > m_Memory.NumAllocated())
	{
		m_Error |= GET_OVERFLOW;
		return false;
	}
	return true;
}

bool CUtlBuffer::CheckPeekGet(int nOffset, int nSize)
{
	if ((m_Error & GET_OVERFLOW) || nOffset < 0 || nSize < 0)
		return false;
	if (static_cast<int64_t>(nOffset) + nSize > INT_MAX)
		return false;
	const bool bOk = CheckGet(nOffset + nSize);
	m_Error &= ~GET_OVERFLOW;
	return bOk;
}

bool CUtlBuffer::CheckArbitraryPeekGet(int nOffset, int &nIncrement)
{
	if (nOffset < 0 || static_cast<int64_t>(m_Get) + nOffset >= m_nMaxPut)
	{
		nIncrement = 0;
		return false;
	}
	if (nIncrement < 0)
		nIncrement = 0;
	if (static_cast<int64_t>(m_Get) + nOffset + nIncrement > m_nMaxPut)
		nIncrement = m_nMaxPut - m_Get - nOffset;
	return CheckPeekGet(nOffset, nIncrement);
}

const void *CUtlBuffer::PeekGet(int nMaxSize, int nOffset)
{
	if (!CheckPeekGet(nOffset, nMaxSize))
		return nullptr;
	return m_Memory.Base() + m_Get + nOffset;
}

void CUtlBuffer::AddNullTermination()
{
	if (m_Put <= m_nMaxPut)
		return;
	if (!IsReadOnly() && !(m_Error & PUT_OVERFLOW) && IsText())
	{
		// The NUL sits just past the data and is not part of it.
		if (CheckPut(1))
			m_Memory[m_Put] = 0;
		else
			m_Error &= ~PUT_OVERFLOW;
	}
	m_nMaxPut = m_Put;
}

// The position a seek asks for, in 64 bits so that no offset wraps; false for an
// unknown seek type.
static bool SeekTarget(CUtlBuffer::SeekType_t type, int offset, int current, int tail, int64_t &nPos)
{
	switch (type)
	{
	case CUtlBuffer::SEEK_HEAD:
		nPos = offset;
		return true;
	case CUtlBuffer::SEEK_CURRENT:
		nPos = static_cast<int64_t>(current) + offset;
		return true;
	case CUtlBuffer::SEEK_TAIL:
		nPos = static_cast<int64_t>(tail) - offset;
		return true;
	}
	return false;
}

void CUtlBuffer::SeekGet(SeekType_t type, int offset)
{
	int64_t nPos;
	if (!SeekTarget(type, offset, m_Get, m_nMaxPut, nPos))
		return;
	if (nPos < 0 || nPos > m_nMaxPut)
	{
		m_Error |= GET_OVERFLOW;
		return;
	}
	m_Get = static_cast<int>(nPos);
}

void CUtlBuffer::SeekPut(SeekType_t type, int offset)
{
	int64_t nPos;
	if (!SeekTarget(type, offset, m_Put, m_nMaxPut, nPos))
		return;
	// Past the allocation only when the memory can follow; it grows here so that
	// the data never ends outside the block.
	const bool bFits = nPos <= m_Memory.NumAllocated() ||
		(!IsReadOnly() && !m_Memory.IsReadOnly() && IsGrowable() && MakeRoom(nPos));
	if (nPos < 0 || !bFits)
	{
		m_Error |= PUT_OVERFLOW;
		return;
	}
	m_Put = static_cast<int>(nPos);
	AddNullTermination();
}

// ---------------------------------------------------------------------------
// Writing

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

bool CUtlBuffer::WasLastCharacterCR() const
{
	if (!IsText() || m_Put <= 0 || m_Put > m_Memory.NumAllocated())
		return false;
	return m_Memory[m_Put - 1] == '\n';
}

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
	if (!pMem || size <= 0 || !CheckPut(size))
		return;
	memcpy(m_Memory.Base() + m_Put, pMem, static_cast<size_t>(size));
	m_Put += size;
	AddNullTermination();
}

void CUtlBuffer::PutChar(char c)
{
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
	if (!pString)
		return;

	const bool bTabs = !(m_Flags & AUTO_TABS_DISABLED) && m_nTab > 0;
	if (bTabs)
	{
		if (WasLastCharacterCR())
			PutTabs();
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
	Put(pConv->GetDelimiter(), pConv->GetDelimiterLength());
	for (const char *p = pString ? pString : ""; *p; ++p)
		PutDelimitedChar(pConv, *p);
	if (WasLastCharacterCR())
		PutTabs();
	Put(pConv->GetDelimiter(), pConv->GetDelimiterLength());
}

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

// ---------------------------------------------------------------------------
// Reading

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
	if (!pMem || size <= 0)
		return;
	if (!CheckGet(size))
	{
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
	if (IsText() ? nLen <= 1 : nLen == 0)
	{
		m_Error |= GET_OVERFLOW;
		return false;
	}

	const int nChars = nLen - 1;
	const int nCopy = std::min(nChars, nMaxChars - 1);
	Get(pString, nCopy);
	pString[nCopy] = '\0';
	// The rest of a token that did not fit is skipped.
	m_Get += nChars - nCopy;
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
	const void *pNul = m_Get < nEnd ? memchr(pBase + m_Get, 0, static_cast<size_t>(nEnd - m_Get)) : nullptr;
	if (!pNul)
	{
		m_Error |= GET_OVERFLOW;
		return "";
	}
	const char *pString = reinterpret_cast<const char *>(pBase + m_Get);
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
		if (n < nMaxChars - 1)
			pString[n++] = c;
	}
	pString[n] = '\0';
}

bool CUtlBuffer::PeekDelimiter(CUtlCharConversion *pConv, int nOffset) const
{
	const int nLen = pConv->GetDelimiterLength();
	if (static_cast<int64_t>(m_Get) + nOffset + nLen > DataEnd())
		return false;
	return !memcmp(m_Memory.Base() + m_Get + nOffset, pConv->GetDelimiter(), static_cast<size_t>(nLen));
}

char CUtlBuffer::GetDelimitedCharInternal(CUtlCharConversion *pConv)
{
	const char c = GetChar();
	if (c != pConv->GetEscapeChar() || (m_Error & GET_OVERFLOW))
		return c;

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
		GetString(pString, nMaxChars ? nMaxChars : INT_MAX);
		return;
	}
	pString[0] = '\0';
	if (m_Error & GET_OVERFLOW)
		return;

	EatWhiteSpaceNoOverflow();
	if (!PeekDelimiter(pConv, 0))
		return;
	m_Get += pConv->GetDelimiterLength();

	int nRead = 0;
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

	const int nSaved = m_Get;
	const int nEnd = DataEnd();
	EatWhiteSpaceNoOverflow();

	for (const char *p = pStartingDelim ? pStartingDelim : ""; *p; ++p)
	{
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
	if (!GetToken(pEnd))
	{
		m_Get = nSaved;
		return false;
	}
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
	if (pEnd == text)
		return false;
	m_Get += static_cast<int>(pEnd - text);
	return true;
}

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

// A binary buffer reads the bytes; a text buffer scans the number as Scanned and narrows
// it to T, 0 when nothing could be read.
template <typename T, typename Scanned>
T CUtlBuffer::GetNumberScanned(int conversion)
{
	if (!IsText())
		return GetTypeBin<T>();
	Scanned value = 0;
	return ScanNumber(conversion, &value) ? static_cast<T>(value) : T(0);
}

uint8_t CUtlBuffer::GetNumberSlow(uint8_t &) { return GetNumberScanned<uint8_t, unsigned>('u'); }

short CUtlBuffer::GetNumberSlow(short &) { return GetNumberScanned<short, int>('d'); }

unsigned short CUtlBuffer::GetNumberSlow(unsigned short &) { return GetNumberScanned<unsigned short, unsigned>('u'); }

int CUtlBuffer::GetNumberSlow(int &) { return GetNumberScanned<int, int>('d'); }

int CUtlBuffer::GetIntHex() { return GetNumberScanned<int, unsigned>('x'); }

unsigned int CUtlBuffer::GetNumberSlow(unsigned int &) { return GetNumberScanned<unsigned int, unsigned>('u'); }

int64_t CUtlBuffer::GetNumberSlow(int64_t &) { return GetNumberScanned<int64_t, int64_t>('L'); }

uint64_t CUtlBuffer::GetNumberSlow(uint64_t &) { return GetNumberScanned<uint64_t, uint64_t>('U'); }

float CUtlBuffer::GetNumberSlow(float &) { return GetNumberScanned<float, float>('f'); }

double CUtlBuffer::GetNumberSlow(double &) { return GetNumberScanned<double, double>('D'); }

// ---------------------------------------------------------------------------
// Line endings

bool CUtlBuffer::ConvertCRLF(CUtlBuffer &outBuf)
{
	if (&outBuf == this || !IsText() || !outBuf.IsText())
		return false;
	if (ContainsCRLF() == outBuf.ContainsCRLF())
		return false;

	const int nLen = DataEnd();
	const unsigned char *pIn = m_Memory.Base();
	const bool bRemove = ContainsCRLF();
	int nGet = m_Get;
	int nPut = m_Put;

	outBuf.Clear();
	int nRun = 0;  // start of the bytes not yet copied
	for (int i = 0; i < nLen; ++i)
	{
		if (bRemove && pIn[i] == '\r' && i + 1 < nLen && pIn[i + 1] == '\n')
		{
			outBuf.Put(pIn + nRun, i - nRun);
			nRun = i + 1;
			nGet -= i < m_Get;
			nPut -= i < m_Put;
		}
		else if (!bRemove && pIn[i] == '\n')
		{
			outBuf.Put(pIn + nRun, i - nRun);
			outBuf.PutRawChar('\r');
			nRun = i;
			nGet += i < m_Get;
			nPut += i < m_Put;
		}
	}
	outBuf.Put(pIn + nRun, nLen - nRun);
	if (!outBuf.IsValid())
		return false;
	outBuf.m_Get = nGet;
	outBuf.m_Put = nPut;
	return true;
}
