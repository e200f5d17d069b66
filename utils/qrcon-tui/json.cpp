/*
 * Reads JSON into a caller's token array without copying text, and builds JSON text in a growing
 * buffer. JSON_Parse walks the bytes once; superparent names the innermost open container, each
 * new token counts toward its size, and a closing bracket fills in end and returns to that
 * container's parent. The lookup functions take a json_doc_t that pairs the same text with the
 * filled tokens. Every writer call ends in JSON_WRaw, which goes through JSON_WReserve; once a
 * growth fails, oom stays set and later writes do nothing.
 */
#include "utils/qrcon-tui/json.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "utils/qrcon-tui/qstr.h"
#include "utils/qrcon-tui/text.h"

// ---------------------------------------------------------------------------
// Reader

static int JSON_NewToken(json_parser_t *p, json_type_t type, size_t start, int end)
{
	// A full array makes the whole parse fail. Containers are made with end -1, which the closing
	// bracket replaces.
	if (p->ntoks >= p->max_toks)
		return -1;
	json_tok_t *t = &p->toks[p->ntoks];
	t->type = type;
	t->start = (int)start;
	t->end = end;
	t->size = 0;
	t->parent = p->superparent;
	if (p->superparent >= 0)
		p->toks[p->superparent].size++;
	return p->ntoks++;
}

static bool JSON_IsHex(unsigned char c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

static bool JSON_ParseString(json_parser_t *p)
{
	// The token covers the raw bytes between the quotes; escapes are checked here but decoded only
	// by JSON_StringDup.
	const size_t start = p->pos + 1;
	for (size_t i = start; i < p->len; i++) {
		const unsigned char c = (unsigned char)p->js[i];
		if (c == '"') {
			if (JSON_NewToken(p, JSON_STRING, start, (int)i) < 0)
				return false;
			p->pos = i + 1;
			return true;
		}
		if (c < 0x20)
			return false;
		if (c != '\\')
			continue;
		if (i + 1 >= p->len)
			return false;
		switch (p->js[i + 1]) {
		case '"':
		case '/':
		case '\\':
		case 'b':
		case 'f':
		case 'n':
		case 'r':
		case 't':
			i++;
			break;
		case 'u':
			if (i + 5 >= p->len)
				return false;
			for (size_t k = i + 2; k <= i + 5; k++)
				if (!JSON_IsHex((unsigned char)p->js[k]))
					return false;
			i += 5;
			break;
		default:
			return false;
		}
	}
	return false; // no closing quote
}

static bool JSON_ParsePrimitive(json_parser_t *p)
{
	size_t i = p->pos;
	for (; i < p->len; i++) {
		const unsigned char c = (unsigned char)p->js[i];
		// The token ends at a separator, a closing bracket or a blank; any printable ASCII before
		// that is accepted, and JSON_PrimitiveIsValid checks the grammar later.
		if (c == ',' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\n' || c == '\r')
			break;
		if (c < 32 || c > 126)
			return false;
	}
	if (JSON_NewToken(p, JSON_PRIMITIVE, p->pos, (int)i) < 0)
		return false;
	p->pos = i;
	return true;
}

int JSON_Parse(const char *js, size_t len, json_tok_t *toks, int max_toks)
{
	// Token offsets are stored as int, so longer texts are refused up front.
	if (!js || !toks || max_toks <= 0 || len > (size_t)INT_MAX - 1)
		return -1;
	json_parser_t p = {js, len, 0, toks, 0, max_toks, -1};
	while (p.pos < p.len) {
		const char c = js[p.pos];
		switch (c) {
		case ' ':
		case '\t':
		case '\n':
		case '\r':
		// Commas and colons are passed over like blanks; which child is a name and which a value
		// follows only from their order.
		case ',':
		case ':':
			p.pos++;
			break;
		case '{':
		case '[': {
			const int idx = JSON_NewToken(&p, c == '{' ? JSON_OBJECT : JSON_ARRAY, p.pos, -1);
			if (idx < 0)
				return -1;
			p.superparent = idx;
			p.pos++;
			break;
		}
		case '}':
		case ']': {
			if (p.superparent < 0)
				return -1;
			json_tok_t *open = &toks[p.superparent];
			// A bracket must close the same kind of container it matches, so "[}" fails.
			if (open->type != (c == '}' ? JSON_OBJECT : JSON_ARRAY))
				return -1;
			open->end = (int)p.pos + 1;
			p.superparent = open->parent;
			p.pos++;
			break;
		}
		case '"':
			if (!JSON_ParseString(&p))
				return -1;
			break;
		case '-':
		case '0':
		case '1':
		case '2':
		case '3':
		case '4':
		case '5':
		case '6':
		case '7':
		case '8':
		case '9':
		case 't':
		case 'f':
		case 'n':
			if (!JSON_ParsePrimitive(&p))
				return -1;
			break;
		default:
			return -1;
		}
	}
	if (p.superparent >= 0)
		return -1; // a container is still open
	// Can be 0 when the text is empty or only blanks.
	return p.ntoks;
}

static const json_tok_t *JSON_Tok(const json_doc_t *doc, int idx)
{
	if (!doc || !doc->toks || idx < 0 || idx >= doc->ntoks)
		return nullptr;
	return &doc->toks[idx];
}

bool JSON_StringEq(const json_doc_t *doc, int tok_idx, const char *s)
{
	const json_tok_t *t = JSON_Tok(doc, tok_idx);
	if (!t || t->type != JSON_STRING || !s)
		return false;
	const size_t n = strlen(s);
	// Compares raw bytes, so a key written with escapes does not equal its decoded form.
	return (size_t)(t->end - t->start) == n && memcmp(doc->json + t->start, s, n) == 0;
}

int JSON_ObjFind(const json_doc_t *doc, int obj_idx, const char *key)
{
	const json_tok_t *obj = JSON_Tok(doc, obj_idx);
	if (!obj || obj->type != JSON_OBJECT || !key)
		return -1;
	int child = 0;
	int name = -1;
	// Example for {"a":1,"b":[2]}: tokens 1 to 4 have parent 0 and token 5 has parent 4. Token 1
	// becomes the name, token 2 is checked against it, token 3 becomes the next name, and token 4
	// is returned for "b". Token 5 is skipped because its parent is 4. The scan stops after
	// obj->size children.
	for (int i = obj_idx + 1; i < doc->ntoks && child < obj->size; i++) {
		if (doc->toks[i].parent != obj_idx)
			continue;
		if (child % 2 == 0)
			name = i;
		else if (JSON_StringEq(doc, name, key))
			return i;
		child++;
	}
	return -1;
}

static int JSON_HexValue(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

int JSON_StringDup(const json_doc_t *doc, int tok_idx, char *dst, size_t dstsize)
{
	const json_tok_t *t = JSON_Tok(doc, tok_idx);
	if (!t || !dst || dstsize == 0)
		return -1;
	if (t->type != JSON_STRING && t->type != JSON_PRIMITIVE)
		return -1;
	const char *s = doc->json + t->start;
	const size_t n = (size_t)(t->end - t->start);
	size_t out = 0;
	for (size_t i = 0; i < n;) {
		char ch[4];
		size_t chlen = 1;
		// Primitives and unescaped string bytes are copied one byte at a time.
		if (s[i] != '\\' || t->type == JSON_PRIMITIVE) {
			ch[0] = s[i++];
		}
		else {
			if (i + 1 >= n)
				return -1;
			const char e = s[i + 1];
			i += 2;
			switch (e) {
			case '"':
			case '/':
			case '\\':
				ch[0] = e;
				break;
			case 'b':
				ch[0] = 8;
				break;
			case 'f':
				ch[0] = 12;
				break;
			case 'n':
				ch[0] = 10;
				break;
			case 'r':
				ch[0] = 13;
				break;
			case 't':
				ch[0] = 9;
				break;
			case 'u': {
				if (i + 4 > n)
					return -1;
				uint32_t unit = 0;
				for (size_t k = 0; k < 4; k++) {
					const int v = JSON_HexValue(s[i + k]);
					if (v < 0)
						return -1;
					unit = unit * 16 + (uint32_t)v;
				}
				i += 4;
				// Surrogates are not paired up: each unit is encoded on its own.
				chlen = (size_t)Q_EncodeUTF8(ch, unit);
				break;
			}
			default:
				return -1;
			}
		}
		// One byte is always kept for the terminator, so dstsize 1 yields an empty string. The
		// first unit that does not fit ends the copy.
		if (out + chlen > dstsize - 1)
			break; // a character that does not fit whole is dropped
		memcpy(dst + out, ch, chlen);
		out += chlen;
	}
	dst[out] = 0;
	return (int)out;
}

bool JSON_TokenAsInt64(const json_doc_t *doc, int tok_idx, int64_t *out)
{
	const json_tok_t *t = JSON_Tok(doc, tok_idx);
	if (!t || t->type != JSON_PRIMITIVE || !out)
		return false;
	const int n = t->end - t->start;
	// Up to 31 characters plus the terminator fit text[32].
	if (n < 1 || n > 31)
		return false;
	char text[32];
	memcpy(text, doc->json + t->start, (size_t)n);
	text[n] = 0;
	char *end = nullptr;
	errno = 0;
	const long long v = strtoll(text, &end, 10);
	// The whole token must be digits, optionally signed, so "1.5" and "1e3" are refused.
	if (end == text || *end != 0)
		return false;
	*out = (int64_t)v;
	return true;
}

static bool JSON_IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

bool JSON_PrimitiveIsValid(const json_doc_t *doc, int tok_idx)
{
	const json_tok_t *t = JSON_Tok(doc, tok_idx);
	if (!t || t->type != JSON_PRIMITIVE)
		return false;
	const char *s = doc->json + t->start;
	const size_t n = (size_t)(t->end - t->start);
	if ((n == 4 && !memcmp(s, "true", 4)) || (n == 5 && !memcmp(s, "false", 5)) || (n == 4 && !memcmp(s, "null", 4)))
		return true;
	size_t i = 0;
	if (i < n && s[i] == '-')
		i++;
	// A leading 0 cannot be followed by more digits: for "01", i stops at 1 and i != n fails the
	// check. "-" alone and "1." also fail.
	if (i < n && s[i] == '0') {
		i++;
	}
	else {
		if (i >= n || !JSON_IsDigit(s[i]))
			return false;
		while (i < n && JSON_IsDigit(s[i]))
			i++;
	}
	if (i < n && s[i] == '.') {
		i++;
		if (i >= n || !JSON_IsDigit(s[i]))
			return false;
		while (i < n && JSON_IsDigit(s[i]))
			i++;
	}
	if (i < n && (s[i] == 'e' || s[i] == 'E')) {
		i++;
		if (i < n && (s[i] == '+' || s[i] == '-'))
			i++;
		if (i >= n || !JSON_IsDigit(s[i]))
			return false;
		while (i < n && JSON_IsDigit(s[i]))
			i++;
	}
	return i == n;
}

// ---------------------------------------------------------------------------
// Writer

void JSON_WInit(json_w_t *w)
{
	w->buf = nullptr;
	w->len = 0;
	w->cap = 0;
	w->oom = false;
}

void JSON_WFree(json_w_t *w)
{
	free(w->buf);
	JSON_WInit(w);
}

bool JSON_WReserve(json_w_t *w, size_t n)
{
	if (w->oom)
		return false;
	// Checks that len + n + 1 does not overflow before it is computed.
	if (n > SIZE_MAX - 1 - w->len) {
		w->oom = true;
		return false;
	}
	const size_t need = w->len + n + 1;
	if (need <= w->cap)
		return true;
	// Starts at 256 and doubles: with cap 256, len 250 and n 10, need is 261 and cap becomes 512.
	// A failed realloc keeps the old buffer and sets oom.
	size_t cap = w->cap ? w->cap : 256;
	while (cap < need) {
		if (cap > SIZE_MAX / 2) {
			w->oom = true;
			return false;
		}
		cap *= 2;
	}
	char *buf = (char *)realloc(w->buf, cap);
	if (!buf) {
		w->oom = true;
		return false;
	}
	w->buf = buf;
	w->cap = cap;
	return true;
}

void JSON_WRaw(json_w_t *w, const char *bytes, size_t n)
{
	if (!JSON_WReserve(w, n))
		return;
	// A zero-length write still allocates and terminates the buffer.
	if (n)
		memcpy(w->buf + w->len, bytes, n);
	w->len += n;
	w->buf[w->len] = 0;
}

void JSON_WStr(json_w_t *w, const char *text)
{
	JSON_WRaw(w, text, strlen(text));
}

void JSON_WStrN(json_w_t *w, const char *bytes, size_t n)
{
	JSON_WRaw(w, bytes, n);
}

void JSON_WPutc(json_w_t *w, char c)
{
	JSON_WRaw(w, &c, 1);
}

static const char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

// Length of the valid character at bytes[0] (a byte of 0x80 or above), or 0 when
// the decoder turned it into U+FFFD; *consumed gets the bytes it covers either way.
static size_t JSON_ValidSequence(const char *bytes, size_t n, size_t *consumed)
{
	uint32_t cp = 0;
	// When the decoder takes no bytes, one byte is skipped, so the scan always moves forward.
	const size_t k = Q_DecodeUTF8Char(bytes, n, &cp);
	*consumed = k ? k : 1;
	// A literal U+FFFD is valid and is copied the same way as a replaced one.
	return cp == 0xFFFD ? 0 : *consumed;
}

void JSON_WValidUTF8(json_w_t *w, const char *bytes, size_t n)
{
	// Accepted bytes are copied in runs; each refused sequence first flushes the pending run and
	// then writes U+FFFD.
	size_t run = 0; // start of the bytes not yet copied
	size_t i = 0;
	while (i < n) {
		if ((unsigned char)bytes[i] < 0x80) {
			i++;
			continue;
		}
		size_t consumed;
		if (JSON_ValidSequence(bytes + i, n - i, &consumed)) {
			i += consumed;
			continue;
		}
		JSON_WRaw(w, bytes + run, i - run);
		JSON_WRaw(w, kReplacement, 3);
		i += consumed;
		run = i;
	}
	JSON_WRaw(w, bytes + run, n - run);
}

void JSON_WStrEscaped(json_w_t *w, const char *text)
{
	JSON_WStrEscapedN(w, text, strlen(text));
}

void JSON_WStrEscapedN(json_w_t *w, const char *bytes, size_t n)
{
	// At most 6 bytes per input byte; reserving once keeps big texts (the whole
	// log) to one allocation.
	if (n < SIZE_MAX / 8)
		JSON_WReserve(w, n + n / 8 + 2);
	JSON_WPutc(w, '"');
	size_t run = 0;
	size_t i = 0;
	while (i < n) {
		const unsigned char c = (unsigned char)bytes[i];
		// Printable ASCII other than the quote and backslash goes out unchanged, including 0x7F.
		if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
			i++;
			continue;
		}
		JSON_WRaw(w, bytes + run, i - run);
		if (c >= 0x80) {
			size_t consumed;
			const size_t valid = JSON_ValidSequence(bytes + i, n - i, &consumed);
			if (valid)
				JSON_WRaw(w, bytes + i, valid);
			else
				JSON_WRaw(w, kReplacement, 3);
			i += consumed;
		}
		else {
			char esc[8];
			switch (c) {
			case '"':
				JSON_WRaw(w, "\\\"", 2);
				break;
			case '\\':
				JSON_WRaw(w, "\\\\", 2);
				break;
			case 8:
				JSON_WRaw(w, "\\b", 2);
				break;
			case 9:
				JSON_WRaw(w, "\\t", 2);
				break;
			case 10:
				JSON_WRaw(w, "\\n", 2);
				break;
			case 12:
				JSON_WRaw(w, "\\f", 2);
				break;
			case 13:
				JSON_WRaw(w, "\\r", 2);
				break;
			default:
				snprintf(esc, sizeof(esc), "\\u%04x", c);
				JSON_WRaw(w, esc, 6);
				break;
			}
			i++;
		}
		run = i;
	}
	JSON_WRaw(w, bytes + run, n - run);
	JSON_WPutc(w, '"');
}

void JSON_WInt64(json_w_t *w, int64_t v)
{
	char text[32];
	const int n = snprintf(text, sizeof(text), "%lld", (long long)v);
	if (n > 0)
		JSON_WRaw(w, text, (size_t)n);
}

void JSON_WBool(json_w_t *w, bool b)
{
	JSON_WStr(w, b ? "true" : "false");
}

void JSON_WNull(json_w_t *w)
{
	JSON_WStr(w, "null");
}
