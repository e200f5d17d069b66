/*
 * Turns a corpse's model text from the server into a file path, or, with minimal models, picks one
 * of the twelve fixed player models by team. Text containing "models/" is copied as a path once it
 * passes the path check. Other text is treated as a bare name and expanded to
 * models/player/name/name.mdl after the stricter name check. Text failing its check returns false
 * and leaves the output empty.
 */
#include "cl_dll/health/corpse_model.h"

#include <cstring>

#include "cl_dll/player_info.h"
#include "public/crtlib.h"

const char *const sPlayerModelFiles[12] = {
	"models/player.mdl",
	"models/player/leet/leet.mdl",
	"models/player/gign/gign.mdl",
	"models/player/vip/vip.mdl",
	"models/player/gsg9/gsg9.mdl",
	"models/player/guerilla/guerilla.mdl",
	"models/player/arctic/arctic.mdl",
	"models/player/sas/sas.mdl",
	"models/player/terror/terror.mdl",
	"models/player/urban/urban.mdl",
	"models/player/spetsnaz/spetsnaz.mdl",
	"models/player/militia/militia.mdl",
};

namespace {

bool HasAny(const char *text, const char *chars)
{
	return strpbrk(text, chars) != nullptr;
}

// A path that stays under the game folder: relative, never climbing, no drive or
// backslash separators.
bool IsSafePath(const char *text)
{
	return text[0] != '/' && strstr(text, "..") == nullptr && !HasAny(text, "\\:");
}

// A name that stays one folder and one file.
bool IsSafeName(const char *text)
{
	// An empty name passes and expands to models/player//.mdl.
	return strstr(text, "..") == nullptr && !HasAny(text, "/\\:");
}

int MinModel(float value, const int *allowed, int count, int fallback)
{
	// NaN, and values at or beyond 64 either way, become -1. Anything else is truncated toward
	// zero and kept only if it is on the team's list. For example, min_t 5.9 gives 5, which is
	// allowed; 3 is not on the first team's list, so the fallback 1 is used.
	const int entry = value != value ? -1 : (value >= 64.0f || value <= -64.0f ? -1 : static_cast<int>(value));
	for (int i = 0; i < count; ++i)
	{
		if (allowed[i] == entry)
			return entry;
	}
	return fallback;
}

}  // namespace

bool CorpseModelPath(const char *text, bool minmodels, int team, int player, float min_t, float min_ct, char *out,
	size_t size)
{
	if (out == nullptr || size == 0)
		return false;
	out[0] = '\0';
	if (minmodels)
	{
		static const int kFirstTeam[] = {1, 5, 6, 8, 11};
		static const int kSecondTeam[] = {2, 4, 7, 9, 10};
		int entry = 0;
		// A team other than 1 or 2 keeps entry 0, the plain player model.
		if (team == 1)
			entry = MinModel(min_t, kFirstTeam, 5, 1);
		else if (team == 2)
			entry = player >= 0 && player <= MAX_PLAYERS && g_PlayerExtraInfo[player].vip ? 3 : MinModel(min_ct, kSecondTeam, 5, 2);
		Q_strncpy(out, sPlayerModelFiles[entry], size < 64 ? size : 64);
		return true;
	}

	if (text == nullptr)
		text = "";
	char path[64];
	// "models/" anywhere in the text, not only at its start, selects the path branch.
	if (strstr(text, "models/") != nullptr)
	{
		if (!IsSafePath(text))
			return false;
		Q_strncpy(path, text, sizeof(path));
	}
	else
	{
		if (!IsSafeName(text))
			return false;
		Q_snprintf(path, sizeof(path), "models/player/%s/%s.mdl", text, text);
	}
	Q_strncpy(out, path, size);
	return true;
}
