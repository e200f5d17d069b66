/*
 * Owns every entity record in one function-local EntityRecords: an array indexed by entity number,
 * with an existence flag for each entry, plus a separate view model record. Make brings an entry
 * into existence and Find answers only existing ones. The view model keeps a model index that
 * RestoreViewModelModel applies again. The four client-engine slots installed at the end read
 * these records, and CL_CreateVisibleEntity logs each entity it is given into the visible and
 * drawn lists.
 */
#include "host/entities/entities.h"

#include <cstring>

#include "host/client/client_slots.h"
#include "host/core/console.h"
#include "host/core/engine.h"

namespace host {

namespace {

// The kind that AddDrawn records for entities the client creates itself.
constexpr int kClientEntityKind = 4;

cl_entity_t *GetEntityByIndex(int number) { return Entities().Find(number); }
cl_entity_t *GetLocalPlayer() { return Entities().LocalPlayer(); }
// Never null, because the view model record always exists.
cl_entity_t *GetViewModel() { return &Entities().ViewModel(); }
// Answers 1 for any non-null entity, even one without a model, which AddDrawn does not record.
int CreateVisibleEntity(int type, cl_entity_t *entity) {
  if (entity == nullptr) return 0;
  Entities().AddVisible(type, *entity);
  Entities().AddDrawn(entity, kClientEntityKind);
  return 1;
}

}  // namespace

// The records start zeroed, and entry 0 is made at once so that the world always exists.
EntityRecords::EntityRecords() : records_(), view_model_() { Make(0); }

cl_entity_t *EntityRecords::Find(int number) {
  // The range is checked before the flags are read, so a number out of range cannot index past the
  // arrays.
  if (number < 0 || number >= kCapacity || !exists_[number]) return nullptr;
  return &records_[number];
}

// Does not check its range, so callers must pass 0 to kCapacity - 1. Making an existing entity
// keeps its fields; index and curstate.number are set only the first time.
cl_entity_t &EntityRecords::Make(int number) {
  cl_entity_t &record = records_[number];
  if (!exists_[number]) {
    exists_[number] = true;
    record.index = number;
    record.curstate.number = number;
  }
  return record;
}

void EntityRecords::SetViewModelModel(int model_index) {
  view_model_model_ = model_index;
  RestoreViewModelModel();
}

void EntityRecords::RestoreViewModelModel() {
  view_model_.model = Engine().models.Get(view_model_model_);
  // An index for which the model table holds no model leaves model null and modelindex 0.
  view_model_.curstate.modelindex = view_model_.model != nullptr ? view_model_model_ : 0;
}

void EntityRecords::SetLocalPlayer(int number) {
  local_player_ = number;
  // A negative number clears the local player without making any entity.
  if (number >= 0) Make(number);
}

cl_entity_t *EntityRecords::LocalPlayer() { return local_player_ >= 0 ? Find(local_player_) : nullptr; }

const char *EntityRecords::ModelPath(const cl_entity_t &record) {
  return record.model != nullptr ? record.model->name : "none";
}

void EntityRecords::AddVisible(int type, const cl_entity_t &record) {
  const entity_state_t &state = record.curstate;
  visible_.push_back(Format("%d model %s origin %g %g %g rendermode %d renderamt %d renderfx %d scale %g", type,
                            ModelPath(record), record.origin[0], record.origin[1], record.origin[2], state.rendermode,
                            state.renderamt, state.renderfx, state.scale));
}

void EntityRecords::AddDrawn(cl_entity_t *entity, int kind) {
  // Entries with a null entity or no model are skipped, so the drawn list only holds records that
  // have a model.
  if (entity != nullptr && entity->model != nullptr) drawn_.push_back({entity, kind});
}

EntityRecords &Entities() {
  static EntityRecords records;
  return records;
}

// The table must not be null, because every slot is written through it.
void InstallEntitySlots(cl_enginefunc_t *table) {
  Serve<&cl_enginefunc_t::GetLocalPlayer, GetLocalPlayer>(*table);
  Serve<&cl_enginefunc_t::GetViewModel, GetViewModel>(*table);
  Serve<&cl_enginefunc_t::GetEntityByIndex, GetEntityByIndex>(*table);
  Serve<&cl_enginefunc_t::CL_CreateVisibleEntity, CreateVisibleEntity>(*table);
}

}  // namespace host
