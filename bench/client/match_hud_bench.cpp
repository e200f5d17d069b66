// The match HUD at its heaviest, against the stand-in engine counting its calls:
//
// - HUD_Redraw of a full round: the score table open with 63 players in two teams and
//   spectators, the radar with 31 teammates and 24 hostages, the money's change line, the
//   round clock, a progress bar and the sniper scope at a field of view of 10; against
//   the same frame with the match elements hidden, in the same run (counter
//   engine_calls_per_frame on both);
// - assembling a 64 KiB message of the day from 2047-byte "MOTD" pieces, against memcpy
//   of the same bytes (counter byte_time, seconds per byte).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "tests/support/counting_client.h"

namespace {

constexpr float kTime = 100.0f;

std::vector<uint8_t> Payload(std::initializer_list<int> bytes, const std::string &text = {}, bool terminate = true) {
  std::vector<uint8_t> out;
  for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
  out.insert(out.end(), text.begin(), text.end());
  if (terminate && !text.empty()) out.push_back(0);
  return out;
}

template <typename Handler>
void Deliver(Handler handler, const std::vector<uint8_t> &payload) {
  std::vector<uint8_t> copy(payload);
  handler("", static_cast<int>(copy.size()), copy.data());
}

// The client with the match HUD's sprites in its list.
bool Bind() {
  using qorv_test::HudSprite;
  if (!qorv_test::BindCountingClient(
          {HudSprite("radar", {0, 128, 120, 248}), HudSprite("radaropaque", {0, 128, 120, 248}),
           HudSprite("dollar", {128, 152, 120, 144}), HudSprite("plus", {152, 176, 120, 144}),
           HudSprite("minus", {176, 200, 120, 144}), HudSprite("stopwatch", {200, 224, 120, 144})}))
    return false;
  gHUD.m_iLogo = 0;
  gHUD.m_iWeaponBits = static_cast<int>(1u << 31);
  return true;
}

// A full round on the tables and elements.
bool FullRound() {
  if (!Bind()) return false;
  gHUD.Redraw(kTime - 1.0f, 0);
  CHudScoreboard &board = gHUD.m_Scoreboard;
  Deliver([](const char *n, int s, void *b) { return gHUD.m_Scoreboard.MsgFunc_TeamInfo(n, s, b); }, Payload({}, ""));
  for (int i = 1; i < MAX_PLAYERS; ++i) {
    const char *team = i <= 32 ? "CT" : (i <= 60 ? "TERRORIST" : "SPECTATOR");
    Deliver([](const char *n, int s, void *b) { return gHUD.m_Scoreboard.MsgFunc_TeamInfo(n, s, b); },
            Payload({i}, team));
    Deliver([](const char *n, int s, void *b) { return gHUD.m_Scoreboard.MsgFunc_ScoreInfo(n, s, b); },
            Payload({i, i % 7, 0, i % 5, 0, 0, 0}));
    g_PlayerExtraInfo[i].sb_health = 100;
    g_PlayerExtraInfo[i].sb_account = 800 * i;
  }
  board.m_iPlayerNum = 1;
  gHUD.m_Teamplay = 1;
  board.m_bShowscoresHeld = true;
  for (int i = 2; i <= 32; ++i) {
    g_PlayerExtraInfo[i].origin[0] = static_cast<float>(i * 40);
    g_PlayerExtraInfo[i].origin[1] = static_cast<float>(i * -25);
    g_PlayerExtraInfo[i].origin[2] = static_cast<float>((i % 3 - 1) * 200);
  }
  for (int h = 1; h <= MAX_HOSTAGES; ++h) {
    hostage_info_t &hostage = g_HostageInfo[h];
    hostage.origin[0] = static_cast<float>(h * 30);
    hostage.origin[1] = static_cast<float>(h * 20);
    hostage.radarflashes = 99999;
    hostage.radarflashtime = 1e9f;  // no toggle inside the run
    hostage.radarflashtimedelta = 0.5f;
    hostage.nextflash = true;
  }
  Deliver([](const char *n, int s, void *b) { return gHUD.m_Money.MsgFunc_Money(n, s, b); }, Payload({0x20, 3, 0, 0}));
  Deliver([](const char *n, int s, void *b) { return gHUD.m_Money.MsgFunc_Money(n, s, b); },
          Payload({0x80, 0x3E, 0, 0}));
  Deliver([](const char *n, int s, void *b) { return gHUD.m_Timer.MsgFunc_RoundTime(n, s, b); }, Payload({0x67, 2}));
  Deliver([](const char *n, int s, void *b) { return gHUD.m_ProgressBar.MsgFunc_BarTime(n, s, b); },
          Payload({0x10, 0}));
  gHUD.m_iFOV = 10;
  return true;
}

// The match elements off: the board closed, the others' flags cleared.
void HideMatchElements() {
  gHUD.m_Scoreboard.m_bShowscoresHeld = false;
  for (CHudBase *element : std::initializer_list<CHudBase *>{&gHUD.m_Radar, &gHUD.m_Money, &gHUD.m_Timer,
                                                             &gHUD.m_ProgressBar, &gHUD.m_SniperScope})
    element->m_iFlags = 0;
}

uint64_t CallsPerFrame() {
  const uint64_t before = qorv_test::EngineCalls();
  HUD_Redraw(kTime, 0);
  return qorv_test::EngineCalls() - before;
}

void BM_MatchHudFullRound(benchmark::State &state) {
  if (!FullRound()) return state.SkipWithError("the client did not bind with every HUD sprite");
  state.counters["engine_calls_per_frame"] = static_cast<double>(CallsPerFrame());
  for (auto _ : state) HUD_Redraw(kTime, 0);
}
BENCHMARK(BM_MatchHudFullRound);

void BM_MatchHudHidden(benchmark::State &state) {
  if (!FullRound()) return state.SkipWithError("the client did not bind with every HUD sprite");
  HideMatchElements();
  state.counters["engine_calls_per_frame"] = static_cast<double>(CallsPerFrame());
  for (auto _ : state) HUD_Redraw(kTime, 0);
}
BENCHMARK(BM_MatchHudHidden);

constexpr size_t kMotdBytes = 65535;

std::vector<std::vector<uint8_t>> MotdPieces() {
  std::vector<std::vector<uint8_t>> pieces;
  std::string text;
  for (size_t i = 0; i < kMotdBytes; ++i) text += i % 80 == 79 ? '\n' : static_cast<char>('a' + i % 26);
  for (size_t at = 0; at < text.size(); at += 2047) {
    const bool last = at + 2047 >= text.size();
    pieces.push_back(Payload({last ? 1 : 0}, text.substr(at, 2047)));
  }
  return pieces;
}

void PerByte(benchmark::State &state) {
  state.counters["byte_time"] = benchmark::Counter(static_cast<double>(kMotdBytes) * state.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MotdAssembly(benchmark::State &state) {
  if (!Bind()) return state.SkipWithError("the client did not bind with every HUD sprite");
  const std::vector<std::vector<uint8_t>> pieces = MotdPieces();
  std::vector<std::vector<uint8_t>> copies(pieces);
  for (auto _ : state) {
    gHUD.m_MOTD.Reset();
    for (size_t i = 0; i < pieces.size(); ++i) {
      copies[i] = pieces[i];
      gHUD.m_MOTD.MsgFunc_MOTD("MOTD", static_cast<int>(copies[i].size()), copies[i].data());
    }
  }
  if (gHUD.m_MOTD.m_szMOTD.Length() != kMotdBytes) state.SkipWithError("the text was not assembled whole");
  PerByte(state);
}
BENCHMARK(BM_MotdAssembly);

// The floor: copying the same bytes once.
void BM_MotdMemcpy(benchmark::State &state) {
  const std::vector<std::vector<uint8_t>> pieces = MotdPieces();
  std::vector<char> out(kMotdBytes + 1);
  for (auto _ : state) {
    size_t at = 0;
    for (const std::vector<uint8_t> &piece : pieces) {
      const size_t n = piece.size() - 2;  // without the flag byte and the terminator
      std::memcpy(out.data() + at, piece.data() + 1, n);
      at += n;
    }
    benchmark::DoNotOptimize(out.data());
  }
  PerByte(state);
}
BENCHMARK(BM_MotdMemcpy);

}  // namespace

BENCHMARK_MAIN();
