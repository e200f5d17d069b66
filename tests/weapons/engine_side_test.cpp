// The stand-in engine's side of weapon prediction, as the client reaches it through its
// engine table: models by name, events precached and queued, view-model animations,
// sounds at a place, the view height, the angle vectors; and the verbs behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/scenario/runner.h"
#include "host/weapons/weapons_engine.h"
#include "tests/support/scenario_stops.h"
#include "tests/support/temp_dir.h"

namespace {

// Loads models through the client table. The world comes first, then each Add takes the next
// index: the C4 gets 2 and the knife 3. An unknown name yields null and index 0, and a null name
// with a null index pointer is also answered with null.
TEST(WeaponEngineSide, ModelsLoadByNameAndUnknownNamesGiveZero) {
  cl_enginefunc_t engine = host::MakeClientEngineTable();
  host::Engine().models.Add("models/v_c4.mdl");
  host::Engine().models.Add("models/v_knife.mdl");
  int index = -1;
  const model_t *knife = engine.CL_LoadModel("models/v_knife.mdl", &index);
  ASSERT_NE(knife, nullptr);
  EXPECT_EQ(index, 3) << "after the world and the C4";
  EXPECT_STREQ(knife->name, "models/v_knife.mdl");
  EXPECT_EQ(engine.CL_LoadModel("models/v_awp.mdl", &index), nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(engine.CL_LoadModel(nullptr, nullptr), nullptr);
}

// Precached scripts get ids from 1 in call order. A playback is queued under the script its id
// names, and Describe prints all twelve arguments in call order.
TEST(WeaponEngineSide, PlaybacksQueueAllTwelveArgumentsWithTheirScript) {
  cl_enginefunc_t engine = host::MakeClientEngineTable();
  EXPECT_EQ(engine.pfnPrecacheEvent(1, "events/knife.sc"), 1);
  EXPECT_EQ(engine.pfnPrecacheEvent(1, "events/createexplo.sc"), 2);
  float origin[3] = {1, 2, 3}, angles[3] = {4, 5, 6};
  engine.pfnPlaybackEvent(1, nullptr, 1, 0.5f, origin, angles, 0.25f, -0.75f, 6, 2, 3, 4);
  // The second playback passes nulls for invoker, origin and angles. It must still queue, with the
  // vectors read as zero.
  engine.pfnPlaybackEvent(0, nullptr, 2, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0);
  const auto &queue = host::Engine().events.Queue();
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].Describe(),
            "events/knife.sc flags 1 invoker null delay 0.5 origin [1 2 3] angles [4 5 6] fparam1 0.25 fparam2 -0.75 "
            "iparam1 6 iparam2 2 bparam1 3 bparam2 4");
  EXPECT_EQ(queue[1].script, "events/createexplo.sc");
  EXPECT_EQ(queue[1].origin[0], 0.0f) << "a null origin reads as zero";
}

// Each weapon animation is recorded as "sequence body". A located sound is recorded as "name
// volume at x y z". The view height is copied whole, which is why view[0] changes from -1 to 0.
TEST(WeaponEngineSide, AnimationsSoundsAtAPlaceAndTheViewHeightAreTheEngines) {
  cl_enginefunc_t engine = host::MakeClientEngineTable();
  engine.pfnWeaponAnim(3, 0);
  engine.pfnWeaponAnim(6, 2);
  EXPECT_EQ(host::WeaponEngine().weapon_anims, (std::vector<std::string>{"3 0", "6 2"}));
  float origin[3] = {10, -20, 30.5f};
  engine.pfnPlaySoundByNameAtLocation(const_cast<char *>("weapons/knife_slash1.wav"), 1.0f, origin);
  EXPECT_EQ(host::ClientEngine().sounds.back(), "weapons/knife_slash1.wav 1 at 10 -20 30.5");
  host::WeaponEngine().view_height[2] = 17.0f;
  float view[3] = {-1, -1, -1};
  engine.pEventAPI->EV_LocalPlayerViewheight(view);
  EXPECT_EQ(view[0], 0.0f);
  EXPECT_EQ(view[2], 17.0f);
}

// Angles are pitch, yaw and roll in degrees. Right is the negative of the usual left, so at zero
// angles it points along -Y. A yaw of 90 turns forward to +Y and right to +X. A pitch of 90 points
// forward straight down.
TEST(WeaponEngineSide, AngleVectorsAreTheRealOnes) {
  cl_enginefunc_t engine = host::MakeClientEngineTable();
  struct Case {
    float angles[3];
    float forward[3], right[3], up[3];
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{0, 90, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{90, 0, 0}, {0, 0, -1}, {0, -1, 0}, {1, 0, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
  };
  for (const Case &c : cases) {
    float f[3], r[3], u[3];
    engine.pfnAngleVectors(c.angles, f, r, u);
    for (int i = 0; i < 3; ++i) {
      // The tolerance 1e-6 allows for float sine and cosine near 90 degrees, where the exact
      // result is zero.
      EXPECT_NEAR(f[i], c.forward[i], 1e-6) << c.angles[0] << " " << c.angles[1] << " " << c.angles[2];
      EXPECT_NEAR(r[i], c.right[i], 1e-6) << c.angles[0] << " " << c.angles[1] << " " << c.angles[2];
      EXPECT_NEAR(u[i], c.up[i], 1e-6) << c.angles[0] << " " << c.angles[1] << " " << c.angles[2];
    }
  }
  float f[3];
  // Only the forward vector is wanted. The other two outputs are passed as null.
  engine.pfnAngleVectors(cases[1].angles, f, nullptr, nullptr);  // null outputs are skipped
  EXPECT_NEAR(f[1], 1.0f, 1e-6);
}

// Runs a scenario file through the runner. gamedir sets the client's game folder. model registers
// a name, and as the first model after the world it gets 2. random queues its two values.
// viewheight sets the vector that EV_LocalPlayerViewheight copies.
TEST(WeaponEngineSide, VerbsSetTheGameFolderModelsRandomAnswersAndViewHeight) {
  const qorv_test::TempDir temp;
  const std::string path = temp / "t.scenario";
  std::ofstream(path) << "gamedir bmcamp\nmodel \"models/v_knife.mdl\"\nrandom 0.5 2\nviewheight 0 0 17\n";
  std::ostringstream out, err;
  ASSERT_EQ(host::scenario::RunFile(path, out, err), host::scenario::kPassed) << err.str();
  EXPECT_EQ(host::ClientEngine().game_directory, "bmcamp");
  EXPECT_EQ(host::Engine().models.Find("models/v_knife.mdl"), 2);
  EXPECT_EQ(host::Engine().random.ScriptedLeft(), 2u);
  EXPECT_EQ(host::WeaponEngine().view_height[2], 17.0f);
  // The model verb also prints the index it gave the name.
  EXPECT_NE(out.str().find("models/v_knife.mdl = 2"), std::string::npos) << out.str();
}

// Malformed verbs stop the run with status 2 and a message that starts with the line number.
TEST(WeaponEngineSide, VerbsRefuseWhatAScenarioCannotMean) {
  const std::pair<const char *, const char *> bad[] = {
      {"model \"\"\n", "1: a model name has 1 to 63 characters"},
      {"random\n", "1: usage: random VALUE..."},
      {"random low\n", "1: argument 1 must be a number"},
      {"viewheight 1 2\n", "1: usage: viewheight X Y Z"},
      {"expect event events/knife.sc nosuch 1\n", "1: no event field nosuch"},
      {"expect event events/knife.sc origin 1\n", "1: event field origin holds 3 numbers"},
  };
  for (const auto &[text, message] : bad) qorv_test::ExpectTextStops(text, 2, message);
  // Well-formed expectations checked against empty queues fail with status 1. Each message states
  // what was expected and what was there.
  const std::pair<const char *, const char *> failed[] = {
      {"expect events \"events/knife.sc\"\n", "1: expected the events \"events/knife.sc\", they are \"\""},
      {"expect event events/knife.sc flags 1\n", "1: expected an event of events/knife.sc, there was none"},
      {"expect weaponanims \"3 0\"\n", "1: expected the weapon animations \"3 0\", they are \"\""},
  };
  for (const auto &[text, message] : failed) qorv_test::ExpectTextStops(text, 1, message);
}

// The weapons verbs check their ranges before doing anything. A run needs the client library
// loaded. The count is 1 to 100000, buttons 0 to 65535, duration 0 to 255 and runfuncs 0 or 1.
// weapondata has no index 32. Integer fields refuse fractions and values past int, such as
// 3000000000.
TEST(WeaponVerbs, BadInputExitsTwoWithFileAndLine) {
  const std::pair<const char *, const char *> cases[] = {
      {"weapons run 1 0 10\n", "1: the client library is not loaded"},
      {"load client\nweapons run 0 0 10\n", "2: a command count is 1 to 100000, not 0"},
      {"load client\nweapons run 1 70000 10\n", "2: the buttons is 0 to 65535"},
      {"load client\nweapons run 1 0 256\n", "2: a command's duration is 0 to 255"},
      {"load client\nweapons run 1 0 10 2\n", "2: runfuncs is 0 to 1"},
      {"weapons set client.nothing 1\n", "1: no local state field client.nothing"},
      {"weapons set weapondata.32.m_iClip 1\n", "1: no local state field weapondata.32.m_iClip"},
      {"weapons set client.m_iId 1.5\n", "1: client.m_iId takes whole numbers"},
      {"weapons set client.m_iId 3000000000\n", "1: client.m_iId takes whole numbers"},
      {"weapons set client.origin 1\n", "1: client.origin holds 3 numbers"},
      {"weapons set client.viewmodel \"models/v_awp.mdl\"\n", "1: no model \"models/v_awp.mdl\" was named"},
      {"weapons set client.m_iId\n", "1: usage: weapons set FIELD VALUE"},
      {"weapons select 256\n", "1: a weapon selection is 0 to 255"},
      {"weapons seed -1\n", "1: a random seed is 0 to 4294967295"},
      {"load client\nweapons run 1 0 10\nexpect weapons client.health 1 -1\n", "3: a tolerance is not negative"},
  };
  for (const auto &[text, message] : cases) qorv_test::ExpectTextStops(text, 2, message);
}

// Failed weapon expectations report the actual value. That includes nan, a view model index of 0
// when no deploy named the model, and the failing index of a vector field such as origin[2].
TEST(WeaponVerbs, FailedExpectationsSayWhatCame) {
  const std::pair<const char *, const char *> cases[] = {
      {"expect weapons client.health 1\n", "1: no command was run yet (weapons run)"},
      {"load client\nweapons set client.health nan\nweapons run 1 0 10\nexpect weapons client.health 1\n",
       "4: expected client.health 1, it is nan"},
      {"model \"models/v_knife.mdl\"\nload client\nweapons run 1 0 10\n"
       "expect weapons client.viewmodel \"models/v_knife.mdl\"\n",
       "4: expected the view model \"models/v_knife.mdl\", it is 0"},
      {"load client\nweapons set playerstate.origin [1 2 inf]\nweapons run 1 0 10\n"
       "expect weapons playerstate.origin [1 2 3]\n",
       "4: expected playerstate.origin[2] 3, it is inf"},
  };
  for (const auto &[text, message] : cases) qorv_test::ExpectTextStops(text, 1, message);
}

// nan, inf and -inf compare equal to themselves here, so the whole host run exits 0.
TEST(WeaponVerbs, NumbersThatAreNoNumberOrInfiniteMatchThemselves) {
  const qorv_test::TempDir temp;
  const std::string path = temp / "t.scenario";
  std::ofstream(path) << "load client\nweapons set client.fov nan playerstate.origin [inf -inf 0]\n"
                         "weapons run 1 0 10 0\nexpect weapons playerstate.origin [inf -inf 0]\n";
  const qorv_test::RunResult result = qorv_test::RunHost(path);
  EXPECT_EQ(result.status, 0) << result.err;
}

}  // namespace
