// ChangeGame: the games installed for the engine, the running one marked, read once when
// the screen is built. Choosing another game asks first, then has the engine switch.
#pragma once

#include <cstdint>
#include <string>

#include "engine/menu_records.h"
#include "menu/ui/menu.h"
#include "menu/widgets/confirm_popup.h"
#include "menu/widgets/list.h"
#include "menu/widgets/table.h"

namespace menu::screens {

// A byte count in the largest binary unit below it: "512 B", "1.5 KiB", "1 KiB".
std::string size_text(uint64_t bytes);

struct GameInfo {
  std::string type;
  std::string folder;
  std::string title;
  std::string version;
  std::string size;
  bool current = false;  // the running game

  // Each text read within its field, invalid UTF-8 replaced.
  static GameInfo from_record(const ui_gameinfo2_s &record, const std::string &running_folder);
};

class ChangeGame : public ui::Menu {
 public:
  enum class Focus { MenuList, Table, ChangePrompt };

  // Reads the installed games.
  ChangeGame();

  void draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) override;
  ui::Control key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
  bool mouse_event(ui::Ui &ui) override;

  widgets::List back_list;
  widgets::MyTable<GameInfo> table;
  Focus focus = Focus::MenuList;
  size_t change_index = 0;
  widgets::ConfirmPopup change_confirm;

 private:
  ui::Control menu_list_key(ui::Ui &ui, const ui::KeyEvent &event);
  ui::Control table_key(ui::Ui &ui, const ui::KeyEvent &event);
  void change_prompt_key(ui::Ui &ui, const ui::KeyEvent &event);
};

}  // namespace menu::screens
