// The spectator's overview map per view: DrawOverview with 128 markers (64 players with
// their stalks and 64 backpacks), a picture of 48 tiles and the view cone, then the
// player names, against a triangle interface that does nothing. The floor is a loop that
// makes the same engine calls directly, replayed from a recording of one drawing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/client/noop_engine.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "engine/cl_entity.h"
#include "engine/model.h"
#include "engine/player_move.h"
#include "engine/triangleapi.h"

namespace {

using bench_client::g_engine_calls;

cl_entity_t g_entities[129];
model_t g_picture{};
model_t g_sprite{};

// The engine calls of one drawing, in order, as the direct loop replays them.
enum Op : uint8_t { kRenderMode, kCull, kColor, kSprite, kBegin, kTexCoord, kVertex, kEnd, kToScreen, kAngles, kText };
std::vector<Op> g_ops;
bool g_recording = false;

void Note(Op op) {
  ++g_engine_calls;
  if (g_recording) g_ops.push_back(op);
}
void RenderMode(int) { Note(kRenderMode); }
void CullFace(TRICULLSTYLE) { Note(kCull); }
void Color4f(float, float, float, float) { Note(kColor); }
int SpriteTexture(model_t *, int) {
  Note(kSprite);
  return 1;
}
void Begin(int) { Note(kBegin); }
void TexCoord2f(float, float) { Note(kTexCoord); }
void Vertex3f(float, float, float) { Note(kVertex); }
void End() { Note(kEnd); }
// A top-down view over 8192 x 6144 units around the origin.
int WorldToScreen(float *world, float *screen) {
  Note(kToScreen);
  screen[0] = world[0] / 4096.0f;
  screen[1] = world[1] / 3072.0f;
  screen[2] = 0.0f;
  return 0;
}
void AngleVectors(const float *, float *forward, float *right, float *up) {
  Note(kAngles);
  if (forward) forward[0] = 1, forward[1] = 0, forward[2] = 0;
  if (right) right[0] = 0, right[1] = -1, right[2] = 0;
  if (up) up[0] = 0, up[1] = 0, up[2] = 1;
}
int ConsoleString(int x, int, char *) {
  Note(kText);
  return x;
}
cl_entity_t *EntityByIndex(int index) {
  ++g_engine_calls;
  return index >= 0 && index <= 128 ? &g_entities[index] : nullptr;
}
const model_t *SpritePointer(HSPRITE) {
  ++g_engine_calls;
  return &g_sprite;
}
// The local client watches from entity 0's slot; nothing blocks the chase camera.
cl_entity_t *LocalPlayer() {
  ++g_engine_calls;
  return &g_entities[0];
}
pmtrace_t *TraceLine(float *, float *end, int, int, int) {
  ++g_engine_calls;
  static pmtrace_t trace;
  trace = pmtrace_t{};
  trace.fraction = 1.0f;
  for (int i = 0; i < 3; ++i) trace.endpos[i] = end[i];
  trace.ent = -1;
  return &trace;
}
float ClientTime() {
  ++g_engine_calls;
  return 1.0f;
}

void SetUpOverview() {
  bench_client::BindNoOpEngine();
  gEngfuncs.GetEntityByIndex = EntityByIndex;
  gEngfuncs.GetSpritePointer = SpritePointer;
  gEngfuncs.GetClientTime = ClientTime;
  gEngfuncs.GetLocalPlayer = LocalPlayer;
  gEngfuncs.PM_TraceLine = TraceLine;
  gEngfuncs.pfnAngleVectors = AngleVectors;
  gEngfuncs.pfnDrawConsoleString = ConsoleString;
  triangleapi_t *tri = gEngfuncs.pTriAPI;
  tri->RenderMode = RenderMode;
  tri->CullFace = CullFace;
  tri->Color4f = Color4f;
  tri->SpriteTexture = SpriteTexture;
  tri->Begin = Begin;
  tri->TexCoord2f = TexCoord2f;
  tri->Vertex3f = Vertex3f;
  tri->End = End;
  tri->WorldToScreen = WorldToScreen;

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
    cl_entity_t &ent = g_entities[i];
    ent.index = i;
    ent.player = i <= 64;
    ent.curstate.solid = 3;
    ent.origin[0] = static_cast<float>(i * 40 - 2560);
    ent.origin[1] = static_cast<float>((i % 16) * 100 - 800);
    if (i <= 64) g_PlayerExtraInfo[i].teamnumber = static_cast<int16_t>(1 + i % 2);
    spectator.AddOverviewEntityToList(1, &ent, 1.0e9);
  }
}

// The map's drawing in one view and the names over it in the HUD pass.
void DrawFrame() {
  gHUD.m_Spectator.DrawOverview();
  gHUD.m_Spectator.DrawPlayerNames();
}

void BM_DrawOverview(benchmark::State &state) {
  SetUpOverview();
  const uint64_t before = g_engine_calls;
  for (auto _ : state) DrawFrame();
  state.counters["engine_calls_per_frame"] =
      benchmark::Counter(static_cast<double>(g_engine_calls - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawOverview);

// The floor: the same calls of one drawing, made directly in a loop.
void BM_DrawOverviewCallsDirectly(benchmark::State &state) {
  SetUpOverview();
  g_ops.clear();
  g_recording = true;
  DrawFrame();
  g_recording = false;
  float v[3] = {1, 2, 3}, s[3];
  const triangleapi_t *tri = gEngfuncs.pTriAPI;
  for (auto _ : state) {
    for (Op op : g_ops) {
      switch (op) {
        case kRenderMode: tri->RenderMode(kRenderNormal); break;
        case kCull: tri->CullFace(TRI_NONE); break;
        case kColor: tri->Color4f(1, 1, 1, 1); break;
        case kSprite: tri->SpriteTexture(&g_sprite, 0); break;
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
  state.counters["triangle_calls_per_frame"] = static_cast<double>(g_ops.size());
}
BENCHMARK(BM_DrawOverviewCallsDirectly);

}  // namespace

BENCHMARK_MAIN();
