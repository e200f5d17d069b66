// Which model a dead player's body uses: the server's text, or with cl_minmodels one of
// the fixed player models by team.
#pragma once

#include <cstddef>

// The fixed player models; entry 0 is the plain player model.
extern const char *const sPlayerModelFiles[12];

// The model path for a corpse into out (size bytes, at most 63 characters kept). The
// text is used only when it cannot leave the game's folders: as a path when it holds
// "models/" (relative, without "..", backslash or colon), otherwise as a model name
// (without "/", backslash, colon or ".."). False when it cannot be used.
bool CorpseModelPath(const char *text, bool minmodels, int team, int player, float min_t, float min_ct, char *out,
	size_t size);
