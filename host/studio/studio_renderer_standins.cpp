// The renderer's 34 slots of the studio table as the stand-in renderer fills them: the
// drawing state is real where the client depends on it (the current entity, times, view,
// transforms, body parts, headers, force-face flags, player models); lighting and
// drawing are recorded with their arguments. A real renderer's R_StudioFillAPI takes
// these slots over.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/client/client_engine.h"
#include "host/client/client_slots.h"
#include "host/core/console.h"
#include "host/core/engine.h"
#include "host/studio/studio_engine.h"

namespace host {

namespace {

// Every slot below reads and writes the one state object StudioEngine() returns, so a value a
// setter stores here is what the matching getter later answers.
StudioEngineState &S() { return StudioEngine(); }

// A missing model is written as "null" so every recorded line still carries a name.
const char *ModelName(const model_t *model) { return model != nullptr ? model->name : "null"; }

cl_entity_t *GetCurrentEntity() { return S().entity; }

// Each out pointer may be null; only the ones the caller supplied are written.
void GetTimes(int *framecount, double *current, double *old) {
  if (framecount) *framecount = S().framecount;
  if (current) *current = S().time;
  if (old) *old = S().oldtime;
}

// Copies the three components of each view vector into whichever out arrays are non-null.
void GetViewInfo(float *origin, float *up, float *right, float *forward) {
  for (int k = 0; k < 3; ++k) {
    if (origin) origin[k] = S().view_origin[k];
    if (up) up[k] = S().view_up[k];
    if (right) right[k] = S().view_right[k];
    if (forward) forward[k] = S().view_forward[k];
  }
}

// Hands out the addresses of the engine's own counters, so the caller increments them in place
// rather than a copy.
void GetModelCounters(int **studiocount, int **drawn) {
  if (studiocount) *studiocount = &S().studio_count;
  if (drawn) *drawn = &S().models_drawn;
}

// The bone, light and rotation arrays are returned as the pointer types the table declares; the
// caller indexes straight into the engine's arrays.
float ****BoneTransform() { return reinterpret_cast<float ****>(S().bones); }
float ****LightTransform() { return reinterpret_cast<float ****>(S().lights); }
float ***RotationMatrix() { return reinterpret_cast<float ***>(S().rotation); }

// Body part `bodypart` of the current header (part 0 for a number outside), its submodel
// by the entity's body. A header whose body parts lie outside the file selects nothing.
void StudioSetupModel(int bodypart, void **ppbodypart, void **ppsubmodel) {
  NoteStudioCall("StudioSetupModel " + std::to_string(bodypart));
  const studiohdr_t *h = S().header;
  // On every early return nothing is written, so the caller's two pointers keep whatever they held
  // before the call.
  if (h == nullptr || h->numbodyparts <= 0) return;
  if (bodypart < 0 || bodypart >= h->numbodyparts) bodypart = 0;
  // The offset is computed in long long so a large index times the record size cannot overflow int
  // before the bounds check below.
  const long long part_at = h->bodypartindex + static_cast<long long>(bodypart) * sizeof(mstudiobodyparts_t);
  if (h->bodypartindex < 0 || part_at + static_cast<long long>(sizeof(mstudiobodyparts_t)) > h->length) return;
  auto *base = reinterpret_cast<uint8_t *>(const_cast<studiohdr_t *>(h));
  // The record is copied out: a table may start between 4-byte boundaries.
  mstudiobodyparts_t part;
  std::memcpy(&part, base + part_at, sizeof(part));
  // A base of 0 would divide by zero and a count of 0 or less would break the modulo on the next
  // lines, so such a part selects nothing.
  if (part.base == 0 || part.nummodels <= 0 || part.modelindex < 0) return;
  const int body = S().entity != nullptr ? S().entity->curstate.body : 0;
  // The body value packs one choice per part: body 7, base 3, 2 models gives (7/3)%2 = 0; body 5,
  // base 1, 3 models gives 5%3 = 2.
  const int index = (body / part.base) % part.nummodels;
  // A negative body can give a negative index, which is taken as submodel 0.
  const long long model_at = part.modelindex + static_cast<long long>(index < 0 ? 0 : index) * sizeof(mstudiomodel_t);
  if (model_at + static_cast<long long>(sizeof(mstudiomodel_t)) > h->length) return;
  // Both pointers go into the header itself, not the local copy, so the caller reads the file's
  // own records.
  if (ppbodypart) *ppbodypart = base + part_at;
  if (ppsubmodel) *ppsubmodel = base + model_at;
}

// Answers the flag the "studio bbox" verb sets, but only while an entity and a model are both
// current; otherwise 0.
int StudioCheckBBox() { return S().entity != nullptr && S().model != nullptr ? S().bbox_visible : 0; }

void StudioDynamicLight(cl_entity_t *ent, alight_t *light) {
  NoteStudioCall("StudioDynamicLight " + std::to_string(ent != nullptr ? ent->index : -1));
  if (light == nullptr) return;
  // Fixed lighting: ambient 128, shade 64, white colour and a light vector pointing straight down
  // (0, 0, -1), written only when the caller gave storage for it.
  light->ambientlight = 128;
  light->shadelight = 64;
  light->color[0] = light->color[1] = light->color[2] = 1.0f;
  if (light->plightvec != nullptr) {
    light->plightvec[0] = light->plightvec[1] = 0.0f;
    light->plightvec[2] = -1.0f;
  }
}
void StudioEntityLight(alight_t *) { NoteStudioCall("StudioEntityLight"); }
// Records the ambient and shade values, so a test can see what StudioDynamicLight put into the
// same light.
void StudioSetupLighting(alight_t *light) {
  NoteStudioCall(light != nullptr ? "StudioSetupLighting " + std::to_string(light->ambientlight) + " " +
                                        std::to_string(light->shadelight)
                                  : std::string("StudioSetupLighting null"));
}

void StudioDrawPoints() {
  StudioPointsSnapshot snapshot;
  const studiohdr_t *h = S().header;
  // The count is clamped to 0..MAXSTUDIOBONES, so a header claiming 200 bones records
  // MAXSTUDIOBONES; the whole bone array is copied regardless of the count.
  snapshot.numbones = h != nullptr && h->numbones > 0 ? std::min(h->numbones, static_cast<int>(MAXSTUDIOBONES)) : 0;
  std::memcpy(snapshot.bones, S().bones, sizeof(snapshot.bones));
  const cvar_t *righthand = Engine().cvars.Find("cl_righthand");
  // A missing cl_righthand cvar is recorded as 0.
  snapshot.righthand = righthand != nullptr ? righthand->value : 0.0f;
  snapshot.model = ModelName(S().model);
  // snprintf truncates the line at 159 characters when a model name is long.
  char text[160];
  std::snprintf(text, sizeof(text), "StudioDrawPoints %s righthand %g", snapshot.model.c_str(),
                static_cast<double>(snapshot.righthand));
  NoteStudioCall(text);
  S().points.push_back(std::move(snapshot));
}

void StudioDrawHulls() { NoteStudioCall("StudioDrawHulls"); }
void StudioDrawAbsBBox() { NoteStudioCall("StudioDrawAbsBBox"); }
void StudioDrawBones() { NoteStudioCall("StudioDrawBones"); }
void StudioSetupSkin(void *, int index) { NoteStudioCall("StudioSetupSkin " + std::to_string(index)); }

void StudioSetRemapColors(int top, int bottom) {
  NoteStudioCall("StudioSetRemapColors " + std::to_string(top) + " " + std::to_string(bottom));
  // The flag stays set until StudioSetHeader or RestoreRenderer clears it.
  S().remap = true;
}

// "models/player/NAME/NAME.mdl" when the player's model name is a plain name whose file
// the game folder holds, else the current entity's own model; null outside the clients.
model_t *SetupPlayerModel(int index) {
  // Only indices below the client engine's max_clients have a player; anything else answers null.
  if (index < 0 || index >= ClientEngine().max_clients) return nullptr;
  const player_info_t *info = StudioPlayerInfo(index);
  model_t *own = S().entity != nullptr ? S().entity->model : nullptr;
  if (info == nullptr || info->model[0] == '\0') return own;
  // One extra zeroed byte keeps the name terminated even when info->model fills its whole array.
  char name[sizeof(info->model) + 1] = {};
  std::memcpy(name, info->model, sizeof(info->model));
  // A name with a slash, backslash, colon or ".." falls back to the entity's own model, so the
  // path stays under models/player.
  if (std::strpbrk(name, "/\\:") != nullptr || std::strstr(name, "..") != nullptr) return own;
  char path[sizeof(name) * 2 + 32];
  // A name such as "gordon" gives "models/player/gordon/gordon.mdl".
  std::snprintf(path, sizeof(path), "models/player/%s/%s.mdl", name, name);
  // The file must exist in the game folder before it is loaded; a missing file or a failed load
  // answers the entity's own model.
  model_t *model = Engine().files.Exists(path) ? StudioModelForName(path) : nullptr;
  return model != nullptr ? model : own;
}

void StudioClientEvents() { NoteStudioCall("StudioClientEvents"); }
int GetForceFaceFlags() { return S().force_face_flags; }
void SetForceFaceFlags(int flags) {
  NoteStudioCall("SetForceFaceFlags " + std::to_string(flags));
  S().force_face_flags = flags;
}
// A new header clears the remap flag, so remapping set for one model does not carry over to the
// next.
void StudioSetHeader(void *header) {
  S().header = static_cast<studiohdr_t *>(header);
  S().remap = false;
}
void SetRenderModel(model_t *model) { S().model = model; }
void SetupRenderer(int mode) { NoteStudioCall("SetupRenderer " + std::to_string(mode)); }
void RestoreRenderer() {
  NoteStudioCall("RestoreRenderer");
  S().remap = false;
}
void SetChromeOrigin() { NoteStudioCall("SetChromeOrigin"); }
void GL_StudioDrawShadow() { NoteStudioCall("GL_StudioDrawShadow"); }
void GL_SetRenderMode(int mode) { NoteStudioCall("GL_SetRenderMode " + std::to_string(mode)); }
void StudioSetRenderamt(int amount) {
  // Writes into the current entity's state; without a current entity nothing happens.
  if (S().entity != nullptr) S().entity->curstate.renderamt = amount;
}
// The cull state is neither stored nor recorded.
void StudioSetCullState(int) {}
void StudioRenderShadow(int sprite, float *p1, float *p2, float *p3, float *p4) {
  NoteStudioCall("StudioRenderShadow " + std::to_string(sprite) + " " + FormatVector(p1) + " " + FormatVector(p2) +
                 " " + FormatVector(p3) + " " + FormatVector(p4));
}

}  // namespace

// The table is dereferenced without a check, so callers must pass a valid one; PlayerInfo and
// GetPlayerState are served by the studio engine's own functions rather than wrappers here.
void InstallStudioRendererStandIns(engine_studio_api_t *table) {
  engine_studio_api_t &t = *table;
  Serve<&engine_studio_api_t::GetCurrentEntity, GetCurrentEntity>(t);
  Serve<&engine_studio_api_t::PlayerInfo, StudioPlayerInfo>(t);
  Serve<&engine_studio_api_t::GetPlayerState, StudioPlayerState>(t);
  Serve<&engine_studio_api_t::GetTimes, GetTimes>(t);
  Serve<&engine_studio_api_t::GetViewInfo, GetViewInfo>(t);
  Serve<&engine_studio_api_t::GetModelCounters, GetModelCounters>(t);
  Serve<&engine_studio_api_t::StudioGetBoneTransform, BoneTransform>(t);
  Serve<&engine_studio_api_t::StudioGetLightTransform, LightTransform>(t);
  Serve<&engine_studio_api_t::StudioGetRotationMatrix, RotationMatrix>(t);
  Serve<&engine_studio_api_t::StudioSetupModel, StudioSetupModel>(t);
  Serve<&engine_studio_api_t::StudioCheckBBox, StudioCheckBBox>(t);
  Serve<&engine_studio_api_t::StudioDynamicLight, StudioDynamicLight>(t);
  Serve<&engine_studio_api_t::StudioEntityLight, StudioEntityLight>(t);
  Serve<&engine_studio_api_t::StudioSetupLighting, StudioSetupLighting>(t);
  Serve<&engine_studio_api_t::StudioDrawPoints, StudioDrawPoints>(t);
  Serve<&engine_studio_api_t::StudioDrawHulls, StudioDrawHulls>(t);
  Serve<&engine_studio_api_t::StudioDrawAbsBBox, StudioDrawAbsBBox>(t);
  Serve<&engine_studio_api_t::StudioDrawBones, StudioDrawBones>(t);
  Serve<&engine_studio_api_t::StudioSetupSkin, StudioSetupSkin>(t);
  Serve<&engine_studio_api_t::StudioSetRemapColors, StudioSetRemapColors>(t);
  Serve<&engine_studio_api_t::SetupPlayerModel, SetupPlayerModel>(t);
  Serve<&engine_studio_api_t::StudioClientEvents, StudioClientEvents>(t);
  Serve<&engine_studio_api_t::GetForceFaceFlags, GetForceFaceFlags>(t);
  Serve<&engine_studio_api_t::SetForceFaceFlags, SetForceFaceFlags>(t);
  Serve<&engine_studio_api_t::StudioSetHeader, StudioSetHeader>(t);
  Serve<&engine_studio_api_t::SetRenderModel, SetRenderModel>(t);
  Serve<&engine_studio_api_t::SetupRenderer, SetupRenderer>(t);
  Serve<&engine_studio_api_t::RestoreRenderer, RestoreRenderer>(t);
  Serve<&engine_studio_api_t::SetChromeOrigin, SetChromeOrigin>(t);
  Serve<&engine_studio_api_t::GL_StudioDrawShadow, GL_StudioDrawShadow>(t);
  Serve<&engine_studio_api_t::GL_SetRenderMode, GL_SetRenderMode>(t);
  Serve<&engine_studio_api_t::StudioSetRenderamt, StudioSetRenderamt>(t);
  Serve<&engine_studio_api_t::StudioSetCullState, StudioSetCullState>(t);
  Serve<&engine_studio_api_t::StudioRenderShadow, StudioRenderShadow>(t);
}

}  // namespace host
