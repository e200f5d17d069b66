/*
 * Keeps the one player-move record, fills its callbacks with answers from the box world, and runs
 * client movement commands through it. ResetPlayerMove zeroes the record, installs the answers and
 * defaults, and refills the entity lists. InitClientMovement asks the client for its hull bounds
 * before handing it the record. RunMoveCommand writes the per-command fields and calls
 * pClientMove. RefreshEntityLists copies the world only when its generation differs from
 * g_synced_generation. Every trace and position test uses the hull the record's usehull selects,
 * so changing usehull changes what they collide with.
 */
#include "host/pmove/pmove_engine.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "host/client/client_engine.h"
#include "host/client_input/input_engine.h"
#include "host/core/engine.h"
#include "host/core/services.h"
#include "host/pmove/pmove_slots.h"

namespace host {

namespace {

// A null movevars marks a record never reset; PlayerMoveRecord, InitClientMovement and
// RunMoveCommand check it and reset on first use.
playermove_t g_record;
// ~0u marks no generation as copied, so the next refresh copies the world; ResetPlayerMove sets it
// back to force that.
unsigned g_synced_generation = ~0u;

HullBox HullOf(const playermove_t &record) {
  // A usehull outside 0..3 falls back to hull 0 (usehull 5 reads hull 0), so the index never reads
  // past player_mins.
  const int hull = record.usehull >= 0 && record.usehull < 4 ? record.usehull : 0;
  HullBox box;
  for (int i = 0; i < 3; ++i) {
    box.mins[i] = record.player_mins[hull][i];
    box.maxs[i] = record.player_maxs[hull][i];
  }
  return box;
}

// The hulls PM_HullForBsp hands out: a brush model grown by the player's hull, around
// the entity's origin. A few are kept, since the movement code asks for one and reads it
// at once.
struct BspHull {
  hull_t hull{};
  int contents = CONT_SOLID;  // inside answers this
  Vec3 mins{}, maxs{};
};
// A ring of eight slots: a hull pointer from HullForBsp is valid until eight later calls have
// reused its slot.
std::array<BspHull, 8> g_bsp_hulls;
size_t g_next_bsp_hull = 0;

void Particle(float *origin, int color, float life, int zpos, int zvel) {
  // A null origin is logged as "null" in place of the coordinates.
  PlayerMove().particles.push_back(origin ? Format("%g %g %g color %d life %g zpos %d zvel %d", origin[0], origin[1],
                                                   origin[2], color, life, zpos, zvel)
                                          : Format("null color %d life %g zpos %d zvel %d", color, life, zpos, zvel));
}
// Only the entity index is recorded; the trace is not kept.
void StuckTouch(int hitent, pmtrace_t *trace) { PlayerMove().stuck_touches.push_back(std::to_string(hitent)); }
double FloatTime() { return Engine().clock.Now(); }
int32_t RandomLong(int32_t low, int32_t high) { return services::RandomLong(low, high); }
byte *LoadFile(const char *path, int usehunk, int *length) { return services::LoadFile(path, length); }
void PlaySound(int channel, const char *sample, float volume, float attenuation, int flags, int pitch) {
  ClientEngine().sounds.push_back(Format("%s %g channel %d attenuation %g flags %d pitch %d", sample ? sample : "",
                                         volume, channel, attenuation, flags, pitch));
}

}  // namespace

namespace pmove_answers {

// The answer is the index of the first overlapping entity, or -1 when the position is free.
int TestPlayerPosition(float *pos, pmtrace_t *trace) { return World().Overlapping(pos, HullOf(g_record), trace); }

int PointContents(float *point, int *truecontents) { return World().PointContents(point, truecontents); }

pmtrace_t PlayerTrace(float *start, float *end, int traceflags, int ignore_pe) {
  // No studio models here: a trace against their boxes answers as an ordinary one.
  return World().Trace(start, end, HullOf(g_record), ignore_pe);
}

// A null model answers mod_bad.
int GetModelType(model_t *model) { return model != nullptr ? model->type : mod_bad; }

// Either output may be null and is then skipped; a null model gives zero bounds.
void GetModelBounds(model_t *model, float *mins, float *maxs) {
  for (int i = 0; i < 3; ++i) {
    if (mins) mins[i] = model ? model->mins[i] : 0.0f;
    if (maxs) maxs[i] = model ? model->maxs[i] : 0.0f;
  }
}

// Grows the model box by the player hull: model x 0..64 with hull x -16..16 gives 0-16 = -16 and
// 64+16 = 80, so an origin at x -16..80 is inside. Ladders answer CONT_LADDER, other models
// CONT_SOLID; offset receives the entity's origin.
hull_t *HullForBsp(physent_t *pe, float *offset) {
  if (pe == nullptr || pe->model == nullptr) return nullptr;
  BspHull &slot = g_bsp_hulls[g_next_bsp_hull++ % g_bsp_hulls.size()];
  // Clears the reused slot so nothing of an earlier hull survives.
  slot = BspHull{};
  const Ladder *ladder = World().FindLadder(pe->model);
  slot.contents = ladder != nullptr ? CONT_LADDER : CONT_SOLID;
  const HullBox hull = HullOf(g_record);
  for (int i = 0; i < 3; ++i) {
    // The origin of a hull inside this box overlaps the model.
    slot.mins[i] = pe->model->mins[i] - hull.maxs[i];
    slot.maxs[i] = pe->model->maxs[i] - hull.mins[i];
    slot.hull.clip_mins[i] = hull.mins[i];
    slot.hull.clip_maxs[i] = hull.maxs[i];
    if (offset) offset[i] = pe->origin[i];
  }
  return &slot.hull;
}

// The slot is found by pointer identity, and its bounds are inclusive: with x -16..80, a point at
// 80 is inside.
int HullPointContents(hull_t *hull, int num, float *point) {
  for (const BspHull &slot : g_bsp_hulls) {
    if (hull != &slot.hull) continue;
    if (point == nullptr) return CONT_EMPTY;
    for (int i = 0; i < 3; ++i) {
      if (point[i] < slot.mins[i] || point[i] > slot.maxs[i]) return CONT_EMPTY;
    }
    return slot.contents;
  }
  // A pointer not among the slots is reported as a fault and answered as empty.
  Engine().calls.Fault("PM_HullPointContents was given a hull PM_HullForBsp never handed out");
  return CONT_EMPTY;
}

float TraceModel(physent_t *pe, float *start, float *end, pmtrace_t *trace) {
  const float none[3] = {0, 0, 0};
  // A null pe traces a null model at origin zero, which TraceModel answers with fraction 1.
  const pmtrace_t result = World().TraceModel(pe ? pe->model : nullptr, pe ? pe->origin : none, start, end);
  if (trace != nullptr) *trace = result;
  return result.fraction;
}

const char *TraceTexture(int ground, float *start, float *end) { return World().TextureHit(ground, start, end); }

// Reads backslash-separated key and value pairs with an optional leading backslash:
// "\name\bob\team\red" with key "team" gives "red". A missing key or null input gives an empty
// string.
const char *InfoValueForKey(const char *info, const char *key) {
  // The engine's own text, valid until the next call.
  static std::string value;
  value.clear();
  if (info == nullptr || key == nullptr) return value.c_str();
  const char *p = info;
  while (*p != '\0') {
    if (*p == '\\') ++p;
    const char *name = p;
    while (*p != '\0' && *p != '\\') ++p;
    const std::string found_key(name, p);
    // A key with no value after it ends the search.
    if (*p == '\0') break;
    ++p;
    const char *text = p;
    while (*p != '\0' && *p != '\\') ++p;
    if (found_key == key) {
      value.assign(text, p);
      return value.c_str();
    }
  }
  return value.c_str();
}

// Copies one line from *position and advances *position past it. size 4 on "abcdef\n" gives "abc"
// and moves 3, so a long line comes back in pieces. Null is returned at the end of the data or on
// bad arguments.
char *MemFgets(byte *file, int length, int *position, char *buffer, int size) {
  if (file == nullptr || position == nullptr || buffer == nullptr || size <= 0) return nullptr;
  int pos = *position;
  if (pos < 0 || pos >= length) return nullptr;
  // At most size - 1 characters, through the line end, and a terminator.
  int count = 0;
  while (pos < length && count < size - 1) {
    const char c = static_cast<char>(file[pos++]);
    buffer[count++] = c;
    if (c == '\n') break;
  }
  buffer[count] = '\0';
  *position = pos;
  return buffer;
}

}  // namespace pmove_answers

PlayerMoveState &PlayerMove() {
  // Built on first call with the default movement variables; g_record.movevars points here, which
  // the static lifetime keeps valid.
  static PlayerMoveState state = [] {
    PlayerMoveState fresh;
    fresh.movevars = DefaultMovevars();
    return fresh;
  }();
  return state;
}

playermove_t &PlayerMoveRecord() {
  if (g_record.movevars == nullptr) ResetPlayerMove();
  return g_record;
}

movevars_t DefaultMovevars() {
  movevars_t vars{};
  vars.gravity = 800.0f;
  vars.stopspeed = 100.0f;
  vars.maxspeed = 320.0f;
  vars.spectatormaxspeed = 500.0f;
  vars.accelerate = 10.0f;
  vars.airaccelerate = 10.0f;
  vars.wateraccelerate = 10.0f;
  vars.friction = 4.0f;
  vars.edgefriction = 2.0f;
  vars.waterfriction = 1.0f;
  vars.entgravity = 1.0f;
  vars.bounce = 1.0f;
  vars.stepsize = 18.0f;
  vars.maxvelocity = 2000.0f;
  vars.zmax = 4096.0f;
  vars.footsteps = 1;
  vars.rollangle = 0.0f;
  vars.rollspeed = 0.0f;
  vars.wateralpha = 1.0f;
  return vars;
}

void ResetPlayerMove() {
  playermove_t &record = g_record;
  // StubCallbacks runs on the zeroed record before the Serve lines set the slots answered here;
  // InstallEngineServices fills the rest last.
  std::memset(&record, 0, sizeof(record));
  PmoveSlots::StubCallbacks(record);
  using namespace pmove_answers;
  Serve<&playermove_t::PM_Info_ValueForKey, InfoValueForKey>(record);
  Serve<&playermove_t::PM_Particle, Particle>(record);
  Serve<&playermove_t::PM_TestPlayerPosition, TestPlayerPosition>(record);
  Serve<&playermove_t::Sys_FloatTime, FloatTime>(record);
  Serve<&playermove_t::PM_StuckTouch, StuckTouch>(record);
  Serve<&playermove_t::PM_PointContents, PointContents>(record);
  Serve<&playermove_t::PM_HullPointContents, HullPointContents>(record);
  Serve<&playermove_t::PM_PlayerTrace, PlayerTrace>(record);
  Serve<&playermove_t::RandomLong, RandomLong>(record);
  Serve<&playermove_t::PM_GetModelType, GetModelType>(record);
  Serve<&playermove_t::PM_GetModelBounds, GetModelBounds>(record);
  Serve<&playermove_t::PM_HullForBsp, HullForBsp>(record);
  Serve<&playermove_t::PM_TraceModel, TraceModel>(record);
  Serve<&playermove_t::COM_LoadFile, LoadFile>(record);
  Serve<&playermove_t::memfgets, MemFgets>(record);
  Serve<&playermove_t::PM_PlaySound, PlaySound>(record);
  Serve<&playermove_t::PM_TraceTexture, TraceTexture>(record);
  InstallEngineServices(record);  // the common services in the slots left

  // Set after the memset; a non-null movevars also marks the record as reset.
  record.movevars = &PlayerMove().movevars;
  record.movetype = MOVE_WALK;
  record.onground = -1;
  record.friction = 1.0f;
  record.gravity = 1.0f;
  record.view_ofs[2] = 17.0f;
  record.watertype = CONT_EMPTY;
  record.chtexturetype = 'C';
  g_synced_generation = ~0u;
  RefreshEntityLists();
}

void InitClientMovement(const cldll_func_t &client) {
  playermove_t &record = g_record;
  if (record.movevars == nullptr) ResetPlayerMove();
  // Each hull starts as a point; a client without pGetHullBounds, or one answering false, leaves
  // that hull a point.
  for (int hull = 0; hull < 4; ++hull) {
    float *mins = record.player_mins[hull];
    float *maxs = record.player_maxs[hull];
    std::memset(mins, 0, sizeof(vec3_t));
    std::memset(maxs, 0, sizeof(vec3_t));
    if (client.pGetHullBounds != nullptr && !client.pGetHullBounds(hull, mins, maxs)) {
      std::memset(mins, 0, sizeof(vec3_t));
      std::memset(maxs, 0, sizeof(vec3_t));
    }
  }
  // Refreshed before pClientMoveInit so the client starts with the current entity lists.
  RefreshEntityLists();
  if (client.pClientMoveInit != nullptr) client.pClientMoveInit(&record);
}

void RefreshEntityLists() {
  const BoxWorld &world = World();
  if (world.Generation() == g_synced_generation) return;
  g_synced_generation = world.Generation();

  playermove_t &record = g_record;
  const auto &entities = world.Entities();
  // Entity index i becomes physent i, so the ent a trace returns names the same physent.
  record.numphysent = static_cast<int>(entities.size());
  for (size_t i = 0; i < entities.size(); ++i) {
    const WorldEntity &entity = entities[i];
    physent_t pe{};
    // Index 0 is named "world"; other entities are named by whether they are a player.
    std::snprintf(pe.name, sizeof(pe.name), "%s", i == 0 ? "world" : entity.player ? "player" : "brush");
    pe.player = entity.player;
    pe.info = entity.number;
    pe.model = entity.model;
    pe.solid = entity.solid;
    pe.movetype = entity.movetype;
    pe.rendermode = entity.rendermode;
    pe.classnumber = entity.classnumber;
    for (int k = 0; k < 3; ++k) {
      pe.origin[k] = entity.origin[k];
      pe.mins[k] = entity.mins[k];
      pe.maxs[k] = entity.maxs[k];
    }
    record.physents[i] = pe;
    record.visents[i] = pe;
  }
  // The visible list mirrors the physical one entity for entity.
  record.numvisent = record.numphysent;

  const auto &ladders = world.Ladders();
  record.nummoveent = static_cast<int>(ladders.size());
  for (size_t i = 0; i < ladders.size(); ++i) {
    physent_t pe{};
    std::snprintf(pe.name, sizeof(pe.name), "ladder");
    pe.model = ladders[i].model;
    // The skin carries the ladder's contents value.
    pe.skin = CONT_LADDER;
    for (int k = 0; k < 3; ++k) {
      pe.mins[k] = ladders[i].mins[k];
      pe.maxs[k] = ladders[i].maxs[k];
    }
    record.moveents[i] = pe;
  }
}

void RunMoveCommand(const cldll_func_t &client, const usercmd_t &cmd) {
  playermove_t &record = g_record;
  if (record.movevars == nullptr) ResetPlayerMove();
  RefreshEntityLists();
  const PlayerMoveState &state = PlayerMove();
  record.cmd = cmd;
  // The conveyor velocity replaces whatever basevelocity the last command left.
  for (int i = 0; i < 3; ++i) record.basevelocity[i] = state.conveyor[i];
  record.clientmaxspeed = ClientInput().max_speed;
  record.maxspeed = state.movevars.maxspeed;
  record.multiplayer = ClientEngine().max_clients > 1 ? 1 : 0;
  record.runfuncs = state.runfuncs;
  // record.server is passed as the side flag, so the record decides which side runs the command.
  client.pClientMove(&record, record.server);
  // Counted only after pClientMove returns.
  ++PlayerMove().commands_run;
}

}  // namespace host
