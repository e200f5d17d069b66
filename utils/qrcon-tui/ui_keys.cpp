// Keys of the terminal client: the editing keys of the command line and the
// filter, history browsing, scrolling, and the keys that reach the main loop.
#include <cstring>

#include "utils/qrcon-tui/qstr.h"
#include "utils/qrcon-tui/ui.h"

// ---- the line editor

static edit_result_t UI_InsertChar(edit_t *e, uint32_t c, bool multiline)
{
	// Tab always becomes a space, and so does a newline when the editor is single-line, so the
	// filter never holds a line break.
	if (c == '\t' || (c == '\n' && !multiline))
		c = ' ';
	// C0 controls other than newline, DEL and the C1 range are dropped along with surrogates and
	// values above 0x10FFFF.
	const bool control = (c < 32 && c != '\n') || (c >= 127 && c <= 159);
	if (control || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
		return EDIT_CHANGED;
	// Four bytes hold any code point up to 0x10FFFF in UTF-8.
	char utf8[4];
	const int n = (int)Q_EncodeUTF8(utf8, c);
	Edit_Insert(e, utf8, (size_t)n);
	return EDIT_CHANGED;
}

edit_result_t UI_EditKey(edit_t *e, const sys_key_t *key, bool multiline)
{
	const bool ctrl = key->mods & MOD_CTRL;
	const bool alt = key->mods & MOD_ALT;
	// Byte offsets of the neighbouring characters are taken before the switch because several
	// cases share them.
	const size_t next = Q_UTF8NextChar(e->buf, e->len, e->pos);
	const size_t prev = Q_UTF8PrevChar(e->buf, e->pos);

	switch (key->key) {
	case TK_CHAR:
		// Ctrl is tested before Alt, so Ctrl+Alt+b reaches the Ctrl switch and is ignored.
		if (ctrl) {
			switch (key->ch) {
			case 'a':
				e->pos = 0;
				return EDIT_MOVED;
			case 'e':
				e->pos = e->len;
				return EDIT_MOVED;
			case 'd':
				// At the end of the text Ctrl-D reports nothing done instead of deleting.
				if (e->pos >= e->len)
					return EDIT_IGNORED;
				Edit_Delete(e, e->pos, next);
				return EDIT_CHANGED;
			case 'k':
				Edit_Delete(e, e->pos, e->len);
				return EDIT_CHANGED;
			case 'u':
				Edit_Delete(e, 0, e->pos);
				return EDIT_CHANGED;
			case 'w':
				Edit_Delete(e, Edit_WordLeft(e, e->pos), e->pos);
				return EDIT_CHANGED;
			default:
				return EDIT_IGNORED;
			}
		}
		if (alt) {
			switch (key->ch) {
			case 'b':
				e->pos = Edit_WordLeft(e, e->pos);
				return EDIT_MOVED;
			case 'f':
				e->pos = Edit_WordRight(e, e->pos);
				return EDIT_MOVED;
			case 'd':
				Edit_Delete(e, e->pos, Edit_WordRight(e, e->pos));
				return EDIT_CHANGED;
			default:
				return EDIT_IGNORED;
			}
		}
		return UI_InsertChar(e, key->ch, multiline);
	case TK_BACKSPACE:
		// With Ctrl or Alt, Backspace removes back to the word start instead of one character.
		if (ctrl || alt)
			Edit_Delete(e, Edit_WordLeft(e, e->pos), e->pos);
		else
			Edit_Delete(e, prev, e->pos);
		return EDIT_CHANGED;
	case TK_DELETE:
		if (ctrl || alt)
			Edit_Delete(e, e->pos, Edit_WordRight(e, e->pos));
		else
			Edit_Delete(e, e->pos, next);
		return EDIT_CHANGED;
	case TK_LEFT:
		e->pos = (ctrl || alt) ? Edit_WordLeft(e, e->pos) : prev;
		return EDIT_MOVED;
	case TK_RIGHT:
		e->pos = (ctrl || alt) ? Edit_WordRight(e, e->pos) : next;
		return EDIT_MOVED;
	case TK_HOME:
		e->pos = 0;
		return EDIT_MOVED;
	case TK_END:
		e->pos = e->len;
		return EDIT_MOVED;
	default:
		return EDIT_IGNORED;
	}
}

// ---- history browsing

static bool UI_HistoryMatch(const ui_t *u, const char *entry)
{
	// An entry matches when it begins with the saved draft and differs from what the input shows,
	// so repeats are skipped: with draft "st", history "status", "say hi", "status" and input
	// "status" from the last entry, Up finds nothing new and stays.
	return strncmp(entry, u->draft.buf, u->draft.len) == 0 && strcmp(entry, u->input.buf) != 0;
}

static void UI_HistoryShow(ui_t *u, size_t index)
{
	const char *entry = u->history.items[index];
	Edit_Set(&u->input, entry, strlen(entry));
	u->hist_pos = index;
}

void UI_HistoryPrev(ui_t *u)
{
	// hist_pos equal to the count means not browsing; the first Up saves the input as the draft,
	// which is both the prefix to match and the text restored later.
	if (u->hist_pos >= u->history.count) {
		u->hist_pos = u->history.count;
		Edit_Set(&u->draft, u->input.buf, u->input.len);
	}
	// If no older entry matches, the input and hist_pos are left as they were.
	for (size_t i = u->hist_pos; i > 0; i--) {
		if (UI_HistoryMatch(u, u->history.items[i - 1])) {
			UI_HistoryShow(u, i - 1);
			return;
		}
	}
}

void UI_HistoryNext(ui_t *u)
{
	if (u->hist_pos >= u->history.count)
		return;
	for (size_t i = u->hist_pos + 1; i < u->history.count; i++) {
		if (UI_HistoryMatch(u, u->history.items[i])) {
			UI_HistoryShow(u, i);
			return;
		}
	}
	// Past the newest match browsing ends and the saved draft comes back.
	u->hist_pos = u->history.count;
	Edit_Set(&u->input, u->draft.buf, u->draft.len);
}

static void UI_EndBrowsing(ui_t *u)
{
	u->hist_pos = u->history.count;
}

// ---- scrolling and modes

void UI_ScrollBy(ui_t *u, int n)
{
	// The sum is taken in long long so large jumps cannot overflow int; it is capped at 0x3FFFFFFF
	// and floored at 0 before UI_ClampScroll.
	long long s = (long long)u->scroll + n;
	if (s > 0x3FFFFFFF)
		s = 0x3FFFFFFF;
	u->scroll = s < 0 ? 0 : (int)s;
	UI_ClampScroll(u);
}

void UI_ScrollToBottom(ui_t *u)
{
	u->scroll = 0;
	u->unseen = 0;
}

void UI_SetMode(ui_t *u, ui_mode_t mode)
{
	u->mode = mode;
	// The input row now shows the other editor, so its horizontal scroll starts over.
	u->input_scroll = 0;
}

bool UI_IsCtrl(const sys_key_t *key, char letter)
{
	return key->key == TK_CHAR && (key->mods & MOD_CTRL) && key->ch == (uint32_t)letter;
}

// ---- sending

void UI_Submit(ui_t *u)
{
	UI_ScrollToBottom(u);
	if (u->input.len == 0)
		return;
	if (!Net_IsUp(u->net)) {
		UI_Message(u, SB_LINE_ERROR, "not connected, the command stays in the input line");
		return;
	}
	// On any failure the command stays in the input line for another try.
	if (u->input.len > EDIT_MAX || !Net_Send(u->net, u->input.buf, u->input.len)) {
		UI_Message(u, SB_LINE_ERROR, "send buffer is full, try again");
		return;
	}
	// History grows only after a successful send.
	History_Add(&u->history, u->input.buf);
	Edit_Clear(&u->input);
	UI_EndBrowsing(u);
}

// ---- dispatch

static bool UI_GlobalKey(ui_t *u, const sys_key_t *key)
{
	// A page is the log height less one row, never under one: 20 rows scroll by 19.
	const int page = UI_LogHeight(u) - 1 > 1 ? UI_LogHeight(u) - 1 : 1;
	// Up and Down scroll only with a modifier; plain Up and Down go on to history browsing.
	const bool modified = key->mods & (MOD_SHIFT | MOD_ALT | MOD_CTRL);

	if (UI_IsCtrl(key, 'f')) {
		UI_SetMode(u, u->mode == UI_MODE_FILTER ? UI_MODE_INPUT : UI_MODE_FILTER);
		return true;
	}
	if (UI_IsCtrl(key, 'l')) {
		SB_Clear(&u->sb);
		UI_ScrollToBottom(u);
		u->full_redraw = true;
		return true;
	}
	switch (key->key) {
	case TK_UP:
		if (!modified)
			return false;
		UI_ScrollBy(u, 1);
		return true;
	case TK_DOWN:
		if (!modified)
			return false;
		UI_ScrollBy(u, -1);
		return true;
	case TK_HOME:
		if (!(key->mods & MOD_CTRL))
			return false;
		// These values reach the cap and the floor of UI_ScrollBy, jumping to the top or the
		// bottom.
		UI_ScrollBy(u, 0x3FFFFFFF);
		return true;
	case TK_END:
		if (!(key->mods & MOD_CTRL))
			return false;
		UI_ScrollBy(u, -0x40000000);
		return true;
	case TK_PGUP:
		UI_ScrollBy(u, page);
		return true;
	case TK_PGDN:
		UI_ScrollBy(u, -page);
		return true;
	case TK_WHEEL_UP:
		UI_ScrollBy(u, 3);
		return true;
	case TK_WHEEL_DOWN:
		UI_ScrollBy(u, -3);
		return true;
	case TK_F1:
		u->show_help = true;
		return true;
	case TK_F5:
		u->want_reconnect = true;
		return true;
	default:
		return false;
	}
}

static void UI_FilterKey(ui_t *u, const sys_key_t *key)
{
	// Enter keeps the filter, while Escape or Ctrl-C also clears it.
	if (key->key == TK_ENTER) {
		UI_SetMode(u, UI_MODE_INPUT);
	}
	else if (key->key == TK_ESCAPE || UI_IsCtrl(key, 'c')) {
		Edit_Clear(&u->filter);
		UI_ScrollToBottom(u);
		UI_SetMode(u, UI_MODE_INPUT);
	}
	else if (UI_EditKey(&u->filter, key, false) == EDIT_CHANGED) {
		// A changed filter changes which lines are shown, so the view returns to the bottom.
		UI_ScrollToBottom(u);
	}
}

static void UI_InputKey(ui_t *u, const sys_key_t *key)
{
	if (key->key == TK_ENTER) {
		UI_Submit(u);
	}
	else if (key->key == TK_UP || UI_IsCtrl(key, 'p')) {
		UI_HistoryPrev(u);
	}
	else if (key->key == TK_DOWN || UI_IsCtrl(key, 'n')) {
		UI_HistoryNext(u);
	}
	else if (UI_IsCtrl(key, 'c')) {
		// Ctrl-C quits only on an empty line; otherwise it just clears the line.
		if (u->input.len == 0)
			u->quit = true;
		Edit_Clear(&u->input);
		UI_EndBrowsing(u);
	}
	else if (UI_IsCtrl(key, 'd') && u->input.len == 0) {
		u->quit = true;
		UI_EndBrowsing(u);
	}
	else if (key->key == TK_ESCAPE) {
		Edit_Clear(&u->filter);
		UI_ScrollToBottom(u);
	}
	else if (UI_EditKey(&u->input, key, true) == EDIT_CHANGED) {
		// Only content changes end browsing; cursor moves keep the history position.
		UI_EndBrowsing(u);
	}
}

void UI_HandleKey(ui_t *u, const sys_key_t *key)
{
	// Every key marks the screen dirty, even one that changes nothing.
	u->dirty = true;
	// While help is shown, any key only closes it.
	if (u->show_help) {
		u->show_help = false;
		return;
	}
	if (UI_GlobalKey(u, key))
		return;
	if (u->mode == UI_MODE_FILTER)
		UI_FilterKey(u, key);
	else
		UI_InputKey(u, key);
}
