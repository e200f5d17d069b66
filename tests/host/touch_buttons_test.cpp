// The engine's touch-button table and its console commands, without a menu to report to.
#include "host/touch/touch_buttons.h"

#include <gtest/gtest.h>

#include "host/core/engine.h"

namespace {

using host::Engine;
using host::TouchTable;

// Collects the button names in table order, so each check sees both which buttons remain and the
// order they are in.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const host::TouchButton &b : TouchTable().buttons) names.push_back(b.name);
  return names;
}

// Relies on the engine's table holding its three defaults when the test starts, and leaves them
// loaded again at the end.
TEST(TouchButtons, RemoveRemoveAllAndLoadDefaults) {
  EXPECT_EQ(Names(), (std::vector<std::string>{"left", "right", "jump"}));
  Engine().commands.Execute("touch_removebutton \"left\"");
  EXPECT_TRUE(Engine().console.Contains("cmd: touch_removebutton [left]"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"right", "jump"}));
  // An unknown name is reported on the console, quoted, instead of being passed over without a
  // word.
  Engine().commands.Execute("touch_removebutton nothing");
  EXPECT_TRUE(Engine().console.Contains("no touch button \"nothing\""));
  Engine().commands.Execute("touch_removeall");
  EXPECT_TRUE(Names().empty());
  // Two commands on one line are split at the semicolon and both logged; the defaults come back in
  // their first order.
  Engine().commands.Execute("touch_loaddefaults;touch_list");
  EXPECT_EQ(Names(), (std::vector<std::string>{"left", "right", "jump"}));
  EXPECT_TRUE(Engine().console.Contains("cmd: touch_loaddefaults"));
  EXPECT_TRUE(Engine().console.Contains("cmd: touch_list"));
}

TEST(TouchButtons, AClientsDefaultsReplaceTheStandInsOwn) {
  host::TouchButton own{"own", "", "+use", 0, 0, 1, 1, {1, 2, 3, 4}, 0, 1, 0};
  host::TouchButton fire = own;
  fire.name = "fire";
  TouchTable().ResetDefaults();
  TouchTable().AddDefault(fire);
  TouchTable().AddClient(own);
  EXPECT_EQ(Names(), (std::vector<std::string>{"fire", "own"}));
  // Neither command adds to the table's log, and reloading keeps only what AddDefault registered,
  // so the client's button is gone.
  Engine().commands.Execute("touch_removeall;touch_loaddefaults");
  EXPECT_EQ(Names(), std::vector<std::string>{"fire"});
  EXPECT_EQ(TouchTable().log, (std::vector<std::string>{"reset", "add fire", "client own"}));
}

}  // namespace
