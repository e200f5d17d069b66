// PM_Move over 10,000 scripted commands in the box world: walking, strafing into a
// corner, climbing steps, jumping, ducking and swimming. Three figures per command:
// - Own: the movement code alone, its callbacks replaying a recording of the same run,
//   so that no trace is computed;
// - WorldCalls: the traces, position tests and contents calls of that run, asked of the
//   world again without the movement code;
// - RealTraces: the movement code with the world answering.
// The floor is one hull trace in that world.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <vector>

#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"
#include "pm_shared/pm_shared.h"

namespace {

// Each run plays 10,000 commands in segments of 250, so one pass of the six lanes takes 1,500
// commands and the script runs through them six times and then four segments more.
constexpr int kCommands = 10000;
constexpr int kSegment = 250;
// The standing hull reaches 36 below the origin, so this height leaves its bottom 1/32 above the
// floor's top at z = 0.
constexpr float kStand = 36.0f + 1.0f / 32;

// An axis-aligned brush from the two corners given; brushes that do not name a texture get
// "concrete".
host::Brush Box(float x1, float y1, float z1, float x2, float y2, float z2, const char *texture = "concrete") {
  host::Brush brush;
  brush.mins = {x1, y1, z1};
  brush.maxs = {x2, y2, z2};
  brush.texture = texture;
  return brush;
}

// Lanes along x, 2000 apart in y: open floor, a corner, stairs, open floor for jumps and
// ducks, a deep pool.
void BuildWorld() {
  host::BoxWorld &world = host::World();
  world.Clear();
  // One floor under every lane, its top at z = 0 and reaching from y -512 to 12512, past the last
  // lane.
  world.AddBrush(Box(-512, -512, -16, 2048, 12512, 0), 0, 0);
  // These two walls meet near x 300, y 2200, ahead of the strafing lane at y 2000.
  world.AddBrush(Box(300, 1800, 0, 320, 2320, 200, "wall"), 0, 0);
  world.AddBrush(Box(-512, 2200, 0, 320, 2220, 200, "wall"), 0, 0);
  // Ten steps 32 apart along x from x 100, each 16 higher than the last: the first is 16 high, the
  // tenth 160, all across the lane at y 4000.
  for (int step = 0; step < 10; ++step) {
    world.AddBrush(Box(100 + 32 * step, 3900, 0, 2048, 4100, 16.0f * (step + 1), "crate"), 0, 0);
  }
  // The pool holds the swimming lane: y 10000 and z 200 lie inside it.
  world.AddLiquid({-512, 9800, 0}, {2048, 10200, 400}, CONT_WATER);
}

// The script: six segments of 250 commands, over and over; each segment starts the
// player afresh in its lane.
struct Segment {
  float y, z, yaw, pitch;
};
// The order matters: ScriptCommand picks a segment by its index here and switches on that same
// index for its buttons and moves.
const Segment kSegments[] = {
    {0, kStand, 0, 0},      // walk
    {2000, kStand, 45, 0},  // strafe into a corner
    {4000, kStand, 0, 0},   // steps
    {6000, kStand, 0, 0},   // jumps
    {8000, kStand, 0, 0},   // ducks
    {10000, 200, 0, 10},    // swim
};

// Resets the state that PM_Move carries from one command to the next, so that each segment starts
// standing, still and unducked, whatever the last one left.
void PlacePlayer(playermove_t &pm, const Segment &segment) {
  const float origin[3] = {0, segment.y, segment.z};
  std::memcpy(pm.origin, origin, sizeof(origin));
  std::memset(pm.velocity, 0, sizeof(pm.velocity));
  std::memset(pm.punchangle, 0, sizeof(pm.punchangle));
  pm.flags = 0;
  pm.usehull = 0;
  pm.view_ofs[2] = 17.0f;
  pm.bInDuck = 0;
  pm.flDuckTime = 0;
  pm.oldbuttons = 0;
  pm.movetype = MOVE_WALK;
  pm.waterjumptime = 0;
  pm.fuser2 = 0;
  pm.onground = -1;
  pm.gravity = 1.0f;
  pm.friction = 1.0f;
}

// Picks the segment as (index / 250) % 6: index 1600 gives 6 % 6 = 0, walking, at step 100. It
// must run before PM_Move for the same index, since step 0 places the player.
usercmd_t ScriptCommand(int index, playermove_t &pm) {
  const int kind = (index / kSegment) % 6;
  const int step = index % kSegment;
  const Segment &segment = kSegments[kind];
  if (step == 0) PlacePlayer(pm, segment);
  usercmd_t cmd{};
  // Ten milliseconds per command, matching the 0.01 s that RunScript advances the clock each time.
  cmd.msec = 10;
  cmd.viewangles[0] = segment.pitch;
  cmd.viewangles[1] = segment.yaw;
  cmd.forwardmove = 400;
  switch (kind) {
    case 1: cmd.sidemove = -400; break;
    case 3:
      // The jump is held for steps 0, 1, 60, 61, 120, 121 and so on: two commands in every 60.
      if (step % 60 < 2) cmd.buttons |= BUTTON_JUMP;
      break;
    case 4:
      // The duck is held for 60 commands in every 100, then released for 40.
      if (step % 100 < 60) cmd.buttons |= BUTTON_DUCK;
      break;
    case 5:
      // Swimming up for 25 commands in every 50, then forward only for 25.
      if (step % 50 < 25) cmd.upmove = 200;
      break;
    default: break;
  }
  return cmd;
}

// The callbacks' answers and the questions the world was asked, in order.
template <typename T>
struct Tape {
  std::vector<T> items;
  size_t next = 0;
  bool overrun = false;  // the replay asked more than the recording holds
  // Hands out the items in recorded order; once they run out it answers a default T and marks the
  // overrun, which BM_Own_ReplayedCallbacks reports as an error.
  T Next() {
    if (next >= items.size()) {
      overrun = true;
      return T{};
    }
    return items[next++];
  }
};

// The trace callback gets no hull, so the hull in use is read from the player record when the call
// is made.
struct TraceAsk {
  float start[3], end[3];
  int usehull, ignore;
};
struct PointAsk {
  float point[3];
  int usehull;
  bool with_trace;
};
struct TextureAsk {
  int ground;
  float start[3], end[3];
};

// One answer tape per callback value and one list of questions per world call; infos and randoms
// keep answers only, since BM_WorldCalls does not ask them again.
struct Recording {
  Tape<pmtrace_t> traces, position_traces;
  Tape<int> positions, contents, truecontents;
  Tape<const char *> textures, infos;
  Tape<int32_t> randoms;
  std::vector<TraceAsk> trace_asks;
  std::vector<PointAsk> position_asks, contents_asks;
  std::vector<TextureAsk> texture_asks;
  // Only the read positions go back to zero: the answers and questions stay, so one recording
  // serves every replay.
  void Rewind() {
    traces.next = position_traces.next = positions.next = contents.next = truecontents.next = 0;
    textures.next = infos.next = randoms.next = 0;
  }
  bool Overrun() const {
    return traces.overrun || position_traces.overrun || positions.overrun || contents.overrun || truecontents.overrun ||
           textures.overrun || infos.overrun || randoms.overrun;
  }
};

Recording g_tape;
uint32_t g_random = 12345;
double g_time = 0;

playermove_t &Pm() { return host::PlayerMoveRecord(); }

void Quiet(const char *, ...) {}
void QuietN(int, const char *, ...) {}
void NoSound(int, const char *, float, float, int, int) {}
void NoParticle(float *, int, float, int, int) {}
void NoTouch(int, pmtrace_t *) {}
// Time comes from g_time, which RunScript sets per command, so every run sees the same clock.
double Clock() { return g_time; }
// A fixed linear congruential step, reduced into low..high inclusive: for 0 and 3 it answers
// (g_random >> 8) % 4. When high is not above low it answers low.
int32_t Random(int32_t low, int32_t high) {
  g_random = g_random * 1103515245u + 12345u;
  return high <= low ? low : low + static_cast<int32_t>((g_random >> 8) % static_cast<uint32_t>(high - low + 1));
}

// Recording: the world answers, and every answer and question is kept.
pmtrace_t RecordTrace(float *start, float *end, int flags, int ignore) {
  TraceAsk ask{{start[0], start[1], start[2]}, {end[0], end[1], end[2]}, Pm().usehull, ignore};
  g_tape.trace_asks.push_back(ask);
  const pmtrace_t tr = host::pmove_answers::PlayerTrace(start, end, flags, ignore);
  g_tape.traces.items.push_back(tr);
  return tr;
}
int RecordPosition(float *pos, pmtrace_t *trace) {
  // Whether a trace was wanted is kept so that BM_WorldCalls asks Overlapping with or without one,
  // as the movement code did.
  g_tape.position_asks.push_back(PointAsk{{pos[0], pos[1], pos[2]}, Pm().usehull, trace != nullptr});
  pmtrace_t tr{};
  // The trace is filled even when the caller passes none, so positions and position_traces gain
  // one entry each per call and stay in step.
  const int hit = host::pmove_answers::TestPlayerPosition(pos, &tr);
  if (trace) *trace = tr;
  g_tape.positions.items.push_back(hit);
  g_tape.position_traces.items.push_back(tr);
  return hit;
}
int RecordContents(float *point, int *truecontents) {
  g_tape.contents_asks.push_back(PointAsk{{point[0], point[1], point[2]}, 0, false});
  int own = 0;
  // The true contents are asked and kept even when the caller does not want them, which keeps both
  // tapes the same length for replay.
  const int answer = host::pmove_answers::PointContents(point, &own);
  if (truecontents) *truecontents = own;
  g_tape.contents.items.push_back(answer);
  g_tape.truecontents.items.push_back(own);
  return answer;
}
const char *RecordTexture(int ground, float *start, float *end) {
  g_tape.texture_asks.push_back(TextureAsk{ground, {start[0], start[1], start[2]}, {end[0], end[1], end[2]}});
  const char *name = host::pmove_answers::TraceTexture(ground, start, end);
  g_tape.textures.items.push_back(name);
  return name;
}
const char *RecordInfo(const char *info, const char *key) {
  const char *value = host::pmove_answers::InfoValueForKey(info, key);
  g_tape.infos.items.push_back(value);
  return value;
}
int32_t RecordRandom(int32_t low, int32_t high) {
  const int32_t value = Random(low, high);
  g_tape.randoms.items.push_back(value);
  return value;
}

// Replaying: the answers of the recording, in order; nothing is computed.
pmtrace_t ReplayTrace(float *, float *, int, int) { return g_tape.traces.Next(); }
// Both tapes advance on every call, matching RecordPosition, so a replay reads the same pair that
// was recorded.
int ReplayPosition(float *, pmtrace_t *trace) {
  const pmtrace_t tr = g_tape.position_traces.Next();
  if (trace) *trace = tr;
  return g_tape.positions.Next();
}
int ReplayContents(float *, int *truecontents) {
  const int own = g_tape.truecontents.Next();
  if (truecontents) *truecontents = own;
  return g_tape.contents.Next();
}
const char *ReplayTexture(int, float *, float *) { return g_tape.textures.Next(); }
const char *ReplayInfo(const char *, const char *) { return g_tape.infos.Next(); }
int32_t ReplayRandom(int32_t, int32_t) { return g_tape.randoms.Next(); }

// The callbacks that answer questions about the world, one set per way of answering.
struct Answers {
  pmtrace_t (*trace)(float *, float *, int, int);
  int (*position)(float *, pmtrace_t *);
  int (*contents)(float *, int *);
  const char *(*texture)(int, float *, float *);
  const char *(*info)(const char *, const char *);
  int32_t (*random)(int32_t, int32_t);
};
const Answers kWorld = {host::pmove_answers::PlayerTrace,     host::pmove_answers::TestPlayerPosition,
                        host::pmove_answers::PointContents,   host::pmove_answers::TraceTexture,
                        host::pmove_answers::InfoValueForKey, Random};
const Answers kRecord = {RecordTrace, RecordPosition, RecordContents, RecordTexture, RecordInfo, RecordRandom};
const Answers kReplay = {ReplayTrace, ReplayPosition, ReplayContents, ReplayTexture, ReplayInfo, ReplayRandom};

// Console, sound, particle and stuck-touch callbacks do nothing in every mode; only the six world
// answers change with the mode.
void InstallCallbacks(playermove_t &pm, const Answers &answers) {
  pm.Con_Printf = Quiet;
  pm.Con_DPrintf = Quiet;
  pm.Con_NPrintf = QuietN;
  pm.PM_PlaySound = NoSound;
  pm.PM_Particle = NoParticle;
  pm.PM_StuckTouch = NoTouch;
  pm.Sys_FloatTime = Clock;
  pm.runfuncs = 1;
  pm.PM_PlayerTrace = answers.trace;
  pm.PM_TestPlayerPosition = answers.position;
  pm.PM_PointContents = answers.contents;
  pm.PM_TraceTexture = answers.texture;
  pm.PM_Info_ValueForKey = answers.info;
  pm.RandomLong = answers.random;
}

// The record as the first command finds it, kept to start every run from.
std::unique_ptr<playermove_t> g_start;

// Runs once per process: g_start is set at its end and is the guard.
void Setup() {
  if (g_start) return;
  BuildWorld();
  host::ResetPlayerMove();
  playermove_t &pm = Pm();
  // Standing, ducked and point hulls for usehull 0, 1 and 2.
  const float hulls[3][2][3] = {
      {{-16, -16, -36}, {16, 16, 36}}, {{-16, -16, -18}, {16, 16, 18}}, {{0, 0, 0}, {0, 0, 0}}};
  for (int h = 0; h < 3; ++h) {
    std::memcpy(pm.player_mins[h], hulls[h][0], sizeof(vec3_t));
    std::memcpy(pm.player_maxs[h], hulls[h][1], sizeof(vec3_t));
  }
  host::RefreshEntityLists();
  // No file can be loaded: every request answers null with length zero.
  pm.COM_LoadFile = [](const char *, int, int *length) -> byte * {
    if (length) *length = 0;
    return nullptr;
  };
  PM_Init(&pm);
  pm.clientmaxspeed = 250.0f;
  pm.multiplayer = 1;
  // The snapshot is taken after PM_Init so that every run starts from the initialised record.
  g_start = std::make_unique<playermove_t>(pm);
}

void RunScript() {
  playermove_t &pm = Pm();
  for (int i = 0; i < kCommands; ++i) {
    pm.cmd = ScriptCommand(i, pm);
    // Reads the speed limit from the movement variables before each command.
    pm.maxspeed = pm.movevars->maxspeed;
    g_time = i * 0.01;
    PM_Move(&pm, 0);
  }
}

// Restores the snapshot, puts in the chosen callbacks over the snapshot's own, and resets the seed
// and the tapes, so every run repeats the recorded one.
void StartRun(const Answers &answers) {
  std::memcpy(&Pm(), g_start.get(), sizeof(playermove_t));
  InstallCallbacks(Pm(), answers);
  g_random = 12345;
  g_tape.Rewind();
}

// Records once per process; BM_Own_ReplayedCallbacks and BM_WorldCalls both rely on it, and it
// leaves the player where the recorded run ended.
void Record() {
  static bool recorded = false;
  if (recorded) return;
  Setup();
  StartRun(kRecord);
  RunScript();
  recorded = true;
}

// An iteration-invariant rate of 10,000, inverted, turns each iteration's time into seconds per
// command.
void PerCommand(benchmark::State &state) {
  state.counters["per_command"] =
      benchmark::Counter(kCommands, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Floor_OneHullTrace(benchmark::State &state) {
  Setup();
  const host::HullBox standing{{-16, -16, -36}, {16, 16, 36}};
  // A trace from the standing height to 2 below it at x 200 on the walking lane.
  float start[3] = {200, 0, kStand}, end[3] = {200, 0, kStand - 2};
  for (auto _ : state) {
    pmtrace_t tr = host::World().Trace(start, end, standing, -1);
    benchmark::DoNotOptimize(tr);
  }
}
BENCHMARK(BM_Floor_OneHullTrace);

void BM_Own_ReplayedCallbacks(benchmark::State &state) {
  Record();
  // The record still holds the recorded run's final origin here; a replay that took every answer
  // in order must end there bit for bit.
  const float recorded[3] = {Pm().origin[0], Pm().origin[1], Pm().origin[2]};
  for (auto _ : state) {
    StartRun(kReplay);
    RunScript();
  }
  if (g_tape.Overrun() || std::memcmp(recorded, Pm().origin, sizeof(recorded)) != 0) {
    state.SkipWithError("the replay left the recording");
  }
  PerCommand(state);
  // Recorded traces per command, from the questions kept by RecordTrace.
  state.counters["traces"] = static_cast<double>(g_tape.trace_asks.size()) / kCommands;
}
BENCHMARK(BM_Own_ReplayedCallbacks)->Unit(benchmark::kMillisecond);

void BM_WorldCalls(benchmark::State &state) {
  Record();
  const host::BoxWorld &world = host::World();
  // Builds a world box from the snapshot's hull for one usehull value.
  auto hull = [](int usehull) {
    host::HullBox box;
    for (int i = 0; i < 3; ++i) {
      box.mins[i] = g_start->player_mins[usehull][i];
      box.maxs[i] = g_start->player_maxs[usehull][i];
    }
    return box;
  };
  const host::HullBox hulls[4] = {hull(0), hull(1), hull(2), hull(3)};
  for (auto _ : state) {
    for (const TraceAsk &ask : g_tape.trace_asks) {
      // Masking with 3 keeps the recorded hull index within the four boxes built above.
      pmtrace_t tr = world.Trace(ask.start, ask.end, hulls[ask.usehull & 3], ask.ignore);
      benchmark::DoNotOptimize(tr);
    }
    for (const PointAsk &ask : g_tape.position_asks) {
      pmtrace_t tr;
      benchmark::DoNotOptimize(world.Overlapping(ask.point, hulls[ask.usehull & 3], ask.with_trace ? &tr : nullptr));
    }
    for (const PointAsk &ask : g_tape.contents_asks) {
      int own;
      benchmark::DoNotOptimize(world.PointContents(ask.point, &own));
    }
    for (const TextureAsk &ask : g_tape.texture_asks) {
      benchmark::DoNotOptimize(world.TextureHit(ask.ground, ask.start, ask.end));
    }
  }
  PerCommand(state);
  // All world questions of the recorded run per command, for comparison with the traces counted by
  // BM_Own_ReplayedCallbacks.
  state.counters["calls"] = static_cast<double>(g_tape.trace_asks.size() + g_tape.position_asks.size() +
                                                g_tape.contents_asks.size() + g_tape.texture_asks.size()) /
                            kCommands;
}
BENCHMARK(BM_WorldCalls)->Unit(benchmark::kMillisecond);

// Needs no recording: each iteration runs the whole script with the world answering every
// callback.
void BM_RealTraces(benchmark::State &state) {
  Setup();
  for (auto _ : state) {
    StartRun(kWorld);
    RunScript();
  }
  PerCommand(state);
}
BENCHMARK(BM_RealTraces)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
