// The input verbs of qorv-host refuse what a scenario cannot mean, with file and line,
// and a failed expectation says what was expected and what came.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

class InputVerbs : public ::testing::Test {
protected:
  qorv_test::RunResult Run(const std::string &text) {
    const std::string path = temp / "t.scenario";
    std::ofstream(path, std::ios::binary) << text;
    return qorv_test::RunHost(path);
  }
  qorv_test::TempDir temp;
};

TEST_F(InputVerbs, BadInputExitsTwoWithFileAndLine) {
  const struct {
    const char *text, *message;
  } cases[] = {
      {"move 10\n", "1: the client library is not loaded"},
      {"load client\nmove 300\n", "2: a command lasts 0 to 255 milliseconds"},
      {"load client\nmousebuttons 0b100000\n", "2: a mouse button mask is 5 bits, not 0b100000"},
      {"load client\nmousebuttons 0b12\n", "2: a mouse button mask is 5 bits"},
      {"load client\nkey 27 sideways\n", "2: a key goes down or up, not sideways"},
      {"load client\nmove 10\nexpect usercmd nosuch 1\n", "3: no user command field nosuch"},
      {"load client\nmove 10\nexpect usercmd forwardmove 1 -1\n", "3: a tolerance is not negative"},
      {"maxclients 65\n", "1: a server has 0 to 64 client slots"},
      {"load client\nintermission maybe\n", "2: intermission is on or off, not maybe"},
      {"localplayer 1\n", "1: usage: localplayer"},
  };
  for (const auto &c : cases) {
    const qorv_test::RunResult result = Run(c.text);
    EXPECT_EQ(result.status, 2) << c.text << result.err;
    EXPECT_NE(result.err.find(temp.path() + "/t.scenario:" + c.message), std::string::npos)
        << c.text << "\nstderr: " << result.err;
  }
}

TEST_F(InputVerbs, FailedExpectationsSayWhatCame) {
  const struct {
    const char *text, *message;
  } cases[] = {
      {"load client\nexpect usercmd buttons 0\n", "2: no user command was built yet"},
      {"load client\ncmd \"+forward 87\"\nmove 10\nexpect usercmd forwardmove 400\n",
       "4: expected usercmd forwardmove 400, it is 200"},
      {"load client\nviewangles 1 2 3\nexpect viewangles 1 2 4\n", "3: expected view roll 4, it is 3"},
      {"load client\nmousebuttons 1\nexpect keyevents \"\"\n", "3: expected the key events \"\", they are \"241 1\""},
  };
  for (const auto &c : cases) {
    const qorv_test::RunResult result = Run(c.text);
    EXPECT_EQ(result.status, 1) << c.text << result.err;
    EXPECT_NE(result.err.find(temp.path() + "/t.scenario:" + c.message), std::string::npos)
        << c.text << "\nstderr: " << result.err;
  }
}

}  // namespace
