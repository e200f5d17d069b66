// The HUD's per-frame cost against an engine whose calls do nothing: a full HUD_Redraw,
// and the text routines that elements call many times a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"

namespace {

struct Var {
  cvar_t var{};
  std::string name, value;
};
std::map<std::string, std::unique_ptr<Var>> g_vars;
std::vector<client_sprite_t> g_sprites;

cvar_t *Register(const char *name, const char *value, int flags) {
  auto &slot = g_vars[name];
  if (!slot) {
    slot = std::make_unique<Var>();
    slot->name = name;
    slot->value = value ? value : "";
    slot->var.name = slot->name.data();
    slot->var.string = slot->value.data();
    slot->var.flags = flags;
    slot->var.value = static_cast<float>(atof(slot->var.string));
  }
  return &slot->var;
}
cvar_t *Find(const char *name) {
  auto it = g_vars.find(name ? name : "");
  return it == g_vars.end() ? nullptr : &it->second->var;
}
float GetFloat(const char *name) {
  cvar_t *v = Find(name);
  return v ? v->value : 0.0f;
}
char *GetString(const char *name) {
  cvar_t *v = Find(name);
  return v ? v->string : const_cast<char *>("");
}
void SetValue(const char *, float) {}
void Set(const char *, const char *) {}
int AddCommand(const char *, void (*)(void)) { return 1; }
int Hook(const char *, pfnUserMsgHook) { return 1; }
int ClientCmd(const char *) { return 1; }
void Print(const char *, ...) {}
void ConsolePrint(const char *) {}
HSPRITE SprLoad(const char *) { return 1; }
int SprSize(HSPRITE, int) { return 32; }
void SprSet(HSPRITE, int, int, int) {}
void SprDraw(int, int, int, const wrect_t *) {}
client_sprite_t *SprList(const char *, int *count) {
  *count = static_cast<int>(g_sprites.size());
  return g_sprites.data();
}
int ScreenInfo(SCREENINFO *info) {
  info->iWidth = 640;
  info->iHeight = 480;
  info->iCharHeight = 16;
  for (short &w : info->charWidths) w = 8;
  return 1;
}
int DrawCharacter(int, int, int, int, int, int) { return 8; }
const char *GameDir() { return "bmark"; }
const char *LevelName() { return "maps/ab_test.bsp"; }
cvar_t *CvarPointer(const char *name) { return Find(name); }
int FindModel(const char *) { return 1; }
byte *LoadFile(const char *, int, int *length) {
  if (length) *length = 0;
  return nullptr;
}
void FreeFile(void *) {}
char *ParseFile(char *, char *token) {
  if (token) token[0] = '\0';
  return nullptr;
}
client_textmessage_t *TextMessageGet(const char *) { return nullptr; }
int NoDemo() { return 0; }
void NoFrame(double) {}

event_api_t g_event;
demo_api_t g_demo;

void BindNoOpEngine() {
  static bool bound = false;
  if (bound) return;
  bound = true;
  for (int d = 0; d < 10; ++d) {
    client_sprite_t s{};
    snprintf(s.szName, sizeof(s.szName), "number_%d", d);
    snprintf(s.szSprite, sizeof(s.szSprite), "640hud7");
    s.iRes = 640;
    s.rc = {d * 20, d * 20 + 20, 0, 24};
    g_sprites.push_back(s);
  }
  Register("host_ver", "4190", 0);
  Register("developer", "0", 0);
  Register("con_charset", "cp1251", 0);
  Register("cl_charset", "utf-8", 0);

  cl_enginefunc_t engine{};
  engine.pfnSPR_Load = SprLoad;
  engine.pfnSPR_Width = SprSize;
  engine.pfnSPR_Height = SprSize;
  engine.pfnSPR_Set = SprSet;
  engine.pfnSPR_DrawAdditive = SprDraw;
  engine.pfnSPR_GetList = SprList;
  engine.pfnGetScreenInfo = ScreenInfo;
  engine.pfnRegisterVariable = Register;
  engine.pfnGetCvarFloat = GetFloat;
  engine.pfnGetCvarString = GetString;
  engine.pfnGetCvarPointer = CvarPointer;
  engine.pfnAddCommand = AddCommand;
  engine.pfnHookUserMsg = Hook;
  engine.pfnClientCmd = ClientCmd;
  engine.pfnDrawCharacter = DrawCharacter;
  engine.pfnConsolePrint = ConsolePrint;
  engine.Con_Printf = Print;
  engine.Con_DPrintf = Print;
  engine.Cvar_SetValue = SetValue;
  engine.Cvar_Set = Set;
  engine.pfnGetGameDirectory = GameDir;
  engine.pfnGetLevelName = LevelName;
  engine.COM_LoadFile = LoadFile;
  engine.COM_FreeFile = FreeFile;
  engine.COM_ParseFile = ParseFile;
  engine.pfnTextMessageGet = TextMessageGet;
  g_event.EV_FindModelIndex = FindModel;
  g_demo.IsRecording = NoDemo;
  g_demo.IsPlayingback = NoDemo;
  engine.pEventAPI = &g_event;
  engine.pDemoAPI = &g_demo;

  cldll_func_t funcs;
  F(&funcs);
  Initialize(&engine, CLDLL_INTERFACE_VERSION);
  HUD_Init();
  HUD_VidInit();
}

void BM_HudRedraw(benchmark::State &state) {
  BindNoOpEngine();
  gHUD.m_iLogo = 1;
  float t = 1.0f;
  for (auto _ : state) {
    HUD_Redraw(t, 0);
    t += 0.01f;
  }
}
BENCHMARK(BM_HudRedraw);

void BM_DrawHudString(benchmark::State &state) {
  BindNoOpEngine();
  const char *text = "\\yMoney\\w: ^2$16000 \\dand some more text to draw";
  for (auto _ : state) benchmark::DoNotOptimize(DrawUtils::DrawHudString(10, 10, 0, text, 255, 160, 0));
}
BENCHMARK(BM_DrawHudString);

void BM_DrawHudStringReverse(benchmark::State &state) {
  BindNoOpEngine();
  const char *text = "\\yMoney\\w: ^2$16000 \\dand some more text to draw";
  for (auto _ : state) benchmark::DoNotOptimize(DrawUtils::DrawHudStringReverse(600, 10, 0, text, 255, 160, 0));
}
BENCHMARK(BM_DrawHudStringReverse);

void BM_DrawHudNumber2(benchmark::State &state) {
  BindNoOpEngine();
  for (auto _ : state) benchmark::DoNotOptimize(DrawUtils::DrawHudNumber2(10, 10, true, 5, 16000, 255, 160, 0));
}
BENCHMARK(BM_DrawHudNumber2);

}  // namespace

BENCHMARK_MAIN();
