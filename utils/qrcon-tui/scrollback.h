// Ring of the terminal client's output lines; lines never move once pushed.
#pragma once

#include <cstddef>
#include <cstdint>

enum sb_line_kind_t {
	SB_LINE_SERVER = 0, // engine output
	SB_LINE_INFO = 1,   // our own information
	SB_LINE_ERROR = 2,  // our own error
};

struct sb_line_t {
	char *text; // owned, sanitised, terminated
	uint32_t len;
	int kind;       // sb_line_kind_t
	char stamp[9];  // "%H:%M:%S" of arrival
	int wrap_width; // width wrap_rows was computed for, 0 = not computed
	int wrap_rows;  // rows at that width, at least 1
};

struct scrollback_t {
	sb_line_t *lines;
	size_t cap;
	size_t first; // oldest line
	size_t count;
	uint64_t pushed; // lines ever pushed: the newest line's sequence number + 1
};

bool SB_Init(scrollback_t *sb, size_t cap);
// Entry for a new newest line; the oldest one is reused (its text freed) when full.
// The caller fills it and sets wrap_width = 0, wrap_rows = 1.
sb_line_t *SB_Push(scrollback_t *sb);
// Line i, 0 = oldest.
sb_line_t *SB_Line(const scrollback_t *sb, size_t i);
// Sequence number of line 0; line i has this + i. Numbers are never reused.
uint64_t SB_OldestSeq(const scrollback_t *sb);
void SB_Clear(scrollback_t *sb);
void SB_Free(scrollback_t *sb);
