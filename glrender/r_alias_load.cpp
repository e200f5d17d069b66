// Alias models at load: the engine has parsed the header, frames and poses into an
// aliashdr_t; here the file's 8-bit skins become textures (with a luma layer where
// fullbright indices occur) and the triangles become display lists. The file comes from
// a server, so every count and offset is checked against the buffer before anything is
// made; a refused model gets one error, keeps no texture and no display list.
#include <strings.h>

#include <cstring>

#include "glrender/gl_texture.h"
#include "glrender/r_alias.h"
#include "glrender/r_entries.h"
#include "glrender/r_model_data.h"

aliashdr_t *m_pAliasHeader = nullptr;

namespace {

constexpr int kFirstFullbright = 225;  // indices 225 .. 254 glow; 255 does not
constexpr int kLastFullbright = 254;

rgbdata_t g_skin;  // the image record every skin is described by

// A bounded walk through the file: every read is checked against its end first.
struct FileWalk {
  const byte *base;
  size_t size;
  size_t at;

  bool Has(uint64_t bytes) const { return bytes <= size - at; }
  bool Int(int32_t *value) {
    if (!Has(4)) return false;
    std::memcpy(value, base + at, 4);
    at += 4;
    return true;
  }
  bool Skip(uint64_t bytes) {
    if (!Has(bytes)) return false;
    at += static_cast<size_t>(bytes);
    return true;
  }
};

// Where each skin's images start, found by walking the skins once.
struct SkinPlan {
  bool group;
  int count;           // images of this skin (1 for a single skin)
  size_t first_image;  // offset of the first image
};

struct ModelPlan {
  SkinPlan skins[MAX_ALIAS_SKINS];
  size_t stverts;
  size_t triangles;
};

// The defect that makes the model unusable, or null when it is sound.
const char *CheckHeader(const aliashdr_t *h) {
  if (h->numskins < 1 || h->numskins > MAX_ALIAS_SKINS) return "it needs 1 to 32 skins";
  if (h->skinwidth <= 0 || h->skinheight <= 0) return "its skin size is not positive";
  if (h->skinwidth > 0xffff || h->skinheight > 0xffff) return "its skin is wider or taller than 65535 texels";
  if (h->numverts < 0 || h->numverts > MAX_ALIAS_VERTS) return "it has more than 2048 vertices";
  if (h->numtris < 0 || h->numtris > MAX_ALIAS_TRIS) return "it has more than 4096 triangles";
  if (h->numframes < 1) return "it has no frames";
  if (h->numposes < 1 || h->pposeverts == nullptr) return "it has no poses";
  for (int i = 0; i < h->numframes; ++i) {
    const maliasframedesc_t &f = h->frames[i];
    if (f.numposes < 1 || f.firstpose < 0 || f.firstpose > h->numposes - f.numposes)
      return "a frame's poses lie outside the model's";
  }
  for (int p = 0; p < h->numposes; ++p) {
    if (h->pposeverts[p] == nullptr && h->numverts > 0) return "a pose has no vertices";
    for (int v = 0; v < h->numverts; ++v)
      if (h->pposeverts[p][v].lightnormalindex >= 162) return "a vertex normal index is not below 162";
  }
  return nullptr;
}

// A texel coordinate a model maker writes lies on its skin, or a little past an edge
// (a seam vertex drawn from the back is moved half a skin further). One far outside
// repeats the skin thousands of times across a triangle, which slows every frame that
// draws it to a crawl; such a model is refused rather than drawn with other coordinates.
bool NearTheSkin(int32_t coordinate, int size) { return coordinate >= -size && coordinate <= 2 * size; }

const char *PlanFile(const aliashdr_t *h, const byte *buf, size_t size, ModelPlan *plan) {
  FileWalk walk{buf, size, 0};
  if (!walk.Skip(ALIAS_FILE_HEADER_SIZE)) return "the file is shorter than its header";
  const uint64_t image = static_cast<uint64_t>(h->skinwidth) * static_cast<uint64_t>(h->skinheight);
  for (int i = 0; i < h->numskins; ++i) {
    int32_t type = 0;
    if (!walk.Int(&type)) return "a skin lies past the end of the file";
    SkinPlan &skin = plan->skins[i];
    if (type == ALIAS_SKIN_SINGLE) {
      skin.count = 1;
    } else {
      int32_t count = 0;
      if (!walk.Int(&count)) return "a skin lies past the end of the file";
      if (count < 1) return "a skin group has no frames";
      if (!walk.Skip(static_cast<uint64_t>(count) * 4)) return "a skin lies past the end of the file";
      skin.group = true;
      skin.count = count;
    }
    skin.first_image = walk.at;
    if (!walk.Skip(image * static_cast<uint64_t>(skin.count))) return "a skin lies past the end of the file";
  }
  plan->stverts = walk.at;
  if (!walk.Skip(static_cast<uint64_t>(h->numverts) * sizeof(stvert_t)))
    return "its texture coordinates lie past the end of the file";
  for (int i = 0; i < h->numverts; ++i) {
    stvert_t st;
    std::memcpy(&st, buf + plan->stverts + static_cast<size_t>(i) * sizeof(st), sizeof(st));
    if (!NearTheSkin(st.s, h->skinwidth) || !NearTheSkin(st.t, h->skinheight))
      return "a texture coordinate lies far outside the skin";
  }
  plan->triangles = walk.at;
  if (!walk.Skip(static_cast<uint64_t>(h->numtris) * sizeof(dtriangle_t)))
    return "its triangles lie past the end of the file";
  for (int i = 0; i < h->numtris; ++i) {
    dtriangle_t tri;
    std::memcpy(&tri, buf + plan->triangles + static_cast<size_t>(i) * sizeof(tri), sizeof(tri));
    for (int32_t v : tri.vertindex)
      if (v < 0 || v >= h->numverts) return "a triangle names a vertex out of range";
  }
  return nullptr;
}

bool IsPlayer(const model_t *mod) { return mod != nullptr && strcasecmp(mod->name, "player") == 0; }

// The player's copy of one skin image: a texture_t followed by the indices and the
// palette, appended to the model's texture list.
void AddPlayerSkin(model_t *mod, const byte *data, int width, int height) {
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  auto *tx = static_cast<texture_t *>(Mem_Calloc(mod->mempool, sizeof(texture_t) + pixels + 768));
  if (tx == nullptr) return;
  auto **list = static_cast<texture_t **>(
      Mem_Realloc(mod->mempool, mod->textures, sizeof(texture_t *) * static_cast<size_t>(mod->numtextures + 1)));
  if (list == nullptr) return;
  mod->textures = list;
  mod->textures[mod->numtextures++] = tx;
  Q_snprintf(tx->name, sizeof(tx->name), "DM_Skin");
  tx->width = static_cast<unsigned int>(width);
  tx->height = static_cast<unsigned int>(height);
  tx->anim_total = 112;
  tx->anim_min = 16;
  tx->anim_max = 32;
  byte *bytes = reinterpret_cast<byte *>(tx + 1);
  std::memcpy(bytes, data, pixels);
  if (tr.palette != nullptr) std::memcpy(bytes + pixels, tr.palette, 768);
}

// A name of the model's textures, formatted within its buffer; false when it did not fit.
template <typename... Args>
bool TextureName(char (&out)[256], const char *format, Args... args) {
  const int n = Q_snprintf(out, sizeof(out), format, args...);
  return n >= 0 && static_cast<size_t>(n) < sizeof(out);
}

// An override skin is looked up only for a name that stays inside the game folder.
bool SafeOverrideName(const char *name) {
  if (name[0] == '/' || name[0] == '\\') return false;
  for (const char *p = name; *p != '\0'; ++p) {
    const bool starts = p == name || p[-1] == '/' || p[-1] == '\\';
    if (starts && p[0] == '.' && p[1] == '.' && (p[2] == '\0' || p[2] == '/' || p[2] == '\\')) return false;
  }
  return true;
}

unsigned int LoadLuma(const char *name, const byte *data, int width, int height) {
  rgbdata_t *luma = Mod_CreateSkinData(nullptr, data, width, height);
  const int number = GL_LoadTextureFromBuffer(name, luma, TF_MAKELUMA, false);
  gEngfuncs.FS_FreeImage(luma);
  return static_cast<unsigned int>(number > 0 ? number : 0);
}

bool HasLuma(int texture) {
  const gl_texture_t *t = texture > 0 ? R_GetTexture(static_cast<unsigned int>(texture)) : nullptr;
  return t != nullptr && (t->flags & TF_HAS_LUMA) != 0;
}

}  // namespace

rgbdata_t *Mod_CreateSkinData(model_t *mod, const byte *data, int width, int height) {
  g_skin = rgbdata_t{};
  g_skin.width = static_cast<uint16_t>(width);
  g_skin.height = static_cast<uint16_t>(height);
  g_skin.depth = 1;
  g_skin.type = PF_INDEXED_24;
  g_skin.flags = IMAGE_HAS_COLOR | IMAGE_QUAKEPAL;
  g_skin.encode = 0;
  g_skin.numMips = 1;
  g_skin.palette = reinterpret_cast<byte *>(tr.palette);
  g_skin.buffer = const_cast<byte *>(data);
  g_skin.size = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (!gEngfuncs.Image_CustomPalette()) {
    for (size_t i = 0; i < g_skin.size; ++i) {
      if (data[i] >= kFirstFullbright && data[i] <= kLastFullbright) {
        g_skin.flags |= IMAGE_HAS_LUMA;
        break;
      }
    }
  }
  if (IsPlayer(mod)) AddPlayerSkin(mod, data, width, height);
  return gEngfuncs.FS_CopyImage(&g_skin);
}

const byte *Mod_LoadSingleSkin(model_t *loadmodel, const byte *data, int skinnum, int size) {
  aliashdr_t *h = m_pAliasHeader;
  char name[256], override_name[256];
  TextureName(name, "%s:frame%i", loadmodel->name, skinnum);
  rgbdata_t *image = nullptr;
  if (SafeOverrideName(loadmodel->name) && TextureName(override_name, "%s_%i.tga", loadmodel->name, skinnum) &&
      gEngfuncs.fsapi != nullptr && gEngfuncs.fsapi->FileExists(override_name, 0))
    image = gEngfuncs.FS_LoadImage(override_name, nullptr, 0);
  if (image == nullptr) image = Mod_CreateSkinData(loadmodel, data, h->skinwidth, h->skinheight);
  const int texture = GL_LoadTextureFromBuffer(name, image, TF_COLORMAP, false);
  gEngfuncs.FS_FreeImage(image);
  for (int slot = 0; slot < ALIAS_SKIN_SLOTS; ++slot) h->gl_texturenum[skinnum][slot] = static_cast<uint16_t>(texture);
  if (HasLuma(texture)) {
    TextureName(name, "%s:luma%i", loadmodel->name, skinnum);
    const unsigned int luma = LoadLuma(name, data, h->skinwidth, h->skinheight);
    for (int slot = 0; slot < ALIAS_SKIN_SLOTS; ++slot) h->fb_texturenum[skinnum][slot] = static_cast<uint16_t>(luma);
  }
  return data + size;
}

const byte *Mod_LoadGroupSkin(model_t *loadmodel, const byte *data, int count, int skinnum, int size) {
  aliashdr_t *h = m_pAliasHeader;
  char name[256];
  for (int i = 0; i < count; ++i, data += size) {
    rgbdata_t *image = Mod_CreateSkinData(loadmodel, data, h->skinwidth, h->skinheight);
    TextureName(name, "%s_%i_%i", loadmodel->name, skinnum, i);
    const int texture = GL_LoadTextureFromBuffer(name, image, TF_COLORMAP, false);
    gEngfuncs.FS_FreeImage(image);
    // A slot a later frame takes over gives its texture back first.
    const unsigned int before = h->gl_texturenum[skinnum][i & 3], before_luma = h->fb_texturenum[skinnum][i & 3];
    if (i >= ALIAS_SKIN_SLOTS && before != 0 && before != static_cast<unsigned int>(texture)) GL_FreeTexture(before);
    if (i >= ALIAS_SKIN_SLOTS && before_luma != 0) GL_FreeTexture(before_luma);
    h->gl_texturenum[skinnum][i & 3] = static_cast<uint16_t>(texture);
    h->fb_texturenum[skinnum][i & 3] = 0;
    if (HasLuma(texture)) {
      TextureName(name, "%s_%i_%i_luma", loadmodel->name, skinnum, i);
      h->fb_texturenum[skinnum][i & 3] = static_cast<uint16_t>(LoadLuma(name, data, h->skinwidth, h->skinheight));
    }
  }
  for (int j = count; j < ALIAS_SKIN_SLOTS; ++j) {
    h->gl_texturenum[skinnum][j] = h->gl_texturenum[skinnum][j - count];
    h->fb_texturenum[skinnum][j] = h->fb_texturenum[skinnum][j - count];
  }
  return data;
}

void Mod_LoadAliasModel(model_t *mod, const void *buffer, size_t buffersize, qboolean *loaded) {
  if (loaded != nullptr) *loaded = false;
  m_pAliasHeader = static_cast<aliashdr_t *>(mod->cache.data);
  aliashdr_t *h = m_pAliasHeader;
  if (h == nullptr) return;

  const auto *buf = static_cast<const byte *>(buffer);
  ModelPlan plan{};
  const char *defect = buf == nullptr ? "there is no file" : CheckHeader(h);
  if (defect == nullptr) defect = PlanFile(h, buf, buffersize, &plan);
  std::memset(h->gl_texturenum, 0, sizeof(h->gl_texturenum));
  std::memset(h->fb_texturenum, 0, sizeof(h->fb_texturenum));
  h->commands = nullptr;
  h->posedata = nullptr;
  h->poseverts = 0;

  if (defect == nullptr) {
    const int size = h->skinwidth * h->skinheight;  // inside the file, so it fits
    for (int i = 0; i < h->numskins; ++i) {
      const byte *images = buf + plan.skins[i].first_image;
      if (plan.skins[i].group)
        Mod_LoadGroupSkin(mod, images, plan.skins[i].count, i, size);
      else
        Mod_LoadSingleSkin(mod, images, i, size);
    }
    if (!GL_MakeAliasModelDisplayLists(mod, buf + plan.stverts, buf + plan.triangles, &defect) && defect == nullptr)
      defect = "its display lists could not be built";
  }

  if (defect != nullptr) {
    gEngfuncs.Con_Printf("^1Error: ^7Mod_LoadAliasModel: %s is refused: %s\n", mod->name, defect);
    Mod_AliasUnloadTextures(h);
    std::memset(h->gl_texturenum, 0, sizeof(h->gl_texturenum));
    std::memset(h->fb_texturenum, 0, sizeof(h->fb_texturenum));
    h->commands = nullptr;
    h->posedata = nullptr;
    h->poseverts = 0;
  } else if (loaded != nullptr) {
    *loaded = true;
  }
  m_pAliasHeader = nullptr;
}
