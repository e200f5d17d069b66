// The check of a studio model's header records that every reader of a model runs before
// it reads the file in place: counts within the format's limits, record tables inside
// the file, bones after their parents, controllers, attachments, sequences and body parts
// naming what exists.
#pragma once

#include <cstddef>

#include "engine/studio.h"

// Null when the header's records can be read in place, else what is wrong with them,
// written into `out` (size bytes).
const char *StudioModelDefect(const studiohdr_t *header, char *out, size_t size);

// Whether a vertex's or normal's weight record names only bones of the model: its used
// slots come first, each a bone below `numbones`, and every slot after them is -1. The
// first slot is always used. Skinning counts the slots that are not -1 and blends the
// first that many, so a gap or a slot below -1 would blend a bone that is not there.
bool StudioWeightSound(const mstudioboneweight_t &weight, int numbones);

// The record of type T at a byte offset from the header.
template <typename T>
T *StudioAt(const studiohdr_t *header, long long offset)
{
	return reinterpret_cast<T *>(reinterpret_cast<byte *>(const_cast<studiohdr_t *>(header)) + offset);
}

// Whether `count` records of `size` bytes at `offset` lie inside a file of `length` bytes.
inline bool StudioRecordsInside(long long offset, long long count, long long size, long long length)
{
	return offset >= 0 && count >= 0 && offset + count * size <= length;
}
