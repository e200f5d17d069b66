// Studio textures: the embedded pictures of a model loaded when the engine loads it
// (with replacement files and colour-remap copies), and the skin bound for a mesh.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/image.h"
#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "public/studio_check.h"

namespace {

// Size of the buffers that ModelBaseName and TextureBaseName fill: each result is cut to 127
// characters plus its terminator.
constexpr int kNameLength = 128;

// Returns the texture record table only when the offset and the count are both positive and the
// whole table lies inside the file. For example, with textureindex 1000 and numtextures 2, the
// table ends at 1000 + 2 × sizeof(mstudiotexture_t), and that end must not pass h->length. In
// every other case it returns nullptr.
const mstudiotexture_t *HeaderTextures(const studiohdr_t *h) {
  if (h == nullptr || h->textureindex <= 0 || h->numtextures <= 0) return nullptr;
  // The product is taken in 64 bits, so a huge count cannot wrap around to a small end and pass
  // the check.
  if (h->textureindex + static_cast<long long>(h->numtextures) * static_cast<long long>(sizeof(mstudiotexture_t)) >
      h->length)
    return nullptr;
  return reinterpret_cast<const mstudiotexture_t *>(reinterpret_cast<const byte *>(h) + h->textureindex);
}

// While remapping is on for this draw, the entity's remap info supplies its own table of
// colour-remapped copies. If the engine entry is missing, or the info has no table, the current
// header's own table is used.
const mstudiotexture_t *DrawnTextures(cl_entity_t *e) {
  if (m_fDoRemap && gEngfuncs.CL_GetRemapInfoForEntity != nullptr) {
    const remap_info_t *info = gEngfuncs.CL_GetRemapInfoForEntity(e);
    if (info != nullptr && info->ptexture != nullptr) return info->ptexture;
  }
  return HeaderTextures(m_pStudioHeader);
}

// The model's name without its extension (at most 127 characters).
void ModelBaseName(const char *name, char *out) {
  std::snprintf(out, kNameLength, "%s", name);
  char *dot = std::strrchr(out, '.');
  // The extension is cut only when the last dot has something after it and no separator follows
  // it. For example, "models/player.mdl" becomes "models/player", while "models/v.1/gun" and
  // "gun." keep their full names.
  if (dot != nullptr && dot[1] != '\0' && std::strpbrk(dot, "/\\:") == nullptr) *dot = '\0';
}

// The texture's name after its last separator, cut at its last '.'.
void TextureBaseName(const char *name, char *out) {
  char full[sizeof(mstudiotexture_t::name) + 1];
  // The record's name field may have no terminator. Its length is therefore bounded by the field
  // size and the name is copied into a buffer one byte larger.
  const size_t length = strnlen(name, sizeof(mstudiotexture_t::name));
  std::memcpy(full, name, length);
  full[length] = '\0';
  const char *start = full;
  for (const char *c = full; *c != '\0'; ++c)
    if (*c == '/' || *c == '\\') start = c + 1;
  std::snprintf(out, kNameLength, "%s", start);
  if (char *dot = std::strrchr(out, '.')) *dot = '\0';
}

// A name that could leave the folders it is put in.
bool UnsafePart(const char *name) { return name[0] == '/' || std::strstr(name, "..") != nullptr; }

// Decimal at name position `at`, up to three characters, clamped to 0..255.
int RemapNumber(const char *name, size_t at) {
  // A name that ends at or before `at` gives 0.
  if (strnlen(name, 64) <= at) return 0;
  char digits[4] = {};
  std::memcpy(digits, name + at, 3);
  // atoi stops at the first non-digit. For example, "200" gives 200 and "999" is clamped to 255. A
  // leading "-5" and a non-digit start both end as 0.
  const int value = std::atoi(digits);
  return value < 0 ? 0 : value > 255 ? 255 : value;
}

texture_t *AddRemapCopy(model_t *model, mstudiotexture_t *texture, const studiohdr_t *h) {
  // The copy holds the width × height pixel bytes plus 768 further bytes that follow them in the
  // file.
  const long long pixels = static_cast<long long>(texture->width) * texture->height + 768;
  // The copy is refused when either dimension is not positive or when the bytes would run past
  // h->length.
  if (texture->width <= 0 || texture->height <= 0 || texture->index < 0 || texture->index + pixels > h->length)
    return nullptr;
  auto **list = static_cast<texture_t **>(
      Mem_Realloc(model->mempool, model->textures, sizeof(texture_t *) * (model->numtextures + 1)));
  if (list == nullptr) return nullptr;
  model->textures = list;
  auto *copy = static_cast<texture_t *>(Mem_Calloc(model->mempool, sizeof(texture_t) + pixels));
  if (copy == nullptr) return nullptr;
  // Copies named "DM_Base" get a fixed range. Every other copy reads its three numbers from the
  // texture name at positions 7, 11 and 15, each clamped by RemapNumber.
  if (strncasecmp(texture->name, "DM_Base", 7) == 0) {
    std::snprintf(copy->name, sizeof(copy->name), "DM_Base");
    copy->anim_min = 160;
    copy->anim_max = 191;
    copy->anim_total = 223;
  } else {
    std::snprintf(copy->name, sizeof(copy->name), "DM_User");
    copy->anim_min = RemapNumber(texture->name, 7);
    copy->anim_max = RemapNumber(texture->name, 11);
    copy->anim_total = RemapNumber(texture->name, 15);
  }
  copy->width = static_cast<unsigned int>(texture->width);
  copy->height = static_cast<unsigned int>(texture->height);
  std::memcpy(copy + 1, reinterpret_cast<const byte *>(h) + texture->index, static_cast<size_t>(pixels));
  list[model->numtextures++] = copy;
  texture->flags |= STUDIOTEX_REMAPPED;
  return copy;
}

}  // namespace

// Chooses the load flags and makes a remap copy where the name asks for one. It then tries a
// replacement file and otherwise loads the embedded pixels. On return, texture->index holds a GL
// texture number in place of the pixel offset, and any copy shares that number.
void R_StudioLoadTexture(model_t *model, studiohdr_t *h, mstudiotexture_t *texture) {
  int flags = (texture->flags & STUDIOTEX_NORMALMAP) != 0 ? TF_NORMALMAP : 0;
  texture_t *copy = nullptr;
  // Only names starting "DM_Base" or "remap" (in any case) get a copy, and only when a model is
  // given.
  if (model != nullptr &&
      (strncasecmp(texture->name, "DM_Base", 7) == 0 || strncasecmp(texture->name, "remap", 5) == 0)) {
    copy = AddRemapCopy(model, texture, h);
    if (copy != nullptr) flags |= TF_FORCE_COLOR;
  }
  char modelname[kNameLength], name[kNameLength];
  ModelBaseName(model != nullptr ? model->name : "", modelname);
  TextureBaseName(texture->name, name);
  if ((texture->flags & STUDIOTEX_NOMIPS) != 0) flags |= TF_NOMIPMAP;
  // Masked textures keep their source only when the host reports feature bit 0x40.
  if ((R_HostFeatures() & 0x40) != 0 && (texture->flags & STUDIOTEX_MASKED) != 0) flags |= TF_KEEP_SOURCE;

  // Replacement files are searched only when all of these hold: materials are allowed, the texture
  // is not remapped, host bit 0x40000000 is clear, and neither name starts with '/' or contains
  // "..".
  if (host_allow_materials != nullptr && host_allow_materials->value != 0.0f &&
      (texture->flags & STUDIOTEX_REMAPPED) == 0 && (R_HostFeatures() & 0x40000000) == 0 && !UnsafePart(modelname) &&
      !UnsafePart(name)) {
    char path[256];
    if (R_SearchForTextureReplacement(path, sizeof(path), modelname, name)) {
      const int number = GL_LoadTexture(path, nullptr, 0, flags);
      R_TextureReplacementReport(modelname, number, path);
      if (number != 0) {
        // The pixel offset is overwritten here, so each record can be loaded only once.
        texture->index = number;
        if (copy != nullptr) copy->gl_texturenum = number;
        return;
      }
    }
  }

  const long long size = static_cast<long long>(texture->width) * texture->height;
  int number = 0;
  char fullname[2 * kNameLength + 8];
  // The internal name has the form "#<model>/<texture>.mdl". For example, model "models/player"
  // and texture "red" give "#models/player/red.mdl". A name that would not fit skips the load.
  const int written = std::snprintf(fullname, sizeof(fullname), "#%s/%s.mdl", modelname, name);
  if (written > 0 && static_cast<size_t>(written) < sizeof(fullname) && texture->width > 0 && texture->height > 0 &&
      texture->index >= 0 && texture->index + size + 768 <= h->length && gEngfuncs.Image_SetMDLPointer != nullptr) {
    // The engine is given the pixel data's address before the load. The record itself is then
    // passed as the buffer, with 848 bytes added to the pixel count.
    gEngfuncs.Image_SetMDLPointer(reinterpret_cast<byte *>(h) + texture->index);
    number = GL_LoadTexture(fullname, reinterpret_cast<const byte *>(texture), static_cast<size_t>(size + 848), flags);
  }
  // A failed or skipped load leaves the default texture. That means index always holds a number
  // that can be bound.
  texture->index = number != 0 ? number : tr.defaultTexture;
  if (copy != nullptr) copy->gl_texturenum = texture->index;
}

// Nothing is loaded unless the header passes R_StudioHeaderIsSound for this name and its texture
// table lies inside the file.
void Mod_StudioLoadTextures(model_t *model, studiohdr_t *h) {
  if (h == nullptr || !R_StudioHeaderIsSound(model != nullptr ? model->name : h->name, h)) return;
  if (HeaderTextures(h) == nullptr) return;
  // The records may lie between 4-byte boundaries: each is loaded from a copy, which then
  // goes back with its texture number.
  auto *textures = reinterpret_cast<byte *>(const_cast<mstudiotexture_t *>(HeaderTextures(h)));
  for (int i = 0; i < h->numtextures; ++i) {
    byte *at = textures + static_cast<long long>(i) * sizeof(mstudiotexture_t);
    auto texture = StudioRead<mstudiotexture_t>(at);
    R_StudioLoadTexture(model, h, &texture);
    // Writes the record back, now carrying the GL texture number and any STUDIOTEX_REMAPPED flag.
    std::memcpy(at, &texture, sizeof(texture));
  }
}

// Returns without binding anything while chrome faces are forced or while no header is current.
void R_StudioSetupSkin(void *, int index) {
  if ((g_nForceFaceFlags & STUDIOTEX_CHROME) != 0 || m_pStudioHeader == nullptr) return;
  const mstudiotexture_t *textures = DrawnTextures(RI.currententity);
  if (textures == nullptr || index < 0 || index >= m_pStudioHeader->numtextures) return;
  // In lightmap view, unless fullbright is also on, every skin is bound as the white texture so
  // only the lighting shows.
  if (r_lightmap != nullptr && r_lightmap->value != 0.0f && (r_fullbright == nullptr || r_fullbright->value == 0.0f)) {
    GL_Bind(0, static_cast<unsigned int>(tr.whiteTexture));
    return;
  }
  // The record is read through StudioRead because it may be unaligned. By now its index holds the
  // GL number set at load time.
  int number = StudioRead<mstudiotexture_t>(reinterpret_cast<const byte *>(textures) +
                                            static_cast<long long>(index) * sizeof(mstudiotexture_t))
                   .index;
  // A number outside 1..MAX_TEXTURES-1 is bound as the default texture.
  if (number < 1 || number >= MAX_TEXTURES) number = tr.defaultTexture;
  GL_Bind(0, static_cast<unsigned int>(number));
}

// Turns remapping on only when the engine reports that it accepted the colours. Nothing in this
// file turns it back off.
void R_StudioSetRemapColors(int top, int bottom) {
  if (gEngfuncs.CL_EntitySetRemapColors != nullptr &&
      gEngfuncs.CL_EntitySetRemapColors(RI.currententity, RI.currentmodel, top, bottom))
    m_fDoRemap = true;
}

// Returns nullptr when there is no entity, no current header, or no studio data for the entity's
// model. Unlike DrawnTextures, a present remap info is returned even when its table is null.
mstudiotex_t *R_StudioGetTexture(cl_entity_t *e) {
  if (e == nullptr || m_pStudioHeader == nullptr || gEngfuncs.Mod_Extradata == nullptr ||
      gEngfuncs.Mod_Extradata(mod_studio, e->model) == nullptr)
    return nullptr;
  if (m_fDoRemap && gEngfuncs.CL_GetRemapInfoForEntity != nullptr) {
    const remap_info_t *info = gEngfuncs.CL_GetRemapInfoForEntity(e);
    if (info != nullptr) return reinterpret_cast<mstudiotex_t *>(info->ptexture);
  }
  return reinterpret_cast<mstudiotex_t *>(const_cast<mstudiotexture_t *>(HeaderTextures(m_pStudioHeader)));
}
