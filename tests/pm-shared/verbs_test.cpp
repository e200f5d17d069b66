// The scenario verbs of the box world and the movement record: what they build and set,
// and the lines they refuse.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "host/client_input/input_engine.h"
#include "host/core/engine.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"
#include "host/scenario/runner.h"
#include "tests/support/scenario_stops.h"
#include "tests/support/scenario_text.h"
#include "tests/support/temp_dir.h"

namespace {

using qorv_test::RunText;

// The scenario builds entities from its own lines and from lane.world, whose comment and blank
// lines are skipped. The result is three entities: entity 0, the player as entity 9, and the crate
// as entity 4 from the file. The file's ladder becomes the one move entity.
TEST(PmoveVerbs, WorldLinesBuildTheBoxWorldAndItsEntityLists) {
  const qorv_test::TempDir temp;
  std::ofstream(temp / "lane.world")
      << "# a lane\nworld box 0 0 0 10 10 10 crate entity 4\n\nworld ladder 0 0 0 4 4 40\n";
  std::string out;
  // The first box gives its corners in reverse order.
  ASSERT_EQ(RunText(temp, "t.scenario",
                    "world box 64 64 0 -64 -64 -16 floor\n"
                    "world ramp 0 0 0 100 50 30 -y slope\n"
                    "world box -16 -16 0 16 16 72 player entity 9 player 1\n"
                    "world water 0 0 0 50 50 50 contents -13\n"
                    "world file lane.world\n",
                    &out),
            host::scenario::kPassed)
      << out;
  const host::BoxWorld &world = host::World();
  ASSERT_EQ(world.Entities().size(), 3u);
  // The corners are stored as mins and maxs whatever order they were written in.
  EXPECT_EQ(world.Brushes()[0].mins, (host::Vec3{-64, -64, -16})) << "corners in any order";
  EXPECT_EQ(world.Brushes()[1].rise, host::Rise::MinusY);
  EXPECT_EQ(world.Entities()[1].number, 9);
  EXPECT_EQ(world.Entities()[2].number, 4);
  EXPECT_EQ(world.Liquids()[0].contents, -13);
  EXPECT_EQ(world.Ladders().size(), 1u);
  EXPECT_NE(out.find("2 world lines from lane.world"), std::string::npos) << out;

  const playermove_t &pm = host::PlayerMoveRecord();
  // The record's physents follow the world's entities one to one: the player line sets player and
  // info, and the file's crate shares its model with the world entity.
  EXPECT_EQ(pm.numphysent, 3);
  EXPECT_EQ(pm.physents[1].player, 1);
  EXPECT_EQ(pm.physents[1].info, 9);
  EXPECT_EQ(pm.physents[2].model, world.Entities()[2].model);
  EXPECT_EQ(pm.nummoveent, 1);
  // A ladder reaches the movement code as a move entity whose skin is CONT_LADDER.
  EXPECT_EQ(pm.moveents[0].skin, CONT_LADDER);

  ASSERT_EQ(RunText(temp, "t.scenario", "world clear\n"), host::scenario::kPassed);
  // world clear leaves only the first physent and drops the ladder.
  EXPECT_EQ(host::PlayerMoveRecord().numphysent, 1);
  EXPECT_EQ(host::PlayerMoveRecord().nummoveent, 0);
}

TEST(PmoveVerbs, SetWritesRecordFieldsMovementVariablesAndTheEnginesOwnInputs) {
  const qorv_test::TempDir temp;
  std::string out;
  // The quoted physinfo reaches the record as \slj\1 and is read back by the matching expect line.
  ASSERT_EQ(RunText(temp, "t.scenario",
                    "pmove set origin [1 2 3]\n"
                    "pmove set flags 16384\n"
                    "pmove set fuser2 1315.7894\n"
                    "pmove set physinfo \"\\\\slj\\\\1\"\n"
                    "pmove set chtexturetype M\n"
                    "pmove set movevars.gravity 600\n"
                    "pmove set basevelocity [0 100 0]\n"
                    "pmove set runfuncs 0\n"
                    "expect pmove origin [1 2 3]\n"
                    "expect pmove movevars.gravity 600\n"
                    "expect pmove physinfo \"\\\\slj\\\\1\"\n"
                    "expect pmove chtexturetype M\n"
                    "print pmove\n",
                    &out),
            host::scenario::kPassed)
      << out;
  const playermove_t &pm = host::PlayerMoveRecord();
  EXPECT_EQ(pm.flags, 16384);
  EXPECT_FLOAT_EQ(pm.fuser2, 1315.7894f);
  EXPECT_EQ(host::PlayerMove().movevars.gravity, 600.0f);
  // Setting basevelocity lands in the engine's conveyor vector, here as conveyor[1] = 100.
  EXPECT_EQ(host::PlayerMove().conveyor[1], 100.0f);
  EXPECT_EQ(host::PlayerMove().runfuncs, 0);
  EXPECT_NE(out.find("pmove: origin [1 2 3]"), std::string::npos);
  // print pmove also lists movement variables that were never set, such as stepsize 18.
  EXPECT_NE(out.find("pmove: movevars.stepsize 18"), std::string::npos);
}

TEST(PmoveVerbs, LinesThatCannotBeMeantAreRefused) {
  // Each refused line is paired with the message it must stop with, and that message names the
  // scenario line number, 1. Three cases are refused because no load client line ran before the
  // run or predict.
  const std::pair<const char *, const char *> bad[] = {
      {"world box 0 0 0 0 10 10 tex\n", "1: a brush has a size on every axis"},
      {"world box 0 0 0 10 10 10 tex colour 3\n",
       "1: unknown key \"colour\" (entity, player, solid, movetype, rendermode, class, light, light2, split, at, "
       "style, sample)"},
      {"world box 0 0 0 10 10 10 tex entity\n", "1: key \"entity\" has no value"},
      {"world box 0 0 0 10 10 10 tex player 1\n", "1: a player is an entity of its own"},
      {"world ramp 0 0 0 10 10 10 up tex\n", "1: a ramp rises toward +x, -x, +y or -y, not up"},
      {"world water 0 0 0 10 10 10 contents -2\n", "1: liquid contents are -3 to -14"},
      {"world water 0 0 0 10 10 nan\n", "1: corners are finite numbers"},
      {"world file ../up.world\n", "1: a world file lies beside the scenario"},
      {"world file /etc/passwd\n", "1: a world file lies beside the scenario"},
      {"world file missing.world\n", "1: cannot open world file missing.world"},
      {"pmove set maxspeed 300\n", "1: maxspeed comes from the movement variables: pmove set movevars.maxspeed"},
      {"pmove set clientmaxspeed 300\n", "1: clientmaxspeed is the engine's maxspeed setting"},
      {"pmove set numphysent 3\n", "1: numphysent follows the world"},
      {"pmove set nothing 1\n", "1: no movement record field nothing"},
      {"pmove set origin 5\n", "1: origin holds 3 numbers, as a list"},
      {"pmove set physinfo [1 2]\n", "1: argument 2 is a list, not a text"},
      {"pmove set flags 1.5\n", "1: flags takes whole numbers"},
      {"expect pmove origin 5\n", "1: origin is a vector, written [x y z]"},
      {"pmove set chtexturetype MM\n", "1: chtexturetype is one letter"},
      {"pmove run 1 0 0 0 0 300\n", "1: a command lasts 0 to 255 milliseconds"},
      {"pmove run 1 0 0 0 70000 10\n", "1: buttons are 16 bits"},
      {"pmove run 1 0 0 0 0 10\n", "1: the client library is not loaded"},
      {"pmove predict 1 10\n", "1: the client library is not loaded"},
      {"expect pmove nothing 1\n", "1: no movement record field nothing"},
  };
  // Refused input stops with status 2.
  for (const auto &[text, message] : bad) qorv_test::ExpectTextStops(text, 2, message);
  // physinfo is refused at 256 characters because the field holds at most 255.
  qorv_test::ExpectTextStops("pmove set physinfo " + std::string(256, 'k') + "\n", 2,
                             "1: physinfo holds at most 255 characters");

  // These lines are valid but their values differ from the fresh record's. They stop with status
  // 1, and the message reports the actual value where there is one.
  const std::pair<const char *, const char *> failed[] = {
      {"expect pmove origin [1 2 3]\n", "1: expected pmove origin [1 2 3], it is [0 0 0]"},
      {"expect pmove onground 0\n", "1: expected pmove onground 0"},
      {"expect pmove sztexturename metal\n", "1: expected pmove sztexturename \"metal\", it is \"\""},
  };
  // Failed expectations stop with status 1, unlike the refused lines above.
  for (const auto &[text, message] : failed) qorv_test::ExpectTextStops(text, 1, message);
}

// Errors in a world file name that file and its own line number. A nested world file line is
// refused like any other non-world line.
TEST(PmoveVerbs, AWorldFileHoldsOnlyWorldLinesAndSaysWhereOneIsWrong) {
  const qorv_test::TempDir temp;
  std::ofstream(temp / "bad.world") << "world box 0 0 0 1 1 1 a\nload client\n";
  std::ofstream(temp / "nested.world") << "world file bad.world\n";
  std::ofstream(temp / "flat.world") << "world box 0 0 0 1 1 1 a\nworld box 0 0 0 0 1 1 a\n";
  const std::string path = temp / "t.scenario";
  const std::pair<const char *, const char *> cases[] = {
      {"world file bad.world\n", "bad.world:2: a world file holds world box, ramp, water, ladder and clear lines"},
      {"world file nested.world\n", "nested.world:1: a world file holds"},
      {"world file flat.world\n", "flat.world:2: a brush has a size on every axis"},
  };
  for (const auto &[text, message] : cases) {
    // Binary mode writes each case's scenario with no line-end translation.
    std::ofstream(path, std::ios::binary) << text;
    qorv_test::ExpectRunStops(path, 2, message);
  }
  // A bad line stops the file before any line of it runs.
  EXPECT_EQ(RunText(temp, "t.scenario", "world file bad.world\n"), host::scenario::kBadInput);
  EXPECT_EQ(host::World().Brushes().size(), 0u);
}

}  // namespace
