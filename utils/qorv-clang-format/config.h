// The wrapper's settings, read from comment lines of the nearest ".clang-format":
//     # QorvCollapseParens: true
// clang-format sees these lines as comments, so one style file serves both.
#pragma once

#include <cstddef>

struct qcf_config_t {
	bool collapse_parens;
};

qcf_config_t ConfigDefault();

// Applies every key line of a style file's text; a later line overrides an
// earlier one and any other line is ignored.
void ParseConfigText(qcf_config_t *config, const char *text, size_t len);

// Answers whether path names a regular file; FindConfig asks it for every
// candidate, so the walk can be followed from outside.
using qcf_is_file_fn = bool (*)(const char *path, void *context);
bool IsRegularFile(const char *path, void *context);

// Walks up from dir looking for ".clang-format" and writes the first one found
// into path (size bytes). The walk stops below the root: the root directory's
// file is never read. Returns false when there is none.
bool FindConfig(const char *dir, char *path, size_t size, qcf_is_file_fn is_file = IsRegularFile, void *context = nullptr);

// The configuration for the current directory; defaults when no style file is
// found or it cannot be read.
qcf_config_t LoadConfig();
