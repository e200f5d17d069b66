// The check of a studio model's header records that every reader of a model runs before
// it reads the file: counts within the format's limits, record tables inside the file and
// at even offsets, bones after their parents, controllers, attachments, sequences and body
// parts naming what exists, frame counts the file's streams could hold.
#pragma once

#include <cstddef>
#include <cstring>

#include "engine/studio.h"

// Null when the header's records can be read in place, else what is wrong with them,
// written into `out` (size bytes).
const char *StudioModelDefect(const studiohdr_t *header, char *out, size_t size);

// Whether a vertex's or normal's weight record names only bones of the model: its used
// slots come first, each a bone below `numbones`, and every slot after them is -1. The
// first slot is always used. Skinning counts the slots that are not -1 and blends the
// first that many, so a gap or a slot below -1 would blend a bone that is not there.
bool StudioWeightSound(const mstudioboneweight_t &weight, int numbones);

// Where the records of a table may lie: at an even offset from the header. Writers lay
// tables of 16- and 32-bit fields on even offsets, but after a table of 16-bit values
// (triangle commands, skins, value streams) the next table of 32-bit fields may start
// between 4-byte boundaries. So an odd offset is refused, and a record with 32-bit fields
// is never read in place: it is copied out (StudioRecord). Tables of bytes (the bones of
// vertices and normals, bone weights, texture pixels) may lie anywhere.
inline bool StudioOffsetFits(long long offset)
{
	return offset % 2 == 0;
}
// What is read in place: records of 16-bit values at even offsets, bytes anywhere.
static_assert(alignof(mstudioanim_t) == 2 && alignof(mstudioanimvalue_t) == 2 && alignof(short) == 2,
	"records of 16-bit values are read in place at even offsets");
static_assert(alignof(mstudioboneweight_t) == 1, "weight records are read in place at any offset");

// The record of type T at a byte offset from the header, as a pointer for arithmetic
// and for records of bytes and 16-bit values only; records with 32-bit fields are
// copied out with StudioRecord.
template <typename T>
T *StudioAt(const studiohdr_t *header, long long offset)
{
	return reinterpret_cast<T *>(reinterpret_cast<byte *>(const_cast<studiohdr_t *>(header)) + offset);
}

// A record copied out of the file from wherever it lies.
template <typename T>
T StudioRead(const void *at)
{
	T record;
	std::memcpy(&record, at, sizeof(T));
	return record;
}

// Record `i` of the table of T at `offset` from the header, copied out.
template <typename T>
T StudioRecord(const studiohdr_t *header, long long offset, long long i = 0)
{
	return StudioRead<T>(reinterpret_cast<const byte *>(header) + offset + i * static_cast<long long>(sizeof(T)));
}

// Whether `count` records of `size` bytes at `offset` lie inside a file of `length` bytes.
inline bool StudioRecordsInside(long long offset, long long count, long long size, long long length)
{
	return offset >= 0 && count >= 0 && offset + count * size <= length;
}
