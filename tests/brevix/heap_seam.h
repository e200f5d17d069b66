// Replaces the container library's heap for one test: counts allocations and
// frees, and can be told to refuse every allocation from some point on.
#pragma once

#include <cstdlib>

#include "brevix/utlmemory.h"

class ScopedHeap
{
public:
	ScopedHeap() { s_pActive = this, m_Previous = UtlMemory_SetHeapFuncs({&Realloc, &Free}); }
	~ScopedHeap()
	{
		UtlMemory_SetHeapFuncs(m_Previous);
		s_pActive = nullptr;
	}
	ScopedHeap(const ScopedHeap &) = delete;
	ScopedHeap &operator=(const ScopedHeap &) = delete;

	void Refuse(bool bRefuse) { m_bRefuse = bRefuse; }
	int Allocations() const { return m_nAllocations; }
	int Refusals() const { return m_nRefusals; }
	int Frees() const { return m_nFrees; }

private:
	static void *Realloc(void *p, size_t n)
	{
		if (s_pActive->m_bRefuse)
		{
			++s_pActive->m_nRefusals;
			return nullptr;
		}
		++s_pActive->m_nAllocations;
		return realloc(p, n);
	}
	static void Free(void *p)
	{
		++s_pActive->m_nFrees;
		free(p);
	}

	static inline ScopedHeap *s_pActive = nullptr;
	UtlHeapFuncs m_Previous{};
	bool m_bRefuse = false;
	int m_nAllocations = 0;
	int m_nRefusals = 0;
	int m_nFrees = 0;
};
