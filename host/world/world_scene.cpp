/*
 * Keeps one process-wide WorldScene, builds the box world into the engine's model records and the
 * bound renderer, draws it each frame, and answers the renderer's callbacks from that same state.
 * BuildWorld replaces the old world in a fixed order and sets built only when it succeeds. Until
 * then, ApplySky, RunScene and SceneDrawsThisFrame do nothing or answer false, and BoxVisible
 * answers true. The callbacks that ServeWorld puts in the renderer's table read Scene() and
 * World(), so they see whatever the last build left. RunScene is also registered as a frame step
 * at static initialisation.
 */
#include "host/world/world_scene.h"

#include <cmath>
#include <cstring>

#include "host/client/client.h"
#include "host/core/engine.h"
#include "host/core/frame.h"
#include "host/core/slot_table.h"
#include "host/efx/efx_engine.h"
#include "host/entities/entities.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"
#include "host/ref/ref_slots.h"
#include "host/ref/renderer.h"

namespace host::world {

namespace {

static_assert(Models::kCapacity == MAX_CLIENT_MODELS, "the model table fills the client record's model list");
// Packs the four characters little-endian, with 'B' in the lowest byte and '2' in the highest.
constexpr uint32_t kVersionBsp2 = 'B' | ('S' << 8) | ('P' << 16) | ('2' << 24);
constexpr uint32_t kVersionClassic = 30;
constexpr int kWorldCloudSky = 0x1;
constexpr int kWorldSkyBox = 0x2;

// Null when no renderer is bound; every caller checks this before it calls through the table.
const ref_interface_t *Funcs() {
  Renderer *renderer = CurrentRenderer();
  return renderer != nullptr ? &renderer->funcs : nullptr;
}

// Engine services of the scene drawing.
int Mod_SampleSizeForFace(const msurface_t *surf) { return Scene().bsp.SampleSize(surf); }

mleaf_t *Mod_PointInLeaf(const vec3_t p, mnode_t *node, model_t *mod) { return BspWorld::PointInLeaf(p, node, mod); }

int R_FatPVS(const vec3_t org, float radius, byte *visbuffer, qboolean merge, qboolean fullvis) {
  return Scene().bsp.FatPVS(org, radius, visbuffer, merge != 0, fullvis != 0);
}

const ref_overview_t *GetOverviewParms() { return &Scene().overview; }

// Indices follow the physents list BuildWorld fills: 0 is the world, then one per box-world
// entity. Anything outside the list, negative included, answers null.
physent_t *EV_GetPhysent(int idx) {
  std::vector<physent_t> &list = Scene().physents;
  if (idx < 0 || static_cast<size_t>(idx) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(idx)];
}

// The flags are ignored: every trace runs against the box world with a default HullBox.
pmtrace_t CL_TraceLine(vec3_t start, vec3_t end, int flags) {
  (void)flags;
  return World().Trace(start, end, HullBox{}, -1);
}

msurface_t *EV_TraceSurface(int ground, float *vstart, float *vend) {
  // ground is read as a physent index, so a bad index or a physent without a model gives no
  // surface.
  const physent_t *pe = EV_GetPhysent(ground);
  if (pe == nullptr || pe->model == nullptr) return nullptr;
  return Scene().bsp.TraceSurface(pe->model, vstart, vend);
}

// A scene entity with a brush model and liquid contents (a negative skin) round the
// point, or null.
cl_entity_t *CL_GetWaterEntity(const float *point) {
  // Scans the scene's entities in ascending number order (a std::set) and returns the first match.
  // Each axis is tested inclusively against origin plus bounds: origin x 100 with mins -16 and
  // maxs 16 accepts x from 84 to 116.
  if (point == nullptr) return nullptr;
  for (int number : Scene().entities) {
    cl_entity_t *e = Entities().Find(number);
    if (e == nullptr || e->model == nullptr || e->model->type != mod_brush || e->curstate.skin >= 0) continue;
    bool inside = true;
    for (int i = 0; i < 3 && inside; ++i) {
      inside = point[i] >= e->origin[i] + e->model->mins[i] && point[i] <= e->origin[i] + e->model->maxs[i];
    }
    if (inside) return e;
  }
  return nullptr;
}

// The calls whose argument matters to the scene order are recorded with it.
void CL_DrawEFX(float time, qboolean fTrans) {
  // The argument goes into the call record before the effects are drawn, so the record shows the
  // opaque and translucent passes in the order the renderer asked for them.
  Engine().calls.Record(std::string("CL_DrawEFX ") + (fTrans ? "1" : "0"));
  efx::DrawEffects(time, fTrans != 0);
}

// Only records the level; nothing in the scene changes.
void SetLocalLightLevel(int level) { Engine().calls.Record("SetLocalLightLevel " + std::to_string(level)); }

}  // namespace

int UploadSolid(const ref_interface_t &f, const std::string &name, int w, int h, const uint8_t *rgb, const uint8_t *fog,
                int flags, uint8_t alpha) {
  // Four bytes per pixel: a 16 by 16 texture takes 1024 bytes, every pixel the same colour and
  // alpha.
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = rgb[0];
    pixels[i + 1] = rgb[1];
    pixels[i + 2] = rgb[2];
    pixels[i + 3] = alpha;
  }
  rgbdata_t image{};
  image.width = static_cast<uint16_t>(w);
  image.height = static_cast<uint16_t>(h);
  image.type = PF_RGBA_32;
  // The alpha flag is set only when alpha is below 255, as it is for the clouds' second layer at
  // 128.
  image.flags = IMAGE_HAS_COLOR | (alpha != 255 ? IMAGE_HAS_ALPHA : 0);
  // The image points into a local vector that is freed on return, so the load call below is the
  // only place its pixels can be read.
  image.buffer = pixels.data();
  image.size = pixels.size();
  // Without a fog colour, fogParams stay zeroed from the value initialisation.
  if (fog != nullptr) std::memcpy(image.fogParams, fog, sizeof(image.fogParams));
  // A texture described again (a later build) takes its new colour.
  const bool known = f.GL_FindTexture != nullptr && f.GL_FindTexture(name.c_str()) != 0;
  return f.GL_LoadTextureFromBuffer(name.c_str(), &image, static_cast<texFlags_t>(flags), known);
}

namespace {

// One texture of the world and its layers: solid colours at its size.
void UploadTexture(const ref_interface_t &f, texture_t &t, const TextureDef &def) {
  // The main texture takes the model texture's own name, and its luma and detail layers take the
  // definition's name plus a suffix. All three share the texture's size.
  const int w = static_cast<int>(t.width), h = static_cast<int>(t.height);
  const uint8_t rgb[3] = {def.r, def.g, def.b};
  // Water keeps its source pixels for the ripples.
  const int flags = (def.flags & 0x10) != 0 ? TF_KEEP_SOURCE : 0;
  t.gl_texturenum = UploadSolid(f, t.name, w, h, rgb, def.fog, flags);
  if (def.fullbright)
    t.fb_texturenum = static_cast<uint16_t>(UploadSolid(f, def.name + "_luma", w, h, def.fullbright_rgb, nullptr));
  if (def.detail)
    t.dt_texturenum = static_cast<uint16_t>(UploadSolid(f, def.name + "_detail", w, h, def.detail_rgb, nullptr));
}

// Walks only this model's own surface range, starting at firstmodelsurface, and hands each surface
// with flag 0x10 to the renderer to be subdivided.
void SubdivideWater(const ref_interface_t &f, model_t *model) {
  for (int i = 0; i < model->nummodelsurfaces; ++i) {
    msurface_t *surf = &model->surfaces[model->firstmodelsurface + i];
    if ((surf->flags & 0x10) != 0) f.GL_SubdivideSurface(model, surf);
  }
}

// The sub-models of the old world share its data, which the build replaces: each is
// emptied (its name, kind and bounds kept), and the build fills in those the new world
// has again.
void EmptyOldSubModels(const model_t *world) {
  // A world that has no surfaces yet has no data for a sub-model to share.
  if (world->surfaces == nullptr) return;
  Models &models = Engine().models;
  // Model indices run from 1 to Count() inclusive.
  for (int i = 1; i <= static_cast<int>(models.Count()); ++i) {
    model_t *m = models.Get(i);
    if (m == world || m->type != mod_brush || m->surfaces != world->surfaces) continue;
    // A value-initialised model keeps only name, type, frame count, bounds and radius. Its
    // surfaces pointer becomes null, and that is how LeaveEntitiesOfGoneModels recognises it if
    // the build does not fill it in again.
    model_t empty{};
    std::memcpy(empty.name, m->name, sizeof(empty.name));
    empty.type = m->type;
    empty.numframes = m->numframes;
    std::memcpy(empty.mins, m->mins, sizeof(empty.mins));
    std::memcpy(empty.maxs, m->maxs, sizeof(empty.maxs));
    empty.radius = m->radius;
    *m = empty;
  }
}

// The scene lets go of entities whose brush model the new world does not have: there is
// nothing of the world left for them to show.
void LeaveEntitiesOfGoneModels() {
  WorldScene &scene = Scene();
  // Erasing while iterating: erase hands back the next element, so the iterator advances only on
  // entities that are kept.
  for (auto it = scene.entities.begin(); it != scene.entities.end();) {
    const cl_entity_t *e = Entities().Find(*it);
    // An entity that cannot be found, or has no model, stays in the scene.
    const bool gone =
        e != nullptr && e->model != nullptr && e->model->type == mod_brush && e->model->surfaces == nullptr;
    if (!gone) {
      ++it;
      continue;
    }
    Engine().console.Printf("world build: entity %d leaves the scene: its model %s is not in the new world\n", *it,
                            e->model->name);
    // Removed from the beam set as well, so beam_entities stays a subset of entities.
    scene.beam_entities.erase(*it);
    it = scene.entities.erase(it);
  }
}

}  // namespace

WorldScene &Scene() {
  // Initialised once, on the first call, with every light style empty and a default overview and
  // view.
  static WorldScene scene = [] {
    WorldScene fresh;
    for (lightstyle_t &style : fresh.styles) style.length = 0;
    fresh.overview.xLeft = fresh.overview.yTop = -4096.0f;
    fresh.overview.xRight = fresh.overview.yBottom = 4096.0f;
    // The overview keeps what lies between zFar and zNear along the view's forward axis:
    // looking down, everything from 4096 units above the view to 4096 below it.
    fresh.overview.zNear = 4096.0f;
    fresh.overview.zFar = -4096.0f;
    fresh.overview.flZoom = 1.0f;
    fresh.view.fov_x = fresh.view.fov_y = 90.0f;
    fresh.view.flags = VIEWPASS_DRAW_WORLD;
    return fresh;
  }();
  // The client record's model list shows the engine's one model table.
  static const bool kShared = (Engine().models.ShareWith(scene.client.models, &scene.client.nummodels), true);
  (void)kShared;
  return scene;
}

std::string SetLightStyle(int index, const std::string &pattern, bool interp) {
  // The index and the length are checked, and then every letter, before anything is written, so a
  // rejected pattern leaves the old style whole.
  if (index < 0 || index >= MAX_LIGHTSTYLES) return "light styles are 0 to 255";
  // One byte of the field is kept for the terminating zero.
  if (pattern.size() >= sizeof(lightstyle_t::pattern)) return "a style pattern has at most 255 letters";
  lightstyle_t &style = Scene().styles[index];
  for (char c : pattern) {
    if (c < 'a' || c > 'z') return "a style pattern is letters a to z";
  }
  std::memset(style.pattern, 0, sizeof(style.pattern));
  std::memcpy(style.pattern, pattern.data(), pattern.size());
  style.length = static_cast<int>(pattern.size());
  // Each letter maps to its distance from 'a': "maz" gives 12, 0 and 25.
  for (size_t i = 0; i < pattern.size(); ++i) style.map[i] = static_cast<float>(pattern[i] - 'a');
  style.interp = interp ? 1 : 0;
  style.time = 0.0f;
  return {};
}

std::string BuildWorld(const BuildOptions &options, int features) {
  Renderer *renderer = CurrentRenderer();
  // Only R_NewMap is checked here; the build goes through the renderer's table without testing its
  // other entries.
  if (renderer == nullptr || renderer->funcs.R_NewMap == nullptr) return "load glrender before building the world";
  const ref_interface_t &f = renderer->funcs;
  WorldScene &scene = Scene();

  Models &models = Engine().models;
  model_t *world = models.Get(Models::kWorldIndex);
  models.Release(world);  // the renderer lets go of the old world before its pool goes
  // Runs before Build replaces the world's data, because it finds the sub-models by comparing
  // their surfaces against the old world's.
  EmptyOldSubModels(world);
  if (scene.pool != 0) Engine().pools.FreePool(static_cast<MemPools::Handle>(scene.pool));
  scene.pool = Engine().pools.AllocPool("world", 0);
  std::string error = scene.bsp.Build(World(), options, world, scene.pool);
  // On failure built is false, so the scene stops drawing. The old pool is already freed and the
  // old sub-models already emptied.
  if (!error.empty()) {
    scene.built = false;
    return error;
  }

  for (int i = 0; i < world->numtextures; ++i) {
    // Texture i of the world is paired with definition i by position alone.
    UploadTexture(f, *world->textures[i], scene.bsp.TextureDefs()[i]);
  }
  SubdivideWater(f, world);
  for (const auto &[entity, model] : scene.bsp.EntityModels()) SubdivideWater(f, model);
  models.Loaded(world);  // its sub-models share its data and are not reported apart

  // The client's model list is the model table itself, the world at 1.
  scene.client.maxclients = 1;

  scene.host.features = features;
  scene.world.version = options.bsp2 ? kVersionBsp2 : kVersionClassic;

  // One entry more than the surface count: 500 surfaces give 501 entries. assign may move the
  // storage, so the renderer's pointer and size are set again after every build.
  scene.sort_buffer.assign(static_cast<size_t>(world->numsurfaces) + 1, sortedface_t{});
  renderer->globals.draw_surfaces = scene.sort_buffer.data();
  renderer->globals.max_surfaces = static_cast<int>(scene.sort_buffer.size());
  renderer->globals.visbytes = scene.bsp.VisBytes();

  scene.physents.assign(World().Entities().size(), physent_t{});
  for (size_t i = 0; i < World().Entities().size(); ++i) {
    physent_t &pe = scene.physents[i];
    const WorldEntity &entity = World().Entities()[i];
    pe.info = entity.number;
    pe.player = entity.player;
    // Entity 0 of the box world is the world itself. The others take the model the build made for
    // their index, or null. They are named after their entity number, which can differ from the
    // index.
    if (i == 0) {
      pe.model = world;
      std::strcpy(pe.name, "world");
    } else {
      const auto it = scene.bsp.EntityModels().find(i);
      pe.model = it != scene.bsp.EntityModels().end() ? it->second : nullptr;
      std::snprintf(pe.name, sizeof(pe.name), "entity %d", entity.number);
    }
  }

  // Runs after Build, so sub-models the new world filled in again have surfaces and stay.
  LeaveEntitiesOfGoneModels();

  // Entity 0 carries the world model at the world's model index before the entity array goes to
  // R_ProcessEntData.
  cl_entity_t &world_entity = Entities().Make(0);
  world_entity.model = world;
  world_entity.curstate.modelindex = Models::kWorldIndex;
  f.R_ProcessEntData(true, Entities().Array(), EntityRecords::kCapacity);

  // Set before R_NewMap and ApplySky, because ApplySky returns at once without a built world.
  scene.built = true;
  f.R_NewMap();
  ApplySky();
  return {};
}

void ApplySky() {
  WorldScene &scene = Scene();
  const ref_interface_t *f = Funcs();
  if (!scene.built || f == nullptr) return;
  // Both sky flags are cleared first, so switching from a box to clouds never leaves both set.
  scene.world.flags &= ~(kWorldCloudSky | kWorldSkyBox);
  switch (scene.sky) {
    case WorldScene::Sky::kNone: f->R_SetupSky(nullptr); break;
    case WorldScene::Sky::kBox: {
      int sides[6];
      for (int i = 0; i < 6; ++i)
        sides[i] = UploadSolid(*f, "sky_side" + std::to_string(i), 16, 16, scene.sky_colours[i], nullptr);
      f->R_SetupSky(sides);
      scene.world.flags |= kWorldSkyBox;
      break;
    }
    case WorldScene::Sky::kClouds: {
      // The sky box is cleared first, and then the two cloud layers are uploaded: the first
      // opaque, the second at alpha 128.
      f->R_SetupSky(nullptr);
      const int solid = UploadSolid(*f, "sky_solid", 16, 16, scene.sky_colours[0], nullptr);
      const int alpha = UploadSolid(*f, "sky_alpha", 16, 16, scene.sky_colours[1], nullptr, 0, 128);
      f->R_SetSkyCloudsTextures(solid, alpha);
      scene.world.flags |= kWorldCloudSky;
      break;
    }
  }
}

bool RunScene() {
  WorldScene &scene = Scene();
  const ref_interface_t *f = Funcs();
  if (!scene.built || f == nullptr) return false;

  const double now = Engine().clock.Now();
  // frametime is the time since the previous scene frame. With last_time at 10.0 and now at 10.016
  // it is 0.016; on the first frame it is the whole clock reading.
  scene.client.oldtime = scene.client.time;
  scene.client.time = now;
  scene.host.frametime = now - scene.last_time;
  scene.host.realtime = now;
  scene.last_time = now;

  // A copy, so the per-frame viewport never changes the stored view.
  ref_viewpass_t view = scene.view;
  view.viewport[0] = view.viewport[1] = 0;
  view.viewport[2] = WindowWidth();
  view.viewport[3] = WindowHeight();
  // Without the client's view, the view model and the client's simulated origin follow the scene's
  // own view origin.
  if (!scene.client_view) {
    cl_entity_t &view_model = Entities().ViewModel();
    std::memcpy(view_model.origin, view.vieworigin, sizeof(view_model.origin));
    std::memcpy(scene.client.simorg, view.vieworigin, sizeof(scene.client.simorg));
  }

  // The frame began in 2D; the view is drawn in 3D, and the 2D that follows starts afresh.
  f->R_Set2DMode(false);
  f->CL_RunLightStyles(scene.styles);
  f->GL_BackendStartFrame();
  f->R_ClearScene();
  for (int number : scene.entities) {
    cl_entity_t *entity = Entities().Find(number);
    // A scene entity goes in as kind 3 when it is in the beam set, else as kind 0.
    if (entity != nullptr) f->R_AddEntity(entity, scene.beam_entities.count(number) != 0 ? 3 : 0);
  }
  // What the client let through this frame, the scene's own entities aside.
  for (const EntityRecords::Drawn &drawn : Entities().DrawnThisFrame()) {
    // A kind-0 entry for an entity the scene already added is skipped, so it is not added twice;
    // entries of other kinds are always passed on.
    if (drawn.kind == 0 && scene.entities.count(drawn.entity->index) != 0) continue;
    f->R_AddEntity(drawn.entity, drawn.kind);
  }
  f->GL_RenderFrame(&view);
  f->GL_BackendEndFrame();
  f->R_Set2DMode(true);
  return true;
}

// The same condition under which RunScene draws.
bool SceneDrawsThisFrame() { return Scene().built && Funcs() != nullptr; }

// The renderer's frame reaches the client's triangle passes through the engine.
void DrawNormalTriangles() {
  // Does nothing without a client library or without its callback.
  ClientLibrary *client = CurrentClient();
  if (client != nullptr && client->funcs.pDrawNormalTriangles) client->funcs.pDrawNormalTriangles();
}

void DrawTransparentTriangles() {
  ClientLibrary *client = CurrentClient();
  if (client != nullptr && client->funcs.pDrawTransparentTriangles) client->funcs.pDrawTransparentTriangles();
}

void ServeWorld(ref_api_t &table) {
  Serve<&ref_api_t::pfnDrawNormalTriangles, DrawNormalTriangles>(table);
  Serve<&ref_api_t::pfnDrawTransparentTriangles, DrawTransparentTriangles>(table);
  Serve<&ref_api_t::Mod_SampleSizeForFace, Mod_SampleSizeForFace>(table);
  Serve<&ref_api_t::Mod_PointInLeaf, Mod_PointInLeaf>(table);
  Serve<&ref_api_t::R_FatPVS, R_FatPVS>(table);
  Serve<&ref_api_t::GetOverviewParms, GetOverviewParms>(table);
  Serve<&ref_api_t::EV_GetPhysent, EV_GetPhysent>(table);
  Serve<&ref_api_t::CL_TraceLine, CL_TraceLine>(table);
  Serve<&ref_api_t::EV_TraceSurface, EV_TraceSurface>(table);
  Serve<&ref_api_t::CL_DrawEFX, CL_DrawEFX>(table);
  Serve<&ref_api_t::SetLocalLightLevel, SetLocalLightLevel>(table);
  // The effects module fills in its own entries of the same table.
  efx::ServeEfx(table);
  Serve<&ref_api_t::CL_GetWaterEntity, CL_GetWaterEntity>(table);
}

bool BoxVisible(const float *mins, const float *maxs, const uint8_t *visbits) {
  WorldScene &scene = Scene();
  model_t *world = scene.bsp.WorldModel();
  // Also answers true after a failed build, while built is false.
  if (!scene.built || world == nullptr || visbits == nullptr) return true;
  return BspWorld::BoxVisible(mins, maxs, visbits, world->nodes, world);
}

int WaterLevel() {
  const float *eye = Scene().view.vieworigin;
  // Contents at or below CONT_WATER count as liquid, and so does a water brush entity round the
  // eye. Nothing between 0 and 3 is ever answered.
  if (World().PointContents(eye, nullptr) <= CONT_WATER || CL_GetWaterEntity(eye) != nullptr) return 3;
  return 0;
}

void *StateBlock(int parm) {
  WorldScene &scene = Scene();
  switch (parm) {
    case PARM_GET_CLIENT_PTR: return &scene.client;
    case PARM_GET_HOST_PTR: return &scene.host;
    case PARM_GET_WORLD_PTR: return &scene.world;
    case PARM_GET_MOVEVARS_PTR: return &PlayerMove().movevars;
    // The light, dynamic-light and entity-light arrays decay to pointers to their first elements.
    case PARM_GET_LIGHTSTYLES_PTR: return scene.styles;
    case PARM_GET_DLIGHTS_PTR: return scene.dlights;
    case PARM_GET_ELIGHTS_PTR: return scene.elights;
    case PARM_GET_VIEWENT_PTR: return &Entities().ViewModel();
    default: return nullptr;
  }
}

namespace {

// With a world, the scene runs between the renderer's frame begin and the 2D.
constexpr int kFrameScene = 50;
// Registration happens when this static object is constructed, before any frame runs.
const FrameStepRegistrar kSceneStep(kFrameScene, RunScene);

}  // namespace

}  // namespace host::world
