// The multiplayer settings: the logos and models the game folder offers, the logo preview
// in its colours, the model preview as a recoloured picture or as the engine's entity
// rendered into the pane, turning and stepping the model with the pointer, and the layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "menu/screens/config_menu.h"
#include "menu/screens/multiplayer_config.h"
#include "menu/ui/logger.h"
#include "tests/menu-games/games_fixture.h"

namespace menu_test {
namespace {

using menu::screens::MultiplayerConfig;
using testing::ElementsAre;

// Rows of the settings list.
enum Row : size_t { kName = 1, kLogo = 2, kLogoColor = 3, kModel = 4, kTopColor = 5 };

class MultiplayerTest : public GamesFixture {
 protected:
  void SetUp() override {
    GamesFixture::SetUp();
    // Every test starts with a white 64-by-64 logo and one model folder holding its own .mdl, so
    // both lists have an entry.
    picture("logos/skull.BMP", 64, 64, 255, 255, 255);
    file("models/player/m/m.mdl", "");
  }
  // Opened from the options screen.
  MultiplayerConfig &open() {
    show();
    redraw();
    tap('o');
    // Selects the options row at index 4 directly instead of walking to it; Enter then opens the
    // settings as the third screen.
    static_cast<menu::screens::ConfigMenu *>(ui().top())->list.state.select(4);
    tap(kEnter);
    EXPECT_EQ(ui().depth(), 3u);
    redraw();
    return screen();
  }
  MultiplayerConfig &screen() { return *static_cast<MultiplayerConfig *>(ui().top()); }
  // Chooses a row of the list popup of a settings row.
  void choose(Row row, size_t popup_row) {
    // Moves down popup_row times from the row the popup opens on, then Enter picks that row.
    screen().list.state.select(row);
    tap(kEnter);
    for (size_t i = 0; i < popup_row; ++i) tap(kDown);
    tap(kEnter);
  }
  static cl_entity_s &entity() { return host::MenuHost().player_model; }
  static std::vector<std::string> &scene() { return host::MenuPreviewScene().calls; }
  static std::string cvar(const char *name) { return host::Engine().cvars.GetString(name); }
  // The pixel rectangle of the model pane at the last draw.
  menu::PixelRect pane_pixels() {
    // Converts the pane from cells to pixels: with 10-by-20 cells, a pane at column 41, row 21
    // starts at pixel 410, 420.
    const auto [w, h] = ui().backend().cell_size_in_pixels();
    const menu::kit::Rect &pane = screen().model_pane;
    return menu::PixelRect{pane.x * w, pane.y * h, pane.width * w, pane.height * h};
  }
  // The pointer to the middle of the model pane.
  std::pair<int, int> over_model() {
    const menu::PixelRect pane = pane_pixels();
    // Integer halving, so for odd sizes the point lands just left of or above the true centre.
    const std::pair<int, int> at{pane.x + pane.width / 2, pane.y + pane.height / 2};
    move(at.first, at.second);
    return at;
  }
};

TEST_F(MultiplayerTest, OneLogoOfThreeFilesAndChoosingItWritesItsName) {
  // With skull.BMP, remapped.png and a.jpeg present, only skull is offered, listed by its name
  // without the extension.
  picture("logos/remapped.png", 8, 8, 1, 2, 3);
  file("logos/a.jpeg", "not read");
  MultiplayerConfig &mp = open();
  ASSERT_EQ(mp.logo->files.size(), 1u);
  EXPECT_EQ(mp.logo->files[0].name, "skull");
  EXPECT_EQ(mp.logo->files[0].path, "logos/skull.BMP");
  EXPECT_FALSE(mp.logo->preview) << "cl_logofile names no logo yet";
  choose(kLogo, 0);
  // Choosing writes the bare name, not the path.
  EXPECT_EQ(cvar("cl_logofile"), "skull");
  ASSERT_TRUE(mp.logo->preview);
  EXPECT_TRUE(frame_has(frame(), "skull"));
}

TEST_F(MultiplayerTest, AnUnknownColourDrawsTheLogoUntintedWithThePopupAtRowZero) {
  host::Engine().cvars.Set("cl_logofile", "skull");
  // A colour name the list does not know leaves the logo with no tint stripes.
  host::Engine().cvars.Set("cl_logocolor", "Purple");
  MultiplayerConfig &mp = open();
  ASSERT_TRUE(mp.logo->preview);
  EXPECT_TRUE(mp.logo->preview->stripes.empty());
  // The logo pane is the upper right quarter; its picture is white all over.
  const auto [w, h] = ui().backend().cell_size_in_pixels();
  const menu::kit::Rect grid = ui().backend().area();
  // Three quarters across and a quarter down lies inside the logo pane.
  EXPECT_EQ(pixel(grid.width * w * 3 / 4, grid.height * h / 4), (std::array<uint8_t, 3>{255, 255, 255}));
  mp.list.state.select(kLogoColor);
  tap(kEnter);
  auto &colour = static_cast<menu::widgets::ListPopupEntry &>(*mp.list.items[kLogoColor]);
  // When the current colour matches no entry, the popup opens on its first row.
  EXPECT_EQ(colour.widget.list.state.selected(), std::optional<size_t>(0));
  EXPECT_TRUE(frame_has(frame(), "┌Select color"));
}

TEST_F(MultiplayerTest, TransDrawsTheLogoInFiveBandsOfItsColours) {
  host::Engine().cvars.Set("cl_logofile", "skull");
  open();
  host::MenuHost().draws.clear();
  // Row 14 of the colour popup is Trans, as the cvar check confirms.
  choose(kLogoColor, 14);
  EXPECT_EQ(cvar("cl_logocolor"), "Trans");
  redraw();
  std::vector<std::string> tints;
  for (const std::string &draw : host::MenuHost().draws) {
    // Drops the 27-character prefix "pfnPIC_Set logos/skull.BMP " and keeps the RGBA tint of each
    // draw of the logo.
    if (draw.rfind("pfnPIC_Set logos/skull.BMP", 0) == 0) tints.push_back(draw.substr(27));
  }
  // Five draws, one per band, with the tints mirrored about the white middle band.
  EXPECT_THAT(tints,
              ElementsAre("91 206 250 255", "245 169 184 255", "255 255 255 255", "245 169 184 255", "91 206 250 255"));
  // The picture is square and fills the pane's height: its top band sits at the top.
  const auto [w, h] = ui().backend().cell_size_in_pixels();
  const menu::kit::Rect grid = ui().backend().area();
  // One cell row down for the pane's top border, plus four pixels, lands in the first band.
  EXPECT_EQ(pixel(grid.width * w * 3 / 4, h + 4), (std::array<uint8_t, 3>{91, 206, 250}));
}

TEST_F(MultiplayerTest, LogoPathsThatAreNotUtf8AreSkippedAndAPictureThatFailsLeavesThePaneBlank) {
  // The name that is not UTF-8 is warned about with its bad byte replaced and left out of the
  // list, so skull and broken remain.
  file("logos/\xff.png", "x");
  file("logos/broken.png", "not a picture");
  host::Engine().cvars.Set("cl_logofile", "broken");
  MultiplayerConfig &mp = open();
  EXPECT_TRUE(
      console_has("[^3WARNING ^7menu::menu::config::multiplayer] invalid UTF-8 path \"logos/\xEF\xBF\xBD.png\""));
  ASSERT_EQ(mp.logo->files.size(), 2u);
  ASSERT_TRUE(mp.logo->preview);
  // A picture that fails to load keeps a preview whose handle is 0, and no draw names it.
  EXPECT_EQ(mp.logo->preview->picture.handle, 0);
  host::MenuHost().draws.clear();
  redraw();
  for (const std::string &draw : host::MenuHost().draws) EXPECT_EQ(draw.find("broken"), std::string::npos) << draw;
}

TEST_F(MultiplayerTest, OnlyModelFoldersWithTheirModelAreOfferedAndEachSetsItsPath) {
  // A folder without a model file named after it is not offered.
  file("models/player/nomdl/readme.txt", "");
  MultiplayerConfig &mp = open();
  EXPECT_THAT(mp.model->names, ElementsAre("m"));
  host::Engine().cvars.Set("model", "player");
  mp.model->update_preview();
  // A name that is not in the list maps to models/<name>.mdl, while a listed one maps to its
  // folder's own .mdl.
  EXPECT_EQ(host::MenuPreviewScene().model, "models/player.mdl");
  choose(kModel, 0);
  EXPECT_EQ(cvar("model"), "m");
  EXPECT_EQ(host::MenuPreviewScene().model, "models/player/m/m.mdl");
}

TEST_F(MultiplayerTest, APreviewPictureIsRecolouredWithTheColoursTruncated) {
  picture("models/player/m/m.bmp", 16, 32, 10, 200, 10);
  host::Engine().cvars.Set("model", "m");
  struct Case {
    const char *top, *bottom;
    const char *recorded;
  };
  // Colours reach the record truncated toward zero, clamped to the int range, and NaN becomes 0.
  // So 12.9 gives 12, -7.5 gives -7, and 1e30 gives 2147483647.
  const Case cases[] = {
      {"12.9", "200.2", "pfnProcessImage models/player/m/m.bmp -1 12 200"},
      {"1e30", "-1e30", "pfnProcessImage models/player/m/m.bmp -1 2147483647 -2147483648"},
      {"nan", "-7.5", "pfnProcessImage models/player/m/m.bmp -1 0 -7"},
  };
  MultiplayerConfig &mp = open();
  EXPECT_TRUE(mp.model->preview);
  for (const Case &c : cases) {
    host::Engine().cvars.Set("topcolor", c.top);
    host::Engine().cvars.Set("bottomcolor", c.bottom);
    scene().clear();
    mp.model->update_preview();
    EXPECT_THAT(scene(), testing::Contains(c.recorded)) << c.top;
  }
  // The picture stands in for the rendering.
  scene().clear();
  redraw();
  // With a picture, drawing never clears the scene, so the engine renders nothing.
  EXPECT_THAT(scene(), testing::Not(testing::Contains("pfnClearScene")));
}

TEST_F(MultiplayerTest, WithoutAPictureTheEngineRendersTheEntityIntoThePane) {
  host::Engine().cvars.Set("model", "m");
  // Set beforehand so the check below shows that getting the entity ready puts health back to 0.
  entity().curstate.health = 77;
  MultiplayerConfig &mp = open();
  EXPECT_FALSE(mp.model->preview);
  host::MenuHost().draws.clear();
  scene().clear();
  redraw();
  const menu::PixelRect pane = pane_pixels();
  // Exactly three scene calls, starting with clearing the scene and adding entity 0.
  ASSERT_EQ(scene().size(), 3u);
  EXPECT_EQ(scene()[0], "pfnClearScene");
  EXPECT_EQ(scene()[1].rfind("CL_CreateVisibleEntity 0 origin ", 0), 0u) << scene()[1];
  ASSERT_TRUE(host::MenuPreviewScene().pass);
  const ref_viewpass_s &pass = *host::MenuPreviewScene().pass;
  EXPECT_THAT(pass.viewport, ElementsAre(pane.x, pane.y, pane.width, pane.height));
  EXPECT_FLOAT_EQ(pass.fov_x, 40.0f);
  // The vertical field keeps the pane's aspect at a 40-degree horizontal field: tan(fov_y/2) =
  // height/width * tan 20°. A 400-by-300 pane gives tan(fov_y/2) = 0.273, so fov_y is about 30.5
  // degrees.
  const double fov_y = 2.0 * std::atan(pane.height / (pane.width / std::tan(20.0 * M_PI / 180.0))) * 180.0 / M_PI;
  EXPECT_NEAR(pass.fov_y, fov_y, 1e-3);
  EXPECT_EQ(pass.flags, 0);
  EXPECT_EQ(pass.viewentity, 0);
  // The entity sits far enough along x that 45 units each side of centre fill the vertical field:
  // 45 / tan(fov_y/2), about 165 for the pane above.
  EXPECT_NEAR(entity().origin[0], 45.0 / std::tan(fov_y / 2 * M_PI / 180.0), 1e-2);
  EXPECT_EQ(entity().origin[0], entity().curstate.origin[0]);
  EXPECT_EQ(entity().curstate.renderamt, 255);
  const std::string black = "pfnFillRGBA " + std::to_string(pane.x) + " " + std::to_string(pane.y) + " " +
                            std::to_string(pane.width) + " " + std::to_string(pane.height) + " 0 0 0 255";
  EXPECT_THAT(host::MenuHost().draws, testing::Contains(black));
  // The pane is filled black, then the rendered entity covers its centre.
  EXPECT_EQ(pixel(pane.x + pane.width / 2, pane.y + pane.height / 2), (std::array<uint8_t, 3>{255, 0, 255}));
  // The entity is the engine's own record, made ready in place.
  EXPECT_EQ(entity().index, 0);
  EXPECT_EQ(entity().player, 1);
  EXPECT_EQ(entity().curstate.number, 1);
  EXPECT_EQ(entity().curstate.effects, 1 << 27);
  EXPECT_EQ(entity().curstate.health, 0);
  EXPECT_THAT(entity().curstate.controller, ElementsAre(127, 127, 127, 127));
  EXPECT_THAT(entity().latched.prevcontroller, ElementsAre(127, 127, 127, 127));
  EXPECT_THAT(entity().angles, ElementsAre(0.0f, 180.0f, 0.0f));
}

TEST_F(MultiplayerTest, DraggingTurnsTheModelAndTheButtonsStepItsSequence) {
  menu::log::set_max_level(menu::log::Level::Trace);
  open();
  const auto [x, y] = over_model();
  at(2.0);
  press(kMouse1);
  // 100 pixels to the left turns the yaw from 180 to 90, which is 0.9 degrees per pixel measured
  // from the press point.
  move(x - 100, y);
  EXPECT_TRUE(screen().model->dragging);
  EXPECT_NEAR(entity().angles[1], 90.0f, 1e-3);
  EXPECT_EQ(entity().angles[1], entity().curstate.angles[1]);
  move(x + 300, y);  // 400 pixels to the right: a whole turn
  EXPECT_NEAR(entity().angles[1], 90.0f, 1e-3);
  move(x + 450, y);  // past a half turn it comes back from the other side
  // At x+450 the yaw is 180 + 405 = 585; subtracting whole turns brings it to -135.
  EXPECT_NEAR(entity().angles[1], -135.0f, 1e-3);
  at(2.5);
  release(kMouse1);
  EXPECT_FALSE(screen().model->dragging);
  // Long drags in one move, up to many turns, each brought back within a half turn.
  double t = 3.0;
  for (int dx : {1000, -7000, -60000}) {
    move(x, y);
    at(t);
    press(kMouse1);
    move(x, y + 1);
    move(x - dx, y + 1);
    at(t + 0.5);
    release(kMouse1);
    // Even 60000 pixels, 54000 degrees or 150 turns, ends strictly between -180 and 180.
    EXPECT_GT(entity().angles[1], -180.0f) << dx;
    EXPECT_LT(entity().angles[1], 180.0f) << dx;
    t += 1.0;
  }

  move(x, y);
  press(kMouse2);
  // The right button alone does not step the sequence.
  EXPECT_EQ(entity().curstate.sequence, 0);
  at(t);
  press(kMouse1);
  at(t + 0.1);
  release(kMouse1);
  // A short left press and release over the model steps the sequence from 0 to 1 and logs the new
  // number.
  EXPECT_EQ(entity().curstate.sequence, 1);
  EXPECT_TRUE(console_has("player model preview animation sequence is 1"));
}

TEST_F(MultiplayerTest, KeysAreSwallowedWhileThePointerRestsOverTheModel) {
  MultiplayerConfig &mp = open();
  over_model();
  const auto before = mp.list.state.selected();
  // While the pointer rests over the model, Down and Escape are swallowed: the selection holds and
  // the screen stays open.
  tap(kDown);
  tap(kEscape);
  EXPECT_EQ(ui().depth(), 3u);
  EXPECT_EQ(mp.list.state.selected(), before);
  // Once the pointer is off the pane, Escape closes the screen back to the options.
  move(1, 1);
  tap(kEscape);
  EXPECT_EQ(ui().depth(), 2u);
}

TEST_F(MultiplayerTest, PanesBelowTheListUnder80ColumnsAndBesideItFrom80) {
  // 79 and 80 columns sit on either side of the width at which the layout switches.
  for (uint16_t width : {79, 80}) {
    SCOPED_TRACE(width);
    MultiplayerConfig mp;
    menu::kit::Buffer buffer(menu::kit::Rect{0, 0, width, 40});
    // Drawn straight into a 40-row buffer, without going through the engine.
    mp.draw(buffer.area(), buffer, menu::ui::Screen{10, 20, 0, 0});
    const auto rows = buffer.dump();
    if (width == 79) {
      // The list on top; "Logo" left and "Player model" right below it.
      EXPECT_EQ(rows[20].find("┌Logo"), 0u);
      EXPECT_NE(rows[20].find("┌Player model"), std::string::npos);
      // Below the list, both pane borders start on row 20, and the model pane's inside starts one
      // row lower, in the right half.
      EXPECT_EQ(mp.model_pane.y, 21);
      EXPECT_GE(mp.model_pane.x, 39);
    } else {
      // The list left; "Logo" above "Player model" right of it.
      EXPECT_EQ(rows[0].find("┌Multiplayer settings"), 0u);
      EXPECT_NE(rows[0].find("┌Logo"), std::string::npos);
      EXPECT_NE(rows[20].find("┌Player model"), std::string::npos);
      // At 80 columns the list takes the left side, logo pane above and model pane below on the
      // right, with the model pane's inside at column 41, row 21.
      EXPECT_EQ(mp.model_pane.x, 41);
      EXPECT_EQ(mp.model_pane.y, 21);
    }
  }
}

TEST_F(MultiplayerTest, TheNameGoesToItsVariableAndNeverIntoACommand) {
  open();
  screen().list.state.select(kName);
  tap(kEnter);
  // Typed after the field's existing text, Player.
  for (char c : std::string("x\";quit")) tap(c);
  take_commands();
  tap(kEnter);
  EXPECT_EQ(cvar("name"), "Playerx\";quit");
  // The text lands in the cvar exactly as typed and queues no command, so the quote and semicolon
  // never reach a command line.
  EXPECT_TRUE(take_commands().empty());
}

}  // namespace
}  // namespace menu_test
