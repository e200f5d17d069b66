// Decoding of terminal input into keys.
#include <gtest/gtest.h>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "utils/qrcon-tui/sys.h"

namespace {

// Plain copy of a decoded key that gtest can compare and print, so cases can be written as brace
// lists.
struct K {
	int key, mods;
	uint32_t ch;
	bool operator==(const K &o) const
	{
		return key == o.key && mods == o.mods && ch == o.ch;
	}
};

// Lets a failed EXPECT_EQ on K vectors print each key as its key code, modifiers and character.
std::ostream &operator<<(std::ostream &os, const K &k)
{
	return os << "{" << k.key << "," << k.mods << "," << k.ch << "}";
}

void Feed(const std::string &bytes)
{
	// Appends behind whatever earlier reads left unconsumed, so one sequence can arrive over
	// several Feed calls, as a terminal may deliver it.
	memcpy(term.in + term.in_len, bytes.data(), bytes.size());
	term.in_len += (unsigned)bytes.size();
}

std::vector<K> Read()
{
	sys_key_t keys[64];
	const int n = Sys_ReadKeys(keys, 64);
	std::vector<K> out;
	for (int i = 0; i < n; i++)
		out.push_back({keys[i].key, keys[i].mods, keys[i].key == TK_CHAR ? keys[i].ch : 0});
	return out;
}

// Lets the pending-input timer run out as if 50 ms had passed.
void Expire()
{
	// A zero esc_since means nothing is waiting on the timer, so moving it back would test
	// nothing.
	ASSERT_NE(0, term.esc_since);
	term.esc_since -= SYS_ESC_WAIT_MS;
}

void Reset()
{
	// The decoder keeps the buffer, the timer and the paste state between calls, so every case
	// resets all three.
	term.in_len = 0;
	term.esc_since = 0;
	term.paste = term.paste_cr = false;
}

} // namespace

TEST(QrconKeyDecoding, CompleteSequences)
{
	const struct {
		std::string bytes;
		std::vector<K> keys;
	} cases[] = {
		{"a", {{TK_CHAR, 0, 'a'}}},
		{"\x7f\x08", {{TK_BACKSPACE, 0, 0}, {TK_BACKSPACE, 0, 0}}},
		{"\r\n", {{TK_ENTER, 0, 0}, {TK_ENTER, 0, 0}}},
		{"\x03\x09", {{TK_CHAR, MOD_CTRL, 'c'}, {TK_CHAR, MOD_CTRL, 'i'}}},
		{std::string("\0\x1c", 2) + "x", {{TK_CHAR, 0, 'x'}}},
		{"\xc3\xa9", {{TK_CHAR, 0, 0xE9}}},
		{"\xff", {{TK_CHAR, 0, 0xFFFD}}},
		{"\x1b"
		 "b",
			{{TK_CHAR, MOD_ALT, 'b'}}},
		{"\x1b\x7f", {{TK_BACKSPACE, MOD_ALT, 0}}},
		{"\x1b\r", {{TK_ENTER, MOD_ALT, 0}}},
		{"\x1b\x1b[A", {{TK_ESCAPE, 0, 0}, {TK_UP, 0, 0}}},
		{"\x1b\x04", {{TK_CHAR, MOD_CTRL | MOD_ALT, 'd'}}},
		{"\x1b[1;5C", {{TK_RIGHT, MOD_CTRL, 0}}},
		{"\x1b[1;2A", {{TK_UP, MOD_SHIFT, 0}}},
		{"\x1b[3;3~", {{TK_DELETE, MOD_ALT, 0}}},
		{"\x1b[5~\x1b[6~", {{TK_PGUP, 0, 0}, {TK_PGDN, 0, 0}}},
		{"\x1b[1;5H\x1b[4~", {{TK_HOME, MOD_CTRL, 0}, {TK_END, 0, 0}}},
		{"\x1bOP", {{TK_F1, 0, 0}}},
		{"\x1bOM", {{TK_ENTER, 0, 0}}},
		{"\x1b[15~", {{TK_F5, 0, 0}}},
		{"\x1b[24~\x1b[17~", {{TK_F12, 0, 0}, {21, 0, 0}}},
		{"\x1b[2~x", {{TK_CHAR, 0, 'x'}}},
		{"\x1b[<64;10;5M", {{TK_WHEEL_UP, 0, 0}}},
		{"\x1b[<65;10;5M", {{TK_WHEEL_DOWN, 0, 0}}},
		{"\x1b[<80;10;5M", {{TK_WHEEL_UP, MOD_CTRL, 0}}},
		{"\x1b[<0;10;5M\x1b[<0;10;5m", {}},
		{"\x1b[?1;2c", {}},
		{"\x1b[12\x01", {{TK_CHAR, MOD_CTRL, 'a'}}},                 // aborted sequence, the byte decoded afresh
		{"\x1b[" + std::string(40, '1') + "A", {{TK_CHAR, 0, '1'}}}, // 32 bytes dropped whole
	};
	for (const auto &c : cases) {
		Reset();
		Feed(c.bytes);
		std::vector<K> got = Read();
		// Anything that waits on the timer (the tail of the long sequence) resolves now.
		if (term.in_len) {
			Expire();
			const std::vector<K> more = Read();
			got.insert(got.end(), more.begin(), more.end());
		}
		// Only the long case is over 40 bytes. Once its first 32 bytes are dropped, the remaining
		// digits decode into further keys, so only the first key is checked.
		if (c.bytes.size() > 40) {
			ASSERT_FALSE(got.empty());
			EXPECT_EQ(c.keys[0], got[0]);
			continue;
		}
		EXPECT_EQ(c.keys, got) << "bytes: " << ::testing::PrintToString(c.bytes);
	}
}

TEST(QrconKeyDecoding, LoneEscapeWaitsFiftyMilliseconds)
{
	Reset();
	Feed("\x1b");
	EXPECT_TRUE(Read().empty());
	// The lone escape byte is held back and the timer started, because it might begin a longer
	// sequence.
	EXPECT_NE(0, term.esc_since);
	EXPECT_TRUE(Read().empty()) << "still inside the 50 ms";
	Expire();
	EXPECT_EQ(std::vector<K>{(K{TK_ESCAPE, 0, 0})}, Read());
	// Resolving the escape stops the timer and consumes the byte.
	EXPECT_EQ(0, term.esc_since);
	EXPECT_EQ(0u, term.in_len);
}

TEST(QrconKeyDecoding, IncompleteCsiBecomesEscapeThenItsBytes)
{
	Reset();
	Feed("\x1b[1;");
	EXPECT_TRUE(Read().empty());
	Expire();
	const std::vector<K> got = Read();
	ASSERT_GE(got.size(), 1u);
	EXPECT_EQ((K{TK_ESCAPE, 0, 0}), got[0]);
	// After the timeout the escape byte comes out as TK_ESCAPE, and the bytes after it are decoded
	// afresh as plain characters.
	EXPECT_EQ((K{TK_CHAR, 0, '['}), got[1]);
}

TEST(QrconKeyDecoding, MultiByteCharacterSplitAcrossReads)
{
	Reset();
	Feed("\xe2\x86");
	// Two of the three bytes of a UTF-8 character yield no key until the third arrives.
	EXPECT_TRUE(Read().empty());
	Feed("\xb5");
	EXPECT_EQ(std::vector<K>{(K{TK_CHAR, 0, 0x21B5})}, Read());

	Reset();
	Feed("\xc3");
	EXPECT_TRUE(Read().empty());
	Expire();
	// A lead byte whose continuation never comes becomes U+FFFD once the timer runs out.
	EXPECT_EQ(std::vector<K>{(K{TK_CHAR, 0, 0xFFFD})}, Read());
}

TEST(QrconKeyDecoding, BracketedPaste)
{
	Reset();
	Feed("\x1b[200~a\r\nb\tc\x1b");
	const std::vector<K> first = Read();
	// Inside a paste every character carries MOD_PASTED, CR LF folds into one line feed and a tab
	// becomes a space. The trailing escape is held back because it may begin the end marker.
	const std::vector<K> expected = {{TK_CHAR, MOD_PASTED, 'a'}, {TK_CHAR, MOD_PASTED, '\n'},
		{TK_CHAR, MOD_PASTED, 'b'}, {TK_CHAR, MOD_PASTED, ' '},
		{TK_CHAR, MOD_PASTED, 'c'}};
	EXPECT_EQ(expected, first);
	EXPECT_TRUE(term.paste);
	Feed("[201~x");
	// The end marker is completed by the second feed and ends the paste, so the x after it is an
	// ordinary key.
	EXPECT_EQ(std::vector<K>{(K{TK_CHAR, 0, 'x'})}, Read()) << "the end sequence split across reads";
	EXPECT_FALSE(term.paste);

	Reset();
	Feed("\x1b[200~\n\n\r\r\x1b[201~");
	EXPECT_EQ(4u, Read().size()) << "LF, LF, CR, CR: only a LF right after a CR is folded";

	Reset();
	// Escape and Ctrl+C bytes inside a paste are dropped, while the printable bytes around them
	// pass through as pasted text.
	Feed("\x1b[200~\x1b[31mx\x03\x1b[201~");
	const std::vector<K> hostile = {{TK_CHAR, MOD_PASTED, '['}, {TK_CHAR, MOD_PASTED, '3'},
		{TK_CHAR, MOD_PASTED, '1'}, {TK_CHAR, MOD_PASTED, 'm'},
		{TK_CHAR, MOD_PASTED, 'x'}};
	EXPECT_EQ(hostile, Read());
}

TEST(QrconKeyDecoding, AtMostMaxKeysPerCall)
{
	Reset();
	Feed(std::string(100, 'k'));
	sys_key_t keys[64];
	EXPECT_EQ(10, Sys_ReadKeys(keys, 10));
	// Keys beyond the limit stay in the buffer: 100 bytes go in, 10 keys come out and 90 bytes are
	// left.
	EXPECT_EQ(90u, term.in_len);
}

TEST(QrconTerminalWait, SignalWakesTheWaitThroughTheSelfPipe)
{
	ASSERT_TRUE(Term_OpenWakePipe());
	term.eof = true; // leave standard input out of the wait
	Term_SetSignal(SIGWINCH, Term_Signal);
	Term_SetSignal(SIGHUP, Term_Signal);
	const pid_t parent = getpid();
	// The child sends SIGWINCH about 100 ms later, so the wait has to be woken by the handler
	// through the wake pipe and not by its ten-second timeout.
	const pid_t sender = fork();
	if (sender == 0) {
		usleep(100 * 1000);
		kill(parent, SIGWINCH);
		_exit(0);
	}
	const int64_t start = Sys_Milliseconds();
	const int events = Sys_Wait(-1, false, 10000);
	waitpid(sender, nullptr, 0);
	EXPECT_EQ(SYS_EV_RESIZE, events);
	// Returning well inside the ten seconds shows that the signal ended the wait.
	EXPECT_LT(Sys_Milliseconds() - start, 5000);
	EXPECT_EQ(0, Sys_Wait(-1, false, 0)) << "the resize flag was consumed";

	kill(getpid(), SIGHUP);
	EXPECT_EQ(SYS_EV_QUIT, Sys_Wait(-1, false, 10000) & SYS_EV_QUIT);
	EXPECT_EQ(SYS_EV_QUIT, Sys_Wait(-1, false, 0) & SYS_EV_QUIT) << "quit stays set";
	term.quit = 0; // the next test in this process waits without it
}

TEST(QrconTerminalWait, PendingEscapeShortensTheWait)
{
	ASSERT_TRUE(Term_OpenWakePipe());
	term.eof = true;
	term.in[0] = 27;
	term.in_len = 1;
	const int64_t start = Sys_Milliseconds();
	term.esc_since = start;
	// With an escape byte pending since start, the wait ends once the escape timeout has passed
	// and reports input, so the caller can decode the byte instead of waiting the full ten
	// seconds.
	EXPECT_EQ(SYS_EV_INPUT, Sys_Wait(-1, false, 10000));
	const int64_t waited = Sys_Milliseconds() - start;
	EXPECT_GE(waited, 50);
	EXPECT_LT(waited, 5000);
	sys_key_t keys[4];
	ASSERT_EQ(1, Sys_ReadKeys(keys, 4));
	EXPECT_EQ(TK_ESCAPE, keys[0].key);
}

TEST(QrconKeyDecoding, RandomInputNeverStallsOrCrashes)
{
	Reset();
	uint32_t seed = 12345;
	auto next = [&seed] {
		// A linear congruential generator with a fixed seed, so every run feeds the same bytes.
		// Each call returns bits 16 to 23 of the state.
		seed = seed * 1103515245u + 12345u;
		return (seed >> 16) & 0xFF;
	};
	// Bytes weighted towards the ones that start sequences.
	const unsigned char specials[] = {27, '[', 'O', '<', ';', '~', '2', '0', 'M', 0xE2, 0x86, 0xC3, 13, 10};
	for (int round = 0; round < 2000; round++) {
		const int n = (int)(next() % 40);
		std::string chunk;
		for (int i = 0; i < n; i++) {
			const unsigned r = next();
			// Values below 128, about half of them, pick a byte from specials, and the rest draw a
			// fresh random byte.
			chunk.push_back((char)(r < 128 ? specials[r % sizeof(specials)] : next()));
		}
		// Keeps Feed from writing past the SYS_INPUT_SIZE input buffer.
		if (term.in_len + chunk.size() > SYS_INPUT_SIZE)
			chunk.resize(SYS_INPUT_SIZE - term.in_len);
		Feed(chunk);
		sys_key_t keys[64];
		while (Sys_ReadKeys(keys, 64) > 0) {
		}
		// Every seventh round lets the timer run out, so held prefixes are also resolved and are
		// not only ever extended.
		if (round % 7 == 0 && term.esc_since) {
			term.esc_since -= SYS_ESC_WAIT_MS;
			while (Sys_ReadKeys(keys, 64) > 0) {
			}
		}
		ASSERT_LE(term.in_len, 32u) << "only an incomplete sequence may stay behind";
	}
}
