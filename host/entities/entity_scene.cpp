/*
 * Runs the client's entity callbacks for one frame. It offers each existing entity from 1 upward
 * to pAddEntity, then calls pCreateEntities and pDrawNormalTriangles, skipping any callback that
 * is null.
 */
#include "host/entities/entity_scene.h"

#include "host/entities/entities.h"

namespace host {

void RunClientScene(const cldll_func_t &client) {
  EntityRecords &records = Entities();
  if (client.pAddEntity != nullptr) {
    // Starts at 1 so the world, entry 0, is never offered.
    for (int number = 1; number < EntityRecords::kCapacity; ++number) {
      cl_entity_t *entity = records.Find(number);
      if (entity == nullptr) continue;
      // An entity without a model is offered with an empty name.
      const char *model = entity->model != nullptr ? entity->model->name : "";
      client.pAddEntity(entity->player ? 1 : 0, entity, model);
    }
  }
  if (client.pCreateEntities != nullptr) client.pCreateEntities();
  if (client.pDrawNormalTriangles != nullptr) client.pDrawNormalTriangles();
}

}  // namespace host
