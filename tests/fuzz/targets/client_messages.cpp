// Messages from the game server: every user message the client hooks, and the director
// messages, handed over as the engine hands them, followed by a few client frames, which
// draw whatever they left behind.
//
// Input: a header of two bytes, then records.
//   clock   the clock before each frame, modulo 3: 0 stands still (the frames run at the
//           time of the frame before, as the engine's plain frame does), 1 moves a tenth
//           of a second on, 2 steps a tenth of a second back;
//   frames  how many frames follow the messages: 1 + frames % 4;
//   records a selector byte (the hook in hook order, modulo the number of hooks and one
//           more for the director message), a length byte, and that many payload bytes
//           (fewer at the end of the input).
// An input without a whole record is turned away before anything runs.
//
// Every input starts as at a new level: no particles, forces or weather, no saved weather
// type, none of the engine's temporary entities, lights or effects, the records and the
// random source afresh, and the clock at kStart, where the frame before ran. So what an
// input reaches, and what it costs, depend on that input alone.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cl_dll/cl_dll.h"
#include "cl_dll/events/events.h"
#include "cl_dll/particleman/particle.h"
#include "cl_dll/particleman/particleman.h"
#include "cl_dll/weather/environment.h"
#include "host/client/client.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/effects/effects_engine.h"
#include "host/efx/efx_engine.h"
#include "host/events/event_engine.h"
#include "host/world/world_scene.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr size_t kHeader = 2;
constexpr double kStart = 10.0;
constexpr double kSteps[] = {0.0, 0.1, -0.1};
constexpr int kMostFrames = 4;

void StartAsNewLevel() {
  // The random source starts afresh with the records, for the first input too.
  fuzz::ForgetRecords();
  host::Engine().clock.Set(kStart);
  host::ClientEngine().client_time = static_cast<float>(kStart);
  host::EffectsEngineState &effects = host::EffectsEngine();
  effects.previous_time = kStart;
  effects.stepped = true;

  // As HUD_VidInit at a new level, and the weather type a server saved goes too.
  g_pParticleMan->ResetParticles();
  g_Environment.Initialize();
  // The particle manager and the weather keep the time of their last frame: the one before.
  g_flOldTime = static_cast<float>(kStart);
  g_Environment.m_flOldTime = static_cast<float>(kStart);

  // The corpse slots name records of the pool, which the level change takes back.
  EV_ForgetAllCorpses();
  host::TempEntPool &tempents = host::EventEngine().tempents;
  if (tempents.ActiveCount() != 0) tempents.Reset(tempents.Capacity());
  host::world::WorldScene &scene = host::world::Scene();
  std::memset(scene.dlights, 0, sizeof(scene.dlights));
  std::memset(scene.elights, 0, sizeof(scene.elights));
  host::efx::Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindClient();
  if (size < kHeader + 2) return 0;
  const double step = kSteps[data[0] % 3];
  const int frames = 1 + data[1] % kMostFrames;
  if (g_pParticleMan == nullptr) fuzz::Fail("the client started no particle manager");
  StartAsNewLevel();

  host::ClientLibrary *client = host::CurrentClient();
  const auto &hooks = host::ClientEngine().hooks;
  const size_t choices = hooks.size() + 1;
  size_t at = kHeader;
  while (at + 2 <= size) {
    const size_t selector = data[at] % choices;
    size_t length = data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    const std::vector<uint8_t> payload(data + at, data + at + length);
    at += length;
    if (selector < hooks.size()) {
      // The engine notes the answer once the client's handler returned.
      host::ClientEngine().has_answer = false;
      host::DeliverUserMessage(hooks[selector].first, payload);
      if (host::ClientEngine().has_answer) fuzz::Reached();
    } else if (client->funcs.pDirectorMessage != nullptr) {
      // Its own copy of exactly the payload's size, so that a read past it is caught.
      std::vector<uint8_t> copy(payload);
      fuzz::Reached();
      client->funcs.pDirectorMessage(static_cast<int>(copy.size()), copy.empty() ? nullptr : copy.data());
    }
  }

  host::EngineState &engine = host::Engine();
  for (int frame = 1; frame <= frames; ++frame) {
    engine.clock.Set(kStart + step * frame);
    host::ClientFrame();
  }
  fuzz::ForgetRecords();
  return 0;
}
