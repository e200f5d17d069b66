// The studio drawing table the client library receives: the renderer's 34 slots, the
// built-in draw interface, the one studio drawing state and its small slots.
#include "glrender/gl_stats.h"
#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "public/studio_check.h"

// The single studio drawing state every entry point below shares; the bone, light and rotation
// matrices handed to the client library point into it.
studio_draw_state_t g_studio;

// The current model header, set by R_StudioSetHeader and read by the setup and bone code, which
// return early while it is null.
studiohdr_t *m_pStudioHeader = nullptr;
mstudiobodyparts_t *m_pBodyPart = nullptr;
mstudiomodel_t *m_pSubModel = nullptr;
player_info_t *m_pPlayerInfo = nullptr;
bool m_fDoRemap = false;
int g_nForceFaceFlags = 0;
int g_nFaceFlags = 0;
int g_nTopColor = 0, g_nBottomColor = 0;
float m_flGaitMovement = 0.0f;
r_studio_interface_t *pStudioDraw = nullptr;
cvar_t *cl_righthand = nullptr;

namespace {

// True in a view pass that draws the world; other passes use the current entity in place of
// per-player data.
bool DrawsWorld(void) { return (RI.rvp.flags & VIEWPASS_DRAW_WORLD) != 0; }

}  // namespace

// Sets the rotation matrix to identity with a zero translation column, restarts the frame count at
// 0 and turns interpolation on.
void R_StudioInit(void) {
  m_fDoRemap = false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) g_studio.rotationmatrix[i][j] = i == j ? 1.0f : 0.0f;
  g_studio.interpolate = true;
  g_studio.framecount = 0;
}

void R_ClearStudioPlayerTable(void) {
  // Value-initializes every player model slot, dropping whatever was cached in it.
  for (player_model_t &entry : g_studio.player_models) entry = player_model_t{};
}

void *R_StudioHeader(void) { return m_pStudioHeader; }

cl_entity_t *pfnGetCurrentEntity(void) { return RI.currententity; }

player_info_t *pfnPlayerInfo(int index) {
  if (gEngfuncs.pfnPlayerInfo == nullptr) return nullptr;
  // Outside a world pass the engine is asked for index -1 rather than the requested player.
  return gEngfuncs.pfnPlayerInfo(DrawsWorld() ? index : -1);
}

entity_state_t *R_StudioGetPlayerState(int index) {
  // Outside a world pass the current entity's own state is returned, whatever the index.
  if (!DrawsWorld() && RI.currententity != nullptr) return &RI.currententity->curstate;
  return gEngfuncs.pfnGetPlayerState != nullptr ? gEngfuncs.pfnGetPlayerState(index) : nullptr;
}

void pfnGetEngineTimes(int *framecount, double *current, double *old) {
  // Each output may be null and is then skipped; without a client both times read 0.
  if (framecount != nullptr) *framecount = tr.realframecount;
  if (current != nullptr) *current = gp_cl != nullptr ? gp_cl->time : 0.0;
  if (old != nullptr) *old = gp_cl != nullptr ? gp_cl->oldtime : 0.0;
}

void pfnGetViewInfo(float *origin, float *upv, float *rightv, float *forwardv) {
  if (origin != nullptr) VectorCopy(RI.rvp.vieworigin, origin);
  if (upv != nullptr) VectorCopy(RI.vup, upv);
  if (rightv != nullptr) VectorCopy(RI.vright, rightv);
  if (forwardv != nullptr) VectorCopy(RI.vforward, forwardv);
}

void pfnGetModelCounters(int **s, int **a) {
  // Hands out addresses rather than values, so the library and the renderer work on the same
  // counters.
  if (s != nullptr) *s = &g_studio.framecount;
  if (a != nullptr) *a = reinterpret_cast<int *>(&r_stats.c_studio_models_drawn);
}

static float ****pfnStudioGetBoneTransform(void) { return reinterpret_cast<float ****>(g_studio.bonestransform); }
static float ****pfnStudioGetLightTransform(void) { return reinterpret_cast<float ****>(g_studio.lighttransform); }
static float ***pfnStudioGetRotationMatrix(void) { return reinterpret_cast<float ***>(g_studio.rotationmatrix); }

// Body part `bodypart` (part 0 for a number outside) and its submodel for the current
// entity's body; a negative body counts from the end with a non-negative remainder.
// Records that do not lie inside the header's length select nothing.
void R_StudioSetupModel(int bodypart, void **ppbodypart, void **ppsubmodel) {
  const studiohdr_t *h = m_pStudioHeader;
  if (h == nullptr || h->numbodyparts <= 0 || h->bodypartindex < 0) return;
  if (bodypart < 0 || bodypart >= h->numbodyparts) bodypart = 0;
  // Offsets are widened to long long before the bounds test, so a large index times the record
  // size cannot wrap; the whole record must end by h->length.
  const long long part_at = h->bodypartindex + static_cast<long long>(bodypart) * sizeof(mstudiobodyparts_t);
  if (part_at + static_cast<long long>(sizeof(mstudiobodyparts_t)) > h->length) return;
  byte *base = reinterpret_cast<byte *>(const_cast<studiohdr_t *>(h));
  const auto part = StudioRead<mstudiobodyparts_t>(base + part_at);
  if (part.base <= 0 || part.nummodels <= 0 || part.modelindex < 0) return;
  const int body = RI.currententity != nullptr ? RI.currententity->curstate.body : 0;
  // Example: body 13, base 3 and nummodels 2 give 13 / 3 = 4, then 4 % 2 = 0, so submodel 0.
  int index = (body / part.base) % part.nummodels;
  if (index < 0) index += part.nummodels;
  const long long model_at = part.modelindex + static_cast<long long>(index) * sizeof(mstudiomodel_t);
  if (model_at + static_cast<long long>(sizeof(mstudiomodel_t)) > h->length) return;
  // The globals change only after both records are known to fit, so a call that returns early
  // keeps the previous selection.
  m_pBodyPart = reinterpret_cast<mstudiobodyparts_t *>(base + part_at);
  m_pSubModel = reinterpret_cast<mstudiomodel_t *>(base + model_at);
  if (ppbodypart != nullptr) *ppbodypart = m_pBodyPart;
  if (ppsubmodel != nullptr) *ppsubmodel = m_pSubModel;
}

void pfnStudioDynamicLight(cl_entity_t *ent, alight_t *plight) {
  R_EntityDynamicLight(ent, plight, DrawsWorld(), g_studio.time, g_studio.lightspot, g_studio.lightvec);
}

int R_StudioGetForceFaceFlags(void) { return g_nForceFaceFlags; }
void R_StudioSetForceFaceFlags(int flags) { g_nForceFaceFlags = flags; }

void R_StudioSetHeader(void *header) {
  m_pStudioHeader = static_cast<studiohdr_t *>(header);
  // A new header clears the color remap flag, so remapping must be requested again after each
  // header change.
  m_fDoRemap = false;
}

void R_StudioSetRenderModel(model_t *model) { RI.currentmodel = model; }

void R_StudioSetChromeOrigin(void) { VectorCopy(RI.rvp.vieworigin, g_studio.chrome_origin); }

void R_StudioSetRenderamt(int iRenderamt) {
  cl_entity_t *e = RI.currententity;
  if (e == nullptr) return;
  // The amount is stored before CL_FxBlend runs because CL_FxBlend reads it from the entity;
  // tr.blend keeps the result scaled to 0..1.
  e->curstate.renderamt = iRenderamt;
  tr.blend = CL_FxBlend(e) / 255.0f;
}

void R_StudioSetCullState(int) {}

int R_StudioFillAPI(engine_studio_api_t *api, r_studio_interface_t *draw) {
  // cl_righthand is looked up again on every call and stays null when the engine offers no cvar
  // lookup.
  cl_righthand = gEngfuncs.pfnGetCvarPointer != nullptr ? gEngfuncs.pfnGetCvarPointer("cl_righthand") : nullptr;
  // Either table may be null and is then skipped; the function reports 1 in every case.
  if (api != nullptr) {
    api->GetCurrentEntity = pfnGetCurrentEntity;
    api->PlayerInfo = pfnPlayerInfo;
    api->GetPlayerState = R_StudioGetPlayerState;
    api->GetTimes = pfnGetEngineTimes;
    api->GetViewInfo = pfnGetViewInfo;
    api->GetModelCounters = pfnGetModelCounters;
    api->StudioGetBoneTransform = pfnStudioGetBoneTransform;
    api->StudioGetLightTransform = pfnStudioGetLightTransform;
    api->StudioGetRotationMatrix = pfnStudioGetRotationMatrix;
    api->StudioSetupModel = R_StudioSetupModel;
    api->StudioCheckBBox = R_StudioCheckBBox;
    api->StudioDynamicLight = pfnStudioDynamicLight;
    api->StudioEntityLight = R_StudioEntityLight;
    api->StudioSetupLighting = R_StudioSetupLighting;
    api->StudioDrawPoints = R_StudioDrawPoints;
    api->StudioDrawHulls = R_StudioDrawHulls;
    api->StudioDrawAbsBBox = R_StudioDrawAbsBBox;
    api->StudioDrawBones = R_StudioDrawBones;
    api->StudioSetupSkin = R_StudioSetupSkin;
    api->StudioSetRemapColors = R_StudioSetRemapColors;
    api->SetupPlayerModel = R_StudioSetupPlayerModel;
    api->StudioClientEvents = R_StudioClientEvents;
    api->GetForceFaceFlags = R_StudioGetForceFaceFlags;
    api->SetForceFaceFlags = R_StudioSetForceFaceFlags;
    api->StudioSetHeader = R_StudioSetHeader;
    api->SetRenderModel = R_StudioSetRenderModel;
    api->SetupRenderer = R_StudioSetupRenderer;
    api->RestoreRenderer = R_StudioRestoreRenderer;
    api->SetChromeOrigin = R_StudioSetChromeOrigin;
    api->GL_StudioDrawShadow = GL_StudioDrawShadow;
    api->GL_SetRenderMode = GL_StudioSetRenderMode;
    api->StudioSetRenderamt = R_StudioSetRenderamt;
    api->StudioSetCullState = R_StudioSetCullState;
    api->StudioRenderShadow = R_StudioRenderShadow;
  }
  if (draw != nullptr) {
    draw->version = STUDIO_INTERFACE_VERSION;
    draw->StudioDrawModel = R_StudioDrawModel;
    draw->StudioDrawPlayer = R_StudioDrawPlayer;
  }
  return 1;
}

// Stores the pointer as given, null included.
void R_StudioSetDrawInterface(r_studio_interface_t *draw) { pStudioDraw = draw; }
