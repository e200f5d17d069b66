/*
 * Runs the developer test screen: a five-row list above a one-line input field. While input_active
 * is set, every key goes to the field; otherwise keys go to the list. Choosing "Test A" sets the
 * flag, and Confirm or Cancel in the field clears it. draw raises frames on each call, so the
 * title counts redraws until "Reset" sets it back to zero.
 */
#include "menu/screens/test_menu.h"

#include <array>
#include <string>

#include "menu/engine/ui_engine.h"
#include "menu/screens/factories.h"
#include "menu/term/kit/layout.h"
#include "menu/ui/logger.h"
#include "menu/ui/ui.h"
#include "menu/ui/utils.h"

namespace menu::screens {

using ui::Control;
using widgets::SelectResult;

namespace {

constexpr const char *kTarget = "menu::menu::test";

}  // namespace

TestMenu::TestMenu()
    : list(widgets::List::new_first(std::array<const char *, 5>{"Test A", "Test B", "Test C", "Reset", "Back"})) {}

Control TestMenu::menu_exec(size_t index) {
  // An out-of-range index does nothing instead of reading past the rows.
  if (index >= list.items.size()) return Control::None;
  const std::string &label = list.items[index];
  if (label == "Back") return Control::Back;
  if (label == "Reset") {
    frames = 0;
    return Control::None;
  }
  // Only "Test A" changes state: from here on the field takes the keys.
  if (label == "Test A") {
    input_active = true;
    UiEngine::get().play_sound("common/launch_select2.wav");
    return Control::None;
  }
  // These two rows are accepted and do nothing.
  if (label == "Test B" || label == "Test C") return Control::None;
  // Reached only by a row label not handled above, which the five labels built in the constructor
  // never give.
  LOG_WARN(kTarget, "%s is not implemented yet", label.c_str());
  return Control::None;
}

void TestMenu::draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &) {
  // Counts calls to draw, not keys or time, so a screen that is drawn twice per frame counts
  // twice.
  ++frames;
  const kit::Rect inner = ui::utils::main_block("Test (frame " + std::to_string(frames) + ")", area, buffer);
  const auto halves =
      kit::Layout::vertical({kit::Constraint::percentage(50), kit::Constraint::percentage(50)}).split(inner);
  list.render(ui::utils::main_block("Menu", halves[0], buffer), buffer);
  // The field's editing look is copied from input_active on every draw, so it follows key_event's
  // changes on the next redraw.
  input.editing = input_active;
  input.render(ui::utils::main_block("Test", halves[1], buffer), buffer);
}

Control TestMenu::key_event(ui::Ui &ui, const ui::KeyEvent &event) {
  if (input_active) {
    switch (input.key_event(event)) {
      case widgets::ConfirmResult::Cancel:
        input_active = false;
        UiEngine::get().play_sound("common/launch_deny2.wav");
        break;
      case widgets::ConfirmResult::Confirm:
        input_active = false;
        UiEngine::get().play_sound("common/launch_select2.wav");
        break;
      case widgets::ConfirmResult::None: break;
    }
    // While the field is active every key is used up here, so the list never sees one, and "Back"
    // from the list cannot leave the screen.
    return Control::None;
  }
  const SelectResult result = list.key_event(ui.backend(), event);
  if (result.code == SelectResult::Back) return Control::Back;
  if (result.code == SelectResult::Chosen) return menu_exec(result.index);
  return Control::None;
}

// The pointer is ignored while editing; the && stops before select_at_pointer, so the list's
// selection is left unchanged.
bool TestMenu::mouse_event(ui::Ui &ui) { return !input_active && list.select_at_pointer(ui.backend()); }

}  // namespace menu::screens

namespace menu {

// Factory giving the test screen as a generic menu.
std::unique_ptr<ui::Menu> test() { return std::make_unique<screens::TestMenu>(); }

}  // namespace menu
