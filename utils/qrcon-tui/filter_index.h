// Which scrollback lines the filter shows, kept up to date rather than searched for on
// every redraw: each line is checked once after it arrives, the list is narrowed when
// the filter text grows, and only a filter that shrinks or changes otherwise makes it
// start over. A redraw then costs what is visible, not the scrollback's size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "utils/qrcon-tui/edit.h"
#include "utils/qrcon-tui/scrollback.h"

struct filter_index_t {
	char text[EDIT_MAX + 1]; // the filter the list was made for
	size_t text_len;         // 0 = no list
	uint64_t checked;        // lines with a lower sequence number have been checked
	uint64_t *matches;       // sequence numbers of matching lines, oldest first
	size_t head;             // first live entry of matches
	size_t end;              // one past the last entry
	size_t cap;
};

// The filter rule itself: the line contains the filter text, ignoring case.
bool FI_LineMatches(const sb_line_t *line, const char *filter);
// Brings the list up to date with the scrollback and the filter (not empty). False when
// memory ran out: the list is then dropped and the caller searches itself.
bool FI_Sync(filter_index_t *fi, const scrollback_t *sb, const char *filter, size_t len);
size_t FI_Count(const filter_index_t *fi);
// Scrollback index (0 = oldest) of match k (0 = oldest match).
size_t FI_Line(const filter_index_t *fi, const scrollback_t *sb, size_t k);
void FI_Free(filter_index_t *fi);
