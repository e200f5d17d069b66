/*
 * Keeps a fixed-capacity ring of lines: first indexes the oldest, count the occupied slots, and
 * pushed counts every push ever made. When the ring is full, a push reuses the oldest slot, so
 * entries stay in place and sequence numbers keep rising.
 */
#include "utils/qrcon-tui/scrollback.h"

#include <cstdlib>

bool SB_Init(scrollback_t *sb, size_t cap)
{
	sb->first = sb->count = 0;
	sb->pushed = 0;
	sb->cap = 0;
	// A capacity of 0 fails; calloc leaves every text null, so later frees of unused slots do
	// nothing.
	sb->lines = cap ? (sb_line_t *)calloc(cap, sizeof(sb_line_t)) : nullptr;
	if (!sb->lines)
		return false;
	sb->cap = cap;
	return true;
}

sb_line_t *SB_Push(scrollback_t *sb)
{
	sb_line_t *line;
	// With cap 3, first 0 and count 3, slot 0 is reused and first becomes 1.
	if (sb->count == sb->cap) {
		line = &sb->lines[sb->first];
		free(line->text);
		line->text = nullptr;
		sb->first = (sb->first + 1) % sb->cap;
	}
	else {
		line = &sb->lines[(sb->first + sb->count) % sb->cap];
		sb->count++;
	}
	sb->pushed++;
	return line;
}

sb_line_t *SB_Line(const scrollback_t *sb, size_t i)
{
	return &sb->lines[(sb->first + i) % sb->cap];
}

uint64_t SB_OldestSeq(const scrollback_t *sb)
{
	// With 10 pushes and 3 lines held, the oldest line is number 7.
	return sb->pushed - sb->count;
}

void SB_Clear(scrollback_t *sb)
{
	for (size_t i = 0; i < sb->cap; i++) {
		free(sb->lines[i].text);
		sb->lines[i].text = nullptr;
	}
	// pushed is kept, so sequence numbers are not reused after clearing.
	sb->first = sb->count = 0;
}

void SB_Free(scrollback_t *sb)
{
	if (sb->lines)
		SB_Clear(sb);
	free(sb->lines);
	sb->lines = nullptr;
	sb->cap = 0;
}
