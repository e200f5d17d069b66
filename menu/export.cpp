// The two exports and the entries behind every slot of the two tables. Entries that
// change the menu state run inside the state's guard.
#include "menu/export.h"

#include <string>

#include "menu/engine/fatal.h"
#include "menu/engine/ui_engine.h"
#include "menu/ui/dll.h"
#include "menu/ui/logger.h"
#include "menu/ui/ui.h"

namespace {

using menu::Dll;
using menu::ui::Ui;

constexpr const char *kTarget = "qorv3d_ui::export";

// Runs f on the state inside the exclusive guard; before init there is nothing to run on.
template <typename F>
void with_ui(F &&f) {
  // The exclusive guard is taken even before init; when there is no state, f is simply not called.
  Dll::get().exclusive([&] {
    if (Ui *ui = Dll::get().ui()) f(*ui);
  });
}

// Collects every null name, so one fatal message lists all of them, for example "null text from
// the engine: name, command".
void need_texts(std::initializer_list<std::pair<const char *, const void *>> texts) {
  std::string null_names;
  for (const auto &[name, text] : texts) {
    if (text != nullptr) continue;
    if (!null_names.empty()) null_names += ", ";
    null_names += name;
  }
  if (!null_names.empty()) MENU_FATAL("null text from the engine: " + null_names);
}

int vid_init() {
  with_ui([](Ui &ui) { ui.vid_init(); });
  // Returns 1 whether or not any state exists.
  return 1;
}

void init() { Dll::get().init(); }

void shutdown() { Dll::get().shutdown(); }

void redraw(float) {
  with_ui([](Ui &ui) { ui.redraw(); });
}

void key_event(int key, int down) {
  with_ui([&](Ui &ui) { ui.key_event(key, down != 0); });
}

void mouse_move(int x, int y) {
  with_ui([&](Ui &ui) { ui.mouse_move(x, y); });
}

void set_active_menu(int active) {
  // Key states are cleared outside the guard, even before init.
  menu::UiEngine::get().key_clear_states();
  with_ui([&](Ui &ui) { ui.set_active_menu(active != 0); });
}

void add_server_to_list(netadr_s address, const char *info) {
  // The text is checked before the guard, so a null info is fatal whether or not any state exists.
  need_texts({{"info", info}});
  with_ui([&](Ui &ui) { ui.add_server_to_list(address, info); });
}

void get_cursor_pos(int *x, int *y) {
  // Null pointers are allowed; the answer is always 0, 0.
  if (x != nullptr) *x = 0;
  if (y != nullptr) *y = 0;
}

void set_cursor_pos(int, int) {}
void show_cursor(int) {}
void char_event(int) {}
int mouse_in_rect() { return 0; }

int is_visible() {
  // Only reads the state, so a shared guard is enough.
  return Dll::get().shared([] {
    const Ui *ui = Dll::get().ui();
    return ui != nullptr && ui->active() ? 1 : 0;
  });
}

int credits_active() { return 0; }
void final_credits() {}

void add_touch_button_to_list(const char *name, const char *texture, const char *command, const unsigned char *colour,
                              int flags) {
  need_texts({{"name", name}, {"texture", texture}, {"command", command}, {"colour", colour}});
  with_ui([&](Ui &ui) {
    // Reads exactly four bytes of colour, so the engine must pass at least four.
    const uint8_t bytes[4] = {colour[0], colour[1], colour[2], colour[3]};
    ui.add_touch_button_to_list(name, texture, command, bytes, flags);
  });
}

void reset_ping() {
  with_ui([](Ui &ui) { ui.reset_ping(); });
}

void show_connection_warning() {}
void show_update_dialog(int) {}
void show_message_box(const char *text) { need_texts({{"text", text}}); }
void connection_progress_disconnect() {}
void connection_progress_download(const char *file_name, const char *server_name, int, int, const char *comment) {
  need_texts({{"file_name", file_name}, {"server_name", server_name}, {"comment", comment}});
}
void connection_process_download_end() {}
void connection_progress_precache() {}
void connection_progress_connect(const char *server) { need_texts({{"server", server}}); }
void connection_progress_change_level() {}
void connection_progress_parse_server_info(const char *server) { need_texts({{"server", server}}); }

}  // namespace

extern "C" int GetMenuAPI(MenuFunctions *out, const ui_enginefuncs_s *engine, ui_globalvars_s *globals) {
  // Any null pointer returns 0 before anything is bound or written.
  if (out == nullptr || engine == nullptr || globals == nullptr) return 0;
  menu::UiEngine::get().bind(*engine, globals);
  *out = MenuFunctions{vid_init,       init,           shutdown,        redraw,
                       key_event,      mouse_move,     set_active_menu, add_server_to_list,
                       get_cursor_pos, set_cursor_pos, show_cursor,     char_event,
                       mouse_in_rect,  is_visible,     credits_active,  final_credits};
  return 1;
}

extern "C" int GetExtAPI(int version, MenuExtendedFunctions *out, const ui_extendedfuncs_s *ext) {
  // The version is checked before the pointers, so a wrong version is logged even when the
  // pointers are null.
  if (version != 1) {
    LOG_ERROR(kTarget, "GetExtAPI: unsupported version (engine %d, menu %d)", version, 1);
    return 0;
  }
  if (out == nullptr || ext == nullptr) return 0;
  // This must follow GetMenuAPI, because bind clears the extended table again.
  menu::UiEngine::get().bind_ext(*ext);
  *out = MenuExtendedFunctions{add_touch_button_to_list,
                               reset_ping,
                               show_connection_warning,
                               show_update_dialog,
                               show_message_box,
                               connection_progress_disconnect,
                               connection_progress_download,
                               connection_process_download_end,
                               connection_progress_precache,
                               connection_progress_connect,
                               connection_progress_change_level,
                               connection_progress_parse_server_info};
  return 1;
}
