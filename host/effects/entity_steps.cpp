// The engine's entity steps of a frame, between the client's frame and its redraw, in the
// engine's scene order: every entity the scenario made (the world and the view model
// aside) is offered for drawing, the client makes its own entities, the temporary
// entities are moved, and the two triangle passes run.
#include "engine/tempent.h"
#include "host/core/console.h"
#include "host/effects/effects_engine.h"
#include "host/entities/entities.h"
#include "host/events/event_engine.h"
#include "host/pmove/pmove_engine.h"
#include "host/world/world_scene.h"

namespace host {

namespace {

constexpr int kTempEntityKind = 2;

int AddVisibleEntity(cl_entity_t *entity) {
  if (entity == nullptr) return 0;
  EffectsEngineState &state = EffectsEngine();
  state.tempent_draws.push_back(Format("%s origin %s angles %s frame %g renderamt %d%s",
                                       EntityRecords::ModelPath(*entity), FormatVector(entity->origin).c_str(),
                                       FormatVector(entity->angles).c_str(), entity->curstate.frame,
                                       entity->curstate.renderamt, state.refuse_tempents ? " refused" : ""));
  if (state.refuse_tempents) return 0;
  Entities().AddDrawn(entity, kTempEntityKind);
  return 1;
}

void TempEntPlaySound(TEMPENTITY *te, float damp) {
  if (te == nullptr) return;
  EffectsEngine().tempent_sounds.push_back(Format("%s hitsound %d damp %g at %s", EntityRecords::ModelPath(te->entity),
                                                  te->hitSound, damp, FormatVector(te->entity.origin).c_str()));
}

void OfferEntities(ClientLibrary &client) {
  if (client.funcs.pAddEntity == nullptr) return;
  EntityRecords &records = Entities();
  for (int number = 1; number < EntityRecords::kCapacity; ++number) {
    cl_entity_t *entity = records.Find(number);
    if (entity == nullptr) continue;
    const int type = entity->player ? 1 : 0;
    // An entity without a model is offered with an empty name.
    const int answer = client.funcs.pAddEntity(type, entity, entity->model != nullptr ? entity->model->name : "");
    EffectsEngine().entities_added.push_back(
        Format("%d %d %s = %d", number, type, EntityRecords::ModelPath(*entity), answer));
    if (answer != 0) records.AddDrawn(entity, 0);
  }
}

}  // namespace

void RunEntitySteps(ClientLibrary &client, double now) {
  EffectsEngineState &state = EffectsEngine();
  const double frametime = state.stepped ? now - state.previous_time : 0.0;
  state.previous_time = now;
  state.stepped = true;
  state.entities_added.clear();
  state.tempent_draws.clear();
  state.notify.clear();

  OfferEntities(client);
  if (client.funcs.pCreateEntities) client.funcs.pCreateEntities();
  if (client.funcs.pTempEntUpdate) {
    TempEntPool &pool = EventEngine().tempents;
    client.funcs.pTempEntUpdate(frametime, now, PlayerMove().movevars.gravity, pool.FreeList(), pool.ActiveList(),
                                AddVisibleEntity, TempEntPlaySound);
  }
  // A renderer drawing a world scene calls the passes from its own frame.
  if (world::SceneDrawsThisFrame()) return;
  if (client.funcs.pDrawNormalTriangles) client.funcs.pDrawNormalTriangles();
  if (client.funcs.pDrawTransparentTriangles) client.funcs.pDrawTransparentTriangles();
}

}  // namespace host
