// The engine's side of the drawn world: the state blocks the renderer reads (client,
// host, world, light styles, dynamic lights), the world built from the box world into
// the engine's records and handed to the renderer, the scene of a frame (its entities
// and view), and the services the scene drawing calls back for.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/light_records.h"
#include "engine/ref_api.h"
#include "engine/ref_records.h"
#include "engine/view_pass.h"
#include "host/world/bsp_builder.h"

namespace host::world {

struct WorldScene {
  ref_client_t client{};
  ref_host_t host{};
  world_static_t world{};
  lightstyle_t styles[MAX_LIGHTSTYLES]{};
  dlight_t dlights[MAX_DLIGHTS]{};
  dlight_t elights[128]{};  // entity lights (CL_AllocElight)
  ref_overview_t overview{};
  int dev_overview = 0;  // EngineGetParm(PARM_DEV_OVERVIEW)

  BspWorld bsp;
  bool built = false;
  poolhandle_t pool = 0;
  std::vector<sortedface_t> sort_buffer;
  std::vector<physent_t> physents;  // 0 the world, then the brush entities

  // The sky the engine hands over after a build (`world sky`): none, a sky box of six
  // solid sides (world flag 0x2) or two cloud layers (world flag 0x1).
  enum class Sky { kNone, kBox, kClouds } sky = Sky::kNone;
  uint8_t sky_colours[6][3] = {};

  std::set<int> entities;       // entity numbers in the scene, besides the world
  std::set<int> beam_entities;  // those added as custom beams (kind 3)
  ref_viewpass_t view{};
  // The view follows the client's V_CalcRefdef in timed frames (`world view client`); the
  // view model then stays where the client put it.
  bool client_view = false;
  double last_time = 0.0;  // the clock at the last frame
};

WorldScene &Scene();

// Builds the box world into the engine's records and hands it to the bound renderer:
// textures through GL_LoadTextureFromBuffer, GL_SubdivideSurface per water face, the
// client's model list (world at 1, "*1", ...), R_ProcessEntData and R_NewMap.
// An empty answer on success, else why not.
std::string BuildWorld(const BuildOptions &options, int features);

// A texture of one colour at the given size through the renderer's
// GL_LoadTextureFromBuffer (its source size the same), with an optional fog colour; a
// name it knows already is updated. Answers the texture number.
int UploadSolid(const ref_interface_t &f, const std::string &name, int w, int h, const uint8_t *rgb, const uint8_t *fog,
                int flags = 0, uint8_t alpha = 255);

// A light style from a pattern of letters ('a' = 0 .. 'z' = 25).
std::string SetLightStyle(int index, const std::string &pattern, bool interp);

// Hands the described sky to the renderer (textures "sky_side0" .. "sky_side5" through
// R_SetupSky, or "sky_solid" and "sky_alpha" through R_SetSkyCloudsTextures) and sets the
// world's sky flags. Nothing without a built world.
void ApplySky();

// The engine's scene of one frame: the light styles, the back end's frame, the scene
// list, the view. Nothing without a built world or a bound renderer.
bool RunScene();

// Whether this frame's scene draws a world: a world is built and a renderer bound. Its
// frame then hands the client the triangle passes instead of the client's own frame step.
bool SceneDrawsThisFrame();

// The water level of the view: 3 with the eye in a liquid of the box world or of a water
// brush entity (`CL_GetWaterEntity`), else 0.
int WaterLevel();

// What the world area serves in the renderer's engine table.
void ServeWorld(ref_api_t &table);
// Mod_BoxVisible: whether a leaf of the built world the box touches is in the visibility
// bits; every box is visible without a world or without bits.
bool BoxVisible(const float *mins, const float *maxs, const uint8_t *visbits);
// The state block EngineGetParm answers for a parameter, or null for another one.
void *StateBlock(int parm);

}  // namespace host::world
