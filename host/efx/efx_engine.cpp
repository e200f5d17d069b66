/*
 * Keeps the beam, particle and tracer lists in one function-local EfxLists and answers the
 * renderer's effect callbacks on them. DrawEffects links each deque into a list through the
 * records' next fields and hands the list heads to the bound renderer. CL_AllocParticleFast and
 * R_FreeDeadParticles share pool_free as a count: each allocation takes one point and each freed
 * dead particle gives one back. Clear empties the lists but keeps the particle size and that
 * count.
 */
#include "host/efx/efx_engine.h"

#include "host/core/engine.h"
#include "host/core/slot_table.h"
#include "host/entities/entities.h"
#include "host/ref/ref_slots.h"
#include "host/ref/renderer.h"
#include "host/sprites/sprites.h"
#include "host/world/world_scene.h"

namespace host::efx {

namespace {

// Walks the deque in reverse so that each record points at the one after it, the last points at
// null, and the first record is answered. An empty deque gives null. Because the links are rebuilt
// at every draw, records appended since the last draw are included.
template <typename Records>
auto *Link(Records &records) {
  using Record = typename Records::value_type;
  Record *head = nullptr;
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    it->next = head;
    head = &*it;
  }
  return head;
}

void CL_ThinkParticle(double frametime, particle_t *p) {
  if (p == nullptr) return;
  ++Efx().thinks;
  for (int i = 0; i < 3; ++i) p->org[i] += p->vel[i] * static_cast<float>(frametime);
}

void R_FreeDeadParticles(particle_t **list) {
  if (list == nullptr) return;
  const double now = world::Scene().client.time;
  while (*list != nullptr) {
    particle_t *p = *list;
    // A particle whose die time is before the client time is cut out by rewriting the pointer that
    // led to it, and it returns one point to pool_free. Its record stays in its deque.
    if (p->die < now) {
      *list = p->next;
      ++Efx().pool_free;
    } else {
      list = &p->next;
    }
  }
}

particle_t *CL_AllocParticleFast() {
  EfxLists &lists = Efx();
  if (lists.pool_free <= 0) return nullptr;
  --lists.pool_free;
  lists.pool.emplace_back();
  return &lists.pool.back();
}

// Only the low 12 bits select the entity, so 0x1005 finds entity 5. Find answers null for a number
// that has no record.
cl_entity_t *R_BeamGetEntity(int index) { return Entities().Find(index & 0xFFF); }

qboolean Mod_BoxVisible(const vec3_t mins, const vec3_t maxs, const byte *visbits) {
  return world::BoxVisible(mins, maxs, visbits) ? 1 : 0;
}

}  // namespace

// Built on first use and shared by every caller in the process.
EfxLists &Efx() {
  static EfxLists lists;
  return lists;
}

// The assignment resets the lists, the pool records and thinks. partsize and pool_free are saved
// first and put back, so settings a scenario made survive a clear.
void Clear() {
  EfxLists &lists = Efx();
  const float partsize = lists.partsize;
  const int pool_free = lists.pool_free;
  lists = EfxLists{};
  lists.partsize = partsize;
  lists.pool_free = pool_free;
}

void DrawEffects(float frametime, bool translucent) {
  Renderer *renderer = CurrentRenderer();
  if (renderer == nullptr) return;
  const ref_interface_t &f = renderer->funcs;
  EfxLists &lists = Efx();
  // Beams go out in both passes, with the pass as the flag; particles and tracers go out only in
  // the translucent pass.
  if (f.CL_DrawBeams != nullptr) f.CL_DrawBeams(translucent ? 1 : 0, Link(lists.beams));
  if (!translucent) return;
  if (f.CL_DrawParticles != nullptr) f.CL_DrawParticles(frametime, Link(lists.particles), lists.partsize);
  if (f.CL_DrawTracers != nullptr) f.CL_DrawTracers(frametime, Link(lists.tracers));
}

int ClientSpriteIndex(const std::string &path) {
  // Answers 0 when the sprite area cannot load the path; otherwise answers the model table's index
  // for the adopted model.
  model_t *model = const_cast<model_t *>(sprites::Model(sprites::Load(path.c_str())));
  if (model == nullptr) return 0;
  return Engine().models.Adopt(model);
}

void ServeEfx(ref_api_t &table) {
  Serve<&ref_api_t::CL_ThinkParticle, CL_ThinkParticle>(table);
  Serve<&ref_api_t::R_FreeDeadParticles, R_FreeDeadParticles>(table);
  Serve<&ref_api_t::CL_AllocParticleFast, CL_AllocParticleFast>(table);
  Serve<&ref_api_t::R_BeamGetEntity, R_BeamGetEntity>(table);
  Serve<&ref_api_t::Mod_BoxVisible, Mod_BoxVisible>(table);
}

}  // namespace host::efx
