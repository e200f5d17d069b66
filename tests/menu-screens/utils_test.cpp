// Layout helpers, path parts, the picture drawing and the focus holder's sounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menu/ui/picture.h"
#include "menu/ui/state.h"
#include "menu/ui/utils.h"
#include "tests/menu-screens/menu_fixture.h"

namespace menu_test {
namespace {

namespace kit = menu::kit;
namespace utils = menu::ui::utils;

// Paths behave as follows. "." parts are skipped and ".." removes the part before it, so "a/.."
// has no stem. A trailing slash still yields "logos". A leading dot is part of the stem, not an
// extension. "name." has an empty extension, as opposed to none.
TEST(MenuPaths, StemAndExtension) {
  struct Case {
    const char *path;
    std::optional<std::string> stem, extension;
  };
  const Case cases[] = {
      {"save/quick.sav", "quick", "sav"},       {"a/b.tar.gz", "b.tar", "gz"},    {"logos/", "logos", std::nullopt},
      {"dir/.hidden", ".hidden", std::nullopt}, {"a/./b.bmp", "b", "bmp"},        {"a/b/../c.txt", "c", "txt"},
      {"a/..", std::nullopt, std::nullopt},     {"", std::nullopt, std::nullopt}, {"name.", "name", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(utils::file_stem(c.path), c.stem) << c.path;
    EXPECT_EQ(utils::file_extension(c.path), c.extension) << c.path;
  }
}

TEST(MenuLayout, CentredRectangles) {
  const kit::Rect area{2, 3, 100, 40};
  // A 30x20 box in {2, 3, 100, 40} is centred: x = 2 + (100 - 30) / 2 = 37 and y = 3 + (40 - 20) /
  // 2 = 13. A larger request gives the whole area.
  EXPECT_EQ(utils::centered_rect(30, 20, area), (kit::Rect{37, 13, 30, 20}));
  EXPECT_EQ(utils::centered_rect(120, 50, area), area);
  // The width of 32 comes out as 26 inside a width of 30, centred at x 2. The height of 4 is
  // centred at y = (24 - 4) / 2 = 10.
  EXPECT_EQ(utils::centered_rect_fixed(32, 4, kit::Rect{0, 0, 30, 24}), (kit::Rect{2, 10, 26, 4}));
  EXPECT_EQ(utils::centered_rect_fixed(40, 30, kit::Rect{0, 0, 20, 10}), (kit::Rect{0, 0, 20, 10}))
      << "the floor of 24 by 16 is larger than the area";
}

using MenuHelpers = MenuFixture;

TEST_F(MenuHelpers, HintTakesTheBottomLinesWhenItFits) {
  kit::Buffer buffer(kit::Rect{0, 0, 10, 6});
  // "one two three" wraps at width 10 into two lines on rows 4 and 5, and the four rows above them
  // are returned.
  const kit::Rect rest = utils::render_hint(buffer.area(), buffer, 2, std::string_view("one two three"));
  EXPECT_EQ(rest, (kit::Rect{0, 0, 10, 4}));
  EXPECT_EQ(buffer.dump()[4], "one two   ");
  EXPECT_EQ(buffer.dump()[5], "three     ");
  kit::Buffer tight(kit::Rect{0, 0, 10, 4});
  // In a 4-row area, a 2-line hint leaves the area unchanged. So does a zero line count with no
  // text.
  EXPECT_EQ(utils::render_hint(tight.area(), tight, 2, std::string_view("one two three")), tight.area());
  EXPECT_EQ(utils::render_hint(tight.area(), tight, 0, std::nullopt), tight.area());
}

TEST_F(MenuHelpers, MainBlockHasATitleAndSingleBorders) {
  kit::Buffer buffer(kit::Rect{0, 0, 12, 3});
  // The label is drawn as "Quit" in the top border. The rectangle returned is the inside of the
  // one-cell border.
  EXPECT_EQ(utils::main_block("#Tavrun_GameMenu_Quit", buffer.area(), buffer), (kit::Rect{1, 1, 10, 1}));
  EXPECT_EQ(buffer.dump(), (std::vector<std::string>{"┌Quit──────┐", "│          │", "└──────────┘"}));
}

TEST_F(MenuHelpers, PictureFitsItsFrameAndBandsSplitIt) {
  const menu::Picture logo = ui().backend().logo();
  const auto [pw, ph] = logo.size();
  ASSERT_GT(pw, 0);
  // 20 x 20 cells of 10 pixels from cell (1, 2): a square frame of 200 pixels at (10, 20).
  // A picture twice as wide as high takes the full width and half the height, centred.
  const menu::ui::Screen screen{10, 10, 0, 0};
  const kit::Rect area{1, 2, 20, 20};
  // 400x200 scaled into 200x200 gives 200x100, centred vertically: y = 20 + (200 - 100) / 2 = 70.
  const menu::PixelRect fitted = menu::ui::fit_picture(menu::PixelRect{10, 20, 200, 200}, 400, 200);
  EXPECT_EQ(fitted.x, 10);
  EXPECT_EQ(fitted.width, 200);
  EXPECT_EQ(fitted.height, 100);
  EXPECT_EQ(fitted.y, 70);

  host::MenuHost().draws.clear();
  // The picture is drawn as five calls: a black fill over the whole frame, then, for each colour,
  // a fill in that colour and one band of the picture. The first band takes source rows 0 to half
  // and the second takes half to the full height.
  menu::ui::draw_picture(screen, area, logo, {{255, 0, 0, 255}, {0, 0, 255, 255}});
  const auto &draws = host::MenuHost().draws;
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_EQ(draws[0], "pfnFillRGBA 10 20 200 200 0 0 0 255");
  EXPECT_THAT(draws[1], ::testing::EndsWith(" 255 0 0 255"));
  EXPECT_THAT(draws[3], ::testing::EndsWith(" 0 0 255 255"));
  const menu::PixelRect fit = menu::ui::fit_picture(menu::PixelRect{10, 20, 200, 200}, pw, ph);
  const int half = static_cast<int>(std::lround(ph / 2.0f));
  EXPECT_THAT(draws[2], ::testing::EndsWith("(0 " + std::to_string(pw) + " 0 " + std::to_string(half) + ")"));
  EXPECT_THAT(draws[4], ::testing::EndsWith("(0 " + std::to_string(pw) + " " + std::to_string(half) + " " +
                                            std::to_string(ph) + ")"));
  // The second band starts half of the fitted height below the fitted top.
  EXPECT_THAT(draws[4],
              ::testing::StartsWith("pfnPIC_Draw " + std::to_string(fit.x) + " " +
                                    std::to_string(fit.y + static_cast<int>(std::lround(fit.height / 2.0f)))));
}

TEST_F(MenuHelpers, FocusChangesPlayTheirSounds) {
  menu::ui::State<int> state;
  take_sounds();
  // The value reads 3 after select and 0 after the three default answers. Together these four
  // calls give the four sounds checked below, in this order.
  state.select(3);
  EXPECT_EQ(state.get(), 3);
  state.cancel_default();
  state.deny_default();
  state.confirm_default();
  EXPECT_EQ(state.get(), 0);
  EXPECT_EQ(take_sounds(), (std::vector<std::string>{"common/launch_select2.wav", "common/launch_deny2.wav",
                                                     "common/launch_select1.wav", "common/launch_select2.wav"}));
}

}  // namespace
}  // namespace menu_test
