// UiEngine: every call of the menu into the engine goes through here. It keeps the
// engine's tables as GetMenuAPI and GetExtAPI hand them over and stops the library
// when a slot the menu needs is missing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/menu_api.h"
#include "menu/engine/cstr.h"
#include "menu/engine/fatal.h"

namespace menu {

using NetAddress = netadr_s;

// Server protocols; the text is the display form.
enum class Protocol : uint8_t { Td = 0, P48 = 1, Legacy = 2, P49 = 3, Current = 4 };
const char *protocol_text(Protocol protocol);
std::optional<Protocol> protocol_from_text(std::string_view text);

// A menu rectangle in pixels.
struct PixelRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

enum class PictureError { None, LoadError, InvalidPathError };
const char *picture_error_name(PictureError error);

// An engine picture handle.
struct Picture {
  HIMAGE handle = 0;
  // Asks the engine for the width and height.
  std::pair<int, int> size() const;
};

struct PictureResult {
  Picture picture;
  PictureError error = PictureError::None;
  bool ok() const { return error == PictureError::None; }
};

namespace detail {
template <typename F>
F need_slot(F slot, const char *name, const char *file, int line) {
  if (slot == nullptr) {
    std::string message(name);
    message += " is null";
    fatal_stop(message, file, line);
  }
  return slot;
}
}  // namespace detail

class UiEngine;

// Guard over the engine's static address text; only one may be alive at a time.
class Ref {
 public:
  Ref(const Ref &) = delete;
  Ref &operator=(const Ref &) = delete;
  Ref(Ref &&other) noexcept : text_(other.text_), owner_(other.owner_) { other.owner_ = nullptr; }
  ~Ref();
  CStrThin text() const { return CStrThin(text_); }

 private:
  friend class UiEngine;
  Ref(const char *text, UiEngine *owner) : text_(text), owner_(owner) {}
  const char *text_;
  UiEngine *owner_;
};

class UiEngine {
 public:
  static UiEngine &get();

  // Binding (GetMenuAPI, GetExtAPI).
  void bind(const ui_enginefuncs_s &funcs, ui_globalvars_s *globals);
  void bind_ext(const ui_extendedfuncs_s &ext);
  void unbind();

  ui_enginefuncs_s funcs{};
  ui_extendedfuncs_s ext{};
  net_api_s *net = nullptr;
  bool net_text_borrowed = false;

  // The globals record, read live.
  const ui_globalvars_s &globals() const;

  // Console.
  void con_print(const char *text) const;
  void client_cmd(bool execute_now, const char *text) const;
  float get_cvar_float(const char *name) const;
  // The number truncated to an integer: saturating, not a number is 0.
  int32_t get_cvar_int(const char *name) const;
  std::string get_cvar_string(const char *name) const;
  void set_cvar_string(const char *name, const char *value) const;
  void set_cvar_float(const char *name, float value) const;
  void register_variable(const char *name, const char *value, int flags) const;
  bool add_command(const char *name, void (*handler)()) const;  // false = AddCmdError
  void play_sound(const char *path) const;
  int random_int(int low, int high) const;

  // Files.
  const uint8_t *load_file_raw(const char *path, int &length) const;  // null = LoadFileError
  void free_file_raw(const void *data) const;
  // The names matching the pattern, copied out of the engine's answer as bytes.
  std::vector<std::string> files_list(const char *pattern, bool gamedir_only) const;
  bool file_exists(const char *path) const;
  // The engine's 256-byte comment record of a save, into a buffer zeroed first.
  bool get_save_comment(const char *path, char (&record)[256]) const;

  // Pictures.
  PictureResult pic_load(const char *name, const uint8_t *data, int length) const;
  // A picture of a game file; the flags are the engine's.
  PictureResult pic_load_file(const char *path, int flags) const;
  void pic_free(const char *name) const;
  void pic_set(Picture picture, int r, int g, int b, int a) const;
  void pic_draw(const PixelRect &rect, const PixelRect *source) const;
  void pic_draw_trans(const PixelRect &rect, const PixelRect *source) const;
  void fill_rgba(int x, int y, int width, int height, int r, int g, int b, int a) const;

  // Games.
  const ui_gameinfo2_s *get_game_info_2() const;
  const ui_gameinfo2_s *mod_info(int index) const;
  bool get_renderer(unsigned index, char *short_name, char *long_name) const;  // 256-byte buffers
  std::string get_game_dir() const;
  bool client_is_active() const;
  double system_time_f64() const;

  // Network.
  void client_join(NetAddress address, Protocol protocol);
  std::optional<NetAddress> string_to_addr(const char *text) const;
  Ref addr_to_string_ref(NetAddress address);
  std::string addr_to_string(NetAddress address);
  bool compare_addr(NetAddress a, NetAddress b) const;

  // Keys.
  bool keynum_to_str_buffer(int key, char *buffer, size_t size) const;
  std::optional<std::string> key_get_binding(int key) const;
  void key_clear_states() const;
  void set_key_dest(int dest) const;

  // Preview scene and assorted single slots.
  void clear_scene() const;
  void render_scene(const ref_viewpass_s &pass) const;
  void process_image(Picture picture, float gamma, int top, int bottom) const;
  bool create_maps_list(bool refresh) const;
  bool create_visible_entity_raw(int type, cl_entity_s *entity) const;
  cl_entity_s *get_player_model_raw() const;
  void set_model(cl_entity_s *entity, const char *path) const;
  const char *get_mode_string(int mode) const;
  const char *get_clipboard_data() const;
  void stop_background_track() const;
  // Video modes from the first index on, until the engine answers null.
  std::vector<std::string> video_modes(int first) const;

 private:
  friend class Ref;
  ui_globalvars_s *globals_ = nullptr;
};

}  // namespace menu

// A slot of the engine tables, checked: a null slot is a fatal stop naming it.
#define UI_ENGINE(slot) \
  (::menu::detail::need_slot(::menu::UiEngine::get().funcs.slot, "ui_enginefuncs_s." #slot, __FILE__, __LINE__))
#define UI_EXT(slot) \
  (::menu::detail::need_slot(::menu::UiEngine::get().ext.slot, "ui_extendedfuncs_s." #slot, __FILE__, __LINE__))
#define UI_NET(slot)                                                                                                  \
  (::menu::detail::need_slot(                                                                                         \
      ::menu::detail::need_slot(::menu::UiEngine::get().net, "ui_extendedfuncs_s.pNetAPI", __FILE__, __LINE__)->slot, \
      "net_api." #slot, __FILE__, __LINE__))
