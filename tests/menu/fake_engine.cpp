/*
 * Records what the menu asks of the engine and answers it from test-controlled state. Each slot is
 * a free function that reads or writes the FakeEngine installed as current. Drawing, command,
 * sound and file slots also append a Call holding their numbers and text. The constructor fills
 * funcs, ext and net with these functions, makes itself current and binds the menu's UiEngine
 * singleton; the destructor undoes both only while it is still current. A test presets files,
 * cvars, key names and the refusal flags, runs menu code, then inspects calls, console, pictures
 * and cvars. picture_size reads real dimensions from BMP and PNG headers, so loaded pictures
 * report true sizes.
 */
#include "tests/menu/fake_engine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "menu/engine/ui_engine.h"

namespace menu_test {

namespace {

// The fake whose state every slot below reads and writes. The constructor sets it and the current
// fake's destructor clears it. Slots must only be called while a FakeEngine is alive, because fe()
// dereferences this directly.
FakeEngine *g_current = nullptr;

FakeEngine &fe() { return *g_current; }

// Numbers keep the order the slot passes them; text stays empty for slots without a text argument.
void record(const char *name, std::vector<int> args, std::string text = {}) {
  fe().calls.push_back(Call{name, std::move(args), std::move(text)});
}

// The top byte is widened to uint32_t before the 24-bit shift so a byte of 128 or more cannot
// reach the int sign bit. The bytes 02 00 00 00 give 2 here and 0x02000000 from be32.
uint32_t le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint32_t be32(const uint8_t *p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The picture comes from data when given, otherwise from fe().files under path. Either way it must
// carry a header picture_size recognises, else 0 is returned and nothing is recorded. Handles
// count up from next_picture, which starts at 1, so 0 stays free to mean failure. The Call carries
// the handle, the length exactly as passed and the flags.
HIMAGE pic_load(const char *path, const uint8_t *data, int length, int flags) {
  if (fe().refuse_pictures) return 0;
  FakePicture pic;
  pic.name = path;
  if (data != nullptr) {
    if (!picture_size(data, static_cast<size_t>(length), pic.width, pic.height)) return 0;
    pic.bytes.assign(data, data + length);
  } else {
    const auto found = fe().files.find(path);
    if (found == fe().files.end()) return 0;
    const auto *bytes = reinterpret_cast<const uint8_t *>(found->second.data());
    if (!picture_size(bytes, found->second.size(), pic.width, pic.height)) return 0;
    pic.bytes.assign(bytes, bytes + found->second.size());
  }
  const int handle = fe().next_picture++;
  fe().pictures[handle] = std::move(pic);
  record("pfnPIC_Load", {handle, length, flags}, path);
  return handle;
}

// Only logs the path: the picture stays in pictures, so picture_named still finds it afterwards.
void pic_free(const char *path) {
  fe().freed_pictures.push_back(path);
  record("pfnPIC_Free", {}, path);
}

int pic_width(HIMAGE pic) {
  const auto found = fe().pictures.find(pic);
  return found == fe().pictures.end() ? 0 : found->second.width;
}

int pic_height(HIMAGE pic) {
  const auto found = fe().pictures.find(pic);
  return found == fe().pictures.end() ? 0 : found->second.height;
}

void pic_set(HIMAGE pic, int r, int g, int b, int a) { record("pfnPIC_Set", {pic, r, g, b, a}); }

// Gives four numbers, or eight when a source rectangle is given, appended as left, right, top,
// bottom; tests compare Call args against this layout.
std::vector<int> draw_args(int x, int y, int w, int h, const wrect_s *src) {
  std::vector<int> args{x, y, w, h};
  if (src) {
    args.insert(args.end(), {src->left, src->right, src->top, src->bottom});
  }
  return args;
}

void pic_draw(int x, int y, int w, int h, const wrect_s *src) { record("pfnPIC_Draw", draw_args(x, y, w, h, src)); }
void pic_draw_trans(int x, int y, int w, int h, const wrect_s *src) {
  record("pfnPIC_DrawTrans", draw_args(x, y, w, h, src));
}
void fill_rgba(int x, int y, int w, int h, int r, int g, int b, int a) {
  record("pfnFillRGBA", {x, y, w, h, r, g, b, a});
}

// A value already present is kept, so a cvar a test preset before binding survives registration,
// though the recorded text still shows "name=default". Returns null rather than a cvar_t.
cvar_t *register_variable(const char *name, const char *value, int flags) {
  if (!fe().cvars.count(name)) fe().cvars[name] = value;
  record("pfnRegisterVariable", {flags}, std::string(name) + "=" + value);
  return nullptr;
}

// A missing cvar gives 0, and atof also gives 0 for text that is not a number.
float get_cvar_float(const char *name) {
  const auto found = fe().cvars.find(name);
  return found == fe().cvars.end() ? 0.0f : static_cast<float>(std::atof(found->second.c_str()));
}

const char *get_cvar_string(const char *name) {
  const auto found = fe().cvars.find(name);
  // The pointer is into the map's string and stays valid until that cvar is set again or the fake
  // is destroyed.
  return found == fe().cvars.end() ? "" : found->second.c_str();
}

void cvar_set_string(const char *name, const char *value) { fe().cvars[name] = value; }
// Stores the shortest %g text: 0.5 becomes "0.5" and 2.0 becomes "2".
void cvar_set_value(const char *name, float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  fe().cvars[name] = text;
}

int add_command(const char *name, void (*)(void)) {
  record("pfnAddCommand", {}, name);
  return 1;
}

// Recorded before the hook runs, so a hook that inspects calls already sees this command; the hook
// may itself call other slots.
void client_cmd(int now, const char *text) {
  record("pfnClientCmd", {now}, text);
  if (fe().on_client_cmd) fe().on_client_cmd(now, text);
}

// Output longer than the 64 KiB buffer is truncated. Each call adds exactly one console_lines
// entry, whether its text holds no newline or several.
void con_printf(const char *format, ...) {
  char line[65536];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  fe().console += line;
  fe().console_lines.emplace_back(line);
}

void play_local_sound(const char *path) { record("pfnPlayLocalSound", {}, path); }

// Returns a malloc'd copy with one extra zero byte so text files can be read as C strings; *length
// excludes that byte. A missing path gives null and length 0, and records nothing.
uint8_t *load_file(const char *path, int *length) {
  const auto found = fe().files.find(path);
  if (found == fe().files.end()) {
    if (length) *length = 0;
    return nullptr;
  }
  auto *copy = static_cast<uint8_t *>(std::malloc(found->second.size() + 1));
  std::memcpy(copy, found->second.data(), found->second.size());
  copy[found->second.size()] = 0;
  if (length) *length = static_cast<int>(found->second.size());
  record("COM_LoadFile", {}, path);
  return copy;
}

// Frees with std::free to match the malloc in load_file.
void free_file(void *data) {
  record("COM_FreeFile", {});
  std::free(data);
}

int client_in_game() { return fe().in_game; }
// Only the first and last octets of the address are recorded.
void client_join(netadr_s address) { record("pfnClientJoin", {address.ip[0], address.ip[3]}); }
void key_clear_states() { record("pfnKeyClearStates", {}); }
void set_key_dest(int dest) { record("pfnSetKeyDest", {dest}); }

const char *keynum_to_string(int key) {
  const auto found = fe().key_names.find(key);
  return found == fe().key_names.end() ? "<UNKNOWN KEYNUM>" : found->second.c_str();
}

// Game info answers only version 2, and mod info only index 0; both point at the same game record.
ui_gameinfo2_s *ext_game_info(int version) { return version == 2 ? &fe().game : nullptr; }
ui_gameinfo2_s *ext_mod_info(int version, int index) {
  record("pfnGetModInfo", {version, index});
  return index == 0 ? &fe().game : nullptr;
}

// Ignores the address given and answers address_text, or null when address_null is set, so tests
// can drive both outcomes.
const char *adr_to_string(netadr_s *) { return fe().address_null ? nullptr : fe().address_text.c_str(); }
// Compares the whole netadr_s byte for byte: 1 when equal, 0 otherwise.
int compare_adr(netadr_s *a, netadr_s *b) { return std::memcmp(a, b, sizeof *a) == 0; }
// At least four dotted numbers are required, and the port defaults to 27015 when ":port" is
// absent. The port is stored with its two bytes swapped: 27015 is 0x6987 and is stored as 0x8769.
int string_to_adr(char *text, netadr_s *out) {
  unsigned a, b, c, d, port = 27015;
  if (std::sscanf(text, "%u.%u.%u.%u:%u", &a, &b, &c, &d, &port) < 4) return 0;
  *out = netadr_s{};
  out->type = NA_IP;
  out->ip[0] = static_cast<uint8_t>(a), out->ip[1] = static_cast<uint8_t>(b);
  out->ip[2] = static_cast<uint8_t>(c), out->ip[3] = static_cast<uint8_t>(d);
  out->port = static_cast<uint16_t>((port >> 8) | ((port & 0xFF) << 8));
  return 1;
}

// A fixed time, so anything the menu times with it is repeatable.
double double_time() { return 12.5; }

}  // namespace

// A BMP needs 26 bytes, its "BM" magic, and little-endian width and height at offsets 18 and 22. A
// PNG needs 24 bytes, its 8-byte signature, and big-endian width and height at 16 and 20. The
// sizes are not range-checked, and width and height are untouched when false is returned.
bool picture_size(const uint8_t *data, size_t length, int &width, int &height) {
  if (length >= 26 && data[0] == 'B' && data[1] == 'M') {
    width = static_cast<int>(le32(data + 18));
    height = static_cast<int>(le32(data + 22));
    return true;
  }
  if (length >= 24 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
    width = static_cast<int>(be32(data + 16));
    height = static_cast<int>(be32(data + 20));
    return true;
  }
  return false;
}

// Becomes current before binding, so slots the binding calls already reach this fake. The ext
// table's pNetAPI points at this object's net member, so the binding depends on this fake staying
// alive until the destructor unbinds. The defaults are 1920x1080, 32 clients, and game info
// version 2 with folder "valley".
FakeEngine::FakeEngine(int screen_width, int screen_height) {
  g_current = this;
  funcs.pfnPIC_Load = pic_load;
  funcs.pfnPIC_Free = pic_free;
  funcs.pfnPIC_Width = pic_width;
  funcs.pfnPIC_Height = pic_height;
  funcs.pfnPIC_Set = pic_set;
  funcs.pfnPIC_Draw = pic_draw;
  funcs.pfnPIC_DrawTrans = pic_draw_trans;
  funcs.pfnFillRGBA = fill_rgba;
  funcs.pfnRegisterVariable = register_variable;
  funcs.pfnGetCvarFloat = get_cvar_float;
  funcs.pfnGetCvarString = get_cvar_string;
  funcs.pfnCvarSetString = cvar_set_string;
  funcs.pfnCvarSetValue = cvar_set_value;
  funcs.pfnAddCommand = add_command;
  funcs.pfnClientCmd = client_cmd;
  funcs.Con_Printf = con_printf;
  funcs.pfnPlayLocalSound = play_local_sound;
  funcs.COM_LoadFile = load_file;
  funcs.COM_FreeFile = free_file;
  funcs.pfnClientInGame = client_in_game;
  funcs.pfnClientJoin = client_join;
  funcs.pfnKeyClearStates = key_clear_states;
  funcs.pfnSetKeyDest = set_key_dest;
  funcs.pfnKeynumToString = keynum_to_string;
  ext.pfnGetGameInfo = ext_game_info;
  ext.pfnGetModInfo = ext_mod_info;
  ext.pfnDoubleTime = double_time;
  net.AdrToString = adr_to_string;
  net.CompareAdr = compare_adr;
  net.StringToAdr = string_to_adr;
  ext.pNetAPI = &net;
  globals.scrWidth = screen_width;
  globals.scrHeight = screen_height;
  globals.maxClients = 32;
  game.record_version = 2;
  std::snprintf(game.gamefolder, sizeof game.gamefolder, "%s", "valley");
  std::snprintf(game.title, sizeof game.title, "%s", "Valley");

  menu::UiEngine::get().bind(funcs, &globals);
  menu::UiEngine::get().bind_ext(ext);
}

// Destroying an older fake while a newer one is current leaves the newer fake and its binding in
// place.
FakeEngine::~FakeEngine() {
  if (g_current == this) {
    menu::UiEngine::get().unbind();
    g_current = nullptr;
  }
}

FakeEngine &FakeEngine::current() { return *g_current; }

// Returns copies, in the order they were recorded.
std::vector<Call> FakeEngine::calls_named(const std::string &name) const {
  std::vector<Call> out;
  for (const Call &c : calls) {
    if (c.name == name) out.push_back(c);
  }
  return out;
}

// The map iterates in handle order, so when a name was loaded twice the lowest handle wins.
const FakePicture *FakeEngine::picture_named(const std::string &name) const {
  for (const auto &[handle, pic] : pictures) {
    if (pic.name == name) return &pic;
  }
  return nullptr;
}

}  // namespace menu_test
