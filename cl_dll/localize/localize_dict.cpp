#include "cl_dll/localize/localize_dict.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "cl_dll/localize/murmurhash3.h"

namespace {

const unsigned LOCALIZE_HASH_SEED = 1047;

// A fresh zero-terminated copy; null stays null, and so does a copy the heap refuses.
char *StringCopy(const char *s)
{
	if (s == nullptr)
		return nullptr;
	const size_t len = strlen(s);
	char *copy = static_cast<char *>(malloc(len + 1));
	if (copy != nullptr)
		memcpy(copy, s, len + 1);
	return copy;
}

}  // namespace

CLocalizeDict::~CLocalizeDict()
{
	Purge();
}

unsigned CLocalizeDict::HashKey(const char *key, size_t len)
{
	return MurmurHash3_32(key, static_cast<int>(len), LOCALIZE_HASH_SEED, false);
}

int CLocalizeDict::FindInChain(int head, const char *key, size_t len) const
{
	for (int i = head; i != INVALID_INDEX; i = m_Nodes[i].next)
	{
		const char *k = m_Nodes[i].key;
		if (strncmp(k, key, len) == 0 && k[len] == '\0')
			return i;
	}
	return INVALID_INDEX;
}

int CLocalizeDict::Find(const char *key) const
{
	return key ? Find(key, strlen(key)) : INVALID_INDEX;
}

int CLocalizeDict::Find(const char *key, size_t len) const
{
	if (m_nBuckets == 0 || key == nullptr || len > INT_MAX)
		return INVALID_INDEX;
	const unsigned hash = HashKey(key, len);
	int found = FindInChain(m_Buckets[hash & (m_nBuckets - 1)], key, len);

	// While a move runs, the key may still wait in its bucket at an earlier size.
	for (int c = m_nBuckets / 2; found == INVALID_INDEX && c >= 1 && c >= m_iMoveCursor; c /= 2)
	{
		const int b = static_cast<int>(hash & (c - 1));
		if (!m_Moved.IsBitSet(b))
			found = FindInChain(m_Buckets[b], key, len);
	}
	return found;
}

int CLocalizeDict::AllocNode()
{
	if (m_iFirstFree != INVALID_INDEX)
	{
		const int i = m_iFirstFree;
		m_iFirstFree = m_Nodes[i].next;
		return i;
	}
	if (m_nNodesUsed >= m_Nodes.NumAllocated())
	{
		m_Nodes.Grow();
		if (m_nNodesUsed >= m_Nodes.NumAllocated())
			return INVALID_INDEX;
	}
	return m_nNodesUsed++;
}

void CLocalizeDict::Grow()
{
	const int oldCount = m_nBuckets;
	if (oldCount > INT_MAX / 2)
		return;
	const int newCount = oldCount ? oldCount * 2 : MIN_BUCKETS;

	// Without room to double, the chains just grow longer.
	m_Buckets.EnsureCapacity(newCount);
	if (m_Buckets.NumAllocated() < newCount)
		return;
	m_Nodes.EnsureCapacity(newCount);

	for (int i = oldCount; i < newCount; ++i)
		m_Buckets[i] = INVALID_INDEX;
	m_nBuckets = newCount;

	// A move still running restarts over the new old half; what it left behind is
	// found at the earlier sizes and moved with the bucket it waits in.
	m_Moved.Resize(oldCount);
	m_Moved.ClearAll();
	m_iMoveCursor = 0;
	if (oldCount == 0)
	{
		FinishMove();
	}
	else if (m_Moved.GetNumBits() < oldCount)
	{
		// No bits to keep track with: move everything now.
		for (int b = 0; b < oldCount; ++b)
			MoveBucket(b);
		FinishMove();
	}
}

void CLocalizeDict::MoveBucket(int b)
{
	int *link = &m_Buckets[b];
	while (*link != INVALID_INDEX)
	{
		const int i = *link;
		Node &node = m_Nodes[i];
		const int target = static_cast<int>(HashKey(node.key, strlen(node.key)) & (m_nBuckets - 1));
		if (target == b)
		{
			link = &node.next;
			continue;
		}
		*link = node.next;
		node.next = m_Buckets[target];
		m_Buckets[target] = i;
	}
	m_Moved.Set(b);
}

void CLocalizeDict::StepMove()
{
	const int oldCount = m_nBuckets / 2;
	while (m_iMoveCursor < oldCount && (m_Buckets[m_iMoveCursor] == INVALID_INDEX || m_Moved.IsBitSet(m_iMoveCursor)))
		++m_iMoveCursor;
	if (m_iMoveCursor < oldCount)
		MoveBucket(m_iMoveCursor++);
	if (m_iMoveCursor >= oldCount)
		FinishMove();
}

void CLocalizeDict::FinishMove()
{
	m_iMoveCursor = m_nBuckets;
	m_Moved.ClearAll();
}

int CLocalizeDict::Insert(const char *key, const char *value)
{
	if (key == nullptr)
		return INVALID_INDEX;
	const size_t len = strlen(key);
	if (len > INT_MAX)
		return INVALID_INDEX;

	char *keyCopy = StringCopy(key);
	char *valueCopy = StringCopy(value);
	if (keyCopy == nullptr || (value != nullptr && valueCopy == nullptr))
	{
		free(keyCopy);
		free(valueCopy);
		return INVALID_INDEX;
	}

	if (m_nElements >= m_nBuckets)
		Grow();
	else if (IsMoving())
		StepMove();
	const int i = m_nBuckets ? AllocNode() : INVALID_INDEX;
	if (i == INVALID_INDEX)
	{
		free(keyCopy);
		free(valueCopy);
		return INVALID_INDEX;
	}

	// Settle the buckets this key may still have at the earlier sizes before it joins
	// its bucket at the current size.
	const unsigned hash = HashKey(key, len);
	for (int c = m_nBuckets / 2; c >= 1; c /= 2)
	{
		const int b = static_cast<int>(hash & (c - 1));
		if (b < m_iMoveCursor || m_Moved.IsBitSet(b))
			break;
		MoveBucket(b);
	}

	const int b = static_cast<int>(hash & (m_nBuckets - 1));
	m_Nodes[i].key = keyCopy;
	m_Nodes[i].value = valueCopy;
	m_Nodes[i].next = m_Buckets[b];
	m_Buckets[b] = i;
	++m_nElements;
	return i;
}

bool CLocalizeDict::SetValue(int node, const char *value)
{
	char *copy = StringCopy(value);
	if (value != nullptr && copy == nullptr)
		return false;
	free(m_Nodes[node].value);
	m_Nodes[node].value = copy;
	return true;
}

void CLocalizeDict::RemoveAll()
{
	for (int b = 0; b < m_nBuckets; ++b)
		m_Buckets[b] = INVALID_INDEX;
	m_nElements = 0;
	m_nNodesUsed = 0;
	m_iFirstFree = INVALID_INDEX;
	FinishMove();
}

void CLocalizeDict::Purge()
{
	// Every node in use sits in exactly one chain.
	for (int b = 0; b < m_nBuckets; ++b)
	{
		for (int i = m_Buckets[b]; i != INVALID_INDEX; i = m_Nodes[i].next)
		{
			free(m_Nodes[i].key);
			free(m_Nodes[i].value);
		}
	}
	m_Buckets.Purge();
	m_Nodes.Purge();
	m_Moved.Resize(0);
	m_nBuckets = 0;
	m_iMoveCursor = 0;
	m_nElements = 0;
	m_nNodesUsed = 0;
	m_iFirstFree = INVALID_INDEX;
}
