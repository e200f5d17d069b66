// The studio table the engine hands the client (HUD_GetStudioModelInterface): the
// engine's 12 slots served here for good, the renderer's 34 by stand-ins of their own
// (studio_renderer_standins.cpp), which a real renderer's slots replace.
//
// The stand-in keeps the drawing state the slots expose (bone, lighting, alias and
// rotation arrays, counters, the current entity, header and model), records every
// drawing call with its arguments, and snapshots the bone array (and cl_righthand) at
// each StudioDrawPoints.
#pragma once

#include <string>
#include <vector>

#include "engine/cl_entity.h"
#include "engine/player_info.h"
#include "engine/studio.h"
#include "engine/studio_api.h"

namespace host {

struct StudioPointsSnapshot {
  int numbones = 0;
  float bones[MAXSTUDIOBONES][3][4];
  float righthand = 0;  // cl_righthand's value at that moment, 0 without the variable
  std::string model;    // the render model's name
};

struct StudioEngineState {
  float bones[MAXSTUDIOBONES][3][4] = {};
  float lights[MAXSTUDIOBONES][3][4] = {};
  float alias[3][4] = {};
  float rotation[3][4] = {};
  int studio_count = 0;  // the renderer's studio frame counter
  int models_drawn = 0;

  // The frame: a new render frame starts whenever a draw comes at another clock time.
  int framecount = 0;
  double time = 0;
  double oldtime = 0;

  cl_entity_t *entity = nullptr;  // set by the draw verbs
  studiohdr_t *header = nullptr;
  model_t *model = nullptr;
  bool remap = false;
  int force_face_flags = 0;
  int bbox_visible = 1;  // StudioCheckBBox's answer
  int hardware = 1;      // IsHardware's answer
  float view_origin[3] = {};
  float view_up[3] = {0, 0, 1};
  float view_right[3] = {0, -1, 0};
  float view_forward[3] = {1, 0, 0};
  model_t chrome{};  // the engine's chrome sprite

  std::vector<std::string> calls;  // "NAME ARGS"
  std::vector<StudioPointsSnapshot> points;
};

StudioEngineState &StudioEngine();
// Forgets the recorded calls and snapshots.
void ClearStudioRecords();
// One recorded drawing call.
void NoteStudioCall(std::string call);

// The studio table handed to the client: the engine's slots and the renderer's stand-ins.
engine_studio_api_t MakeStudioTable();
// The renderer's 34 slots, as the stand-in renderer fills them.
void InstallStudioRendererStandIns(engine_studio_api_t *table);

// Studio model data of a model of the engine's table: the file of the game folder named
// by the model, loaded on first use and kept; null when there is none or the file is not
// a studio model the engine can load (said once on the console).
void *StudioModelData(model_t *model);
// The model of that name, added to the engine's table when the game folder holds it.
model_t *StudioModelForName(const char *name);

// The engine's player record of slot `slot` (0 to 63), null outside.
player_info_t *StudioPlayerInfo(int slot);
entity_state_t *StudioPlayerState(int slot);

// Draws entity `number` through the client's draw interface, as the engine's studio pass
// does: the entity becomes the current one and the clock starts a frame when it moved.
// Player draws pass the player table's state of that slot. -1 when nothing could be drawn
// (no client interface, no such entity).
int StudioDrawEntity(int number, int flags, bool player);

}  // namespace host
