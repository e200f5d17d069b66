// Scene fog: the server's fog from the movement variables, the colour and density of the
// water texture over a submerged eye, fog another system already put into GL, and the
// engine's switch that suspends fog.
#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"

namespace {

// Host feature bit for server fog. CheckServerFog tests it before reading the move variables, and
// R_DrawFog uses it to choose GL_EXP2 instead of GL_EXP.
constexpr int kServerFogFeature = 0x2;
// R_CheckFog treats a water level above 2 as the eye being under water. A cached level equal to
// this value means water fog was set on an earlier frame, so leaving the water turns it off
// exactly once.
constexpr int kWaterLevelEyes = 3;
constexpr int kSurfDrawTurb = 0x10;

// True only for contents -3, -4 and -5; for example -2 and -6 are not liquid.
bool IsLiquid(int contents) { return contents <= -3 && contents >= -5; }

// Converts byte colour to 0..1, so 128 becomes about 0.502. It clears fogCustom, which lets
// R_CheckGLFog adopt GL's fog colour later.
void SetFog(const byte *rgb, float density) {
  for (int i = 0; i < 3; ++i) RI.fogColor[i] = static_cast<float>(rgb[i]) / 255.0f;
  RI.fogColor[3] = 1.0f;
  RI.fogDensity = density;
  RI.fogStart = RI.fogEnd = 0.0f;
  RI.fogSkybox = true;
  RI.fogCustom = false;
  RI.fogEnabled = true;
}

// Sets the flags again and leaves the colour and density from the last SetFog untouched.
void KeepFog(void) {
  RI.fogSkybox = true;
  RI.fogCustom = false;
  RI.fogEnabled = true;
}

// The first water surface of a brush model, or null.
gl_texture_t *BrushWaterTexture(const model_t *mod) {
  // Looks only at the model's own range of surfaces, from firstmodelsurface for nummodelsurfaces
  // entries.
  for (int i = 0; i < mod->nummodelsurfaces; ++i) {
    const msurface_t *surf = &mod->surfaces[mod->firstmodelsurface + i];
    if ((surf->flags & kSurfDrawTurb) == 0 || surf->texinfo == nullptr || surf->texinfo->texture == nullptr) continue;
    return R_GetTexture(static_cast<unsigned int>(surf->texinfo->texture->gl_texturenum));
  }
  return nullptr;
}

// Server fog (host feature 0x2): true when it decided this scene's fog.
bool CheckServerFog(void) {
  if ((R_HostFeatures() & kServerFogFeature) == 0) return false;
  // The movement variables pack the fog: red in bits 24 to 31, green in 16 to 23, blue in 8 to 15
  // and density in the low byte. For example, 0xFF0000FF gives pure red with density 255/255*0.01
  // = 0.01. A missing movevars counts as 0.
  const unsigned int f = gp_movevars != nullptr ? static_cast<unsigned int>(gp_movevars->fog_settings) : 0u;
  // Zero turns server fog off. The function still returns true so that R_CheckFog does not go on
  // to water fog.
  if (f == 0) {
    if (pglIsEnabled(GL_FOG)) pglDisable(GL_FOG);
    RI.fogEnabled = false;
    return true;
  }
  const byte rgb[3] = {static_cast<byte>((f >> 24) & 255), static_cast<byte>((f >> 16) & 255),
                       static_cast<byte>((f >> 8) & 255)};
  SetFog(rgb, static_cast<float>(f & 255) / 255.0f * 0.01f);
  return true;
}

}  // namespace

void R_AllowFog(qboolean allowed) {
  if (allowed) {
    // gl_fog is tested only on re-enable; disabling does not depend on it.
    if (glState.isFogEnabled && gl_fog.value != 0.0f) pglEnable(GL_FOG);
  } else if (glState.isFogEnabled) {
    pglDisable(GL_FOG);
  }
}

void R_DrawFog(void) {
  pglEnable(GL_FOG);
  pglFogi(GL_FOG_MODE, (R_HostFeatures() & kServerFogFeature) != 0 ? GL_EXP2 : GL_EXP);
  pglFogf(GL_FOG_DENSITY, RI.fogDensity);
  pglFogfv(GL_FOG_COLOR, RI.fogColor);
  pglHint(GL_FOG_HINT, GL_NICEST);
}

void R_CheckGLFog(void) {
  // Adopts fog that another system enabled in GL, but only when this renderer's own fog is not
  // custom and its colour is still all black.
  if (RI.fogCustom || !pglIsEnabled(GL_FOG)) return;
  if (RI.fogColor[0] != 0.0f || RI.fogColor[1] != 0.0f || RI.fogColor[2] != 0.0f) return;
  pglGetFloatv(GL_FOG_COLOR, RI.fogColor);
  RI.fogSkybox = true;
}

// A solid leaf or a non-liquid leaf ends the search with null. A liquid leaf yields the texture of
// its first turbulent surface that has a texture. For an inner node, both children except ignore
// are searched downward. If nothing is found and down is false, the search climbs to the parent
// and ignores the node just searched, so no subtree is visited twice.
gl_texture_t *R_RecursiveFindWaterTexture(const mnode_t *node, const mnode_t *ignore, qboolean down) {
  const model_t *world = tr.worldmodel;
  while (true) {
    if (node == nullptr) {
      // Trips the assertion in checked builds; otherwise a null node yields null.
      Assert(node != nullptr);
      return nullptr;
    }
    if (node->contents == CONTENTS_SOLID) return nullptr;
    if (node->contents < 0) {
      if (!IsLiquid(node->contents)) return nullptr;
      const mleaf_t *leaf = reinterpret_cast<const mleaf_t *>(node);
      for (int i = 0; i < leaf->nummarksurfaces; ++i) {
        const msurface_t *surf = leaf->firstmarksurface[i];
        if ((surf->flags & kSurfDrawTurb) == 0 || surf->texinfo == nullptr || surf->texinfo->texture == nullptr)
          continue;
        return R_GetTexture(static_cast<unsigned int>(surf->texinfo->texture->gl_texturenum));
      }
      return nullptr;
    }
    for (int side = 0; side < 2; ++side) {
      const mnode_t *child = R_NodeChild(world, node, side);
      if (child == nullptr || child == ignore) continue;
      if (gl_texture_t *tex = R_RecursiveFindWaterTexture(child, nullptr, true)) return tex;
    }
    // Downward calls never climb, so each upward step searches only the sibling subtrees it has
    // not yet seen.
    if (down) return nullptr;
    ignore = node;
    node = node->parent;
    if (node == nullptr) return nullptr;
  }
}

// Server fog, when active, decides the scene alone. Otherwise water fog is cleared and then
// rebuilt only on the frame the eye enters a liquid.
void R_CheckFog(void) {
  if (CheckServerFog()) return;
  RI.fogEnabled = false;

  const int waterlevel = static_cast<int>(gEngfuncs.EngineGetParm(PARM_WATER_LEVEL, 0));
  // No water fog for client-only passes, passes that skip the world, a missing view leaf, or a
  // water level of 2 or less.
  if ((RI.rvp.flags & VIEWPASS_CLIENT_ONLY) != 0 || waterlevel <= 2 || (RI.rvp.flags & VIEWPASS_DRAW_WORLD) == 0 ||
      RI.viewleaf == nullptr) {
    // Runs only on the first frame after the eye leaves water, and fog set up as custom is left
    // alone.
    if (RI.cached_waterlevel == kWaterLevelEyes) {
      RI.cached_waterlevel = waterlevel;
      RI.cached_contents = CONTENTS_EMPTY;
      if (!RI.fogCustom) {
        glState.isFogEnabled = false;
        pglDisable(GL_FOG);
      }
    }
    return;
  }

  const cl_entity_t *ent =
      gEngfuncs.CL_GetWaterEntity != nullptr ? gEngfuncs.CL_GetWaterEntity(RI.rvp.vieworigin) : nullptr;
  const bool brush_water = ent != nullptr && ent->model != nullptr && ent->model->type == mod_brush;
  // A brush water entity with a negative skin supplies the contents; otherwise the view leaf's
  // contents are used.
  const int contents = brush_water && ent->curstate.skin < 0 ? ent->curstate.skin : RI.viewleaf->contents;
  RI.cached_waterlevel = waterlevel;

  // If the cached contents are already liquid, or the current ones are not, the fog from earlier
  // frames is kept. This means the texture search runs only on entering a liquid.
  if (IsLiquid(RI.cached_contents) || !IsLiquid(contents)) {
    KeepFog();
    return;
  }

  gl_texture_t *tex = nullptr;
  if (brush_water) {
    tex = BrushWaterTexture(ent->model);
    // Without a water texture, fog stays disabled and the cached contents stay unchanged, so the
    // search is retried on the next frame.
    if (tex == nullptr) return;
    RI.cached_contents = ent->curstate.skin;
  } else {
    tex = R_RecursiveFindWaterTexture(RI.viewleaf->parent, nullptr, false);
    if (tex == nullptr) return;
    RI.cached_contents = RI.viewleaf->contents;
  }
  // The density is the texture's fourth fog byte times 0.000025; for example, 200 gives 0.005.
  SetFog(tex->fogParams, static_cast<float>(tex->fogParams[3]) * 0.000025f);
}
