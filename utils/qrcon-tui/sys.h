// The terminal layer: raw mode and its restoration, signals turned into flags and
// a wake-up byte, the one select() wait, standard input decoded into keys, the
// clock and the window size.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <termios.h>

enum sys_key_code_t {
	TK_NONE = 0,
	TK_CHAR = 1,
	TK_ENTER = 2,
	TK_BACKSPACE = 3,
	TK_DELETE = 4,
	TK_ESCAPE = 5,
	TK_UP = 6,
	TK_DOWN = 7,
	TK_LEFT = 8,
	TK_RIGHT = 9,
	TK_HOME = 10,
	TK_END = 11,
	TK_PGUP = 12,
	TK_PGDN = 13,
	TK_WHEEL_UP = 14,
	TK_WHEEL_DOWN = 15,
	TK_F1 = 16, // F1 to F12 are 16 to 27
	TK_F5 = 20,
	TK_F12 = 27,
};

enum sys_mod_t {
	MOD_SHIFT = 1,
	MOD_ALT = 2, // also Meta
	MOD_CTRL = 4,
	MOD_PASTED = 8, // came inside a bracketed paste
};

// Event bits of Sys_Wait.
enum sys_event_t {
	SYS_EV_INPUT = 1, // input to decode, or standard input ended (MCP mode)
	SYS_EV_RESIZE = 2,
	SYS_EV_QUIT = 4,
	SYS_EV_READABLE = 8, // socket
	SYS_EV_WRITABLE = 16,
};

struct sys_key_t {
	int key;     // sys_key_code_t
	int mods;    // sys_mod_t bits
	uint32_t ch; // code point of TK_CHAR
};

enum {
	SYS_INPUT_SIZE = 4096,
	SYS_ESC_WAIT_MS = 50,
};

struct term_state_t {
	bool active; // raw mode and the alternate screen must be undone
	bool mouse;
	struct termios saved; // standard input before raw mode
	int wake[2];          // self-pipe read end, write end; -1 until opened
	volatile sig_atomic_t resized;
	volatile sig_atomic_t quit;
	unsigned char in[SYS_INPUT_SIZE];
	unsigned in_len;
	int64_t esc_since; // when incomplete input was first left in `in`; 0 = none
	bool paste;
	bool paste_cr;
	bool stdio; // MCP mode: standard input is a data stream
	bool eof;   // standard input ended (MCP mode)
};

extern term_state_t term;

// Terminal client set-up; prints its message and returns false on failure.
bool Sys_Init(bool mouse);
// MCP server set-up: wake pipe and signals, no raw mode.
bool Sys_InitStdio(void);
// Restores the terminal when raw mode is in force; safe to call twice.
void Sys_Shutdown(void);
// Event bits; a negative time-out waits without limit; socket -1 means none.
int Sys_Wait(int socket, bool want_write, int timeout_ms);
int Sys_ReadKeys(sys_key_t *keys, int max);
// Takes up to size bytes from the front of the input buffer.
size_t Sys_ReadStdin(char *buffer, size_t size);
// MCP mode: the bytes standard input holds now (0 when that cannot be told).
size_t Sys_StdinQueued(void);
// MCP mode: reads up to limit of those bytes into the input buffer, as far as it
// has room, and gives the number read; it never waits for more.
size_t Sys_FillStdin(size_t limit);
int64_t Sys_Milliseconds(void);
void Sys_GetSize(int *cols, int *rows);
void Sys_Write(const void *bytes, size_t n);

void Term_WriteRaw(const void *bytes, size_t n);
bool Term_OpenWakePipe(void);
void Term_SetSignal(int sig, void (*handler)(int));
void Term_Signal(int sig);
void Term_Wake(void);
void Term_Crash(int sig);
