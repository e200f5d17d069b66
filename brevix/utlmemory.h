// Growable memory: an untyped block of equally sized elements, either owned
// (allocated, resized and freed on the heap) or borrowed from the caller.
#pragma once

#include <cstddef>

// Every owned block is allocated, resized and freed through these two functions.
// They default to the C heap; a test swaps them to play out heap exhaustion.
struct UtlHeapFuncs
{
	void *(*pfnRealloc)(void *pMem, size_t nBytes);  // null = out of memory, the old block untouched
	void (*pfnFree)(void *pMem);
};

// Installs new heap functions and returns the ones in use before.
UtlHeapFuncs UtlMemory_SetHeapFuncs(const UtlHeapFuncs &funcs);
void *UtlMemory_Realloc(void *pMem, size_t nBytes);
void UtlMemory_Free(void *pMem);

// The growth policy: the number of elements to allocate so that at least
// nNewSize fit. Never more than the largest count whose byte size fits in an
// int, so a caller has to check that the answer reaches nNewSize.
int UtlMemory_CalcNewAllocationCount(int nAllocationCount, int nGrowSize, int nNewSize, int nBytesItem);

class CUtlMemoryBase
{
public:
	// Grow sizes below zero mark memory that belongs to the caller.
	enum
	{
		EXTERNAL_BUFFER_MARKER = -1,
		EXTERNAL_CONST_BUFFER_MARKER = -2,
	};

	CUtlMemoryBase(int nSizeOfType, int nGrowSize = 0, int nInitSize = 0);
	CUtlMemoryBase(int nSizeOfType, void *pMemory, int numElements);
	CUtlMemoryBase(int nSizeOfType, const void *pMemory, int numElements);
	~CUtlMemoryBase();

	CUtlMemoryBase(const CUtlMemoryBase &) = delete;
	CUtlMemoryBase &operator=(const CUtlMemoryBase &) = delete;

	void Grow(int num = 1);
	void EnsureCapacity(int num);
	void Purge();
	void Purge(int numElements, bool bRealloc = true);

	void SetExternalBuffer(void *pMemory, int numElements);
	void SetExternalBuffer(const void *pMemory, int numElements);
	void ConvertToGrowableMemory(int nGrowSize);

	void Swap(CUtlMemoryBase &mem);
	void *Detach();

	void SetGrowSize(int size);
	int NumAllocated() const { return m_nAllocationCount; }
	int Count() const { return m_nAllocationCount; }
	bool IsIdxValid(int i) const { return i >= 0 && i < m_nAllocationCount; }
	bool IsExternallyAllocated() const { return m_nGrowSize < 0; }
	bool IsReadOnly() const { return m_nGrowSize == EXTERNAL_CONST_BUFFER_MARKER; }
	int GetGrowSize() const { return m_nGrowSize; }

	void *Base() { return m_pMemory; }
	const void *Base() const { return m_pMemory; }

protected:
	// Moves the owned block to numElements elements; false (and nothing changed)
	// when the byte size does not fit or the heap refuses.
	bool Reallocate(int numElements);

	unsigned m_unSizeOfElements;
	void *m_pMemory;
	int m_nAllocationCount;
	int m_nGrowSize;
};

template <class T>
class CUtlMemory : public CUtlMemoryBase
{
public:
	explicit CUtlMemory(int nGrowSize = 0, int nInitSize = 0) : CUtlMemoryBase(sizeof(T), nGrowSize, nInitSize) {}
	CUtlMemory(T *pMemory, int numElements) : CUtlMemoryBase(sizeof(T), static_cast<void *>(pMemory), numElements) {}
	CUtlMemory(const T *pMemory, int numElements)
		: CUtlMemoryBase(sizeof(T), static_cast<const void *>(pMemory), numElements)
	{
	}

	void SetExternalBuffer(T *pMemory, int numElements) { CUtlMemoryBase::SetExternalBuffer(static_cast<void *>(pMemory), numElements); }
	void SetExternalBuffer(const T *pMemory, int numElements)
	{
		CUtlMemoryBase::SetExternalBuffer(static_cast<const void *>(pMemory), numElements);
	}

	// No index checks: callers test with IsIdxValid where they need to.
	T &operator[](int i) { return Base()[i]; }
	const T &operator[](int i) const { return Base()[i]; }
	T &Element(int i) { return Base()[i]; }
	const T &Element(int i) const { return Base()[i]; }
	T *Base() { return static_cast<T *>(m_pMemory); }
	const T *Base() const { return static_cast<const T *>(m_pMemory); }

	T *Detach() { return static_cast<T *>(CUtlMemoryBase::Detach()); }
};
