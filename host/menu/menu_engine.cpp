#include "host/menu/menu_engine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/core/engine.h"
#include "host/core/recording_stub.h"
#include "host/menu/menu_slots.h"

namespace host {

namespace {

std::string Fmt(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  return text;
}

void Draw(std::string line) {
  if (MenuHost().record_draws) MenuHost().draws.push_back(std::move(line));
}

std::string RectText(const wrect_s *r) {
  return r ? Fmt(" [%d %d %d %d]", r->left, r->right, r->top, r->bottom) : std::string();
}

// Pictures.

HIMAGE PIC_Load(const char *path, const uint8_t *data, int length, int flags) {
  Engine().calls.Record("pfnPIC_Load");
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
  Engine().calls.Record("pfnPIC_Free");
  if (path) MenuHost().pictures.Free(path);
}

int PIC_Width(HIMAGE pic) {
  Engine().calls.Record("pfnPIC_Width");
  const MenuPicture *p = MenuHost().pictures.Get(pic);
  return p ? p->width : 0;
}

int PIC_Height(HIMAGE pic) {
  Engine().calls.Record("pfnPIC_Height");
  const MenuPicture *p = MenuHost().pictures.Get(pic);
  return p ? p->height : 0;
}

void PIC_Set(HIMAGE pic, int r, int g, int b, int a) {
  Engine().calls.Record("pfnPIC_Set");
  const MenuPicture *p = MenuHost().pictures.Get(pic);
  Draw(Fmt("pfnPIC_Set %s %d %d %d %d", p ? p->name.c_str() : "(none)", r, g, b, a));
  MenuHost().compositor.Select(pic, r, g, b, a);
}

template <Compositor::Mode kMode>
void PIC_DrawMode(int x, int y, int width, int height, const wrect_s *source) {
  static constexpr const char *kNames[] = {"pfnPIC_Draw", "pfnPIC_DrawHoles", "pfnPIC_DrawTrans",
                                           "pfnPIC_DrawAdditive"};
  const char *name = kNames[static_cast<int>(kMode)];
  Engine().calls.Record(name);
  Draw(Fmt("%s %d %d %d %d", name, x, y, width, height) + RectText(source));
  MenuHost().compositor.Draw(x, y, width, height, source, kMode);
}

void PIC_EnableScissor(int x, int y, int width, int height) {
  Engine().calls.Record("pfnPIC_EnableScissor");
  MenuHost().compositor.SetScissor(x, y, width, height);
}

void PIC_DisableScissor() {
  Engine().calls.Record("pfnPIC_DisableScissor");
  MenuHost().compositor.ClearScissor();
}

void FillRGBA(int x, int y, int width, int height, int r, int g, int b, int a) {
  Engine().calls.Record("pfnFillRGBA");
  Draw(Fmt("pfnFillRGBA %d %d %d %d %d %d %d %d", x, y, width, height, r, g, b, a));
  MenuHost().compositor.Fill(x, y, width, height, r, g, b, a);
}

// Console variables and commands.

cvar_t *RegisterVariable(const char *name, const char *value, int flags) {
  Engine().calls.Record("pfnRegisterVariable");
  if (name == nullptr) return nullptr;
  return Engine().cvars.Get(name, value ? value : "", flags, "");
}

float GetCvarFloat(const char *name) {
  Engine().calls.Record("pfnGetCvarFloat");
  return name ? Engine().cvars.GetFloat(name) : 0.0f;
}

const char *GetCvarString(const char *name) {
  Engine().calls.Record("pfnGetCvarString");
  return name ? Engine().cvars.GetString(name) : "";
}

void CvarSetString(const char *name, const char *value) {
  Engine().calls.Record("pfnCvarSetString");
  if (name && value) Engine().cvars.Set(name, value);
}

void CvarSetValue(const char *name, float value) {
  Engine().calls.Record("pfnCvarSetValue");
  if (name) Engine().cvars.SetValue(name, value);
}

int AddCommand(const char *name, void (*handler)()) {
  Engine().calls.Record("pfnAddCommand");
  return Engine().commands.Add(name, handler, "") ? 1 : 0;
}

void ClientCmd(int execute_now, const char *text) {
  Engine().calls.Record("pfnClientCmd");
  if (text == nullptr) return;
  MenuHost().commands.push_back((execute_now ? "now " : "queued ") + std::string(text));
  if (execute_now) {
    Engine().commands.Execute(text);
  } else {
    Engine().commands.AddText(text);
  }
}

void DelCommand(const char *name) {
  Engine().calls.Record("pfnDelCommand");
  if (name) Engine().commands.Remove(name);
}

int CmdArgc() {
  Engine().calls.Record("pfnCmdArgc");
  return Engine().commands.Argc();
}

const char *CmdArgv(int index) {
  Engine().calls.Record("pfnCmdArgv");
  return Engine().commands.Argv(index);
}

const char *Cmd_Args() {
  Engine().calls.Record("pfnCmd_Args");
  return Engine().commands.Args();
}

void ConPrintf(const char *format, ...) {
  Engine().calls.Record("Con_Printf");
  va_list args;
  va_start(args, format);
  Engine().console.VPrintf(format, args);
  va_end(args);
}

void ConDPrintf(const char *format, ...) {
  Engine().calls.Record("Con_DPrintf");
  va_list args;
  va_start(args, format);
  Engine().console.DeveloperVPrintf(Engine().Developer(), format, args);
  va_end(args);
}

void ConNPrintf(int, const char *format, ...) {
  Engine().calls.Record("Con_NPrintf");
  va_list args;
  va_start(args, format);
  Engine().console.VPrintf(format, args);
  va_end(args);
}

void PlayLocalSound(const char *path) {
  Engine().calls.Record("pfnPlayLocalSound");
  if (path) MenuHost().sounds.emplace_back(path);
}

// Preview scene.

cl_entity_s *GetPlayerModel() {
  Engine().calls.Record("pfnGetPlayerModel");
  return &MenuHost().player_model;
}

// Files and games.

int FileExists(const char *path, int) {
  Engine().calls.Record("pfnFileExists");
  return path && Engine().files.Exists(path) ? 1 : 0;
}

void GetGameDir(char *buffer) {
  Engine().calls.Record("pfnGetGameDir");
  if (buffer) std::snprintf(buffer, 1024, "%s", MenuHost().game.gamefolder);
}

int ClientInGame() {
  Engine().calls.Record("pfnClientInGame");
  return MenuHost().in_game;
}

// The port is stored in network byte order.
unsigned PortOf(const netadr_s &a) { return static_cast<unsigned>(a.port >> 8 | (a.port & 0xFF) << 8) & 0xFFFF; }

void ClientJoin(netadr_s address) {
  Engine().calls.Record("pfnClientJoin");
  MenuHost().commands.push_back(Fmt("join %u.%u.%u.%u:%u", address.ip[0], address.ip[1], address.ip[2],
                                    address.ip[3], PortOf(address)));
}

uint8_t *LoadFile(const char *path, int *length) {
  Engine().calls.Record("COM_LoadFile");
  if (length) *length = 0;
  if (path == nullptr) return nullptr;
  const auto bytes = Engine().files.Load(path);
  if (!bytes || bytes->size() > 0x7FFFFFFF) return nullptr;
  // One byte more, zero, so that a text file can be read as a C string.
  auto *copy = static_cast<uint8_t *>(std::malloc(bytes->size() + 1));
  if (copy == nullptr) return nullptr;
  if (!bytes->empty()) std::memcpy(copy, bytes->data(), bytes->size());
  copy[bytes->size()] = 0;
  if (length) *length = static_cast<int>(bytes->size());
  MenuHost().loaded_files.insert(copy);
  return copy;
}

void FreeFile(void *data) {
  Engine().calls.Record("COM_FreeFile");
  if (data == nullptr) return;
  // Only what COM_LoadFile gave out is freed; anything else is a fault of the caller.
  if (MenuHost().loaded_files.erase(data) == 0) {
    Engine().errors.Record(Engine().console, "COM_FreeFile: pointer not from COM_LoadFile");
    return;
  }
  std::free(data);
}

int SaveFile(const char *path, const void *data, int length) {
  Engine().calls.Record("COM_SaveFile");
  if (path == nullptr || (data == nullptr && length > 0) || length < 0) return 0;
  return Engine().files.Save(path, data, static_cast<size_t>(length)) ? 1 : 0;
}

int RemoveFile(const char *path) {
  Engine().calls.Record("COM_RemoveFile");
  if (path == nullptr) return 0;
  const auto full = Engine().files.Resolve(path);
  return full && std::remove(full->c_str()) == 0 ? 1 : 0;
}

char **GetFilesList(const char *, int *count, int) {
  Engine().calls.Record("pfnGetFilesList");
  if (count) *count = 0;
  return nullptr;
}

void **GetGamesList(int *count) {
  Engine().calls.Record("pfnGetGamesList");
  if (count) *count = 0;
  return nullptr;
}

// Keys.

void KeyClearStates() { Engine().calls.Record("pfnKeyClearStates"); }

void SetKeyDest(int dest) {
  Engine().calls.Record("pfnSetKeyDest");
  MenuHost().key_dest = dest;
}

const char *KeynumToString(int key) {
  Engine().calls.Record("pfnKeynumToString");
  return MenuKeyName(key);
}

const char *KeyGetBinding(int key) {
  Engine().calls.Record("pfnKeyGetBinding");
  const auto found = MenuHost().bindings.find(key);
  return found == MenuHost().bindings.end() ? nullptr : found->second.c_str();
}

void KeySetBinding(int key, const char *command) {
  Engine().calls.Record("pfnKeySetBinding");
  if (command == nullptr || command[0] == '\0') {
    MenuHost().bindings.erase(key);
  } else {
    MenuHost().bindings[key] = command;
  }
}

ui_kbutton_s *KeyGetState(const char *) {
  Engine().calls.Record("pfnKeyGetState");
  return &MenuHost().button_state;
}

float RandomFloat(float low, float high) {
  Engine().calls.Record("pfnRandomFloat");
  return Engine().random.Float(low, high);
}

int RandomLong(int low, int high) {
  Engine().calls.Record("pfnRandomLong");
  return Engine().random.Long(low, high);
}

const char *GetModeString(int mode) {
  Engine().calls.Record("pfnGetModeString");
  static const char *const kModes[] = {"640x480", "800x600", "1024x768", "1280x720", "1920x1080"};
  return mode >= 0 && mode < 5 ? kModes[mode] : nullptr;
}

// Extended table.

int GetRenderers(unsigned int index, char *short_name, size_t short_size, char *long_name, size_t long_size) {
  Engine().calls.Record("pfnGetRenderers");
  static const char *const kShort[] = {"nullrender", "glrender"};
  static const char *const kLong[] = {"No drawing", "OpenGL"};
  if (index >= 2) return 0;
  if (short_name && short_size) std::snprintf(short_name, short_size, "%s", kShort[index]);
  if (long_name && long_size) std::snprintf(long_name, long_size, "%s", kLong[index]);
  return 1;
}

double DoubleTime() {
  Engine().calls.Record("pfnDoubleTime");
  return Engine().clock.Now();
}

ui_gameinfo2_s *GetGameInfo(int version) {
  Engine().calls.Record("pfnGetGameInfo");
  return version == 2 ? &MenuHost().game : nullptr;
}

ui_gameinfo2_s *GetModInfo(int version, int index) {
  Engine().calls.Record("pfnGetModInfo");
  return version == 2 && index == 0 ? &MenuHost().game : nullptr;
}

int GetModInfoCount() {
  Engine().calls.Record("pfnGetModInfoCount");
  return 1;
}

// net_api.

const char *AdrToString(netadr_s *address) {
  Engine().calls.Record("AdrToString");
  static char text[64];
  if (address == nullptr) return "";
  if (address->type == NA_LOOPBACK) return "loopback";
  std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", address->ip[0], address->ip[1], address->ip[2], address->ip[3],
                PortOf(*address));
  return text;
}

int CompareAdr(netadr_s *a, netadr_s *b) {
  Engine().calls.Record("CompareAdr");
  if (a == nullptr || b == nullptr || a->type != b->type) return 0;
  if (a->type == NA_LOOPBACK) return 1;
  return std::memcmp(a->ip, b->ip, 4) == 0 && a->port == b->port;
}

int StringToAdr(char *text, netadr_s *out) {
  Engine().calls.Record("StringToAdr");
  if (text == nullptr || out == nullptr) return 0;
  netadr_s address{};
  if (std::strcmp(text, "loopback") == 0 || std::strcmp(text, "localhost") == 0) {
    address.type = NA_LOOPBACK;
    *out = address;
    return 1;
  }
  unsigned part[4] = {0, 0, 0, 0};
  unsigned port = 27015;
  int used = -1;
  if (std::sscanf(text, "%3u.%3u.%3u.%3u%n", &part[0], &part[1], &part[2], &part[3], &used) != 4 || used < 0) {
    return 0;
  }
  const char *rest = text + used;
  if (*rest == ':') {
    int port_used = -1;
    if (std::sscanf(rest + 1, "%5u%n", &port, &port_used) != 1 || port_used < 0) return 0;
    rest += 1 + port_used;
  }
  if (*rest != '\0') return 0;  // nothing may follow the address
  for (unsigned p : part) {
    if (p > 255) return 0;
  }
  if (port == 0 || port > 65535) return 0;
  address.type = NA_IP;
  for (int i = 0; i < 4; ++i) address.ip[i] = static_cast<uint8_t>(part[i]);
  address.port = static_cast<uint16_t>((port >> 8) | ((port & 0xFF) << 8));  // network byte order
  *out = address;
  return 1;
}

net_api_s MakeNetApi() {
  net_api_s net{};
#define QORV_STUB(name) net.name = StubFor<NetApiTag, kNetIndex_##name, decltype(net.name)>();
  QORV_NET_API_SLOTS(QORV_STUB)
#undef QORV_STUB
  net.AdrToString = AdrToString;
  net.CompareAdr = CompareAdr;
  net.StringToAdr = StringToAdr;
  return net;
}

ui_extendedfuncs_s MakeExtendedFuncs(net_api_s *net) {
  ui_extendedfuncs_s f{};
#define QORV_STUB(name) f.name = StubFor<UiExtendedTag, kExtIndex_##name, decltype(f.name)>();
#define QORV_DATA(name)
  QORV_UI_EXTENDED_SLOTS(QORV_STUB, QORV_DATA)
#undef QORV_DATA
#undef QORV_STUB
  f.pfnGetRenderers = GetRenderers;
  f.pfnDoubleTime = DoubleTime;
  f.pNetAPI = net;
  f.pfnGetGameInfo = GetGameInfo;
  f.pfnGetModInfo = GetModInfo;
  f.pfnGetModInfoCount = GetModInfoCount;
  return f;
}

// Every slot starts as its recording stub; the served ones are replaced.
ui_enginefuncs_s MakeEngineFuncs() {
  ui_enginefuncs_s f{};
#define QORV_STUB(name) f.name = StubFor<UiEngineTag, kUiIndex_##name, decltype(f.name)>();
  QORV_UI_ENGINE_SLOTS(QORV_STUB)
#undef QORV_STUB
  f.pfnPIC_Load = PIC_Load;
  f.pfnPIC_Free = PIC_Free;
  f.pfnPIC_Width = PIC_Width;
  f.pfnPIC_Height = PIC_Height;
  f.pfnPIC_Set = PIC_Set;
  f.pfnPIC_Draw = PIC_DrawMode<Compositor::Mode::Opaque>;
  f.pfnPIC_DrawHoles = PIC_DrawMode<Compositor::Mode::Holes>;
  f.pfnPIC_DrawTrans = PIC_DrawMode<Compositor::Mode::Trans>;
  f.pfnPIC_DrawAdditive = PIC_DrawMode<Compositor::Mode::Additive>;
  f.pfnPIC_EnableScissor = PIC_EnableScissor;
  f.pfnPIC_DisableScissor = PIC_DisableScissor;
  f.pfnFillRGBA = FillRGBA;
  f.pfnRegisterVariable = RegisterVariable;
  f.pfnGetCvarFloat = GetCvarFloat;
  f.pfnGetCvarString = GetCvarString;
  f.pfnCvarSetString = CvarSetString;
  f.pfnCvarSetValue = CvarSetValue;
  f.pfnAddCommand = AddCommand;
  f.pfnClientCmd = ClientCmd;
  f.pfnDelCommand = DelCommand;
  f.pfnCmdArgc = CmdArgc;
  f.pfnCmdArgv = CmdArgv;
  f.pfnCmd_Args = Cmd_Args;
  f.Con_Printf = ConPrintf;
  f.Con_DPrintf = ConDPrintf;
  f.Con_NPrintf = ConNPrintf;
  f.pfnPlayLocalSound = PlayLocalSound;
  f.pfnGetPlayerModel = GetPlayerModel;
  f.pfnFileExists = FileExists;
  f.pfnGetGameDir = GetGameDir;
  f.pfnClientInGame = ClientInGame;
  f.pfnClientJoin = ClientJoin;
  f.COM_LoadFile = LoadFile;
  f.COM_FreeFile = FreeFile;
  f.pfnKeyClearStates = KeyClearStates;
  f.pfnSetKeyDest = SetKeyDest;
  f.pfnKeynumToString = KeynumToString;
  f.pfnKeyGetBinding = KeyGetBinding;
  f.pfnKeySetBinding = KeySetBinding;
  f.pfnKeyGetState = KeyGetState;
  f.pfnGetGamesList = GetGamesList;
  f.pfnGetFilesList = GetFilesList;
  f.pfnRandomFloat = RandomFloat;
  f.pfnRandomLong = RandomLong;
  f.pfnGetModeString = GetModeString;
  f.COM_SaveFile = SaveFile;
  f.COM_RemoveFile = RemoveFile;
  return f;
}

}  // namespace

MenuHostState::MenuHostState() {
  game.record_version = 2;
  std::snprintf(game.gamefolder, sizeof game.gamefolder, "%s", "valley");
  std::snprintf(game.title, sizeof game.title, "%s", "Valley");
  std::snprintf(game.version, sizeof game.version, "%s", "1.0");
  globals.maxClients = 1;
  globals.scrWidth = 1280;
  globals.scrHeight = 720;
  compositor.Resize(1280, 720);
}

MenuHostState &MenuHost() {
  static MenuHostState state;
  return state;
}

const ui_enginefuncs_s &MenuEngineFuncs() {
  static const ui_enginefuncs_s funcs = MakeEngineFuncs();
  return funcs;
}

const ui_extendedfuncs_s &MenuExtendedFuncs() {
  static net_api_s net = MakeNetApi();
  static const ui_extendedfuncs_s funcs = MakeExtendedFuncs(&net);
  return funcs;
}

void MenuSetScreen(int width, int height) {
  MenuHost().globals.scrWidth = width;
  MenuHost().globals.scrHeight = height;
  MenuHost().compositor.Resize(width, height);
}

void MenuSyncTime() {
  MenuHost().globals.time = static_cast<float>(Engine().clock.Now());
  MenuHost().globals.developer = Engine().Developer();
}

const char *MenuKeyName(int key) {
  struct Named {
    int key;
    const char *name;
  };
  static const Named kNames[] = {
      {9, "TAB"},         {13, "ENTER"},       {27, "ESCAPE"},      {32, "SPACE"},      {127, "BACKSPACE"},
      {128, "UPARROW"},   {129, "DOWNARROW"},  {130, "LEFTARROW"},  {131, "RIGHTARROW"}, {132, "ALT"},
      {133, "CTRL"},      {134, "SHIFT"},      {135, "F1"},         {136, "F2"},        {137, "F3"},
      {138, "F4"},        {139, "F5"},         {140, "F6"},         {141, "F7"},        {142, "F8"},
      {143, "F9"},        {144, "F10"},        {145, "F11"},        {146, "F12"},       {147, "INS"},
      {148, "DEL"},       {149, "PGDN"},       {150, "PGUP"},       {151, "HOME"},      {152, "END"},
      {239, "MWHEELDOWN"}, {240, "MWHEELUP"},  {241, "MOUSE1"},     {242, "MOUSE2"},    {243, "MOUSE3"},
      {244, "MOUSE4"},    {245, "MOUSE5"},
  };
  for (const Named &n : kNames) {
    if (n.key == key) return n.name;
  }
  static char single[256][2];
  if (key > 32 && key < 127) {
    single[key][0] = static_cast<char>(key);
    single[key][1] = '\0';
    return single[key];
  }
  return "<UNKNOWN KEYNUM>";
}

}  // namespace host
