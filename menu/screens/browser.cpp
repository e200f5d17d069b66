/*
 * Shows the server browser, either for the local network or for the internet, where it adds the
 * Direct, Favorite and NAT tabs. query_servers empties the rows and asks the engine through
 * console commands; answers come back through add_server_to_list, which merges them by address and
 * marks the list unsorted. draw sorts only when that mark is set, then renders the side menu, the
 * tabs, only the visible table rows and the popup that matches the focus. Favorites are loaded by
 * the constructor and saved by the destructor, in the internet browser only.
 */
#include "menu/screens/browser.h"

#include <algorithm>
#include <memory>
#include <string>

#include "menu/engine/color.h"
#include "menu/screens/factories.h"
#include "menu/term/kit/block.h"
#include "menu/term/kit/layout.h"
#include "menu/ui/logger.h"
#include "menu/ui/strings.h"
#include "menu/ui/utils.h"

namespace menu::screens {

namespace {

constexpr const char *kTarget = "menu::menu::browser";
constexpr const char *kFavoritesFile = "favorite_servers.lst";

constexpr const char *kBack = "Back";
constexpr const char *kJoin = "Join game";
constexpr const char *kCreateServer = "#Tavrun_GameMenu_CreateServer";
constexpr const char *kAddFavorite = "Add favorite server";
constexpr const char *kSort = "Sort";
constexpr const char *kRefresh = "Refresh";

const char *const kSortRows[] = {"#Tavrun_Cancel", "Ping", "#Tavrun_CurrentPlayers", "#Tavrun_ServerName",
                                 "#Tavrun_Map"};
const char *const kProtocolRows[] = {"#Tavrun_Cancel", "Qorv3D 49", "Tandrel 48"};
const char *const kTabLabels[] = {"Direct", "Favorite", "NAT"};

std::vector<const char *> menu_items(bool lan) {
  // The local browser has no item for adding a favorite.
  if (lan) return {kBack, kJoin, kCreateServer, kSort, kRefresh};
  return {kBack, kJoin, kCreateServer, kAddFavorite, kSort, kRefresh};
}

widgets::Input masked_input() {
  widgets::Input input;
  input.masked = true;
  return input;
}

// Column widths of the table: mark, name, map, password, players, ping.
std::vector<kit::Constraint> column_widths() {
  // Only the name column can grow, from at least 30 cells; the ping column is at most 7.
  return {kit::Constraint::length(1), kit::Constraint::min(30),   kit::Constraint::length(12),
          kit::Constraint::length(3), kit::Constraint::length(7), kit::Constraint::max(7)};
}

kit::Color code_color(std::optional<char> code) {
  static const kit::Color kColors[] = {kit::Color::Black, kit::Color::Red,  kit::Color::Green,   kit::Color::Yellow,
                                       kit::Color::Blue,  kit::Color::Cyan, kit::Color::Magenta, kit::Color::White};
  // Codes '0' to '7' pick a colour, so '1' gives Red; no code or any other character gives Reset,
  // which host_line turns into the default style.
  return code && *code >= '0' && *code <= '7' ? kColors[*code - '0'] : kit::Color::Reset;
}

// The name in the colours of its codes; text before a code, or after one that names no
// colour, has the table's colour. Line feeds stay within the one line and, like every
// control character, take no cell.
kit::Line host_line(std::string_view host) {
  std::vector<kit::Span> spans;
  color::ColorIter iter(host);
  std::optional<char> code;
  std::string_view segment;
  while (iter.next(code, segment)) {
    const kit::Color color = code_color(code);
    spans.emplace_back(std::string(segment), color == kit::Color::Reset ? kit::Style() : kit::fg(color));
  }
  return kit::Line(std::move(spans));
}

kit::Row server_row(const ServerEntry &entry) {
  const ServerInfo &info = entry.info;
  // For example, 5 of 16 players reads "5/16", centred in its cell.
  kit::Text players(kit::Line(std::to_string(info.numcl) + "/" + std::to_string(info.maxcl)));
  players.alignment = kit::Alignment::Center;
  kit::Row row(std::vector<kit::Text>{kit::Text(kit::Line(entry.favorite ? "*" : "")), kit::Text(host_line(info.host)),
                                      kit::Text(kit::Line(info.map)), kit::Text(kit::Line(info.password ? "[P]" : "")),
                                      std::move(players), kit::Text(kit::Line(duration_text(entry.ping)))});
  // A pending row, such as a favorite that has not answered yet, is drawn grey.
  if (entry.pending) row.style = kit::fg(kit::Color::DarkGray);
  return row;
}

// The order of two rows by a column, before any reversal.
bool row_less(const ServerEntry &a, const ServerEntry &b, uint8_t column) {
  switch (column) {
    // More players sort first before any reversal.
    case Browser::ByPlayers: return a.info.numcl > b.info.numcl;
    // Compares host_key rather than the shown host text.
    case Browser::ByName: return a.info.host_key < b.info.host_key;
    case Browser::ByMap: return a.info.map < b.info.map;
    // Any column value not listed above sorts by ping, lowest first.
    default: return a.ping < b.ping;
  }
}

}  // namespace

Browser::Browser(bool lan_browser)
    : lan(lan_browser),
      menu(menu_items(lan_browser)),
      sort_popup("Select sort column", kSortRows),
      protocol_popup("Select protocol", kProtocolRows),
      password_popup("Password:", masked_input()),
      address_popup("Address:", widgets::Input()) {
  menu.set_bindings({{ui::Key::ch('a'), kAddFavorite},
                     {ui::Key::ch('c'), kCreateServer},
                     {ui::Key::ch('r'), kRefresh},
                     {ui::Key::ch('o'), kSort},
                     {ui::Key::ch('b'), kBack}});
  if (!lan) {
    std::optional<std::string> error;
    // A failed load is logged, not fatal, and the browser keeps whatever load_from_file returned.
    saved = SavedServers::load_from_file(kFavoritesFile, error);
    if (error) LOG_ERROR(kTarget, "%s, file \"%s\"", error->c_str(), kFavoritesFile);
  }
  table_state.selected = 0;
}

Browser::~Browser() {
  // Favorites are written back on destruction, for the internet browser only.
  if (!lan) saved.save_to_file(kFavoritesFile);
}

void Browser::on_menu_hide() { focus.set(BrowserFocus()); }

// Rows added after this take query_time as their time.
void Browser::reset_ping() { query_time = UiEngine::get().system_time_f64(); }

void Browser::send_query(const SavedServer &saved_server) const {
  UiEngine &engine = UiEngine::get();
  const std::string address = engine.addr_to_string(saved_server.address);
  const CStrTemp command =
      CStrTemp::format("ui_queryserver \"%s\" \"%s\"", address.c_str(), protocol_text(saved_server.protocol));
  engine.client_cmd(false, command.c_str());
}

void Browser::query_servers() {
  const UiEngine &engine = UiEngine::get();
  // Rows from the earlier query are dropped before new answers can arrive.
  servers.clear();
  // cl_nat is set before the command, 1 only on the NAT tab.
  engine.set_cvar_float("cl_nat", tab == Nat ? 1.0f : 0.0f);
  switch (tab) {
    case Direct: engine.client_cmd(false, lan ? "localservers" : "internetservers"); break;
    case Favorite:
      for (const SavedServer &saved_server : saved.servers) {
        // Each favorite gets a placeholder row first, so its answer updates that row through the
        // address match below.
        servers.push_back(ServerEntry::new_favorite_fake(saved_server));
        send_query(saved_server);
      }
      break;
    case Nat: engine.client_cmd(false, "internetservers"); break;
    default: break;
  }
}

void Browser::add_server_to_list(netadr_s address, std::string_view text) {
  std::optional<ServerInfo> info = ServerInfo::parse(address, text);
  if (!info) {
    // The address is formatted only when tracing is on, since formatting borrows the engine's
    // address text.
    if (log::enabled(log::Level::Trace)) {
      LOG_TRACE(kTarget, "failed to add server %s with info %s", UiEngine::get().addr_to_string(address).c_str(),
                log::plain_text(text).c_str());
    }
    return;
  }
  // Every answer is looked for among the rows through the engine's own comparison, the
  // slot checked once for the whole search.
  const auto compare = UI_NET(CompareAdr);
  const auto existing = std::find_if(servers.begin(), servers.end(), [&](const ServerEntry &row) {
    // Copied because the engine's comparison takes non-const pointers.
    NetAddress a = row.info.address, b = address;
    return compare(&a, &b) != 0;
  });
  if (existing != servers.end()) {
    existing->pending = false;
    // An existing row keeps its original time, so update_ping measures from the first query.
    existing->info = std::move(*info);
    existing->update_ping();
    sorted = false;
  } else {
    ServerEntry row;
    row.info = std::move(*info);
    row.time = query_time;
    row.update_ping();
    bool shown = true;
    // Local and NAT rows are never marked favorite and are always shown; on the Favorite tab, an
    // answer from an address that is not saved is dropped.
    if (!lan && tab != Nat) {
      row.favorite = saved.contains(address);
      shown = tab == Direct || row.favorite;
    }
    if (shown) {
      servers.push_back(std::move(row));
      sorted = false;
    }
  }
  // The first row to arrive becomes the selection when the table has focus.
  if (focus.get().kind == BrowserFocus::Table && servers.size() == 1) table_state.selected = 0;
}

void Browser::choose_sort_column(uint8_t column) {
  // Choosing the same column again flips the direction: choosing ping twice lists the highest ping
  // first.
  if (column == sort_column) {
    reverse = !reverse;
  } else {
    sort_column = column;
    reverse = false;
  }
  sorted = false;
}

void Browser::sort_if_needed() {
  if (sorted) return;
  const uint8_t column = sort_column;
  if (reverse) {
    // Swapping the arguments reverses the order, and the stable sort still keeps equal rows in
    // their current order.
    std::stable_sort(servers.begin(), servers.end(),
                     [column](const ServerEntry &a, const ServerEntry &b) { return row_less(b, a, column); });
  } else {
    std::stable_sort(servers.begin(), servers.end(),
                     [column](const ServerEntry &a, const ServerEntry &b) { return row_less(a, b, column); });
  }
  sorted = true;
}

void Browser::draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) {
  sort_if_needed();
  const kit::Rect inner = ui::utils::main_block(lan ? "Local servers" : "Internet servers", area, buffer);
  const std::vector<kit::Rect> parts =
      kit::Layout::horizontal({kit::Constraint::length(24), kit::Constraint::percentage(100)}).split(inner);

  const kit::Block side = kit::Block().borders(kit::Borders::RIGHT).border_style(kit::fg(kit::Color::Yellow));
  side.render(parts[0], buffer);
  menu.render(side.inner(parts[0]), buffer);

  if (lan) {
    draw_table(parts[1], buffer);
  } else {
    const std::vector<kit::Rect> right =
        kit::Layout::vertical({kit::Constraint::length(1), kit::Constraint::fill(1)}).split(parts[1]);
    draw_tabs(right[0], buffer, screen);
    draw_table(right[1], buffer);
  }

  // Popups are drawn last, over the whole area, so they cover the table.
  switch (focus.get().kind) {
    case BrowserFocus::Sort: sort_popup.render(area, buffer); break;
    case BrowserFocus::Password: password_popup.render(area, buffer); break;
    case BrowserFocus::AddFavorite:
      if (focus.get().protocol_popup) {
        protocol_popup.render(area, buffer);
      } else {
        address_popup.render(area, buffer);
      }
      break;
    default: break;
  }
}

void Browser::draw_tabs(const kit::Rect &bar, kit::Buffer &buffer, const ui::Screen &screen) {
  const std::vector<kit::Rect> cells =
      kit::Layout::horizontal({kit::Constraint::fill(1), kit::Constraint::fill(1), kit::Constraint::fill(1)})
          .split(bar);
  const bool tabs_focused = focus.get().kind == BrowserFocus::Tabs;
  const kit::Style plain = kit::Style().set_fg(kit::Color::White).set_bg(kit::Color::DarkGray);
  const kit::Style hover = kit::Style().set_fg(kit::Color::Black).set_bg(kit::Color::Green);
  const kit::Style current = tabs_focused ? kit::Style().set_fg(kit::Color::Black).set_bg(kit::Color::Yellow) : hover;
  for (uint8_t i = 0; i < 3; ++i) {
    const kit::Rect &cell = cells[i];
    // The tab rectangles are recorded on every draw, so they follow the current layout.
    tab_rects[i] = {i, cell};
    kit::Style style = plain;
    // The current tab is yellow while the tabs have focus and green otherwise; any other tab turns
    // green only under the cursor.
    if (i == tab) {
      style = current;
    } else if (cell.contains(screen.cursor_col, screen.cursor_row)) {
      style = hover;
    }
    buffer.set_style(cell, style);
    kit::Line label(std::string(Strings::get(kTabLabels[i])));
    label.alignment = kit::Alignment::Center;
    label.render(cell, buffer);
  }
}

void Browser::draw_table(const kit::Rect &area, kit::Buffer &buffer) {
  static const char *const kHeaders[] = {"", "#Tavrun_ServerName", "#Tavrun_Map", "", "Players", "Ping"};
  // The header of each sort column: ping, players, host name, map.
  static const size_t kSortHeader[] = {5, 4, 1, 2};
  std::vector<kit::Text> header;
  for (size_t i = 0; i < 6; ++i) {
    std::string label(Strings::get(kHeaders[i]));
    // sort_column indexes kSortHeader, so column 0 puts the arrow on header 5, "Ping".
    if (i == kSortHeader[sort_column]) label = (reverse ? "↑" : "↓") + label;
    header.emplace_back(kit::Line(std::move(label)));
  }
  widgets::TableFrame frame{kit::Row(std::move(header)), column_widths(), std::nullopt};
  frame.header.style = kit::Style().set_bg(kit::Color::Black);

  // The header row starts one cell in and is one cell narrower, with the width clamped at zero.
  const kit::Rect header_row{static_cast<uint16_t>(area.x + 1), area.y,
                             static_cast<uint16_t>(area.width > 0 ? area.width - 1 : 0), 1};
  header_rects = kit::Layout::horizontal(frame.widths).spacing(1).split(header_row);

  // Only the rows on screen are built: a browser can hold many thousands.
  const widgets::table_detail::Window window =
      widgets::table_detail::visible_window(area, buffer, servers.size(), table_state);
  std::vector<kit::Row> rows;
  rows.reserve(window.count);
  // Rows are built only from window.first for window.count entries, so the cost depends on the
  // screen height, not the list length.
  for (size_t i = window.first; i < window.first + window.count; ++i) rows.push_back(server_row(servers[i]));
  widgets::table_detail::draw_window(area, buffer, frame, std::move(rows), focus.get().kind == BrowserFocus::Table,
                                     servers.size(), table_state, &table_area);
}

}  // namespace menu::screens

namespace menu {

// false builds the internet browser and true builds the local one.
std::unique_ptr<ui::Menu> internet() { return std::make_unique<screens::Browser>(false); }
std::unique_ptr<ui::Menu> lan() { return std::make_unique<screens::Browser>(true); }

}  // namespace menu
