// The menu_keyboard target: each input's keyboard screen opens over no key binding, so it
// never shows a key the previous input's "Reset" bound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu/engine/ui_engine.h"
#include "tests/fuzz/fuzz_inputs.h"

namespace fuzz_menu_keyboard {

struct Case {
  const char *name;
  std::string earlier;
  std::string next;
  int earlier_key;  // bound by the earlier input's "Reset"
  int next_key;     // bound by the next input's "Reset"
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

// The keys whose names the screen asked the engine for: the keys it shows.
std::vector<int> &NamesAsked() {
  static std::vector<int> keys;
  return keys;
}

const char *(*engine_key_name)(int) = nullptr;

const char *KeyNameAsked(int key) {
  NamesAsked().push_back(key);
  return engine_key_name(key);
}

class MenuKeyboardTarget : public ::testing::TestWithParam<Case> {};

TEST_P(MenuKeyboardTarget, AScreenNeverShowsAKeyThePreviousInputBound) {
  const Case &c = GetParam();
  fuzz::Feed(FuzzInput_menu_keyboard, c.earlier);
  auto &slot = menu::UiEngine::get().funcs.pfnKeynumToString;
  ASSERT_NE(slot, nullptr);
  engine_key_name = slot;
  slot = KeyNameAsked;
  fuzz::Feed(FuzzInput_menu_keyboard, c.next);
  slot = engine_key_name;

  EXPECT_THAT(NamesAsked(), ::testing::Contains(c.next_key)) << "the input's own key is not shown";
  EXPECT_THAT(NamesAsked(), ::testing::Not(::testing::Contains(c.earlier_key)))
      << "the screen showed key " << c.earlier_key << " of the previous input";
}

// Selector byte: even, the input is the actions; odd, the defaults. The other file is the
// target's own: the actions "+attack", the default "MOUSE1" (241) for it.
const Case kCases[] = {
    {"AnActionBothList", std::string("\x01") + "\"K\" \"+attack\"\n", std::string("\x01") + "\"MOUSE2\" \"+attack\"\n",
     'K', 242},
    {"AnActionOnlyTheNextLists", std::string("\x01") + "\"J\" \"+jump\"\n",
     std::string(1, '\0') + "\"+jump\" \"Jump\"\n\"+attack\" \"Fire\"\n", 'J', 241},
};

INSTANTIATE_TEST_SUITE_P(Inputs, MenuKeyboardTarget, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return info.param.name; });

}  // namespace fuzz_menu_keyboard
