/*
 * Builds the engine table, the extended table and the net_api handed to the menu library, and owns
 * the MenuHostState they all act on. Each table starts as stubs; then the engine services and this
 * file's handlers are served into it, and it is built once on first use and kept in a static.
 * Drawing handlers record a text line and pass the call on to the compositor. Commands, sounds and
 * joins are appended to lists for scenarios to inspect. Picture, file and key calls go to the
 * picture store, the engine file store and the key-binding table.
 */
#include "host/menu/menu_engine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/core/draw_record.h"
#include "host/core/engine.h"
#include "host/core/key_bindings.h"
#include "host/core/services.h"
#include "host/menu/game_folder.h"
#include "host/menu/installed_games.h"
#include "host/menu/menu_slots.h"
#include "host/menu/net_addresses.h"
#include "host/menu/preview_scene.h"
#include "host/menu/saves.h"
#include "host/menu/server_start.h"

namespace host {

namespace {

void Draw(std::string line) {
  // With record_draws off, only the text is skipped; the handlers still draw into the compositor.
  if (MenuHost().record_draws) MenuHost().draws.push_back(std::move(line));
}

// Pictures.

HIMAGE PIC_Load(const char *path, const uint8_t *data, int length, int flags) {
  // A null or empty path gives handle 0. With data, the length must be positive; without it, the
  // picture is read from the game files, and a missing file gives 0.
  if (path == nullptr || path[0] == '\0') return 0;
  if (data != nullptr) {
    if (length <= 0) return 0;
    return MenuHost().pictures.Load(path, data, static_cast<size_t>(length));
  }
  const auto bytes = Engine().files.Load(path);
  if (!bytes) return 0;
  return MenuHost().pictures.Load(path, bytes->data(), bytes->size());
}

void PIC_Free(const char *path) {
  if (path) MenuHost().pictures.Free(path);
}

int PIC_Width(HIMAGE pic) {
  const MenuPicture *p = MenuHost().pictures.Get(pic);
  // An unknown handle reads as size 0.
  return p ? p->width : 0;
}

int PIC_Height(HIMAGE pic) {
  const MenuPicture *p = MenuHost().pictures.Get(pic);
  return p ? p->height : 0;
}

void PIC_Set(HIMAGE pic, int r, int g, int b, int a) {
  const MenuPicture *p = MenuHost().pictures.Get(pic);
  // The line records the picture's name, or "(none)", and the colour as given; the compositor
  // clamps it afterwards.
  Draw(Format("%s %s %d %d %d %d", SlotName<&ui_enginefuncs_s::pfnPIC_Set>(), p ? p->name.c_str() : "(none)", r, g, b,
              a));
  MenuHost().compositor.Select(pic, r, g, b, a);
}

// The four picture draws differ in their slot and the compositor's mode only.
template <auto Slot, Compositor::Mode kMode>
struct PIC_DrawMode {
  static void Run(int x, int y, int width, int height, const wrect_s *source) {
    // The source rectangle is rendered by RectText after the four numbers, so a line tells which
    // part of the picture was drawn.
    Draw(Format("%s %d %d %d %d ", SlotName<Slot>(), x, y, width, height) + RectText(source));
    MenuHost().compositor.Draw(x, y, width, height, source, kMode);
  }
};

// Scissor changes affect drawing but add no line to draws.
void PIC_EnableScissor(int x, int y, int width, int height) { MenuHost().compositor.SetScissor(x, y, width, height); }

void PIC_DisableScissor() { MenuHost().compositor.ClearScissor(); }

void FillRGBA(int x, int y, int width, int height, int r, int g, int b, int a) {
  Draw(Format("%s %d %d %d %d %d %d %d %d", SlotName<&ui_enginefuncs_s::pfnFillRGBA>(), x, y, width, height, r, g, b,
              a));
  MenuHost().compositor.Fill(x, y, width, height, r, g, b, a);
}

// Commands.

void ClientCmd(int execute_now, const char *text) {
  if (text == nullptr) return;
  // Every text is recorded with "now " or "queued " in front, whether or not it runs.
  MenuHost().commands.push_back((execute_now ? "now " : "queued ") + std::string(text));
  if (execute_now) {
    Engine().commands.Execute(text);
  } else {
    // Each queued text is a command of its own: the engine ends it when it appends it.
    Engine().commands.AddText(text);
    // The newline ends the queued text, so the next text added to the buffer starts a command of
    // its own.
    Engine().commands.AddText("\n");
  }
}

void PlayLocalSound(const char *path) {
  if (path) MenuHost().sounds.emplace_back(path);
}

// Preview scene.

cl_entity_s *GetPlayerModel() { return &MenuHost().player_model; }

// Files and games.

void GetGameDir(char *buffer) {
  // Copies the running game's folder, "valley" by default.
  if (buffer) std::snprintf(buffer, 1024, "%s", MenuHost().game.gamefolder);
}

int ClientInGame() { return MenuHost().in_game; }

// A join is only recorded, as "join " followed by the address text.
void ClientJoin(netadr_s address) { MenuHost().commands.push_back("join " + AddressText(address)); }

int SaveFile(const char *path, const void *data, int length) {
  // A scenario can make this slot fail through MenuSlotFails, which answers 0 before anything is
  // written.
  if (MenuSlotFails("COM_SaveFile")) return 0;
  // A length of 0 with null data is accepted and saves an empty file; a negative length fails.
  if (path == nullptr || (data == nullptr && length > 0) || length < 0) return 0;
  return Engine().files.Save(path, data, static_cast<size_t>(length)) ? 1 : 0;
}

int RemoveFile(const char *path) {
  if (path == nullptr) return 0;
  const auto full = Engine().files.Resolve(path);
  // The path goes through the file store's Resolve, and one it will not resolve answers 0.
  return full && std::remove(full->c_str()) == 0 ? 1 : 0;
}

void **GetGamesList(int *count) {
  // The list is always empty: count 0, null array.
  if (count) *count = 0;
  return nullptr;
}

// Keys.

void KeyClearStates() {}

void SetKeyDest(int dest) { MenuHost().key_dest = dest; }

const char *KeynumToString(int key) { return KeyName(key); }

const char *KeyGetBinding(int key) { return Keys().Get(key); }

void KeySetBinding(int key, const char *command) { Keys().Set(key, command ? command : ""); }

ui_kbutton_s *KeyGetState(const char *name) { return MenuButtonState(name); }

const char *GetClipboardData() {
  const auto &clipboard = MenuHost().clipboard;
  // With no clipboard set, the answer is null rather than an empty string.
  return clipboard ? clipboard->c_str() : nullptr;
}

const char *GetModeString(int mode) {
  static const char *const kModes[] = {"640x480", "800x600", "1024x768", "1280x720", "1920x1080"};
  // Modes 0 to 4 are named; any other mode answers null.
  return mode >= 0 && mode < 5 ? kModes[mode] : nullptr;
}

// Extended table.

int GetRenderers(unsigned int index, char *short_name, size_t short_size, char *long_name, size_t long_size) {
  static const char *const kShort[] = {"nullrender", "glrender"};
  static const char *const kLong[] = {"No drawing", "OpenGL"};
  // Two renderers are listed. Index 2 or above answers 0, which ends the menu's enumeration; names
  // are truncated to the sizes given.
  if (index >= 2) return 0;
  if (short_name && short_size) std::snprintf(short_name, short_size, "%s", kShort[index]);
  if (long_name && long_size) std::snprintf(long_name, long_size, "%s", kLong[index]);
  return 1;
}

// Only record version 2 is answered.
ui_gameinfo2_s *GetGameInfo(int version) { return version == 2 ? &MenuHost().game : nullptr; }

// net_api.

const char *AdrToString(netadr_s *address) {
  // The text lives in one static string, so each call overwrites the text an earlier call
  // returned.
  static std::string text;
  if (address == nullptr) return "";
  text = AddressText(*address);
  return text.c_str();
}

int CompareAdr(netadr_s *a, netadr_s *b) { return a != nullptr && b != nullptr && SameAddress(*a, *b) ? 1 : 0; }

int StringToAdr(char *text, netadr_s *out) {
  if (text == nullptr || out == nullptr) return 0;
  const std::optional<netadr_s> address = ParseAddress(text);
  // On a parse failure, *out is left unchanged.
  if (!address) return 0;
  *out = *address;
  return 1;
}

// A map is valid when it is one of the running game's maps or its file is among the
// game files.
int IsMapValid(const char *name) {
  if (name == nullptr || name[0] == '\0') return 0;
  const ui_gameinfo2_s &game = MenuHost().game;
  for (const char *map : {game.startmap, game.trainmap, game.demomap}) {
    // Each of the game's three maps is compared on up to 64 characters. After MenuFreshEngine,
    // "valley01" is valid even with no file.
    if (std::strncmp(map, name, 64) == 0) return 1;
  }
  // Otherwise the name must exist as "maps/<name>.bsp".
  return Engine().files.Exists(std::string("maps/") + name + ".bsp") ? 1 : 0;
}

void PlayBackgroundTrack(const char *intro, const char *loop) {
  // Only stop or play is recorded; the track names are not kept.
  MenuHost().commands.push_back(intro == nullptr && loop == nullptr ? "music stop" : "music play");
}

net_api_s MakeNetApi() {
  net_api_s net = NetApiSlots::Stubbed();
  Serve<&net_api_s::AdrToString, AdrToString>(net);
  Serve<&net_api_s::CompareAdr, CompareAdr>(net);
  Serve<&net_api_s::StringToAdr, StringToAdr>(net);
  return net;
}

ui_extendedfuncs_s MakeExtendedFuncs(net_api_s *net) {
  ui_extendedfuncs_s f = UiExtendedSlots::Stubbed();
  InstallEngineServices(f);
  Serve<&ui_extendedfuncs_s::pfnGetRenderers, GetRenderers>(f);
  Serve<&ui_extendedfuncs_s::pfnGetGameInfo, GetGameInfo>(f);
  ServeInstalledGames(f);
  // The pointer must outlive the table; MenuExtendedFuncs passes a static.
  f.pNetAPI = net;
  return f;
}

// Every slot starts as its recording stub; the served ones are replaced.
ui_enginefuncs_s MakeEngineFuncs() {
  using T = ui_enginefuncs_s;
  // The engine services are installed first; the menu handlers below are served after them.
  T f = UiEngineSlots::Stubbed();
  InstallEngineServices(f);
  Serve<&T::pfnPIC_Load, PIC_Load>(f);
  Serve<&T::pfnPIC_Free, PIC_Free>(f);
  Serve<&T::pfnPIC_Width, PIC_Width>(f);
  Serve<&T::pfnPIC_Height, PIC_Height>(f);
  Serve<&T::pfnPIC_Set, PIC_Set>(f);
  Serve<&T::pfnPIC_Draw, PIC_DrawMode<&T::pfnPIC_Draw, Compositor::Mode::Opaque>::Run>(f);
  Serve<&T::pfnPIC_DrawHoles, PIC_DrawMode<&T::pfnPIC_DrawHoles, Compositor::Mode::Holes>::Run>(f);
  Serve<&T::pfnPIC_DrawTrans, PIC_DrawMode<&T::pfnPIC_DrawTrans, Compositor::Mode::Trans>::Run>(f);
  Serve<&T::pfnPIC_DrawAdditive, PIC_DrawMode<&T::pfnPIC_DrawAdditive, Compositor::Mode::Additive>::Run>(f);
  Serve<&T::pfnPIC_EnableScissor, PIC_EnableScissor>(f);
  Serve<&T::pfnPIC_DisableScissor, PIC_DisableScissor>(f);
  Serve<&T::pfnFillRGBA, FillRGBA>(f);
  Serve<&T::pfnClientCmd, ClientCmd>(f);
  Serve<&T::pfnPlayLocalSound, PlayLocalSound>(f);
  Serve<&T::pfnGetPlayerModel, GetPlayerModel>(f);
  Serve<&T::pfnGetGameDir, GetGameDir>(f);
  Serve<&T::pfnClientInGame, ClientInGame>(f);
  Serve<&T::pfnClientJoin, ClientJoin>(f);
  Serve<&T::pfnKeyClearStates, KeyClearStates>(f);
  Serve<&T::pfnSetKeyDest, SetKeyDest>(f);
  Serve<&T::pfnKeynumToString, KeynumToString>(f);
  Serve<&T::pfnKeyGetBinding, KeyGetBinding>(f);
  Serve<&T::pfnKeySetBinding, KeySetBinding>(f);
  Serve<&T::pfnKeyGetState, KeyGetState>(f);
  Serve<&T::pfnGetClipboardData, GetClipboardData>(f);
  Serve<&T::pfnGetGamesList, GetGamesList>(f);
  Serve<&T::pfnGetModeString, GetModeString>(f);
  Serve<&T::pfnIsMapValid, IsMapValid>(f);
  Serve<&T::pfnPlayBackgroundTrack, PlayBackgroundTrack>(f);
  Serve<&T::COM_SaveFile, SaveFile>(f);
  Serve<&T::pfnCreateMapsList, CreateMapsList>(f);
  Serve<&T::pfnWriteServerConfig, WriteServerConfig>(f);
  Serve<&T::pfnHostEndGame, HostEndGame>(f);
  Serve<&T::COM_RemoveFile, RemoveFile>(f);
  ServeGameFolder(f);
  ServeSaves(f);
  ServePreviewScene(f);
  return f;
}

}  // namespace

MenuHostState::MenuHostState() {
  // Defaults: a version-2 record for "valley", one client, a zeroed in_mlook button, and a
  // 1280×720 screen with a frame of the same size.
  game.record_version = 2;
  std::snprintf(game.gamefolder, sizeof game.gamefolder, "%s", "valley");
  std::snprintf(game.title, sizeof game.title, "%s", "Valley");
  std::snprintf(game.version, sizeof game.version, "%s", "1.0");
  buttons["in_mlook"] = ui_kbutton_s{};
  globals.maxClients = 1;
  globals.scrWidth = 1280;
  globals.scrHeight = 720;
  compositor.Resize(1280, 720);
}

MenuHostState &MenuHost() {
  // Built on the first call and shared by every handler, table and scenario.
  static MenuHostState state;
  return state;
}

const ui_enginefuncs_s &MenuEngineFuncs() {
  static const ui_enginefuncs_s funcs = MakeEngineFuncs();
  return funcs;
}

const ui_extendedfuncs_s &MenuExtendedFuncs() {
  // The net_api is a static of its own, so the pointer stored in the extended table stays valid.
  static net_api_s net = MakeNetApi();
  static const ui_extendedfuncs_s funcs = MakeExtendedFuncs(&net);
  return funcs;
}

void MenuSetScreen(int width, int height) {
  // The globals take the size as given, while Resize clamps the frame, so the two differ for sizes
  // outside 0..kMaxSide.
  MenuHost().globals.scrWidth = width;
  MenuHost().globals.scrHeight = height;
  MenuHost().compositor.Resize(width, height);
}

void MenuSyncTime() {
  // The engine clock's reading is narrowed to float, and the developer level is copied along with
  // it.
  MenuHost().globals.time = static_cast<float>(Engine().clock.Now());
  MenuHost().globals.developer = Engine().Developer();
}

}  // namespace host
