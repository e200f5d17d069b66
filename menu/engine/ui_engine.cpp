/*
 * Wraps each call into the engine's function tables, which the UiEngine singleton holds after bind
 * and bind_ext. Every wrapper fetches its slot through UI_ENGINE, UI_EXT or UI_NET, so a missing
 * slot is a fatal stop naming it, and then turns the engine's conventions into C++ types: int
 * results become bool, null strings become empty or nullopt, and negative lengths become 0. bind
 * must come first, because it clears the extended table and the network table that bind_ext sets
 * afterwards. Address text is handed out through Ref: addr_to_string_ref sets net_text_borrowed
 * and the Ref destructor clears it, so only one borrow can be alive at a time.
 */
#include "menu/engine/ui_engine.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "public/float_to_int.h"

namespace menu {

namespace {

// Indexed by the underlying value of Protocol, so the order must match the enum from Td through
// Current; protocol_text and protocol_from_text both rely on these five entries.
constexpr const char *kProtocolText[] = {"td", "48", "legacy", "49", "current"};

wrect_s to_wrect(const PixelRect &rect) {
  // wrect_s takes left, right, top and bottom, so a negative size is stopped before the sums; for
  // example x 10 with width 20 gives left 10 and right 30.
  if (rect.width < 0) MENU_FATAL("rectangle width does not fit a positive 32-bit int");
  if (rect.height < 0) MENU_FATAL("rectangle height does not fit a positive 32-bit int");
  return wrect_s{rect.x, rect.x + rect.width, rect.y, rect.y + rect.height};
}

}  // namespace

const char *protocol_text(Protocol protocol) {
  const auto index = static_cast<size_t>(protocol);
  // A value above 4, cast into the enum, reads as "current" instead of indexing past the table.
  return index < 5 ? kProtocolText[index] : "current";
}

std::optional<Protocol> protocol_from_text(std::string_view text) {
  for (size_t i = 0; i < 5; ++i) {
    // The match is exact and case-sensitive: "48" gives P48 (index 1), while "Legacy" gives
    // nullopt.
    if (text == kProtocolText[i]) return static_cast<Protocol>(i);
  }
  return std::nullopt;
}

const char *picture_error_name(PictureError error) {
  switch (error) {
    case PictureError::LoadError: return "LoadError";
    case PictureError::InvalidPathError: return "InvalidPathError";
    case PictureError::None: break;
  }
  // None falls out of the switch to here, and so does any value not listed.
  return "None";
}

std::pair<int, int> Picture::size() const {
  // These are two separate engine calls, and each slot is checked.
  return {UI_ENGINE(pfnPIC_Width)(handle), UI_ENGINE(pfnPIC_Height)(handle)};
}

Ref::~Ref() {
  // A moved-from Ref has a null owner, so only the last holder clears the flag.
  if (owner_ != nullptr) owner_->net_text_borrowed = false;
}

UiEngine &UiEngine::get() {
  // A function-local static is built on the first call and shared by every caller in the library.
  static UiEngine engine;
  return engine;
}

void UiEngine::bind(const ui_enginefuncs_s &new_funcs, ui_globalvars_s *new_globals) {
  funcs = new_funcs;
  // A new main table drops any earlier extended and network tables; until bind_ext runs, every
  // UI_EXT and UI_NET use is a fatal stop.
  ext = ui_extendedfuncs_s{};
  net = nullptr;
  net_text_borrowed = false;
  globals_ = new_globals;
}

void UiEngine::bind_ext(const ui_extendedfuncs_s &new_ext) {
  ext = new_ext;
  net = new_ext.pNetAPI;
  // The network table comes from the extension table, so a null pNetAPI makes every UI_NET call a
  // fatal stop.
  net_text_borrowed = false;
}

void UiEngine::unbind() {
  funcs = ui_enginefuncs_s{};
  ext = ui_extendedfuncs_s{};
  net = nullptr;
  net_text_borrowed = false;
  globals_ = nullptr;
}

const ui_globalvars_s &UiEngine::globals() const {
  // This is fatal before bind and after unbind.
  if (globals_ == nullptr) MENU_FATAL("ui_globalvars_s pointer is null");
  return *globals_;
}

// The text is passed as an argument, not as the format, so a '%' in it prints literally.
void UiEngine::con_print(const char *text) const { UI_ENGINE(Con_Printf)("%s", text); }

void UiEngine::client_cmd(bool execute_now, const char *text) const {
  UI_ENGINE(pfnClientCmd)(execute_now ? 1 : 0, text);
}

float UiEngine::get_cvar_float(const char *name) const { return UI_ENGINE(pfnGetCvarFloat)(name); }

// The value truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
int32_t UiEngine::get_cvar_int(const char *name) const { return Q_TruncateToInt(get_cvar_float(name)); }

std::string UiEngine::get_cvar_string(const char *name) const {
  const char *value = UI_ENGINE(pfnGetCvarString)(name);
  // A null answer becomes an empty string, so a missing cvar and an empty value look alike.
  return value ? std::string(value) : std::string();
}

void UiEngine::set_cvar_string(const char *name, const char *value) const { UI_ENGINE(pfnCvarSetString)(name, value); }

void UiEngine::set_cvar_float(const char *name, float value) const { UI_ENGINE(pfnCvarSetValue)(name, value); }

void UiEngine::register_variable(const char *name, const char *value, int flags) const {
  UI_ENGINE(pfnRegisterVariable)(name, value, flags);
}

bool UiEngine::add_command(const char *name, void (*handler)()) const {
  return UI_ENGINE(pfnAddCommand)(name, handler) != 0;
}

void UiEngine::play_sound(const char *path) const { UI_ENGINE(pfnPlayLocalSound)(path); }

int UiEngine::random_int(int low, int high) const { return UI_ENGINE(pfnRandomLong)(low, high); }

const uint8_t *UiEngine::load_file_raw(const char *path, int &length) const {
  // Zeroed first so that the caller sees 0 if the engine never writes the length.
  length = 0;
  const uint8_t *data = UI_ENGINE(COM_LoadFile)(path, &length);
  // A negative length is clamped to 0, but the data pointer is still returned and must still go to
  // free_file_raw.
  if (data == nullptr || length < 0) length = 0;
  return data;
}

void UiEngine::free_file_raw(const void *data) const { UI_ENGINE(COM_FreeFile)(const_cast<void *>(data)); }

std::vector<std::string> UiEngine::files_list(const char *pattern, bool gamedir_only) const {
  int count = 0;
  char **names = UI_ENGINE(pfnGetFilesList)(pattern, &count, gamedir_only ? 1 : 0);
  std::vector<std::string> out;
  // A null list or a count of zero or less gives an empty vector; null entries are skipped below,
  // so the result can be shorter than count.
  if (names == nullptr || count <= 0) return out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    if (names[i] != nullptr) out.emplace_back(names[i]);
  }
  return out;
}

bool UiEngine::file_exists(const char *path) const { return UI_ENGINE(pfnFileExists)(path, 0) != 0; }

bool UiEngine::get_save_comment(const char *path, char (&record)[256]) const {
  // Bytes the engine does not write stay zero, so any shorter text it writes is terminated.
  std::memset(record, 0, sizeof record);
  return UI_ENGINE(pfnGetSaveComment)(path, record) != 0;
}

PictureResult UiEngine::pic_load(const char *name, const uint8_t *data, int length) const {
  PictureResult result;
  // A picture made from memory needs a name the file system cannot mistake for a file.
  if (name == nullptr || name[0] != '#') {
    result.error = PictureError::InvalidPathError;
    // For example, "gfx/logo" returns here without any engine call, while "#preview" goes on to
    // the engine.
    return result;
  }
  result.picture.handle = UI_ENGINE(pfnPIC_Load)(name, data, length, 0);
  // A handle of 0 is the engine's failure answer.
  if (result.picture.handle == 0) result.error = PictureError::LoadError;
  return result;
}

PictureResult UiEngine::pic_load_file(const char *path, int flags) const {
  PictureResult result;
  // A '#' name is a picture made from memory, never a file.
  if (path == nullptr || path[0] == '\0' || path[0] == '#') {
    // An empty path is rejected here as well.
    result.error = PictureError::InvalidPathError;
    return result;
  }
  // Null data with length 0 asks the engine to read the path from the file system; the flags are
  // passed through unchanged.
  result.picture.handle = UI_ENGINE(pfnPIC_Load)(path, nullptr, 0, flags);
  if (result.picture.handle == 0) result.error = PictureError::LoadError;
  return result;
}

void UiEngine::pic_free(const char *name) const { UI_ENGINE(pfnPIC_Free)(name); }

void UiEngine::pic_set(Picture picture, int r, int g, int b, int a) const {
  UI_ENGINE(pfnPIC_Set)(picture.handle, r, g, b, a);
}

void UiEngine::pic_draw(const PixelRect &rect, const PixelRect *source) const {
  // The slot is checked once, before the branch, so both paths use the same pointer.
  const auto draw = UI_ENGINE(pfnPIC_Draw);
  if (source != nullptr) {
    // The converted rectangle lives on the stack only for the duration of the draw call.
    const wrect_s wrect = to_wrect(*source);
    draw(rect.x, rect.y, rect.width, rect.height, &wrect);
  } else {
    draw(rect.x, rect.y, rect.width, rect.height, nullptr);
  }
}

void UiEngine::pic_draw_trans(const PixelRect &rect, const PixelRect *source) const {
  const auto draw = UI_ENGINE(pfnPIC_DrawTrans);
  if (source != nullptr) {
    const wrect_s wrect = to_wrect(*source);
    draw(rect.x, rect.y, rect.width, rect.height, &wrect);
  } else {
    draw(rect.x, rect.y, rect.width, rect.height, nullptr);
  }
}

void UiEngine::fill_rgba(int x, int y, int width, int height, int r, int g, int b, int a) const {
  UI_ENGINE(pfnFillRGBA)(x, y, width, height, r, g, b, a);
}

// Asks for the version 2 record.
const ui_gameinfo2_s *UiEngine::get_game_info_2() const { return UI_EXT(pfnGetGameInfo)(2); }

const ui_gameinfo2_s *UiEngine::mod_info(int index) const {
  // A negative index returns null without any engine call.
  if (index < 0) return nullptr;
  return UI_EXT(pfnGetModInfo)(2, index);
}

bool UiEngine::get_renderer(unsigned index, char *short_name, char *long_name) const {
  // Each buffer's size is passed as 256, or 0 for a null buffer, so the caller must supply 256
  // bytes for every name it wants.
  return UI_EXT(pfnGetRenderers)(index, short_name, short_name ? 256 : 0, long_name, long_name ? 256 : 0) != 0;
}

std::string UiEngine::get_game_dir() const {
  char buffer[1024] = {};
  UI_ENGINE(pfnGetGameDir)(buffer);
  // The last byte is forced to zero in case the engine fills all 1024 bytes without a terminator.
  buffer[sizeof buffer - 1] = '\0';
  return buffer;
}

bool UiEngine::client_is_active() const {
  // A running background map, where cl_background is nonzero, counts as inactive; the cvar is read
  // only while the client is in game.
  return UI_ENGINE(pfnClientInGame)() != 0 && get_cvar_float("cl_background") == 0.0f;
}

double UiEngine::system_time_f64() const { return UI_EXT(pfnDoubleTime)(); }

void UiEngine::client_join(NetAddress address, Protocol protocol) {
  // The current protocol uses the engine's own join; any other protocol becomes a console line
  // such as "connect <address> legacy".
  if (protocol == Protocol::Current) {
    UI_ENGINE(pfnClientJoin)(address);
    return;
  }
  const auto client_cmd = UI_ENGINE(pfnClientCmd);
  // The Ref must outlive the formatting below, because its text points into the engine's buffer;
  // the borrow ends when the function returns.
  const Ref text = addr_to_string_ref(address);
  const CStrTemp command = CStrTemp::format("connect %s %s", text.text().c_str(), protocol_text(protocol));
  client_cmd(0, command.c_str());
}

std::optional<NetAddress> UiEngine::string_to_addr(const char *text) const {
  NetAddress address{};
  // Copied because StringToAdr takes a non-const pointer; a null text is parsed as the empty
  // string.
  const CStrTemp copy = CStrTemp::from(text ? text : "");
  if (UI_NET(StringToAdr)(const_cast<char *>(copy.c_str()), &address) == 0) return std::nullopt;
  return address;
}

Ref UiEngine::addr_to_string_ref(NetAddress address) {
  const auto adr_to_string = UI_NET(AdrToString);
  // A second borrow while one is alive is fatal, since the new call would reuse the engine's
  // static text that the first Ref still points to.
  if (net_text_borrowed) MENU_FATAL("already borrowed");
  const char *text = adr_to_string(&address);
  if (text == nullptr) MENU_FATAL("pointer is null");
  // The flag is set only after the engine's answer has passed the null check.
  net_text_borrowed = true;
  return Ref(text, this);
}

std::string UiEngine::addr_to_string(NetAddress address) {
  const Ref text = addr_to_string_ref(address);
  // The text is copied out before the Ref's destructor releases the borrow.
  return text.text().to_owned();
}

bool UiEngine::compare_addr(NetAddress a, NetAddress b) const { return UI_NET(CompareAdr)(&a, &b) != 0; }

bool UiEngine::keynum_to_str_buffer(int key, char *buffer, size_t size) const {
  const char *name = UI_ENGINE(pfnKeynumToString)(key);
  if (name == nullptr) MENU_FATAL("pfnKeynumToString answered a null key name");
  const size_t length = std::strlen(name);
  // The buffer needs length + 1 bytes: "ENTER" fits in 6, but with size 5 the call returns false
  // and the buffer is left untouched.
  if (size == 0 || length >= size) return false;
  std::memcpy(buffer, name, length + 1);
  return true;
}

std::optional<std::string> UiEngine::key_get_binding(int key) const {
  const char *binding = UI_ENGINE(pfnKeyGetBinding)(key);
  // Null means the key has no binding; an empty binding is still returned as a value.
  if (binding == nullptr) return std::nullopt;
  return std::string(binding);
}

void UiEngine::key_clear_states() const { UI_ENGINE(pfnKeyClearStates)(); }
void UiEngine::set_key_dest(int dest) const { UI_ENGINE(pfnSetKeyDest)(dest); }
void UiEngine::clear_scene() const { UI_ENGINE(pfnClearScene)(); }
void UiEngine::render_scene(const ref_viewpass_s &pass) const { UI_ENGINE(pfnRenderScene)(&pass); }

void UiEngine::process_image(Picture picture, float gamma, int top, int bottom) const {
  UI_ENGINE(pfnProcessImage)(picture.handle, gamma, top, bottom);
}

bool UiEngine::create_maps_list(bool refresh) const { return UI_ENGINE(pfnCreateMapsList)(refresh ? 1 : 0) != 0; }

bool UiEngine::create_visible_entity_raw(int type, cl_entity_s *entity) const {
  return UI_ENGINE(CL_CreateVisibleEntity)(type, entity) != 0;
}

cl_entity_s *UiEngine::get_player_model_raw() const { return UI_ENGINE(pfnGetPlayerModel)(); }
void UiEngine::set_model(cl_entity_s *entity, const char *path) const { UI_ENGINE(pfnSetModel)(entity, path); }
const char *UiEngine::get_mode_string(int mode) const { return UI_ENGINE(pfnGetModeString)(mode); }
const char *UiEngine::get_clipboard_data() const { return UI_ENGINE(pfnGetClipboardData)(); }
void UiEngine::stop_background_track() const { UI_ENGINE(pfnPlayBackgroundTrack)(nullptr, nullptr); }

std::vector<std::string> UiEngine::video_modes(int first) const {
  std::vector<std::string> modes;
  const auto get_mode = UI_ENGINE(pfnGetModeString);
  // There is no upper bound: the loop ends only at the first null answer.
  for (int i = first;; ++i) {
    const char *mode = get_mode(i);
    if (mode == nullptr) break;
    modes.push_back(CStrThin(mode).display());
  }
  return modes;
}

}  // namespace menu
