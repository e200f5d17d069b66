// The view's setup that its tests and its benchmark share: the linked client bound up to
// HUD_Init (no render table, studio table or video init), then the view's start: the box
// world empty, the player move reset, entity 1 the local player and a field of view of 90;
// and the view record as the engine fills it for a still player in single player.
#pragma once

#include "engine/ref_params.h"
#include "host/loader/bind_result.h"

namespace qorv_test {

// The view's start, after the client is bound up to HUD_Init.
void StartView();

// The binding up to HUD_Init and the view's start, for a program without a test fixture.
host::BindResult BindViewClient();

ref_params_t StillPlayerView();

}  // namespace qorv_test
