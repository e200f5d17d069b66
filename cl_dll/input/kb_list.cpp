// The named key buttons the engine and its menu ask about, and the key names put into
// menu texts in place of the commands bound to them.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/input/input.h"

kblist_t *g_kbkeys = nullptr;

namespace {

constexpr size_t kConvertBuffer = 4096;  // at most 4095 characters and a terminator
constexpr size_t kMaxWord = 63;          // a "+command" word, the '+' included

// Appends as much of text as fits before the last byte of the buffer; false once it is full.
bool Append(char *buffer, size_t *used, const char *text)
{
	for (; *text; ++text)
	{
		if (*used >= kConvertBuffer - 1)
			return false;
		buffer[(*used)++] = *text;
	}
	return *used < kConvertBuffer - 1;
}

}  // namespace

kbutton_t *KB_Find(const char *name)
{
	if (name == nullptr)
		return nullptr;
	for (kblist_t *p = g_kbkeys; p; p = p->next)
	{
		if (strcasecmp(name, p->name) == 0)
			return p->pkey;
	}
	return nullptr;
}

void KB_Add(const char *name, kbutton_t *pkb)
{
	if (name == nullptr || KB_Find(name))
		return;
	auto *p = static_cast<kblist_t *>(calloc(1, sizeof(kblist_t)));
	if (p == nullptr)
		return;
	strncpy(p->name, name, sizeof(p->name) - 1);
	p->pkey = pkb;
	p->next = g_kbkeys;
	g_kbkeys = p;
}

void KB_Init()
{
	// A second set-up starts from an empty list rather than leaking the old one.
	KB_Shutdown();
	KB_Add("in_graph", &in_graph);
	KB_Add("in_mlook", &in_mlook);
	KB_Add("in_jlook", &in_jlook);
}

void KB_Shutdown()
{
	kblist_t *p = g_kbkeys;
	while (p)
	{
		kblist_t *next = p->next;
		free(p);
		p = next;
	}
	g_kbkeys = nullptr;
}

int KB_ConvertString(char *in, char **ppout)
{
	if (ppout == nullptr)
		return 0;
	*ppout = nullptr;

	char sz[kConvertBuffer];
	size_t used = 0;
	const char *p = in ? in : "";
	bool room = true;

	while (*p && room)
	{
		if (*p != '+')
		{
			sz[used++] = *p++;
			room = used < kConvertBuffer - 1;
			continue;
		}

		char word[kMaxWord + 1];
		size_t len = 0;
		word[len++] = *p++;
		while (*p && isalnum(static_cast<unsigned char>(*p)) && len < kMaxWord)
			word[len++] = *p++;
		word[len] = '\0';

		const char *key = len > 1 ? gEngfuncs.Key_LookupBinding(word + 1) : nullptr;
		if (key && key[0])
			room = Append(sz, &used, "[") && Append(sz, &used, key) && Append(sz, &used, "]");
		else
			room = Append(sz, &used, word);
	}
	sz[used] = '\0';

	// Room for the terminator too.
	char *out = static_cast<char *>(malloc(used + 1));
	if (out == nullptr)
		return 0;
	memcpy(out, sz, used + 1);
	*ppout = out;
	return 1;
}
