/*
 * Answers the server's pfnTraceLine by tracing a point hull through the box world and copying the
 * pmtrace_t into a TraceResult. The skip edict becomes the box world's entity index by matching
 * its edict number to an entity number. A hit entity becomes the server edict of its number again.
 */
#include "host/server/server_trace.h"

#include <cstring>

#include "engine/player_move.h"
#include "host/pmove/box_world.h"
#include "host/server/server_side.h"

namespace host {

namespace {

// The box world's index of the entity numbered as the edict, -1 for none (the world
// itself is never skipped).
int EntityIndexOf(const edict_t *edict) {
  // A null edict or the world (number 0) answers -1, so nothing is skipped.
  const int number = edict != nullptr ? Server().IndexOf(edict) : 0;
  if (number == 0) return -1;
  const auto &entities = World().Entities();
  for (size_t i = 0; i < entities.size(); ++i) {
    if (entities[i].number == number) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void ServerTraceLine(const float *start, const float *end, int noMonsters, edict_t *skip, TraceResult *result) {
  // With a missing pointer the result is left untouched.
  if (start == nullptr || end == nullptr || result == nullptr) return;
  const pmtrace_t trace =
      World().Trace(start, end, HullBox{}, EntityIndexOf(skip), noMonsters != 0 ? PM_STUDIO_IGNORE : 0);
  // Zeroed first, so pHit stays null when no entity was hit.
  std::memset(result, 0, sizeof(*result));
  result->fAllSolid = trace.allsolid;
  result->fStartSolid = trace.startsolid;
  result->fInOpen = trace.inopen;
  result->fInWater = trace.inwater;
  result->flFraction = trace.fraction;
  std::memcpy(result->vecEndPos, trace.endpos, sizeof(result->vecEndPos));
  std::memcpy(result->vecPlaneNormal, trace.plane.normal, sizeof(result->vecPlaneNormal));
  result->flPlaneDist = trace.plane.dist;
  // Edict gives null for a number of 64 or more, so such a hit leaves pHit null.
  if (trace.ent >= 0) result->pHit = Server().Edict(World().Entities()[static_cast<size_t>(trace.ent)].number);
  result->iHitgroup = trace.hitgroup;
}

}  // namespace host
