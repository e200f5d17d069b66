// Browser: the server browser, one class for two screens. The Internet browser has the
// tabs Direct, Favorite and NAT and keeps the favourite servers; the LAN browser has
// neither. It asks the engine to query servers, collects the answers into a sortable
// table, and joins the chosen server, asking for a password first when the server wants
// one. Its side menu opens the create-server screen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "menu/servers/saved_servers.h"
#include "menu/servers/server_entry.h"
#include "menu/ui/menu.h"
#include "menu/ui/state.h"
#include "menu/widgets/input_popup.h"
#include "menu/widgets/list.h"
#include "menu/widgets/list_popup.h"
#include "menu/widgets/table.h"

namespace menu::screens {

// Where the browser's keys go.
struct BrowserFocus {
  enum Kind : uint8_t {
    Table,  // the server table; the default
    Menu,   // the side menu
    Tabs,   // the tab bar (Internet browser)
    Sort,   // the sort popup
    Password,
    AddFavorite,
  };
  Kind kind = Table;
  bool return_to_table = false;       // Sort: opened while the table had the keys
  std::optional<ServerEntry> server;  // Password: the server to join
  bool protocol_popup = false;        // AddFavorite: choosing the protocol for address
  NetAddress address{};

  static BrowserFocus of(Kind kind) {
    BrowserFocus focus;
    focus.kind = kind;
    return focus;
  }
};

class Browser : public ui::Menu {
 public:
  enum Tab : uint8_t { Direct = 0, Favorite = 1, Nat = 2 };
  enum SortColumn : uint8_t { ByPing = 0, ByPlayers = 1, ByName = 2, ByMap = 3 };

  // The Internet browser reads the favourites here.
  explicit Browser(bool lan);
  // The Internet browser writes the favourites back here when they changed.
  ~Browser() override;

  void active() override { query_servers(); }
  void on_menu_hide() override;
  void draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) override;
  ui::Control key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
  bool mouse_event(ui::Ui &ui) override;
  void add_server_to_list(netadr_s address, std::string_view info) override;
  void reset_ping() override;

  // Empties the table and asks the engine for the current tab's servers.
  void query_servers();
  // Joins a row's server, or opens the password popup for it.
  ui::Control table_exec(size_t row);
  ui::Control menu_exec(size_t item);
  // False when the address is a favourite already.
  bool add_favorite(NetAddress address, Protocol protocol);
  void switch_tab(uint8_t tab);
  void focus_table();
  // The same column again flips the direction.
  void choose_sort_column(uint8_t column);
  // Sorts the rows when they are out of order; draw calls it.
  void sort_if_needed();

  const bool lan;
  widgets::List menu;
  std::optional<size_t> menu_saved;
  std::vector<ServerEntry> servers;
  kit::TableState table_state;
  uint8_t sort_column = ByPing;
  bool reverse = false;
  bool sorted = false;
  uint8_t tab = Direct;
  double query_time = 0.0;
  SavedServers saved;
  ui::State<BrowserFocus> focus;
  widgets::ListPopup sort_popup;
  widgets::ListPopup protocol_popup;
  widgets::InputPopup password_popup;
  widgets::InputPopup address_popup;
  std::array<std::pair<uint8_t, kit::Rect>, 3> tab_rects{};
  std::vector<kit::Rect> header_rects;
  kit::Rect table_area;

 private:
  void draw_tabs(const kit::Rect &bar, kit::Buffer &buffer, const ui::Screen &screen);
  void draw_table(const kit::Rect &area, kit::Buffer &buffer);
  void send_query(const SavedServer &saved) const;
  // The side menu's selection put aside while the table or the tabs have the keys, and
  // brought back.
  void put_menu_aside();
  void restore_menu();

  ui::Control click(ui::Ui &ui, const ui::KeyEvent &event);
  ui::Control menu_key(ui::Ui &ui, const ui::KeyEvent &event);
  ui::Control tabs_key(const ui::KeyEvent &event);
  // The next or previous tab (Internet browser); the ends stay where they are.
  void tab_step(bool forward);
  ui::Control table_key(ui::Ui &ui, const ui::KeyEvent &event);
  ui::Control sort_key(ui::Ui &ui, const ui::KeyEvent &event);
  ui::Control password_key(ui::Ui &ui, const ui::KeyEvent &event);
  ui::Control add_favorite_key(ui::Ui &ui, const ui::KeyEvent &event);
  void mark_favorite();
  void join(const ServerEntry &entry, const char *password);
};

}  // namespace menu::screens
