// What the renderer builds when the engine has loaded a model and releases before the
// engine frees it: alias models get their skins and display lists at load, studio models
// lose any verdict on what lay at their address before; brush, alias and studio models
// give back their textures at release. The client's own hook hears of both.
#include <strings.h>

#include <cstring>

#include "engine/alias.h"
#include "engine/studio.h"
#include "glrender/r_entries.h"
#include "glrender/r_model_data.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "public/studio_check.h"

namespace {

constexpr int kFeatureLiquidNames = 0x2;  // only '*' and '!' names mark a liquid

void FreeIfNamed(unsigned int number) {
  if (number != 0) GL_FreeTexture(number);
}

void UserData(model_t *mod, qboolean create, const byte *buf) {
  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->Mod_ProcessUserData != nullptr)
    gEngfuncs.drawFuncs->Mod_ProcessUserData(mod, create, buf);
}

// The engine's kind of model, read as the plain number it may be: a value outside the
// known kinds is reported, not trusted.
int ModelType(const model_t *mod) {
  int type = 0;
  std::memcpy(&type, &mod->type, sizeof(type));
  return type;
}

}  // namespace

qboolean Mod_LooksLikeWaterTexture(const char *name) {
  if (name == nullptr) return false;
  if (name[0] == '*' && strcasecmp(name, "*default") != 0) return true;
  if (name[0] == '!') return true;
  if ((R_HostFeatures() & kFeatureLiquidNames) != 0) return false;
  return strncasecmp(name, "water", 5) == 0 || strncasecmp(name, "laser", 5) == 0;
}

void Mod_BrushUnloadTextures(model_t *mod) {
  if (mod->textures == nullptr) return;
  for (int i = 0; i < mod->numtextures; ++i) {
    const texture_t *texture = mod->textures[i];
    if (texture == nullptr) continue;
    if (texture->gl_texturenum != tr.defaultTexture) FreeIfNamed(static_cast<unsigned int>(texture->gl_texturenum));
    if (Mod_LooksLikeWaterTexture(texture->name)) continue;
    FreeIfNamed(texture->fb_texturenum);
    FreeIfNamed(texture->dt_texturenum);
  }
}

void Mod_AliasUnloadTextures(void *data) {
  const auto *header = static_cast<const aliashdr_t *>(data);
  if (header == nullptr) return;
  for (int skin = 0; skin < MAX_ALIAS_SKINS; ++skin) {
    if (header->gl_texturenum[skin][0] == 0) break;
    for (int slot = 0; slot < ALIAS_SKIN_SLOTS; ++slot) {
      FreeIfNamed(header->gl_texturenum[skin][slot]);
      FreeIfNamed(header->fb_texturenum[skin][slot]);
    }
  }
}

void Mod_StudioUnloadTextures(void *data) {
  const auto *header = static_cast<const studiohdr_t *>(data);
  if (header == nullptr) return;
  // Whatever is known of this header is stale once the engine frees it: a model loaded
  // later at the same address is checked afresh.
  R_StudioForgetHeader(header);
  if (header->textureindex <= 0 || header->numtextures <= 0 ||
      header->textureindex +
              static_cast<long long>(header->numtextures) * static_cast<long long>(sizeof(mstudiotexture_t)) >
          static_cast<long long>(header->length))
    return;
  for (int i = 0; i < header->numtextures; ++i) {
    const int number = StudioRecord<mstudiotexture_t>(header, header->textureindex, i).index;
    if (number > 0 && number < MAX_TEXTURES && number != tr.defaultTexture)
      GL_FreeTexture(static_cast<unsigned int>(number));
  }
}

void Mod_UnloadTextures(model_t *mod) {
  if (mod == nullptr) {
    gEngfuncs.Host_Error("assert failed at %s:%i\n", __FILE__, __LINE__);
    return;
  }
  const int type = ModelType(mod);
  switch (type) {
    case mod_brush:
      Mod_BrushUnloadTextures(mod);
      break;
    case mod_alias:
      Mod_AliasUnloadTextures(mod->cache.data);
      break;
    case mod_studio:
      Mod_StudioUnloadTextures(mod->cache.data);
      break;
    case mod_sprite:
    case mod_bad:
      break;
    default:
      gEngfuncs.Con_Printf("^1Error: ^7%s: unsupported type %d\n", "Mod_UnloadTextures", type);
      break;
  }
}

qboolean Mod_ProcessRenderData(model_t *mod, qboolean create, const byte *buf, size_t buffersize) {
  if (mod == nullptr) return false;
  if (!create) {
    UserData(mod, false, buf);
    Mod_UnloadTextures(mod);
    return true;
  }
  qboolean result = true;
  const int type = ModelType(mod);
  switch (type) {
    case mod_alias: {
      qboolean loaded = false;
      Mod_LoadAliasModel(mod, buf, buffersize, &loaded);
      result = loaded;
      break;
    }
    case mod_studio:
      // A load the engine reports is a new file, though it may lie where the verdict of
      // another lay: a model freed while no renderer was bound was never released here.
      R_StudioForgetHeader(static_cast<const studiohdr_t *>(mod->cache.data));
      break;
    case mod_brush:
    case mod_sprite:
      break;
    default:
      gEngfuncs.Host_Error("%s: unsupported type %d\n", "Mod_ProcessRenderData", type);
      return false;
  }
  UserData(mod, true, buf);
  return result;
}
