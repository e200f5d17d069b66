/*
 * Keeps one line of text in a fixed buffer with a byte cursor, and a bounded list of past
 * commands, oldest first. Every edit moves bytes with memmove, keeps buf terminated at len and
 * then moves pos so it stays within 0..len. Word motions treat spaces, line feeds and semicolons
 * as the only separators. History_Init must come before History_Add. The history owns strdup
 * copies and drops its oldest entry when full.
 */
#include "utils/qrcon-tui/edit.h"

#include <cstdlib>
#include <cstring>

bool Edit_IsSeparator(char c)
{
	return c == ' ' || c == '\n' || c == ';';
}

void Edit_Clear(edit_t *e)
{
	e->len = e->pos = 0;
	e->buf[0] = '\0';
}

// memmove rather than memcpy, so text may point into e->buf itself; longer text is cut to EDIT_MAX
// and the cursor goes to the end.
void Edit_Set(edit_t *e, const char *text, size_t n)
{
	if (n > EDIT_MAX)
		n = EDIT_MAX;
	memmove(e->buf, text, n);
	e->buf[n] = '\0';
	e->len = e->pos = n;
}

void Edit_Insert(edit_t *e, const char *bytes, size_t n)
{
	// All or nothing: an insert that would pass EDIT_MAX changes nothing. pos must not exceed len.
	if (e->len + n > EDIT_MAX)
		return;
	memmove(e->buf + e->pos + n, e->buf + e->pos, e->len - e->pos);
	memcpy(e->buf + e->pos, bytes, n);
	e->len += n;
	e->pos += n;
	e->buf[e->len] = '\0';
}

void Edit_Delete(edit_t *e, size_t from, size_t to)
{
	if (!(from < to && to <= e->len))
		return;
	memmove(e->buf + from, e->buf + to, e->len - to);
	e->len -= to - from;
	e->buf[e->len] = '\0';
	// Example with deleting [2,5): a cursor at 7 moves to 4, a cursor at 3 inside the range goes
	// to 2, and a cursor at 1 stays.
	if (e->pos >= to)
		e->pos -= to - from;
	else if (e->pos > from)
		e->pos = from;
}

size_t Edit_WordLeft(const edit_t *e, size_t p)
{
	if (p > e->len)
		p = e->len;
	while (p > 0 && Edit_IsSeparator(e->buf[p - 1]))
		p--;
	while (p > 0 && !Edit_IsSeparator(e->buf[p - 1]))
		p--;
	return p;
}

size_t Edit_WordRight(const edit_t *e, size_t p)
{
	while (p < e->len && Edit_IsSeparator(e->buf[p]))
		p++;
	while (p < e->len && !Edit_IsSeparator(e->buf[p]))
		p++;
	return p < e->len ? p : e->len;
}

bool History_Init(history_t *h, size_t max)
{
	h->count = 0;
	h->max = 0;
	h->items = max ? (char **)calloc(max, sizeof(char *)) : nullptr;
	if (!h->items)
		return false;
	h->max = max;
	return true;
}

void History_Add(history_t *h, const char *text)
{
	if (!h->items || !text[0])
		return;
	// Only a repeat of the newest entry is skipped; an older duplicate is added again.
	if (h->count > 0 && strcmp(h->items[h->count - 1], text) == 0)
		return;
	char *copy = strdup(text);
	if (!copy)
		return;
	// Full: the oldest string is freed and the max-1 remaining pointers slide down one slot.
	if (h->count == h->max) {
		free(h->items[0]);
		memmove(h->items, h->items + 1, (h->max - 1) * sizeof(char *));
		h->count--;
	}
	h->items[h->count++] = copy;
}

void History_Free(history_t *h)
{
	for (size_t i = 0; i < h->count; i++)
		free(h->items[i]);
	free(h->items);
	h->items = nullptr;
	h->count = h->max = 0;
}
