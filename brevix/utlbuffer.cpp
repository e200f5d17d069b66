// The buffer's storage: construction, memory, room, the get and put positions, seeking
// and line endings.
#include "brevix/utlbuffer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "brevix/strtools.h"

// Keeps a get position for reads, a put position for writes and m_nMaxPut, the end of the written
// data, over a CUtlMemory block that is owned, borrowed for writing or borrowed read-only. Writes
// pass through CheckPut and reads through CheckGet, which call the overflow member functions when
// the block is too small; a failure sets a sticky error bit that only the resetting calls clear.
// AddNullTermination moves the data end up to put and, in text mode, keeps a NUL just past the
// data. ConvertCRLF copies text into a second buffer while adding or removing CRs, remapping both
// positions.
CUtlBuffer::CUtlBuffer(int growSize, int initSize, int nFlags)
	: m_Memory(growSize, initSize), m_Get(0), m_Put(0), m_nMaxPut(0), m_nTab(0), m_Error(0),
	  m_Flags(static_cast<unsigned char>(nFlags)), m_GetOverflowFunc(&CUtlBuffer::GetOverflow),
	  m_PutOverflowFunc(&CUtlBuffer::PutOverflow)
{
	// With initSize 0 the buffer stays empty and unterminated, with m_nMaxPut left at 0.
	if (initSize != 0 && !IsReadOnly())
	{
		// Setting m_nMaxPut to -1 puts it below m_Put (0), so AddNullTermination does not return
		// early: it writes the NUL in a text buffer and sets m_nMaxPut back to 0.
		m_nMaxPut = -1;
		AddNullTermination();
	}
}

CUtlBuffer::CUtlBuffer(const void *pBuffer, int nSize, int nFlags)
	: m_Memory(), m_Get(0), m_Put(0), m_nMaxPut(0), m_nTab(0), m_Error(0), m_Flags(static_cast<unsigned char>(nFlags)),
	  m_GetOverflowFunc(&CUtlBuffer::GetOverflow), m_PutOverflowFunc(&CUtlBuffer::PutOverflow)
{
	// A null pointer or a negative size becomes an empty borrowed block.
	if (nSize < 0 || !pBuffer)
		nSize = 0;
	if (IsReadOnly())
	{
		m_Memory.SetExternalBuffer(static_cast<const unsigned char *>(pBuffer), nSize);
		// The whole borrowed block counts as data, so get starts at 0 and can read all nSize
		// bytes.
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
	// The initial put is clamped to 0..nSize, e.g. nSize 16 with nInitialPut 20 gives 16, and -3
	// gives 0.
	m_Put = std::max(0, std::min(nInitialPut, nSize));
	m_nTab = 0;
	m_Error = 0;
	// Flags are replaced, not merged, before AddNullTermination so that it sees the new text and
	// read-only bits.
	m_Flags = static_cast<unsigned char>(nFlags);
	// In text mode with put at nSize the NUL needs a byte past the block; if it cannot grow,
	// AddNullTermination drops the PUT_OVERFLOW this sets.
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
	// Only READ_ONLY is added; the text and endian bits stay as they were.
	m_Flags |= READ_ONLY;
}

void CUtlBuffer::SetBufferType(bool bIsText, bool bContainsCRLF)
{
	if (bIsText)
		m_Flags |= TEXT_BUFFER;
	else
		m_Flags &= ~TEXT_BUFFER;
	// CONTAINS_CRLF counts only together with TEXT_BUFFER, since ContainsCRLF tests both.
	if (bContainsCRLF)
		m_Flags |= CONTAINS_CRLF;
	else
		m_Flags &= ~CONTAINS_CRLF;
}

void CUtlBuffer::SetOverflowFuncs(UtlBufferOverflowFunc_t getFunc, UtlBufferOverflowFunc_t putFunc)
{
	// A null function restores the default: for put, growing the memory; for get, always failing.
	m_GetOverflowFunc = getFunc ? getFunc : &CUtlBuffer::GetOverflow;
	m_PutOverflowFunc = putFunc ? putFunc : &CUtlBuffer::PutOverflow;
}

void CUtlBuffer::SetBigEndian(bool bigEndian)
{
	// Each branch sets one endian bit and clears the other, because IsBigEndian needs BIG set and
	// LITTLE clear.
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
	// A text buffer asks one more byte for the NUL, summed in 64 bits so that num INT_MAX is
	// refused by the next check instead of wrapping.
	const int64_t nWanted = static_cast<int64_t>(num) + (IsText() ? 1 : 0);
	if (nWanted > INT_MAX)
		return;
	if (m_Memory.IsExternallyAllocated())
	{
		// Borrowed memory grows only with EXTERNAL_GROWABLE; without it the call does nothing.
		if (!(m_Flags & EXTERNAL_GROWABLE))
			return;
		m_Memory.ConvertToGrowableMemory(0);
	}
	m_Memory.EnsureCapacity(static_cast<int>(nWanted));
}

void CUtlBuffer::Swap(CUtlBuffer &buf)
{
	// Only positions, error and memory are exchanged; flags, tab depth and overflow functions stay
	// with each object.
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
	// Every byte of the taken block counts as data, and get starts at 0.
	m_Put = m_nMaxPut = m_Memory.NumAllocated();
	m_Error = 0;
}

void CUtlBuffer::ReleaseToMemory(CUtlMemory<unsigned char> &mem, int *pPut)
{
	CUtlMemory<unsigned char> old;  // what mem held before goes away with it
	old.Swap(mem);
	// mem, now empty, trades with m_Memory: mem receives the buffer's block and the buffer an
	// empty one.
	mem.Swap(m_Memory);
	// pPut may be null; otherwise it receives the bytes written, which can be fewer than the block
	// holds.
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
	// Read-only memory or no block at all: nothing to zero.
	if (m_Memory.IsReadOnly() || !m_Memory.Base())
		return;
	// The volatile pointer keeps the compiler from dropping the stores as dead writes; the whole
	// allocation is zeroed, not just the data, and positions stay put.
	volatile unsigned char *p = m_Memory.Base();
	for (int i = 0; i < m_Memory.NumAllocated(); ++i)
		p[i] = 0;
}

void CUtlBuffer::Clear()
{
	m_Get = 0;
	m_Put = 0;
	m_Error = 0;
	// Memory and flags are kept; data restarts at 0, with a NUL at byte 0 in text mode.
	m_nMaxPut = -1;
	AddNullTermination();
}

void CUtlBuffer::Purge()
{
	m_Get = m_Put = m_nMaxPut = 0;
	m_Error = 0;
	// Unlike Clear, this frees the block and leaves no terminator.
	m_Memory.Purge();
}

// ---------------------------------------------------------------------------
// Room, positions and the terminator

int CUtlBuffer::DataEnd() const
{
	// For example m_nMaxPut -1 gives 0, and m_nMaxPut 50 over 32 allocated bytes gives 32.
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
		// Still external means the conversion failed, so no room can be made.
		if (m_Memory.IsExternallyAllocated())
			return false;
	}
	// Grows by the missing bytes, e.g. 100 allocated and nEnd 130 asks for 30.
	m_Memory.Grow(static_cast<int>(nEnd - m_Memory.NumAllocated()));
	// Success is judged by the resulting size, not assumed from Grow.
	return m_Memory.NumAllocated() >= nEnd;
}

bool CUtlBuffer::PutOverflow(int nSize)
{
	// Summed in 64 bits so a put near INT_MAX cannot wrap; MakeRoom then refuses anything above
	// INT_MAX.
	return MakeRoom(static_cast<int64_t>(m_Put) + nSize);
}

bool CUtlBuffer::GetOverflow(int)
{
	// By default no bytes can be fetched beyond the allocation.
	return false;
}

bool CUtlBuffer::CheckPut(int size)
{
	// PUT_OVERFLOW is sticky: once set, every later CheckPut fails.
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
	// Reads never pass the data end, even when more is allocated: get 10, size 4 and m_nMaxPut 12
	// gives 14 > 12, a failure.
	if (nEnd > m_nMaxPut)
	{
		m_Error |= GET_OVERFLOW;
		return false;
	}
	if (nEnd <= m_Memory.NumAllocated())
		return true;
	// A replaced get overflow function may supply bytes when the data end lies beyond the
	// allocation.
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
	// Sums above INT_MAX are refused before they are added in int.
	if (static_cast<int64_t>(nOffset) + nSize > INT_MAX)
		return false;
	const bool bOk = CheckGet(nOffset + nSize);
	// A peek is not a read, so the GET_OVERFLOW this call may have set is dropped; one set earlier
	// already returned false above.
	m_Error &= ~GET_OVERFLOW;
	return bOk;
}

bool CUtlBuffer::CheckArbitraryPeekGet(int nOffset, int &nIncrement)
{
	// An offset at or past the data end leaves nothing to peek, so the increment becomes 0.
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
	// Get does not move; the caller reads through the pointer.
	return m_Memory.Base() + m_Get + nOffset;
}

void CUtlBuffer::AddNullTermination()
{
	// A put sought backwards leaves m_nMaxPut alone, so earlier data stays readable.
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
		// Counts back from the tail, e.g. tail 40 and offset 10 gives 30.
		nPos = static_cast<int64_t>(tail) - offset;
		return true;
	}
	// An unknown type leaves the caller's positions and error unchanged.
	return false;
}

void CUtlBuffer::SeekGet(SeekType_t type, int offset)
{
	int64_t nPos;
	if (!SeekTarget(type, offset, m_Get, m_nMaxPut, nPos))
		return;
	// Get may land on the data end, leaving nothing to read, but not past it; failure keeps get
	// where it was.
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
	// A negative or unreachable target keeps put where it was.
	if (nPos < 0 || !bFits)
	{
		m_Error |= PUT_OVERFLOW;
		return;
	}
	m_Put = static_cast<int>(nPos);
	// Seeking past the data end extends the data to the new put.
	AddNullTermination();
}

// ---------------------------------------------------------------------------
// Line endings

bool CUtlBuffer::ConvertCRLF(CUtlBuffer &outBuf)
{
	// Needs two distinct text buffers with opposite CRLF settings; otherwise outBuf is left
	// untouched.
	if (&outBuf == this || !IsText() || !outBuf.IsText())
		return false;
	if (ContainsCRLF() == outBuf.ContainsCRLF())
		return false;

	// All data is converted from byte 0, not from get.
	const int nLen = DataEnd();
	const unsigned char *pIn = m_Memory.Base();
	const bool bRemove = ContainsCRLF();
	int nGet = m_Get;
	int nPut = m_Put;

	outBuf.Clear();
	int nRun = 0;  // start of the bytes not yet copied
	for (int i = 0; i < nLen; ++i)
	{
		// A CR before an LF is dropped by ending the run before it and restarting at the LF; a
		// lone CR stays.
		if (bRemove && pIn[i] == '\r' && i + 1 < nLen && pIn[i + 1] == '\n')
		{
			outBuf.Put(pIn + nRun, i - nRun);
			nRun = i + 1;
			// Each removed byte before get moves get left by one: in "a\r\nb" with get 3, the CR
			// at 1 gives 2.
			nGet -= i < m_Get;
			nPut -= i < m_Put;
		}
		else if (!bRemove && pIn[i] == '\n')
		{
			outBuf.Put(pIn + nRun, i - nRun);
			outBuf.PutRawChar('\r');
			// The run restarts at the LF itself, so it is copied after the inserted CR.
			nRun = i;
			// Each LF before get moves get right: in "a\nb" with get 2 it becomes 3.
			nGet += i < m_Get;
			nPut += i < m_Put;
		}
	}
	outBuf.Put(pIn + nRun, nLen - nRun);
	// Any failed write into outBuf returns false and its positions are not remapped.
	if (!outBuf.IsValid())
		return false;
	outBuf.m_Get = nGet;
	outBuf.m_Put = nPut;
	return true;
}
