// Studio files come from servers and other players: each model is checked once, on its
// first use, before anything is read from it, and the verdict is kept with the model.
#pragma once

#include <cstddef>

#include "engine/model.h"
#include "engine/studio.h"

// Null when the renderer can animate the file in place, else what is wrong with it,
// written into `out` (size bytes).
const char *StudioModelDefect(const studiohdr_t *header, char *out, size_t size);

// The kept verdict on a model whose header is `header`; the first call checks the file
// and prints one console line naming the model and the defect when it fails.
bool StudioModelIsSound(const model_t *model, const studiohdr_t *header);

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
