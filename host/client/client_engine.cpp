#include "host/client/client_engine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "host/client/client_slots.h"
#include "host/client_input/input_engine.h"
#include "host/core/engine.h"
#include "host/core/recording_stub.h"

namespace host {

namespace {

enum ClEngineIndex {
#define QORV_INDEX(n) kClEngine_##n,
  QORV_CL_ENGINE_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
};
enum TriIndex {
#define QORV_INDEX(n) kTri_##n,
  QORV_TRI_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
};
enum EfxIndex {
#define QORV_INDEX(n) kEfx_##n,
  QORV_EFX_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
};
enum EventIndex {
#define QORV_INDEX(n) kEvent_##n,
  QORV_EVENT_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
};
enum DemoIndex {
#define QORV_INDEX(n) kDemo_##n,
  QORV_DEMO_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
};
enum RenderIndex {
#define QORV_INDEX(n) kRender_##n,
  QORV_RENDER_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
};
enum MobileIndex {
#define QORV_INDEX(n) kMobile_##n,
  QORV_MOBILE_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
};
enum StudioIndex {
#define QORV_INDEX(n) kStudio_##n,
  QORV_STUDIO_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
};

struct ClEngineTag {
  static const char *Name(size_t slot) { return kClEngineNames[slot]; }
};
struct TriTag {
  static const char *Name(size_t slot) { return kTriNames[slot]; }
};
struct EfxTag {
  static const char *Name(size_t slot) { return kEfxNames[slot]; }
};
struct EventTag {
  static const char *Name(size_t slot) { return kEventNames[slot]; }
};
struct DemoTag {
  static const char *Name(size_t slot) { return kDemoNames[slot]; }
};
struct RenderTag {
  static const char *Name(size_t slot) { return kRenderNames[slot]; }
};
struct MobileTag {
  static const char *Name(size_t slot) { return kMobileNames[slot]; }
};
struct StudioTag {
  static const char *Name(size_t slot) { return kStudioNames[slot]; }
};

void Record(const char *name) { Engine().calls.Record(name); }
ClientEngineState &St() { return ClientEngine(); }

std::string Fmt(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = VFormat(format, args);
  va_end(args);
  return out;
}

std::string Quote(const char *text) {
  std::string out = "\"";
  for (const char *p = text ? text : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += *p;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof(buf), "\\x%02x", c);
      out += buf;
    } else {
      out += *p;
    }
  }
  return out + "\"";
}

std::string Rect(const wrect_t *rc) {
  if (rc == nullptr) return "null";
  return Fmt("(%d %d %d %d)", rc->left, rc->right, rc->top, rc->bottom);
}

void Draw(std::string line) { St().draws.push_back(std::move(line)); }

int CharWidth(int c) { return St().screen.charWidths[c & 0xFF]; }

int TextWidth(const char *text) {
  int width = 0;
  for (const char *p = text ? text : ""; *p && *p != '\n'; ++p) width += CharWidth(static_cast<unsigned char>(*p));
  return width;
}

// Sprites.
HSPRITE SPR_Load(const char *name) {
  Record("pfnSPR_Load");
  if (name == nullptr || name[0] == '\0') return 0;
  auto &sprites = St().sprites;
  for (size_t i = 0; i < sprites.size(); ++i) {
    if (sprites[i] == name) return static_cast<HSPRITE>(i + 1);
  }
  sprites.emplace_back(name);
  return static_cast<HSPRITE>(sprites.size());
}
bool KnownSprite(HSPRITE h) { return h > 0 && static_cast<size_t>(h) <= St().sprites.size(); }
int SPR_Frames(HSPRITE h) {
  Record("pfnSPR_Frames");
  return KnownSprite(h) ? St().sprite_frames : 0;
}
int SPR_Height(HSPRITE h, int frame) {
  Record("pfnSPR_Height");
  return KnownSprite(h) ? St().sprite_height : 0;
}
int SPR_Width(HSPRITE h, int frame) {
  Record("pfnSPR_Width");
  return KnownSprite(h) ? St().sprite_width : 0;
}
void SPR_Set(HSPRITE h, int r, int g, int b) {
  Record("pfnSPR_Set");
  Draw(Fmt("SPR_Set %d %d %d %d", h, r, g, b));
}
void SPR_Draw(int frame, int x, int y, const wrect_t *rc) {
  Record("pfnSPR_Draw");
  Draw(Fmt("SPR_Draw %d %d %d ", frame, x, y) + Rect(rc));
}
void SPR_DrawHoles(int frame, int x, int y, const wrect_t *rc) {
  Record("pfnSPR_DrawHoles");
  Draw(Fmt("SPR_DrawHoles %d %d %d ", frame, x, y) + Rect(rc));
}
void SPR_DrawAdditive(int frame, int x, int y, const wrect_t *rc) {
  Record("pfnSPR_DrawAdditive");
  Draw(Fmt("SPR_DrawAdditive %d %d %d ", frame, x, y) + Rect(rc));
}
void SPR_EnableScissor(int x, int y, int w, int h) {
  Record("pfnSPR_EnableScissor");
  Draw(Fmt("SPR_EnableScissor %d %d %d %d", x, y, w, h));
}
void SPR_DisableScissor() {
  Record("pfnSPR_DisableScissor");
  Draw("SPR_DisableScissor");
}
client_sprite_t *SPR_GetList(const char *name, int *count) {
  Record("pfnSPR_GetList");
  auto &lists = St().sprite_lists;
  auto it = name != nullptr ? lists.find(name) : lists.end();
  if (it == lists.end()) {
    if (count) *count = 0;
    return nullptr;
  }
  if (count) *count = static_cast<int>(it->second.size());
  return it->second.empty() ? nullptr : it->second.data();
}
void SPR_DrawGeneric(int frame, int x, int y, const wrect_t *rc, int src, int dst, int w, int h) {
  Record("pfnSPR_DrawGeneric");
  Draw(Fmt("SPR_DrawGeneric %d %d %d ", frame, x, y) + Rect(rc) + Fmt(" %d %d %d %d", src, dst, w, h));
}

// Screen and fills.
void FillRGBA(int x, int y, int w, int h, int r, int g, int b, int a) {
  Record("pfnFillRGBA");
  Draw(Fmt("FillRGBA %d %d %d %d %d %d %d %d", x, y, w, h, r, g, b, a));
}
void FillRGBABlend(int x, int y, int w, int h, int r, int g, int b, int a) {
  Record("pfnFillRGBABlend");
  Draw(Fmt("FillRGBABlend %d %d %d %d %d %d %d %d", x, y, w, h, r, g, b, a));
}
int GetScreenInfo(SCREENINFO *info) {
  Record("pfnGetScreenInfo");
  if (info == nullptr || info->iSize != static_cast<int>(sizeof(SCREENINFO))) return 0;
  *info = St().screen;
  return 1;
}
void SetCrosshair(HSPRITE h, wrect_t rc, int r, int g, int b) {
  Record("pfnSetCrosshair");
  Draw(Fmt("SetCrosshair %d ", h) + Rect(&rc) + Fmt(" %d %d %d", r, g, b));
}

// Console variables, commands, messages.
cvar_t *RegisterVariable(const char *name, const char *value, int flags) {
  Record("pfnRegisterVariable");
  if (name == nullptr) return nullptr;
  St().registered_cvars.emplace_back(name, flags);
  return Engine().cvars.Get(name, value ? value : "", flags, "");
}
float GetCvarFloat(const char *name) {
  Record("pfnGetCvarFloat");
  return name ? Engine().cvars.GetFloat(name) : 0.0f;
}
char *GetCvarString(const char *name) {
  Record("pfnGetCvarString");
  return const_cast<char *>(name ? Engine().cvars.GetString(name) : "");
}
int AddCommand(const char *name, void (*function)(void)) {
  Record("pfnAddCommand");
  if (name) St().registered_commands.emplace_back(name);
  return Engine().commands.Add(name, function, "") ? 1 : 0;
}
int HookUserMsg(const char *name, pfnUserMsgHook hook) {
  Record("pfnHookUserMsg");
  if (name == nullptr || hook == nullptr) return 0;
  for (auto &entry : St().hooks) {
    if (entry.first == name) {
      entry.second = hook;
      return 1;
    }
  }
  St().hooks.emplace_back(name, hook);
  return 1;
}
int ServerCmd(const char *text) {
  Record("pfnServerCmd");
  St().commands.push_back(std::string("server: ") + (text ? text : ""));
  return 1;
}
int ServerCmdUnreliable(char *text) {
  Record("pfnServerCmdUnreliable");
  St().commands.push_back(std::string("server: ") + (text ? text : ""));
  return 1;
}
int ClientCmd(const char *text) {
  Record("pfnClientCmd");
  St().commands.push_back(std::string("client: ") + (text ? text : ""));
  return 1;
}
int FilteredClientCmd(char *text) {
  Record("pfnFilteredClientCmd");
  St().commands.push_back(std::string("client: ") + (text ? text : ""));
  return 1;
}

// Sounds.
void PlaySoundByName(const char *name, float volume) {
  Record("pfnPlaySoundByName");
  St().sounds.push_back(Fmt("%s %g", name ? name : "", volume));
}
void PlaySoundByIndex(int index, float volume) {
  Record("pfnPlaySoundByIndex");
  St().sounds.push_back(Fmt("#%d %g", index, volume));
}
void PlaySoundByNameAtLocation(char *name, float volume, float *origin) {
  Record("pfnPlaySoundByNameAtLocation");
  St().sounds.push_back(Fmt("%s %g", name ? name : "", volume));
}
void PlaySoundVoiceByName(const char *name, float volume, int pitch) {
  Record("pfnPlaySoundVoiceByName");
  St().sounds.push_back(Fmt("%s %g pitch %d", name ? name : "", volume, pitch));
}
void PlaySoundByNameAtPitch(const char *name, float volume, int pitch) {
  Record("pfnPlaySoundByNameAtPitch");
  St().sounds.push_back(Fmt("%s %g pitch %d", name ? name : "", volume, pitch));
}

// Text.
client_textmessage_t *TextMessageGet(const char *name) {
  Record("pfnTextMessageGet");
  return name ? St().FindTitle(name) : nullptr;
}
int DrawCharacter(int x, int y, int c, int r, int g, int b) {
  Record("pfnDrawCharacter");
  Draw(Fmt("DrawCharacter %d %d %d %d %d %d", x, y, c, r, g, b));
  return CharWidth(c);
}
int DrawConsoleString(int x, int y, char *text) {
  Record("pfnDrawConsoleString");
  Draw(Fmt("DrawConsoleString %d %d ", x, y) + Quote(text));
  return x + TextWidth(text);
}
void DrawSetTextColor(float r, float g, float b) {
  Record("pfnDrawSetTextColor");
  Draw(Fmt("DrawSetTextColor %g %g %g", r, g, b));
}
void DrawConsoleStringLen(const char *text, int *width, int *height) {
  Record("pfnDrawConsoleStringLen");
  if (width) *width = TextWidth(text);
  if (height) *height = St().screen.iCharHeight;
}
int DrawString(int x, int y, const char *text, int r, int g, int b) {
  Record("pfnDrawString");
  Draw(Fmt("DrawString %d %d ", x, y) + Quote(text) + Fmt(" %d %d %d", r, g, b));
  return TextWidth(text);
}
int DrawStringReverse(int x, int y, const char *text, int r, int g, int b) {
  Record("pfnDrawStringReverse");
  Draw(Fmt("DrawStringReverse %d %d ", x, y) + Quote(text) + Fmt(" %d %d %d", r, g, b));
  return TextWidth(text);
}
void ConsolePrint(const char *text) {
  Record("pfnConsolePrint");
  Engine().console.Print(text ? text : "");
}
void CenterPrint(const char *text) {
  Record("pfnCenterPrint");
  Draw("CenterPrint " + Quote(text));
}

// Console.
void Con_Printf(const char *format, ...) {
  Record("Con_Printf");
  va_list args;
  va_start(args, format);
  Engine().console.VPrintf(format, args);
  va_end(args);
}
void Con_DPrintf(const char *format, ...) {
  Record("Con_DPrintf");
  va_list args;
  va_start(args, format);
  Engine().console.DeveloperVPrintf(Engine().Developer(), format, args);
  va_end(args);
}
int GetMaxClients() {
  Record("GetMaxClients");
  return St().max_clients;
}
void Cvar_SetValue(const char *name, float value) {
  Record("Cvar_SetValue");
  if (name) Engine().cvars.SetValue(name, value);
}
void Cvar_Set(const char *name, const char *value) {
  Record("Cvar_Set");
  if (name) Engine().cvars.Set(name, value ? value : "");
}
int Cmd_Argc() {
  Record("Cmd_Argc");
  return Engine().commands.Argc();
}
char *Cmd_Argv(int arg) {
  Record("Cmd_Argv");
  return const_cast<char *>(Engine().commands.Argv(arg));
}
void GetMousePosition(int *x, int *y) {
  Record("GetMousePosition");
  if (x) *x = St().mouse_x;
  if (y) *y = St().mouse_y;
}
float GetClientTime() {
  Record("GetClientTime");
  return St().client_time;
}
const char *GetGameDirectory() {
  Record("pfnGetGameDirectory");
  return St().game_directory.c_str();
}
cvar_t *GetCvarPointer(const char *name) {
  Record("pfnGetCvarPointer");
  return name ? Engine().cvars.Find(name) : nullptr;
}
const char *GetLevelName() {
  Record("pfnGetLevelName");
  return St().level_name.c_str();
}

// Files of the game folder.
std::set<void *> &OpenFiles() {
  static std::set<void *> files;
  return files;
}
byte *COM_LoadFile(const char *name, int mode, int *length) {
  Record("COM_LoadFile");
  if (length) *length = 0;
  if (name == nullptr) return nullptr;
  std::string data;
  auto it = St().files.find(name);
  if (it != St().files.end()) {
    data = it->second;
  } else if (auto disk = Engine().files.Load(name)) {
    data.assign(disk->begin(), disk->end());
  } else {
    return nullptr;
  }
  byte *buffer = static_cast<byte *>(std::malloc(data.size() + 1));
  if (buffer == nullptr) return nullptr;
  std::memcpy(buffer, data.data(), data.size());
  buffer[data.size()] = 0;  // text files can be read as strings
  if (length) *length = static_cast<int>(data.size());
  OpenFiles().insert(buffer);
  ++St().open_files;
  return buffer;
}
void COM_FreeFile(void *buffer) {
  Record("COM_FreeFile");
  if (buffer == nullptr) return;
  if (OpenFiles().erase(buffer) == 0) {
    ++St().bad_frees;
    return;
  }
  --St().open_files;
  std::free(buffer);
}

// The engine's tokenizer: blanks and "//" comments are skipped, a quoted string is one
// token without its quotes, each brace is a token of its own. Tokens longer than the
// engine's limit are cut; the rest of the token is skipped.
constexpr size_t kMaxToken = 1023;
char *COM_ParseFile(char *data, char *token) {
  Record("COM_ParseFile");
  if (token == nullptr) return nullptr;
  token[0] = '\0';
  if (data == nullptr) return nullptr;
  for (;;) {
    while (*data != '\0' && static_cast<unsigned char>(*data) <= ' ') ++data;
    if (*data == '\0') return nullptr;
    if (data[0] == '/' && data[1] == '/') {
      while (*data != '\0' && *data != '\n') ++data;
      continue;
    }
    break;
  }
  size_t len = 0;
  if (*data == '"') {
    ++data;
    while (*data != '\0' && *data != '"') {
      if (len < kMaxToken) token[len++] = *data;
      ++data;
    }
    token[len] = '\0';
    if (*data == '"') ++data;
    return data;
  }
  if (*data == '{' || *data == '}') {
    token[0] = *data;
    token[1] = '\0';
    return data + 1;
  }
  while (static_cast<unsigned char>(*data) > ' ' && *data != '{' && *data != '}' && *data != '"') {
    if (len < kMaxToken) token[len++] = *data;
    ++data;
  }
  token[len] = '\0';
  return data;
}

// Triangle table.
void TriRenderMode(int mode) {
  Record("RenderMode");
  Draw(Fmt("Tri RenderMode %d", mode));
}
void TriBegin(int primitive) {
  Record("Begin");
  Draw(Fmt("Tri Begin %d", primitive));
}
void TriEnd() {
  Record("End");
  Draw("Tri End");
}
void TriColor4f(float r, float g, float b, float a) {
  Record("Color4f");
  Draw(Fmt("Tri Color4f %g %g %g %g", r, g, b, a));
}
void TriColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  Record("Color4ub");
  Draw(Fmt("Tri Color4ub %d %d %d %d", r, g, b, a));
}
void TriTexCoord2f(float u, float v) {
  Record("TexCoord2f");
  Draw(Fmt("Tri TexCoord2f %g %g", u, v));
}
void TriVertex3fv(float *v) {
  Record("Vertex3fv");
  Draw(v ? Fmt("Tri Vertex3f %g %g %g", v[0], v[1], v[2]) : std::string("Tri Vertex3fv null"));
}
void TriVertex3f(float x, float y, float z) {
  Record("Vertex3f");
  Draw(Fmt("Tri Vertex3f %g %g %g", x, y, z));
}
void TriBrightness(float brightness) {
  Record("Brightness");
  Draw(Fmt("Tri Brightness %g", brightness));
}
void TriCullFace(TRICULLSTYLE style) {
  Record("CullFace");
  Draw(Fmt("Tri CullFace %d", static_cast<int>(style)));
}
int TriSpriteTexture(model_t *model, int frame) {
  Record("SpriteTexture");
  Draw(Fmt("Tri SpriteTexture %d", frame));
  return model != nullptr ? 1 : 0;
}
void TriFog(float *color, float start, float end, int on) {
  Record("Fog");
  Draw(color ? Fmt("Tri Fog %g %g %g %g %g %d", color[0], color[1], color[2], start, end, on)
             : Fmt("Tri Fog null %g %g %d", start, end, on));
}
void TriColor4fRendermode(float r, float g, float b, float a, int mode) {
  Record("Color4fRendermode");
  Draw(Fmt("Tri Color4fRendermode %g %g %g %g %d", r, g, b, a, mode));
}
void TriFogParams(float density, int skybox) {
  Record("FogParams");
  Draw(Fmt("Tri FogParams %g %d", density, skybox));
}

// Event and demo tables.
int DemoIsRecording() {
  Record("IsRecording");
  return St().demo_recording ? 1 : 0;
}
int DemoIsPlayingback() {
  Record("IsPlayingback");
  return St().demo_playing ? 1 : 0;
}
void DemoWriteBuffer(int size, unsigned char *buffer) {
  Record("WriteBuffer");
  if (size < 0 || (size > 0 && buffer == nullptr)) return;
  St().demo_writes.emplace_back(buffer, buffer + size);
}

// Render table.
void Host_Error(const char *format, ...) {
  Record("Host_Error");
  va_list args;
  va_start(args, format);
  Engine().errors.VRecord(Engine().console, format, args);
  va_end(args);
}
int GL_LoadTexture(const char *name, const byte *buffer, size_t size, int flags) {
  Record("GL_LoadTexture");
  return St().next_texture++;
}

// Mobile table.
void TouchAddButton(const char *what, const char *name, const char *texture, const char *command, float x1, float y1,
                    float x2, float y2, unsigned char *color, int round, float aspect, int flags) {
  TouchButton button{name ? name : "", texture ? texture : "", command ? command : "", x1, y1, x2, y2, {}, round, aspect, flags};
  if (color) std::memcpy(button.color, color, 4);
  St().touch_log.push_back(std::string(what) + " " + button.name);
  St().touch_buttons.push_back(std::move(button));
}
void TouchAddDefaultButton(const char *name, const char *texture, const char *command, float x1, float y1, float x2,
                           float y2, unsigned char *color, int round, float aspect, int flags) {
  Record("pfnTouchAddDefaultButton");
  TouchAddButton("add", name, texture, command, x1, y1, x2, y2, color, round, aspect, flags);
}
void TouchAddClientButton(const char *name, const char *texture, const char *command, float x1, float y1, float x2,
                          float y2, unsigned char *color, int round, float aspect, int flags) {
  Record("pfnTouchAddClientButton");
  TouchAddButton("client", name, texture, command, x1, y1, x2, y2, color, round, aspect, flags);
}
void TouchResetDefaultButtons() {
  Record("pfnTouchResetDefaultButtons");
  ++St().touch_resets;
  St().touch_log.push_back("reset");
  St().touch_buttons.clear();
}
int DrawScaledCharacter(int x, int y, int c, int r, int g, int b, float scale) {
  Record("pfnDrawScaledCharacter");
  Draw(Fmt("DrawScaledCharacter %d %d %d %d %d %d %g", x, y, c, r, g, b, scale));
  return static_cast<int>(CharWidth(c) * scale);
}
void Sys_Warn(const char *format, ...) {
  Record("pfnSys_Warn");
  va_list args;
  va_start(args, format);
  St().warnings.push_back(VFormat(format, args));
  va_end(args);
}
IBaseInterface *MenuFactory(const char *name, int *code) {
  ++St().menu_factory_requests;
  if (name != nullptr && std::strcmp(name, GAMEMENUEXPORTS_INTERFACE_VERSION) == 0) {
    if (code) *code = IFACE_OK;
    return &St().menu;
  }
  if (code) *code = IFACE_FAILED;
  return nullptr;
}
void *GetNativeObject(const char *name) {
  Record("pfnGetNativeObject");
  if (St().menu_factory && name != nullptr && std::strcmp(name, "MenuFactory") == 0)
    return reinterpret_cast<void *>(&MenuFactory);
  return nullptr;
}

triangleapi_t g_tri;
efx_api_t g_efx;
event_api_t g_event;
demo_api_t g_demo;

}  // namespace

bool HostGameMenu::Initialise(CreateInterfaceFn pFactory) {
  calls.push_back("Initialise");
  factory = pFactory;
  return initialise_result;
}
bool HostGameMenu::IsActive() {
  calls.push_back("IsActive");
  return active;
}
void HostGameMenu::KeyEvent(int key, int down) { calls.push_back(Fmt("KeyEvent %d %d", key, down)); }
void HostGameMenu::MousePosition(int x, int y) { calls.push_back(Fmt("MousePosition %d %d", x, y)); }
void HostGameMenu::ShowMenu(int menuType, int a, int b) { calls.push_back(Fmt("ShowMenu %d %d %d", menuType, a, b)); }
void HostGameMenu::CloseBuyMenu() { calls.push_back("CloseBuyMenu"); }

ClientEngineState::ClientEngineState() {
  screen.iSize = sizeof(SCREENINFO);
  screen.iWidth = 640;
  screen.iHeight = 480;
  screen.iCharHeight = 16;
  for (short &w : screen.charWidths) w = 8;
}

pfnUserMsgHook ClientEngineState::FindHook(const std::string &name) const {
  for (const auto &entry : hooks) {
    if (entry.first == name) return entry.second;
  }
  return nullptr;
}

void ClientEngineState::AddTitle(const std::string &name, int effect, const std::string &text) {
  auto title = std::make_unique<Title>();
  title->name.reset(new char[name.size() + 1]);
  std::memcpy(title->name.get(), name.c_str(), name.size() + 1);
  title->text.reset(new char[text.size() + 1]);
  std::memcpy(title->text.get(), text.c_str(), text.size() + 1);
  title->record = client_textmessage_t{};
  title->record.effect = effect;
  title->record.r1 = title->record.g1 = title->record.b1 = title->record.a1 = 255;
  title->record.x = title->record.y = -1.0f;
  title->record.holdtime = 5.0f;
  title->record.pName = title->name.get();
  title->record.pMessage = title->text.get();
  title->pristine = title->record;
  titles_.push_back(std::move(title));
}

client_textmessage_t *ClientEngineState::FindTitle(const std::string &name) {
  for (auto &title : titles_) {
    if (name == title->name.get()) return &title->record;
  }
  return nullptr;
}

bool ClientEngineState::TitlesIntact() const {
  for (const auto &title : titles_) {
    if (std::memcmp(&title->record, &title->pristine, sizeof(client_textmessage_t)) != 0) return false;
  }
  return true;
}

ClientEngineState &ClientEngine() {
  static ClientEngineState state;
  return state;
}

cl_enginefunc_t MakeClientEngineTable() {
  cl_enginefunc_t table{};
#define QORV_STUB(n) table.n = StubFor<ClEngineTag, kClEngine_##n, decltype(table.n)>();
#define QORV_SKIP(n)
  QORV_CL_ENGINE_SLOTS(QORV_STUB, QORV_SKIP)
#undef QORV_STUB

  table.pfnSPR_Load = SPR_Load;
  table.pfnSPR_Frames = SPR_Frames;
  table.pfnSPR_Height = SPR_Height;
  table.pfnSPR_Width = SPR_Width;
  table.pfnSPR_Set = SPR_Set;
  table.pfnSPR_Draw = SPR_Draw;
  table.pfnSPR_DrawHoles = SPR_DrawHoles;
  table.pfnSPR_DrawAdditive = SPR_DrawAdditive;
  table.pfnSPR_EnableScissor = SPR_EnableScissor;
  table.pfnSPR_DisableScissor = SPR_DisableScissor;
  table.pfnSPR_GetList = SPR_GetList;
  table.pfnFillRGBA = FillRGBA;
  table.pfnGetScreenInfo = GetScreenInfo;
  table.pfnSetCrosshair = SetCrosshair;
  table.pfnRegisterVariable = RegisterVariable;
  table.pfnGetCvarFloat = GetCvarFloat;
  table.pfnGetCvarString = GetCvarString;
  table.pfnAddCommand = AddCommand;
  table.pfnHookUserMsg = HookUserMsg;
  table.pfnServerCmd = ServerCmd;
  table.pfnClientCmd = ClientCmd;
  table.pfnPlaySoundByName = PlaySoundByName;
  table.pfnPlaySoundByIndex = PlaySoundByIndex;
  table.pfnTextMessageGet = TextMessageGet;
  table.pfnDrawCharacter = DrawCharacter;
  table.pfnDrawConsoleString = DrawConsoleString;
  table.pfnDrawSetTextColor = DrawSetTextColor;
  table.pfnDrawConsoleStringLen = DrawConsoleStringLen;
  table.pfnConsolePrint = ConsolePrint;
  table.pfnCenterPrint = CenterPrint;
  table.GetMaxClients = GetMaxClients;
  table.Cvar_SetValue = Cvar_SetValue;
  table.Cmd_Argc = Cmd_Argc;
  table.Cmd_Argv = Cmd_Argv;
  table.Con_Printf = Con_Printf;
  table.Con_DPrintf = Con_DPrintf;
  table.GetMousePosition = GetMousePosition;
  table.GetClientTime = GetClientTime;
  table.pfnPlaySoundByNameAtLocation = PlaySoundByNameAtLocation;
  table.pfnGetGameDirectory = GetGameDirectory;
  table.pfnGetCvarPointer = GetCvarPointer;
  table.pfnGetLevelName = GetLevelName;
  table.COM_LoadFile = COM_LoadFile;
  table.COM_ParseFile = COM_ParseFile;
  table.COM_FreeFile = COM_FreeFile;
  table.pfnServerCmdUnreliable = ServerCmdUnreliable;
  table.pfnSPR_DrawGeneric = SPR_DrawGeneric;
  table.pfnDrawString = DrawString;
  table.pfnDrawStringReverse = DrawStringReverse;
  table.Cvar_Set = Cvar_Set;
  table.pfnPlaySoundVoiceByName = PlaySoundVoiceByName;
  table.pfnPlaySoundByNameAtPitch = PlaySoundByNameAtPitch;
  table.pfnFillRGBABlend = FillRGBABlend;
  table.pfnFilteredClientCmd = FilteredClientCmd;

  // Sub-tables: real tables in the engine; the network and voice-tweak tables are
  // carried but never used by the client.
  g_tri = triangleapi_t{};
#define QORV_STUB(n) g_tri.n = StubFor<TriTag, kTri_##n, decltype(g_tri.n)>();
  QORV_TRI_SLOTS(QORV_STUB, QORV_SKIP)
#undef QORV_STUB
  g_tri.version = 1;
  g_tri.RenderMode = TriRenderMode;
  g_tri.Begin = TriBegin;
  g_tri.End = TriEnd;
  g_tri.Color4f = TriColor4f;
  g_tri.Color4ub = TriColor4ub;
  g_tri.TexCoord2f = TriTexCoord2f;
  g_tri.Vertex3fv = TriVertex3fv;
  g_tri.Vertex3f = TriVertex3f;
  g_tri.Brightness = TriBrightness;
  g_tri.CullFace = TriCullFace;
  g_tri.SpriteTexture = TriSpriteTexture;
  g_tri.Fog = TriFog;
  g_tri.Color4fRendermode = TriColor4fRendermode;
  g_tri.FogParams = TriFogParams;

  g_efx = efx_api_t{};
#define QORV_STUB(n) g_efx.n = StubFor<EfxTag, kEfx_##n, decltype(g_efx.n)>();
  QORV_EFX_SLOTS(QORV_STUB, QORV_SKIP)
#undef QORV_STUB

  g_event = event_api_t{};
#define QORV_STUB(n) g_event.n = StubFor<EventTag, kEvent_##n, decltype(g_event.n)>();
  QORV_EVENT_SLOTS(QORV_STUB, QORV_SKIP)
#undef QORV_STUB
  g_event.version = 1;

  g_demo = demo_api_t{};
#define QORV_STUB(n) g_demo.n = StubFor<DemoTag, kDemo_##n, decltype(g_demo.n)>();
  QORV_DEMO_SLOTS(QORV_STUB, QORV_SKIP)
#undef QORV_STUB
  g_demo.IsRecording = DemoIsRecording;
  g_demo.IsPlayingback = DemoIsPlayingback;
  g_demo.WriteBuffer = DemoWriteBuffer;

  table.pTriAPI = &g_tri;
  table.pEfxAPI = &g_efx;
  table.pEventAPI = &g_event;
  table.pDemoAPI = &g_demo;
  table.pNetAPI = nullptr;
  table.pVoiceTweak = nullptr;
  // View angles, keys and the local player: the input side of the engine.
  InstallInputSlots(&table);
  return table;
}

render_api_t MakeClientRenderTable() {
  render_api_t table{};
#define QORV_STUB(n) table.n = StubFor<RenderTag, kRender_##n, decltype(table.n)>();
  QORV_RENDER_SLOTS(QORV_STUB, QORV_SKIP)
#undef QORV_STUB
  table.Host_Error = Host_Error;
  table.GL_LoadTexture = GL_LoadTexture;
  return table;
}

mobile_engfuncs_t MakeClientMobileTable() {
  mobile_engfuncs_t table{};
#define QORV_STUB(n) table.n = StubFor<MobileTag, kMobile_##n, decltype(table.n)>();
  QORV_MOBILE_SLOTS(QORV_STUB, QORV_SKIP)
#undef QORV_STUB
  table.version = St().mobile_version;
  table.pfnTouchAddDefaultButton = TouchAddDefaultButton;
  table.pfnTouchAddClientButton = TouchAddClientButton;
  table.pfnTouchResetDefaultButtons = TouchResetDefaultButtons;
  table.pfnDrawScaledCharacter = DrawScaledCharacter;
  table.pfnSys_Warn = Sys_Warn;
  table.pfnGetNativeObject = GetNativeObject;
  return table;
}

engine_studio_api_t MakeClientStudioTable() {
  engine_studio_api_t table{};
#define QORV_STUB(n) table.n = StubFor<StudioTag, kStudio_##n, decltype(table.n)>();
  QORV_STUDIO_SLOTS(QORV_STUB, QORV_SKIP)
#undef QORV_STUB
#undef QORV_SKIP
  return table;
}

}  // namespace host
