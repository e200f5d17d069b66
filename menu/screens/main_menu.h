// MainMenu: the bottom screen of the stack. One list of the game's entry points with
// single-letter hotkeys; which items show depends on whether a game runs, whether it is
// single-player and on the developer level. Starting a game asks for the difficulty
// first, disconnecting asks for confirmation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "menu/ui/menu.h"
#include "menu/widgets/confirm_popup.h"
#include "menu/widgets/list.h"
#include "menu/widgets/list_popup.h"

namespace menu::screens {

class MainMenu : public ui::Menu {
 public:
  enum class Popup { NoPopup, DifficultyPopup, DisconnectPopup };

  // Reads the running game's record and console variables; no record is a fatal stop.
  MainMenu();

  // Starts a single-player game at the difficulty, from the demo map when demo is set.
  void start_game(float skill, bool demo);

  void on_menu_hide() override { popup = Popup::NoPopup; }
  void draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) override;
  ui::Control key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
  bool mouse_event(ui::Ui &ui) override;

  widgets::List list;
  widgets::ListPopup difficulty;
  widgets::ConfirmPopup disconnect;
  std::string training_hint;
  std::string title;
  int32_t developer = -1;
  bool demo_valid = false;
  bool has_training = false;
  bool ask_difficulty = true;
  bool allow_change_game = false;
  bool start_demo = false;
  bool in_game = false;
  bool single_player = false;
  Popup popup = Popup::NoPopup;
  int game_mode = 0;  // 0 both, 1 single-player only, 2 multiplayer only

 private:
  // Rebuilds the items when the game, single-player state or developer level changed.
  void update_items();
  std::string hint_for(const std::string &item) const;
  ui::Control choose(const std::string &item);
  void open_difficulty(bool demo);
  void start_training();
  void start(float skill, const char *command, bool demo_map);
};

// A text as one word of a console command: as it is when it holds only letters, digits
// and "_-./", else quoted, so that a name from a game's files cannot end the command;
// none when it holds a control character.
std::optional<std::string> command_word(std::string_view text);

}  // namespace menu::screens
