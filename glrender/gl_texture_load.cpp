// Every way a texture comes into being: by name through the engine's image loader, from
// an image the caller holds, as an empty or caller-filled texture of a size, as an array
// of several images, and by processing a kept source again. All of them check the name,
// return the texture of that name if there is one, else allocate, process, upload and
// apply the sampler state. A failed upload leaves neither a record nor a GL name.
#include <cstring>

#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"

namespace {

// Releases a record whose upload failed, exactly as deletion does.
void GL_ReleaseFailedTexture(gl_texture_t *tex) { GL_DeleteTexture(tex); }

// Sampler state goes to GL only once the window state is initialized; before that the call does
// nothing, and the texture keeps whatever state its upload left.
void GL_ApplyParamsIfUp(gl_texture_t *tex) {
  if (glw_state.initialized) GL_ApplyTextureParams(tex);
}

// The texture number is the slot index found by pointer difference, so a record at gl_textures[7]
// gives 7. It is not the GL name kept in texnum.
int GL_TextureNumber(const gl_texture_t *tex) { return static_cast<int>(tex - gl_textures); }

// Allocates, processes and uploads an image the caller owns; 0 on failure. The engine's
// processing may replace the image: *pic follows it.
int GL_CreateFromImage(const char *name, rgbdata_t **pic, texFlags_t flags) {
  // Returns 0 without touching *pic when no slot is free, so the caller still frees the image it
  // passed in.
  gl_texture_t *tex = GL_AllocTexture(name, flags);
  if (tex == nullptr) return 0;
  GL_ProcessImage(tex, pic);
  // A null image after processing counts as a failure, the same as a failed upload.
  if (*pic == nullptr || !GL_UploadTexture(tex, *pic)) {
    GL_ReleaseFailedTexture(tex);
    return 0;
  }
  GL_ApplyParamsIfUp(tex);
  return GL_TextureNumber(tex);
}

// Copies a texture number into the matching field of tr through a pointer to member. Names are
// compared case-sensitively and must match exactly. Other names change nothing, and a failed
// creation stores 0, which clears the field.
void GL_StoreSpecialTexture(const char *name, int texnum) {
  static const struct {
    const char *name;
    int gl_globals_t::*field;
  } kSpecial[] = {
      {"*default", &gl_globals_t::defaultTexture}, {"*particle", &gl_globals_t::particleTexture},
      {"*white", &gl_globals_t::whiteTexture},     {"*gray", &gl_globals_t::grayTexture},
      {"*black", &gl_globals_t::blackTexture},
  };
  for (const auto &entry : kSpecial) {
    if (strcmp(name, entry.name) == 0) {
      tr.*entry.field = texnum;
      return;
    }
  }
}

// Only kinds in this range are resampled when a layer's size differs. Any other kind must already
// match the first layer byte for byte.
bool GL_IsUncompressedLayerKind(int kind) { return kind >= PF_RGBA_32 && kind <= PF_LUMINANCE; }

// The array name: the layers' base names joined by '|', the last followed by the count.
bool GL_BuildArrayName(const char **names, int count, char *out, size_t size) {
  out[0] = '\0';
  size_t used = 0;
  for (int i = 0; i < count; ++i) {
    char base[MAX_TEXTURE_NAME];
    COM_FileBase(names[i], base, sizeof(base));
    char piece[MAX_TEXTURE_NAME + 16];
    if (i + 1 < count)
      Q_snprintf(piece, sizeof(piece), "%s|", base);
    else
      Q_snprintf(piece, sizeof(piece), "%s[%i]", base, count);
    const size_t length = strlen(piece);
    // The >= keeps one byte free for the terminator.
    if (used + length >= size) return false;
    memcpy(out + used, piece, length + 1);
    used += length;
  }
  return true;
}

// The array's image was assembled in the temporary pool by the renderer itself.
void GL_FreeAssembledImage(rgbdata_t *pic) {
  // The buffer and the header come from separate allocations, so each is freed on its own.
  if (pic == nullptr) return;
  if (pic->buffer != nullptr) Mem_Free(pic->buffer);
  Mem_Free(pic);
}

}  // namespace

// An existing texture of this name is returned as it is, without reloading, and the flags passed
// here are ignored.
int GL_LoadTexture(const char *name, const byte *buffer, size_t size, int flags) {
  if (!GL_CheckTexName(name)) return 0;
  if (const gl_texture_t *existing = GL_TextureForName(name)) return GL_TextureNumber(existing);

  unsigned int force = 0;
  if ((flags & TF_NOFLIP_TGA) != 0) force |= IL_DONTFLIP_TGA;
  if ((flags & TF_KEEP_SOURCE) != 0 && (flags & TF_EXPAND_SOURCE) == 0) force |= IL_KEEP_8BIT;
  // Set before FS_LoadImage because the force flags apply to that load. Keeping a source without
  // expanding it asks the loader to keep 8-bit data.
  gEngfuncs.Image_SetForceFlags(force);

  rgbdata_t *pic = gEngfuncs.FS_LoadImage(name, buffer, size);
  if (pic == nullptr) return 0;

  const int texnum = GL_CreateFromImage(name, &pic, static_cast<texFlags_t>(flags));
  // Frees whichever image pic now points to, after a possible replacement by processing, whether
  // or not the upload succeeded.
  if (pic != nullptr) gEngfuncs.FS_FreeImage(pic);
  return texnum;
}

// With update, an existing texture is processed and uploaded again in place. The caller keeps
// ownership of pic in every path.
int GL_LoadTextureFromBuffer(const char *name, rgbdata_t *pic, texFlags_t flags, qboolean update) {
  if (!GL_CheckTexName(name)) return 0;

  gl_texture_t *tex = GL_TextureForName(name);
  if (tex != nullptr && !update) return GL_TextureNumber(tex);
  if (pic == nullptr) return 0;

  if (tex != nullptr) {
    // Flags are only ever added on update, never removed.
    tex->flags = static_cast<texFlags_t>(tex->flags | flags);
    rgbdata_t *image = pic;
    GL_ProcessImage(tex, &image);
    if (image == nullptr || !GL_UploadTexture(tex, image)) return 0;
    GL_ApplyParamsIfUp(tex);
    return GL_TextureNumber(tex);
  }

  // Asking to update a name with no texture is a host error, not a silent creation.
  if (update) {
    gEngfuncs.Host_Error("%s: couldn't find texture %s for update\n", "GL_LoadTextureFromBuffer", name);
    return 0;
  }

  rgbdata_t *image = pic;
  return GL_CreateFromImage(name, &image, flags);
}

int GL_CreateTexture(const char *name, int width, int height, const void *buffer, texFlags_t flags) {
  if (name == nullptr) return 0;
  if ((flags & TF_CUBEMAP) != 0 && !GL_Support(GL_TEXTURE_CUBEMAP_EXT)) return 0;
  // The upper limit is 0xFFFF because the header's width and height are 16-bit. A rejected size
  // still stores 0 for a special name.
  if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF) {
    GL_StoreSpecialTexture(name, 0);
    return 0;
  }

  rgbdata_t header{};
  header.width = static_cast<uint16_t>(width);
  header.height = static_cast<uint16_t>(height);
  header.type = PF_RGBA_32;
  // Bytes per component. For example, 256x256 with TF_ARB_16BIT gives 256*256*4*2 = 524288 bytes,
  // and a cubemap multiplies that by 6 to 3145728.
  const size_t scale = (flags & TF_ARB_16BIT) != 0 ? 2 : (flags & TF_ARB_FLOAT) != 0 ? 4 : 1;
  header.size = static_cast<size_t>(width) * height * 4 * scale;
  header.buffer = static_cast<byte *>(const_cast<void *>(buffer));
  // Luminance and alpha-contrast textures are not marked as having colour.
  if ((flags & (TF_LUMINANCE | TF_ALPHACONTRAST)) == 0) header.flags |= IMAGE_HAS_COLOR;
  if ((flags & TF_HAS_ALPHA) != 0) header.flags |= IMAGE_HAS_ALPHA;
  if ((flags & TF_CUBEMAP) != 0) {
    header.flags |= IMAGE_CUBEMAP;
    header.size *= 6;
  }

  int texnum = 0;
  if (GL_CheckTexName(name)) {
    const bool update = (flags & TF_UPDATE) != 0;
    // TF_UPDATE becomes the update argument. It and TF_TEXTURE_3D are removed from the flags the
    // record receives.
    texnum =
        GL_LoadTextureFromBuffer(name, &header, static_cast<texFlags_t>(flags & ~(TF_UPDATE | TF_TEXTURE_3D)), update);
  }
  // Runs whatever the outcome, so a special name always reflects the latest attempt.
  GL_StoreSpecialTexture(name, texnum);
  return texnum;
}

int GL_CreateTextureArray(const char *name, int width, int height, int depth, const void *buffer, texFlags_t flags) {
  // A 3D texture needs 3D support; anything else needs array support.
  if ((flags & TF_TEXTURE_3D) != 0 ? !GL_Support(GL_TEXTURE_3D_EXT) : !GL_Support(GL_TEXTURE_ARRAY_EXT)) return 0;
  if (!GL_CheckTexName(name)) return 0;
  if (const gl_texture_t *existing = GL_TextureForName(name)) return GL_TextureNumber(existing);

  rgbdata_t header{};
  // Sizes below 1 become 1. For example, 64x64 with depth 8 gives 64*64*8*4 = 131072 bytes.
  header.width = static_cast<uint16_t>(width < 1 ? 1 : width);
  header.height = static_cast<uint16_t>(height < 1 ? 1 : height);
  header.depth = static_cast<uint16_t>(depth < 1 ? 1 : depth);
  header.type = PF_RGBA_32;
  header.size = static_cast<size_t>(header.width) * header.height * header.depth * 4;
  header.buffer = static_cast<byte *>(const_cast<void *>(buffer));
  if ((flags & TF_LUMINANCE) == 0) header.flags |= IMAGE_HAS_COLOR;
  if ((flags & TF_HAS_ALPHA) != 0) header.flags |= IMAGE_HAS_ALPHA;
  // Only arrays are marked multilayer; a 3D texture is one volume.
  if ((flags & TF_TEXTURE_3D) == 0) header.flags |= IMAGE_MULTILAYER;

  const unsigned int dropped = TF_CUBEMAP | TF_SKYSIDE | TF_HAS_LUMA | TF_MAKELUMA | TF_ALPHACONTRAST;
  rgbdata_t *image = &header;
  return GL_CreateFromImage(name, &image, static_cast<texFlags_t>(flags & ~dropped));
}

// The layer count stops at the first null or empty name, or at the context's layer limit.
int GL_LoadTextureArray(const char **names, int flags) {
  if (names == nullptr || names[0] == nullptr || !glw_state.initialized) return 0;

  int count = 0;
  while (names[count] != nullptr && names[count][0] != '\0' && count < glConfig.max_2d_texture_layers) ++count;
  if (count == 0 || glConfig.max_2d_texture_layers == 0) return 0;

  char name[MAX_TEXTURE_NAME];
  if (!GL_BuildArrayName(names, count, name, sizeof(name))) return 0;
  // An existing array of the built name is returned before any layer is loaded.
  if (const gl_texture_t *existing = GL_TextureForName(name)) return GL_TextureNumber(existing);

  rgbdata_t *pic = nullptr;
  int loaded = 0;
  size_t layerSize = 0;
  for (int i = 0; i < count; ++i) {
    rgbdata_t *src = gEngfuncs.FS_LoadImage(names[i], nullptr, 0);
    if (src == nullptr) break;

    // The first layer fixes the kind, mip count, encoding and layer size for all the others. Its
    // buffer has room for count layers, and depth then counts the layers copied.
    if (pic == nullptr) {
      pic = static_cast<rgbdata_t *>(Mem_Calloc(r_temppool, sizeof(rgbdata_t)));
      *pic = *src;
      layerSize = src->size;
      pic->buffer = static_cast<byte *>(Mem_Calloc(r_temppool, layerSize * count));
      pic->palette = nullptr;
      pic->depth = 0;
    } else {
      const char *mismatch = nullptr;
      if (src->type != pic->type)
        mismatch = "^1Error: ^7%s: mismatch image format for %s and %s\n";
      else if (src->numMips != pic->numMips)
        mismatch = "^1Error: ^7%s: mismatch mip count for %s and %s\n";
      else if (src->encode != pic->encode)
        mismatch = "^1Error: ^7%s: mismatch custom encoding for %s and %s\n";
      // Image_Process may replace src or leave it null. The size check that follows catches both a
      // null result and a compressed layer of another size.
      if (mismatch == nullptr && GL_IsUncompressedLayerKind(src->type) &&
          (src->width != pic->width || src->height != pic->height))
        gEngfuncs.Image_Process(&src, pic->width, pic->height, IMAGE_RESAMPLE, 0.0f);
      if (mismatch == nullptr && (src == nullptr || src->size != layerSize))
        mismatch = "^1Error: ^7%s: mismatch image size for %s and %s\n";
      if (mismatch != nullptr) {
        gEngfuncs.Con_Printf(mismatch, "GL_LoadTextureArray", names[0], names[i]);
        if (src != nullptr) gEngfuncs.FS_FreeImage(src);
        break;
      }
    }

    // Level-major: the layers of one level lie side by side.
    const int mips = src->numMips > 0 ? src->numMips : 1;
    // levelStart is where the current level's block begins across all layers, and read is the
    // offset in the source. With 3 layers, a 16384-byte level 0 and a 4096-byte level 1, layer 1's
    // level 1 lands at 49152 + 4096 = 53248.
    size_t levelStart = 0, read = 0;
    for (int m = 0; m < mips; ++m) {
      const int w = src->width >> m > 0 ? src->width >> m : 1;
      const int h = src->height >> m > 0 ? src->height >> m : 1;
      const size_t levelSize = gEngfuncs.Image_CalcImageSize(src->type, w, h, 1);
      // Stops copying levels before either buffer would be overrun.
      if (read + levelSize > src->size || levelStart + levelSize * count > layerSize * count) break;
      memcpy(pic->buffer + levelStart + static_cast<size_t>(i) * levelSize, src->buffer + read, levelSize);
      read += levelSize;
      levelStart += levelSize * count;
    }
    gEngfuncs.FS_FreeImage(src);
    ++pic->depth;
    ++loaded;
  }

  // Any break above leaves loaded below count, so a partial array is never created.
  if (loaded != count) {
    gEngfuncs.Con_Printf("^1Error: ^7%s: not all layers were loaded. Texture array is not created\n",
                         "GL_LoadTextureArray");
    GL_FreeAssembledImage(pic);
    return 0;
  }

  pic->flags |= IMAGE_MULTILAYER;
  // The size came from the first layer through the struct copy, so this gives the total for all
  // layers.
  pic->size *= count;
  rgbdata_t *image = pic;
  const int texnum = GL_CreateFromImage(name, &image, static_cast<texFlags_t>(flags));
  // An image still equal to pic was assembled here and is freed from the pool. A replacement image
  // came from the engine and goes back through FS_FreeImage.
  if (image == pic)
    GL_FreeAssembledImage(pic);
  else if (image != nullptr)
    gEngfuncs.FS_FreeImage(image);
  return texnum;
}

// Reprocesses a kept source (the original field) on a copy, so the original survives later calls.
// Any gamma other than -1 applies light gamma; otherwise both colours must be given for a remap.
void GL_ProcessTexture(int texnum, float gamma, int topColor, int bottomColor) {
  if (texnum <= 0 || texnum >= MAX_TEXTURES) return;
  gl_texture_t *tex = &gl_textures[texnum];

  unsigned int flags = 0;
  if (gamma != -1.0f) {
    flags = IMAGE_LIGHTGAMMA;
  } else {
    if (topColor == -1 || bottomColor == -1) {
      gEngfuncs.Con_Printf("^1Error: ^7%s: bad operation for %s\n", "GL_ProcessTexture", tex->name);
      return;
    }
    flags = IMAGE_REMAP;
  }

  if (tex->original == nullptr) {
    gEngfuncs.Con_Printf("^1Error: ^7%s: no input data for %s\n", "GL_ProcessTexture", tex->name);
    return;
  }
  // Kinds from PF_DXT1 to PF_KTX2_RAW count as compressed and cannot be reprocessed.
  if (tex->original->type >= PF_DXT1 && tex->original->type <= PF_KTX2_RAW) {
    gEngfuncs.Con_Printf("^1Error: ^7%s: can't process compressed texture %s\n", "GL_ProcessTexture", tex->name);
    return;
  }
  // Indexed sources are expanded to RGBA so the remap and gamma have texels to change.
  if (tex->original->type == PF_INDEXED_24 || tex->original->type == PF_INDEXED_32) flags |= IMAGE_FORCE_RGBA;

  rgbdata_t *copy = gEngfuncs.FS_CopyImage(tex->original);
  if (copy == nullptr) return;
  gEngfuncs.Image_Process(&copy, topColor, bottomColor, flags, 0.0f);
  if (copy != nullptr) {
    GL_UploadTexture(tex, copy);
    GL_ApplyParamsIfUp(tex);
    gEngfuncs.FS_FreeImage(copy);
  }
}

// For model "car" and base name "wheel" the path is "materials/car/wheel.tga". A truncated path is
// reported as overflow. Without a filesystem API the result is a miss, and the path is given as
// the reason.
qboolean R_SearchForTextureReplacement(char *out, size_t size, const char *modelname, const char *textureName) {
  char base[MAX_TEXTURE_NAME];
  COM_FileBase(textureName, base, sizeof(base));
  const int length = Q_snprintf(out, size, "materials/%s/%s.tga", modelname, base);

  const char *reason = nullptr;
  bool hit = false;
  if (length < 0 || static_cast<size_t>(length) >= size) {
    reason = "overflow";
  } else if (gEngfuncs.fsapi != nullptr && gEngfuncs.fsapi->FileExists(out, 0)) {
    hit = true;
  } else {
    reason = out;
  }

  // Misses are logged only when host_allow_materials is 2.
  if (!hit && host_allow_materials->value == 2.0f)
    gEngfuncs.Con_Printf("Looking for %s tex replacement...^3MISS (%s)\n", modelname, reason);
  return hit;
}

void R_TextureReplacementReport(const char *modelname, int texnum, const char *path) {
  // A texture number of 0 is logged as FAIL, anything else as OK, and only at level 2.
  if (host_allow_materials->value != 2.0f) return;
  if (texnum == 0)
    gEngfuncs.Con_Printf("Looking for %s tex replacement...^1FAIL (%s)\n", modelname, path);
  else
    gEngfuncs.Con_Printf("Looking for %s tex replacement...^2OK (%s)\n", modelname, path);
}
