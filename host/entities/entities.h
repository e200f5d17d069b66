// The engine's entity records: one cl_entity_t per entity number, owned by the stand-in
// engine and handed out through GetEntityByIndex, GetLocalPlayer and GetViewModel.
//
// The records lie in one array indexed by entity number (entry 0 is the world), as the
// renderer is given them. An entity exists once something made it (a scenario's
// "entity N ...", "localplayer N ..."); the world always does. GetEntityByIndex answers
// null for any other number, as the engine does for an entity the server never sent. The
// view model is a record of its own: it always exists, and its model is set again before
// every view frame from the model the engine gave it (SetViewModelModel).
#pragma once

#include <string>
#include <vector>

#include "engine/cdll_int.h"
#include "engine/cl_entity.h"

namespace host {

class EntityRecords {
 public:
  // Entity numbers run from 0 to kCapacity - 1 (the view's max_entities).
  static constexpr int kCapacity = 1024;

  EntityRecords();

  // The record of entity `number`, or null when there is none.
  cl_entity_t *Find(int number);
  // Makes entity `number` exist (0 .. kCapacity - 1) and answers its record; a new record
  // carries its number in index and curstate.number.
  cl_entity_t &Make(int number);
  // The whole array, entry 0 the world; entries that do not exist are zero.
  cl_entity_t *Array() { return records_; }

  cl_entity_t &ViewModel() { return view_model_; }
  // The model the engine gives the view model (an index of the model table, 0 for none).
  void SetViewModelModel(int model_index);
  // Puts that model back into the view model's record, as the engine does before a frame.
  void RestoreViewModelModel();

  // The local player's entity number, -1 for none; naming one makes it exist.
  void SetLocalPlayer(int number);
  cl_entity_t *LocalPlayer();
  int LocalPlayerNumber() const { return local_player_; }

  // What the client handed to CL_CreateVisibleEntity since the client frame began, one
  // line each: "TYPE model PATH origin X Y Z rendermode N renderamt N renderfx N scale S".
  const std::vector<std::string> &Visible() const { return visible_; }
  void AddVisible(int type, const cl_entity_t &record);
  void ClearVisible() {
    visible_.clear();
    drawn_.clear();
  }

  // The records the client let through this frame (accepted by HUD_AddEntity, temporary
  // entities it drew, its own entities), with the kind R_AddEntity takes; the scene hands
  // them to the renderer. Records without a model are not drawn.
  struct Drawn {
    cl_entity_t *entity;
    int kind;
  };
  const std::vector<Drawn> &DrawnThisFrame() const { return drawn_; }
  void AddDrawn(cl_entity_t *entity, int kind);

  // The path of a record's model, "none" for no model.
  static const char *ModelPath(const cl_entity_t &record);

 private:
  cl_entity_t records_[kCapacity];
  bool exists_[kCapacity] = {};
  cl_entity_t view_model_;
  int view_model_model_ = 0;
  int local_player_ = -1;
  std::vector<std::string> visible_;
  std::vector<Drawn> drawn_;
};

EntityRecords &Entities();

// Fills the entity slots of a client engine table.
void InstallEntitySlots(cl_enginefunc_t *table);

}  // namespace host
