// The engine's effect lists: the active beams, particles and tracers the stand-in owns,
// drawn through the bound renderer as the engine's effects pass (CL_DrawEFX), the
// particle pool behind CL_AllocParticleFast, and the services the renderer calls on them.
#pragma once

#include <deque>
#include <string>

#include "engine/efx_records.h"
#include "engine/ref_api.h"

namespace host::efx {

struct EfxLists {
  // Records keep their addresses while more are appended; the links are made at drawing.
  std::deque<BEAM> beams;
  std::deque<particle_t> particles;
  std::deque<particle_t> tracers;
  // The trail points handed out by CL_AllocParticleFast.
  std::deque<particle_t> pool;
  int pool_free = 64;
  float partsize = 2.0f;
  int thinks = 0;  // CL_ThinkParticle calls since the lists were cleared
};

EfxLists &Efx();
void Clear();
// The opaque call draws the solid beams; the translucent one the others, the particles
// and the tracers.
void DrawEffects(float frametime, bool translucent);
void ServeEfx(ref_api_t &table);
// The index of a loaded sprite in the engine's model table, which takes the sprite area's
// model the first time; 0 for a sprite the sprite area cannot load or a full table.
int ClientSpriteIndex(const std::string &path);

}  // namespace host::efx
