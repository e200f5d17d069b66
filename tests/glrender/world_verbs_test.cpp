// The drawn world's verbs refuse what cannot be meant, at the line that says it.
#include <gtest/gtest.h>

#include "tests/support/scenario_stops.h"

namespace {

// Each case is one script line, newline included, that the world verbs must refuse; the expected
// message opens with its line number, 1, and the cases whose message is just "1: " fix where the
// refusal is reported but not its wording.
TEST(GlrenderWorldVerbs, LinesThatCannotBeMeantAreRefused) {
  // Most bad values sit just past their range: light 32 against 0 to 31, style 256 against 0 to
  // 255, a channel of 300, a name of 18 characters against 15, grid 0 against 1 to 100.
  const struct {
    const char *text;
    const char *message;
  } cases[] = {
      {"world build\n", "1: world build: load glrender before building the world"},
      {"world build tiles 3\n", "1: "},
      {"world build grid 0\n", "1: a grid has 1 to 100 rooms a side"},
      {"world texture much_too_long_name 64 64 1 2 3\n", "1: a texture name has 1 to 15 characters"},
      {"world texture t 0 64 1 2 3\n", "1: a texture is 1 to 1024 texels a side"},
      {"world texture t 64 64 1 2 300\n", "1: colour channels are 0 to 255"},
      {"world light 32 0 0 0 10 255 255 255\n", "1: dynamic lights are 0 to 31"},
      {"world light 0 0 0 0 10 255 255 255 colour 3\n", "1: unknown key \"colour\""},
      {"world style 256 \"az\"\n", "1: light styles are 0 to 255"},
      {"world style 1 \"aZ\"\n", "1: a style pattern is letters a to z"},
      {"world style 1 \"az\" fast\n", "1: "},
      {"world view 0 0 0 0 0 0 fov 180\n", "1: fov is above 0 and below 180 degrees"},
      {"world parm gravy 1\n", "1: no movement variable or engine state gravy"},
      {"world parm overview.zoom 2\n", "1: no overview parameter zoom"},
      {"world entity 0 *1\n", "1: scene entities are 1 to 1023"},
      {"world entity 1 *9\n", "1: no model \"*9\" in the model table"},
      {"world box 0 0 0 10 10 10 tex light 300\n", "1: light samples are 0 to 255"},
      {"world box 0 0 0 10 10 10 tex light2 9 split 3 at 0\n", "1: split is axis 0, 1 or 2"},
      {"world box 0 0 0 10 10 10 tex sample 0\n", "1: a sample spans 1 to 256 units"},
  };
  // Every text is checked by its own ExpectTextStops call, so one refused line cannot stand in for
  // another.
  for (const auto &c : cases) qorv_test::ExpectTextStops(c.text, 2, c.message);
}

}  // namespace
