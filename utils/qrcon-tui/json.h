// JSON for the MCP server's JSON-RPC lines: a flat tokenizer that fills a caller's
// fixed token array pointing into the caller's text, and an appending writer that
// remembers running out of memory instead of failing each call.
#pragma once

#include <cstddef>
#include <cstdint>

enum json_type_t {
	JSON_UNDEFINED = 0,
	JSON_OBJECT = 1,
	JSON_ARRAY = 2,
	JSON_STRING = 3,
	JSON_PRIMITIVE = 4, // numbers, true, false, null
};

enum {
	JSON_MAX_TOKENS = 256, // what the MCP server passes for one line
};

// Inside an object the member names and values are direct children in document
// order, name before value, so an object with k members has size 2k.
struct json_tok_t {
	json_type_t type;
	int start;  // strings: the byte after the opening quote; containers: the bracket
	int end;    // just past the token; strings: the closing quote; -1 while open
	int size;   // direct children
	int parent; // enclosing container, -1 at the top
};

struct json_doc_t {
	const char *json; // not owned
	size_t len;
	const json_tok_t *toks;
	int ntoks; // negative: malformed
};

struct json_parser_t {
	const char *js;
	size_t len;
	size_t pos;
	json_tok_t *toks;
	int ntoks;
	int max_toks;
	int superparent; // innermost open container, -1 at the top
};

struct json_w_t {
	char *buf; // owned, terminated once allocated
	size_t len;
	size_t cap;
	bool oom; // a growth failed: later writes are ignored and the text must not be sent
};

// Number of tokens, or a negative value for malformed input.
int JSON_Parse(const char *js, size_t len, json_tok_t *toks, int max_toks);
// The token is a string whose raw (undecoded) bytes equal s exactly.
bool JSON_StringEq(const json_doc_t *doc, int tok_idx, const char *s);
// Index of the value of member `key` of object obj_idx, or -1.
int JSON_ObjFind(const json_doc_t *doc, int obj_idx, const char *key);
// Decodes a string (or copies a primitive) into dst, always terminated. Returns the
// bytes written, or -1 for a bad index, another token type or an invalid escape.
int JSON_StringDup(const json_doc_t *doc, int tok_idx, char *dst, size_t dstsize);
// A primitive of 1 to 31 characters that is wholly a decimal integer.
bool JSON_TokenAsInt64(const json_doc_t *doc, int tok_idx, int64_t *out);
// A primitive that is a JSON value as written: a number, true, false or null. The
// reader itself lets any word of printable characters through.
bool JSON_PrimitiveIsValid(const json_doc_t *doc, int tok_idx);

void JSON_WInit(json_w_t *w);
void JSON_WFree(json_w_t *w);
// Room for n more bytes and the terminator; false (and oom) when growing failed.
bool JSON_WReserve(json_w_t *w, size_t n);
void JSON_WRaw(json_w_t *w, const char *bytes, size_t n);
void JSON_WStr(json_w_t *w, const char *text);
void JSON_WStrN(json_w_t *w, const char *bytes, size_t n);
void JSON_WPutc(json_w_t *w, char c);
// Raw bytes with every invalid UTF-8 sequence and encoded surrogate written as
// U+FFFD; for echoing a string token's text, whose escapes stay as they are.
void JSON_WValidUTF8(json_w_t *w, const char *bytes, size_t n);
// A quoted, escaped JSON string; invalid UTF-8 and encoded surrogates become U+FFFD
// so that the line is valid for any JSON reader.
void JSON_WStrEscaped(json_w_t *w, const char *text);
void JSON_WStrEscapedN(json_w_t *w, const char *bytes, size_t n);
void JSON_WInt64(json_w_t *w, int64_t v);
void JSON_WBool(json_w_t *w, bool b);
void JSON_WNull(json_w_t *w);
