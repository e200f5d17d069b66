// Stand-in for the engine's temporary-entity record until the effects declare it: code
// that sets up or ends a temporary entity writes its fields through these, which change
// nothing yet.
#pragma once

#include "engine/records.h"

using TempEntCallback = void (*)(TEMPENTITY *ent, float frametime, float currenttime);

// The fields a temporary entity that follows a player takes: its flags, its offset from
// the player, the player, its scale and render mode, when it dies and its per-frame callback.
struct TempEntSettings
{
	int flags;
	vec3_t offset;
	int clientIndex;
	float scale;
	int rendermode;
	float die;
	TempEntCallback callback;
};

void TempEnt_Apply(TEMPENTITY *ent, const TempEntSettings &settings);
// The player the entity follows; 0 while the record is not declared.
int TempEnt_ClientIndex(const TEMPENTITY *ent);
// Ends the entity on the engine's next update.
void TempEnt_End(TEMPENTITY *ent);
