/*
 * Puts the terminal into raw mode for a full-screen session, or runs on plain stdin and stdout,
 * and waits on stdin, a network socket and a self-pipe at once. Signal handlers only set flags in
 * the shared term state and write a byte to the wake pipe, so that a pending select() returns.
 * Sys_Wait appends raw stdin bytes to term.in, and Sys_ReadKeys then decodes them into keys.
 * Incomplete escape or UTF-8 sequences are held back until SYS_ESC_WAIT_MS has passed. Sys_Init or
 * Sys_InitStdio must run before waiting; Sys_Shutdown, also registered with atexit by Sys_Init,
 * restores the saved terminal settings.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include "utils/qrcon-tui/sys.h"
#include "utils/qrcon-tui/text.h"

// State shared by the signal handlers, Sys_Wait, the stdin buffer readers and the key decoder.
term_state_t term = {false, false, {}, {-1, -1}, 0, 0, {}, 0, 0, false, false, false, false};

// Written once the terminal is in raw mode; the mouse sequence follows it only when mouse input
// was asked for.
static const char ENTER_SEQ[] = "\x1b[?1049h\x1b[?7l\x1b[?2004h";
static const char MOUSE_SEQ[] = "\x1b[?1000h\x1b[?1006h";
// Written by both Sys_Shutdown and Term_Crash before the saved terminal settings are put back.
static const char LEAVE_SEQ[] = "\x1b[?1000l\x1b[?1006l\x1b[?2004l\x1b[?7h\x1b[0m\x1b[?25h\x1b[?1049l";

// ---- output, clock, size

void Term_WriteRaw(const void *bytes, size_t n)
{
	const char *p = (const char *)bytes;
	// Loops because write() may take only part of the bytes. EINTR is retried since the handlers
	// are installed without SA_RESTART; any other error drops the rest silently.
	while (n > 0) {
		const ssize_t r = write(STDOUT_FILENO, p, n);
		if (r < 0) {
			if (errno == EINTR)
				continue;
			return;
		}
		p += r;
		n -= (size_t)r;
	}
}

void Sys_Write(const void *bytes, size_t n)
{
	Term_WriteRaw(bytes, n);
}

int64_t Sys_Milliseconds(void)
{
	struct timespec ts;
	clock_gettime(CLOCK_MONOTONIC, &ts);
	// A monotonic clock, so the escape timeout is not thrown off when the wall clock is set.
	return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

void Sys_GetSize(int *cols, int *rows)
{
	struct winsize ws;
	// A failed query or a reported size of zero falls back to 80 by 24.
	if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) < 0 || ws.ws_col == 0 || ws.ws_row == 0) {
		*cols = 80;
		*rows = 24;
		return;
	}
	*cols = ws.ws_col;
	*rows = ws.ws_row;
}

// ---- signals and the wake pipe

void Term_Wake(void)
{
	// Called from signal handlers. A failed write is ignored, because a full non-blocking pipe
	// already holds a byte that will wake select().
	if (term.wake[1] >= 0) {
		const char zero = 0;
		ssize_t r = write(term.wake[1], &zero, 1);
		(void)r;
	}
}

void Term_Signal(int sig)
{
	// write() inside Term_Wake may change errno, so the interrupted code gets its own value back.
	const int saved_errno = errno;
	// SIGWINCH only marks a resize; every other signal routed here asks to quit.
	if (sig == SIGWINCH)
		term.resized = 1;
	else
		term.quit = 1;
	Term_Wake();
	errno = saved_errno;
}

void Term_Crash(int sig)
{
	// Only once Sys_Init has fully set up the terminal is there a screen and a mode to undo.
	if (term.active) {
		Term_WriteRaw(LEAVE_SEQ, sizeof(LEAVE_SEQ) - 1);
		tcsetattr(STDIN_FILENO, TCSAFLUSH, &term.saved);
	}
	// Resetting to the default action and raising again lets the process end from the original
	// signal, as if no handler were installed.
	signal(sig, SIG_DFL);
	raise(sig);
}

void Term_SetSignal(int sig, void (*handler)(int))
{
	struct sigaction sa;
	memset(&sa, 0, sizeof(sa));
	sa.sa_handler = handler;
	sigemptyset(&sa.sa_mask);
	sa.sa_flags = 0; // no SA_RESTART: a pending select() must return
	sigaction(sig, &sa, nullptr);
}

bool Term_OpenWakePipe(void)
{
	// Sys_Init and Sys_InitStdio both call this; a second call keeps the pipe that is already
	// open.
	if (term.wake[0] >= 0)
		return true;
	int fds[2];
	if (pipe(fds) < 0)
		return false;
	for (int fd : fds) {
		// Both ends are non-blocking: a handler's write never blocks on a full pipe, and
		// Sys_Wait's drain loop stops once the pipe is empty. FD_CLOEXEC keeps the pipe out of any
		// program started by exec.
		fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
		fcntl(fd, F_SETFD, FD_CLOEXEC);
	}
	term.wake[0] = fds[0];
	term.wake[1] = fds[1];
	return true;
}

// ---- set-up and restoration

static bool Term_EnterRaw(void)
{
	// Starts from the saved settings, so only the listed flags change. With ICANON and ISIG
	// cleared, keys such as Ctrl-C arrive as bytes (3) rather than as signals. With ICRNL cleared,
	// Enter arrives as 13. VMIN 1 and VTIME 0 make read() wait for at least one byte.
	struct termios raw = term.saved;
	raw.c_iflag &= ~(tcflag_t)(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
	raw.c_oflag &= ~(tcflag_t)OPOST;
	raw.c_cflag &= ~(tcflag_t)(CSIZE | PARENB);
	raw.c_cflag |= CS8;
	raw.c_lflag &= ~(tcflag_t)(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
	raw.c_cc[VMIN] = 1;
	raw.c_cc[VTIME] = 0;
	return tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0;
}

bool Sys_Init(bool mouse)
{
	if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
		fputs("qrcon-tui: stdin and stdout must be a terminal\n", stderr);
		return false;
	}
	if (tcgetattr(STDIN_FILENO, &term.saved) < 0) {
		fprintf(stderr, "qrcon-tui: tcgetattr: %s\n", strerror(errno));
		return false;
	}
	// The pipe must exist before the handlers that write to it are installed.
	if (!Term_OpenWakePipe()) {
		fprintf(stderr, "qrcon-tui: pipe: %s\n", strerror(errno));
		return false;
	}
	// Writes to a closed socket or pipe then fail with EPIPE instead of ending the process.
	signal(SIGPIPE, SIG_IGN);
	for (int sig : {SIGWINCH, SIGINT, SIGTERM, SIGHUP})
		Term_SetSignal(sig, Term_Signal);
	for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
		Term_SetSignal(sig, Term_Crash);
	if (!Term_EnterRaw()) {
		fprintf(stderr, "qrcon-tui: tcsetattr: %s\n", strerror(errno));
		return false;
	}
	Term_WriteRaw(ENTER_SEQ, sizeof(ENTER_SEQ) - 1);
	if (mouse)
		Term_WriteRaw(MOUSE_SEQ, sizeof(MOUSE_SEQ) - 1);
	term.mouse = mouse;
	// Set last: Term_Crash and Sys_Shutdown undo the terminal only when this is true.
	term.active = true;
	// Sys_Shutdown checks term.active, so after an explicit call this one does nothing.
	atexit(Sys_Shutdown);
	return true;
}

bool Sys_InitStdio(void)
{
	// For use without a terminal: no raw mode and no SIGWINCH. term.stdio makes the end of input
	// an input event rather than a quit.
	if (!Term_OpenWakePipe()) {
		fprintf(stderr, "qrcon-tui: pipe: %s\n", strerror(errno));
		return false;
	}
	signal(SIGPIPE, SIG_IGN);
	for (int sig : {SIGINT, SIGTERM, SIGHUP})
		Term_SetSignal(sig, Term_Signal);
	term.stdio = true;
	return true;
}

void Sys_Shutdown(void)
{
	if (!term.active)
		return;
	// Cleared before restoring, so a second call, such as the atexit one after an explicit
	// shutdown, returns at once.
	term.active = false;
	Term_WriteRaw(LEAVE_SEQ, sizeof(LEAVE_SEQ) - 1);
	tcsetattr(STDIN_FILENO, TCSAFLUSH, &term.saved);
}

// ---- waiting

int Sys_Wait(int socket, bool want_write, int timeout_ms)
{
	// An incomplete sequence is pending, so the wait is cut to what is left of SYS_ESC_WAIT_MS and
	// Sys_ReadKeys can time it out. With 30 ms left and timeout_ms -1 (wait forever), select waits
	// 30 ms. If the time is already up, the caller is told to read keys at once.
	if (term.esc_since) {
		const int64_t left = term.esc_since + SYS_ESC_WAIT_MS - Sys_Milliseconds();
		if (left <= 0)
			return SYS_EV_INPUT;
		if (timeout_ms < 0 || left < timeout_ms)
			timeout_ms = (int)left;
	}

	fd_set rd, wr;
	FD_ZERO(&rd);
	FD_ZERO(&wr);
	int top = -1;
	// Adds fd to a set only if select() can hold it, and tracks the highest descriptor for nfds;
	// negative or too large descriptors are skipped.
	auto watch = [&top](int fd, fd_set *set) {
		if (fd < 0 || fd >= FD_SETSIZE)
			return;
		FD_SET(fd, set);
		if (fd > top)
			top = fd;
	};
	watch(term.wake[0], &rd);
	// Once stdin has ended it would report ready on every call, so it is no longer watched.
	if (!term.eof)
		watch(STDIN_FILENO, &rd);
	watch(socket, &rd);
	if (want_write)
		watch(socket, &wr);

	struct timeval tv, *ptv = nullptr;
	if (timeout_ms >= 0) {
		tv.tv_sec = timeout_ms / 1000;
		tv.tv_usec = (timeout_ms % 1000) * 1000;
		ptv = &tv;
	}
	// On failure, such as EINTR from a signal, nothing is reported ready; the signal flags below
	// still turn into events.
	if (select(top + 1, &rd, &wr, nullptr, ptv) < 0) {
		FD_ZERO(&rd);
		FD_ZERO(&wr);
	}

	// Emptied so that the next select() does not return at once for an old wake byte.
	if (term.wake[0] >= 0 && FD_ISSET(term.wake[0], &rd)) {
		char drain[64];
		while (read(term.wake[0], drain, sizeof(drain)) > 0) {
		}
	}

	int events = 0;
	// resized is cleared as it is reported, while quit stays set, so every later wait reports it
	// again.
	if (term.resized) {
		term.resized = 0;
		events |= SYS_EV_RESIZE;
	}
	if (term.quit)
		events |= SYS_EV_QUIT;

	// Read only when the buffer has room; otherwise the bytes stay in the kernel until buffered
	// bytes are taken out.
	if (!term.eof && FD_ISSET(STDIN_FILENO, &rd) && term.in_len < SYS_INPUT_SIZE) {
		const ssize_t r = read(STDIN_FILENO, term.in + term.in_len, SYS_INPUT_SIZE - term.in_len);
		if (r > 0) {
			term.in_len += (unsigned)r;
			events |= SYS_EV_INPUT;
		}
		else if (r < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
			// nothing this time
		}
		else if (term.stdio) {
			// End of input (a zero read or an error) in stdio mode: stdin stops being watched and
			// the caller sees one last input event.
			term.eof = true;
			events |= SYS_EV_INPUT;
		}
		else {
			// On a terminal the same result means the terminal is gone, so it is treated as a
			// quit.
			events |= SYS_EV_QUIT;
		}
	}
	// Reports input once the escape deadline has passed, so Sys_ReadKeys can give up on the held
	// bytes.
	if (term.esc_since && Sys_Milliseconds() - term.esc_since >= SYS_ESC_WAIT_MS)
		events |= SYS_EV_INPUT;
	// Uses the same range check as watch(), since FD_ISSET is only defined for descriptors the set
	// can hold.
	if (socket >= 0 && socket < FD_SETSIZE) {
		if (FD_ISSET(socket, &rd))
			events |= SYS_EV_READABLE;
		if (FD_ISSET(socket, &wr))
			events |= SYS_EV_WRITABLE;
	}
	return events;
}

size_t Sys_ReadStdin(char *buffer, size_t size)
{
	// Hands out the oldest buffered bytes and shifts the rest to the front: with 10 buffered and
	// size 4 it returns 4 and leaves 6.
	const size_t n = term.in_len < size ? term.in_len : size;
	memcpy(buffer, term.in, n);
	memmove(term.in, term.in + n, term.in_len - n);
	term.in_len -= (unsigned)n;
	return n;
}

size_t Sys_StdinQueued(void)
{
	int n = 0;
	// FIONREAD counts bytes waiting in the kernel, not in term.in. The result is 0 after the end
	// of input or when the query fails.
	if (term.eof || ioctl(STDIN_FILENO, FIONREAD, &n) < 0 || n < 0)
		return 0;
	return (size_t)n;
}

size_t Sys_FillStdin(size_t limit)
{
	// Reads at most limit bytes and never past SYS_INPUT_SIZE; a full buffer returns 0 without
	// reading.
	const size_t room = SYS_INPUT_SIZE - term.in_len;
	const size_t want = limit < room ? limit : room;
	if (want == 0)
		return 0;
	ssize_t r;
	do
		r = read(STDIN_FILENO, term.in + term.in_len, want);
	while (r < 0 && errno == EINTR);
	if (r <= 0)
		return 0; // the end, if it is one, is found by the next wait
	term.in_len += (unsigned)r;
	return (size_t)r;
}

// ---- key decoding

enum parse_t {
	PARSE_WAIT, // incomplete, more bytes needed
	PARSE_DROP, // bytes consumed, no key
	// Only PARSE_KEY fills in the key. Callers take *used bytes on PARSE_DROP or PARSE_KEY, and
	// take nothing on PARSE_WAIT.
	PARSE_KEY,
};

// Fills the key and returns PARSE_KEY, so each parser can report a key in one return.
static parse_t Term_Key(sys_key_t *key, int code, int mods, uint32_t ch = 0)
{
	key->key = code;
	key->mods = mods;
	key->ch = ch;
	return PARSE_KEY;
}

// One UTF-8 character; an incomplete one waits unless the time ran out or what
// follows the lead byte cannot continue it.
static parse_t Term_ParseChar(const unsigned char *s, size_t n, bool timed_out, int mods, sys_key_t *key,
	size_t *used)
{
	// Waits only while every byte after the lead can still continue it. With E2 82 and nothing
	// more, it waits. With E2 followed by 'a', the decoder gives U+FFFD for the single byte E2,
	// and 'a' is parsed next. An invalid lead (length 0) decodes straight to U+FFFD.
	const int need = Q_UTF8SequenceLength(s[0]);
	if (need > 1 && n < (size_t)need && !timed_out) {
		bool all_continuation = true;
		for (size_t i = 1; i < n; i++)
			all_continuation = all_continuation && (s[i] & 0xC0) == 0x80;
		if (all_continuation)
			return PARSE_WAIT;
	}
	uint32_t c;
	*used = Q_DecodeUTF8Char((const char *)s, n, &c);
	return Term_Key(key, TK_CHAR, mods, c);
}

static int Term_LetterKey(unsigned char c)
{
	// Final letters shared by the CSI form and the ESC O form; P to S give four consecutive codes
	// starting at TK_F1.
	switch (c) {
	case 'A':
		return TK_UP;
	case 'B':
		return TK_DOWN;
	case 'C':
		return TK_RIGHT;
	case 'D':
		return TK_LEFT;
	case 'F':
		return TK_END;
	case 'H':
		return TK_HOME;
	case 'P':
		return TK_F1;
	case 'Q':
		return TK_F1 + 1;
	case 'R':
		return TK_F1 + 2;
	case 'S':
		return TK_F1 + 3;
	default:
		return TK_NONE;
	}
}

static int Term_TildeKey(int p)
{
	// Maps the number before '~'; 11 to 15 give TK_F1 and the four codes after it.
	switch (p) {
	case 1:
	case 7:
		return TK_HOME;
	case 3:
		return TK_DELETE;
	case 4:
	case 8:
		return TK_END;
	case 5:
		return TK_PGUP;
	case 6:
		return TK_PGDN;
	case 23:
		return 26;
	case 24:
		return 27;
	default:
		break;
	}
	if (p >= 11 && p <= 15)
		return TK_F1 + (p - 11);
	if (p >= 17 && p <= 21)
		return 21 + (p - 17);
	return TK_NONE;
}

static parse_t Term_DecodeCSI(unsigned char marker, const int *params, int nparams, unsigned char final,
	sys_key_t *key)
{
	// Mouse reports: a key is made only for final 'M' with the first parameter's bits under 0x42
	// equal to 0x40. Bit 0 then picks wheel down over wheel up, and bits 4, 8 and 16 give the
	// modifiers.
	if (marker == '<') {
		const int p = params[0];
		if (final != 'M' || (p & 0x42) != 0x40)
			return PARSE_DROP;
		int mods = 0;
		if (p & 4)
			mods |= MOD_SHIFT;
		if (p & 8)
			mods |= MOD_ALT;
		if (p & 16)
			mods |= MOD_CTRL;
		return Term_Key(key, (p & 1) ? TK_WHEEL_DOWN : TK_WHEEL_UP, mods);
	}
	// Any other marker, such as '?', carries nothing this decoder uses.
	if (marker)
		return PARSE_DROP;

	int mods = 0;
	if (nparams >= 2) {
		// The second parameter is one more than a set of modifier bits, clamped at 0. ESC [ 1 ; 5
		// C gives m = 4, so the key is TK_RIGHT with Ctrl.
		const int m = params[1] - 1 > 0 ? params[1] - 1 : 0;
		if (m & 1)
			mods |= MOD_SHIFT;
		if (m & 10)
			mods |= MOD_ALT;
		if (m & 4)
			mods |= MOD_CTRL;
	}
	int code;
	if (final == '~') {
		// 200~ opens a bracketed paste: Sys_ReadKeys then parses with Term_ParsePaste until the
		// end marker arrives.
		if (params[0] == 200) {
			term.paste = true;
			term.paste_cr = false;
			return PARSE_DROP;
		}
		code = Term_TildeKey(params[0]);
	}
	else {
		code = Term_LetterKey(final);
	}
	// Unknown codes are dropped whole, so their bytes are not typed as text.
	return code == TK_NONE ? PARSE_DROP : Term_Key(key, code, mods);
}

// After ESC "[" at s[0], s[1].
static parse_t Term_ParseCSI(const unsigned char *s, size_t n, bool timed_out, sys_key_t *key, size_t *used)
{
	// Parameter bytes start after ESC and '['. A leading private marker is kept apart from the
	// numbers.
	size_t i = 2;
	unsigned char marker = 0;
	if (i < n && (s[i] == '<' || s[i] == '=' || s[i] == '>' || s[i] == '?'))
		marker = s[i++];

	// Only the first two parameters are kept, and each stops growing past 99999, so it cannot
	// overflow an int.
	int params[2] = {0, 0};
	int index = 0;
	bool any = false;
	for (; i < n; i++) {
		// A sequence that runs to 32 bytes without a final byte is thrown away 32 bytes at a time,
		// so junk cannot hold the buffer forever.
		if (i >= 32) {
			*used = 32;
			return PARSE_DROP;
		}
		const unsigned char c = s[i];
		if (c >= '0' && c <= '9') {
			any = true;
			if (index < 2 && params[index] <= 99999)
				params[index] = params[index] * 10 + (c - '0');
		}
		else if (c == ';' || c == ':') {
			any = true;
			index++;
		}
		else if (c >= 32 && c <= 47) {
			// intermediate bytes carry nothing we use
		}
		else if (c >= 64 && c <= 126) {
			*used = i + 1;
			// nparams is 0 when no digit or separator came, as in ESC [ A; one separator gives 2.
			return Term_DecodeCSI(marker, params, any ? index + 1 : 0, c, key);
		}
		else {
			// Not part of a sequence: drop what came before, decode it afresh.
			*used = i;
			return PARSE_DROP;
		}
	}
	if (n >= 32) {
		*used = 32;
		return PARSE_DROP;
	}
	// An unfinished sequence waits for more bytes. On timeout only the ESC is taken, as an Escape
	// key, and the '[' and what follows are then parsed as ordinary characters.
	if (!timed_out)
		return PARSE_WAIT;
	*used = 1;
	return Term_Key(key, TK_ESCAPE, 0);
}

static parse_t Term_ParseEscape(const unsigned char *s, size_t n, bool timed_out, sys_key_t *key, size_t *used)
{
	// A lone ESC is held back until SYS_ESC_WAIT_MS passes, since it may start a sequence that is
	// still arriving.
	if (n < 2) {
		if (!timed_out)
			return PARSE_WAIT;
		*used = 1;
		return Term_Key(key, TK_ESCAPE, 0);
	}
	const unsigned char c = s[1];
	*used = 2;
	// ESC before a single key means Alt plus that key.
	if (c == 8 || c == 127)
		return Term_Key(key, TK_BACKSPACE, MOD_ALT);
	if (c == 10 || c == 13)
		return Term_Key(key, TK_ENTER, MOD_ALT);
	// For ESC ESC only the first is taken; the second starts a fresh parse.
	if (c == 27) {
		*used = 1;
		return Term_Key(key, TK_ESCAPE, 0);
	}
	// Control bytes 1 to 26 become letters: byte 1 plus 96 is 'a', reported with Ctrl and Alt.
	if (c >= 1 && c <= 26)
		return Term_Key(key, TK_CHAR, MOD_CTRL | MOD_ALT, (uint32_t)c + 96);
	if (c == 0 || (c >= 28 && c <= 31))
		return PARSE_DROP;
	// ESC O forms: O M gives Enter, O A to O S go through Term_LetterKey, and anything else is
	// dropped with all three bytes.
	if (c == 'O') {
		if (n < 3) {
			if (!timed_out)
				return PARSE_WAIT;
			*used = 1;
			return Term_Key(key, TK_ESCAPE, 0);
		}
		*used = 3;
		if (s[2] == 'M')
			return Term_Key(key, TK_ENTER, 0);
		const int code = s[2] >= 'A' && s[2] <= 'S' ? Term_LetterKey(s[2]) : TK_NONE;
		return code == TK_NONE ? PARSE_DROP : Term_Key(key, code, 0);
	}
	if (c == '[')
		return Term_ParseCSI(s, n, timed_out, key, used);

	// Anything else is Alt plus one character. *used also covers the ESC, and on PARSE_WAIT it is
	// not read.
	size_t char_len = 0;
	const parse_t r = Term_ParseChar(s + 1, n - 1, timed_out, MOD_ALT, key, &char_len);
	*used = 1 + char_len;
	return r;
}

static parse_t Term_ParsePlain(const unsigned char *s, size_t n, bool timed_out, sys_key_t *key, size_t *used)
{
	const unsigned char c = s[0];
	*used = 1;
	// 8 and 127 are checked before the Ctrl range, so both mean Backspace; 10 and 13 mean Enter.
	if (c == 8 || c == 127)
		return Term_Key(key, TK_BACKSPACE, 0);
	if (c == 10 || c == 13)
		return Term_Key(key, TK_ENTER, 0);
	if (c == 27)
		return Term_ParseEscape(s, n, timed_out, key, used);
	// The other bytes from 1 to 26 are Ctrl letters: Tab, byte 9, arrives as Ctrl with 'i' (9 + 96
	// = 105).
	if (c >= 1 && c <= 26)
		return Term_Key(key, TK_CHAR, MOD_CTRL, (uint32_t)c + 96);
	// Byte 0 and bytes 28 to 31 are dropped.
	if (c < 32)
		return PARSE_DROP;
	return Term_ParseChar(s, n, timed_out, 0, key, used);
}

static parse_t Term_ParsePaste(const unsigned char *s, size_t n, bool timed_out, sys_key_t *key, size_t *used)
{
	static const char END[] = "\x1b[201~";
	const unsigned char c = s[0];
	*used = 1;
	// Inside a paste only the end marker ESC [ 201 ~ matters; any other ESC is dropped on its own.
	// A partial marker at the end of the buffer waits, and on timeout all of it is dropped.
	if (c == 27) {
		const size_t have = n < 6 ? n : 6;
		if (memcmp(s, END, have) == 0) {
			if (have == 6) {
				*used = 6;
				term.paste = false;
				term.paste_cr = false;
				return PARSE_DROP;
			}
			if (!timed_out)
				return PARSE_WAIT;
			*used = n;
		}
		return PARSE_DROP;
	}
	// CR LF counts as one newline: a CR records itself in paste_cr, and a LF right after it is
	// dropped. A lone CR or a lone LF each gives '\n'.
	const bool after_cr = term.paste_cr;
	term.paste_cr = c == 13;
	if (c == 13)
		return Term_Key(key, TK_CHAR, MOD_PASTED, '\n');
	if (c == 10)
		return after_cr ? PARSE_DROP : Term_Key(key, TK_CHAR, MOD_PASTED, '\n');
	// Tabs become a single space; other control bytes are dropped.
	if (c == 9)
		return Term_Key(key, TK_CHAR, MOD_PASTED, ' ');
	if (c < 32)
		return PARSE_DROP;
	const parse_t r = Term_ParseChar(s, n, timed_out, MOD_PASTED, key, used);
	// On a wait the same byte is parsed again later, so paste_cr goes back to its earlier value.
	if (r == PARSE_WAIT)
		term.paste_cr = after_cr;
	return r;
}

int Sys_ReadKeys(sys_key_t *keys, int max)
{
	const int64_t now = Sys_Milliseconds();
	// Computed once, so every parser in this pass sees the same verdict.
	const bool timed_out = term.esc_since && now - term.esc_since >= SYS_ESC_WAIT_MS;
	size_t off = 0;
	int count = 0;
	bool incomplete = false;

	while (off < term.in_len && count < max) {
		size_t used = 0;
		const unsigned char *s = term.in + off;
		const size_t n = term.in_len - off;
		const parse_t r = term.paste ? Term_ParsePaste(s, n, timed_out, &keys[count], &used)
									 : Term_ParsePlain(s, n, timed_out, &keys[count], &used);
		if (r == PARSE_WAIT) {
			incomplete = true;
			break;
		}
		if (used == 0)
			used = 1; // never stall on input we cannot read
		off += used;
		if (r == PARSE_KEY)
			count++;
	}

	// Consumed bytes are removed only after the loop; a waiting fragment stays at the front.
	memmove(term.in, term.in + off, term.in_len - off);
	term.in_len -= (unsigned)off;
	// The timer starts when a fragment is first held and keeps that start while the same wait goes
	// on; after a timeout it restarts for the next fragment. When everything was parsed, or max
	// keys were filled, the timer is cleared.
	if (incomplete) {
		if (!term.esc_since || timed_out)
			term.esc_since = now;
	}
	else {
		term.esc_since = 0;
	}
	return count;
}
