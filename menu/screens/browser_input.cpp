// The browser's keys and pointer: routed by the focus to the side menu, the tab bar, the
// table or the open popup; joining (with the password popup), sorting, and adding and
// marking favourites.
#include <algorithm>

#include "menu/screens/browser.h"
#include "menu/screens/create_server.h"
#include "menu/ui/logger.h"
#include "menu/ui/ui.h"

namespace menu::screens {

namespace {

// Every trace and error line this file writes is tagged with this target.
constexpr const char *kTarget = "menu::menu::browser";
// Port used when the typed favourite address carries none.
constexpr uint16_t kDefaultPort = 27015;

using ui::Control;
using ui::Key;
using widgets::SelectResult;

// The sort column a sort popup row names; none for Cancel.
std::optional<uint8_t> sort_row_column(std::string_view label) {
  // Rows are matched by their label text, so a row with any other label, Cancel among them, leaves
  // the sort as it was.
  if (label == "Ping") return Browser::ByPing;
  if (label == "#Tavrun_CurrentPlayers") return Browser::ByPlayers;
  if (label == "#Tavrun_ServerName") return Browser::ByName;
  if (label == "#Tavrun_Map") return Browser::ByMap;
  return std::nullopt;
}

// Each direction also takes its vi-style letter (h, l, k, j), and q backs out like Escape.
bool is_left(const Key &key) { return key.tag == Key::Left || key.is_char('h'); }
bool is_right(const Key &key) { return key.tag == Key::Right || key.is_char('l'); }
bool is_up(const Key &key) { return key.tag == Key::Up || key.is_char('k'); }
bool is_down(const Key &key) { return key.tag == Key::Down || key.is_char('j'); }
bool is_back(const Key &key) { return key.tag == Key::Escape || key.is_char('q'); }

}  // namespace

// Does nothing when the menu has no selection, so a second call keeps the selection saved by the
// first. The view offset goes back to 0 so the emptied menu is not left scrolled.
void Browser::put_menu_aside() {
  if (const std::optional<size_t> selected = menu.state.selected()) {
    menu_saved = *selected;
    menu.state.select(std::nullopt);
    menu.state.view.offset = 0;
  }
}

// Brings back the saved item and forgets it; with nothing saved the first item is selected
// instead.
void Browser::restore_menu() {
  if (menu_saved) {
    menu.state.select(*menu_saved);
    menu_saved.reset();
  } else {
    menu.state.select(0);
    menu.state.last.reset();
  }
}

// A table with no selection starts at row 0, so Enter works as soon as the table has the keys.
void Browser::focus_table() {
  put_menu_aside();
  if (!table_state.selected) table_state.selected = 0;
  focus.set(BrowserFocus());
  UiEngine::get().play_sound("common/launch_dnmenu1.wav");
}

// Choosing the tab already shown returns early: no sound, no new query, and the table keeps its
// place.
void Browser::switch_tab(uint8_t to) {
  if (to == tab) return;
  tab = to;
  // The selection and scroll of the old tab's rows would point at the wrong rows of the new list,
  // so the table state starts afresh.
  table_state = kit::TableState{};
  focus.set(BrowserFocus::of(BrowserFocus::Tabs));
  UiEngine::get().play_sound("common/launch_dnmenu1.wav");
  query_servers();
}

void Browser::join(const ServerEntry &entry, const char *password) {
  UiEngine &engine = UiEngine::get();
  // The password variable is set before the join on every call, so an empty string clears a
  // password left from an earlier join.
  engine.set_cvar_string("password", password);
  engine.client_join(entry.info.address, entry.info.protocol);
}

Control Browser::table_exec(size_t row) {
  // Rows past the end, from a stale selection, do nothing.
  if (row >= servers.size()) return Control::None;
  if (servers[row].info.password) {
    // A password typed for another server is never offered to this one.
    password_popup.input.set_text("");
    password_popup.input.cursor = 0;
    // The focus keeps its own copy of the row, so a later re-query that empties servers does not
    // change which server the password goes to.
    BrowserFocus password = BrowserFocus::of(BrowserFocus::Password);
    password.server = servers[row];
    focus.select(std::move(password));
    return Control::grab_input(true);
  }
  // A server without a password is joined at once with an empty password, and the menu goes back
  // to the main screen.
  join(servers[row], "");
  return Control::BackMain;
}

bool Browser::add_favorite(NetAddress address, Protocol protocol) {
  // insert gives null for an address already saved; that case adds no row and sends no query.
  const SavedServer *added = saved.insert(address, protocol);
  if (added == nullptr) return false;
  const SavedServer favorite = *added;
  UiEngine &engine = UiEngine::get();
  LOG_TRACE(kTarget, "add server \"%s\" to favorite list", engine.addr_to_string(address).c_str());
  // Only the first shown row with the same address gets the mark.
  const auto row = std::find_if(servers.begin(), servers.end(), [&](const ServerEntry &entry) {
    return engine.compare_addr(entry.info.address, address);
  });
  if (row != servers.end()) row->favorite = true;
  // On the Favorite tab the new favourite appears at once as a placeholder row; clearing sorted
  // makes the next draw re-sort, and the query fills the row in when the server answers.
  if (tab == Favorite) {
    servers.push_back(ServerEntry::new_favorite_fake(favorite));
    sorted = false;
    send_query(favorite);
  }
  return true;
}

void Browser::mark_favorite() {
  // The LAN browser and the NAT tab have no favourites, and an absent or out-of-range selection
  // has no row to toggle.
  if (lan || tab == Nat || !table_state.selected || *table_state.selected >= servers.size()) return;
  ServerEntry &row = servers[*table_state.selected];
  UiEngine &engine = UiEngine::get();
  // Toggles the mark: an address remove finds is unmarked, any other is marked and saved with the
  // row's protocol.
  if (saved.remove(row.info.address)) {
    row.favorite = false;
    LOG_TRACE(kTarget, "remove server \"%s\" from favorite list", engine.addr_to_string(row.info.address).c_str());
  } else {
    row.favorite = true;
    LOG_TRACE(kTarget, "add server \"%s\" to favorite list", engine.addr_to_string(row.info.address).c_str());
    saved.insert(row.info.address, row.info.protocol);
  }
}

// Items are told apart by their label text, so renaming a menu label also needs the matching test
// here changed.
Control Browser::menu_exec(size_t item) {
  if (item >= menu.items.size()) return Control::None;
  const std::string &label = menu.items[item];
  if (label == "Back") return Control::Back;
  if (label == "Join game") return table_state.selected ? table_exec(*table_state.selected) : Control::None;
  if (label == "#Tavrun_GameMenu_CreateServer") {
    // The create-server screen reads the public variable: 0 from the LAN browser, 1 from the
    // Internet browser.
    UiEngine::get().set_cvar_float("public", lan ? 0.0f : 1.0f);
    return Control::next(std::make_unique<CreateServerMenu>());
  }
  if (label == "Add favorite server") {
    address_popup.input.set_text("");
    address_popup.input.cursor = 0;
    focus.select(BrowserFocus::of(BrowserFocus::AddFavorite));
    return Control::None;
  }
  if (label == "Sort") {
    // Popup rows sit one below the column numbers: ByPing (0) highlights row 1 and ByMap (3)
    // highlights row 4.
    sort_popup.list.state.select(static_cast<size_t>(sort_column) + 1);
    BrowserFocus sort = BrowserFocus::of(BrowserFocus::Sort);
    // Remembers whether the table had the keys, so sort_key can hand them back to it.
    sort.return_to_table = focus.get().kind == BrowserFocus::Table;
    focus.select(std::move(sort));
    return Control::None;
  }
  if (label == "Refresh") query_servers();
  return Control::None;
}

Control Browser::key_event(ui::Ui &ui, const ui::KeyEvent &event) {
  const BrowserFocus::Kind kind = focus.get().kind;
  // Menu bindings and left clicks are only looked at while no popup is open; an open popup gets
  // every key.
  const bool browsing = kind == BrowserFocus::Menu || kind == BrowserFocus::Tabs || kind == BrowserFocus::Table;
  if (browsing) {
    if (const std::optional<size_t> item = menu.match_binding(event.key)) return menu_exec(*item);
    if (event.key.is_mouse(0)) return click(ui, event);
  }
  switch (kind) {
    case BrowserFocus::Menu: return menu_key(ui, event);
    case BrowserFocus::Tabs: return tabs_key(event);
    case BrowserFocus::Table: return table_key(ui, event);
    case BrowserFocus::Sort: return sort_key(ui, event);
    case BrowserFocus::Password: return password_key(ui, event);
    case BrowserFocus::AddFavorite: return add_favorite_key(ui, event);
  }
  return Control::None;
}

Control Browser::click(ui::Ui &ui, const ui::KeyEvent &event) {
  const ui::Screen screen = ui.screen();
  const uint16_t col = screen.cursor_col, row = screen.cursor_row;
  // Click targets are tried in order: tab bar, side menu, sort headers, then table rows.
  for (const auto &[number, rect] : tab_rects) {
    if (rect.contains(col, row)) {
      switch_tab(number);
      return Control::None;
    }
  }
  if (menu.area.contains(col, row)) return menu_key(ui, event);
  // Header cells of the name, map, players and ping columns; the mark and password
  // columns do not sort.
  static const int kHeaderColumn[] = {-1, ByName, ByMap, -1, ByPlayers, ByPing};
  // Cells past the sixth have no entry in kHeaderColumn. A click on a non-sorting header cell is
  // still consumed, so it never reaches the table.
  for (size_t i = 0; i < header_rects.size() && i < 6; ++i) {
    if (!header_rects[i].contains(col, row)) continue;
    if (kHeaderColumn[i] >= 0) choose_sort_column(static_cast<uint8_t>(kHeaderColumn[i]));
    return Control::None;
  }
  if (table_area.contains(col, row)) return table_key(ui, event);
  return Control::None;
}

Control Browser::menu_key(ui::Ui &ui, const ui::KeyEvent &event) {
  const Key &key = event.key;
  // Right hands the keys to the table. Left is swallowed because the menu already sits at the left
  // edge.
  if (is_right(key)) {
    focus_table();
    return Control::None;
  }
  if (is_left(key)) return Control::None;
  // Tab steps forward and Shift+Tab steps back, from the menu, the tab bar or the table alike.
  if (key.tag == Key::Tab) {
    tab_step(!event.shift());
    return Control::None;
  }
  const SelectResult result = menu.key_event(ui.backend(), event);
  if (result.code == SelectResult::Back) return Control::Back;
  if (result.code == SelectResult::Chosen) return menu_exec(result.index);
  return Control::None;
}

void Browser::tab_step(bool forward) {
  if (lan) return;
  if (forward) {
    // Clamped at the ends: from Favorite (1) forward goes to Nat (2), and from Nat it asks for Nat
    // again, which switch_tab ignores.
    switch_tab(tab < Nat ? tab + 1 : Nat);
  } else {
    switch_tab(tab > Direct ? tab - 1 : Direct);
  }
}

Control Browser::tabs_key(const ui::KeyEvent &event) {
  if (lan) return Control::None;
  const Key &key = event.key;
  // Down enters the table; Left and Right step through the tabs.
  if (is_down(key)) {
    focus_table();
  } else if (is_right(key) || is_left(key)) {
    tab_step(is_right(key));
  } else if (key.tag == Key::Tab) {
    tab_step(!event.shift());
  } else if (is_back(key)) {
    return Control::Back;
  }
  return Control::None;
}

Control Browser::table_key(ui::Ui &ui, const ui::KeyEvent &event) {
  const Key &key = event.key;
  const std::optional<size_t> selected = table_state.selected;
  if (is_back(key)) return Control::Back;
  if (key.tag == Key::Tab) {
    tab_step(!event.shift());
    return Control::None;
  }
  if (is_left(key)) {
    restore_menu();
    focus.set(BrowserFocus::of(BrowserFocus::Menu));
    UiEngine::get().play_sound("common/launch_dnmenu1.wav");
    return Control::None;
  }
  if (is_right(key)) return Control::None;
  if (is_up(key)) {
    // Up from row 0, or with no selection, leaves the table for the tab bar in the Internet
    // browser; the LAN browser has no tab bar, so the key does nothing there.
    if (selected && *selected > 0) {
      table_state.selected = *selected - 1;
    } else if (!lan) {
      table_state = kit::TableState{};
      focus.set(BrowserFocus::of(BrowserFocus::Tabs));
      UiEngine::get().play_sound("common/launch_dnmenu1.wav");
    }
    return Control::None;
  }
  // Enter is handled here, so a Chosen result from the table widget below only matters for a left
  // click.
  if (key.tag == Key::Enter) return selected ? table_exec(*selected) : Control::None;
  if (key.is_char('f')) {
    mark_favorite();
    return Control::None;
  }
  // Moving down, paging, Home and End, the pointer's buttons and scrolling are the table's own.
  const SelectResult result =
      widgets::table_detail::key_event(ui.backend(), event, servers.size(), table_state, table_area);
  // A left click on a row joins it, or asks for its password.
  if (result.code == SelectResult::Chosen && key.is_mouse(0)) return table_exec(result.index);
  return Control::None;
}

Control Browser::sort_key(ui::Ui &ui, const ui::KeyEvent &event) {
  const SelectResult result = sort_popup.key_event(ui.backend(), event);
  // Back closes the popup and gives the keys to the table, even when the popup was opened from the
  // menu.
  if (result.code == SelectResult::Back) {
    focus.select(BrowserFocus());
  } else if (result.code == SelectResult::Chosen && result.index < sort_popup.list.items.size()) {
    if (const std::optional<uint8_t> column = sort_row_column(sort_popup.list.items[result.index])) {
      choose_sort_column(*column);
    }
    // A new order moves rows, so the selection restarts at the top instead of pointing at a
    // different server.
    if (focus.get().return_to_table) {
      table_state.selected = 0;
      focus.select(BrowserFocus());
    } else {
      focus.select(BrowserFocus::of(BrowserFocus::Menu));
    }
  }
  return Control::None;
}

Control Browser::password_key(ui::Ui &ui, const ui::KeyEvent &event) {
  widgets::InputResult result = password_popup.key_event(ui.screen(), event);
  switch (result.kind) {
    case widgets::InputResult::None: return Control::None;
    // Releases the input grab that table_exec took when it opened the popup.
    case widgets::InputResult::Cancel: focus.cancel_default(); return Control::grab_input(false);
    case widgets::InputResult::Confirm: {
      // The typed text goes to the password variable and nowhere else.
      const ServerEntry server = *focus.get().server;
      password_popup.input.set_text("");
      join(server, result.text.c_str());
      return Control::BackMain;
    }
  }
  return Control::None;
}

Control Browser::add_favorite_key(ui::Ui &ui, const ui::KeyEvent &event) {
  if (!focus.get().protocol_popup) {
    const widgets::InputResult result = address_popup.key_event(ui.screen(), event);
    if (result.kind == widgets::InputResult::Cancel) {
      focus.cancel_default();
    } else if (result.kind == widgets::InputResult::Confirm) {
      // The typed address goes to the engine's address reader only.
      std::optional<NetAddress> address;
      // A text holding a NUL byte is turned down, since the C string the engine reads would end at
      // that byte and name a shorter address than the one typed.
      if (result.text.find('\0') == std::string::npos) address = UiEngine::get().string_to_addr(result.text.c_str());
      if (!address) {
        LOG_ERROR(kTarget, "invalid server address %s", log::debug_text(result.text).c_str());
        focus.deny_default();
        return Control::None;
      }
      // The port field holds its two bytes swapped, so the default is swapped before it is stored:
      // 27015 (0x6987) is stored as 0x8769. An address typed with its own port keeps it.
      if (address->port == 0) address->port = static_cast<uint16_t>(kDefaultPort >> 8 | (kDefaultPort & 0xFF) << 8);
      BrowserFocus choose = BrowserFocus::of(BrowserFocus::AddFavorite);
      choose.protocol_popup = true;
      choose.address = *address;
      focus.select(std::move(choose));
      // The protocol list opens with row 1 highlighted.
      protocol_popup.list.state.select(1);
    }
    return Control::None;
  }
  const SelectResult result = protocol_popup.key_event(ui.backend(), event);
  if (result.code == SelectResult::Back) {
    focus.cancel_default();
  } else if (result.code == SelectResult::Chosen && result.index < protocol_popup.list.items.size()) {
    const std::string &label = protocol_popup.list.items[result.index];
    std::optional<Protocol> protocol;
    // Any label other than these two, such as a cancel row, closes the popup without saving.
    if (label == "Qorv3D 49") protocol = Protocol::P49;
    if (label == "Tandrel 48") protocol = Protocol::Td;
    if (!protocol) {
      focus.cancel_default();
    } else if (add_favorite(focus.get().address, *protocol)) {
      focus.confirm_default();
    } else {
      focus.deny_default();
    }
  }
  return Control::None;
}

bool Browser::mouse_event(ui::Ui &ui) {
  const ui::Screen screen = ui.screen();
  const uint16_t col = screen.cursor_col, row = screen.cursor_row;
  const BrowserFocus &current = focus.get();
  switch (current.kind) {
    // An open popup gets the pointer alone; the menu, table and tabs behind it do not react.
    case BrowserFocus::Sort: return sort_popup.list.select_at_pointer(ui.backend());
    case BrowserFocus::Password: return password_popup.focus_at(col, row);
    case BrowserFocus::AddFavorite:
      if (current.protocol_popup) return protocol_popup.list.select_at_pointer(ui.backend());
      return address_popup.focus_at(col, row);
    default: break;
  }
  if (menu.select_at_pointer(ui.backend())) {
    focus.set(BrowserFocus::of(BrowserFocus::Menu));
    return true;
  }
  // Counts the rows from the scroll offset to the end; an offset past the end counts none. The
  // count is capped to fit the 16-bit row limit.
  const size_t shown = servers.size() > table_state.offset ? servers.size() - table_state.offset : 0;
  if (const std::optional<uint16_t> hit =
          ui.backend().cursor_to_item_in_area(1, static_cast<uint16_t>(std::min<size_t>(shown, 65535)), table_area)) {
    // The hit is counted from the first shown row: with offset 10, a hit on the fourth shown row
    // (3) selects row 13.
    table_state.selected = table_state.offset + *hit;
    put_menu_aside();
    focus.set(BrowserFocus());
    return true;
  }
  // Hovering over a tab gives the keys to the tab bar but does not switch tabs; only a click in
  // click() does that.
  for (const auto &[number, rect] : tab_rects) {
    if (!rect.contains(col, row)) continue;
    put_menu_aside();
    table_state = kit::TableState{};
    focus.set(BrowserFocus::of(BrowserFocus::Tabs));
    return true;
  }
  return false;
}

}  // namespace menu::screens
