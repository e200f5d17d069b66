// The linked client as the benchmarks bind it: the stand-in engine's own binding and
// tables, so that every slot the client may call is served, with the stand-in keeping
// only a count of the calls instead of its record of each (host/core/call_log.h), so
// that millions of frames neither grow a record nor time one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/cdll_int.h"

namespace qorv_test {

// A record of the HUD's sprite list at resolution 640 in "640hud1".
client_sprite_t HudSprite(const char *name, wrect_t rc);

// The whole binding (HUD_Init and the video init) on a window of 1280 x 1024, tall enough
// for the twelve entries of the pickup history, in a level ("maps/ab_test.bsp"). "sprites/hud.txt" and
// "sprites/weapon.txt" hold the ten digits, the five bucket headers, the selection frame, the secondary counter, the
// weapon pictures, ammunition and crosshair, and the extra records given; the first call binds, later calls return its
// answer. False when the binding failed or the HUD did not take every record.
bool BindCountingClient(const std::vector<client_sprite_t> &extra_hud_sprites = {});

// The engine calls the client made so far.
uint64_t EngineCalls();

// The slot names of the engine calls `step` makes, in order, recorded by the stand-in for
// the time of the step.
std::vector<std::string> RecordCalls(const std::function<void()> &step);

}  // namespace qorv_test
