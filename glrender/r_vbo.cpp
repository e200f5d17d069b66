// Building and freeing the world's vertex buffers, and the walk's hand-over of visible
// surfaces to them.
#include "glrender/r_vbo.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "glrender/gl_stats.h"
#include "glrender/gl_texture.h"

vbo_static_t vbos;
// R_AddSurfToVBO reads tmu_dt; R_GenerateVBO resets tmu_gl to 0.
multitexturestate_t mtst = {0, -1, 1, false, 0, false, nullptr};
arraystate_t vboarray;

namespace {

// Surfaces of these kinds stay on the polygon path: sky, water, conveyors, alpha-tested.
constexpr int kNotBuffered = SURF_DRAWSKY | SURF_DRAWTURB_QUADS | SURF_DRAWTURB | SURF_CONVEYOR | SURF_TRANSPARENT;

// Draw ranges start empty: the minimums at their largest and the maximums at 0. The first added
// surface therefore sets both; for example, page 3 gives min 3 and max 4.
void R_ResetDrawRanges() {
  vbos.minlightmap = MAX_LIGHTMAPS;
  vbos.maxlightmap = 0;
  vbos.mintexture = 2147483647;
  vbos.maxtexture = 0;
}

bool R_VBOFunctionsPresent() {
  return pglGenBuffersARB != nullptr && pglBindBufferARB != nullptr && pglBufferDataARB != nullptr &&
         pglBufferSubDataARB != nullptr && pglDeleteBuffersARB != nullptr;
}

// The world texture index of the texture a surface shows at map start, or -1.
int R_SurfaceTextureIndex(msurface_t *surf) {
  const texture_t *t = R_TextureAnimation(surf);
  // last keeps the previous match, so runs of surfaces with the same texture skip the scan. It is
  // checked against the current texture count before use.
  static int last = 0;
  if (last < tr.worldmodel->numtextures && tr.worldmodel->textures[last] == t) return last;
  for (int j = 0; j < tr.worldmodel->numtextures; ++j) {
    if (tr.worldmodel->textures[j] == t) return last = j;
  }
  return -1;
}

// A surface the buffers can hold: drawable, of an ordinary kind, and on a lightmap page
// (one refused a rectangle at map start stays out).
bool R_SurfaceBufferable(const msurface_t *surf, int pages) {
  if (surf->texinfo == nullptr || surf->texinfo->texture == nullptr || surf->polys == nullptr) return false;
  if ((surf->flags & kNotBuffered) != 0) return false;
  if (surf->lightmaptexturenum < 0 || surf->lightmaptexturenum >= pages) return false;
  // The polygon must have between 3 and VBO_MAX_ARRAY_VERTS vertices.
  return surf->polys->numverts >= 3 && surf->polys->numverts <= VBO_MAX_ARRAY_VERTS;
}

vboarray_t *R_NewArray() { return static_cast<vboarray_t *>(Mem_Calloc(vbos.mempool, sizeof(vboarray_t))); }

// Vertex storage is allocated only once the first pass knows the array's final length.
void R_CloseArray(vboarray_t *array) {
  array->array =
      static_cast<vbovertex_t *>(Mem_Calloc(vbos.mempool, sizeof(vbovertex_t) * static_cast<size_t>(array->array_len)));
}

// Uploads the array as static data and leaves its buffer bound.
void R_UploadArray(vboarray_t *array) {
  pglGenBuffersARB(1, &array->glindex);
  pglBindBufferARB(GL_ARRAY_BUFFER, array->glindex);
  pglBufferDataARB(GL_ARRAY_BUFFER, static_cast<GLsizeiptrARB>(array->array_len) * sizeof(vbovertex_t), array->array,
                   GL_STATIC_DRAW);
}

// The name is zeroed in every case, so deleting it again does nothing.
void R_DeleteBuffer(unsigned int *name) {
  if (*name != 0 && pglDeleteBuffersARB != nullptr) pglDeleteBuffersARB(1, name);
  *name = 0;
}

}  // namespace

// A nonzero pool means the buffers are already built. R_ClearVBO must therefore run before they
// can be built again. Pages are capped at MAX_LIGHTMAPS, and with no pages or no textures nothing
// is built.
void R_GenerateVBO(void) {
  if (vbos.mempool != 0 || tr.worldmodel == nullptr || tr.worldmodel->numsurfaces <= 0) return;
  if (!R_VBOFunctionsPresent()) return;
  model_t *world = tr.worldmodel;
  const double start = gEngfuncs.pfnTime();
  const int pages = gl_lms.current_lightmap_texture < MAX_LIGHTMAPS ? gl_lms.current_lightmap_texture : MAX_LIGHTMAPS;
  const int textures = world->numtextures;
  if (pages <= 0 || textures <= 0) return;

  vbos.mempool = Mem_AllocPool("Render VBO Zone");
  vbos.pages = pages;
  vbos.numtextures = textures;
  vbos.numsurfaces = world->numsurfaces;
  R_ResetDrawRanges();
  vbos.minarraysplit_tex = 2147483647;
  vbos.maxarraysplit_tex = 0;
  vbos.minarraysplit_lm = 4;
  vbos.maxarraysplit_lm = 0;
  // One group for each pair of page and texture; the second pass walks all pages × textures of
  // them.
  vbos.textures = static_cast<vbotexture_t *>(
      Mem_Calloc(vbos.mempool, sizeof(vbotexture_t) * static_cast<size_t>(pages) * static_cast<size_t>(textures)));
  vbos.surfdata = static_cast<vbosurfdata_t *>(
      Mem_Calloc(vbos.mempool, sizeof(vbosurfdata_t) * static_cast<size_t>(world->numsurfaces)));
  vbos.arraylist = R_NewArray();
  vbos.decaldata = static_cast<vbodecaldata_t *>(Mem_Calloc(vbos.mempool, sizeof(vbodecaldata_t)));
  vbos.decaldata->lm =
      static_cast<msurface_t **>(Mem_Calloc(vbos.mempool, sizeof(msurface_t *) * static_cast<size_t>(pages)));
  // A decal slot with numVerts -1 is unused.
  for (vbodecal_t &d : vbos.decaldata->decals) d.numVerts = -1;

  // The surfaces in the buffers' order: page-major, then texture, then map order. A
  // stable bucket sort gives the order of a scan per page and texture in one pass.
  cl_entity_t *const savedEntity = RI.currententity;
  // Entity 0 is made current so R_TextureAnimation picks the world's frame; the caller's entity is
  // put back after the scan.
  RI.currententity = tr.entities != nullptr ? &tr.entities[0] : nullptr;
  std::vector<int> keys(static_cast<size_t>(world->numsurfaces), -1);
  std::vector<int> order;
  order.reserve(keys.size());
  for (int i = 0; i < world->numsurfaces; ++i) {
    msurface_t *surf = &world->surfaces[i];
    if (!R_SurfaceBufferable(surf, pages)) continue;
    const int j = R_SurfaceTextureIndex(surf);
    if (j < 0) continue;
    keys[static_cast<size_t>(i)] = surf->lightmaptexturenum * textures + j;
    order.push_back(i);
  }
  RI.currententity = savedEntity;
  std::stable_sort(order.begin(), order.end(),
                   [&keys](int a, int b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });

  // First pass: sizes, arrays and continuation groups.
  vboarray_t *array = vbos.arraylist;
  vbotexture_t *group = nullptr;
  int groupKey = -1;
  unsigned int largest = 0;
  for (const int i : order) {
    msurface_t *surf = &world->surfaces[i];
    const int key = keys[static_cast<size_t>(i)];
    const int k = key / textures, j = key % textures;
    const int n = surf->polys->numverts;
    // A new key means a new page and texture, so that pair's group is fetched.
    if (key != groupKey) {
      group = R_VBOGroup(k, j);
      groupKey = key;
    }
    // A surface that would overflow the array closes it and starts a new one. If the group already
    // has vertices in the old array, a continuation group is chained, because a group's indices
    // refer to a single array. The split ranges record which textures and pages span arrays.
    if (array->array_len + n > VBO_MAX_ARRAY_VERTS) {
      R_CloseArray(array);
      gEngfuncs.Con_Printf("^2Note: ^7%s: allocated array of %d verts, texture %d, lm %d\n", "R_GenerateVBO",
                           array->array_len, j, k);
      array->next = R_NewArray();
      array = array->next;
      if (group->len != 0) {
        group->next = static_cast<vbotexture_t *>(Mem_Calloc(vbos.mempool, sizeof(vbotexture_t)));
        group = group->next;
      }
      vbos.minarraysplit_tex = std::min(vbos.minarraysplit_tex, j);
      vbos.maxarraysplit_tex = std::max(vbos.maxarraysplit_tex, j + 1);
      vbos.minarraysplit_lm = std::min(vbos.minarraysplit_lm, k);
      vbos.maxarraysplit_lm = std::max(vbos.maxarraysplit_lm, k + 1);
    }
    // A group's first surface fixes its array, its first index and its page.
    if (group->len == 0) {
      group->vboarray = array;
      group->firstindex = static_cast<unsigned int>(array->array_len);
      group->lightmaptexturenum = static_cast<unsigned int>(k);
    }
    vbosurfdata_t &data = vbos.surfdata[i];
    data.vbotexture = group;
    data.texturenum = static_cast<unsigned int>(j);
    data.startindex = static_cast<unsigned int>(array->array_len);
    array->array_len += n;
    group->len += static_cast<unsigned int>(n);
    // The largest group sizes the dynamic-light index list below.
    largest = std::max(largest, group->len);
  }
  R_CloseArray(array);
  gEngfuncs.Con_Printf("^2Note: ^7%s: allocated array of %d verts in %.3g seconds\n", "R_GenerateVBO", array->array_len,
                       gEngfuncs.pfnTime() - start);

  // Second pass: index lists, vertex copies and uploads.
  const double filling = gEngfuncs.pfnTime();
  // Each group, continuations included, gets VBO_INDICES_PER_VERT × len indices. This is the same
  // bound R_AddSurfToVBO checks before writing.
  for (int g = 0; g < pages * textures; ++g) {
    for (vbotexture_t *t = &vbos.textures[g]; t != nullptr; t = t->next) {
      if (t->len == 0) continue;
      t->indexarray = static_cast<vboindex_t *>(
          Mem_Calloc(vbos.mempool, sizeof(vboindex_t) * VBO_INDICES_PER_VERT * static_cast<size_t>(t->len)));
    }
  }
  array = vbos.arraylist;
  int filled = 0;
  // Surfaces are visited in the same order as the first pass, so each array fills consecutively. A
  // surface whose group lives in a later array means the current array is complete and is
  // uploaded.
  for (const int i : order) {
    const msurface_t *surf = &world->surfaces[i];
    const vbosurfdata_t &data = vbos.surfdata[i];
    if (data.vbotexture->vboarray != array) {
      Assert(filled == array->array_len);
      R_UploadArray(array);
      array = array->next;
      filled = 0;
      if (array == nullptr) break;
    }
    const int n = surf->polys->numverts;
    Assert(static_cast<int>(data.startindex) == filled && filled + n <= array->array_len);
    // A surface that would run past its array is left out of the copy.
    if (static_cast<int>(data.startindex) + n > array->array_len) continue;
    // The polygon's vertex layout is copied straight in as buffer vertices.
    memcpy(&array->array[data.startindex], surf->polys->verts, sizeof(vbovertex_t) * static_cast<size_t>(n));
    filled += n;
  }
  if (array != nullptr) {
    Assert(filled == array->array_len);
    R_UploadArray(array);
  }

  // The decal buffer.
  pglGenBuffersARB(1, &vbos.decaldata->decalvbo);
  pglBindBufferARB(GL_ARRAY_BUFFER, vbos.decaldata->decalvbo);
  pglBufferDataARB(GL_ARRAY_BUFFER, sizeof(vbos.decaldata->decalarray), vbos.decaldata->decalarray, GL_DYNAMIC_DRAW);

  // Dynamic-light data: one coordinate pair per vertex of an array, indices for the
  // largest group.
  vbos.dlight_index_len = VBO_INDICES_PER_VERT * std::max(largest, 1u);
  vbos.dlight_index = static_cast<vboindex_t *>(
      Mem_Calloc(vbos.mempool, sizeof(vboindex_t) * static_cast<size_t>(vbos.dlight_index_len)));
  // With several arrays, a fixed VBO_DLIGHT_TC_SPLIT is used; with a single array, its length plus
  // one.
  vbos.dlight_tc_len = vbos.arraylist->next != nullptr ? VBO_DLIGHT_TC_SPLIT : vbos.arraylist->array_len + 1;
  vbos.dlight_tc =
      static_cast<float(*)[2]>(Mem_Calloc(vbos.mempool, sizeof(float[2]) * static_cast<size_t>(vbos.dlight_tc_len)));
  // The GL buffers for dynamic lights exist only when r_vbo_dlightmode is set.
  if (r_vbo_dlightmode.value != 0.0f) {
    pglGenBuffersARB(1, &vbos.dlight_vbo);
    pglBindBufferARB(GL_ARRAY_BUFFER, vbos.dlight_vbo);
    pglBufferDataARB(GL_ARRAY_BUFFER, sizeof(float[2]) * static_cast<size_t>(vbos.dlight_tc_len), nullptr,
                     GL_STREAM_DRAW);
    pglGenBuffersARB(1, &vbos.decal_dlight_vbo);
    pglBindBufferARB(GL_ARRAY_BUFFER, vbos.decal_dlight_vbo);
    pglBufferDataARB(GL_ARRAY_BUFFER, sizeof(vbos.decal_dlight), nullptr, GL_STREAM_DRAW);
  }

  // Nothing is left bound, tmu_gl is reset and the array state is emptied, so the next draw starts
  // from scratch.
  pglBindBufferARB(GL_ARRAY_BUFFER, 0);
  mtst.tmu_gl = 0;
  vboarray = arraystate_t{};
  const double end = gEngfuncs.pfnTime();
  gEngfuncs.Con_Reportf("^2Note: ^7%s: uploaded VBOs in %.3g seconds, %.3g seconds total\n", "R_GenerateVBO",
                        end - filling, end - start);
}

// GL buffers are deleted while the lists still point to them, and then the pool that holds all of
// that memory is freed. With nothing built, each step does nothing. A zero pool lets R_GenerateVBO
// build again.
void R_ClearVBO(void) {
  for (vboarray_t *a = vbos.arraylist; a != nullptr; a = a->next) R_DeleteBuffer(&a->glindex);
  if (vbos.decaldata != nullptr) R_DeleteBuffer(&vbos.decaldata->decalvbo);
  R_DeleteBuffer(&vbos.dlight_vbo);
  R_DeleteBuffer(&vbos.decal_dlight_vbo);
  vbos.arraylist = nullptr;
  vbos.textures = nullptr;
  vbos.surfdata = nullptr;
  vbos.decaldata = nullptr;
  vbos.dlight_index = nullptr;
  vbos.dlight_tc = nullptr;
  vbos.pages = vbos.numtextures = vbos.numsurfaces = vbos.dlight_tc_len = 0;
  vbos.dlight_index_len = 0;
  vboarray = arraystate_t{};
  if (vbos.mempool != 0) Mem_FreePool(&vbos.mempool);
  vbos.mempool = 0;
}

// Enabling builds the buffers if needed. Disabling keeps them, but R_AddSurfToVBO then refuses
// every surface.
void R_SetWorldVBO(bool enabled) {
  vbos.enabled = enabled;
  if (enabled) R_GenerateVBO();
}

// False sends the surface to the polygon path. True means it is handled: indexed for the buffers,
// chained for dynamic light, or it has no polygon at all.
qboolean R_AddSurfToVBO(msurface_t *surf, qboolean buildlightmap) {
  if (vbos.mempool == 0 || !vbos.enabled || tr.worldmodel == nullptr) return false;
  const ptrdiff_t index = surf - tr.worldmodel->surfaces;
  // Only surfaces that index into the world's surface table are taken.
  if (index < 0 || index >= vbos.numsurfaces) return false;
  const vbosurfdata_t &data = vbos.surfdata[index];
  vbotexture_t *group = data.vbotexture;
  // Surfaces that were never put in a buffer have no group.
  if (group == nullptr) return false;
  if (surf->polys == nullptr) return true;

  const int n = surf->polys->numverts;
  // The index list holds every surface of the group once; a surface offered twice in one
  // draw goes to the polygon path rather than past the list.
  if (group->curindex + 3u * static_cast<unsigned int>(n - 2) > VBO_INDICES_PER_VERT * group->len) return false;

  const int page = static_cast<int>(group->lightmaptexturenum);
  const int texture = static_cast<int>(data.texturenum);
  // The ranges grow so that drawing visits only the pages and textures touched this frame.
  vbos.minlightmap = std::min(vbos.minlightmap, page);
  vbos.maxlightmap = std::max(vbos.maxlightmap, page + 1);
  vbos.mintexture = std::min(vbos.mintexture, texture);
  vbos.maxtexture = std::max(vbos.maxtexture, texture + 1);

  // Lightmaps are used only when asked for, when fullbright is off and when the world has light.
  const bool lightmaps = buildlightmap && r_fullbright->value == 0.0f && R_WorldHasLight();

  texture_t *base = surf->texinfo->texture;
  // Every accepted surface joins the fullbright chain, including those that go on to the
  // dynamic-light chain.
  R_AddToFullbrightChain(surf, base);
  // The detail pass draws the layer only where the buffers do not: mode 1 draws it in an
  // additional pass of its own, and mode 2 in the single pass when there is a unit for it.
  if (r_vbo_detail.value == 2.0f && mtst.tmu_dt < 0) R_RenderDetailsForSurface(surf, base);

  if (lightmaps && r_dynamic->value != 0.0f && surf->info != nullptr) {
    // A surface lit this frame is put on its group's dynamic-light chain through
    // info->lightmapchain and is not indexed here. Other surfaces have their lightmap checked.
    if (surf->dlightframe == tr.framecount) {
      surf->info->lightmapchain = group->dlightchain;
      group->dlightchain = surf;
      return true;
    }
    R_CheckLightMap(surf);
  }

  const unsigned int first = data.startindex;
  // Fan triangles are (first, first+i−1, first+i). For example, 4 vertices starting at 10 give
  // (10,11,12) and (10,12,13).
  for (int i = 2; i < n; ++i) {
    group->indexarray[group->curindex++] = static_cast<vboindex_t>(first);
    group->indexarray[group->curindex++] = static_cast<vboindex_t>(first + i - 1);
    group->indexarray[group->curindex++] = static_cast<vboindex_t>(first + i);
  }

  // A surface with decals is put on its page's decal list, again through info->lightmapchain.
  if (surf->pdecals != nullptr && surf->info != nullptr && vbos.decaldata != nullptr) {
    surf->info->lightmapchain = vbos.decaldata->lm[page];
    vbos.decaldata->lm[page] = surf;
  }

  ++r_stats.c_world_polys;
  return true;
}
