/*
 * Builds the settings hub from one table of areas. Each area gives its label, an optional hotkey,
 * a hint text and the function that makes its screen. The list, its key bindings, the hint under
 * it and the action taken on a choice all look the area up by its label. Choosing an area returns
 * a control that opens a new screen of that area, and the entry with no screen function goes back.
 */
#include "menu/screens/config_menu.h"

#include <memory>

#include "menu/engine/ui_engine.h"
#include "menu/screens/controls.h"
#include "menu/screens/factories.h"
#include "menu/screens/gamepad_config.h"
#include "menu/screens/mouse_config.h"
#include "menu/screens/multiplayer_config.h"
#include "menu/screens/network_config.h"
#include "menu/screens/simple_settings.h"
#include "menu/screens/touch_buttons.h"
#include "menu/screens/video_config.h"
#include "menu/ui/strings.h"
#include "menu/ui/ui.h"
#include "menu/ui/utils.h"

namespace menu::screens {

using ui::Control;
using ui::Key;
using widgets::SelectResult;

namespace {

struct Area {
  const char *label;
  char hotkey;  // 0: none
  const char *hint;
  std::unique_ptr<ui::Menu> (*open)();  // null: back
};

// Instantiated once per screen type, so each area can hold a plain function pointer that builds a
// new screen every time it is chosen.
template <typename Screen>
std::unique_ptr<ui::Menu> open() {
  return std::make_unique<Screen>();
}

const Area kAreas[] = {
    {"Keyboard", 'e', "Change keyboard settings.", open<Controls>},
    {"Mouse", 'm', "Change mouse settings.", open<MouseConfig>},
    {"Gamepad", 'p', "Change gamepad settings.", open<GamepadConfig>},
    {"Game", 'g', "Change game settings.", open<GameConfig>},
    {"Multiplayer", 0, "Change multiplayer settings.", open<MultiplayerConfig>},
    {"Voice", 0, "Change voice settings.", open<VoiceConfig>},
    {"Audio", 'a', "Change audio settings.", open<AudioConfig>},
    {"Video", 'v', "Change video settings.", open<VideoConfig>},
    {"Network", 'n', "Change network settings.", open<NetworkConfig>},
    {"Touch buttons", 0, "Change touch buttons.", open<TouchButtonsConfig>},
    {"Back", 'b', "Return to previous menu.", nullptr},
};

// A linear search by the untranslated label. Labels in kAreas are distinct, so the first match is
// the only one, and a label not in the table gives null.
const Area *area_of(const std::string &label) {
  for (const Area &area : kAreas) {
    if (label == area.label) return &area;
  }
  return nullptr;
}

}  // namespace

ConfigMenu::ConfigMenu() {
  // Read once here, so changing the developer level later neither adds nor removes the entry until
  // the screen is built again.
  const bool touch = UiEngine::get().get_cvar_int("developer") > 0;
  std::vector<std::pair<Key, std::string>> hotkeys;
  for (const Area &area : kAreas) {
    if (std::string_view(area.label) == "Touch buttons" && !touch) continue;
    list.push(area.label);
    // Areas with hotkey 0 (Multiplayer, Voice, Touch buttons) can be reached only by moving
    // through the list.
    if (area.hotkey != 0) hotkeys.emplace_back(Key::ch(area.hotkey), area.label);
  }
  list.set_bindings(std::move(hotkeys));
  list.state.select(0);
}

Control ConfigMenu::menu_exec(size_t index) {
  if (index >= list.items.size()) return Control::None;
  const std::string &label = list.items[index];
  const Area *area = area_of(label);
  // A missing area is handled like Back, so an unknown label leaves the screen rather than doing
  // nothing.
  if (area == nullptr || area->open == nullptr) return Control::Back;
  return Control::next(area->open());
}

void ConfigMenu::draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &) {
  const kit::Rect rect = ui::utils::centered_rect(30, 20, area);
  const kit::Rect inner = ui::utils::main_block("Settings", rect, buffer);
  std::optional<std::string> hint;
  if (const auto selected = list.state.selected(); selected && *selected < list.items.size()) {
    if (const Area *chosen = area_of(list.items[*selected])) hint = std::string(Strings::get(chosen->hint));
  }
  const auto rows = static_cast<uint16_t>(list.items.size());
  list.render(ui::utils::render_hint(inner, buffer, rows, hint ? std::optional<std::string_view>(*hint) : std::nullopt),
              buffer);
}

Control ConfigMenu::key_event(ui::Ui &ui, const ui::KeyEvent &event) {
  const SelectResult result = list.key_event(ui.backend(), event);
  if (result.code == SelectResult::Back) return Control::Back;
  if (result.code == SelectResult::Chosen) return menu_exec(result.index);
  return Control::None;
}

bool ConfigMenu::mouse_event(ui::Ui &ui) { return list.select_at_pointer(ui.backend()); }

}  // namespace menu::screens

namespace menu {

std::unique_ptr<ui::Menu> config() { return std::make_unique<screens::ConfigMenu>(); }

}  // namespace menu
