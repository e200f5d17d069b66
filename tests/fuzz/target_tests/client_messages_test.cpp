// The client_messages target: every input starts as at a new level, with no particles or
// weather left from the inputs before it, and its header chooses the clock and the number
// of frames, so that one input alone reaches the frozen clock and the particle pool's cap.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "cl_dll/events/ev_bullets.h"
#include "cl_dll/particleman/minimem.h"
#include "cl_dll/particleman/particle.h"
#include "cl_dll/weather/environment.h"
#include "host/client/client_engine.h"
#include "host/client_input/input_engine.h"
#include "host/core/engine.h"
#include "host/events/event_engine.h"
#include "tests/fuzz/fuzz_inputs.h"
#include "tests/fuzz/fuzz_support.h"

namespace client_messages_test {

enum Clock : uint8_t { kStill = 0, kOn = 1, kBack = 2 };

// The selector of a hooked message; the director message comes after every hook.
uint8_t Selector(const std::string &name) {
  fuzz::BindClient();
  const auto &hooks = host::ClientEngine().hooks;
  for (size_t i = 0; i < hooks.size(); ++i) {
    if (hooks[i].first == name) return static_cast<uint8_t>(i);
  }
  ADD_FAILURE() << "the client hooks no message " << name;
  return 0;
}

uint8_t DirectorSelector() {
  fuzz::BindClient();
  return static_cast<uint8_t>(host::ClientEngine().hooks.size());
}

std::string Record(uint8_t selector, const std::string &payload) {
  return std::string{static_cast<char>(selector), static_cast<char>(payload.size())} + payload;
}

// `frames` is the count the header asks for (1 to 4).
std::string Input(Clock clock, int frames, std::initializer_list<std::string> records) {
  std::string input{static_cast<char>(clock), static_cast<char>(frames - 1)};
  for (const std::string &record : records) input += record;
  return input;
}

void PutShort(std::string &to, int value) {
  to += static_cast<char>(value & 0xFF);
  to += static_cast<char>((value >> 8) & 0xFF);
}

// A snow area that snows indoors too (no sky above is needed), updated every hundredth of
// a second, with the default look, speeds, life and sprite.
std::string SnowArea(int entity) {
  std::string payload;
  for (int shift = 0; shift < 32; shift += 8) payload += static_cast<char>((entity >> shift) & 0xFF);
  PutShort(payload, WEATHER_ON | WEATHER_INDOORS);
  PutShort(payload, 0);                              // intensity: the default
  PutShort(payload, 1);                              // update period, in hundredths
  for (int i = 0; i < 3; ++i) PutShort(payload, 0);  // distance and heights: the defaults
  for (int i = 0; i < 2; ++i) PutShort(payload, 0);  // sizes
  payload += std::string(6, '\0');                   // look
  for (int i = 0; i < 3; ++i) PutShort(payload, 0);  // speeds and life
  payload += '\0';                                   // sprite: the default
  return Record(Selector("Snow"), payload);
}

// A corpse of the model "models/player/NAME/NAME.mdl", which the engine holds.
std::string Corpse(const std::string &name) {
  host::Engine().models.Add("models/player/" + name + "/" + name + ".mdl");
  std::string payload = name + '\0';
  payload += std::string(12 + 6 + 4, '\0');       // origin, angles, animation delay
  payload += std::string("\x01\x00\x01\x01", 4);  // sequence, body, team, player
  return Record(Selector("ClCorpse"), payload);
}

size_t CorpseSlotsTaken() {
  size_t taken = 0;
  for (const TEMPENTITY *corpse : g_DeadPlayerModels) taken += corpse != nullptr ? 1 : 0;
  return taken;
}

TEST(ClientMessagesTarget, SnowOfOneInputDoesNotFallInTheNextInputsFrames) {
  // "ReceiveW" 2: the default snow, which the client also saves as the level's weather;
  // it needs open sky above, so an area that snows indoors too makes the flakes here.
  fuzz::Feed(FuzzInput_client_messages, Input(kOn, 1, {Record(Selector("ReceiveW"), "\x02"), SnowArea(1)}));
  ASSERT_EQ(g_Environment.m_snows.size(), 2u) << "the first input started no snow";
  ASSERT_EQ(g_Environment.m_iSavedWeatherType, 2);
  ASSERT_GT(CMiniMem::Instance()->Count(), 0u) << "no snow fell in the first input's frame";

  fuzz::Feed(FuzzInput_client_messages, Input(kOn, 1, {Record(DirectorSelector(), "")}));
  EXPECT_TRUE(g_Environment.m_snows.empty()) << g_Environment.m_snows.size() << " snow areas in the second input";
  EXPECT_EQ(g_Environment.m_iSavedWeatherType, 0);
  EXPECT_EQ(CMiniMem::Instance()->Count(), 0u) << "particles in the second input's frame";
}

// The particle manager takes the view's angles only in a frame in which time passed: in
// one that runs at the time of the frame before, it returns first. The inputs run one
// after another, each from the same start.
TEST(ClientMessagesTarget, HeaderClockStillReachesTheParticleManagersUnchangedTimeReturn) {
  const struct {
    Clock clock;
    bool angles_taken;
  } cases[] = {{kOn, true}, {kStill, false}, {kBack, true}, {kStill, false}};
  fuzz::BindClient();
  float *angles = host::ClientInput().view_angles;
  for (const auto &c : cases) {
    const Vector before = g_vViewAngles;
    angles[0] = before.x + 10.0f;
    angles[1] = before.y + 20.0f;
    angles[2] = before.z;
    fuzz::Feed(FuzzInput_client_messages, Input(c.clock, 2, {Record(DirectorSelector(), "")}));
    const Vector expected = c.angles_taken ? Vector(angles[0], angles[1], angles[2]) : before;
    EXPECT_TRUE(g_vViewAngles == expected)
        << "clock " << int{c.clock} << ": angles " << g_vViewAngles.x << " " << g_vViewAngles.y << " "
        << g_vViewAngles.z << ", expected " << expected.x << " " << expected.y << " " << expected.z;
  }
}

TEST(ClientMessagesTarget, CorpseOfOneInputIsNotInTheNextInputsFrames) {
  fuzz::Feed(FuzzInput_client_messages, Input(kOn, 1, {Corpse("gign")}));
  ASSERT_EQ(host::EventEngine().tempents.ActiveCount(), 1) << "the first input made no corpse";
  ASSERT_EQ(CorpseSlotsTaken(), 1u);

  fuzz::Feed(FuzzInput_client_messages, Input(kOn, 1, {Record(DirectorSelector(), "")}));
  EXPECT_EQ(host::EventEngine().tempents.ActiveCount(), 0) << "temporary entities in the second input's frame";
  EXPECT_EQ(CorpseSlotsTaken(), 0u);
}

TEST(ClientMessagesTarget, EngineForgetsTheEffectsCallsOfEachInput) {
  for (int input = 0; input < 2; ++input) {
    fuzz::Feed(FuzzInput_client_messages, Input(kOn, 1, {Corpse("gign")}));
    EXPECT_TRUE(host::EventEngine().effects.empty())
        << host::EventEngine().effects.size() << " effects calls kept after input " << input << ", the first "
        << host::EventEngine().effects.front();
  }
}

TEST(ClientMessagesTarget, OneInputFillsTheParticlePoolToItsCapOverItsFrames) {
  // Ten areas of 512 flakes an update: one frame falls short of the cap, four pass it.
  std::string input = Input(kOn, 4, {});
  for (int entity = 1; entity <= 10; ++entity) input += SnowArea(entity);
  fuzz::Feed(FuzzInput_client_messages, input);
  EXPECT_EQ(g_Environment.m_snows.size(), 10u);
  EXPECT_EQ(CMiniMem::Instance()->Count(), CMiniMem::kMaxParticles);
}

}  // namespace client_messages_test
