// The menu_server_info target: each input's redraw sorts and shows the rows of its own
// answers, none left from an earlier input.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "menu/screens/browser.h"
#include "menu/ui/dll.h"
#include "menu/ui/ui.h"
#include "tests/fuzz/fuzz_inputs.h"

namespace fuzz_menu_server_info {

struct Case {
  const char *name;
  std::string earlier;
  std::string next;
  std::vector<std::string> rows;  // the next input's rows, by host name
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

// A line of the input: the answering server's byte, then its info string.
std::string Answer(char server, const std::string &info) { return std::string(1, server) + info + "\n"; }

class MenuServerInfoTarget : public ::testing::TestWithParam<Case> {};

TEST_P(MenuServerInfoTarget, RowsOfAnEarlierInputAreNotSortedOrShown) {
  const Case &c = GetParam();
  fuzz::Feed(FuzzInput_menu_server_info, c.earlier);
  fuzz::Feed(FuzzInput_menu_server_info, c.next);

  menu::ui::Ui *ui = menu::Dll::get().ui();
  ASSERT_NE(ui, nullptr);
  const auto *browser = dynamic_cast<const menu::screens::Browser *>(ui->top());
  ASSERT_NE(browser, nullptr) << "the server browser is not the screen on top";
  std::vector<std::string> rows;
  for (const menu::ServerEntry &entry : browser->servers) rows.push_back(entry.info.host);
  EXPECT_EQ(rows, c.rows);

  const std::vector<std::string> screen = ui->terminal().buffer().dump();
  auto shown = [&](const std::string &text) {
    for (const std::string &line : screen) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  };
  for (const std::string &host : c.rows) EXPECT_TRUE(shown(host)) << host << " is not on the screen";
  EXPECT_FALSE(shown("Earlier")) << "a row of the earlier input is on the screen";
}

const Case kCases[] = {
    {"OtherServers",
     Answer('\x01', "\\host\\Earlier one\\map\\de_a") + Answer('\x02', "\\host\\Earlier two\\map\\de_b"),
     Answer('\x03', "\\host\\Later one\\map\\de_c"),
     {"Later one"}},
    {"NoReadableAnswer", Answer('\x01', "\\host\\Earlier\\map\\de_a"), Answer('\x02', "no info string"), {}},
};

INSTANTIATE_TEST_SUITE_P(Inputs, MenuServerInfoTarget, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return info.param.name; });

}  // namespace fuzz_menu_server_info
