// The wrapper's own formatting rule: blanks between two opening or two closing
// parentheses are removed, everywhere outside comments, string and character
// literals and raw strings.
#pragma once

#include <cstddef>

#include "utils/qorv-clang-format/buf.h"

// Lexical states of the pass.
enum qcf_state_t {
	S_NORMAL,
	S_LINE_CMT,
	S_BLOCK_CMT,
	S_STRING,
	S_CHAR,
	S_RAW,
};

// Longest raw-string delimiter the language allows.
constexpr size_t QCF_MAX_RAW_DELIM = 16;

// Writes the collapsed text of in[0..in_len) into out, replacing what out held.
// Returns 0 only when out cannot grow (out then holds a partial text), else 1.
int Transform(const char *in, qcf_buf_t *out, size_t in_len);
