// Buffered surfaces a dynamic light touches: relit into the "*dlight" page and drawn
// from the same vertex buffer, unit 1 reading the page through a coordinate stream of
// their own; when the page fills up the batch so far is drawn and the page starts again.
#include <string.h>

#include <algorithm>

#include "glrender/gl_state.h"
#include "glrender/gl_texture.h"
#include "glrender/r_vbo.h"

namespace {

// 28 bytes per vertex. Positions start at byte 0, diffuse coordinates at byte 12 and lightmap
// coordinates at byte 20, and the pointers below use those offsets.
constexpr GLsizei kStride = sizeof(vbovertex_t);

// When a dynamic-light coordinate buffer exists, each surface's page coordinates are uploaded into
// it and its pointers are buffer offsets. Without one, unit 1 reads vbos.dlight_tc straight from
// client memory.
bool R_StreamMode() { return vbos.dlight_vbo != 0; }

// Indexed by the surface's position in the world model's surface array, so surf must be a world
// surface.
const vbosurfdata_t &R_SurfData(const msurface_t *surf) { return vbos.surfdata[surf - tr.worldmodel->surfaces]; }

// One batch on the page: its window of the array and what it collected.
struct DlightBatch {
  // In stream mode min and max are the lowest startindex and one past the highest vertex of the
  // whole chain, and the vertex pointers are shifted by min so that indices are relative. In
  // client mode min is 0 and max is array_len.
  int min = 0;
  int max = 0;
  // indices counts entries written to vbos.dlight_index. decals counts blocks filled in
  // vbos.decal_dlight.
  int indices = 0;
  int decals = 0;
  // The first surface of the batch, where the decal walk of R_DrawDlightedDecals begins.
  msurface_t *start = nullptr;
};

// Reallocates the stream with no data, sized to the window of (max - min) coordinate pairs. For
// example, min 100 and max 160 give 60 * 8 = 480 bytes, so an upload at any relative offset of the
// chain fits.
void R_OrphanDlightStream(const DlightBatch &batch) {
  if (!R_StreamMode()) return;
  pglBindBufferARB(GL_ARRAY_BUFFER, vbos.dlight_vbo);
  pglBufferDataARB(GL_ARRAY_BUFFER, static_cast<GLsizeiptrARB>(batch.max - batch.min) * sizeof(float[2]), nullptr,
                   GL_STREAM_DRAW);
}

// Draws the batch so far: the page, its triangles, their detail pass and their decals.
void R_FlushBatch(vboarray_t *vbo, texture_t *texture, DlightBatch &batch, msurface_t *next) {
  // Uploads the page and draws the collected triangles. In client mode max is the array length, so
  // the call always runs.
  if (batch.max != 0) R_FlushDlights(vbo, batch.min, batch.max, batch.indices, vbos.dlight_index);
  // The detail pass runs only when no unit carries detail. Its range is relative, 0 to max - min -
  // 1, with the vertex offset min * 28 matching the relative indices.
  if (batch.indices != 0 && r_detailtextures.value != 0.0f && r_vbo_detail.value == 1.0f && mtst.tmu_dt < 0 &&
      texture != nullptr && texture->dt_texturenum != 0)
    R_AdditionalPasses(vbo, batch.indices, vbos.dlight_index, texture, true,
                       static_cast<size_t>(batch.min) * sizeof(vbovertex_t), 0,
                       static_cast<unsigned int>(batch.max - batch.min - 1));
  // Decals come after their surfaces so that they blend over them. next is where the walk stops.
  if (batch.decals != 0) R_DrawDlightedDecals(batch.start, next, batch.decals);
}

// The decals of a lit surface, their lightmap coordinates shifted like the surface's.
void R_CollectDlightDecals(msurface_t *surf, float ds, float dt, DlightBatch &batch) {
  for (decal_t *d = surf->pdecals; d != nullptr; d = R_DecalNext(d)) {
    // The same skip rule as the draw loop of R_DrawDlightedDecals, so that block numbers keep
    // matching decals.
    if (R_DecalTexture(d) == 0) continue;
    // Past 4096 blocks this batch's further decals are dropped. The draw loop stops at the same
    // count.
    if (batch.decals >= DECAL_DLIGHT_BLOCKS) return;
    const int slot = R_DecalPoolIndex(d);
    const vbovertex_t *src = nullptr;
    int count = 0;
    // The slot's buffered copy is used when it holds vertices. Otherwise the decal is built again
    // here.
    if (slot >= 0 && slot < MAX_RENDER_DECALS && vbos.decaldata->decals[slot].numVerts > 0) {
      src = &vbos.decaldata->decalarray[slot * DECAL_VBO_VERTS];
      count = vbos.decaldata->decals[slot].numVerts;
    } else {
      src = reinterpret_cast<const vbovertex_t *>(R_DecalSetupVerts(d, surf, R_DecalTexture(d), &count));
    }
    // A block holds 32 vertices: a larger decal keeps its block empty, so that blocks
    // and decals stay in step when they are drawn.
    if (src == nullptr || count < 3 || count > DECAL_DLIGHT_VERTS) {
      // A zero count sends the draw loop to R_DrawLargeDlightedDecal. That draws only counts above
      // 32, so null or degenerate decals end up drawing nothing.
      vbos.decal_numverts[batch.decals++] = 0;
      continue;
    }
    // Block b starts at vertex b * 32; for example, the fourth decal (b = 3) starts at vertex 96.
    vbovertex_t *block = &vbos.decal_dlight[batch.decals * DECAL_DLIGHT_VERTS];
    memcpy(block, src, sizeof(vbovertex_t) * static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
      // The shift moves the coordinates from the static page to this surface's place in the
      // dynamic page. For example, light_s 64, x 16 and block size 128 give ds = 0.375.
      block[k].lm_tc[0] -= ds;
      block[k].lm_tc[1] -= dt;
    }
    vbos.decal_numverts[batch.decals++] = count;
  }
}

// Positions and both units' coordinates from 28-byte vertices at base.
void R_PointDecalArrays(const char *base) {
  // base is null in stream mode, so these become offsets into the bound buffer; in client mode it
  // is a client pointer.
  GL_SelectTexture(mtst.tmu_lm);
  pglTexCoordPointer(2, GL_FLOAT, kStride, base + 20);
  GL_SelectTexture(mtst.tmu_gl);
  pglTexCoordPointer(2, GL_FLOAT, kStride, base + 12);
  pglVertexPointer(3, GL_FLOAT, kStride, base);
}

// A decal larger than a block is built again and drawn from client memory, its lightmap
// coordinates shifted into the dynamic page like its surface's; then the blocks' pointers
// come back.
void R_DrawLargeDlightedDecal(decal_t *d, msurface_t *s, const char *blocks) {
  int count = 0;
  float *v = R_DecalSetupVerts(d, s, R_DecalTexture(d), &count);
  // Decals within a block were drawn from their block, so only larger ones are drawn here.
  if (v == nullptr || count <= DECAL_DLIGHT_VERTS) return;
  const float size = static_cast<float>(tr.block_size);
  // dlight_s and dlight_t were set this frame by R_DrawVBODlights when it placed the surface.
  const float ds = static_cast<float>(s->light_s - s->info->dlight_s) / size;
  const float dt = static_cast<float>(s->light_t - s->info->dlight_t) / size;
  for (int k = 0; k < count; ++k) {
    // Floats 5 and 6 of each VERTEXSIZE-float vertex are the lightmap s and t.
    v[k * VERTEXSIZE + 5] -= ds;
    v[k * VERTEXSIZE + 6] -= dt;
  }
  R_SetupDecalTexture(R_DecalTexture(d));
  // Unbound so that the pointers read v from client memory.
  pglBindBufferARB(GL_ARRAY_BUFFER, 0);
  R_PointDecalArrays(reinterpret_cast<const char *>(v));
  pglDrawArrays(GL_TRIANGLE_FAN, 0, count);
  // In stream mode the block pointers are buffer offsets, so the decal buffer must be bound again
  // before they are restored.
  if (R_StreamMode()) pglBindBufferARB(GL_ARRAY_BUFFER, vbos.decal_dlight_vbo);
  R_PointDecalArrays(blocks);
}

}  // namespace

void R_SetupVBOArrayDlight(vboarray_t *vbo, texture_t *texture) {
  // Already pointed at this array. Callers reset vboarray to force a full setup.
  if (vboarray.astate == VBO_ARRAY_DLIGHT) return;
  pglBindBufferARB(GL_ARRAY_BUFFER, vbo->glindex);
  pglEnableClientState(GL_VERTEX_ARRAY);
  pglVertexPointer(3, GL_FLOAT, kStride, reinterpret_cast<const GLvoid *>(0));
  // Diffuse pointers are redone after lit decals replaced them, or when unit 0 does not hold the
  // main texture. The texture is rebound from vboarray.itexture in that case.
  if (vboarray.astate == VBO_ARRAY_DECAL_DLIGHT || vboarray.tstate != VBO_TEXTURE_MAIN) {
    if (vboarray.tstate != VBO_TEXTURE_MAIN && !mtst.skiptexture && texture != nullptr)
      R_SetupVBOTexture(texture, vboarray.itexture);
    GL_SelectTexture(mtst.tmu_gl);
    GL_SetTexCoordArrayMode(GL_TEXTURE_COORD_ARRAY);
    pglTexCoordPointer(2, GL_FLOAT, kStride, reinterpret_cast<const GLvoid *>(12));
    vboarray.tstate = VBO_TEXTURE_MAIN;
  }
  // Unit 1 reads the dynamic page through its own 8-byte-stride stream, not the 28-byte vertices.
  GL_Bind(mtst.tmu_lm, static_cast<unsigned int>(tr.dlightTexture));
  GL_SetTexCoordArrayMode(GL_TEXTURE_COORD_ARRAY);
  vboarray.lstate = VBO_LIGHTMAP_DYNAMIC;
  // In stream mode, index rel reads vertex min + rel through the shifted vertex pointer and
  // coordinate pair rel at offset 0. In client mode min is 0, so index start reads
  // dlight_tc[start].
  if (R_StreamMode()) {
    pglBindBufferARB(GL_ARRAY_BUFFER, vbos.dlight_vbo);
    pglTexCoordPointer(2, GL_FLOAT, sizeof(float[2]), reinterpret_cast<const GLvoid *>(0));
    // The world array is bound again for the vertex pointers set afterwards.
    pglBindBufferARB(GL_ARRAY_BUFFER, vbo->glindex);
  } else {
    pglBindBufferARB(GL_ARRAY_BUFFER, 0);
    pglTexCoordPointer(2, GL_FLOAT, sizeof(float[2]), vbos.dlight_tc);
    pglBindBufferARB(GL_ARRAY_BUFFER, vbo->glindex);
  }
  GL_SelectTexture(mtst.tmu_gl);
  vboarray.astate = VBO_ARRAY_DLIGHT;
}

void R_FlushDlights(vboarray_t *vbo, int min_index, int max_index, int dlightindex, vboindex_t *dlightarray) {
  // Shifting the vertex, diffuse and detail pointers by min * 28 makes the relative indices land
  // on the surfaces' real vertices.
  if (R_StreamMode()) {
    const size_t base = static_cast<size_t>(min_index) * sizeof(vbovertex_t);
    pglBindBufferARB(GL_ARRAY_BUFFER, vbo->glindex);
    pglVertexPointer(3, GL_FLOAT, kStride, reinterpret_cast<const GLvoid *>(base));
    GL_SelectTexture(mtst.tmu_gl);
    pglTexCoordPointer(2, GL_FLOAT, kStride, reinterpret_cast<const GLvoid *>(base + 12));
    if (mtst.details_enabled && mtst.tmu_dt >= 0) {
      GL_SelectTexture(mtst.tmu_dt);
      pglTexCoordPointer(2, GL_FLOAT, kStride, reinterpret_cast<const GLvoid *>(base + 12));
    }
  }
  GL_Bind(mtst.tmu_lm, static_cast<unsigned int>(tr.dlightTexture));
  // The page is reallocated at full block size, then only rows up to the atlas's max_height are
  // uploaded from lightmap_buffer.
  pglTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tr.block_size, tr.block_size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  pglTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tr.block_size, gl_lms.atlas.max_height, GL_RGBA, GL_UNSIGNED_BYTE,
                   gl_lms.lightmap_buffer);
  GL_SelectTexture(mtst.tmu_gl);
  // The index range is relative: 0 to max - min - 1.
  if (dlightindex != 0)
    R_DrawVBOElements(GL_TRIANGLES, 0, static_cast<unsigned int>(max_index - min_index - 1), dlightindex, dlightarray);
}

void R_DrawVBODlights(vboarray_t *vbo, vbotexture_t *vbotex, texture_t *texture) {
  msurface_t *chain = vbotex->dlightchain;
  if (chain == nullptr) return;
  R_SetupVBOArrayDlight(vbo, texture);
  // Each call starts with an empty page.
  Atlas_Init(&gl_lms.atlas, tr.block_size);

  DlightBatch batch;
  if (R_StreamMode()) {
    // The window spans the whole chain so that every relative index fits in 16 bits. For example,
    // startindex 300 with 4 vertices and 120 with 6 give min 120 and max 304.
    batch.min = VBO_DLIGHT_TC_SPLIT;
    for (msurface_t *s = chain; s != nullptr; s = s->info->lightmapchain) {
      const int start = static_cast<int>(R_SurfData(s).startindex);
      batch.min = std::min(batch.min, start);
      batch.max = std::max(batch.max, start + s->polys->numverts);
    }
    R_OrphanDlightStream(batch);
  } else {
    // The window is the whole array, so rel equals start.
    batch.max = vbo->array_len;
  }
  batch.start = chain;
  const float size = static_cast<float>(tr.block_size);

  for (msurface_t *surf = chain; surf != nullptr; surf = surf->info->lightmapchain) {
    const int n = surf->polys->numverts;
    const int start = static_cast<int>(R_SurfData(surf).startindex);
    int w, h, x, y;
    R_SurfaceLightmapSize(surf, &w, &h);
    // A page full of rectangles, or an index list full of triangles, draws what it holds.
    const bool indicesFull = batch.indices + 3 * (n - 2) > static_cast<int>(vbos.dlight_index_len);
    if (indicesFull || !Atlas_AllocBlock(&gl_lms.atlas, w, h, &x, &y)) {
      R_FlushBatch(vbo, texture, batch, surf);
      // The window is unchanged, so the stream keeps the whole chain's size. Orphaning leaves the
      // previous draw its data.
      R_OrphanDlightStream(batch);
      // After a flush the state may have moved to lit decals or the detail pass, so the arrays are
      // set up again.
      R_SetupVBOArrayDlight(vbo, texture);
      Atlas_Init(&gl_lms.atlas, tr.block_size);
      batch.start = surf;
      batch.indices = batch.decals = 0;
      // A rectangle that does not fit an empty page is an error. continue skips the surface if
      // Host_Error returns.
      if (!Atlas_AllocBlock(&gl_lms.atlas, w, h, &x, &y)) {
        gEngfuncs.Host_Error("%s: full\n", "R_DrawVBODlights");
        continue;
      }
    }
    // Kept so that a large decal drawn later can shift its coordinates the same way.
    surf->info->dlight_s = x;
    surf->info->dlight_t = y;
    // RGBA at row stride block_size * 4. For example, block 128, x 16, y 8 gives byte (8 * 128 +
    // 16) * 4 = 4160.
    R_BuildLightMap(surf, gl_lms.lightmap_buffer + (y * tr.block_size + x) * 4, tr.block_size * 4, true);

    // The offset, in page units, from the surface's static page position to its position in the
    // dynamic page.
    const float ds = static_cast<float>(surf->light_s - x) / size;
    const float dt = static_cast<float>(surf->light_t - y) / size;
    for (int k = 0; k < n; ++k) {
      // verts[k][5] and verts[k][6] are the surface's static lightmap coordinates.
      vbos.dlight_tc[start + k][0] = surf->polys->verts[k][5] - ds;
      vbos.dlight_tc[start + k][1] = surf->polys->verts[k][6] - dt;
    }
    const int rel = start - batch.min;
    // Triangle fan: each triangle is (first vertex, i - 1, i).
    for (int i = 2; i < n; ++i) {
      vbos.dlight_index[batch.indices++] = static_cast<vboindex_t>(rel);
      vbos.dlight_index[batch.indices++] = static_cast<vboindex_t>(rel + i - 1);
      vbos.dlight_index[batch.indices++] = static_cast<vboindex_t>(rel + i);
    }
    if (R_StreamMode()) {
      pglBindBufferARB(GL_ARRAY_BUFFER, vbos.dlight_vbo);
      // The surface's n coordinate pairs go to offset rel, where its indices read them.
      pglBufferSubDataARB(GL_ARRAY_BUFFER, static_cast<GLintptrARB>(rel) * sizeof(float[2]),
                          static_cast<GLsizeiptrARB>(n) * sizeof(float[2]), vbos.dlight_tc[start]);
      pglBindBufferARB(GL_ARRAY_BUFFER, vbo->glindex);
    }
    if (surf->pdecals != nullptr) R_CollectDlightDecals(surf, ds, dt, batch);
  }
  // The last batch. A null next lets the decal walk run to the end of the chain.
  if (batch.indices != 0) R_FlushBatch(vbo, texture, batch, nullptr);

  // Stream mode left shifted pointers, so the whole state is reset and the static arrays are set
  // up from scratch.
  if (R_StreamMode()) {
    vboarray = arraystate_t{};
    R_SetupVBOArrayStatic(vbo, true);
  } else if (vboarray.astate != VBO_ARRAY_STATIC) {
    R_SetupVBOArrayStatic(vbo, true);
  }
  // The given texture is rebound as-is, without choosing an animation frame again.
  if (!mtst.skiptexture) R_SetupVBOTexture(texture, vboarray.itexture);
  R_SetVBOLightColor(true);
  // Surfaces join the chain again each frame.
  vbotex->dlightchain = nullptr;
}

void R_DrawDlightedDecals(msurface_t *newsurf, msurface_t *surf, int decalcount) {
  pglDepthMask(GL_FALSE);
  pglEnable(GL_BLEND);
  // Pushed like the buffered decals' offset: a brush model's own offset stays in force
  // for what it draws after its lit decals.
  const bool offset = gl_polyoffset.value != 0.0f;
  // The offset is pushed and popped within this call.
  if (offset) GL_PushPolygonOffset(-1.0f, -gl_polyoffset.value);
  const bool transAlpha = RI.currententity != nullptr && RI.currententity->curstate.rendermode == kRenderTransAlpha;
  // Alpha test is switched off for the decals and switched back on below.
  if (transAlpha) pglDisable(GL_ALPHA_TEST);

  const vbovertex_t *base = vbos.decal_dlight;
  if (R_StreamMode()) {
    pglBindBufferARB(GL_ARRAY_BUFFER, vbos.decal_dlight_vbo);
    // Only the filled blocks are uploaded, each 32 * 28 = 896 bytes. base becomes null so that the
    // pointers are buffer offsets.
    pglBufferDataARB(GL_ARRAY_BUFFER, static_cast<GLsizeiptrARB>(decalcount) * DECAL_DLIGHT_VERTS * sizeof(vbovertex_t),
                     vbos.decal_dlight, GL_STREAM_DRAW);
    base = nullptr;
  } else {
    pglBindBufferARB(GL_ARRAY_BUFFER, 0);
  }
  if (mtst.details_enabled && mtst.tmu_dt >= 0) {
    GL_SelectTexture(mtst.tmu_dt);
    // The detail unit's coordinates are turned off so that it does not read the decal vertices.
    GL_SetTexCoordArrayMode(0);
  }
  const char *bytes = reinterpret_cast<const char *>(base);
  R_PointDecalArrays(bytes);
  // These states make the next array setup repoint every unit.
  vboarray.decal_mode = true;
  vboarray.astate = VBO_ARRAY_DECAL_DLIGHT;
  vboarray.tstate = VBO_TEXTURE_DECAL;
  vboarray.lstate = VBO_LIGHTMAP_DYNAMIC;

  int block = 0;
  // The same surfaces, order and skip rule as R_CollectDlightDecals, so block b belongs to the
  // b-th decal collected.
  for (msurface_t *s = newsurf; s != surf && s != nullptr && block < decalcount; s = s->info->lightmapchain) {
    for (decal_t *d = s->pdecals; d != nullptr && block < decalcount; d = R_DecalNext(d)) {
      if (R_DecalTexture(d) == 0) continue;
      if (vbos.decal_numverts[block] > 0) {
        R_SetupDecalTexture(R_DecalTexture(d));
        // Block b's vertices begin at b * 32.
        pglDrawArrays(GL_TRIANGLE_FAN, block * DECAL_DLIGHT_VERTS, vbos.decal_numverts[block]);
      } else {
        R_DrawLargeDlightedDecal(d, s, bytes);
      }
      ++block;
    }
  }

  // Undoes the environment that R_SetupDecalTexture may have set.
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  pglDepthMask(GL_TRUE);
  pglDisable(GL_BLEND);
  if (offset) GL_PopPolygonOffset();
  if (transAlpha) pglEnable(GL_ALPHA_TEST);
  vboarray.decal_mode = false;
  // Detail was switched off for the decals and is restored here.
  if (mtst.details_enabled) R_EnableDetail();
}
