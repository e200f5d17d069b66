/*
 * Keeps the console's scrollback of sanitised, time-stamped lines and renders the whole screen as
 * one string of terminal escape sequences. The screen has a log area, a status row and an input
 * row. Text arrives through OnPrint and OnMessage, is split at newlines by UI_AddLines and stored
 * by UI_AddLine. Lines are wrapped to the width left after the stamp column, with row counts
 * cached per line, and u->scroll counts wrapped rows up from the newest line. UI_SetSize must run
 * before drawing: it allocates the view and the per-row copies that UI_EndRow compares against, so
 * unchanged rows are not sent again.
 */
#include "utils/qrcon-tui/ui.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "utils/qrcon-tui/qstr.h"

static const int STAMP_ATTR = INK_GRAY;
static const int INFO_ATTR = INK_CYAN;
static const int ERROR_ATTR = ATTR_BOLD | INK_RED;
static const int STAMP_COLUMNS = 11; // "[HH:MM:SS] "
// Caps a sanitised line, terminator included; longer input is cut.
static const size_t LINE_MAX_BYTES = 16384;

// Indexed by the four-bit ink fields of an attribute; UI_Attr reads only the entries from 1 up to
// INK_GRAY.
static const char SGR_FG[10] = {39, 30, 31, 32, 33, 34, 35, 36, 37, 90};
static const char SGR_BG[10] = {49, 40, 41, 42, 43, 44, 45, 46, 47, 100};

struct engine_prefix_t {
	const char *text;
	int attr;
};

// Engine lines that start with these words get them coloured.
static const engine_prefix_t engine_prefixes[] = {
	{"Error:", ATTR_BOLD | INK_RED},
	{"Warning:", ATTR_BOLD | INK_YELLOW},
	{"Note:", INK_GREEN},
};

struct help_key_t {
	const char *keys;
	const char *action;
};

static const help_key_t help_keys[] = {
	{"Enter", "send the command"},
	{"Up, Down", "browse history, matching what is already typed"},
	{"Left, Right", "move the cursor"},
	{"Ctrl-Left, Ctrl-Right", "move by word, also Alt-B and Alt-F"},
	{"Home, End", "line start or end, also Ctrl-A and Ctrl-E"},
	{"Ctrl-W, Alt-Backspace", "delete the previous word"},
	{"Alt-D", "delete the next word"},
	{"Ctrl-U, Ctrl-K", "delete to line start or end"},
	{"PgUp, PgDn", "scroll output by page"},
	{"Shift-Up, Shift-Down", "scroll output by line, the mouse wheel works too"},
	{"Ctrl-Home, Ctrl-End", "jump to the oldest or newest output"},
	{"Ctrl-F", "filter output, Esc clears the filter"},
	{"Ctrl-L", "clear output"},
	{"F5", "reconnect now"},
	{"Ctrl-C, Ctrl-D", "clear the line, quit when it is empty"},
};

// ---- life cycle

bool UI_Init(ui_t *u, net_t *n, const ui_config_t *config)
{
	// Zeroing leaves view null, which UI_BuildFrame treats as a screen too small to draw until
	// UI_SetSize runs.
	memset(u, 0, sizeof(*u));
	u->net = n;
	u->target = config->target;
	u->colors = config->colors;
	u->status_sig = -1;
	u->dirty = true;
	if (!SB_Init(&u->sb, (size_t)config->scrollback))
		return false;
	// The scrollback already made is freed on failure, so a false return leaves nothing to
	// release.
	if (!History_Init(&u->history, HISTORY_MAX)) {
		SB_Free(&u->sb);
		return false;
	}
	return true;
}

static void UI_FreeRows(ui_t *u)
{
	if (u->prev_rows) {
		// u->rows must still be the count prev_rows was made with, so UI_SetSize calls this before
		// changing it.
		for (int i = 0; i < u->rows; i++)
			Buf_Free(&u->prev_rows[i]);
	}
	free(u->prev_rows);
	free(u->view);
	u->prev_rows = nullptr;
	u->view = nullptr;
}

void UI_Shutdown(ui_t *u)
{
	UI_FreeRows(u);
	Buf_Free(&u->frame);
	Buf_Free(&u->row);
	History_Free(&u->history);
	FI_Free(&u->filter_index);
	SB_Free(&u->sb);
}

void UI_SetSize(ui_t *u, int cols, int rows)
{
	// The row arrays are rebuilt only when the row count changes; a width change keeps them. If
	// either allocation fails, rows becomes 0 and view stays null, so UI_BuildFrame shows the
	// too-small message.
	if (rows != u->rows || !u->view) {
		UI_FreeRows(u);
		u->rows = 0;
		u->view = (ui_vrow_t *)calloc((size_t)rows, sizeof(ui_vrow_t));
		u->prev_rows = (strbuf_t *)calloc((size_t)rows, sizeof(strbuf_t));
		if (!u->view || !u->prev_rows) {
			free(u->view);
			free(u->prev_rows);
			u->view = nullptr;
			u->prev_rows = nullptr;
			rows = 0;
		}
	}
	u->cols = cols;
	u->rows = rows;
	u->dirty = true;
	// The terminal's contents are unknown after a resize, so every row is sent again.
	u->full_redraw = true;
	UI_ClampScroll(u);
}

void UI_Resize(ui_t *u)
{
	int cols, rows;
	Sys_GetSize(&cols, &rows);
	UI_SetSize(u, cols, rows);
}

// ---- geometry

int UI_LogHeight(const ui_t *u)
{
	// The status row and the input row take two rows.
	return u->rows - 2;
}

int UI_WrapWidth(const ui_t *u)
{
	return u->cols - STAMP_COLUMNS;
}

bool UI_LineVisible(const ui_t *u, const sb_line_t *line)
{
	if (u->filter.len == 0)
		return true;
	return FI_LineMatches(line, u->filter.buf);
}

// Calls back with the scrollback index of each line the filter shows, newest first,
// until the callback returns false.
template <typename F>
static void UI_ForEachVisibleLine(ui_t *u, F &&on_line)
{
	// The filter index is used when it syncs; otherwise every line is tested with FI_LineMatches,
	// newest first.
	if (u->filter.len > 0 && FI_Sync(&u->filter_index, &u->sb, u->filter.buf, u->filter.len)) {
		for (size_t k = FI_Count(&u->filter_index); k > 0; k--) {
			if (!on_line(FI_Line(&u->filter_index, &u->sb, k - 1)))
				return;
		}
		return;
	}
	for (size_t i = u->sb.count; i > 0; i--) {
		if (UI_LineVisible(u, SB_Line(&u->sb, i - 1)) && !on_line(i - 1))
			return;
	}
}

// Walks the wrapped rows of a line: calls back with each row's byte range.
template <typename F>
static int UI_Wrap(const char *text, size_t len, int width, F &&on_row)
{
	if (width < 1)
		width = 1;
	int rows = 0, col = 0;
	size_t start = 0;
	for (size_t i = 0; i < len;) {
		uint32_t c;
		const size_t step = Q_DecodeUTF8Char(text + i, len - i, &c);
		const int w = Text_CharWidth(c);
		// Breaks before a character that would pass width, but never at column 0, so each row
		// takes at least one character. 'abcde' at width 2 gives [0,2), [2,4) and [4,5) and
		// returns 3; empty text still gives one row.
		if (col + w > width && col != 0) {
			if (!on_row(rows, start, i))
				return rows + 1;
			rows++;
			start = i;
			col = w;
		}
		else {
			col += w;
		}
		i += step;
	}
	on_row(rows, start, len);
	return rows + 1;
}

int UI_LineRows(const ui_t *u, sb_line_t *line)
{
	const int width = UI_WrapWidth(u);
	// The cache holds for one width. New lines store width 0, and a width of 0 is never taken from
	// the cache. The row count is at least 1.
	if (line->wrap_width == width && width != 0)
		return line->wrap_rows;
	int rows = UI_Wrap(line->text, line->len, width, [](int, size_t, size_t) { return true; });
	line->wrap_width = width;
	line->wrap_rows = rows < 1 ? 1 : rows;
	return line->wrap_rows;
}

// ---- lines arriving

void UI_AddLine(ui_t *u, int kind, const char *text, size_t n)
{
	// Static to keep 16 KB off the stack; it is shared by every call, so calls must not overlap.
	static char clean[LINE_MAX_BYTES];
	char stamp[9];
	const time_t now = time(nullptr);
	struct tm tm;
	// Falls back to a placeholder stamp if the local time cannot be formatted.
	if (localtime_r(&now, &tm) == nullptr || strftime(stamp, sizeof(stamp), "%H:%M:%S", &tm) == 0)
		Q_strncpy(stamp, "--:--:--", sizeof(stamp));

	const size_t len = Text_Sanitize(clean, sizeof(clean), text, n);
	// Every line owns its text: the ring keeps it for as long as the line lives.
	char *copy = (char *)malloc(len + 1);
	if (!copy)
		return;
	memcpy(copy, clean, len + 1);

	sb_line_t *line = SB_Push(&u->sb);
	line->text = copy;
	line->len = (uint32_t)len;
	line->kind = kind;
	memcpy(line->stamp, stamp, sizeof(line->stamp));
	line->wrap_width = 0;
	line->wrap_rows = 1;

	// While scrolled up, the new line's rows are added to scroll so the view stays on the same
	// lines, and the line counts as unseen.
	if (u->scroll > 0 && UI_LineVisible(u, line)) {
		u->scroll += UI_LineRows(u, line);
		u->unseen++;
	}
	u->dirty = true;
}

static void UI_AddLines(ui_t *u, int kind, const char *text, size_t n)
{
	size_t start = 0;
	while (start < n) {
		// Each newline ends a line. A trailing newline adds no empty line, and empty text adds
		// nothing; 'a\n\nb' gives 'a', '' and 'b'.
		const char *lf = (const char *)memchr(text + start, '\n', n - start);
		const size_t end = lf ? (size_t)(lf - text) : n;
		UI_AddLine(u, kind, text + start, end - start);
		if (!lf)
			return;
		start = end + 1;
	}
}

void UI_Message(ui_t *u, int kind, const char *format, ...)
{
	// Messages start with '-- ' and are cut to 1023 bytes before they are split.
	char text[1024] = "-- ";
	va_list args;
	va_start(args, format);
	vsnprintf(text + 3, sizeof(text) - 3, format, args);
	va_end(args);
	UI_AddLines(u, kind, text, strlen(text));
}

void OnPrint(void *user, const char *text, size_t n)
{
	UI_AddLines((ui_t *)user, SB_LINE_SERVER, text, n);
}

void OnMessage(void *user, int kind, const char *text)
{
	// Errors get their own line kind, so they are drawn in ERROR_ATTR.
	UI_Message((ui_t *)user, kind == NET_MSG_ERROR ? SB_LINE_ERROR : SB_LINE_INFO, "%s", text);
}

// ---- scrolling

void UI_ClampScroll(ui_t *u)
{
	if (u->scroll > 0) {
		int64_t total = 0;
		UI_ForEachVisibleLine(u, [&](size_t i) {
			total += UI_LineRows(u, SB_Line(&u->sb, i));
			return true;
		});
		// The highest scroll that still fills the log area: 50 wrapped rows on a 24-row screen (22
		// log rows) allow 28.
		const int64_t highest = total - (u->rows - 2);
		if (u->scroll > highest)
			u->scroll = highest > 0 ? (int)highest : 0;
	}
	// At the bottom nothing counts as unseen.
	if (u->scroll <= 0) {
		u->scroll = 0;
		u->unseen = 0;
	}
}

int UI_CollectView(ui_t *u, int height)
{
	int filled = 0;
	int skip = u->scroll;
	// Fills view from the bottom up: the newest shown row goes to index height - 1, and skip drops
	// rows below the view. With scroll 1 and a newest line of 3 rows, its rows 1 and 0 fill the
	// two bottom entries.
	UI_ForEachVisibleLine(u, [&](size_t i) {
		if (filled >= height)
			return false;
		const int rows = UI_LineRows(u, SB_Line(&u->sb, i));
		if (skip >= rows) {
			skip -= rows;
			return true;
		}
		for (int r = rows - 1 - skip; r >= 0 && filled < height; r--) {
			u->view[height - 1 - filled].line = i;
			u->view[height - 1 - filled].row = r;
			filled++;
		}
		skip = 0;
		return filled < height;
	});
	return filled;
}

void UI_Tick(ui_t *u)
{
	// Folds the connection state and the reconnect flag into one number, so a change in either one
	// redraws.
	const int sig = (int)u->net->state + (u->reconnecting ? 8 : 0);
	if (sig != u->status_sig) {
		u->status_sig = sig;
		u->dirty = true;
	}
}

// ---- row building

static void UI_BeginRow(ui_t *u)
{
	Buf_Reset(&u->row);
	u->attr = 0;
	u->col = 0;
}

static void UI_Attr(ui_t *u, int a)
{
	// Nothing is written when the attribute is unchanged. Each change resets and then sets every
	// attribute, so no earlier state carries over; colours are added only when enabled.
	if (a == u->attr)
		return;
	u->attr = a;
	Buf_AppendStr(&u->row, "\x1b[0");
	if (a & ATTR_BOLD)
		Buf_AppendStr(&u->row, ";1");
	if (a & ATTR_DIM)
		Buf_AppendStr(&u->row, ";2");
	if (a & ATTR_REVERSE)
		Buf_AppendStr(&u->row, ";7");
	if (u->colors) {
		// The low four bits are the foreground ink and the next four the background.
		const int fg = a & 0xF, bg = (a >> 4) & 0xF;
		if (fg > 0 && fg <= INK_GRAY)
			Buf_Printf(&u->row, ";%d", SGR_FG[fg]);
		if (bg > 0 && bg <= INK_GRAY)
			Buf_Printf(&u->row, ";%d", SGR_BG[bg]);
	}
	Buf_AppendStr(&u->row, "m");
}

static void UI_Text(ui_t *u, const char *bytes, size_t n)
{
	// Counts one column per printable character and stops at the screen edge; control characters
	// are skipped.
	for (size_t i = 0; i < n && u->col < u->cols;) {
		uint32_t c;
		i += Q_DecodeUTF8Char(bytes + i, n - i, &c);
		if (!Text_IsPrintable(c))
			continue;
		Buf_AppendChar(&u->row, c);
		u->col++;
	}
}

static void UI_TextStr(ui_t *u, const char *text)
{
	UI_Text(u, text, strlen(text));
}

static void UI_Spaces(ui_t *u, int n)
{
	if (n > u->cols - u->col)
		n = u->cols - u->col;
	if (n <= 0)
		return;
	Buf_Repeat(&u->row, ' ', (size_t)n);
	u->col += n;
}

static void UI_EndRow(ui_t *u, int r)
{
	// Attributes are reset at the end of a row, so the next row starts plain.
	if (u->attr != 0) {
		Buf_AppendStr(&u->row, "\x1b[0m");
		u->attr = 0;
	}
	if (u->col < u->cols)
		Buf_AppendStr(&u->row, "\x1b[K");
	strbuf_t *prev = &u->prev_rows[r];
	const char *bytes = u->row.data ? u->row.data : "";
	// A row equal to what was last sent is skipped unless a full redraw is due. Otherwise it is
	// positioned, written, and kept for the next compare.
	if (!u->full_redraw && prev->data && prev->len == u->row.len && memcmp(prev->data, bytes, prev->len) == 0)
		return;
	Buf_Printf(&u->frame, "\x1b[%d;1H", r + 1);
	Buf_Append(&u->frame, bytes, u->row.len);
	Buf_Reset(prev);
	Buf_Append(prev, bytes, u->row.len);
}

// ---- the log area

static ui_style_t UI_LineStyle(const sb_line_t *line)
{
	ui_style_t style = {0, 0, 0};
	if (line->kind == SB_LINE_INFO) {
		style.base = INFO_ATTR;
		return style;
	}
	if (line->kind == SB_LINE_ERROR) {
		style.base = ERROR_ATTR;
		return style;
	}
	// Only server lines are checked for a coloured prefix, and the first match wins.
	for (const engine_prefix_t &p : engine_prefixes) {
		const size_t n = strlen(p.text);
		if (line->len >= n && memcmp(line->text, p.text, n) == 0) {
			style.prefix_len = n;
			style.prefix_attr = p.attr;
			break;
		}
	}
	// The engine's echo of a command we ran stands out.
	static const char COMMAND_ECHO[] = "Note: QRcon command: ";
	// The echo also starts with 'Note:', so it gets the prefix colour plus bold for the rest of
	// the line.
	if (line->len >= sizeof(COMMAND_ECHO) - 1 && memcmp(line->text, COMMAND_ECHO, sizeof(COMMAND_ECHO) - 1) == 0)
		style.base = ATTR_BOLD;
	return style;
}

static void UI_DrawLogRow(ui_t *u, const ui_vrow_t *entry)
{
	sb_line_t *line = SB_Line(&u->sb, entry->line);
	const ui_style_t style = UI_LineStyle(line);

	size_t from = 0, to = 0;
	// Wraps the line again to find the byte range of the wanted row, stopping once it is found.
	UI_Wrap(line->text, line->len, UI_WrapWidth(u), [&](int row, size_t start, size_t end) {
		if (row != entry->row)
			return true;
		from = start;
		to = end;
		return false;
	});

	// The stamp is shown on a line's first row only; later rows are indented by the same 11
	// columns.
	if (entry->row == 0) {
		char stamp[16];
		Q_snprintf(stamp, sizeof(stamp), "[%s] ", line->stamp);
		UI_Attr(u, STAMP_ATTR);
		UI_TextStr(u, stamp);
	}
	else {
		UI_Attr(u, 0);
		UI_Spaces(u, STAMP_COLUMNS);
	}
	// A prefix split by wrapping is coloured only in the part that falls on this row.
	if (from < style.prefix_len) {
		const size_t end = to < style.prefix_len ? to : style.prefix_len;
		UI_Attr(u, style.prefix_attr);
		UI_Text(u, line->text + from, end - from);
		from = end;
	}
	UI_Attr(u, style.base);
	UI_Text(u, line->text + from, to - from);
}

static void UI_DrawLog(ui_t *u, int h)
{
	int n = UI_CollectView(u, h);
	// Lowers scroll by the number of missing rows and collects the view again.
	if (n < h && u->scroll > 0) {
		// Scrolled past the oldest line: show full screens.
		u->scroll -= h - n;
		if (u->scroll < 0)
			u->scroll = 0;
		n = UI_CollectView(u, h);
	}
	if (u->scroll == 0)
		u->unseen = 0;
	for (int r = 0; r < h; r++) {
		UI_BeginRow(u);
		// The collected rows sit at the bottom; the rows above them stay blank.
		if (r >= h - n)
			UI_DrawLogRow(u, &u->view[r]);
		UI_EndRow(u, r);
	}
}

static void UI_DrawHelp(ui_t *u, int h)
{
	const int count = (int)(sizeof(help_keys) / sizeof(help_keys[0]));
	int m = 0;
	for (const help_key_t &k : help_keys) {
		const int w = (int)Text_Width(k.keys, strlen(k.keys));
		if (w > m)
			m = w;
	}
	for (int r = 0; r < h; r++) {
		UI_BeginRow(u);
		if (r == 0) {
			UI_Attr(u, ATTR_BOLD);
			UI_TextStr(u, " qrcon-tui key bindings");
		}
		else if (r >= 2 && r < 2 + count) {
			const help_key_t &k = help_keys[r - 2];
			UI_Spaces(u, 2);
			UI_Attr(u, ATTR_BOLD | INK_CYAN);
			UI_TextStr(u, k.keys);
			UI_Attr(u, 0);
			// Actions line up at column m + 6: 2 spaces, the widest key text, then at least 4
			// spaces.
			UI_Spaces(u, m + 6 - u->col);
			UI_TextStr(u, k.action);
		}
		else if (r == 3 + count) {
			UI_Attr(u, ATTR_DIM);
			UI_TextStr(u, " Press any key to close");
		}
		UI_EndRow(u, r);
	}
}

// ---- status and input rows

static void UI_DrawStatus(ui_t *u, int r)
{
	const net_t *n = u->net;
	const char *badge;
	int badge_attr;
	switch (n->state) {
	case NET_ONLINE:
		badge = " ONLINE ";
		badge_attr = ATTR_BOLD | INK_BLACK | (INK_GREEN << 4);
		break;
	case NET_CONNECTED:
		badge = " WAITING ";
		badge_attr = ATTR_BOLD | INK_BLACK | (INK_YELLOW << 4);
		break;
	case NET_CONNECTING:
		badge = " CONNECTING ";
		badge_attr = ATTR_BOLD | INK_BLACK | (INK_YELLOW << 4);
		break;
	default:
		badge = " OFFLINE ";
		badge_attr = ATTR_BOLD | INK_WHITE | (INK_RED << 4);
		break;
	}
	// Without colours the badge is only bold.
	if (!u->colors)
		badge_attr = ATTR_BOLD;

	strbuf_t left = {}, right = {};
	Buf_Printf(&left, " %s", u->target ? u->target : "");
	if (n->state == NET_OFFLINE) {
		if (n->last_error[0])
			Buf_Printf(&left, " · %s", n->last_error);
		Buf_AppendStr(&left, u->reconnecting ? " · retrying" : " · F5 to connect");
	}
	char right_text[256] = "";
	size_t rl = 0;
	// Appends into a fixed 256-byte buffer; once it is full, further parts are skipped.
	auto add_right = [&](const char *format, auto... args) {
		if (rl >= sizeof(right_text) - 1)
			return;
		const bool cut = Q_snprintf(right_text + rl, sizeof(right_text) - rl, format, args...) < 0;
		rl = strlen(right_text);
		// A negative result is taken as a cut. Trailing continuation bytes and then their lead are
		// removed, so the last multi-byte character goes whole, even if it was complete.
		if (cut) {
			// Do not leave half a character at the cut.
			while (rl > 0 && ((unsigned char)right_text[rl - 1] & 0xC0) == 0x80)
				rl--;
			if (rl > 0 && (unsigned char)right_text[rl - 1] >= 0xC0)
				rl--;
			right_text[rl] = '\0';
		}
	};
	if (u->filter.len)
		add_right("filter: %s  ", u->filter.buf);
	if (u->scroll > 0) {
		if (u->unseen > 0)
			add_right("↓ %d new  ", u->unseen);
		else
			add_right("scrolled  ");
	}
	add_right("F1 help ");
	Buf_AppendStr(&right, right_text);

	const int badge_w = (int)Text_Width(badge, strlen(badge));
	int right_w = (int)Text_Width(right.data, right.len);
	// The right text is dropped entirely if it cannot fit beside the badge.
	if (badge_w + right_w > u->cols)
		right_w = 0;
	const int room = u->cols - badge_w - right_w;
	// The left text gets the room in between, at most 511 bytes, cut at a character boundary by
	// Text_FitWidth.
	const size_t left_bytes = room > 0 ? Text_FitWidth(left.data, left.len > 511 ? 511 : left.len, (size_t)room) : 0;

	UI_BeginRow(u);
	UI_Attr(u, badge_attr);
	UI_TextStr(u, badge);
	UI_Attr(u, ATTR_REVERSE);
	UI_Text(u, left.data, left_bytes);
	// Pads so that the right text ends at the last column.
	UI_Spaces(u, u->cols - right_w - u->col);
	if (right_w > 0)
		UI_Text(u, right.data, right.len);
	UI_EndRow(u, r);
	Buf_Free(&left);
	Buf_Free(&right);
}

// Returns the cursor's screen column, counted from 1.
static int UI_DrawInput(ui_t *u, int r)
{
	const bool filter = u->mode == UI_MODE_FILTER;
	const edit_t *e = filter ? &u->filter : &u->input;
	const char *prompt = filter ? "filter: " : "] ";
	const int prompt_w = (int)strlen(prompt);
	// One column is kept free for the cursor after the last character.
	const int w = u->cols - prompt_w - 1;

	// c counts the characters before the cursor, and input_scroll moves just enough to keep it in
	// view. With 40 columns, the prompt '] ' gives w = 37; a cursor at 50 sets input_scroll to 14
	// and puts the cursor at column 39.
	int c = 0;
	for (size_t i = 0; i < e->pos;) {
		i = Q_UTF8NextChar(e->buf, e->len, i);
		c++;
	}
	if (c < u->input_scroll)
		u->input_scroll = c;
	if (c >= u->input_scroll + w)
		u->input_scroll = c - w + 1;

	UI_BeginRow(u);
	UI_Attr(u, filter ? ATTR_BOLD | INK_YELLOW : ATTR_BOLD);
	UI_TextStr(u, prompt);
	UI_Attr(u, 0);
	int column = 0;
	for (size_t i = 0; i < e->len && column < u->input_scroll + w;) {
		uint32_t ch;
		const size_t step = Q_DecodeUTF8Char(e->buf + i, e->len - i, &ch);
		if (column >= u->input_scroll) {
			// A newline in the text is shown as one dim arrow, so the input stays on a single row.
			if (ch == '\n') {
				UI_Attr(u, ATTR_DIM);
				UI_TextStr(u, "↵");
				UI_Attr(u, 0);
			}
			else {
				UI_Text(u, e->buf + i, step);
			}
		}
		i += step;
		column++;
	}
	UI_EndRow(u, r);
	return prompt_w + c - u->input_scroll + 1;
}

// ---- the frame

void UI_BuildFrame(ui_t *u)
{
	Buf_Reset(&u->frame);
	Buf_AppendStr(&u->frame, "\x1b[?2026h\x1b[?25l\x1b[0m");

	// Below 20 by 4, or without row arrays, only a clipped 'too small' is sent. full_redraw then
	// forces every row out once the size is usable again.
	if (u->cols < 20 || u->rows < 4 || !u->view) {
		Buf_AppendStr(&u->frame, "\x1b[2J\x1b[H");
		const char *text = "too small";
		const int n = u->cols < 9 ? (u->cols > 0 ? u->cols : 0) : 9;
		Buf_Append(&u->frame, text, (size_t)n);
		Buf_AppendStr(&u->frame, "\x1b[?2026l");
		u->full_redraw = true;
		return;
	}

	const int h = UI_LogHeight(u);
	if (u->show_help)
		UI_DrawHelp(u, h);
	else
		UI_DrawLog(u, h);
	UI_DrawStatus(u, h);
	const int cursor = UI_DrawInput(u, h + 1);
	// The cursor goes to the input row, which is the last row.
	Buf_Printf(&u->frame, "\x1b[%d;%dH\x1b[?25h\x1b[?2026l", u->rows, cursor);
	u->full_redraw = false;
}

void UI_Draw(ui_t *u)
{
	UI_BuildFrame(u);
	// data is null only if the frame buffer was never allocated.
	if (u->frame.data)
		Sys_Write(u->frame.data, u->frame.len);
	u->dirty = false;
}
