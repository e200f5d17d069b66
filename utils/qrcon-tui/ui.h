// The screen of the terminal client: lines in, the scrollback ring, one frame of
// terminal sequences out (log area, status row, input row), and its keys.
#pragma once

#include <cstddef>
#include <cstdint>

#include "utils/qrcon-tui/edit.h"
#include "utils/qrcon-tui/filter_index.h"
#include "utils/qrcon-tui/net.h"
#include "utils/qrcon-tui/scrollback.h"
#include "utils/qrcon-tui/sys.h"
#include "utils/qrcon-tui/text.h"

// Attribute word: bits 0-3 foreground ink, 4-7 background ink, then the flags.
enum ui_ink_t {
	INK_DEFAULT = 0,
	INK_BLACK = 1,
	INK_RED = 2,
	INK_GREEN = 3,
	INK_YELLOW = 4,
	INK_BLUE = 5,
	INK_MAGENTA = 6,
	INK_CYAN = 7,
	INK_WHITE = 8,
	INK_GRAY = 9,
};

enum {
	ATTR_BOLD = 0x100,
	ATTR_DIM = 0x200,
	ATTR_REVERSE = 0x400,
};

enum ui_mode_t {
	UI_MODE_INPUT = 0,  // keys edit the command line
	UI_MODE_FILTER = 1, // keys edit the filter
};

struct ui_config_t {
	const char *target;
	int scrollback; // lines kept
	bool colors;
};

struct ui_style_t {
	int base;
	size_t prefix_len;
	int prefix_attr;
};

struct ui_vrow_t {
	size_t line; // scrollback index, 0 = oldest
	int row;     // wrapped row within the line
};

struct ui_t {
	net_t *net;
	scrollback_t sb;
	history_t history;
	const char *target;
	ui_mode_t mode;
	edit_t input;
	edit_t draft;
	size_t hist_pos; // history count when not browsing
	edit_t filter;
	filter_index_t filter_index; // the lines the filter shows
	bool colors;
	bool show_help;
	bool quit;
	bool want_reconnect;
	bool reconnecting;
	bool dirty;
	bool full_redraw;
	int cols;
	int rows;
	int scroll; // wrapped rows scrolled up from the bottom
	int unseen; // lines that arrived while scrolled up
	int input_scroll;
	int status_sig;
	ui_vrow_t *view;     // rows entries
	strbuf_t *prev_rows; // rows entries: each row as last drawn
	strbuf_t frame;
	strbuf_t row;
	int attr;
	int col;
};

extern ui_t ui;

bool UI_Init(ui_t *u, net_t *n, const ui_config_t *config);
void UI_Shutdown(ui_t *u);
void UI_Resize(ui_t *u);
// Same, with a given size instead of asking the terminal.
void UI_SetSize(ui_t *u, int cols, int rows);
void UI_AddLine(ui_t *u, int kind, const char *text, size_t n);
void UI_Message(ui_t *u, int kind, const char *format, ...) __attribute__((format(printf, 3, 4)));
void OnPrint(void *user, const char *text, size_t n);
void OnMessage(void *user, int kind, const char *text);
void UI_Tick(ui_t *u);
void UI_Draw(ui_t *u);
// Builds the frame in u->frame without writing it.
void UI_BuildFrame(ui_t *u);
void UI_ClampScroll(ui_t *u);
int UI_CollectView(ui_t *u, int height);
int UI_LogHeight(const ui_t *u);
int UI_WrapWidth(const ui_t *u);
bool UI_LineVisible(const ui_t *u, const sb_line_t *line);
int UI_LineRows(const ui_t *u, sb_line_t *line);

edit_result_t UI_EditKey(edit_t *e, const sys_key_t *key, bool multiline);
void UI_HistoryPrev(ui_t *u);
void UI_HistoryNext(ui_t *u);

void UI_HandleKey(ui_t *u, const sys_key_t *key);
void UI_Submit(ui_t *u);
void UI_ScrollBy(ui_t *u, int n);
void UI_ScrollToBottom(ui_t *u);
void UI_SetMode(ui_t *u, ui_mode_t mode);
bool UI_IsCtrl(const sys_key_t *key, char letter);
