// The overview map: its layout file, the picture's tiles, the markers and their lifetimes.
#include <cmath>
#include <cstdio>
#include <string>

#include "cl_dll/view/view.h"
#include "spectator_fixture.h"
#include "tests/support/folders.h"

namespace {

using spectator_test::Msg;
using spectator_test::SpectatorTest;

// Reads a named file from the fixtures folder under the source directory.
std::string Fixture(const std::string &name) {
  return qorv_test::ReadFile(qorv_test::SourceDir() + "/tests/client-hud/fixtures/" + name);
}

class Overview : public SpectatorTest {
 protected:
  // The fixture as the level's overview file, read.
  static bool Parse(const std::string &fixture) {
    // The level maps/de_x.bsp is expected to map to overviews/de_x.txt, so the fixture is stored
    // under that name before parsing.
    host::Engine().files.Put("overviews/de_x.txt", Fixture("overviews/" + fixture));
    return gHUD.m_Spectator.ParseOverviewFile();
  }
  // Counts the engine file buffers still open; any loaded overview file is expected to be freed
  // whether the parse passed or failed.
  static void ExpectFilesFreed() { EXPECT_EQ(host::Engine().file_buffers.Open(), 0u) << "a loaded file stayed open"; }
  // The main view on the free map at pitch 0: the triangle pass of one view.
  static void DrawMap(double time, float pitch = 0.0f) {
    // Puts the main view on the free map (mode 5), sets the pitch and client time, and clears the
    // draw record so only this one triangle pass is counted.
    g_iUser1 = 5;
    gHUD.m_Spectator.m_iDrawCycle = 0;
    v_angles[0] = pitch;
    host::ClientEngine().client_time = static_cast<float>(time);
    Draws().clear();
    HUD_DrawNormalTriangles();
  }
};

// Each value of de_x.txt reads back as written, and the spectator's map zoom takes the file's zoom
// of 2.
TEST_F(Overview, TheLevelsShortNameNamesTheFileAndItsValuesReadBack) {
  ASSERT_TRUE(Parse("de_x.txt"));
  const overviewInfo_t &o = gHUD.m_Spectator.m_OverviewData;
  EXPECT_STREQ(o.map, "maps/de_x.bsp");
  EXPECT_FLOAT_EQ(o.zoom, 2.0f);
  EXPECT_FLOAT_EQ(o.origin[0], 100.0f);
  EXPECT_FLOAT_EQ(o.origin[1], 200.0f);
  EXPECT_FLOAT_EQ(o.origin[2], 300.0f);
  EXPECT_EQ(o.rotated, 1);
  EXPECT_EQ(o.insetWindowX, 10);
  EXPECT_EQ(o.insetWindowY, 20);
  EXPECT_EQ(o.insetWindowWidth, 200);
  EXPECT_EQ(o.insetWindowHeight, 150);
  EXPECT_EQ(o.layers, 1);
  EXPECT_STREQ(o.layersImages[0], "overviews/de_x.spr");
  EXPECT_FLOAT_EQ(o.layersHeights[0], -128.0f);
  EXPECT_FLOAT_EQ(gHUD.m_Spectator.m_mapZoom, 2.0f);
  ExpectFilesFreed();
}

// Each broken file makes the parse fail with its own line and frees the file; values parsed before
// the error, such as zoom 2, are kept.
TEST_F(Overview, BrokenFilesStopWithTheirLineAndAreFreed) {
  struct Case {
    const char *fixture, *line;
  } cases[] = {
      {"de_x_no_brace.txt", "Error parsing overview file overviews/de_x.txt. (expected { )"},
      {"de_x_two_layers.txt", "Error parsing overview file overviews/de_x.txt. ( too many layers )"},
      {"de_x_scale.txt", "Error parsing overview file overviews/de_x.txt. (scale unknown)"},
      {"de_x_open.txt", "Error parsing overview file overviews/de_x.txt. ( unknown)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fixture);
    EXPECT_FALSE(Parse(c.fixture));
    EXPECT_TRUE(ConsoleHas(c.line));
    ExpectFilesFreed();
  }
  EXPECT_FLOAT_EQ(gHUD.m_Spectator.m_OverviewData.zoom, 2.0f) << "the values read so far stay";
}

// A zoom of 0 and a zoom that is not a number both leave the default of 1, and the parse still
// succeeds.
TEST_F(Overview, AZoomOfZeroOrNoNumberKeepsTheDefault) {
  for (const char *fixture : {"de_x_zoom0.txt", "de_x_zoom_nan.txt"}) {
    SCOPED_TRACE(fixture);
    EXPECT_TRUE(Parse(fixture));
    EXPECT_FLOAT_EQ(gHUD.m_Spectator.m_OverviewData.zoom, 1.0f);
    ExpectFilesFreed();
  }
}

// The inset is clamped to the 640 x 480 frame: -5 and -1 become 0, 700 and 500 become 640 and 480,
// and each oversized width or height is held at 640 or 480.
TEST_F(Overview, TheInsetWindowIsHeldInsideTheFrame) {
  struct Case {
    const char *inset;
    int x, y, width, height;
  } cases[] = {
      {"10 20 200 150", 10, 20, 200, 150},
      {"-5 -1 640 480", 0, 0, 640, 480},
      {"700 500 99999999999 1e30", 640, 480, 640, 480},
      {"nan 10 -1e30 2147483647", 0, 10, 0, 480},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.inset);
    host::Engine().files.Put("overviews/de_x.txt", std::string("global\n{\n\tINSET\t") + c.inset + "\n}\n");
    ASSERT_TRUE(gHUD.m_Spectator.ParseOverviewFile());
    const overviewInfo_t &o = gHUD.m_Spectator.m_OverviewData;
    EXPECT_EQ(o.insetWindowX, c.x);
    EXPECT_EQ(o.insetWindowY, c.y);
    EXPECT_EQ(o.insetWindowWidth, c.width);
    EXPECT_EQ(o.insetWindowHeight, c.height);
  }
}

// With no overview file the parse fails, prints the file it tried, keeps the default inset width
// of 240 and leaves no buffer open.
TEST_F(Overview, AMissingFileKeepsTheDefaults) {
  host::ClientEngine().level_name = "maps/cs_gone.bsp";
  EXPECT_FALSE(gHUD.m_Spectator.ParseOverviewFile());
  EXPECT_TRUE(ConsoleHas("Couldn't open file overviews/cs_gone.txt. Using default values for overiew mode."));
  EXPECT_EQ(gHUD.m_Spectator.m_OverviewData.insetWindowWidth, 240);
  ExpectFilesFreed();
}

// A level name too short for the maps/ prefix and .bsp suffix is taken whole, giving
// overviews/x.txt.
TEST_F(Overview, AShortLevelNameIsUsedWhole) {
  host::ClientEngine().level_name = "x";
  EXPECT_FALSE(gHUD.m_Spectator.ParseOverviewFile());
  EXPECT_TRUE(ConsoleHas("Couldn't open file overviews/x.txt."));
}

// A picture is drawn in squares of 12 frames, each as 4 x 3 tiles: 48 frames give 48 tiles, 12
// give 12, and 11, short of one square, give none.
TEST_F(Overview, PicturesDrawFourByThreeTilesPerSquareOfTwelveFrames) {
  struct Case {
    int frames, tiles;
  } cases[] = {{48, 48}, {12, 12}, {11, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frames);
    host::Engine().models.Add("overviews/pic" + std::to_string(c.frames) + ".spr");
    model_t *model =
        host::Engine().models.Get(host::Engine().models.Find("overviews/pic" + std::to_string(c.frames) + ".spr"));
    model->numframes = c.frames;
    gHUD.m_Spectator.m_MapSprite = model;
    DrawMap(1.0);
    EXPECT_EQ(Count("Tri Begin 2"), c.tiles);
    if (c.tiles) {
      EXPECT_EQ(Count("Tri SpriteTexture overviews/pic"), c.tiles);
    }
  }
  // Without a picture, VidInit loads sprites/tile.spr and the map is laid out as 8 x 6 = 48 tiles
  // of its frame 0.
  gHUD.m_Spectator.m_MapSprite = nullptr;
  host::Engine().models.Add("sprites/tile.spr");
  gHUD.m_Spectator.VidInit();
  DrawMap(1.0);
  EXPECT_EQ(Count("Tri SpriteTexture sprites/tile.spr 0"), 48) << "no picture: 8 x 6 tile sprites";
}

// Rotated at zoom 1 and drawn looking straight down, the first tile's four corners run from
// (-4096, 3072) in steps of 1024, and every vertex has z 0 in spite of the layer height of 256.
TEST_F(Overview, TheRotatedPictureStartsAtItsTopLeftAndLiesFlatLookingDown) {
  gHUD.m_Spectator.m_OverviewData.rotated = 1;
  gHUD.m_Spectator.m_OverviewData.zoom = 1.0f;
  gHUD.m_Spectator.m_OverviewData.layersHeights[0] = 256.0f;
  DrawMap(1.0, 90.0f);
  const auto vertices = DrawsStartingWith("Tri Vertex3f ");
  ASSERT_GE(vertices.size(), 4u);
  EXPECT_EQ(vertices[0], "Tri Vertex3f -4096 3072 0");
  EXPECT_EQ(vertices[1], "Tri Vertex3f -3072 3072 0");
  EXPECT_EQ(vertices[2], "Tri Vertex3f -3072 2048 0");
  EXPECT_EQ(vertices[3], "Tri Vertex3f -4096 2048 0");
  for (const std::string &v : vertices) EXPECT_EQ(v.substr(v.rfind(' ')), " 0") << v;
}

// Drawing the map forces gl_clear to 1; the first pass in chase mode 2 with the inset off gives
// the old value 0 back.
TEST_F(Overview, GlClearIsForcedWhileTheMapShows) {
  host::Engine().cvars.Get("gl_clear", "0", 0, "clear every frame");
  DrawMap(1.0);
  EXPECT_EQ(host::Engine().cvars.GetFloat("gl_clear"), 1.0f);
  g_iUser1 = 2;
  gHUD.m_Spectator.m_pip->value = 0.0f;
  HUD_DrawNormalTriangles();
  EXPECT_EQ(host::Engine().cvars.GetFloat("gl_clear"), 0.0f) << "given back on the first pass without the map";
}

// Team 1 draws red, team 2 blue, a bomb carrier and a VIP their own markers, and an entity with
// the w_c4 model the bomb marker.
TEST_F(Overview, MarkersTakeTheSpritesOfTheirTeamsAndRoles) {
  for (const char *name : {"sprites/iplayerred.spr", "sprites/iplayerblue.spr", "sprites/iplayerc4.spr",
                           "sprites/iplayervip.spr", "sprites/ic4.spr"})
    host::Engine().models.Add(name);
  gHUD.m_Spectator.VidInit();
  Player(1, "t", 1);
  Player(2, "ct", 2);
  Player(3, "carrier", 1).angles[1] = 0;
  g_PlayerExtraInfo[3].has_c4 = 1;
  Player(4, "vip", 2);
  g_PlayerExtraInfo[4].vip = 1;
  cl_entity_t &bomb = host::Entities().Make(40);
  host::Engine().models.Add("models/w_c4.mdl");
  bomb.model = host::Engine().models.Get(host::Engine().models.Find("models/w_c4.mdl"));
  g_iUser1 = 5;
  Frame(2.0);  // the engine offers the entities, then the triangle pass
  const auto textures = DrawsStartingWith("Tri SpriteTexture sprites/i");
  const char *expected[] = {"iplayerred", "iplayerblue", "iplayerc4", "iplayervip", "ic4"};
  size_t found = 0;
  // found advances only when the next expected name turns up, so all five count only if they are
  // drawn in that order.
  for (const std::string &t : textures) {
    if (found < 5 && t.find(expected[found]) != std::string::npos) ++found;
  }
  EXPECT_EQ(found, 5u) << "the markers in slot order";
}

TEST_F(Overview, ADeathMarkerLastsTwoSecondsAndIsDrawnOnceMore) {
  host::Engine().models.Add("sprites/iplayerdead.spr");
  gHUD.m_Spectator.VidInit();
  cl_entity_t &victim = Player(7, "gone");
  host::ClientEngine().client_time = 10.0f;
  gHUD.m_Spectator.DeathMessage(7);
  for (double t : {10.5, 11.9, 12.0, 12.1}) {
    DrawMap(t);
    EXPECT_EQ(Count("Tri SpriteTexture sprites/iplayerdead.spr"), 1) << t;
  }
  DrawMap(12.2);
  EXPECT_EQ(Count("Tri SpriteTexture sprites/iplayerdead.spr"), 0);
  EXPECT_EQ(gHUD.m_Spectator.m_OverviewEntities[0].entity, nullptr);
  (void)victim;
}

// The list takes 128 markers, and the next add returns false.
TEST_F(Overview, TheHundredAndTwentyNinthMarkerIsDropped) {
  cl_entity_t &ent = Player(1, "a");
  for (int i = 0; i < 128; ++i) EXPECT_TRUE(gHUD.m_Spectator.AddOverviewEntityToList(1, &ent, 5.0));
  EXPECT_FALSE(gHUD.m_Spectator.AddOverviewEntityToList(1, &ent, 5.0));
}

// The clip matrix scales x by 1 / 4096 and y by 1 / 3072, so a player at the origin lands at the
// screen centre x 320.
TEST_F(Overview, PlayerNamesSitUnderTheirMarkers) {
  const float m[16] = {1.0f / 4096, 0, 0, 0, 0, 1.0f / 3072, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  host::SetClipMatrix(m);
  Player(9, "zed", 2);
  gHUD.m_Spectator.AddOverviewEntity(1, host::Entities().Find(9), "");
  DrawMap(1.0);
  // Player 9's screen position is read from index 8 of the position table.
  const float *pos = gHUD.m_Spectator.m_vPlayerPos[8];
  EXPECT_FLOAT_EQ(pos[0], 320.0f);
  // The name's y lies below the centre 240 by the length of (2.5, 2.5), about 3.54.
  EXPECT_NEAR(pos[1], 240.0f + std::sqrt(2.5f * 2.5f + 2.5f * 2.5f), 0.01f);
  EXPECT_FLOAT_EQ(pos[2], 1.0f);
}

}  // namespace
