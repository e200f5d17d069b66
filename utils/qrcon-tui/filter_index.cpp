#include "utils/qrcon-tui/filter_index.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

bool FI_LineMatches(const sb_line_t *line, const char *filter)
{
	return line->text && strcasestr(line->text, filter) != nullptr;
}

static void FI_Reset(filter_index_t *fi, uint64_t from)
{
	fi->head = fi->end = 0;
	fi->checked = from;
}

static bool FI_Append(filter_index_t *fi, uint64_t seq)
{
	if (fi->end == fi->cap) {
		// Room is made by moving the live entries down before growing.
		if (fi->head > 0) {
			memmove(fi->matches, fi->matches + fi->head, (fi->end - fi->head) * sizeof(uint64_t));
			fi->end -= fi->head;
			fi->head = 0;
		}
		if (fi->end == fi->cap) {
			const size_t cap = fi->cap ? fi->cap * 2 : 1024;
			uint64_t *grown = (uint64_t *)realloc(fi->matches, cap * sizeof(uint64_t));
			if (!grown)
				return false;
			fi->matches = grown;
			fi->cap = cap;
		}
	}
	fi->matches[fi->end++] = seq;
	return true;
}

// Keeps only the listed lines that also match the longer filter.
static void FI_Narrow(filter_index_t *fi, const scrollback_t *sb, const char *filter)
{
	const uint64_t oldest = SB_OldestSeq(sb);
	size_t kept = fi->head;
	for (size_t k = fi->head; k < fi->end; k++) {
		const uint64_t seq = fi->matches[k];
		if (FI_LineMatches(SB_Line(sb, (size_t)(seq - oldest)), filter))
			fi->matches[kept++] = seq;
	}
	fi->end = kept;
}

bool FI_Sync(filter_index_t *fi, const scrollback_t *sb, const char *filter, size_t len)
{
	const uint64_t oldest = SB_OldestSeq(sb);
	// Lines that left the ring leave the list.
	while (fi->head < fi->end && fi->matches[fi->head] < oldest)
		fi->head++;
	if (fi->checked < oldest)
		fi->checked = oldest;

	const bool same = fi->text_len == len && memcmp(fi->text, filter, len) == 0;
	if (!same) {
		// A line holding the new text holds any text the new one contains: the list only
		// narrows. Anything else starts over.
		if (fi->text_len > 0 && strcasestr(filter, fi->text) != nullptr)
			FI_Narrow(fi, sb, filter);
		else
			FI_Reset(fi, oldest);
		memcpy(fi->text, filter, len);
		fi->text[len] = '\0';
		fi->text_len = len;
	}

	for (; fi->checked < sb->pushed; fi->checked++) {
		const uint64_t seq = fi->checked;
		if (FI_LineMatches(SB_Line(sb, (size_t)(seq - oldest)), filter) && !FI_Append(fi, seq)) {
			FI_Free(fi);
			return false;
		}
	}
	return true;
}

size_t FI_Count(const filter_index_t *fi)
{
	return fi->end - fi->head;
}

size_t FI_Line(const filter_index_t *fi, const scrollback_t *sb, size_t k)
{
	return (size_t)(fi->matches[fi->head + k] - SB_OldestSeq(sb));
}

void FI_Free(filter_index_t *fi)
{
	free(fi->matches);
	fi->matches = nullptr;
	fi->head = fi->end = fi->cap = 0;
	fi->text_len = 0;
	fi->text[0] = '\0';
	fi->checked = 0;
}
