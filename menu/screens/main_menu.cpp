/*
 * Implements the main menu. It reads the game's record once at construction, rebuilds its items
 * from the engine's state on every draw, and routes keys and the pointer to the list or to
 * whichever popup is open. Choosing an item either returns a Control for the screen stack
 * (console, hide, quit, or a next screen from the factories) or acts here: it opens the difficulty
 * or disconnect popup, or starts a game through start. start forces single-player variables before
 * sending the console command. The popup field decides, in draw, key_event and mouse_event alike,
 * which widget is drawn and which receives input.
 */
#include "menu/screens/main_menu.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "menu/engine/cstr.h"
#include "menu/engine/escape.h"
#include "menu/engine/ui_engine.h"
#include "menu/engine/utf8.h"
#include "menu/screens/factories.h"
#include "menu/ui/logger.h"
#include "menu/ui/strings.h"
#include "menu/ui/ui.h"
#include "menu/ui/utils.h"

namespace menu::screens {

using ui::Control;
using ui::Key;
using widgets::SelectResult;

namespace {

constexpr const char *kTarget = "menu::menu::main";

// Items are identified by this text everywhere. The list stores it, and choose, hint_for and the
// hotkey table compare against it, so every place must use the same constant.
constexpr const char *kConsole = "#Tavrun_Console";
constexpr const char *kDisconnect = "#Tavrun_GameMenu_Disconnect";
constexpr const char *kResume = "#Tavrun_GameMenu_ResumeGame";
constexpr const char *kNewGame = "#Tavrun_GameMenu_NewGame";
constexpr const char *kPlayDemo = "#Tavrun_GameMenu_PlayDemo";
constexpr const char *kTraining = "#Tavrun_TrainingRoom";
constexpr const char *kLoadGame = "#Tavrun_GameMenu_LoadGame";
constexpr const char *kSaveGame = "#Tavrun_GameMenu_SaveGame";
constexpr const char *kOptions = "#Tavrun_GameMenu_Options";
constexpr const char *kInternet = "Internet servers";
constexpr const char *kLan = "LAN servers";
constexpr const char *kChangeGame = "#Tavrun_GameMenu_ChangeGame";
constexpr const char *kTest = "Test";
constexpr const char *kQuit = "#Tavrun_GameMenu_Quit";

constexpr const char *kCancel = "#Tavrun_Cancel";
constexpr const char *kEasy = "#Tavrun_Easy";
constexpr const char *kMedium = "#Tavrun_Medium";
constexpr const char *kHard = "#Tavrun_Hard";

// Row order of the difficulty popup. key_event maps a chosen row back to a skill by its text, not
// by its index.
const std::array<const char *, 4> kDifficulties = {kCancel, kEasy, kMedium, kHard};

const ui_gameinfo2_s &game_info() {
  const ui_gameinfo2_s *info = UiEngine::get().get_game_info_2();
  // The constructor cannot decide which items exist without this record, so a missing record stops
  // the program.
  if (info == nullptr) MENU_FATAL("pfnGetGameInfo answered no game information");
  return *info;
}

bool equal_ignore_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // ASCII only: A to Z shift by 32 to lower case, and every other byte, including UTF-8 bytes,
    // is compared unchanged.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Keys are paired with item texts rather than row numbers.
std::vector<std::pair<Key, std::string>> hotkeys() {
  return {{Key::ch('c'), kConsole},  {Key::ch('d'), kDisconnect}, {Key::ch('r'), kResume},   {Key::ch('n'), kNewGame},
          {Key::ch('p'), kPlayDemo}, {Key::ch('t'), kTraining},   {Key::ch('g'), kLoadGame}, {Key::ch('s'), kSaveGame},
          {Key::ch('o'), kOptions},  {Key::ch('i'), kInternet},   {Key::ch('t'), kTest},     {Key::ch('q'), kQuit}};
}

}  // namespace

std::optional<std::string> command_word(std::string_view text) {
  // An empty text is not plain, so it goes down the quoting path.
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '/';
  });
  if (plain) return std::string(text);
  // Anything with spaces, quotes or other characters is escaped and quoted by escape_command.
  // start treats an absent result as a control character in the text.
  return escape_command(text).quoted();
}

MainMenu::MainMenu()
    : difficulty(Strings::get("#Tavrun_Difficulty"), kDifficulties),
      disconnect(widgets::ConfirmPopup::with_title("Y/N", Strings::get("Do you want to disconnect?"))) {
  const ui_gameinfo2_s &info = game_info();
  // Decided once at construction. Play Demo is offered only if the engine accepts the demo map.
  demo_valid = UI_ENGINE(pfnIsMapValid)(info.demomap) != 0;

  const std::string_view raw_title = field_text(info.title);
  std::string hint(Strings::get("Learn how to play {title}."));
  // An invalid UTF-8 title becomes a marker in the hint. The window title below uses a lossy
  // conversion instead.
  const std::string replacement = utf8_valid(raw_title) ? std::string(raw_title) : std::string("<invalid utf8>");
  // The search resumes after the inserted text, so a title that itself contains {title} is not
  // expanded again. 7 is the length of "{title}".
  for (size_t at = hint.find("{title}"); at != std::string::npos; at = hint.find("{title}", at + replacement.size())) {
    hint.replace(at, 7, replacement);
  }
  training_hint = std::move(hint);

  const std::string_view training = field_text(info.trainmap);
  // Training is offered only when a training map exists and differs from the start map, ignoring
  // ASCII case.
  has_training = !training.empty() && !equal_ignore_ascii_case(training, field_text(info.startmap));
  // Not a number counts as allowed.
  allow_change_game = !(UiEngine::get().get_cvar_float("host_allow_changegame") == 0.0f);

  list.state.select(0);
  list.set_bindings(hotkeys());

  title = utf8_lossy(raw_title);
  // Games flagged with GFL_NO_SKILLS start immediately at skill 1 instead of opening the
  // difficulty popup.
  ask_difficulty = (info.flags & GFL_NO_SKILLS) == 0;
  game_mode = info.gamemode == GAME_SINGLEPLAYER_ONLY ? 1 : info.gamemode == GAME_MULTIPLAYER_ONLY ? 2 : 0;
}

void MainMenu::update_items() {
  const UiEngine &engine = UiEngine::get();
  const bool now_in_game = engine.client_is_active();
  const bool now_single = engine.globals().maxClients < 2;
  const int32_t now_developer = engine.globals().developer;
  // Nothing is rebuilt unless one of the three inputs changed. developer starts at -1, so the
  // first call rebuilds whenever the engine's level is anything else.
  if (now_in_game == in_game && now_single == single_player && now_developer == developer) return;
  in_game = now_in_game;
  single_player = now_single;
  developer = now_developer;

  // The selection is remembered by item text, since rows shift when items appear or disappear.
  std::optional<std::string> was;
  if (const auto selected = list.state.selected(); selected && *selected < list.items.size())
    was = list.items[*selected];

  // Push order is display order. Single-player entries are dropped when game_mode is 2, the server
  // browsers when it is 1, and Options and Quit are always present.
  std::vector<const char *> items;
  if (developer != 0) items.push_back(kConsole);
  if (in_game && !single_player) items.push_back(kDisconnect);
  if (in_game) items.push_back(kResume);
  if (game_mode != 2) items.push_back(kNewGame);
  if (game_mode != 2 && demo_valid) items.push_back(kPlayDemo);
  if (game_mode != 2 && has_training) items.push_back(kTraining);
  if (game_mode != 2) items.push_back(kLoadGame);
  if (game_mode != 2 && in_game && single_player) items.push_back(kSaveGame);
  items.push_back(kOptions);
  if (game_mode != 1) items.push_back(kInternet);
  if (game_mode != 1) items.push_back(kLan);
  if (allow_change_game) items.push_back(kChangeGame);
  // Unlike the Console item, this reads the developer variable itself rather than the globals
  // snapshot, and requires it to be above 0.
  if (UiEngine::get().get_cvar_int("developer") > 0) items.push_back(kTest);
  items.push_back(kQuit);

  list.clear();
  list.extend(items);

  // If the old item is gone (for example Disconnect after leaving a multiplayer game), nothing is
  // selected and the view scrolls to the top. With no earlier selection, the state is left
  // untouched.
  if (was) {
    const auto found = std::find(list.items.begin(), list.items.end(), *was);
    if (found != list.items.end()) {
      list.state.select(static_cast<size_t>(found - list.items.begin()));
    } else {
      list.state.select(std::nullopt);
      list.state.view.offset = 0;
    }
  }
}

std::string MainMenu::hint_for(const std::string &item) const {
  struct Hint {
    const char *item;
    const char *hint;
  };
  static const Hint kHints[] = {
      {kConsole, "Show console."},
      {kDisconnect, "Disconnect from server."},
      {kResume, "Return to game."},
      {kNewGame, "#Tavrun_MainMenu_Hint_NewGame"},
      {kPlayDemo, "Start a demo chapter."},
      {kLoadGame, "#Tavrun_MainMenu_Hint_LoadGame"},
      {kSaveGame, "Save current game."},
      {kOptions, "#Tavrun_MainMenu_Hint_Configuration"},
      {kInternet, "Search for online multiplayer servers on the internet."},
      {kLan, "Search for online multiplayer servers on the locale area network."},
      {kChangeGame, "#Tavrun_MainMenu_Hint_ChangeGame"},
      {kTest, ""},
      {kQuit, "#Tavrun_MainMenu_Hint_QuitGame"},
  };
  // Training has a per-game hint built in the constructor. Other items use the table, and an
  // unknown item gets an empty hint.
  if (item == kTraining) return training_hint;
  for (const Hint &h : kHints) {
    if (item == h.item) return std::string(Strings::get(h.hint));
  }
  return std::string();
}

void MainMenu::draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &) {
  // Runs on every frame, so changes in the engine's state reach the list on the next draw without
  // any notification.
  update_items();
  const kit::Rect rect = ui::utils::centered_rect(30, 20, area);
  const kit::Rect inner = ui::utils::main_block(title, rect, buffer);

  std::optional<std::string> hint;
  if (const auto selected = list.state.selected(); selected && *selected < list.items.size()) {
    hint = hint_for(list.items[*selected]);
  }
  // Clamped so that the count fits the uint16_t row parameter.
  const auto rows = static_cast<uint16_t>(std::min<size_t>(list.items.size(), 65535));
  const kit::Rect list_area =
      ui::utils::render_hint(inner, buffer, rows, hint ? std::optional<std::string_view>(*hint) : std::nullopt);
  list.render(list_area, buffer);

  // Drawn after the list and over the whole area, so an open popup covers the menu.
  switch (popup) {
    case Popup::DifficultyPopup: difficulty.render(area, buffer); break;
    case Popup::DisconnectPopup: disconnect.render(area, buffer); break;
    case Popup::NoPopup: break;
  }
}

void MainMenu::open_difficulty(bool demo) {
  // Preselects Medium by its text. If that row is missing, nothing is selected and the view starts
  // at the top.
  const auto medium = std::find(difficulty.list.items.begin(), difficulty.list.items.end(), kMedium);
  if (medium != difficulty.list.items.end()) {
    difficulty.list.state.select(static_cast<size_t>(medium - difficulty.list.items.begin()));
  } else {
    difficulty.list.state.select(std::nullopt);
    difficulty.list.state.view.offset = 0;
  }
  popup = Popup::DifficultyPopup;
  UiEngine::get().play_sound("common/launch_select2.wav");
  // Remembered so that the row chosen later in key_event knows whether to start the demo map.
  start_demo = demo;
}

void MainMenu::start(float skill, const char *command, bool demo_map) {
  const UiEngine &engine = UiEngine::get();
  // Puts the menu back on its first item with no popup, so it is in its initial state when shown
  // again.
  list.state.select(0);
  list.state.last.reset();
  popup = Popup::NoPopup;
  // Forces a single-player session: the chosen skill, no deathmatch, teamplay or coop, one player,
  // and pausable.
  engine.set_cvar_float("skill", skill);
  engine.set_cvar_float("deathmatch", 0.0f);
  engine.set_cvar_float("teamplay", 0.0f);
  engine.set_cvar_float("coop", 0.0f);
  engine.set_cvar_float("maxplayers", 1.0f);
  engine.set_cvar_float("pausable", 1.0f);
  engine.stop_background_track();
  if (!demo_map) {
    // Without the demo map the command is sent exactly as given.
    engine.client_cmd(false, command);
    return;
  }
  // The map comes from the engine's record as it is now, kept to one console word.
  const std::string name = utf8_lossy(field_text(game_info().demomap));
  const std::optional<std::string> map = command_word(name);
  if (!map) {
    LOG_WARN(kTarget, "the demo map \"%s\" holds a control character; nothing is started", name.c_str());
    return;
  }
  // A map name containing a space arrives as a single quoted argument after the command.
  const CStrTemp text = CStrTemp::format("%s %s", command, map->c_str());
  engine.client_cmd(false, text.c_str());
}

void MainMenu::start_game(float skill, bool demo) { start(skill, "newgame", demo); }

void MainMenu::start_training() { start(1.0f, "brakkun", false); }

Control MainMenu::choose(const std::string &item) {
  if (item == kConsole) return Control::Console;
  if (item == kDisconnect) {
    popup = Popup::DisconnectPopup;
    UiEngine::get().play_sound("common/launch_select2.wav");
    return Control::None;
  }
  if (item == kResume) return Control::Hide;
  // The same path serves both items. Only the demo flag differs.
  if (item == kNewGame || item == kPlayDemo) {
    const bool demo = item == kPlayDemo;
    if (ask_difficulty) {
      open_difficulty(demo);
    } else {
      // Set here as well so that start_demo always matches the last start request.
      start_demo = demo;
      start_game(1.0f, demo);
    }
    return Control::None;
  }
  if (item == kTraining) {
    start_training();
    return Control::None;
  }
  if (item == kQuit) return Control::Quit;
  if (item == kOptions) return Control::next(config());
  if (item == kTest) return Control::next(test());
  if (item == kLoadGame) return Control::next(load());
  if (item == kSaveGame) return Control::next(save());
  if (item == kChangeGame) return Control::next(change_game());
  if (item == kInternet) return Control::next(internet());
  if (item == kLan) return Control::next(lan());
  LOG_WARN(kTarget, "%s is not implemented yet", item.c_str());
  return Control::None;
}

Control MainMenu::key_event(ui::Ui &ui, const ui::KeyEvent &event) {
  switch (popup) {
    case Popup::NoPopup: {
      const SelectResult result = list.key_event(ui.backend(), event);
      // Back on the main list leaves the menu altogether.
      if (result.code == SelectResult::Back) return Control::Quit;
      // The index is checked against the current items before it is used.
      if (result.code == SelectResult::Chosen && result.index < list.items.size()) {
        const std::string item = list.items[result.index];
        return choose(item);
      }
      return Control::None;
    }
    case Popup::DifficultyPopup: {
      const SelectResult result = difficulty.key_event(ui.backend(), event);
      // Both Back and the Cancel row close the popup with the deny sound and leave the game
      // unstarted.
      auto close = [&] {
        popup = Popup::NoPopup;
        UiEngine::get().play_sound("common/launch_deny2.wav");
      };
      if (result.code == SelectResult::Back) {
        close();
      } else if (result.code == SelectResult::Chosen && result.index < difficulty.list.items.size()) {
        // Matched by text. Easy, medium and hard become skills 1, 2 and 3, and a start closes the
        // popup through start.
        const std::string &row = difficulty.list.items[result.index];
        if (row == kCancel) {
          close();
        } else if (row == kEasy) {
          start_game(1.0f, start_demo);
        } else if (row == kMedium) {
          start_game(2.0f, start_demo);
        } else if (row == kHard) {
          start_game(3.0f, start_demo);
        }
      }
      return Control::None;
    }
    case Popup::DisconnectPopup:
      switch (disconnect.key_event(ui.screen(), event)) {
        case widgets::ConfirmResult::None: break;
        case widgets::ConfirmResult::Cancel:
          popup = Popup::NoPopup;
          UiEngine::get().play_sound("common/launch_select1.wav");
          break;
        // Resets the selection and closes the popup before sending disconnect. The items change on
        // a later draw, once the client reports it is no longer active.
        case widgets::ConfirmResult::Confirm:
          list.state.select(0);
          popup = Popup::NoPopup;
          UiEngine::get().client_cmd(false, "disconnect");
          break;
      }
      return Control::None;
  }
  return Control::None;
}

bool MainMenu::mouse_event(ui::Ui &ui) {
  switch (popup) {
    case Popup::NoPopup:
    case Popup::DifficultyPopup: {
      // The pointer moves the selection in whichever list is on screen.
      widgets::List &target = popup == Popup::NoPopup ? list : difficulty.list;
      return target.select_at_pointer(ui.backend());
    }
    case Popup::DisconnectPopup: {
      const ui::Screen screen = ui.screen();
      // Focuses the popup's button under the pointer's cell.
      return disconnect.focus_at(screen.cursor_col, screen.cursor_row);
    }
  }
  return false;
}

}  // namespace menu::screens
