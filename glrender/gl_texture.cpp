// The texture table: 8192 records, each known by its index (the texture number), with a
// case-insensitive name index so that a name loads once. Slot 0 is the placeholder
// "*unused*" and never handed out. Also the two views of the table: the texturelist
// command and the on-screen viewer.
#include <climits>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "public/float_to_int.h"

// Indexed by texture number; a record whose texnum (its GL name) is 0 counts as free.
gl_texture_t gl_textures[MAX_TEXTURES];
// One past the highest slot ever handed out, so the loops over the table stop there rather than at
// MAX_TEXTURES.
int gl_numTextures = 0;

namespace {

// Bucket heads of the name index, chained through nextHash; a record sits in the bucket of its
// masked hashValue.
gl_texture_t *gl_texturesHashTable[TEXTURES_HASH_SIZE];
// Lets the key hint of the texture viewer be printed only once between R_InitImages calls.
bool g_showTexturesHintShown = false;

// GL names the driver hands out that are never used for textures.
bool GL_IsReservedName(GLuint name) { return name >= 5800 && name <= 5806; }

void GL_UnlinkTexture(gl_texture_t *tex) {
  // hashValue is already masked by COM_HashKey, so the mask here leaves it unchanged; a record
  // that is not in its chain is simply left alone.
  gl_texture_t **link = &gl_texturesHashTable[tex->hashValue & (TEXTURES_HASH_SIZE - 1)];
  while (*link != nullptr) {
    if (*link == tex) {
      *link = tex->nextHash;
      break;
    }
    link = &(*link)->nextHash;
  }
  tex->nextHash = nullptr;
}

void GL_LinkTexture(gl_texture_t *tex) {
  // The hash must be taken from the final name, since lookups recompute it from the name they are
  // given.
  tex->hashValue = COM_HashKey(tex->name, TEXTURES_HASH_SIZE);
  tex->nextHash = gl_texturesHashTable[tex->hashValue];
  gl_texturesHashTable[tex->hashValue] = tex;
}

// Names are padded with spaces to keep the columns of texturelist aligned.
const char *GL_FormatName(GLint format) {
  switch (format) {
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_COMPONENT24:
      return "DPTH24";
    case GL_DEPTH_COMPONENT32F:
      return "DPTH32";
    case GL_RGB:
      return "RGB   ";
    case GL_RGBA:
      return "RGBA  ";
    case GL_LUMINANCE:
    case GL_LUMINANCE8:
      return "L8    ";
    case GL_LUMINANCE_ALPHA:
    case GL_LUMINANCE8_ALPHA8:
      return "L8A8  ";
    case GL_ALPHA8:
      return "A8    ";
    case GL_LUMINANCE4:
      return "L4    ";
    case GL_LUMINANCE4_ALPHA4:
      return "L4A4  ";
    case GL_INTENSITY8:
      return "I8    ";
    case GL_RGB5:
      return "RGB5  ";
    case GL_RGB8:
      return "RGB8  ";
    case GL_RGBA4:
      return "RGBA4 ";
    case GL_RGBA8:
      return "RGBA8 ";
    case GL_RG16F:
      return "RG16F ";
    case GL_RG32F:
      return "RG32F ";
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT:
      return "DXT1c ";
    case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
      return "DXT1a ";
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
      return "DXT3  ";
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
      return "DXT5  ";
    case GL_COMPRESSED_ALPHA:
      return "CA    ";
    case GL_COMPRESSED_LUMINANCE:
      return "CL    ";
    case GL_COMPRESSED_LUMINANCE_ALPHA:
      return "CLA   ";
    case GL_COMPRESSED_INTENSITY:
      return "CI    ";
    case GL_COMPRESSED_RGB:
      return "CRGB  ";
    case GL_COMPRESSED_RGBA:
      return "CRGBA ";
    case GL_RGBA32F:
      return "RGBA32F";
    case GL_RGB32F:
      return "RGB32F";
    case GL_LUMINANCE32F_ARB:
      return "L32F  ";
    case GL_LUMINANCE_ALPHA32F_ARB:
      return "LA32F ";
    case GL_RGBA16F:
      return "RGBA16F";
    case GL_RGB16F:
      return "RGB16F";
    case GL_LUMINANCE16F_ARB:
      return "L16F  ";
    case GL_LUMINANCE_ALPHA16F_ARB:
      return "LA16F ";
    case GL_COMPRESSED_LUMINANCE_ALPHA_3DC_ATI:
    case GL_COMPRESSED_RED_GREEN_RGTC2_EXT:
      return "ATI2  ";
    default:
      return " ^1ERROR^7 ";
  }
}

const char *GL_TargetColumn(GLenum target) {
  switch (target) {
    case GL_TEXTURE_1D:
      return " 1D   ";
    case GL_TEXTURE_2D:
      return " 2D   ";
    case GL_TEXTURE_3D:
      return " 3D   ";
    case GL_TEXTURE_RECTANGLE:
      return "RECT  ";
    case GL_TEXTURE_CUBE_MAP:
      return "CUBE  ";
    case GL_TEXTURE_2D_ARRAY:
      return "ARRAY ";
    case GL_TEXTURE_2D_MULTISAMPLE:
      return "MSAA  ";
    default:
      return "????  ";
  }
}

const char *GL_EncodeColumn(GLint encode) {
  switch (encode) {
    case DXT_ENCODE_COLOR_YCoCg:
      return "YCoCg     ";
    case DXT_ENCODE_NORMAL_AG_ORTHO:
      return "ortho     ";
    case DXT_ENCODE_NORMAL_AG_STEREO:
      return "stereo    ";
    case DXT_ENCODE_NORMAL_AG_PARABOLOID:
      return "parabolic ";
    case DXT_ENCODE_NORMAL_AG_QUARTIC:
      return "quartic   ";
    case DXT_ENCODE_NORMAL_AG_AZIMUTHAL:
      return "azimuthal ";
    default:
      return "default   ";
  }
}

void GL_ReportUnnamed(const gl_texture_t *tex) {
  gEngfuncs.Con_Printf("^1Error: ^7%s: trying to free unnamed texture with texnum %i\n", "GL_DeleteTexture",
                       tex->texnum);
}

// A slot counts as live only if it holds a GL name and the driver confirms that name is a texture;
// without pglIsTexture nothing is live.
bool GL_IsLiveTexture(int texnum) {
  const gl_texture_t &tex = gl_textures[texnum];
  return tex.texnum != 0 && pglIsTexture != nullptr && pglIsTexture(tex.texnum);
}

}  // namespace

uint32_t COM_HashKey(const char *name, uint32_t hashSize) {
  // Each byte is ANDed with 0xDF, which clears the bit that tells lowercase from uppercase ASCII
  // ('a', 0x61, becomes 'A', 0x41), so names that differ only in case hash alike, as strcasecmp in
  // GL_TextureForName requires.
  uint32_t hash = 5381;
  for (const unsigned char *c = reinterpret_cast<const unsigned char *>(name); *c != '\0'; ++c)
    hash = hash * 33u + (*c & 0xDFu);
  // The mask works as a modulo only if hashSize is a power of two.
  return hash & (hashSize - 1);
}

qboolean GL_CheckTexName(const char *name) {
  if (name == nullptr || name[0] == '\0') return false;
  const size_t length = strlen(name);
  // Names that would not fit the record are refused with a message instead of being cut.
  if (length >= MAX_TEXTURE_NAME) {
    gEngfuncs.Con_Printf("^1Error: ^7LoadTexture: too long name %s (%d)\n", name, static_cast<int>(length));
    return false;
  }
  return true;
}

gl_texture_t *GL_TextureForName(const char *name) {
  const uint32_t hash = COM_HashKey(name, TEXTURES_HASH_SIZE);
  for (gl_texture_t *tex = gl_texturesHashTable[hash]; tex != nullptr; tex = tex->nextHash) {
    // The first match in the chain wins, so a name linked twice resolves to the record linked
    // last.
    if (strcasecmp(tex->name, name) == 0) return tex;
  }
  return nullptr;
}

gl_texture_t *R_GetTexture(unsigned int texnum) {
  // Host_Error is not assumed to return; if it does, the caller gets the placeholder slot 0 rather
  // than a pointer past the table.
  if (texnum >= MAX_TEXTURES) {
    gEngfuncs.Host_Error("%s: texnum (%d) >= MAX_TEXTURES (%d)", "R_GetTexture", static_cast<int>(texnum),
                         MAX_TEXTURES);
    return &gl_textures[0];
  }
  return &gl_textures[texnum];
}

int GL_FindTexture(const char *name) {
  if (!GL_CheckTexName(name)) return 0;
  const gl_texture_t *tex = GL_TextureForName(name);
  // 0 means "not found" as well as "bad name"; the placeholder named "*unused*" also yields 0.
  return tex != nullptr ? static_cast<int>(tex - gl_textures) : 0;
}

gl_texture_t *GL_AllocTexture(const char *name, texFlags_t flags) {
  // Without a context there is no GL name to give, and a slot without one counts as free.
  if (pglGenTextures == nullptr) return nullptr;
  GLuint glname = 0;
  // Names in the reserved range are discarded and a new one is asked for until one outside it
  // comes back.
  do {
    pglGenTextures(1, &glname);
  } while (GL_IsReservedName(glname));
  // A GL name of 0 means no name was given, so nothing is allocated.
  if (glname == 0) return nullptr;

  int slot = 0;
  // The slot equal to the GL name is taken when it is free, so texture number and GL name often
  // agree; otherwise the lowest free slot from 1 up is used.
  if (glname != 0 && glname < MAX_TEXTURES && gl_textures[glname].texnum == 0) {
    slot = static_cast<int>(glname);
  } else {
    for (int i = 1; i < MAX_TEXTURES; ++i) {
      if (gl_textures[i].texnum == 0) {
        slot = i;
        break;
      }
    }
  }

  if (slot == 0) {
    // The GL name goes back at once: no record will ever own it.
    pglDeleteTextures(1, &glname);
    gEngfuncs.Host_Error("%s: MAX_TEXTURES limit exceeds\n", "GL_AllocTexture");
    return nullptr;
  }

  gl_texture_t *tex = &gl_textures[slot];
  *tex = gl_texture_t{};
  Q_strncpy(tex->name, name, sizeof(tex->name));
  tex->texnum = glname;
  tex->flags = flags;
  // Example: a first allocation landing in slot 40 raises gl_numTextures from 1 to 41.
  if (gl_numTextures < slot + 1) gl_numTextures = slot + 1;
  GL_LinkTexture(tex);
  return tex;
}

void GL_DeleteTexture(gl_texture_t *tex) {
  if (tex == nullptr) return;

  // Unlinked first, so the name can no longer be found while the record is being emptied.
  GL_UnlinkTexture(tex);

  for (int i = 0; i < MAX_TEXTURE_UNITS; ++i) {
    // Cached bindings of this GL name are dropped; otherwise a later texture given the same name
    // could be skipped by GL_Bind as already bound.
    if (glState.currentTextures[i] != static_cast<GLint>(tex->texnum)) continue;
    if (glState.currentTextureTargets[i] != 0) {
      // The unit must be active for pglDisable to act on it.
      GL_SelectTexture(i);
      pglDisable(glState.currentTextureTargets[i]);
    }
    glState.currentTextures[i] = -1;
    glState.currentTexturesIndex[i] = 0;
    glState.currentTextureTargets[i] = 0;
  }

  if (tex->original != nullptr) gEngfuncs.FS_FreeImage(tex->original);
  // The GL name is returned only while the context exists.
  if (glw_state.initialized && tex->texnum != 0) pglDeleteTextures(1, &tex->texnum);

  *tex = gl_texture_t{};
}

void GL_FreeTexture(unsigned int texnum) {
  // Slot 0 and numbers outside the table are ignored, as are free slots.
  if (texnum == 0 || texnum >= MAX_TEXTURES) return;
  gl_texture_t *tex = &gl_textures[texnum];
  if (tex->texnum == 0) return;
  // A live record without a name is reported and kept, not freed.
  if (tex->name[0] == '\0') {
    GL_ReportUnnamed(tex);
    return;
  }
  GL_DeleteTexture(tex);
}

const char *GL_TargetToString(GLenum target) {
  switch (target) {
    case GL_TEXTURE_1D:
      return "1D";
    case GL_TEXTURE_2D:
      return "2D";
    case GL_TEXTURE_3D:
      return "3D";
    case GL_TEXTURE_RECTANGLE:
      return "Rect";
    case GL_TEXTURE_CUBE_MAP:
      return "Cube";
    case GL_TEXTURE_2D_ARRAY:
      return "Array";
    case GL_TEXTURE_2D_MULTISAMPLE:
      return "2D Multisample";
    default:
      return "??";
  }
}

void R_TextureList_f(void) {
  gEngfuncs.Con_Printf("\n");
  gEngfuncs.Con_Printf(" -id-   -w-  -h-     -size- -fmt- -type- -data-  -encode- -wrap- -depth- -name--------\n");

  int count = 0;
  size_t total = 0;
  // Slot 0 is visited too but has texnum 0 and is skipped like any free slot.
  for (int i = 0; i < gl_numTextures; ++i) {
    const gl_texture_t &tex = gl_textures[i];
    if (tex.texnum == 0) continue;
    ++count;
    total += tex.size;

    gEngfuncs.Con_Printf("%4i: ", i);
    gEngfuncs.Con_Printf("%4i %4i ", tex.width, tex.height);
    gEngfuncs.Con_Printf("%12s ", Q_pretifymem(static_cast<float>(tex.size), 2));
    gEngfuncs.Con_Printf("%s", GL_FormatName(tex.format));
    gEngfuncs.Con_Printf("%s", GL_TargetColumn(tex.target));
    gEngfuncs.Con_Printf("%s", (tex.flags & TF_NORMALMAP) != 0 ? "normal  " : "diffuse ");
    gEngfuncs.Con_Printf("%s", GL_EncodeColumn(tex.encode));
    if ((tex.flags & TF_CLAMP) != 0)
      gEngfuncs.Con_Printf("clamp  ");
    else if ((tex.flags & TF_BORDER) != 0)
      gEngfuncs.Con_Printf("border ");
    else
      gEngfuncs.Con_Printf("repeat ");
    gEngfuncs.Con_Printf("   %d  ", tex.depth);
    gEngfuncs.Con_Printf("  %s\n", tex.name);
  }

  gEngfuncs.Con_Printf("---------------------------------------------------------\n");
  gEngfuncs.Con_Printf("%i total textures\n", count);
  gEngfuncs.Con_Printf("%s total memory used\n", Q_pretifymem(static_cast<float>(total), 2));
  gEngfuncs.Con_Printf("\n");
}

void R_InitImages(void) {
  memset(gl_textures, 0, sizeof(gl_textures));
  memset(gl_texturesHashTable, 0, sizeof(gl_texturesHashTable));
  g_showTexturesHintShown = false;

  // The placeholder is linked by name but keeps texnum 0, so it is never treated as live or handed
  // out.
  Q_strncpy(gl_textures[0].name, "*unused*", sizeof(gl_textures[0].name));
  GL_LinkTexture(&gl_textures[0]);
  // Starts at 1 so the placeholder is the only slot counted before any allocation.
  gl_numTextures = 1;

  R_SetTextureParameters();

  gEngfuncs.Cmd_AddCommand("texturelist", R_TextureList_f, "display loaded textures list");
}

void R_ShutdownImages(void) {
  gEngfuncs.Cmd_RemoveCommand("texturelist");

  // GL_CleanUpTextureUnits walks down from the active unit, so the highest unit is selected first
  // to clean every unit down to 0.
  GL_SelectTexture(GL_MaxTextureUnits() - 1);
  GL_CleanUpTextureUnits(0);

  for (int i = 0; i < gl_numTextures; ++i) {
    gl_texture_t *tex = &gl_textures[i];
    if (tex->texnum == 0) continue;
    // Unnamed live records are reported instead of deleted, matching GL_FreeTexture.
    if (tex->name[0] == '\0')
      GL_ReportUnnamed(tex);
    else
      GL_DeleteTexture(tex);
  }

  // The cache is reset again, since reported records kept their bindings.
  for (int i = 0; i < MAX_TEXTURE_UNITS; ++i) {
    glState.currentTextures[i] = -1;
    glState.currentTexturesIndex[i] = 0;
    glState.currentTextureTargets[i] = 0;
  }
  memset(gl_texturesHashTable, 0, sizeof(gl_texturesHashTable));
  // Zeroing the whole table afterwards also drops the records that were only reported.
  memset(gl_textures, 0, sizeof(gl_textures));
  gl_numTextures = 0;

  // The scratch buffers live in the temporary pool, which goes away after this.
  GL_FreeImageScratch();
}

void R_ShowTextures(void) {
  if (r_showtextures->value == 0.0f || gpGlobals == nullptr) return;

  if (!g_showTexturesHintShown) {
    gEngfuncs.CL_CenterPrint("use '<-' and '->' keys to change atlas page, '^' and 'v' to zoom, ESC to quit", 0.25f);
    g_showTexturesHintShown = true;
  }

  pglClear(GL_COLOR_BUFFER_BIT);

  int charHeight = 0;
  gEngfuncs.Con_DrawStringLen(nullptr, nullptr, &charHeight);
  // Two text lines under each cell hold the name and the size line.
  const int lines = charHeight * 2;
  const int screenW = gpGlobals->width, screenH = gpGlobals->height;

  const float zoom = r_showtextures_zoom->value;
  // Zoom 1 gives a 200-pixel cell; below 0.25 it is 50, from 4 up it is 800.
  int cell = zoom < 0.25f ? 50 : zoom < 4.0f ? static_cast<int>(zoom * 200.0f) : 800;
  // The cell is clamped to the screen width and to the height minus the text lines, then raised to
  // at least 32 pixels.
  if (cell > screenW) cell = screenW;
  if (cell > screenH - lines) cell = screenH - lines;
  if (cell < 1) cell = 1;
  if (cell < 32) cell = 32;

  int columns = screenW / cell;
  if (columns < 1) columns = 1;
  int rows = screenH / (cell + lines);
  if (rows < 1) rows = 1;
  const int perPage = columns * rows;

  // r_showtextures 1 shows page 0.
  int page = Q_TruncateToInt(r_showtextures->value - 1.0);
  if (page < 0) page = 0;
  // The page is capped so page * perPage + 1 cannot overflow an int.
  if (page > (INT_MAX - 1) / perPage) page = (INT_MAX - 1) / perPage;
  // The +1 keeps the placeholder slot 0 off every page.
  int first = page * perPage + 1;

  // Whole pages without a live texture are skipped.
  int skipped = 0;
  // Starting from the requested page, the first page holding any live texture is shown instead,
  // and the number of skipped pages is printed.
  while (first < MAX_TEXTURES - 1) {
    bool live = false;
    for (int i = first; i < first + perPage && i < MAX_TEXTURES; ++i) {
      if (GL_IsLiveTexture(i)) {
        live = true;
        break;
      }
    }
    if (live) break;
    first += perPage;
    ++skipped;
  }
  if (skipped > 0) {
    char text[128];
    Q_snprintf(text, sizeof(text), "%s: skipped %d empty texture pages", "R_ShowTextures", skipped);
    gEngfuncs.CL_CenterPrint(text, 0.25f);
  }

  GL_SetRenderMode(kRenderTransTexture);

  const double time = gEngfuncs.pfnTime != nullptr ? gEngfuncs.pfnTime() : 0.0;
  // The fraction of time / 2 runs from 0 to 1 every two seconds and is used as the third
  // coordinate of 3D and array textures.
  const float layer = static_cast<float>(time / 2.0 - floor(time / 2.0));
  const rgba_t white = {255, 255, 255, 255};

  for (int k = 0; k < perPage; ++k) {
    const int i = first + k;
    if (i >= MAX_TEXTURES) break;
    if (!GL_IsLiveTexture(i)) continue;
    gl_texture_t *tex = &gl_textures[i];

    const int x = (k % columns) * screenW / columns;
    const int y = (k / columns) * screenH / rows;
    const float w = static_cast<float>(cell), h = static_cast<float>(cell);

    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(i));
    // Depth maps with comparison on have it switched off for the draw so the depth values
    // themselves are sampled, and switched back on afterwards.
    const bool compare = (tex->flags & TF_DEPTHMAP) != 0 && (tex->flags & TF_NOCOMPARE) == 0;
    if (compare) pglTexParameteri(tex->target, GL_TEXTURE_COMPARE_MODE, GL_NONE);

    pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    pglBegin(GL_QUADS);
    // Rectangle textures are addressed in texels, so their corners use width and height rather
    // than 1.
    if (tex->target == GL_TEXTURE_RECTANGLE) {
      pglTexCoord2f(0, 0);
      pglVertex2f(x, y);
      pglTexCoord2f(tex->width, 0);
      pglVertex2f(x + w, y);
      pglTexCoord2f(tex->width, tex->height);
      pglVertex2f(x + w, y + h);
      pglTexCoord2f(0, tex->height);
      pglVertex2f(x, y + h);
    } else if (tex->target == GL_TEXTURE_CUBE_MAP && pglTexCoord3f != nullptr) {
      // The view direction turns once every four seconds around the cube.
      const double angle = 2.0 * M_PI * (time / 4.0 - floor(time / 4.0));
      const float s = static_cast<float>(sin(angle)), c = static_cast<float>(cos(angle));
      const float a = 0.75f * c - s, b = 0.75f * s + c, cc = s + 0.75f * c, d = 0.75f * s - c;
      pglTexCoord3f(a, b, 1);
      pglVertex2f(x, y);
      pglTexCoord3f(cc, d, 1);
      pglVertex2f(x + w, y);
      pglTexCoord3f(cc, d, -1);
      pglVertex2f(x + w, y + h);
      pglTexCoord3f(a, b, -1);
      pglVertex2f(x, y + h);
    } else if (pglTexCoord3f != nullptr && (tex->target == GL_TEXTURE_3D || tex->target == GL_TEXTURE_2D_ARRAY)) {
      pglTexCoord3f(0, 0, layer);
      pglVertex2f(x, y);
      pglTexCoord3f(1, 0, layer);
      pglVertex2f(x + w, y);
      pglTexCoord3f(1, 1, layer);
      pglVertex2f(x + w, y + h);
      pglTexCoord3f(0, 1, layer);
      pglVertex2f(x, y + h);
    } else {
      // Flat textures need no third coordinate (the emulation has none to give).
      pglTexCoord2f(0, 0);
      pglVertex2f(x, y);
      pglTexCoord2f(1, 0);
      pglVertex2f(x + w, y);
      pglTexCoord2f(1, 1);
      pglVertex2f(x + w, y + h);
      pglTexCoord2f(0, 1);
      pglVertex2f(x, y + h);
    }
    pglEnd();
    if (compare) pglTexParameteri(tex->target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);

    char base[MAX_TEXTURE_NAME];
    COM_FileBase(tex->name, base, sizeof(base));
    int textW = 0;
    gEngfuncs.Con_DrawStringLen(base, &textW, nullptr);
    // A name wider than the cell is cut after 16 characters and ends in "..".
    if (textW > cell) {
      memcpy(base + 16, "..", 3);
    }
    gEngfuncs.Con_DrawString(x + 1, y, base, white);

    char text[64];
    if (tex->target == GL_TEXTURE_3D || tex->target == GL_TEXTURE_2D_ARRAY)
      Q_snprintf(text, sizeof(text), "%ix%ix%i %s", tex->width, tex->height, tex->depth,
                 GL_TargetToString(tex->target));
    else
      Q_snprintf(text, sizeof(text), "%ix%i %s", tex->width, tex->height, GL_TargetToString(tex->target));
    gEngfuncs.Con_DrawString(x + 1, y + charHeight, text, white);

    const char *size = Q_pretifymem(static_cast<float>(tex->size), 2);
    int sizeW = 0;
    gEngfuncs.Con_DrawStringLen(size, &sizeW, nullptr);
    // The memory size is right-aligned on the second text line of the cell.
    gEngfuncs.Con_DrawString(x + cell - sizeW - 1, y + charHeight, size, white);
  }

  gEngfuncs.CL_DrawCenterPrint();
  // pglFinish waits until every drawing command issued above has been completed.
  pglFinish();
}
