// The box world's answers: hull and point traces and where they stop, touching that is
// not colliding, starting in solid, ramps, contents, textures, brush models; and the
// movement record's callbacks that read files and key/value text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "host/core/engine.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"

namespace {

// A hull trace stops this far short of the surface it hits, along the surface normal; 1/32 is
// exact in binary, so sums such as 36 + kGap carry no rounding.
constexpr float kGap = 1.0f / 32;
// 32 units square and 72 tall around its origin, so its centre rests 36 above a floor and 16 off a
// wall.
const host::HullBox kStanding{{-16, -16, -36}, {16, 16, 36}};
const host::HullBox kPoint{};

host::Brush Box(host::Vec3 mins, host::Vec3 maxs, const char *texture = "concrete",
                host::Rise rise = host::Rise::None) {
  host::Brush brush;
  brush.mins = mins;
  brush.maxs = maxs;
  brush.rise = rise;
  brush.texture = texture;
  return brush;
}

class BoxWorldTest : public ::testing::Test {
 protected:
  // AddBrush answers an empty string on success and a message otherwise; both brushes go to entity
  // 0, so traces that hit them report ent 0.
  void SetUp() override {
    // A floor whose top is z 0 and a wall whose face is x 100.
    ASSERT_EQ(world.AddBrush(Box({-1000, -1000, -16}, {1000, 1000, 0}, "floor"), 0, 0), "");
    ASSERT_EQ(world.AddBrush(Box({100, -1000, 0}, {120, 1000, 200}, "wall"), 0, 0), "");
  }
  // ignore is an index into world.Entities() for the trace to pass through; -1 passes through
  // none.
  pmtrace_t Trace(host::Vec3 start, host::Vec3 end, const host::HullBox &hull = kStanding, int ignore = -1) {
    return world.Trace(start.data(), end.data(), hull, ignore);
  }
  host::BoxWorld world;
};

// The falling hull stops with its centre at 36 + kGap, after 64 - kGap of 100 units; into the wall
// it stops at 100 - 16 - kGap. The slanted move stops at the same fraction of its path, so y is
// 100 times it, 42 - kGap/2. Point traces land on the face exactly: 100 of 108 units, 100 of 150.
TEST_F(BoxWorldTest, HullTracesStopASurfaceGapOffAlongTheNormalPointTracesOnIt) {
  const struct {
    const char *what;
    host::Vec3 start, end;
    host::HullBox hull;
    float fraction;
    host::Vec3 endpos, normal;
  } cases[] = {
      {"hull down onto the floor", {0, 0, 100}, {0, 0, 0}, kStanding, (64 - kGap) / 100, {0, 0, 36 + kGap}, {0, 0, 1}},
      {"hull into the wall", {0, 0, 50}, {200, 0, 50}, kStanding, (84 - kGap) / 200, {84 - kGap, 0, 50}, {-1, 0, 0}},
      {"slanted into the wall",
       {0, 0, 50},
       {200, 100, 50},
       kStanding,
       (84 - kGap) / 200,
       {84 - kGap, 42 - kGap / 2, 50},
       {-1, 0, 0}},
      {"point down onto the floor", {0, 0, 100}, {0, 0, -8}, kPoint, 100.0f / 108, {0, 0, 0}, {0, 0, 1}},
      {"point into the wall", {0, 0, 50}, {150, 0, 50}, kPoint, 100.0f / 150, {100, 0, 50}, {-1, 0, 0}},
      {"nothing in the way", {0, 0, 50}, {50, 0, 50}, kStanding, 1, {50, 0, 50}, {0, 0, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const pmtrace_t tr = Trace(c.start, c.end, c.hull);
    EXPECT_NEAR(tr.fraction, c.fraction, 1e-5f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(tr.endpos[i], c.endpos[i], 1e-4f) << i;
      EXPECT_FLOAT_EQ(tr.plane.normal[i], c.normal[i]) << i;
    }
    // A clear path reports -1 and a zero normal.
    EXPECT_EQ(tr.ent, c.fraction < 1 ? 0 : -1);
    EXPECT_FALSE(tr.startsolid);
  }
}

// The start at 36.01 already lies inside the kGap band above the floor, 36.03125; backing off to
// it would put the end behind the start, so the fraction is 0 and the end stays put, yet the
// floor's normal is still reported.
TEST_F(BoxWorldTest, ATraceNeverStopsBehindItsStart) {
  // Closer to the floor than the gap already: the trace stays where it started.
  const pmtrace_t tr = Trace({0, 0, 36.01f}, {0, 0, 30});
  EXPECT_EQ(tr.fraction, 0.0f);
  EXPECT_FLOAT_EQ(tr.endpos[2], 36.01f);
  EXPECT_FALSE(tr.startsolid);
  EXPECT_EQ(tr.plane.normal[2], 1.0f);
}

// Touching is a shared face with no overlap: at z 36 the hull's bottom is on the floor's top, at x
// 84 its side is on the wall's face, at z 236 its bottom is level with the wall's top, 200.
// Overlapping answers -1 when nothing overlaps.
TEST_F(BoxWorldTest, BoxesThatOnlyTouchDoNotCollide) {
  // Resting exactly on the floor and sliding along it, or lifting off it.
  EXPECT_EQ(Trace({0, 0, 36}, {50, 0, 36}).fraction, 1.0f);
  EXPECT_EQ(Trace({0, 0, 36}, {0, 0, 80}).fraction, 1.0f);
  EXPECT_EQ(world.Overlapping(std::array<float, 3>{0, 0, 36}.data(), kStanding, nullptr), -1);
  // Along the wall's face, and past its top edge exactly.
  EXPECT_EQ(Trace({84, -50, 50}, {84, 50, 50}).fraction, 1.0f);
  EXPECT_EQ(Trace({84, 0, 236}, {150, 0, 236}).fraction, 1.0f);
  // Pressing into the floor from touching it hits at once.
  const pmtrace_t down = Trace({0, 0, 36}, {0, 0, 30});
  EXPECT_EQ(down.fraction, 0.0f);
  EXPECT_EQ(down.ent, 0);
}

// At z 30 the hull's bottom is 6 units into the floor. Rising to z 100 leaves the floor, so only
// startsolid is set; moving sideways never leaves it, so allsolid is set too, as for a zero-length
// move.
TEST_F(BoxWorldTest, StartingInSolidIsStartsolidWithFractionZeroAndAllsolidWhenItNeverLeaves) {
  pmtrace_t tr = Trace({0, 0, 30}, {0, 0, 100});
  EXPECT_TRUE(tr.startsolid);
  EXPECT_FALSE(tr.allsolid);
  EXPECT_EQ(tr.fraction, 0.0f);
  EXPECT_FLOAT_EQ(tr.endpos[2], 30.0f);
  EXPECT_EQ(tr.ent, 0);

  tr = Trace({0, 0, 30}, {10, 0, 30});
  EXPECT_TRUE(tr.startsolid);
  EXPECT_TRUE(tr.allsolid);
  // From the floor into the wall, never out of solid.
  tr = Trace({90, 0, 20}, {110, 0, 20});
  EXPECT_TRUE(tr.allsolid);
  tr = Trace({0, 0, 30}, {0, 0, 30});
  EXPECT_TRUE(tr.allsolid);

  pmtrace_t stuck{};
  // Overlapping answers the overlapping entity's index, 0 here with the hull sunk 0.1 into the
  // floor, and fills the given trace with startsolid and that entity.
  EXPECT_EQ(world.Overlapping(std::array<float, 3>{0, 0, 35.9f}.data(), kStanding, &stuck), 0);
  EXPECT_TRUE(stuck.startsolid);
  EXPECT_EQ(stuck.ent, 0);
}

// AddBrush's second argument is the entity number and its third marks a player, kept as an origin
// at the box centre, (0, 200, 36), with bounds relative to it. Traces report its index in
// Entities(), 1, not its number 7, and ignore takes that same index.
TEST_F(BoxWorldTest, TheIgnoredEntityAndOtherPlayersAreEntitiesOfTheirOwn) {
  ASSERT_EQ(world.AddBrush(Box({-16, 184, 0}, {16, 216, 72}), 7, 1), "");
  ASSERT_EQ(world.Entities().size(), 2u);
  const host::WorldEntity &player = world.Entities()[1];
  EXPECT_EQ(player.number, 7);
  EXPECT_EQ(player.origin, (host::Vec3{0, 200, 36}));
  EXPECT_EQ(player.maxs, (host::Vec3{16, 16, 36}));
  EXPECT_EQ(player.model, nullptr);

  EXPECT_EQ(Trace({0, 0, 40}, {0, 400, 40}).ent, 1);
  EXPECT_EQ(Trace({0, 0, 40}, {0, 400, 40}, kStanding, 1).fraction, 1.0f);
  EXPECT_NE(world.AddBrush(Box({0, 0, 0}, {1, 1, 1}), 7, 0), "") << "a player is one box";
  EXPECT_NE(world.AddBrush(Box({0, 0, 0}, {1, 1, 1}), 0, 1), "") << "a player has an entity number";
}

// The PlusX top climbs from z 0 at x 0 to z 100 at x 100, so the dropped point lands at z 50 on a
// 45-degree plane; at z 70, x 80 is under the slope and x 20 above it.
TEST_F(BoxWorldTest, ARampsTopIsOnePlaneRisingTowardItsSide) {
  host::BoxWorld ramps;
  ASSERT_EQ(ramps.AddBrush(Box({0, -100, 0}, {100, 100, 100}, "ramp", host::Rise::PlusX), 0, 0), "");
  const pmtrace_t tr =
      ramps.Trace(std::array<float, 3>{50, 0, 200}.data(), std::array<float, 3>{50, 0, 0}.data(), kPoint, -1);
  EXPECT_NEAR(tr.endpos[2], 50.0f, 1e-4f);
  EXPECT_NEAR(tr.plane.normal[0], -std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(tr.plane.normal[2], std::sqrt(0.5f), 1e-6f);
  EXPECT_EQ(ramps.PointContents(std::array<float, 3>{80, 0, 70}.data(), nullptr), CONT_SOLID);
  EXPECT_EQ(ramps.PointContents(std::array<float, 3>{20, 0, 70}.data(), nullptr), CONT_EMPTY);

  // The other sides.
  const struct {
    host::Rise rise;
    host::Vec3 high, low;
  } sides[] = {{host::Rise::MinusX, {10, 0, 85}, {90, 0, 85}},
               {host::Rise::PlusY, {0, 90, 85}, {0, -90, 85}},
               {host::Rise::MinusY, {0, -90, 85}, {0, 90, 85}}};
  for (const auto &side : sides) {
    host::BoxWorld one;
    ASSERT_EQ(one.AddBrush(Box({0, -100, 0}, {100, 100, 100}, "ramp", side.rise), 0, 0), "");
    host::Vec3 high = side.high, low = side.low;
    // The Y ramps slope along y, so their probes move to x 50, the middle of the box, off its x 0
    // face.
    if (side.rise == host::Rise::PlusY || side.rise == host::Rise::MinusY) high[0] = low[0] = 50;
    EXPECT_EQ(one.PointContents(high.data(), nullptr), CONT_SOLID);
    EXPECT_EQ(one.PointContents(low.data(), nullptr), CONT_EMPTY);
  }
}

// z 0 is the floor's top face and inside the first pool: solid wins, and faces count as inside, as
// z 40 on the pool's top shows. The second pool's own contents, -13, come back through the out
// parameter while the answer is CONT_WATER.
TEST_F(BoxWorldTest, ContentsCountFacesSolidFirstAndCurrentsAnswerWater) {
  ASSERT_EQ(world.AddLiquid({-50, -50, -100}, {50, 50, 40}, CONT_WATER), "");
  ASSERT_EQ(world.AddLiquid({200, -50, 0}, {300, 50, 40}, -13), "");
  int own = 0;
  EXPECT_EQ(world.PointContents(std::array<float, 3>{0, 0, 0}.data(), &own), CONT_SOLID) << "the floor's face";
  EXPECT_EQ(own, CONT_SOLID);
  EXPECT_EQ(world.PointContents(std::array<float, 3>{0, 0, 40}.data(), &own), CONT_WATER) << "the water's face";
  EXPECT_EQ(own, CONT_WATER);
  EXPECT_EQ(world.PointContents(std::array<float, 3>{250, 0, 20}.data(), &own), CONT_WATER);
  EXPECT_EQ(own, -13);
  EXPECT_EQ(world.PointContents(std::array<float, 3>{0, 0, 41}.data(), nullptr), CONT_EMPTY);
  EXPECT_NE(world.AddLiquid({0, 0, 0}, {1, 1, 1}, -2), "");
  EXPECT_NE(world.AddLiquid({0, 0, 0}, {1, 1, 1}, -15), "");
}

// The line from z 36 down to -28 crosses the 4-unit pad before the floor; at x 50 only the floor
// lies below, and a line ending at z 20 reaches nothing.
TEST_F(BoxWorldTest, TheTextureUnderALineIsThatOfTheFirstBrushItHits) {
  ASSERT_EQ(world.AddBrush(Box({-10, -10, 0}, {10, 10, 4}, "+0metal"), 0, 0), "");
  EXPECT_STREQ(world.TextureHit(0, std::array<float, 3>{0, 0, 36}.data(), std::array<float, 3>{0, 0, -28}.data()),
               "+0metal");
  EXPECT_STREQ(world.TextureHit(0, std::array<float, 3>{50, 0, 36}.data(), std::array<float, 3>{50, 0, -28}.data()),
               "floor");
  EXPECT_EQ(world.TextureHit(0, std::array<float, 3>{50, 0, 36}.data(), std::array<float, 3>{50, 0, 20}.data()),
            nullptr);
  EXPECT_EQ(world.TextureHit(5, std::array<float, 3>{0, 0, 36}.data(), std::array<float, 3>{0, 0, -28}.data()),
            nullptr);
}

// The point trace from x 80 to 98 meets the ladder's face at x 96 after 16 of 18 units; a null
// model answers a clear trace.
TEST_F(BoxWorldTest, LaddersAreBrushModelsOfTheEnginesTableTracedAlone) {
  ASSERT_EQ(world.AddLadder({96, -32, 0}, {100, 32, 300}), "");
  const host::Ladder &ladder = world.Ladders()[0];
  ASSERT_NE(ladder.model, nullptr);
  EXPECT_EQ(ladder.model->type, mod_brush);
  EXPECT_STREQ(ladder.model->name, "*1");
  EXPECT_EQ(world.FindLadder(ladder.model), &ladder);

  const float origin[3] = {0, 0, 0};
  const pmtrace_t tr = world.TraceModel(ladder.model, origin, std::array<float, 3>{80, 0, 50}.data(),
                                        std::array<float, 3>{98, 0, 150}.data());
  EXPECT_NEAR(tr.fraction, 16.0f / 18, 1e-5f);
  EXPECT_FLOAT_EQ(tr.plane.normal[0], -1.0f);
  EXPECT_EQ(world.TraceModel(nullptr, origin, origin, origin).fraction, 1.0f);
}

// The ladder's hull is grown by the standing hull: x 96 to 100 becomes 80 to 116 and its top 300
// becomes 336, so x 80 and z 336 sit on grown faces and count as ladder while x 79 is out. A hull
// never handed out answers empty and records one fault.
TEST(PmoveCallbacks, LadderHullsAnswerLadderInsideTheLadderGrownByTheHull) {
  host::World().Clear();
  ASSERT_EQ(host::World().AddLadder({96, -32, 0}, {100, 32, 300}), "");
  host::ResetPlayerMove();
  playermove_t &pm = host::PlayerMoveRecord();
  for (int i = 0; i < 3; ++i) {
    pm.player_mins[0][i] = kStanding.mins[i];
    pm.player_maxs[0][i] = kStanding.maxs[i];
  }
  ASSERT_EQ(pm.nummoveent, 1);
  float offset[3] = {1, 1, 1};
  hull_t *hull = pm.PM_HullForBsp(&pm.moveents[0], offset);
  ASSERT_NE(hull, nullptr);
  EXPECT_EQ(offset[0], 0.0f);
  float at[3] = {80, 0, 100}, away[3] = {79, 0, 100}, above[3] = {90, 0, 336};
  EXPECT_EQ(pm.PM_HullPointContents(hull, hull->firstclipnode, at), CONT_LADDER);
  EXPECT_EQ(pm.PM_HullPointContents(hull, hull->firstclipnode, away), CONT_EMPTY);
  EXPECT_EQ(pm.PM_HullPointContents(hull, hull->firstclipnode, above), CONT_LADDER);

  hull_t stranger{};
  EXPECT_EQ(pm.PM_HullPointContents(&stranger, 0, at), CONT_EMPTY);
  const auto faults = host::Engine().calls.TakeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("never handed out"), std::string::npos);
}

// An 8-byte buffer takes at most 7 characters plus the terminator: the 20 x's come back as 7, 7,
// then 6 with the newline, and the last line comes back without one. Reading at the end, from a
// negative position or into a zero-sized buffer answers null.
TEST(PmoveCallbacks, MemfgetsReadsALineAtATimeNeverPastTheBuffer) {
  std::string text = "first\n" + std::string(20, 'x') + "\nlast";
  byte *file = reinterpret_cast<byte *>(text.data());
  const int length = static_cast<int>(text.size());
  int position = 0;
  char buffer[8];
  std::memset(buffer, '#', sizeof(buffer));
  using host::pmove_answers::MemFgets;
  ASSERT_NE(MemFgets(file, length, &position, buffer, sizeof(buffer)), nullptr);
  EXPECT_STREQ(buffer, "first\n");
  std::string pieces;
  while (MemFgets(file, length, &position, buffer, sizeof(buffer)) != nullptr) {
    EXPECT_LE(std::strlen(buffer), sizeof(buffer) - 1);
    pieces += std::string(buffer) + "|";
  }
  EXPECT_EQ(pieces, "xxxxxxx|xxxxxxx|xxxxxx\n|last|");
  EXPECT_EQ(MemFgets(file, length, &position, buffer, sizeof(buffer)), nullptr);
  position = -1;
  EXPECT_EQ(MemFgets(file, length, &position, buffer, sizeof(buffer)), nullptr);
  position = 0;
  EXPECT_EQ(MemFgets(file, length, &position, buffer, 0), nullptr);
}

// Keys and values alternate between backslashes; an empty value, a missing key, an empty string
// and a null string all answer an empty string.
TEST(PmoveCallbacks, InfoValuesAreFoundByKeyAndMissingKeysAreEmpty) {
  using host::pmove_answers::InfoValueForKey;
  const char *info = "\\slj\\1\\gravity\\800\\empty\\";
  EXPECT_STREQ(InfoValueForKey(info, "slj"), "1");
  EXPECT_STREQ(InfoValueForKey(info, "gravity"), "800");
  EXPECT_STREQ(InfoValueForKey(info, "empty"), "");
  EXPECT_STREQ(InfoValueForKey(info, "missing"), "");
  EXPECT_STREQ(InfoValueForKey("", "slj"), "");
  EXPECT_STREQ(InfoValueForKey(nullptr, "slj"), "");
  EXPECT_STREQ(InfoValueForKey("slj\\1", "slj"), "1") << "the leading backslash is optional";
}

}  // namespace
