// The HUD's text at its heaviest, against the stand-in engine counting its calls:
//
// - a saturated HUD_Redraw (16 scan-out messages of 2047 bytes, 5 chat lines, 4 death
//   notices and a menu) per character it draws, against a loop making the same
//   pfnDrawCharacter calls in the same run (counter char_time, seconds per character);
// - "SayText" of 256 and 1023 bytes, with and without blanks, per byte, against one
//   ConsoleStringSize pass over the same bytes (counter byte_time, seconds per byte).
//
// Closing notes give the ratios of the counters; the SayText ratio must not grow with
// the length.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "tests/support/counting_client.h"

namespace {

constexpr float kTime = 100.0f;  // the HUD time stands still: nothing scrolls, fades or expires

bool Bind() {
  if (!qorv_test::BindCountingClient()) return false;
  gHUD.m_iLogo = 0;
  return true;
}

std::vector<uint8_t> Payload(std::initializer_list<int> bytes, const std::string &text = {}) {
  std::vector<uint8_t> out;
  for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
  out.insert(out.end(), text.begin(), text.end());
  if (!text.empty()) out.push_back(0);
  return out;
}

// 2047 bytes: 31 lines of 63 characters and a last one, 504 pixels wide.
std::string MessageText(int seed) {
  std::string text;
  for (int i = 0; text.size() < 2047; ++i) {
    if (i % 64 == 63) {
      text += '\n';
    } else {
      text += static_cast<char>('!' + (i * 7 + seed) % 90);
    }
  }
  return text;
}

struct SaturatedHud {
  std::vector<std::string> texts;
  std::vector<client_textmessage_t> records;
  bool bound = false;

  SaturatedHud() {
    bound = Bind();
    if (!bound) return;
    // The messages started a second ago, so that every character has settled.
    gHUD.Redraw(kTime - 1.0f, 0);
    for (int i = 0; i < maxHUDMessages; ++i) texts.push_back(MessageText(i));
    records.resize(maxHUDMessages);
    for (int i = 0; i < maxHUDMessages; ++i) {
      client_textmessage_t &record = records[i];
      record = client_textmessage_t{};
      record.effect = 2;
      record.r1 = record.g1 = record.b1 = 200;
      record.r2 = 240;
      record.x = (i % 2) * 0.5f;
      record.y = (i / 2) * 0.06f;
      record.fadein = 0.00001f;
      record.fadeout = 1.0f;
      record.holdtime = 1000.0f;
      record.fxtime = 0.25f;
      record.pName = "Bench";
      record.pMessage = texts[i].c_str();
      gHUD.m_Message.MessageAdd(&record);
    }
    for (int i = 0; i < 5; ++i) {
      const std::string line = "\x03Player " + std::to_string(i) + " : \x01" + std::string(80, 'c');
      gHUD.m_SayText.SayTextPrint(line.c_str(), 0, i + 1);
    }
    for (int i = 0; i < 4; ++i) {
      std::vector<uint8_t> death = Payload({i + 1, i + 2, i % 2}, "ak47");
      gHUD.m_DeathNotice.MsgFunc_DeathMsg("DeathMsg", static_cast<int>(death.size()), death.data());
    }
    std::vector<uint8_t> menu =
        Payload({0xFF, 0x03, 0, 0}, "1. Rifles\n2. Pistols\n3. Shotguns\n4. Machine guns\n5. Equipment\n0. Cancel");
    gHUD.m_Menu.MsgFunc_ShowMenu("ShowMenu", static_cast<int>(menu.size()), menu.data());
  }

  // Characters one frame draws.
  uint64_t CharactersPerFrame() const {
    const std::vector<std::string> calls = qorv_test::RecordCalls([] { HUD_Redraw(kTime, 0); });
    return static_cast<uint64_t>(std::count(calls.begin(), calls.end(), "pfnDrawCharacter"));
  }
};

SaturatedHud &Hud() {
  static SaturatedHud hud;
  return hud;
}

void PerCharacter(benchmark::State &state, uint64_t characters) {
  state.counters["chars_per_frame"] = static_cast<double>(characters);
  state.counters["char_time"] = benchmark::Counter(static_cast<double>(characters) * state.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HudRedrawSaturated(benchmark::State &state) {
  if (!Hud().bound) return state.SkipWithError("the client did not bind with every HUD sprite");
  const uint64_t characters = Hud().CharactersPerFrame();
  if (characters < 16u * 2016u) {
    state.SkipWithError("not every message character was drawn");
    return;
  }
  for (auto _ : state) HUD_Redraw(kTime, 0);
  PerCharacter(state, characters);
}
BENCHMARK(BM_HudRedrawSaturated);

// The floor: only the engine calls of those characters.
void BM_DrawCharacterCalls(benchmark::State &state) {
  if (!Hud().bound) return state.SkipWithError("the client did not bind with every HUD sprite");
  const uint64_t characters = Hud().CharactersPerFrame();
  int (*const volatile draw)(int, int, int, int, int, int) = gEngfuncs.pfnDrawCharacter;
  for (auto _ : state) {
    int x = 0;
    for (uint64_t i = 0; i < characters; ++i) x += draw(x & 1023, 10, 'a' + static_cast<int>(i & 15), 200, 200, 200);
    benchmark::DoNotOptimize(x);
  }
  PerCharacter(state, characters);
}
BENCHMARK(BM_DrawCharacterCalls);

std::string ChatText(int64_t length, bool blanks) {
  std::string text;
  for (int64_t i = 0; i < length; ++i) text += blanks && i % 6 == 5 ? ' ' : static_cast<char>('a' + i % 26);
  return text;
}

void PerByte(benchmark::State &state, int64_t bytes) {
  state.counters["byte_time"] = benchmark::Counter(static_cast<double>(bytes) * state.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One "SayText" from no sender with the text as its format: echo, sound, wrapping.
void BM_SayText(benchmark::State &state) {
  if (!Bind()) return state.SkipWithError("the client did not bind with every HUD sprite");
  const std::string text = ChatText(state.range(0), state.range(1) != 0);
  std::vector<uint8_t> payload = Payload({0}, text);
  for (auto _ : state) gHUD.m_SayText.MsgFunc_SayText("SayText", static_cast<int>(payload.size()), payload.data());
  PerByte(state, state.range(0));
}
BENCHMARK(BM_SayText)->ArgsProduct({{256, 1023}, {0, 1}});

// The floor: one measuring pass over the same bytes.
void BM_ConsoleStringSize(benchmark::State &state) {
  if (!Bind()) return state.SkipWithError("the client did not bind with every HUD sprite");
  const std::string text = ChatText(state.range(0), state.range(1) != 0);
  for (auto _ : state) {
    int width = 0, height = 0;
    DrawUtils::ConsoleStringSize(text.c_str(), &width, &height);
    benchmark::DoNotOptimize(width);
  }
  PerByte(state, state.range(0));
}
BENCHMARK(BM_ConsoleStringSize)->ArgsProduct({{256, 1023}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
