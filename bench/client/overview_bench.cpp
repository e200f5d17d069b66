// The spectator's overview map per view: DrawOverview with 128 markers (64 players with
// their stalks and 64 backpacks), a picture of 48 tiles and the view cone, then the
// player names, against the stand-in engine counting its calls. The floor is a loop that
// makes the same triangle, angle and text calls directly, replayed from the stand-in's
// record of one drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "engine/cl_entity.h"
#include "engine/model.h"
#include "engine/player_move.h"
#include "engine/triangleapi.h"
#include "host/entities/entities.h"
#include "host/players/players.h"
#include "host/spectator/spectator_engine.h"
#include "tests/support/counting_client.h"

namespace {

model_t g_picture{};

// The engine calls of one drawing that the direct loop replays, by slot name.
enum Op : uint8_t { kRenderMode, kCull, kColor, kSprite, kBegin, kTexCoord, kVertex, kEnd, kToScreen, kAngles, kText };
const std::map<std::string, Op> kReplayed = {{"RenderMode", kRenderMode},
                                             {"CullFace", kCull},
                                             {"Color4f", kColor},
                                             {"SpriteTexture", kSprite},
                                             {"Begin", kBegin},
                                             {"TexCoord2f", kTexCoord},
                                             {"Vertex3f", kVertex},
                                             {"End", kEnd},
                                             {"WorldToScreen", kToScreen},
                                             {"pfnAngleVectors", kAngles},
                                             {"pfnDrawConsoleString", kText}};

bool SetUpOverview() {
  if (!qorv_test::BindCountingClient()) return false;
  // A top-down view over 8192 x 6144 units around the origin.
  const float clip[16] = {1.0f / 4096, 0, 0, 0, 0, 1.0f / 3072, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  host::SetClipMatrix(clip);
  // The local client watches from beyond the 128 entities of the map.
  host::Entities().SetLocalPlayer(129);
  host::Entities().Make(129);

  CHudSpectator &spectator = gHUD.m_Spectator;
  g_picture.numframes = 48;
  spectator.m_MapSprite = &g_picture;
  spectator.m_OverviewData.zoom = 1.0f;
  spectator.m_OverviewData.rotated = 1;
  spectator.m_pip->value = 1.0f;  // the cone shows where the inset looks
  spectator.m_drawcone->value = 1.0f;
  spectator.m_drawnames->value = 1.0f;
  g_iUser1 = 5;
  g_iUser2 = 1;
  spectator.m_iDrawCycle = 0;
  for (int i = 1; i <= 128; ++i) {
    cl_entity_t &ent = host::Entities().Make(i);
    ent.index = i;
    ent.player = i <= 64;
    ent.curstate.solid = 3;
    ent.origin[0] = static_cast<float>(i * 40 - 2560);
    ent.origin[1] = static_cast<float>((i % 16) * 100 - 800);
    if (i <= 64) {
      g_PlayerExtraInfo[i].teamnumber = static_cast<int16_t>(1 + i % 2);
      std::snprintf(host::PlayerTable().At(i).name, sizeof(host::PlayerTable().At(i).name), "Player");
    }
    spectator.AddOverviewEntityToList(1, &ent, 1.0e9);
  }
  return true;
}

// The map's drawing in one view and the names over it in the HUD pass.
void DrawFrame() {
  gHUD.m_Spectator.DrawOverview();
  gHUD.m_Spectator.DrawPlayerNames();
}

void BM_DrawOverview(benchmark::State &state) {
  if (!SetUpOverview()) return state.SkipWithError("the client did not bind with every HUD sprite");
  const uint64_t before = qorv_test::EngineCalls();
  for (auto _ : state) DrawFrame();
  state.counters["engine_calls_per_frame"] =
      benchmark::Counter(static_cast<double>(qorv_test::EngineCalls() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawOverview);

// The floor: the same calls of one drawing, made directly in a loop.
void BM_DrawOverviewCallsDirectly(benchmark::State &state) {
  if (!SetUpOverview()) return state.SkipWithError("the client did not bind with every HUD sprite");
  std::vector<Op> ops;
  for (const std::string &call : qorv_test::RecordCalls(DrawFrame)) {
    const auto op = kReplayed.find(call);
    if (op != kReplayed.end()) ops.push_back(op->second);
  }
  // 128 markers of at least four corners each, and the names.
  if (std::count(ops.begin(), ops.end(), kVertex) < 4 * 128 || std::count(ops.begin(), ops.end(), kText) == 0)
    return state.SkipWithError("the overview did not draw its markers and names");
  model_t *sprite = const_cast<model_t *>(gEngfuncs.GetSpritePointer(1));
  float v[3] = {1, 2, 3}, s[3];
  const triangleapi_t *tri = gEngfuncs.pTriAPI;
  for (auto _ : state) {
    for (Op op : ops) {
      switch (op) {
        case kRenderMode: tri->RenderMode(kRenderNormal); break;
        case kCull: tri->CullFace(TRI_NONE); break;
        case kColor: tri->Color4f(1, 1, 1, 1); break;
        case kSprite: tri->SpriteTexture(sprite, 0); break;
        case kBegin: tri->Begin(TRI_QUADS); break;
        case kTexCoord: tri->TexCoord2f(0, 1); break;
        case kVertex: tri->Vertex3f(v[0], v[1], v[2]); break;
        case kEnd: tri->End(); break;
        case kToScreen: tri->WorldToScreen(v, s); break;
        case kAngles: gEngfuncs.pfnAngleVectors(v, s, nullptr, nullptr); break;
        case kText: gEngfuncs.pfnDrawConsoleString(0, 0, const_cast<char *>("Player")); break;
      }
    }
    benchmark::ClobberMemory();
  }
  state.counters["triangle_calls_per_frame"] = static_cast<double>(ops.size());
}
BENCHMARK(BM_DrawOverviewCallsDirectly);

}  // namespace

BENCHMARK_MAIN();
