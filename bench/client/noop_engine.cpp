#include "bench/client/noop_engine.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "engine/triangleapi.h"

namespace bench_client {

// Only ever grows; the count for one frame is the difference between a reading before it and a
// reading after it.
uint64_t g_engine_calls = 0;

namespace {

constexpr int kWidth = 1280, kHeight = 1024;

// The cvar_t points into its own Var's name and value strings. Each Var is held by unique_ptr in
// the map, so pointers handed to the client stay fixed.
struct Var {
  cvar_t var{};
  std::string name, value;
};
std::map<std::string, std::unique_ptr<Var>> g_vars;
std::vector<client_sprite_t> g_sprites;

// The first registration wins: registering the same name again returns the existing cvar, with its
// old value and flags. A null value becomes the empty string and the value 0. For example, "4190"
// gives 4190.0f through atof.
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
// A null name is looked up as the empty string. An unknown name gives nullptr.
cvar_t *Find(const char *name) {
  auto it = g_vars.find(name ? name : "");
  return it == g_vars.end() ? nullptr : &it->second->var;
}
// A cvar that is not registered reads as 0, and as "" in GetString.
float GetFloat(const char *name) {
  ++g_engine_calls;
  cvar_t *v = Find(name);
  return v ? v->value : 0.0f;
}
char *GetString(const char *name) {
  ++g_engine_calls;
  cvar_t *v = Find(name);
  return v ? v->string : const_cast<char *>("");
}
// Unlike GetFloat and GetString, this lookup is not counted.
cvar_t *CvarPointer(const char *name) { return Find(name); }

// Calls that do nothing but count, whatever their parameters.
template <typename... A>
void Count(A...) {
  ++g_engine_calls;
}
// Returns the fixed Answer. For example, pfnDrawCharacter returns 8, one character's advance,
// which matches the 8-pixel widths in ScreenInfo.
template <int Answer, typename... A>
int CountInt(A...) {
  ++g_engine_calls;
  return Answer;
}
float ClientTime() {
  ++g_engine_calls;
  return 0.0f;
}
void Print(const char *, ...) { ++g_engine_calls; }

// Ignores the path, so every sprite file gets the same list; count is written without a null
// check.
client_sprite_t *SprList(const char *path, int *count) {
  ++g_engine_calls;
  *count = static_cast<int>(g_sprites.size());
  return g_sprites.data();
}
// The sizes agree with ConsoleStringLen: 16 pixels high and 8 wide for every character.
int ScreenInfo(SCREENINFO *info) {
  info->iWidth = kWidth;
  info->iHeight = kHeight;
  info->iCharHeight = 16;
  for (short &w : info->charWidths) w = 8;
  return 1;
}
const char *GameDir() { return "bmark"; }
const char *LevelName() { return "maps/ab_test.bsp"; }
// Reports every file as absent: null data and length 0.
byte *LoadFile(const char *, int, int *length) {
  if (length) *length = 0;
  return nullptr;
}
char *ParseFile(char *, char *token) {
  if (token) token[0] = '\0';
  return nullptr;
}
client_textmessage_t *TextMessageGet(const char *) { return nullptr; }
char *Argv(int) { return const_cast<char *>(""); }
void Bind(int, unsigned int) { ++g_engine_calls; }
void SelectTexture(int) { ++g_engine_calls; }
int LoadTexture(const char *, const byte *, size_t, int) { return 1; }
void NoFrame(double) {}
// Console text measured as the engine's font draws it: 8 pixels a character, 16 high.
void ConsoleStringLen(const char *text, int *width, int *height) {
  ++g_engine_calls;
  int w = 0;
  for (const char *p = text; p && *p && *p != '\n'; ++p) w += 8;
  if (width) *width = w;
  if (height) *height = 16;
}
// Returns the x just past the text. For example, x 10 and "abc" give 34, counted once through
// ConsoleStringLen.
int ConsoleString(int x, int, char *text) {
  int width = 0;
  ConsoleStringLen(text, &width, nullptr);
  return x + width;
}
// Every player slot has a name.
void PlayerInfo(int, hud_player_info_t *info) {
  ++g_engine_calls;
  *info = hud_player_info_t{};
  info->name = const_cast<char *>("Player");
}

event_api_t g_event;
demo_api_t g_demo;
triangleapi_t g_tri;
efx_api_t g_efx;

// The HUD's sprites: the ten digits, the five bucket headers and the selection frame.
void AddSprite(const char *name, wrect_t rc) {
  // Names longer than szName are cut short by snprintf. All sprites share the sheet 640hud1 at
  // resolution 640.
  client_sprite_t s{};
  snprintf(s.szName, sizeof(s.szName), "%s", name);
  snprintf(s.szSprite, sizeof(s.szSprite), "640hud1");
  s.iRes = 640;
  s.rc = rc;
  g_sprites.push_back(s);
}

const char *ValueForKey(int, const char *) {
  ++g_engine_calls;
  return "";
}
// Only slot 0 counts as the local player.
int IsLocal(int slot) { return slot == 0 ? 1 : 0; }
int CreateTexture(const char *, int, int, const void *, texFlags_t) { return 2; }

}  // namespace

void AddNoOpSprite(const char *name, int left, int right, int top, int bottom) {
  AddSprite(name, {left, right, top, bottom});
}

void BindNoOpEngine() {
  // The static flag makes repeat calls return at once, so each benchmark may call this freely
  // without duplicating sprites or cvars.
  static bool bound = false;
  if (bound) return;
  bound = true;
  // The digits sit side by side, 20 pixels wide and 24 high; digit 3 covers x 60 to 80.
  for (int d = 0; d < 10; ++d) AddSprite(("number_" + std::to_string(d)).c_str(), {d * 20, d * 20 + 20, 0, 24});
  for (int n = 1; n <= 5; ++n) AddSprite(("bucket" + std::to_string(n)).c_str(), {n * 20, n * 20 + 20, 24, 44});
  AddSprite("selection", {0, 170, 44, 89});
  AddSprite("secammo", {0, 28, 89, 109});
  // The weapons' own lists name the same sprites: pictures, ammunition and crosshairs.
  AddSprite("weapon", {0, 170, 44, 89});
  AddSprite("weapon_s", {0, 170, 44, 89});
  AddSprite("ammo", {0, 24, 89, 113});
  AddSprite("ammo2", {0, 24, 89, 113});
  AddSprite("crosshair", {0, 24, 89, 113});
  Register("host_ver", "4190", 0);
  Register("developer", "0", 0);
  Register("con_charset", "cp1251", 0);
  Register("cl_charset", "utf-8", 0);
  Register("vid_width", std::to_string(kWidth).c_str(), 0);
  Register("vid_height", std::to_string(kHeight).c_str(), 0);

  // Value-initialised, so every slot not assigned below is null.
  cl_enginefunc_t engine{};
  engine.pfnSPR_Load = CountInt<1, const char *>;
  engine.pfnSPR_Width = CountInt<32, HSPRITE, int>;
  engine.pfnSPR_Height = CountInt<32, HSPRITE, int>;
  engine.pfnSPR_Frames = CountInt<1, HSPRITE>;
  engine.pfnSPR_Set = Count<HSPRITE, int, int, int>;
  engine.pfnSPR_Draw = Count<int, int, int, const wrect_t *>;
  engine.pfnSPR_DrawHoles = Count<int, int, int, const wrect_t *>;
  engine.pfnSPR_DrawAdditive = Count<int, int, int, const wrect_t *>;
  engine.pfnSPR_GetList = SprList;
  engine.pfnFillRGBA = Count<int, int, int, int, int, int, int, int>;
  engine.pfnFillRGBABlend = Count<int, int, int, int, int, int, int, int>;
  engine.pfnGetScreenInfo = ScreenInfo;
  engine.pfnRegisterVariable = Register;
  engine.pfnGetCvarFloat = GetFloat;
  engine.pfnGetCvarString = GetString;
  engine.pfnGetCvarPointer = CvarPointer;
  engine.pfnAddCommand = CountInt<1, const char *, void (*)(void)>;
  engine.pfnHookUserMsg = CountInt<1, const char *, pfnUserMsgHook>;
  engine.pfnHookEvent = Count<const char *, void (*)(event_args_t *)>;
  engine.pfnServerCmd = CountInt<1, const char *>;
  engine.pfnClientCmd = CountInt<1, const char *>;
  engine.pfnPlaySoundByName = Count<const char *, float>;
  engine.pfnDrawCharacter = CountInt<8, int, int, int, int, int, int>;
  engine.pfnConsolePrint = Count<const char *>;
  engine.Con_Printf = Print;
  engine.Con_DPrintf = Print;
  engine.Cvar_SetValue = Count<const char *, float>;
  engine.Cvar_Set = Count<const char *, const char *>;
  engine.Cmd_Argc = CountInt<1>;
  engine.Cmd_Argv = Argv;
  engine.IsSpectateOnly = CountInt<0>;
  engine.GetClientTime = ClientTime;
  engine.pfnGetGameDirectory = GameDir;
  engine.pfnGetLevelName = LevelName;
  engine.COM_LoadFile = LoadFile;
  engine.COM_FreeFile = Count<void *>;
  engine.COM_ParseFile = ParseFile;
  engine.pfnTextMessageGet = TextMessageGet;
  engine.pfnDrawConsoleStringLen = ConsoleStringLen;
  engine.pfnDrawConsoleString = ConsoleString;
  engine.pfnDrawSetTextColor = Count<float, float, float>;
  engine.pfnGetPlayerInfo = PlayerInfo;
  engine.PlayerInfo_ValueForKey = ValueForKey;
  g_event.EV_IsLocal = IsLocal;
  g_tri.Color4ub = Count<unsigned char, unsigned char, unsigned char, unsigned char>;
  g_event.EV_FindModelIndex = CountInt<1, const char *>;
  g_demo.IsRecording = CountInt<0>;
  g_demo.IsPlayingback = CountInt<0>;
  g_tri.RenderMode = Count<int>;
  g_tri.Begin = Count<int>;
  g_tri.End = Count<>;
  g_tri.Color4f = Count<float, float, float, float>;
  g_tri.TexCoord2f = Count<float, float>;
  g_tri.Vertex3f = Count<float, float, float>;
  g_tri.Brightness = Count<float>;
  g_tri.CullFace = Count<TRICULLSTYLE>;
  engine.pEventAPI = &g_event;
  engine.pDemoAPI = &g_demo;
  engine.pTriAPI = &g_tri;
  engine.pEfxAPI = &g_efx;

  // Sprites, cvars and both tables are all in place before HUD_Init and HUD_VidInit run, because
  // these may ask the engine for any of them.
  cldll_func_t funcs;
  F(&funcs);
  Initialize(&engine, CLDLL_INTERFACE_VERSION);
  render_api_t render{};
  render.GL_Bind = Bind;
  render.GL_SelectTexture = SelectTexture;
  render.GL_LoadTexture = LoadTexture;
  render.GL_CreateTexture = CreateTexture;
  render.GL_FreeTexture = Count<unsigned int>;
  HUD_GetRenderInterface(CL_RENDER_INTERFACE_VERSION, &render);
  HUD_Init();
  HUD_VidInit();
}

}  // namespace bench_client
