#include "utils/qorv-clang-format/transform.h"

#include <cstring>

namespace {

bool IsIdentChar(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

// A raw string starts at pos when it is not the tail of an identifier: R, or u8,
// u, U or L directly followed by R, then a quote, a delimiter of up to 16
// characters and '('. Answers the length up to and including the '(' (0 when
// there is no raw string here) and fills the delimiter.
size_t DetectRaw(const char *in, size_t in_len, size_t pos, char (&delim)[QCF_MAX_RAW_DELIM + 1], size_t *delim_len)
{
	if (pos > 0 && IsIdentChar(in[pos - 1]))
		return 0;

	size_t p = pos;
	if (p + 1 < in_len && in[p] == 'u' && in[p + 1] == '8')
		p += 2;
	else if (in[p] == 'u' || in[p] == 'U' || in[p] == 'L')
		p += 1;
	if (p + 1 >= in_len || in[p] != 'R' || in[p + 1] != '"')
		return 0;
	p += 2;

	for (size_t k = 0; k <= QCF_MAX_RAW_DELIM && p + k < in_len; k++) {
		if (in[p + k] == '(') {
			memcpy(delim, in + p, k);
			delim[k] = '\0';
			*delim_len = k;
			return p + k + 1 - pos;
		}
	}
	return 0;
}

// Drops the blanks written since the last byte when that byte is the same
// parenthesis as the one about to be written. A line feed or the start of the
// text ends the look-back, so only blanks on one line are ever removed.
void TryCollapse(qcf_buf_t *out, char paren)
{
	size_t j = out->len;
	while (j > 0 && (out->data[j - 1] == ' ' || out->data[j - 1] == '\t'))
		j--;
	if (j < out->len && j > 0 && out->data[j - 1] == paren)
		out->len = j;
}

// Where a number goes on, by the preprocessing-number rule: digits, letters,
// '_' and '.', an apostrophe before a digit or letter (a digit separator, as in
// 1'000), and a sign after an exponent letter. Answers how many bytes at pos
// still belong to the number (0 when it has ended).
size_t NumberContinues(const char *in, size_t in_len, size_t pos)
{
	const char c = in[pos];
	if (IsIdentChar(c) || c == '.')
		return 1;
	if (c == '\'' && pos + 1 < in_len && IsIdentChar(in[pos + 1]))
		return 2;
	if ((c == '+' || c == '-') && pos > 0 && strchr("eEpP", in[pos - 1]))
		return 1;
	return 0;
}

} // namespace

int Transform(const char *in, qcf_buf_t *out, size_t in_len)
{
	out->len = 0;
	// The result is never longer than the input, so one allocation serves the pass.
	if (in_len > 0 && !BufGrow(out, in_len))
		return 0;

	qcf_state_t state = S_NORMAL;
	bool in_number = false;
	char delim[QCF_MAX_RAW_DELIM + 1] = {};
	size_t delim_len = 0;

	// Room for the whole input is reserved above and the output never outgrows
	// the input, so copying needs no further checks.
	size_t i = 0;
	auto copy = [&](size_t count) {
		memcpy(out->data + out->len, in + i, count);
		out->len += count;
		i += count;
	};

	while (i < in_len) {
		const char c = in[i];
		const char next = i + 1 < in_len ? in[i + 1] : '\0';

		switch (state) {
		case S_NORMAL:
			if (in_number) {
				const size_t n = NumberContinues(in, in_len, i);
				if (n > 0) {
					copy(n);
					break;
				}
				in_number = false;
			}
			if (c == '/' && next == '/') {
				state = S_LINE_CMT;
				copy(2);
			}
			else if (c == '/' && next == '*') {
				state = S_BLOCK_CMT;
				copy(2);
			}
			else if (size_t n = (c == 'R' || c == 'u' || c == 'U' || c == 'L') ? DetectRaw(in, in_len, i, delim, &delim_len) : 0) {
				state = S_RAW;
				copy(n);
			}
			else if (c == '"') {
				state = S_STRING;
				copy(1);
			}
			else if (c == '\'') {
				state = S_CHAR;
				copy(1);
			}
			else if (c == '(' || c == ')') {
				TryCollapse(out, c);
				copy(1);
			}
			else {
				in_number = IsDigit(c) && (i == 0 || !IsIdentChar(in[i - 1]));
				copy(1);
			}
			break;

		case S_LINE_CMT:
			// A backslash at the end of the line carries the comment onto the next one.
			if (c == '\\' && next == '\n')
				copy(2);
			else if (c == '\\' && next == '\r' && i + 2 < in_len && in[i + 2] == '\n')
				copy(3);
			else {
				if (c == '\n')
					state = S_NORMAL;
				copy(1);
			}
			break;

		case S_BLOCK_CMT:
			if (c == '*' && next == '/') {
				state = S_NORMAL;
				copy(2);
			}
			else
				copy(1);
			break;

		case S_STRING:
		case S_CHAR:
			if (c == '\\')
				copy(i + 1 < in_len ? 2 : 1);
			else {
				if (c == '\n' || c == (state == S_STRING ? '"' : '\''))
					state = S_NORMAL;
				copy(1);
			}
			break;

		case S_RAW:
			if (c == ')' && in_len - i >= delim_len + 2 && memcmp(in + i + 1, delim, delim_len) == 0 && in[i + 1 + delim_len] == '"') {
				state = S_NORMAL;
				copy(delim_len + 2);
			}
			else
				copy(1);
			break;
		}
	}
	return 1;
}
