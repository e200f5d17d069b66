// The single-line editor of the command line and the filter, and the command history.
#pragma once

#include <cstddef>

enum {
	EDIT_MAX = 4083, // longest command a "CMND" frame carries
	HISTORY_MAX = 1000,
};

struct edit_t {
	char buf[EDIT_MAX + 1];
	size_t len;
	size_t pos; // cursor byte offset, on a character boundary
};

enum edit_result_t {
	EDIT_IGNORED = 0, // not an editing key
	EDIT_MOVED = 1,   // only the cursor moved
	EDIT_CHANGED = 2, // the text may have changed
};

struct history_t {
	char **items; // oldest first
	size_t count;
	size_t max;
};

bool Edit_IsSeparator(char c);
void Edit_Clear(edit_t *e);
void Edit_Set(edit_t *e, const char *text, size_t n);
void Edit_Insert(edit_t *e, const char *bytes, size_t n);
void Edit_Delete(edit_t *e, size_t from, size_t to);
size_t Edit_WordLeft(const edit_t *e, size_t p);
size_t Edit_WordRight(const edit_t *e, size_t p);

bool History_Init(history_t *h, size_t max);
void History_Add(history_t *h, const char *text);
void History_Free(history_t *h);
