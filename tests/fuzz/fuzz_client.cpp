// The client library linked into a fuzz target, bound by the stand-in engine's binding
// over the game's sprites, as the engine runs it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "host/client/client.h"
#include "host/core/engine.h"
#include "host/sprites/sprite_generator.h"
#include "host/sprites/sprites.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

namespace {

size_t g_sprites_at_binding = 0;

}  // namespace

void BindClient(Calls calls) {
  static const bool bound = [calls] {
    GameFolder();
    host::EngineState &engine = host::Engine();
    // The game's sprites are in place before the first video init: without
    // "sprites/hud.txt" the HUD stops at its first missing sprite and no element starts.
    for (const auto &[path, content] : host::sprites::GeneratedFiles()) engine.files.Put(path, content);
    const host::BindResult result = host::BindClient(
        host::Library::Linked("client", {{"F", reinterpret_cast<void *>(&F)},
                                         {"HUD_GetRenderInterface", reinterpret_cast<void *>(&HUD_GetRenderInterface)},
                                         {"HUD_MobilityInterface", reinterpret_cast<void *>(&HUD_MobilityInterface)}}));
    if (!result.Bound()) Fail("the client did not bind: " + result.error);
    // The video init reaches the elements only past the HUD's own sprites, and an
    // element that cannot start raises an error: either way the target would fuzz a HUD
    // the engine never runs.
    if (!engine.errors.Messages().empty()) Fail("the client's video init raised: " + engine.errors.Messages().front());
    if (gHUD.m_HUD_number_0 == -1) Fail("the HUD's video init stopped before its elements started");
    engine.calls.SetRecording(calls == Calls::kRecorded);
    g_sprites_at_binding = host::sprites::LoadedCount();
    return true;
  }();
  (void)bound;
}

void ForgetSpritesSinceBinding() { host::sprites::ForgetSince(g_sprites_at_binding); }

}  // namespace fuzz
