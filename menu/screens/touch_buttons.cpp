/*
 * Runs the touch buttons screen as a four-state machine. MenuList and ButtonList move focus
 * between the Back/Reset list and the list of button names. RemoveQuestion and ButtonPopup draw a
 * yes/no question or a Cancel/Remove popup over both lists. load_list empties buttons and
 * button_list and sends "touch_list"; each button then arrives through add_touch_button_to_list,
 * which appends to both in the same order. chosen holds the row that the question or popup acts
 * on, so it is set before either state is entered.
 */
#include "menu/screens/touch_buttons.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "menu/engine/cstr.h"
#include "menu/engine/escape.h"
#include "menu/engine/ui_engine.h"
#include "menu/term/kit/layout.h"
#include "menu/ui/logger.h"
#include "menu/ui/strings.h"
#include "menu/ui/ui.h"
#include "menu/ui/utils.h"

namespace menu::screens {

using ui::Control;
using ui::Key;
using widgets::SelectResult;

namespace {

constexpr const char *kTarget = "menu::menu::config::touch_buttons";
constexpr const char *kBack = "Back";
constexpr const char *kReset = "Reset";
constexpr const char *kCancel = "Cancel";
constexpr const char *kRemove = "Remove";

// Clears the selection and scrolls back to the top, so the list that loses focus shows no
// highlight.
void unselect(widgets::List &list) {
  list.state.select(std::nullopt);
  list.state.view.offset = 0;
}

}  // namespace

TouchButtonsConfig::TouchButtonsConfig()
    : button_popup("Button", std::array<const char *, 2>{kCancel, kRemove}),
      remove_question(widgets::ConfirmPopup::with_title("Y/N", "Do you want to remove button?")) {
  menu_list = widgets::List::new_first(std::array<const char *, 2>{kBack, kReset});
  // These keys also work while the button list has focus, through match_binding in the ButtonList
  // state.
  menu_list.set_bindings({{Key::ch('r'), kReset}, {Key::ch('b'), kBack}});
}

// Both containers are emptied before the engine is asked, so a reload replaces rows instead of
// adding copies of them.
void TouchButtonsConfig::load_list() {
  buttons.clear();
  button_list.clear();
  unselect(button_list);
  UiEngine::get().client_cmd(false, "touch_list");
}

void TouchButtonsConfig::add_touch_button_to_list(const char *name, const char *texture, const char *command,
                                                  const uint8_t colour[4], int flags) {
  // Each C string is turned into a std::string; the colour is copied as exactly four bytes.
  touch_buttons::Button button{
      CStrThin(name).display(), CStrThin(texture).display(), CStrThin(command).display(), {}, flags};
  std::memcpy(button.colour, colour, 4);
  // The row label is the button name. list_exec and remove_chosen find a button again by that
  // name.
  button_list.push(button.name);
  buttons.push_back(std::move(button));
}

Control TouchButtonsConfig::menu_exec(size_t index) {
  if (index >= menu_list.items.size()) return Control::None;
  const std::string &label = menu_list.items[index];
  // Reset removes every button, loads the engine's defaults, then reloads the list so the rows
  // show the new set.
  if (label == kReset) {
    const UiEngine &engine = UiEngine::get();
    engine.client_cmd(false, "touch_removeall");
    engine.client_cmd(false, "touch_loaddefaults");
    load_list();
    return Control::None;
  }
  if (label == kBack) return Control::Back;
  LOG_WARN(kTarget, "%s is not implemented yet", label.c_str());
  return Control::None;
}

Control TouchButtonsConfig::list_exec(size_t index) {
  if (index >= button_list.items.size()) return Control::None;
  const std::string &row = button_list.items[index];
  // The first button with that name is taken; for now it is only logged.
  const auto found = std::find_if(buttons.begin(), buttons.end(), [&](const auto &b) { return b.name == row; });
  if (found != buttons.end()) LOG_WARN(kTarget, "button %s is not implemented yet", found->name.c_str());
  return Control::None;
}

void TouchButtonsConfig::remove_chosen() {
  // Precondition: chosen is below button_list.items.size(), which the Confirm branch of key_event
  // checks before calling.
  const std::string &name = button_list.items[chosen];
  // The name is sent quoted as one command argument, so spaces in it cannot split it. quoted()
  // gives nothing for a name holding a control character, and then no command is sent.
  const std::optional<std::string> quoted = escape_command(name).quoted();
  if (!quoted) {
    LOG_WARN(kTarget, "button %s holds a control character and cannot be removed", log::debug_text(name).c_str());
    return;
  }
  const std::string text = "touch_removebutton " + *quoted;
  UiEngine::get().client_cmd(false, text.c_str());
  UiEngine::get().play_sound("common/launch_select2.wav");
  // The list is rebuilt from the engine instead of having one row erased here, so the rows match
  // what the engine still holds.
  load_list();
}

void TouchButtonsConfig::draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &) {
  const kit::Rect inner = ui::utils::main_block("Touch buttons settings", area, buffer);
  std::optional<std::string> hint;
  // Only the two list states show a hint. In MenuList the hint depends on the selected row; in the
  // popup states there is none.
  if (state == ButtonList) {
    hint = "Open menu to change button settings.";
  } else if (state == MenuList) {
    if (const auto selected = menu_list.state.selected(); selected && *selected < menu_list.items.size()) {
      const std::string &label = menu_list.items[*selected];
      if (label == kReset) hint = std::string(Strings::get("Reset all buttons to default values."));
      if (label == kBack) hint = std::string(Strings::get("Go back to the settings menu."));
    }
  }
  // Clamped to fit uint16_t: for example, 2 menu rows plus 70000 buttons gives 65535.
  const auto rows = static_cast<uint16_t>(std::min<size_t>(menu_list.items.size() + button_list.items.size(), 65535));
  const kit::Rect rest =
      ui::utils::render_hint(inner, buffer, rows, hint ? std::optional<std::string_view>(*hint) : std::nullopt);
  // The menu part is exactly as tall as its rows (2), and the button list gets all the rest.
  const auto parts = kit::Layout::vertical({kit::Constraint::length(static_cast<uint32_t>(menu_list.items.size())),
                                            kit::Constraint::percentage(100)})
                         .split(rest);
  menu_list.render(parts[0], buffer);
  button_list.render(parts[1], buffer);
  // The overlays are drawn last and over the whole area, so they cover both lists.
  if (state == RemoveQuestion) remove_question.render(area, buffer);
  if (state == ButtonPopup) button_popup.render(area, buffer);
}

Control TouchButtonsConfig::key_event(ui::Ui &ui, const ui::KeyEvent &event) {
  const UiEngine &engine = UiEngine::get();
  switch (state) {
    case MenuList: {
      const SelectResult result = menu_list.key_event(ui.backend(), event);
      if (result.code == SelectResult::Back) return Control::Back;
      if (result.code == SelectResult::Chosen) return menu_exec(result.index);
      // Moving down past the last menu row moves focus to the first button, or to no row when
      // there are no buttons.
      if (result.code == SelectResult::AtBottom) {
        unselect(menu_list);
        button_list.state.select(button_list.items.empty() ? std::nullopt : std::optional<size_t>(0));
        button_list.state.view.offset = 0;
        state = ButtonList;
        engine.play_sound("common/launch_dnmenu1.wav");
      }
      return Control::None;
    }
    case ButtonList: {
      // Bindings are checked before any other key, so 'r' and 'b' reach the menu actions from
      // here; 'd' is not bound and falls through to delete.
      if (const auto item = menu_list.match_binding(event.key)) return menu_exec(*item);
      if (event.key.tag == Key::Delete || event.key.is_char('d')) {
        // A remove is offered only when a valid row is selected; its index is kept in chosen for
        // the question.
        if (const auto selected = button_list.state.selected(); selected && *selected < button_list.items.size()) {
          chosen = *selected;
          state = RemoveQuestion;
          engine.play_sound("common/launch_select2.wav");
        }
        return Control::None;
      }
      const SelectResult result = button_list.key_event(ui.backend(), event);
      switch (result.code) {
        case SelectResult::Back: return Control::Back;
        // Moving up past the first button selects the last menu row (Reset, index 1) and hands
        // focus back.
        case SelectResult::AtTop:
          menu_list.state.select(menu_list.items.size() - 1);
          unselect(button_list);
          state = MenuList;
          engine.play_sound("common/launch_upmenu1.wav");
          return Control::None;
        case SelectResult::Chosen: return list_exec(result.index);
        case SelectResult::ChosenAlt:
          // The row is stored now, so choosing Remove in the popup asks about this same button.
          chosen = result.index;
          state = ButtonPopup;
          engine.play_sound("common/launch_select2.wav");
          return Control::None;
        default: return Control::None;
      }
    }
    case RemoveQuestion:
      switch (remove_question.key_event(ui.screen(), event)) {
        case widgets::ConfirmResult::None: break;
        case widgets::ConfirmResult::Cancel:
          // Cancel leaves the question for the menu list.
          state = MenuList;
          engine.play_sound("common/launch_select1.wav");
          break;
        case widgets::ConfirmResult::Confirm:
          state = ButtonList;
          // chosen is checked against the current rows before removing, because remove_chosen
          // indexes them without a check.
          if (chosen < button_list.items.size()) remove_chosen();
          break;
      }
      return Control::None;
    case ButtonPopup: {
      const SelectResult result = button_popup.key_event(ui.backend(), event);
      // A choice counts only when its index names a popup row.
      const bool chose = result.code == SelectResult::Chosen && result.index < button_popup.list.items.size();
      if (result.code == SelectResult::Back || (chose && button_popup.list.items[result.index] == kCancel)) {
        state = MenuList;
        engine.play_sound("common/launch_deny2.wav");
      } else if (chose && button_popup.list.items[result.index] == kRemove) {
        state = RemoveQuestion;
        engine.play_sound("common/launch_select2.wav");
      }
      return Control::None;
    }
  }
  return Control::None;
}

bool TouchButtonsConfig::mouse_event(ui::Ui &ui) {
  switch (state) {
    case MenuList:
    case ButtonList:
      // menu_list is tried first. A pointer over either list moves focus there and clears the
      // other list's selection, the same as the AtTop/AtBottom key moves.
      if (menu_list.select_at_pointer(ui.backend())) {
        unselect(button_list);
        state = MenuList;
        return true;
      }
      if (button_list.select_at_pointer(ui.backend())) {
        unselect(menu_list);
        state = ButtonList;
        return true;
      }
      return false;
    case RemoveQuestion: {
      const ui::Screen screen = ui.screen();
      // The question takes the pointer's cell to focus one of its answers.
      return remove_question.focus_at(screen.cursor_col, screen.cursor_row);
    }
    // The popup handles only pointer selection; confirming a row still goes through key_event.
    case ButtonPopup: return button_popup.list.select_at_pointer(ui.backend());
  }
  return false;
}

}  // namespace menu::screens
