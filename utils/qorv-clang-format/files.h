// Reading a whole file and rewriting it without ever leaving it half written.
#pragma once

#include <cstddef>

#include "utils/qorv-clang-format/buf.h"

// Appends the whole file to out. Returns false on any open or read error.
bool ReadTheFile(const char *path, qcf_buf_t *out);

// Replaces the file's contents with data[0..len). The new text goes to a
// temporary file in the same folder, with the old file's mode, and is renamed
// over it; a symbolic link is followed first, so the link stays a link. On any
// failure the old file is left as it was and false is returned.
bool WriteTheFile(const char *path, const char *data, size_t len);

// Reads, collapses and rewrites one source file; one that the collapse leaves
// as it was is not written at all.
bool PostProcessFile(const char *path);
