// An engine whose calls do nothing but count themselves, bound to the client library the
// way the engine binds it, so that a benchmark measures the client's own work per frame.
#pragma once

#include <cstdint>

namespace bench_client {

// Binds the client once: Initialize, the render table, HUD_Init and a video init on a
// screen of 1280 x 1024 (tall enough for the twelve entries of the pickup history).
void BindNoOpEngine();

// One more HUD sprite for the next video init (HUD_VidInit after clearing the HUD's list).
void AddNoOpSprite(const char *name, int left, int right, int top, int bottom);

// Every engine call counts here.
extern uint64_t g_engine_calls;

}  // namespace bench_client
