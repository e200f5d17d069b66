// The server browser and the create-server screen driven in-process over the stand-in
// engine, with its server lists and a game folder of the test's own on disk (the
// favourites and the map list are written there), holding the localisation file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/menu/net_addresses.h"
#include "host/menu/server_lists.h"
#include "menu/screens/browser.h"
#include "menu/screens/main_menu.h"
#include "menu/ui/logger.h"
#include "tests/menu-screens/menu_fixture.h"
#include "tests/support/folders.h"
#include "tests/support/temp_dir.h"

namespace menu_test {

class BrowserFixture : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    std::filesystem::create_directories(game.path() + "/resource");
    std::filesystem::copy_file(qorv_test::SourceDir() + "/tests/menu-screens/data/resource/valley_english.txt",
                               game / "resource/valley_english.txt");
    host::Engine().files.SetRoot(game.path());
    host::Servers() = host::ServerLists{};
  }

  // A file of the game folder, and whether it is there.
  void write(const std::string &name, const std::string &text) { ASSERT_TRUE(qorv_test::WriteFile(game / name, text)); }
  std::string read(const std::string &name) const { return qorv_test::ReadFile(game / name); }
  bool exists(const std::string &name) const { return std::filesystem::exists(game / name); }

  static netadr_s address(const std::string &text) {
    const auto parsed = host::ParseAddress(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(netadr_s{});
  }
  // A server of the engine's Internet (or LAN) list.
  static void server(const std::string &where, const std::string &info, int delay_ms, bool lan = false) {
    (lan ? host::Servers().lan : host::Servers().internet)
        .push_back(host::GameServer{address(where), info, delay_ms / 1000.0});
  }

  // The main menu shown, then a browser pushed from it.
  menu::screens::Browser &open_internet() {
    show();
    redraw();
    tap('i');
    return browser();
  }
  menu::screens::Browser &open_lan() {
    show();
    redraw();
    auto &main = *static_cast<menu::screens::MainMenu *>(ui().screen_at(0));
    const auto &items = main.list.items;
    main.list.state.select(static_cast<size_t>(std::find(items.begin(), items.end(), "LAN servers") - items.begin()));
    tap(kEnter);
    return browser();
  }
  menu::screens::Browser &browser() {
    auto *top = dynamic_cast<menu::screens::Browser *>(ui().top());
    EXPECT_NE(top, nullptr) << "the browser is not the top screen";
    return *top;
  }
  // The engine's time moves on and the next frame delivers what is due.
  void arrive(double seconds) {
    at(seconds);
    redraw();
  }
  // The host names of the rows, in table order.
  std::vector<std::string> hosts() {
    std::vector<std::string> out;
    for (const menu::ServerEntry &row : browser().servers) out.push_back(row.info.host);
    return out;
  }
  // Every log level reaches the console.
  static void trace() { menu::log::set_max_level(menu::log::Level::Trace); }

  qorv_test::TempDir game;
};

}  // namespace menu_test
