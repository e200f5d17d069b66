// The engine's studio services in the renderer's table: studio model data by model, models
// by name, animation blocks of sequence group 0, the player records and states, the
// embedded textures loaded through the renderer's slot 45 when a model's data is first
// read, the 128 entity lights, the record of client events and colour remapping.
#include "host/studio/studio_ref_services.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/core/engine.h"
#include "host/core/services.h"
#include "host/ref/ref_slots.h"
#include "host/ref/renderer.h"
#include "host/studio/studio_engine.h"
#include "host/world/world_scene.h"

namespace host {

namespace {

void *ModExtradata(int type, model_t *model) {
  // Alias models are loaded with the table entry.
  if (model != nullptr && type == mod_alias && model->type == mod_alias) return model->cache.data;
  if (model == nullptr || model->type != type || type != mod_studio) return nullptr;
  const bool fresh = model->cache.data == nullptr;
  void *data = StudioModelData(model);
  const ref_interface_t *funcs = CurrentRendererFuncs();
  if (fresh && data != nullptr && funcs != nullptr && funcs->Mod_StudioLoadTextures != nullptr)
    funcs->Mod_StudioLoadTextures(model, static_cast<studiohdr_t *>(data));
  return data;
}

model_t *ModForName(const char *name, qboolean, qboolean) {
  model_t *model = StudioModelForName(name);
  if (model != nullptr) ModExtradata(mod_studio, model);
  return model;
}

// Sequence group 0 only: the header plus the sequence's animindex, null when the block
// does not start inside the file.
mstudioanim_t *StudioGetAnim(studiohdr_t *header, model_t *, mstudioseqdesc_t *seq) {
  if (header == nullptr || seq == nullptr || seq->seqgroup != 0) return nullptr;
  if (seq->animindex <= 0 || seq->animindex >= header->length) return nullptr;
  return reinterpret_cast<mstudioanim_t *>(reinterpret_cast<byte *>(header) + seq->animindex);
}

// -1 asks for the preview record: the first player's.
player_info_t *PlayerInfo(int index) { return StudioPlayerInfo(index < 0 ? 0 : index); }
entity_state_t *GetPlayerState(int index) { return StudioPlayerState(index); }

// An entity light: the one with this key (a key of 0 shares none), else the first that
// has died, else the first; cleared and given the key.
dlight_t *AllocElight(int key) {
  world::WorldScene &scene = world::Scene();
  dlight_t *chosen = nullptr;
  if (key != 0)
    for (dlight_t &light : scene.elights)
      if (light.key == key) chosen = &light;
  if (chosen == nullptr)
    for (dlight_t &light : scene.elights)
      if (light.die < scene.client.time) {
        chosen = &light;
        break;
      }
  if (chosen == nullptr) chosen = &scene.elights[0];
  *chosen = dlight_t{};
  chosen->key = key;
  return chosen;
}

// Client events of studio models, recorded in order (`print studio`).
void StudioEvent(const mstudioevent_t *event, const cl_entity_t *entity) {
  if (event == nullptr) return;
  char options[sizeof(event->options) + 1] = {};
  std::memcpy(options, event->options, strnlen(event->options, sizeof(event->options)));
  NoteStudioCall("StudioEvent " + std::to_string(event->event) + " \"" + options + "\" entity " +
                 std::to_string(entity != nullptr ? entity->index : -1));
}

// Colour remapping: off, the engine keeps no remapped copies; a test turns it on with
// `studio remap 1`, and every entity then answers one record whose textures all name
// "*white" (the renderer's white texture).
struct RemapStandIn {
  bool on = false;
  mstudiotexture_t textures[32]{};
  remap_info_t info{};
};
RemapStandIn &Remaps() {
  static RemapStandIn remaps;
  return remaps;
}

qboolean EntitySetRemapColors(cl_entity_t *, model_t *model, int top, int bottom) {
  RemapStandIn &r = Remaps();
  if (!r.on) return false;
  r.info.topcolor = top;
  r.info.bottomcolor = bottom;
  r.info.model = model;
  return true;
}

remap_info_t *GetRemapInfoForEntity(cl_entity_t *) {
  RemapStandIn &r = Remaps();
  if (!r.on) return nullptr;
  const ref_interface_t *funcs = CurrentRendererFuncs();
  const int white = funcs != nullptr && funcs->GL_FindTexture != nullptr ? funcs->GL_FindTexture("*white") : 0;
  for (mstudiotexture_t &texture : r.textures) {
    std::snprintf(texture.name, sizeof(texture.name), "*white");
    texture.width = texture.height = 1;
    texture.index = white;
  }
  r.info.ptexture = r.textures;
  for (unsigned short &skin : r.info.textures) skin = static_cast<unsigned short>(white);  // alias skins
  return &r.info;
}

}  // namespace

void SetStudioRemapping(bool on) { Remaps().on = on; }

void ServeStudioToRenderer(ref_api_t &table) {
  Serve<&ref_api_t::Mod_Extradata, ModExtradata>(table);
  Serve<&ref_api_t::Mod_ForName, ModForName>(table);
  Serve<&ref_api_t::R_StudioGetAnim, StudioGetAnim>(table);
  Serve<&ref_api_t::pfnPlayerInfo, PlayerInfo>(table);
  Serve<&ref_api_t::pfnGetPlayerState, GetPlayerState>(table);
  Serve<&ref_api_t::CL_AllocElight, AllocElight>(table);
  Serve<&ref_api_t::pfnStudioEvent, StudioEvent>(table);
  Serve<&ref_api_t::CL_EntitySetRemapColors, EntitySetRemapColors>(table);
  Serve<&ref_api_t::CL_GetRemapInfoForEntity, GetRemapInfoForEntity>(table);
}

}  // namespace host
