// The client's events: registration by script name, and what the rest of the client
// reaches of the bullet effects (the round clock and the player corpses).
#pragma once

#include "engine/tempent.h"

// Hooks every event script this game directory uses; called once from Initialize.
void Game_HookEvents();

// Client time of the last round reset; 0 after the HUD's "InitHUD".
extern float g_flRoundTime;

// A player corpse from the server's "ClCorpse" message.
void CreateCorpse(float *origin, float *angles, const char *model, float animTime, int sequence, int body);
// The engine takes a record back: a corpse slot that holds it is emptied, so that a round
// reset never ends whatever the record has become since. The temporary-entity update
// calls it for every record it frees whose callback is RemoveBody.
void EV_ForgetCorpse(const TEMPENTITY *te);
// Empties every corpse slot; the records belong to the level that ended.
void EV_ForgetAllCorpses();
