// The game server's line trace: a point traced through the stand-in's one box world
// (host/pmove), passing through the entity whose edict it is told to skip. What it hits is
// reported as the server's edict of that entity number: the world is edict 0, and an
// entity numbered past the server's edicts is reported as none.
#pragma once

#include "engine/server_engine.h"

namespace host {

// noMonsters non-zero passes through the players, as the box world's PM_STUDIO_IGNORE.
void ServerTraceLine(const float *start, const float *end, int noMonsters, edict_t *skip, TraceResult *result);

}  // namespace host
