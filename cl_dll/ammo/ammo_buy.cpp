// The buy shortcuts: a purchase list from "autobuy.txt" or "rebuy.txt" replayed to the
// server as one command.
#include <cstring>

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/cl_dll.h"

namespace {

// As the localisation reader: the engine's tokenizer gets a buffer this large.
constexpr size_t kTokenSize = 4096;
constexpr size_t kCommandSize = 1024;
using Command = char[kCommandSize];

// Appends as much of text as fits; the command is cut at 1023 characters.
void Append(Command &command, const char *text)
{
	const size_t used = strlen(command);
	const size_t room = sizeof(command) - 1 - used;
	const size_t n = strnlen(text, room);
	memcpy(command + used, text, n);
	command[used + n] = '\0';
}

// Builds the command from the file's tokens (add), lets finish close it, sends it and
// frees the file. A missing file prints missing and sends nothing.
template <typename Add, typename Finish>
void Replay(const char *file, const char *missing, const char *start, Add add, Finish finish)
{
	int length = 0;
	byte *data = gEngfuncs.COM_LoadFile(file, 5, &length);
	if (data == nullptr)
	{
		gEngfuncs.pfnConsolePrint(missing);
		return;
	}
	Command command = "";
	Append(command, start);
	static char token[kTokenSize];
	char *p = reinterpret_cast<char *>(data);
	while ((p = gEngfuncs.COM_ParseFile(p, token)) != nullptr)
		add(command, token);
	finish(command);
	gEngfuncs.pfnServerCmd(command);
	gEngfuncs.COM_FreeFile(data);
}

}  // namespace

void CHudAmmo::UserCmd_Autobuy()
{
	Replay(
		"autobuy.txt", "Can't open autobuy.txt file.\n", "cl_setautobuy",
		[](Command &command, const char *token) {
			Append(command, " ");
			Append(command, token);
		},
		[](Command &) {});
}

void CHudAmmo::UserCmd_Rebuy()
{
	Replay(
		"rebuy.txt", "Can't open rebuy.txt file.\n", "cl_setrebuy \"",
		[](Command &command, const char *token) {
			Append(command, token);
			Append(command, " ");
		},
		[](Command &command) {
			// The trailing blank becomes the closing quote, unless the command was cut.
			const size_t length = strlen(command);
			if (length >= 1 && length <= kCommandSize - 2)
				command[length - 1] = '"';
		});
}
