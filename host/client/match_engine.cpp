/*
 * Serves the texture and dynamic-light entries of the render and effects tables. Loading textures,
 * freeing, binding and parameter queries pass to the bound renderer's ref_interface_t when there
 * is one. Otherwise textures live in MatchEngine's map, numbered from next_texture, with sizes
 * taken from its named map. GL_Bind and GL_SelectTexture also add draw lines while engine calls
 * are recording. Dynamic lights are the scene's own array, reused by key or once expired.
 */
#include "host/client/match_engine.h"

#include <cstring>
#include <strings.h>
#include <string>

#include "host/client/client_engine.h"
#include "host/client/client_slots.h"
#include "host/core/services.h"
#include "host/ref/renderer.h"
#include "host/world/world_scene.h"

namespace host {

namespace {

// next_texture only grows, so a number is not handed out twice even after FreeTexture erases it. A
// null name is stored as empty.
int NewTexture(const char *name, int width, int height) {
  MatchEngineState &match = MatchEngine();
  const int number = match.next_texture++;
  HostTexture &texture = match.textures[number];
  texture.name = name ? name : "";
  texture.width = width;
  texture.height = height;
  return number;
}

int LoadTexture(const char *name, const byte *buffer, size_t size, int flags) {
  if (const ref_interface_t *ref = CurrentRendererFuncs())
    return ref->GL_LoadTexture ? ref->GL_LoadTexture(name, buffer, size, flags) : 0;
  // As the renderer's load: no texture for an empty name, and a name loaded before (in
  // any case) gives the texture it made before anything is read, so that a video init
  // that loads its textures again adds none.
  if (name == nullptr || name[0] == '\0') return 0;
  for (const auto &[number, texture] : MatchEngine().textures)
    if (strcasecmp(texture.name.c_str(), name) == 0) return number;
  const auto &named = MatchEngine().named;
  const auto found = named.find(name);
  // Only a name listed as missing fails with 0; a name absent from named still gets a 0 x 0
  // texture.
  if (found != named.end() && found->second.missing) return 0;
  if (found == named.end()) return NewTexture(name, 0, 0);
  return NewTexture(name, found->second.width, found->second.height);
}

int CreateTexture(const char *name, int width, int height, const void *buffer, texFlags_t flags) {
  // Sizes outside 1..4096 fail before a number is taken. The copy below reads width*height*4
  // bytes, so 64 x 32 reads 8192.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return 0;
  const auto &named = MatchEngine().named;
  const auto found = named.find(name ? name : "");
  if (found != named.end() && found->second.missing) return 0;
  const int number = NewTexture(name, width, height);
  if (buffer != nullptr) {
    const auto *bytes = static_cast<const uint8_t *>(buffer);
    MatchEngine().textures[number].rgba.assign(bytes, bytes + static_cast<size_t>(width) * height * 4);
  }
  return number;
}

void FreeTexture(unsigned int texnum) {
  MatchEngineState &match = MatchEngine();
  // frees counts every call, even for a number not in the map.
  ++match.frees;
  match.textures.erase(static_cast<int>(texnum));
  const ref_interface_t *ref = CurrentRendererFuncs();
  if (ref && ref->GL_FreeTexture) ref->GL_FreeTexture(texnum);
}

void SelectTexture(int unit) {
  if (Engine().calls.Recording()) ClientEngine().draws.push_back("GL_SelectTexture " + std::to_string(unit));
}

void Bind(int unit, unsigned int texnum) {
  if (Engine().calls.Recording())
    ClientEngine().draws.push_back("GL_Bind " + std::to_string(unit) + " " + std::to_string(texnum));
  const ref_interface_t *ref = CurrentRendererFuncs();
  if (ref && ref->GL_Bind) ref->GL_Bind(unit, texnum);
}

intptr_t GetParm(int parm, int arg) {
  if (const ref_interface_t *ref = CurrentRendererFuncs()) return ref->RefGetParm ? ref->RefGetParm(parm, arg) : 0;
  // Without a renderer only parms 1 and 2 are answered, as width and height of texture arg. For
  // example, GetParm(2, 3) gives texture 3's height, or 0 if there is none.
  if (parm != 1 && parm != 2) return 0;
  const auto &textures = MatchEngine().textures;
  const auto found = textures.find(arg);
  if (found == textures.end()) return 0;
  return parm == 1 ? found->second.width : found->second.height;
}

}  // namespace

dlight_t *AllocDlight(int key) {
  const float now = ClientEngine().client_time;
  // One set of lights: the scene's, which the renderer reads.
  auto &lights = world::Scene().dlights;
  // The fallback is the first light. With key 0 the first expired light wins. With a key the scan
  // continues past expired lights, so a later light holding that key is still found; otherwise the
  // last expired one is kept.
  dlight_t *slot = &lights[0];
  for (dlight_t &light : lights) {
    if (key != 0 && light.key == key) {
      slot = &light;
      break;
    }
    if (light.die < now) {
      slot = &light;
      if (key == 0) break;
    }
  }
  // The whole light is zeroed, including die, and then key is written back, so the caller fills
  // origin, radius, colour and die.
  std::memset(slot, 0, sizeof(*slot));
  slot->key = key;
  ++MatchEngine().light_allocations;
  return slot;
}

MatchEngineState &MatchEngine() {
  // This is one state per process, built on first use and shared by every texture and light call
  // here.
  static MatchEngineState state;
  return state;
}

std::vector<std::string> LiveLights(float now) {
  std::vector<std::string> out;
  for (const dlight_t &l : world::Scene().dlights) {
    if (l.die < now || l.radius <= 0.0f) continue;
    out.push_back(Format("%g %g %g radius %g colour %d %d %d die %g", l.origin[0], l.origin[1], l.origin[2], l.radius,
                         l.color.r, l.color.g, l.color.b, l.die));
  }
  return out;
}

void InstallMatchRenderSlots(render_api_t &table) {
  Serve<&render_api_t::GL_LoadTexture, LoadTexture>(table);
  Serve<&render_api_t::GL_CreateTexture, CreateTexture>(table);
  Serve<&render_api_t::GL_FreeTexture, FreeTexture>(table);
  Serve<&render_api_t::GL_SelectTexture, SelectTexture>(table);
  Serve<&render_api_t::GL_Bind, Bind>(table);
  Serve<&render_api_t::RenderGetParm, GetParm>(table);
}

void InstallMatchEfxSlots(efx_api_t &efx) { Serve<&efx_api_t::CL_AllocDlight, AllocDlight>(efx); }

void *MatchNativeObject(const char *name) {
  MatchEngineState &match = MatchEngine();
  // Returns the insets array itself, so later writes to it are seen by whoever holds the pointer.
  if (match.has_insets && name != nullptr && std::strcmp(name, "WindowInsets") == 0) return match.insets;
  return nullptr;
}

}  // namespace host
