// The engine services the match HUD reaches beyond the classic HUD's: the render
// table's textures when no renderer is bound (named textures with sizes, textures the
// client makes, frees counted), the allocation of the scene's dynamic lights, and the mobile table's
// "WindowInsets".
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/dlight.h"
#include "engine/efx_api.h"
#include "engine/render_api.h"

namespace host {

struct HostTexture {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // what GL_CreateTexture was given
};

struct MatchEngineState {
  // Sizes of textures by name for GL_LoadTexture (0 x 0 with missing set: the load fails).
  struct Named {
    int width = 0, height = 0;
    bool missing = false;
  };
  std::map<std::string, Named> named;
  std::map<int, HostTexture> textures;  // by number, from 1
  int next_texture = 1;
  int frees = 0;

  // CL_AllocDlight calls; the lights themselves are the scene's (world::Scene().dlights),
  // each alive until the client time passes its die.
  int light_allocations = 0;

  bool has_insets = false;
  float insets[4] = {};  // left, top, right, bottom as screen fractions
};

// The light with that key (0: any), else the first that has died, cleared, as
// CL_AllocDlight hands it out.
dlight_t *AllocDlight(int key);

MatchEngineState &MatchEngine();

// The lights alive at the client time, one line each.
std::vector<std::string> LiveLights(float now);

// Serves GL_LoadTexture, GL_CreateTexture, GL_FreeTexture, GL_SelectTexture, GL_Bind and
// RenderGetParm's texture sizes; a bound renderer's own entries replace them afterwards.
void InstallMatchRenderSlots(render_api_t &table);
void InstallMatchEfxSlots(efx_api_t &efx);
// "WindowInsets" once insets are set, else null.
void *MatchNativeObject(const char *name);

}  // namespace host
