// The localisation dictionary's hash map: key text to value text, both owned copies.
//
// Buckets are a power-of-two array of node indices chained through the nodes. When the
// map fills up its bucket count doubles, but the nodes are not rehashed at once: the old
// buckets keep their chains and each later insert moves one of them, so the cost of a
// growth is spread over the inserts that follow it. Until a move is done a key may still
// sit in its bucket at half (or a quarter...) of the size, and look-ups check there too.
#pragma once

#include <cstddef>

#include "brevix/bitstring.h"
#include "brevix/utlmemory.h"

class CLocalizeDict
{
public:
	enum
	{
		INVALID_INDEX = -1,
		MIN_BUCKETS = 16
	};

	CLocalizeDict() = default;
	~CLocalizeDict();
	CLocalizeDict(const CLocalizeDict &) = delete;
	CLocalizeDict &operator=(const CLocalizeDict &) = delete;

	// The node holding key (len bytes, compared exactly), or INVALID_INDEX.
	int Find(const char *key) const;
	int Find(const char *key, size_t len) const;

	// Adds a node with copies of key and value without looking for an older one;
	// INVALID_INDEX (and nothing added) when the heap refuses.
	int Insert(const char *key, const char *value);

	const char *Key(int node) const { return m_Nodes[node].key; }
	const char *Value(int node) const { return m_Nodes[node].value; }
	// Replaces the node's value with a copy of value; false (old value kept) when the heap refuses.
	bool SetValue(int node, const char *value);

	int Count() const { return m_nElements; }
	int BucketCount() const { return m_nBuckets; }
	bool IsMoving() const { return m_iMoveCursor < m_nBuckets; }

	// Forgets every node but leaves their texts alone: whoever was handed a value keeps it.
	void RemoveAll();
	// Frees every key and value, empties the map and releases its storage.
	void Purge();

	static unsigned HashKey(const char *key, size_t len);

private:
	struct Node
	{
		char *key;
		char *value;
		int next;
	};

	int FindInChain(int head, const char *key, size_t len) const;
	int AllocNode();
	void Grow();
	// Moves the nodes of old bucket b that belong elsewhere at the current size.
	void MoveBucket(int b);
	void StepMove();
	void FinishMove();

	CUtlMemory<int> m_Buckets;
	CUtlMemory<Node> m_Nodes;
	CVariableBitStringBase m_Moved;  // old buckets already moved, while a move runs
	int m_nBuckets = 0;
	int m_iMoveCursor = 0;  // next old bucket to move; m_nBuckets when no move runs
	int m_nElements = 0;
	int m_nNodesUsed = 0;  // node slots ever handed out
	int m_iFirstFree = INVALID_INDEX;
};
