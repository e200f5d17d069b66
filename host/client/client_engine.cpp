/*
 * Builds the function tables the client library receives: cl_enginefunc_t with its triangle,
 * effects, event and demo sub-tables, plus the render, mobile and studio tables. Each table starts
 * from its stubbed copy, and chosen slots are then served with the functions defined here or with
 * another area's installer. The one ClientEngineState from ClientEngine() is shared by every
 * entry: it collects what the client sends (draws, commands, sounds, cvars, demo writes, warnings,
 * vibrations) and answers its queries (screen, mouse, time, level, titles). Draw slots pass
 * through DrawCall, which adds a record line while the engine's call log records and then calls
 * the client_draw or triangle function. The sub-tables are namespace-scope objects, so the
 * pointers a returned table holds stay valid after it is built.
 */
#include "host/client/client_engine.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "host/client/client_draw.h"
#include "host/client/client_slots.h"
#include "host/client/match_engine.h"
#include "host/client_input/input_engine.h"
#include "host/entities/entities.h"
#include "host/view/view_engine.h"
#include "host/events/event_engine.h"
#include "host/effects/effects_engine.h"
#include "host/weapons/weapons_engine.h"
#include "host/core/draw_record.h"
#include "host/core/engine.h"
#include "host/core/services.h"
#include "host/touch/touch_buttons.h"
#include "host/core/tokenizer.h"
#include "host/players/players.h"
#include "host/ref/engine_tri.h"
#include "host/ref/renderer.h"
#include "host/spectator/spectator_engine.h"
#include "host/sprites/sprites.h"
#include "host/studio/studio_engine.h"
#include "host/studio/studio_renderer_binding.h"

namespace host {

namespace {

// Short access to the process-wide state that every entry below reads or writes.
ClientEngineState &St() { return ClientEngine(); }

// Quotes a text for a record line. A quote or backslash gets a backslash before it, a newline
// becomes \n, and any other control byte or DEL becomes \xNN. Null is quoted as empty. Example:
// a"b followed by a tab becomes "a\"b\x09".
std::string Quote(const char *text) {
  std::string out = "\"";
  for (const char *p = text ? text : ""; *p; ++p) {
    // The unsigned cast keeps bytes above 0x7F from turning negative, so they skip the
    // control-byte branch and are copied as they are.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += *p;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      // Eight bytes hold the five that \xNN needs with its terminator.
      std::snprintf(buf, sizeof(buf), "\\x%02x", c);
      out += buf;
    } else {
      out += *p;
    }
  }
  return out + "\"";
}

// Whether the engine keeps its records of what the client sent (host/core/call_log.h).
bool Recording() { return Engine().calls.Recording(); }

// Appends a finished line only while the engine records. Callers whose line costs work to build
// check Recording() themselves first.
void Draw(std::string line) {
  if (Recording()) St().draws.push_back(std::move(line));
}

// A draw call recorded as its slot's name ("pfn" left out, "Tri " before the triangle
// table's) and its arguments: numbers, rectangles, quoted texts.
std::string DrawArg(const char *text) { return Quote(text); }
// A rectangle by pointer and by value both go through RectText; the by-value form passes its own
// address.
std::string DrawArg(const wrect_t *rect) { return RectText(rect); }
std::string DrawArg(wrect_t rect) { return RectText(&rect); }
// Floating arguments print with %g, so 1.0f records as "1" and 0.25 as "0.25".
std::string DrawArg(double value) { return Format("%g", value); }
// Integral and enum arguments widen to long long. Char-sized colours such as an unsigned char of
// 200 therefore record as "200", not as a character.
template <typename T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
std::string DrawArg(T value) {
  return std::to_string(static_cast<long long>(value));
}

// Example: pfnFillRGBA(10, 20, 30, 40, 255, 0, 0, 128) records "FillRGBA 10 20 30 40 255 0 0 128",
// and triangleapi_t Begin(4) records "Tri Begin 4".
template <auto Slot, typename... A>
void RecordDraw(A... args) {
  // Returning here means nothing is formatted when the log is off.
  if (!Recording()) return;
  std::string line = SlotName<Slot>();
  if (line.compare(0, 3, "pfn") == 0) line.erase(0, 3);
  if constexpr (std::is_same_v<typename SlotMember<decltype(Slot)>::Table, triangleapi_t>) line = "Tri " + line;
  ((line += " " + DrawArg(args)), ...);
  Draw(std::move(line));
}

// A draw slot: recorded, then drawn by Then (the same arguments) when there is one.
template <auto Slot, auto Then = nullptr, typename Fn = typename SlotMember<decltype(Slot)>::Function>
struct DrawCall;
// Taking the argument types from the slot's own function-pointer type gives Run exactly that
// signature, so it can be stored in the slot.
template <auto Slot, auto Then, typename... A>
struct DrawCall<Slot, Then, void (*)(A...)> {
  static void Run(A... args) {
    RecordDraw<Slot>(args...);
    // With Then left as nullptr the slot only records. This is how the scissor, crosshair,
    // CenterPrint, DrawGeneric and Color4fRendermode slots are served.
    if constexpr (!std::is_same_v<decltype(Then), std::nullptr_t>) Then(args...);
  }
};

// Installs DrawCall's Run in the slot, so that slot both records and draws.
template <auto Slot, auto Then = nullptr>
void ServeDraw(typename SlotMember<decltype(Slot)>::Table &table) {
  Serve<Slot, DrawCall<Slot, Then>::Run>(table);
}

// Masking keeps any int, negative ones included, in the index range 0..255.
int CharWidth(int c) { return St().screen.charWidths[c & 0xFF]; }

// Sums the widths only up to the end or the first newline, so only the first line is measured.
// With the default 8-pixel widths, "ab\ncd" gives 16 and null gives 0.
int TextWidth(const char *text) {
  int width = 0;
  for (const char *p = text ? text : ""; *p && *p != '\n'; ++p) width += CharWidth(static_cast<unsigned char>(*p));
  return width;
}

// Sprites: the engine's sprite table, drawn through the renderer.
int SPR_Frames(HSPRITE h) { return sprites::FrameCount(h); }
// The size and frame queries pass straight through to the sprite table.
int SPR_Height(HSPRITE h, int frame) { return sprites::FrameHeight(h, frame); }
int SPR_Width(HSPRITE h, int frame) { return sprites::FrameWidth(h, frame); }
// The three sprite draws differ only in render mode: normal, alpha-tested holes, and additive.
void SprDraw(int frame, int x, int y, const wrect_t *rc) { client_draw::DrawSprite(kRenderNormal, frame, x, y, rc); }
void SprDrawHoles(int frame, int x, int y, const wrect_t *rc) {
  client_draw::DrawSprite(kRenderTransAlpha, frame, x, y, rc);
}
void SprDrawAdditive(int frame, int x, int y, const wrect_t *rc) {
  client_draw::DrawSprite(kRenderTransAdd, frame, x, y, rc);
}
// pfnFillRGBA and pfnFillRGBABlend share one fill and differ only in render mode.
void FillAdditive(int x, int y, int w, int h, int r, int g, int b, int a) {
  client_draw::Fill(kRenderTransAdd, x, y, w, h, r, g, b, a);
}
void FillBlended(int x, int y, int w, int h, int r, int g, int b, int a) {
  client_draw::Fill(kRenderTransTexture, x, y, w, h, r, g, b, a);
}

// Screen and fills.
// The screen is the window's; the characters are the engine font's.
int GetScreenInfo(SCREENINFO *info) {
  // A null record, or one whose iSize differs from this build's SCREENINFO, gets 0 and nothing
  // written. The caller must set iSize first.
  if (info == nullptr || info->iSize != static_cast<int>(sizeof(SCREENINFO))) return 0;
  *info = St().screen;
  // The state's 640x480 is replaced by the window's size; only the character height and widths
  // come from the stored screen.
  info->iWidth = WindowWidth();
  info->iHeight = WindowHeight();
  return 1;
}

// Console variables, commands, messages.
cvar_t *RegisterVariable(const char *name, const char *value, int flags) {
  // A null name is refused before anything is recorded or registered.
  if (name == nullptr) return nullptr;
  // The name is recorded even when CvarRegister then answers null.
  St().registered_cvars.emplace_back(name, flags);
  return services::CvarRegister(name, value, flags);
}
int AddCommand(const char *name, void (*function)(void)) {
  // The name is recorded only when it is non-null. The call reaches CmdAddPlain either way, and
  // its answer is returned.
  if (name) St().registered_commands.emplace_back(name);
  return services::CmdAddPlain(name, function);
}
// A second hook for a name replaces the first in place, keeping its position, so the list holds
// one entry per name. A null name or hook answers 0.
int HookUserMsg(const char *name, pfnUserMsgHook hook) {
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
// A command the client sends to the server, reliably or not, or runs on the client, by
// the entry it used: "server: TEXT", "server-unreliable: TEXT", "client: TEXT", and
// "filtered: TEXT" for the console text the engine filters.
constexpr char kServer[] = "server", kServerUnreliable[] = "server-unreliable", kClient[] = "client",
               kFiltered[] = "filtered";
// The template takes the destination text's address, giving one Run per destination. Run records
// "DEST: TEXT", with null text as empty, sends nothing and answers 1 on every path.
template <const char *kTo>
struct SendCommand {
  static int Run(const char *text) {
    if (Recording()) St().commands.push_back(std::string(kTo) + ": " + (text ? text : ""));
    return 1;
  }
};

// Sounds.
void PlaySoundByName(const char *name, float volume) {
  // Recorded as "NAME VOLUME", for example "NAME 0.5".
  if (Recording()) St().sounds.push_back(Format("%s %g", name ? name : "", volume));
}
void PlaySoundByIndex(int index, float volume) {
  // By index the line starts with '#', for example "#3 1".
  if (Recording()) St().sounds.push_back(Format("#%d %g", index, volume));
}
void PlaySoundByNameAtLocation(char *name, float volume, float *origin) {
  if (!Recording()) return;
  // An origin adds "at X Y Z"; a null origin is recorded as "at null".
  St().sounds.push_back(origin ? Format("%s %g at %g %g %g", name ? name : "", volume, origin[0], origin[1], origin[2])
                               : Format("%s %g at null", name ? name : "", volume));
}
void PlaySoundVoiceByName(const char *name, float volume, int pitch) {
  // Voice and at-pitch sounds record the same text, so the sound record does not tell them apart.
  if (Recording()) St().sounds.push_back(Format("%s %g pitch %d", name ? name : "", volume, pitch));
}
void PlaySoundByNameAtPitch(const char *name, float volume, int pitch) {
  if (Recording()) St().sounds.push_back(Format("%s %g pitch %d", name ? name : "", volume, pitch));
}

// Text.
client_textmessage_t *TextMessageGet(const char *name) { return name ? St().FindTitle(name) : nullptr; }
// Records, draws at scale 1, and answers the advance CharWidth gives, 8 by default.
int DrawCharacter(int x, int y, int c, int r, int g, int b) {
  if (Recording()) Draw(Format("DrawCharacter %d %d %d %d %d %d", x, y, c, r, g, b));
  client_draw::Character(x, y, c, r, g, b, 1.0f);
  return CharWidth(c);
}
int DrawConsoleString(int x, int y, char *text) {
  if (Recording()) Draw(Format("DrawConsoleString %d %d ", x, y) + Quote(text));
  client_draw::ConsoleString(x, y, text);
  // Answers the x after the text's first line: x = 10 and "hi" at default widths give 26.
  return x + TextWidth(text);
}
void DrawConsoleStringLen(const char *text, int *width, int *height) {
  if (width) *width = TextWidth(text);
  // The height is always one character's, however many lines the text has.
  if (height) *height = St().screen.iCharHeight;
}
int DrawString(int x, int y, const char *text, int r, int g, int b) {
  // DrawString and DrawStringReverse only record, with nothing reaching the renderer; both answer
  // the first line's width.
  if (Recording()) Draw(Format("DrawString %d %d ", x, y) + Quote(text) + Format(" %d %d %d", r, g, b));
  return TextWidth(text);
}
int DrawStringReverse(int x, int y, const char *text, int r, int g, int b) {
  if (Recording()) Draw(Format("DrawStringReverse %d %d ", x, y) + Quote(text) + Format(" %d %d %d", r, g, b));
  return TextWidth(text);
}

// Forward, right and up of angles (pitch, yaw, roll in degrees), each output skipped when null.
void AngleVectors(const float *angles, float *forward, float *right, float *up) {
  // angles must not be null. The sines and cosines are taken in double and each output is narrowed
  // to float. Example: (0, 90, 0) gives forward (0, 1, 0), right (1, 0, 0) and up (0, 0, 1).
  constexpr double kRadians = 3.14159265358979323846 / 180.0;
  const double sp = std::sin(angles[0] * kRadians), cp = std::cos(angles[0] * kRadians);
  const double sy = std::sin(angles[1] * kRadians), cy = std::cos(angles[1] * kRadians);
  const double sr = std::sin(angles[2] * kRadians), cr = std::cos(angles[2] * kRadians);
  if (forward) {
    forward[0] = static_cast<float>(cp * cy);
    forward[1] = static_cast<float>(cp * sy);
    forward[2] = static_cast<float>(-sp);
  }
  if (right) {
    right[0] = static_cast<float>(-sr * sp * cy + cr * sy);
    right[1] = static_cast<float>(-sr * sp * sy - cr * cy);
    right[2] = static_cast<float>(-sr * cp);
  }
  if (up) {
    up[0] = static_cast<float>(cr * sp * cy + sr * sy);
    up[1] = static_cast<float>(cr * sp * sy - sr * cy);
    up[2] = static_cast<float>(cr * cp);
  }
}

// Models and events: the engine's tables (host/core).
model_t *CL_LoadModel(const char *path, int *index) {
  // A model the game folder holds joins the table on first use.
  model_t *model = StudioModelForName(path);
  // The index is the model table's entry for the loaded model's name, or 0 when no model came
  // back.
  if (index) *index = model != nullptr ? Engine().models.Find(model->name) : 0;
  return model;
}
// The event type is not used; only the path reaches the event table.
unsigned short PrecacheEvent(int type, const char *path) { return Engine().events.Precache(path); }
// Copies every argument into one PlayedEvent. The invoker is kept only as whether it was non-null,
// and a null origin or angles array becomes zeros.
void PlaybackEvent(int flags, const edict_t *invoker, unsigned short event, float delay, float *origin, float *angles,
                   float fparam1, float fparam2, int iparam1, int iparam2, int bparam1, int bparam2) {
  PlayedEvent played;
  played.flags = flags;
  played.has_invoker = invoker != nullptr;
  played.index = event;
  played.delay = delay;
  for (int i = 0; i < 3; ++i) {
    played.origin[i] = origin ? origin[i] : 0.0f;
    played.angles[i] = angles ? angles[i] : 0.0f;
  }
  played.fparam1 = fparam1;
  played.fparam2 = fparam2;
  played.iparam1 = iparam1;
  played.iparam2 = iparam2;
  played.bparam1 = bparam1;
  played.bparam2 = bparam2;
  Engine().events.Play(std::move(played));
}

int GetMaxClients() { return St().max_clients; }
void GetMousePosition(int *x, int *y) {
  if (x) *x = St().mouse_x;
  if (y) *y = St().mouse_y;
}
float GetClientTime() { return St().client_time; }
// The pointer leads into the state's string and is valid until that string changes.
const char *GetGameDirectory() { return St().game_directory.c_str(); }
const char *GetLevelName() { return St().level_name.c_str(); }
int IsSpectateOnly() { return St().spectate_only ? 1 : 0; }

// Files of the game folder: the engine's, whatever the mode.
byte *COM_LoadFile(const char *name, int mode, int *length) { return services::LoadFile(name, length); }

// Triangle table: recorded, then the engine's triangle table over the bound renderer.
template <auto Entry, typename... A>
void Triangles(A... args) {
  const triangleapi_t *tri = EngineTriangles();
  if (tri != nullptr && tri->*Entry != nullptr) (tri->*Entry)(args...);
}
void TriRenderMode(int mode) { Triangles<&triangleapi_t::RenderMode>(mode); }
void TriBegin(int primitive) { Triangles<&triangleapi_t::Begin>(primitive); }
void TriEnd() { Triangles<&triangleapi_t::End>(); }
void TriColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  Triangles<&triangleapi_t::Color4ub>(r, g, b, a);
}
void TriTexCoord2f(float u, float v) { Triangles<&triangleapi_t::TexCoord2f>(u, v); }
void TriVertex3f(float x, float y, float z) { Triangles<&triangleapi_t::Vertex3f>(x, y, z); }
void TriCullFace(TRICULLSTYLE style) { Triangles<&triangleapi_t::CullFace>(style); }
void TriFogParams(float density, int skybox) { Triangles<&triangleapi_t::FogParams>(density, skybox); }
// Served without DrawCall, so it records itself. A non-null vector records as "Tri Vertex3f X Y
// Z", the same text Vertex3f gives, while null records as "Tri Vertex3fv null" and is not
// forwarded.
void TriVertex3fv(float *v) {
  if (Recording()) Draw(v ? Format("Tri Vertex3f %g %g %g", v[0], v[1], v[2]) : std::string("Tri Vertex3fv null"));
  if (v != nullptr) Triangles<&triangleapi_t::Vertex3fv>(v);
}
// Recorded with the model's name; a bound renderer binds the frame.
int TriSpriteTexture(model_t *model, int frame) {
  if (Recording()) {
    const std::string call = Format("SpriteTexture %s %d", model != nullptr ? model->name : "null", frame);
    Draw("Tri " + call);
    // The studio side gets the same call text, without the "Tri " prefix.
    NoteStudioCall(call);
  }
  const triangleapi_t *tri = EngineTriangles();
  if (model != nullptr && tri != nullptr && tri->SpriteTexture != nullptr) return tri->SpriteTexture(model, frame);
  // Without a renderer entry this answers 1 for any non-null model and 0 for null.
  return model != nullptr ? 1 : 0;
}
void TriFog(float *color, float start, float end, int on) {
  if (Recording())
    Draw(color ? Format("Tri Fog %g %g %g %g %g %d", color[0], color[1], color[2], start, end, on)
               : Format("Tri Fog null %g %g %d", start, end, on));
  // A null colour is recorded but never forwarded.
  if (color != nullptr) Triangles<&triangleapi_t::Fog>(color, start, end, on);
}

// Event and demo tables.
int DemoIsRecording() { return St().demo_recording ? 1 : 0; }
int DemoIsPlayingback() { return St().demo_playing ? 1 : 0; }
void DemoWriteBuffer(int size, unsigned char *buffer) {
  // A negative size, or a null buffer with a positive size, is dropped. Size 0 stores an empty
  // write even when the buffer is null.
  if (size < 0 || (size > 0 && buffer == nullptr)) return;
  // Each accepted call appends its own copy of the bytes.
  St().demo_writes.emplace_back(buffer, buffer + size);
}

// Render table: the engine's texture look-up reaches the bound renderer.
int GL_FindTexture(const char *name) {
  const ref_interface_t *ref = CurrentRendererFuncs();
  // Answers 0 when no renderer is bound or it has no GL_FindTexture.
  return ref && ref->GL_FindTexture ? ref->GL_FindTexture(name) : 0;
}

// Mobile table.
void TouchAddButton(bool is_default, const char *name, const char *texture, const char *command, float x1, float y1,
                    float x2, float y2, unsigned char *color, int round, float aspect, int flags) {
  // The colour starts zeroed and null strings become empty.
  TouchButton button{
      name ? name : "", texture ? texture : "", command ? command : "", x1, y1, x2, y2, {}, round, aspect, flags};
  // A given colour fills the four colour bytes.
  if (color) std::memcpy(button.color, color, 4);
  // is_default chooses between the default list and the client's list of the touch table.
  if (is_default) {
    TouchTable().AddDefault(button);
  } else {
    TouchTable().AddClient(button);
  }
}
void TouchAddDefaultButton(const char *name, const char *texture, const char *command, float x1, float y1, float x2,
                           float y2, unsigned char *color, int round, float aspect, int flags) {
  TouchAddButton(true, name, texture, command, x1, y1, x2, y2, color, round, aspect, flags);
}
void TouchAddClientButton(const char *name, const char *texture, const char *command, float x1, float y1, float x2,
                          float y2, unsigned char *color, int round, float aspect, int flags) {
  TouchAddButton(false, name, texture, command, x1, y1, x2, y2, color, round, aspect, flags);
}
void TouchResetDefaultButtons() { TouchTable().ResetDefaults(); }
void TouchRemoveButton(const char *name) { TouchTable().RemoveAsked(name ? name : ""); }
void TouchSetClientOnly(unsigned char state) { TouchTable().SetClientOnly(state); }
// Stored whether or not the log records, as "LIFE FLAGS" with flags printed as a number.
void Vibrate(float life, char flags) { St().vibrations.push_back(Format("%g %d", life, flags)); }
int DrawScaledCharacter(int x, int y, int c, int r, int g, int b, float scale) {
  if (Recording()) Draw(Format("DrawScaledCharacter %d %d %d %d %d %d %g", x, y, c, r, g, b, scale));
  client_draw::Character(x, y, c, r, g, b, scale);
  // The advance is the width times scale, truncated toward zero: width 8 at 1.5 gives 12, and at
  // 0.3 gives 2.
  return static_cast<int>(CharWidth(c) * scale);
}
// Formats with the client's va_list and stores the text whether or not the log records.
void Sys_Warn(const char *format, va_list args) { St().warnings.push_back(VFormat(format, args)); }
IBaseInterface *MenuFactory(const char *name, int *code) {
  // Every request is counted, including failed ones.
  ++St().menu_factory_requests;
  // Only the exact game-menu interface name gets the state's menu object with IFACE_OK. Any other
  // name gets IFACE_FAILED and null; code is optional.
  if (name != nullptr && std::strcmp(name, GAMEMENUEXPORTS_INTERFACE_VERSION) == 0) {
    if (code) *code = IFACE_OK;
    return &St().menu;
  }
  if (code) *code = IFACE_FAILED;
  return nullptr;
}
void *GetNativeObject(const char *name) {
  // "MenuFactory" is answered here only while menu_factory is set. Every other name, and this one
  // when it is off, goes to MatchNativeObject.
  if (St().menu_factory && name != nullptr && std::strcmp(name, "MenuFactory") == 0)
    return reinterpret_cast<void *>(&MenuFactory);
  return MatchNativeObject(name);
}

// These live at namespace scope so the sub-table pointers in a returned table outlive the call.
// Each MakeClientEngineTable call refills the same objects.
triangleapi_t g_tri;
efx_api_t g_efx;
event_api_t g_event;
demo_api_t g_demo;

}  // namespace

// Each menu entry appends its name and arguments to calls. Initialise also keeps the factory and
// answers initialise_result.
bool HostGameMenu::Initialise(CreateInterfaceFn pFactory) {
  calls.push_back("Initialise");
  factory = pFactory;
  return initialise_result;
}
bool HostGameMenu::IsActive() {
  calls.push_back("IsActive");
  return active;
}
void HostGameMenu::KeyEvent(int key, int down) { calls.push_back(Format("KeyEvent %d %d", key, down)); }
void HostGameMenu::MousePosition(int x, int y) { calls.push_back(Format("MousePosition %d %d", x, y)); }
void HostGameMenu::ShowMenu(int menuType, int a, int b) {
  calls.push_back(Format("ShowMenu %d %d %d", menuType, a, b));
}
void HostGameMenu::CloseBuyMenu() { calls.push_back("CloseBuyMenu"); }

ClientEngineState::ClientEngineState() {
  // iSize matches SCREENINFO, so GetScreenInfo's size check passes for a copy of this record.
  screen.iSize = sizeof(SCREENINFO);
  screen.iWidth = 640;
  screen.iHeight = 480;
  screen.iCharHeight = 16;
  // Every character starts 8 pixels wide, so the default text width is 8 times the character
  // count.
  for (short &w : screen.charWidths) w = 8;
}

// Linear search by name; null when the name was never hooked.
pfnUserMsgHook ClientEngineState::FindHook(const std::string &name) const {
  for (const auto &entry : hooks) {
    if (entry.first == name) return entry.second;
  }
  return nullptr;
}

// Nothing checks for duplicate names; FindTitle answers the first one added.
void ClientEngineState::AddTitle(const std::string &name, int effect, const std::string &text) {
  auto title = std::make_unique<Title>();
  // The name and text are copied into buffers the Title owns, so pName and pMessage point at
  // memory that lives as long as the record.
  title->name.reset(new char[name.size() + 1]);
  std::memcpy(title->name.get(), name.c_str(), name.size() + 1);
  title->text.reset(new char[text.size() + 1]);
  std::memcpy(title->text.get(), text.c_str(), text.size() + 1);
  title->record = client_textmessage_t{};
  title->record.effect = effect;
  title->record.r1 = title->record.g1 = title->record.b1 = title->record.a1 = 255;
  // Defaults: full white at full alpha, x and y of -1, and a hold time of 5.
  title->record.x = title->record.y = -1.0f;
  title->record.holdtime = 5.0f;
  title->record.pName = title->name.get();
  title->record.pMessage = title->text.get();
  // The pristine copy is taken only after every field is set, so the copy is what TitlesIntact
  // compares against.
  title->pristine = title->record;
  // Titles are held through unique_ptr, so records keep their address when titles_ grows and
  // pointers handed out earlier stay valid.
  titles_.push_back(std::move(title));
}

client_textmessage_t *ClientEngineState::FindTitle(const std::string &name) {
  for (auto &title : titles_) {
    if (name == title->name.get()) return &title->record;
  }
  return nullptr;
}

// Compares each record byte for byte with its pristine copy. Any write by the client, pointers
// included, makes this false.
bool ClientEngineState::TitlesIntact() const {
  for (const auto &title : titles_) {
    if (std::memcmp(&title->record, &title->pristine, sizeof(client_textmessage_t)) != 0) return false;
  }
  return true;
}

ClientEngineState &ClientEngine() {
  // Created on first use; one state for the whole process.
  static ClientEngineState state;
  return state;
}

cl_enginefunc_t MakeClientEngineTable() {
  // Slots not served below keep the stubs from Stubbed(). ServeDraw slots also record, while plain
  // Serve slots do only what their function does.
  cl_enginefunc_t table = ClEngineSlots::Stubbed();
  Serve<&cl_enginefunc_t::pfnSPR_Load, sprites::Load>(table);
  Serve<&cl_enginefunc_t::pfnSPR_Frames, SPR_Frames>(table);
  Serve<&cl_enginefunc_t::pfnSPR_Height, SPR_Height>(table);
  Serve<&cl_enginefunc_t::pfnSPR_Width, SPR_Width>(table);
  ServeDraw<&cl_enginefunc_t::pfnSPR_Set, client_draw::SetSprite>(table);
  ServeDraw<&cl_enginefunc_t::pfnSPR_Draw, SprDraw>(table);
  ServeDraw<&cl_enginefunc_t::pfnSPR_DrawHoles, SprDrawHoles>(table);
  ServeDraw<&cl_enginefunc_t::pfnSPR_DrawAdditive, SprDrawAdditive>(table);
  // The scissor slots are recorded but reach nothing.
  ServeDraw<&cl_enginefunc_t::pfnSPR_EnableScissor>(table);
  ServeDraw<&cl_enginefunc_t::pfnSPR_DisableScissor>(table);
  Serve<&cl_enginefunc_t::pfnSPR_GetList, sprites::GetList>(table);
  ServeDraw<&cl_enginefunc_t::pfnFillRGBA, FillAdditive>(table);
  Serve<&cl_enginefunc_t::pfnGetScreenInfo, GetScreenInfo>(table);
  ServeDraw<&cl_enginefunc_t::pfnSetCrosshair>(table);
  Serve<&cl_enginefunc_t::pfnRegisterVariable, RegisterVariable>(table);
  Serve<&cl_enginefunc_t::pfnAddCommand, AddCommand>(table);
  Serve<&cl_enginefunc_t::pfnHookUserMsg, HookUserMsg>(table);
  Serve<&cl_enginefunc_t::pfnServerCmd, SendCommand<kServer>::Run>(table);
  Serve<&cl_enginefunc_t::pfnClientCmd, SendCommand<kClient>::Run>(table);
  Serve<&cl_enginefunc_t::pfnPlaySoundByName, PlaySoundByName>(table);
  Serve<&cl_enginefunc_t::pfnPlaySoundByIndex, PlaySoundByIndex>(table);
  Serve<&cl_enginefunc_t::pfnTextMessageGet, TextMessageGet>(table);
  Serve<&cl_enginefunc_t::pfnDrawCharacter, DrawCharacter>(table);
  Serve<&cl_enginefunc_t::pfnDrawConsoleString, DrawConsoleString>(table);
  ServeDraw<&cl_enginefunc_t::pfnDrawSetTextColor, client_draw::SetTextColor>(table);
  Serve<&cl_enginefunc_t::pfnDrawConsoleStringLen, DrawConsoleStringLen>(table);
  ServeDraw<&cl_enginefunc_t::pfnCenterPrint>(table);
  Serve<&cl_enginefunc_t::GetMaxClients, GetMaxClients>(table);
  Serve<&cl_enginefunc_t::GetMousePosition, GetMousePosition>(table);
  Serve<&cl_enginefunc_t::GetClientTime, GetClientTime>(table);
  Serve<&cl_enginefunc_t::pfnAngleVectors, AngleVectors>(table);
  Serve<&cl_enginefunc_t::CL_LoadModel, CL_LoadModel>(table);
  Serve<&cl_enginefunc_t::pfnPlaySoundByNameAtLocation, PlaySoundByNameAtLocation>(table);
  Serve<&cl_enginefunc_t::pfnPrecacheEvent, PrecacheEvent>(table);
  Serve<&cl_enginefunc_t::pfnPlaybackEvent, PlaybackEvent>(table);
  Serve<&cl_enginefunc_t::pfnGetGameDirectory, GetGameDirectory>(table);
  Serve<&cl_enginefunc_t::pfnGetLevelName, GetLevelName>(table);
  Serve<&cl_enginefunc_t::COM_LoadFile, COM_LoadFile>(table);
  // COM_ParseFile is the engine's shared tokenizer.
  Serve<&cl_enginefunc_t::COM_ParseFile, ParseToken>(table);
  Serve<&cl_enginefunc_t::pfnServerCmdUnreliable, SendCommand<kServerUnreliable>::Run>(table);
  ServeDraw<&cl_enginefunc_t::pfnSPR_DrawGeneric>(table);
  Serve<&cl_enginefunc_t::pfnDrawString, DrawString>(table);
  Serve<&cl_enginefunc_t::pfnDrawStringReverse, DrawStringReverse>(table);
  Serve<&cl_enginefunc_t::pfnPlaySoundVoiceByName, PlaySoundVoiceByName>(table);
  Serve<&cl_enginefunc_t::pfnPlaySoundByNameAtPitch, PlaySoundByNameAtPitch>(table);
  ServeDraw<&cl_enginefunc_t::pfnFillRGBABlend, FillBlended>(table);
  Serve<&cl_enginefunc_t::pfnFilteredClientCmd, SendCommand<kFiltered>::Run>(table);
  Serve<&cl_enginefunc_t::IsSpectateOnly, IsSpectateOnly>(table);

  // Sub-tables: real tables in the engine; the network and voice-tweak tables are
  // carried but never used by the client.
  g_tri = TriApiSlots::Stubbed();
  g_tri.version = 1;
  ServeDraw<&triangleapi_t::RenderMode, TriRenderMode>(g_tri);
  ServeDraw<&triangleapi_t::Begin, TriBegin>(g_tri);
  ServeDraw<&triangleapi_t::End, TriEnd>(g_tri);
  // Color4f and Brightness go straight to the engine triangle functions after recording, not
  // through Triangles.
  ServeDraw<&triangleapi_t::Color4f, EngineTriColor4f>(g_tri);
  ServeDraw<&triangleapi_t::Color4ub, TriColor4ub>(g_tri);
  ServeDraw<&triangleapi_t::TexCoord2f, TriTexCoord2f>(g_tri);
  // Vertex3fv, SpriteTexture and Fog are served plainly because those functions record themselves,
  // with their own text for null arguments.
  Serve<&triangleapi_t::Vertex3fv, TriVertex3fv>(g_tri);
  ServeDraw<&triangleapi_t::Vertex3f, TriVertex3f>(g_tri);
  ServeDraw<&triangleapi_t::Brightness, EngineTriBrightness>(g_tri);
  ServeDraw<&triangleapi_t::CullFace, TriCullFace>(g_tri);
  Serve<&triangleapi_t::SpriteTexture, TriSpriteTexture>(g_tri);
  Serve<&triangleapi_t::Fog, TriFog>(g_tri);
  ServeDraw<&triangleapi_t::Color4fRendermode>(g_tri);
  ServeDraw<&triangleapi_t::FogParams, TriFogParams>(g_tri);

  g_efx = EfxApiSlots::Stubbed();
  // The effects table's served slots come from the match engine's installer.
  InstallMatchEfxSlots(g_efx);
  g_event = EventApiSlots::Stubbed();
  g_event.version = 1;
  // The event table uses the same precache and playback functions as the main table, so both reach
  // Engine().events.
  Serve<&event_api_t::EV_PrecacheEvent, PrecacheEvent>(g_event);
  Serve<&event_api_t::EV_PlaybackEvent, PlaybackEvent>(g_event);

  g_demo = DemoApiSlots::Stubbed();
  Serve<&demo_api_t::IsRecording, DemoIsRecording>(g_demo);
  Serve<&demo_api_t::IsPlayingback, DemoIsPlayingback>(g_demo);
  Serve<&demo_api_t::WriteBuffer, DemoWriteBuffer>(g_demo);

  // The table holds pointers to the namespace-scope sub-tables built above.
  table.pTriAPI = &g_tri;
  table.pEfxAPI = &g_efx;
  table.pEventAPI = &g_event;
  table.pDemoAPI = &g_demo;
  // The network and voice-tweak tables are handed over as null.
  table.pNetAPI = nullptr;
  table.pVoiceTweak = nullptr;
  // The engine's player records.
  InstallPlayerSlots(&table);
  // The entity records: any entity by number, the local player, the view model.
  InstallEntitySlots(&table);
  // View angles and keys: the input side of the engine.
  InstallInputSlots(&table);
  // View-model animations and the view height: the weapon side.
  InstallWeaponSlots(&table);
  // The view's services: shake, contents and traces, models by index.
  InstallViewSlots(&table);
  // Event traces, hooks and effects: the events side.
  InstallEventSlots(&table);
  // Triangle answers, effects and notify lines: the effects side.
  InstallEffectsSlots(&table);
  // The spectator's: map pictures and the view's matrices.
  InstallSpectatorSlots(&table);
  // The engine's common services in the slots no area answers itself.
  InstallEngineServices(table);
  return table;
}

// The steps run in order, so where more than one step sets a slot, the order decides which entry
// it keeps. The bound renderer's R_FillRenderAPI comes after the match slots, and the event render
// slots come last.
render_api_t MakeClientRenderTable() {
  render_api_t table = RenderApiSlots::Stubbed();
  InstallEngineServices(table);
  Serve<&render_api_t::GL_FindTexture, GL_FindTexture>(table);
  // Textures, binds and their sizes: the match HUD's services (match_engine.h).
  InstallMatchRenderSlots(table);
  // The renderer's own entries, as the engine fills them in for the client.
  if (const ref_interface_t *ref = CurrentRendererFuncs(); ref && ref->R_FillRenderAPI) ref->R_FillRenderAPI(&table);
  InstallEventRenderSlots(&table);
  return table;
}

mobile_engfuncs_t MakeClientMobileTable() {
  mobile_engfuncs_t table = MobileSlots::Stubbed();
  // The version comes from the state, MOBILITY_API_VERSION by default.
  table.version = St().mobile_version;
  Serve<&mobile_engfuncs_t::pfnTouchAddDefaultButton, TouchAddDefaultButton>(table);
  Serve<&mobile_engfuncs_t::pfnTouchAddClientButton, TouchAddClientButton>(table);
  Serve<&mobile_engfuncs_t::pfnTouchResetDefaultButtons, TouchResetDefaultButtons>(table);
  Serve<&mobile_engfuncs_t::pfnVibrate, Vibrate>(table);
  Serve<&mobile_engfuncs_t::pfnTouchRemoveButton, TouchRemoveButton>(table);
  Serve<&mobile_engfuncs_t::pfnTouchSetClientOnly, TouchSetClientOnly>(table);
  Serve<&mobile_engfuncs_t::pfnDrawScaledCharacter, DrawScaledCharacter>(table);
  Serve<&mobile_engfuncs_t::pfnSys_Warn, Sys_Warn>(table);
  Serve<&mobile_engfuncs_t::pfnGetNativeObject, GetNativeObject>(table);
  return table;
}

// The studio table is whatever CurrentStudioTable answers at this call.
engine_studio_api_t MakeClientStudioTable() { return CurrentStudioTable(); }

}  // namespace host
