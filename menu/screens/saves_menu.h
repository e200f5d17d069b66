// SavesMenu: the running game's saved games, newest first, with the date, time and
// comment the engine reports for each and the selected save's preview picture. In load
// mode a chosen save is loaded; in save mode the current game is saved under the chosen
// name (or as a new save). A save is deleted after a question.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "menu/engine/ui_engine.h"
#include "menu/ui/menu.h"
#include "menu/widgets/confirm_popup.h"
#include "menu/widgets/list.h"
#include "menu/widgets/list_popup.h"
#include "menu/widgets/table.h"

namespace menu::screens {

// The engine's comment record of one save.
constexpr size_t kSaveRecordSize = 256;
using SaveRecord = char[kSaveRecordSize];

// The comment to show: a leading "[tag]" kept in brackets, then a "#" key up to its first
// blank, or the text without its trailing blanks, localised. Parts that are not UTF-8 are
// left out.
std::string save_comment_text(const SaveRecord &record);
// The date and the time, separated by one blank; each ends at its first NUL or at the
// record's end.
std::string save_time_text(const SaveRecord &record);

struct SaveInfo {
  std::string name;  // the file name without folder and extension; "new" for a new save
  std::string comment;
  std::string time;
};

class SavesMenu : public ui::Menu {
 public:
  enum class Focus { MenuList, Table, DeletePrompt, ActionsPopup };

  explicit SavesMenu(bool is_save);

  // Loads or saves the row: the command is queued and the menu hides; not a row: nothing.
  ui::Control table_exec(size_t index);

  // Reads the save folder again.
  void active() override;
  void draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) override;
  ui::Control key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
  bool mouse_event(ui::Ui &ui) override;

  widgets::List back_list;
  widgets::MyTable<SaveInfo> table;
  widgets::ListPopup actions;
  Focus focus = Focus::Table;
  size_t delete_index = 0;
  widgets::ConfirmPopup delete_confirm;
  const bool is_save;

  // The preview of the selected save, loaded once per change of its name; a failure is
  // kept too, so that a missing picture is not asked for on every frame.
  struct Preview {
    std::string name;
    std::optional<Picture> picture;  // none: the load failed
  };
  std::optional<Preview> preview;

 private:
  ui::Control menu_list_key(ui::Ui &ui, const ui::KeyEvent &event);
  ui::Control table_key(ui::Ui &ui, const ui::KeyEvent &event);
  void delete_prompt_key(ui::Ui &ui, const ui::KeyEvent &event);
  void actions_key(ui::Ui &ui, const ui::KeyEvent &event);
  void draw_preview(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen);
};

// "VERB "NAME"", the name escaped for the console; none, with a warning, when the name
// holds a control character and so cannot go into a command.
std::optional<std::string> save_command(const char *verb, const std::string &name);

}  // namespace menu::screens
