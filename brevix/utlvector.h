// A growable array over growable memory. Elements are moved and copied
// bytewise and own nothing; the vector never runs constructors or destructors.
#pragma once

#include <cstring>
#include <type_traits>

#include "brevix/utlmemory.h"

template <class T, class A = CUtlMemory<T>>
class CUtlVector
{
	static_assert(std::is_trivially_copyable<T>::value, "CUtlVector moves its elements bytewise");

public:
	explicit CUtlVector(int growSize = 0, int initSize = 0) : m_Memory(growSize, initSize), m_Size(0) {}
	// A vector over the caller's block: it never grows past numElements.
	CUtlVector(T *pMemory, int numElements, int initialCount = 0)
		: m_Memory(pMemory, numElements), m_Size(initialCount > 0 && initialCount <= numElements ? initialCount : 0)
	{
	}

	CUtlVector(const CUtlVector &) = delete;
	CUtlVector &operator=(const CUtlVector &) = delete;

	T &operator[](int i) { return m_Memory[i]; }
	const T &operator[](int i) const { return m_Memory[i]; }
	T &Element(int i) { return m_Memory[i]; }
	const T &Element(int i) const { return m_Memory[i]; }
	T *Base() { return m_Memory.Base(); }
	const T *Base() const { return m_Memory.Base(); }
	T &Head() { return m_Memory[0]; }
	T &Tail() { return m_Memory[m_Size - 1]; }

	int Count() const { return m_Size; }
	int Size() const { return m_Size; }
	bool IsValidIndex(int i) const { return i >= 0 && i < m_Size; }
	int NumAllocated() const { return m_Memory.NumAllocated(); }

	// The inserts return the new element's index, or -1 when the memory could
	// not make room (external memory that is full or read-only, or heap
	// exhaustion): then nothing is stored and the count stays as it was.
	int AddToTail(const T &src) { return InsertBefore(m_Size, src); }
	int AddToHead(const T &src) { return InsertBefore(0, src); }
	int InsertAfter(int elem, const T &src) { return InsertBefore(elem + 1, src); }
	int InsertBefore(int elem, const T &src)
	{
		if (elem < 0 || elem > m_Size || m_Memory.IsReadOnly())
			return -1;
		// src may live inside this vector; take it before the block can move.
		const T copy = src;
		if (m_Size >= m_Memory.NumAllocated())
			m_Memory.Grow(m_Size + 1 - m_Memory.NumAllocated());
		if (m_Size >= m_Memory.NumAllocated())
			return -1;
		T *pBase = m_Memory.Base();
		if (elem < m_Size)
			memmove(static_cast<void *>(pBase + elem + 1), static_cast<const void *>(pBase + elem),
				static_cast<size_t>(m_Size - elem) * sizeof(T));
		memcpy(static_cast<void *>(pBase + elem), static_cast<const void *>(&copy), sizeof(T));
		++m_Size;
		return elem;
	}

	void Remove(int elem)
	{
		if (!IsValidIndex(elem) || m_Memory.IsReadOnly())
			return;
		T *pBase = m_Memory.Base();
		if (elem < m_Size - 1)
			memmove(static_cast<void *>(pBase + elem), static_cast<const void *>(pBase + elem + 1),
				static_cast<size_t>(m_Size - elem - 1) * sizeof(T));
		--m_Size;
	}

	int Find(const T &src) const
	{
		for (int i = 0; i < m_Size; ++i)
		{
			if (m_Memory[i] == src)
				return i;
		}
		return -1;
	}
	bool HasElement(const T &src) const { return Find(src) >= 0; }

	void EnsureCapacity(int num) { m_Memory.EnsureCapacity(num); }
	void RemoveAll() { m_Size = 0; }
	void Purge()
	{
		m_Size = 0;
		m_Memory.Purge();
	}

	// For vectors of owning pointers: deletes every element, then purges.
	void PurgeAndDeleteElements()
	{
		for (int i = 0; i < m_Size; ++i)
			delete m_Memory[i];
		Purge();
	}
	// The same for elements that were allocated as arrays (the split pieces).
	void PurgeAndDeleteElementsArray()
	{
		for (int i = 0; i < m_Size; ++i)
			delete[] m_Memory[i];
		Purge();
	}

	void Swap(CUtlVector &vec)
	{
		m_Memory.Swap(vec.m_Memory);
		const int nSize = m_Size;
		m_Size = vec.m_Size;
		vec.m_Size = nSize;
	}

protected:
	A m_Memory;
	int m_Size;
};
