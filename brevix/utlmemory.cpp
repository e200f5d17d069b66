/*
 * Manages raw heap blocks of equally sized elements. Owned allocation goes through one
 * process-wide realloc and free pair that a caller may swap, and UtlMemory_CalcNewAllocationCount
 * decides how far a block grows, capped so count times element size fits in an int. CUtlMemoryBase
 * owns its block or borrows the caller's, and a negative m_nGrowSize is the only record of
 * borrowing: Grow, EnsureCapacity and both Purge overloads leave a borrowed block alone. A failed
 * allocation changes nothing, so callers compare NumAllocated with what they asked for.
 */
#include "brevix/utlmemory.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
UtlHeapFuncs s_HeapFuncs = {realloc, free};

// Largest element count whose byte total fits in an int; 8-byte elements give 268435455, and size
// zero gives INT_MAX.
int MaxCountForSize(unsigned nBytesItem)
{
	return nBytesItem ? static_cast<int>(INT_MAX / nBytesItem) : INT_MAX;
}
}  // namespace

UtlHeapFuncs UtlMemory_SetHeapFuncs(const UtlHeapFuncs &funcs)
{
	const UtlHeapFuncs old = s_HeapFuncs;
	// A null member restores the C heap function, so neither pointer is ever null.
	s_HeapFuncs.pfnRealloc = funcs.pfnRealloc ? funcs.pfnRealloc : realloc;
	s_HeapFuncs.pfnFree = funcs.pfnFree ? funcs.pfnFree : free;
	return old;
}

void *UtlMemory_Realloc(void *pMem, size_t nBytes)
{
	return s_HeapFuncs.pfnRealloc(pMem, nBytes);
}

void UtlMemory_Free(void *pMem)
{
	if (pMem)
		s_HeapFuncs.pfnFree(pMem);
}

int UtlMemory_CalcNewAllocationCount(int nAllocationCount, int nGrowSize, int nNewSize, int nBytesItem)
{
	// Worked in 64 bits and capped, so that count x size never wraps, not even
	// where an int and a size_t are both 32 bits wide.
	const int64_t nMax = MaxCountForSize(nBytesItem > 0 ? static_cast<unsigned>(nBytesItem) : 1u);

	// A positive grow size rounds up to its next multiple: step 16 and 20 needed give 32; a
	// request of zero or less counts as 1.
	if (nGrowSize > 0)
	{
		const int64_t nNeeded = nNewSize > 0 ? nNewSize : 1;
		const int64_t nCount = ((nNeeded - 1) / nGrowSize + 1) * nGrowSize;
		if (nCount <= nMax)
			return static_cast<int>(nCount);
		// The last whole step that still fits, unless even that is too little.
		const int64_t nSteps = nMax / nGrowSize * nGrowSize;
		// Example: 1-byte items, step 1000 and INT_MAX needed: 2147484000 is too big and
		// 2147483000 too small, so INT_MAX is returned.
		return static_cast<int>(nSteps >= nNeeded ? nSteps : nMax);
	}

	int64_t nCount = nAllocationCount;
	if (nCount <= 0)
		nCount = nBytesItem > 0 ? (31 + nBytesItem) / nBytesItem : 256;

	// Doubling, but never by more than 256 MiB worth of elements at a time.
	int64_t nStep = 268435456 / (nBytesItem > 0 ? nBytesItem : 1);
	if (nStep < 1)
		nStep = 1;

	// The count is positive here, so each pass adds at least one; 4-byte items double from 8 up to
	// 67108864, then grow by 67108864 a time.
	while (nCount < nNewSize && nCount < nMax)
		nCount += nCount < nStep ? nCount : nStep;

	return static_cast<int>(nCount < nMax ? nCount : nMax);
}

CUtlMemoryBase::CUtlMemoryBase(int nSizeOfType, int nGrowSize, int nInitSize)
	: m_unSizeOfElements(static_cast<unsigned>(nSizeOfType)), m_pMemory(nullptr), m_nAllocationCount(0),
	  m_nGrowSize(nGrowSize > 0 ? nGrowSize : 0)
{
	if (nInitSize > 0)
		Reallocate(nInitSize);
}

CUtlMemoryBase::CUtlMemoryBase(int nSizeOfType, void *pMemory, int numElements)
	: m_unSizeOfElements(static_cast<unsigned>(nSizeOfType)), m_pMemory(pMemory),
	  m_nAllocationCount(numElements > 0 ? numElements : 0), m_nGrowSize(EXTERNAL_BUFFER_MARKER)
{
}

CUtlMemoryBase::CUtlMemoryBase(int nSizeOfType, const void *pMemory, int numElements)
	: m_unSizeOfElements(static_cast<unsigned>(nSizeOfType)), m_pMemory(const_cast<void *>(pMemory)),
	  m_nAllocationCount(numElements > 0 ? numElements : 0), m_nGrowSize(EXTERNAL_CONST_BUFFER_MARKER)
{
}

CUtlMemoryBase::~CUtlMemoryBase()
{
	Purge();
}

bool CUtlMemoryBase::Reallocate(int numElements)
{
	// Counts whose byte size would exceed INT_MAX are refused, and a zero element size counts as
	// one byte so the heap is never asked for zero.
	if (numElements <= 0 || numElements > MaxCountForSize(m_unSizeOfElements))
		return false;
	const size_t nBytes = static_cast<size_t>(numElements) * (m_unSizeOfElements ? m_unSizeOfElements : 1);
	void *pNew = UtlMemory_Realloc(m_pMemory, nBytes);
	if (!pNew)
		return false;  // the old block is still ours and still valid
	m_pMemory = pNew;
	m_nAllocationCount = numElements;
	return true;
}

void CUtlMemoryBase::Grow(int num)
{
	if (IsExternallyAllocated() || num <= 0)
		return;
	// Keeps the sum below from overflowing an int.
	if (m_nAllocationCount > INT_MAX - num)
		return;

	const int nNeeded = m_nAllocationCount + num;
	const int nNewCount =
		UtlMemory_CalcNewAllocationCount(m_nAllocationCount, m_nGrowSize, nNeeded, static_cast<int>(m_unSizeOfElements));
	// A policy that cannot reach the count asked for leaves the block as it was.
	if (nNewCount < nNeeded)
		return;
	// A refused Reallocate is silent too; the old block and count remain.
	Reallocate(nNewCount);
}

void CUtlMemoryBase::EnsureCapacity(int num)
{
	if (m_nAllocationCount >= num || IsExternallyAllocated())
		return;
	// Exactly num elements, with no rounding by the growth policy.
	Reallocate(num);
}

void CUtlMemoryBase::Purge()
{
	if (IsExternallyAllocated())
		return;
	UtlMemory_Free(m_pMemory);
	m_pMemory = nullptr;
	m_nAllocationCount = 0;
}

void CUtlMemoryBase::Purge(int numElements, bool bRealloc)
{
	if (numElements == 0)
	{
		Purge();
		return;
	}
	// Zero purges everything; a negative count or one not smaller than the current count does
	// nothing.
	if (numElements < 0 || numElements >= m_nAllocationCount)
		return;
	if (IsExternallyAllocated() || !m_pMemory)
		return;

	// A refused shrink keeps the larger block, which still holds everything.
	if (!bRealloc || !Reallocate(numElements))
		m_nAllocationCount = numElements;
}

void CUtlMemoryBase::SetExternalBuffer(void *pMemory, int numElements)
{
	// Any owned block is freed first; the caller's block is then only borrowed.
	Purge();
	m_pMemory = pMemory;
	m_nAllocationCount = numElements > 0 ? numElements : 0;
	m_nGrowSize = EXTERNAL_BUFFER_MARKER;
}

void CUtlMemoryBase::SetExternalBuffer(const void *pMemory, int numElements)
{
	Purge();
	m_pMemory = const_cast<void *>(pMemory);
	m_nAllocationCount = numElements > 0 ? numElements : 0;
	m_nGrowSize = EXTERNAL_CONST_BUFFER_MARKER;
}

void CUtlMemoryBase::ConvertToGrowableMemory(int nGrowSize)
{
	if (!IsExternallyAllocated())
		return;

	void *pCopy = nullptr;
	// Borrowed contents are copied into an owned block of the same count; an empty borrowed block
	// becomes a null owned one.
	if (m_nAllocationCount > 0)
	{
		const size_t nBytes = static_cast<size_t>(m_nAllocationCount) * m_unSizeOfElements;
		pCopy = UtlMemory_Realloc(nullptr, nBytes ? nBytes : 1);
		if (!pCopy)
			return;  // still the caller's block, untouched
		if (m_pMemory && nBytes)
			memcpy(pCopy, m_pMemory, nBytes);
	}
	m_pMemory = pCopy;
	m_nGrowSize = nGrowSize > 0 ? nGrowSize : 0;
}

void CUtlMemoryBase::Swap(CUtlMemoryBase &mem)
{
	// All four fields move, so ownership and element size travel with the block.
	const unsigned unSize = m_unSizeOfElements;
	void *pMemory = m_pMemory;
	const int nCount = m_nAllocationCount;
	const int nGrow = m_nGrowSize;
	m_unSizeOfElements = mem.m_unSizeOfElements;
	m_pMemory = mem.m_pMemory;
	m_nAllocationCount = mem.m_nAllocationCount;
	m_nGrowSize = mem.m_nGrowSize;
	mem.m_unSizeOfElements = unSize;
	mem.m_pMemory = pMemory;
	mem.m_nAllocationCount = nCount;
	mem.m_nGrowSize = nGrow;
}

// The caller takes over the block; owned memory came from UtlMemory_Realloc and goes back through
// UtlMemory_Free. m_nGrowSize is left as it was.
void *CUtlMemoryBase::Detach()
{
	void *pMemory = m_pMemory;
	m_pMemory = nullptr;
	m_nAllocationCount = 0;
	return pMemory;
}

// A negative size is refused, so an owned block never takes a marker value.
void CUtlMemoryBase::SetGrowSize(int size)
{
	// External memory keeps its marker; only an owned block takes a new step.
	if (IsExternallyAllocated() || size < 0)
		return;
	m_nGrowSize = size;
}
