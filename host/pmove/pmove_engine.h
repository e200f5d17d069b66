// The engine's movement side: the one player-move record the stand-in engine owns and
// hands to the client's movement code, the world's movement variables (our own values,
// listed in the README), and the record's callbacks, which answer from the box world.
//
// Before each command the engine writes the command, basevelocity (the conveyor
// velocity), clientmaxspeed (the "maxspeed" setting), maxspeed (from the movement
// variables), multiplayer (more than one client slot) and runfuncs; every other field
// carries over from the last command.
#pragma once

#include <string>
#include <vector>

#include "engine/player_move.h"
#include "host/client/client.h"
#include "host/pmove/box_world.h"

namespace host {

struct PlayerMoveState {
  movevars_t movevars{};
  Vec3 conveyor{};             // the basevelocity of every command
  int runfuncs = 1;            // the runfuncs of every command
  long long commands_run = 0;  // since start-up; the view reads the record once there was one
  // What the movement code sent, in order.
  std::vector<std::string> particles;      // PM_Particle: "X Y Z color C life L zpos Z zvel V"
  std::vector<std::string> stuck_touches;  // PM_StuckTouch: "HITENT"
};

PlayerMoveState &PlayerMove();
playermove_t &PlayerMoveRecord();

// The movement variables of our own (no source gives them).
movevars_t DefaultMovevars();

// The record as a fresh map leaves it: defaults, the callbacks, the world's entities.
void ResetPlayerMove();
// What a map load does for the client: the player hulls from pGetHullBounds (hulls 0 to
// 3), then pClientMoveInit with the record.
void InitClientMovement(const cldll_func_t &client);
// The world's entities into the record's lists, when the world changed since last time.
void RefreshEntityLists();
// One command through the client's pClientMove; the record's own server flag says which
// side runs it.
void RunMoveCommand(const cldll_func_t &client, const usercmd_t &cmd);

// The callbacks that answer from the box world, as the record gets them (without the
// call log around them), for programs that time the movement code.
namespace pmove_answers {
int TestPlayerPosition(float *pos, pmtrace_t *trace);
int PointContents(float *point, int *truecontents);
int HullPointContents(hull_t *hull, int num, float *point);
pmtrace_t PlayerTrace(float *start, float *end, int traceflags, int ignore_pe);
int GetModelType(model_t *model);
void GetModelBounds(model_t *model, float *mins, float *maxs);
hull_t *HullForBsp(physent_t *pe, float *offset);
float TraceModel(physent_t *pe, float *start, float *end, pmtrace_t *trace);
const char *TraceTexture(int ground, float *start, float *end);
const char *InfoValueForKey(const char *info, const char *key);
char *MemFgets(byte *file, int length, int *position, char *buffer, int size);
}  // namespace pmove_answers

}  // namespace host
