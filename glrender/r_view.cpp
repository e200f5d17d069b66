// View set-up and culling: the view axes, frustum and matrices of a pass, its GL
// viewport and depth range, the view leaf and the potentially visible set; placing and
// culling entities and surfaces; conversions between world and screen space.
#include <math.h>
#include <string.h>

#include "glrender/gl_rtarget.h"
#include "glrender/gl_state.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"

// Sets up each view pass and answers visibility questions about it. R_SetupFrustum turns the view
// angles into axes, copies them into the cull axes unless r_lockfrustum is set, and builds
// RI.frustum from them, which the culling functions then test against. R_SetupGL builds the
// world-view and projection matrices and their product, which R_WorldToScreen and R_ScreenToWorld
// read, so it must run before them. R_FindViewLeaf shifts the previous leaf into RI.oldviewleaf,
// and R_MarkLeaves compares the two to decide whether to redo the PVS marks. gldepthmin and
// gldepthmax hold the depth range last chosen by R_Clear.
float gldepthmin = 0.0f, gldepthmax = 1.0f;

namespace {

// The cvar is truncated, so a value such as 0.5 still counts as off; only a magnitude of 1 or more
// disables culling.
bool R_NoCull(void) { return Q_TruncateToInt(r_nocull.value) != 0; }

// Builds a perspective frustum around the cull origin with inward normals, so a point is inside
// when its dot with a normal is at least that plane's distance. The four side planes pass through
// the origin; each normal mixes the forward axis by the sine of half the field of view with a side
// axis by its cosine.
void GL_FrustumInitProj(gl_frustum_t *frustum, float zFar, float fovX, float fovY) {
  const float xs = sinf(fovX * 0.5f * static_cast<float>(M_PI) / 180.0f);
  const float xc = cosf(fovX * 0.5f * static_cast<float>(M_PI) / 180.0f);
  const float ys = sinf(fovY * 0.5f * static_cast<float>(M_PI) / 180.0f);
  const float yc = cosf(fovY * 0.5f * static_cast<float>(M_PI) / 180.0f);
  const float *f = RI.cull_vforward, *r = RI.cull_vright, *u = RI.cull_vup, *o = RI.cullorigin;
  vec3_t normal;
  // Plane 0 is the right edge: for fovX 90, xs and xc are both about 0.707, a direction 45 degrees
  // to the right has zero dot with the normal, and points to its left come out positive. Plane 1
  // mirrors it on the left; planes 2 and 3 do the same with the up axis for the top and bottom
  // edges.
  for (int k = 0; k < 3; ++k) normal[k] = xs * f[k] - xc * r[k];
  GL_FrustumSetPlane(frustum, 0, normal, DotProduct(normal, o));
  for (int k = 0; k < 3; ++k) normal[k] = xs * f[k] + xc * r[k];
  GL_FrustumSetPlane(frustum, 1, normal, DotProduct(normal, o));
  for (int k = 0; k < 3; ++k) normal[k] = ys * f[k] - yc * u[k];
  GL_FrustumSetPlane(frustum, 2, normal, DotProduct(normal, o));
  for (int k = 0; k < 3; ++k) normal[k] = ys * f[k] + yc * u[k];
  GL_FrustumSetPlane(frustum, 3, normal, DotProduct(normal, o));
  vec3_t farPoint;
  // The far plane faces backward through a point zFar ahead: a point is kept while its distance
  // along the unit forward axis from the origin is at most zFar.
  VectorMA(o, zFar, f, farPoint);
  VectorScale(f, -1.0f, normal);
  GL_FrustumSetPlane(frustum, 4, normal, -DotProduct(f, farPoint));
  // A perspective pass culls with planes 0-4 alone: an earlier overview's plane 5
  // must not cull here.
  frustum->clipFlags &= ~(1u << 5);
}

// Builds an orthographic box from view-space extents measured from the cull origin: a point is
// kept when its offset along right lies between xLeft and xRight, along up between yTop and
// yBottom, and along forward between zFar and zNear. Each distance adds the origin's projection on
// that axis to the extent, and all six clip bits are raised.
void GL_FrustumInitOrtho(gl_frustum_t *frustum, float xLeft, float xRight, float yTop, float yBottom, float zNear,
                         float zFar) {
  const float *f = RI.cull_vforward, *r = RI.cull_vright, *u = RI.cull_vup, *o = RI.cullorigin;
  vec3_t normal;
  VectorScale(f, -1.0f, normal);
  GL_FrustumSetPlane(frustum, 4, normal, -(zNear + DotProduct(o, f)));
  GL_FrustumSetPlane(frustum, 5, f, zFar + DotProduct(o, f));
  GL_FrustumSetPlane(frustum, 0, r, xLeft + DotProduct(o, r));
  VectorScale(r, -1.0f, normal);
  GL_FrustumSetPlane(frustum, 1, normal, -(xRight + DotProduct(o, r)));
  GL_FrustumSetPlane(frustum, 3, u, yTop + DotProduct(o, u));
  VectorScale(u, -1.0f, normal);
  GL_FrustumSetPlane(frustum, 2, normal, -(yBottom + DotProduct(o, u)));
}

// Snaps an angle to one of 65536 steps and wraps it into 0 up to 360 through the 16-bit mask. For
// 120 the index is 21845 and the result about 119.998; for -30 the truncated -5461 masks to 60075,
// about 330.002.
float anglemod(float a) {
  return (360.0f / 65536.0f) * static_cast<float>(Q_TruncateToInt(a * (65536.0f / 360.0f)) & 65535);
}

}  // namespace

// Stores one plane and raises its clip bit; bits are only added here. The type is the axis index
// only when that normal component is exactly +1, so a plane facing -X or any slanted plane keeps
// type 3. signbits gets bit k for each negative component: a normal of (0,-1,0) gives type 3 and
// signbits 2, which GL_FrustumCullBox uses to pick box corners.
void GL_FrustumSetPlane(gl_frustum_t *frustum, int side, const vec3_t normal, float dist) {
  mplane_t *plane = &frustum->planes[side];
  VectorCopy(normal, plane->normal);
  plane->dist = dist;
  plane->type = 3;
  for (int k = 0; k < 3; ++k) {
    if (normal[k] == 1.0f) {
      plane->type = static_cast<byte>(k);
      break;
    }
  }
  plane->signbits = 0;
  for (int k = 0; k < 3; ++k) {
    if (normal[k] < 0.0f) plane->signbits |= static_cast<byte>(1 << k);
  }
  frustum->clipFlags |= 1u << side;
}

// With a world drawn and movement variables present the far clip scales zmax by 1.73, so a zmax of
// 4096 gives about 7086; otherwise it stays at 2048.
float R_GetFarClip(void) {
  if (tr.worldmodel != nullptr && (RI.rvp.flags & VIEWPASS_DRAW_WORLD) != 0 && gp_movevars != nullptr)
    return gp_movevars->zmax * 1.73f;
  return 2048.0f;
}

// The view axes are recomputed on every call, but the cull origin and axes are copied only while
// r_lockfrustum is 0, so a locked frustum keeps culling from the old spot while the camera moves.
// An overview pass with no overview parameters leaves RI.frustum as it was.
void R_SetupFrustum(void) {
  AngleVectors(RI.rvp.viewangles, RI.vforward, RI.vright, RI.vup);
  if (r_lockfrustum.value == 0.0f) {
    VectorCopy(RI.rvp.vieworigin, RI.cullorigin);
    VectorCopy(RI.vforward, RI.cull_vforward);
    VectorCopy(RI.vright, RI.cull_vright);
    VectorCopy(RI.vup, RI.cull_vup);
  }
  if ((RI.rvp.flags & VIEWPASS_OVERVIEW) != 0) {
    const ref_overview_t *o = gEngfuncs.GetOverviewParms();
    if (o != nullptr) GL_FrustumInitOrtho(&RI.frustum, o->xLeft, o->xRight, o->yTop, o->yBottom, o->zNear, o->zFar);
  } else {
    GL_FrustumInitProj(&RI.frustum, R_GetFarClip(), RI.rvp.fov_x, RI.rvp.fov_y);
  }
}

// Builds the world-to-eye matrix: roll about X, pitch about Y and yaw about Z, each negated, then
// the inverse translation of the view origin. With an odd tr.rotation the roll gets an extra
// quarter turn, matching the swapped scales of R_SetupProjectionMatrix and the swapped viewport of
// R_SetupGL; a roll of 0 then becomes 90.
void R_SetupModelviewMatrix(matrix4x4 m) {
  Matrix4x4_CreateModelview(m);
  const float roll = (tr.rotation & 1) != 0 ? anglemod(90.0f - RI.rvp.viewangles[2]) : -RI.rvp.viewangles[2];
  Matrix4x4_ConcatRotate(m, roll, 1, 0, 0);
  Matrix4x4_ConcatRotate(m, -RI.rvp.viewangles[0], 0, 1, 0);
  Matrix4x4_ConcatRotate(m, -RI.rvp.viewangles[1], 0, 0, 1);
  Matrix4x4_ConcatTranslate(m, -RI.rvp.vieworigin[0], -RI.rvp.vieworigin[1], -RI.rvp.vieworigin[2]);
}

// Starts from an all-zero matrix, so an overview pass without parameters returns it zeroed. The
// overview branch maps the parameter box onto -1 to 1 on each axis; only the perspective branch
// refreshes RI.farClip.
void R_SetupProjectionMatrix(matrix4x4 m) {
  memset(m, 0, sizeof(matrix4x4));
  if ((RI.rvp.flags & VIEWPASS_OVERVIEW) != 0) {
    const ref_overview_t *o = gEngfuncs.GetOverviewParms();
    if (o == nullptr) return;
    m[0][0] = 2.0f / (o->xRight - o->xLeft);
    m[1][1] = 2.0f / (o->yBottom - o->yTop);
    m[2][2] = -2.0f / (o->zFar - o->zNear);
    m[0][3] = -(o->xRight + o->xLeft) / (o->xRight - o->xLeft);
    m[1][3] = -(o->yBottom + o->yTop) / (o->yBottom - o->yTop);
    m[2][3] = -(o->zFar + o->zNear) / (o->zFar - o->zNear);
    m[3][3] = 1.0f;
    return;
  }
  RI.farClip = R_GetFarClip();
  // The near plane sits at 4 units and the far plane never closer than 256. Each scale is 1 over
  // the tangent of half the field of view, so fov_x 90 gives xMax 4 and sx 1; an odd rotation
  // swaps the two scales. m[3][2] of -1 makes w the negated eye-space depth.
  const float zNear = 4.0f;
  const float zFar = fmaxf(RI.farClip, 256.0f);
  const float xMax = zNear * tanf(RI.rvp.fov_x * static_cast<float>(M_PI) / 360.0f);
  const float yMax = zNear * tanf(RI.rvp.fov_y * static_cast<float>(M_PI) / 360.0f);
  float sx = 2.0f * zNear / (2.0f * xMax), sy = 2.0f * zNear / (2.0f * yMax);
  if ((tr.rotation & 1) != 0) {
    const float t = sx;
    sx = sy;
    sy = t;
  }
  m[0][0] = sx;
  m[1][1] = sy;
  m[2][2] = -(zFar + zNear) / (zFar - zNear);
  m[2][3] = -(2.0f * zFar * zNear) / (zFar - zNear);
  m[3][2] = -1.0f;
}

// Always rebuilds the three matrices; framebuffer, viewport and fixed-function state follow only
// when set_gl_state is true. An environment shot draws to the default framebuffer with the pass
// viewport as given, while other passes bind the multisample target, else the scene target,
// whenever a screen target exists.
void R_SetupGL(qboolean set_gl_state) {
  R_SetupModelviewMatrix(RI.worldviewMatrix);
  R_SetupProjectionMatrix(RI.projectionMatrix);
  Matrix4x4_Concat(RI.worldviewProjectionMatrix, RI.projectionMatrix, RI.worldviewMatrix);
  if (!set_gl_state) return;

  const int *vp = RI.rvp.viewport;
  if ((RI.rvp.flags & VIEWPASS_ENV_SHOT) != 0) {
    if (tr.targets.screen.fbo != 0) pglBindFramebuffer(GL_FRAMEBUFFER, 0);
    pglViewport(vp[0], vp[1], vp[2], vp[3]);
  } else {
    const bool targets = tr.targets.screen.fbo != 0;
    if (targets) {
      pglBindFramebuffer(GL_FRAMEBUFFER, tr.targets.msaa.fbo != 0 ? tr.targets.msaa.fbo : tr.targets.scene.fbo);
      glState.sceneTargetDrawn = true;
    }
    // Screen sizes are clamped to at least 1 so the scaling below never divides by zero.
    const int W = gpGlobals->width > 0 ? gpGlobals->width : 1, H = gpGlobals->height > 0 ? gpGlobals->height : 1;
    int w = W, h = H;
    if (targets) {
      w = tr.targets.scene.width;
      h = tr.targets.scene.height;
      if ((tr.rotation & 1) != 0) {
        const int t = w;
        w = h;
        h = t;
      }
    }
    // The pass viewport is mapped from screen pixels onto the render size, start edges rounding
    // down and end edges up so no edge pixel is lost. A 640 by 480 screen drawn into a 1280 by 960
    // target maps a full viewport to 0 to 1280 and 0 to 960.
    const int x1 = vp[0] * w / W;
    const int x2 = ((vp[0] + vp[2]) * w + W - 1) / W;
    const int y1 = vp[1] * h / H;
    const int y2 = ((vp[1] + vp[3]) * h + H - 1) / H;
    // Pass viewports count y from the top, GL from the bottom: with a 480-high target, a viewport
    // spanning rows 0 to 240 starts at GL row 240.
    const int gy = h - y2;
    // Screen offsets apply only when drawing straight to the window; an odd rotation swaps the
    // axes of the GL viewport.
    const int ox = targets ? 0 : tr.offset_x, oy = targets ? 0 : tr.offset_y;
    if ((tr.rotation & 1) == 0)
      pglViewport(x1 + ox, gy + oy, x2 - x1, y2 - y1);
    else
      pglViewport(gy + ox, x1 + oy, y2 - y1, x2 - x1);
  }

  pglMatrixMode(GL_PROJECTION);
  GL_LoadMatrix(RI.projectionMatrix);
  pglMatrixMode(GL_MODELVIEW);
  GL_LoadMatrix(RI.worldviewMatrix);
  // The loaded matrix is the world view, but the flag is left false so the next R_LoadIdentity
  // also resets RI.objectMatrix and RI.modelviewMatrix.
  tr.modelviewIdentity = false;

  GL_Cull(GL_FRONT);
  pglDisable(GL_BLEND);
  pglDisable(GL_ALPHA_TEST);
  pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// bitMask is not consulted. The clear colour is set, but only depth, and stencil when enabled, is
// cleared. An overview pass reverses the depth range to 1 to 0 while the depth test stays LEQUAL.
void R_Clear(int bitMask) {
  (void)bitMask;
  if (gEngfuncs.EngineGetParm(PARM_DEV_OVERVIEW, 0) != 0)
    pglClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  else
    pglClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  GLbitfield bits = GL_DEPTH_BUFFER_BIT;
  if (glState.stencilEnabled) bits |= GL_STENCIL_BUFFER_BIT;
  pglClear(bits);
  if ((RI.rvp.flags & VIEWPASS_OVERVIEW) != 0) {
    gldepthmin = 1.0f;
    gldepthmax = 0.0f;
  } else {
    gldepthmin = 0.0f;
    gldepthmax = 1.0f;
  }
  pglDepthFunc(GL_LEQUAL);
  pglDepthRange(gldepthmin, gldepthmax);
}

// Without a world model there is no leaf, and callers get null.
mleaf_t *R_PointInLeaf(const vec3_t point) {
  if (tr.worldmodel == nullptr) return nullptr;
  return gEngfuncs.Mod_PointInLeaf(point, tr.worldmodel->nodes, tr.worldmodel);
}

void R_FindViewLeaf(void) {
  RI.oldviewleaf = RI.viewleaf;
  RI.viewleaf = R_PointInLeaf(RI.rvp.vieworigin);
}

// Re-marks only when something changed. A changed r_novis or tr.fResetVis drops the view leaf,
// forcing the full set below; with no view leaf the marks are rebuilt on every call. Otherwise a
// point 16 units below the eye, or above when the eye is not in an empty leaf, is probed: a solid
// probe, or the same leaf, skips the work if the view leaf is unchanged, and a different leaf asks
// for its PVS to be merged in.
void R_MarkLeaves(void) {
  if (tr.worldmodel == nullptr) return;
  vec3_t test;
  VectorCopy(RI.rvp.vieworigin, test);
  bool merge = false;

  if ((r_novis.flags & FCVAR_CHANGED) != 0 || tr.fResetVis) {
    r_novis.flags &= ~FCVAR_CHANGED;
    tr.fResetVis = false;
    RI.viewleaf = nullptr;
  } else if (RI.viewleaf != nullptr) {
    test[2] += RI.viewleaf->contents == CONTENTS_EMPTY ? -16.0f : 16.0f;
    const mleaf_t *leaf2 = R_PointInLeaf(test);
    if (leaf2 != nullptr && leaf2->contents == CONTENTS_SOLID) {
      if (RI.viewleaf == RI.oldviewleaf) return;
    } else if (leaf2 != RI.viewleaf) {
      merge = true;
    } else if (RI.viewleaf == RI.oldviewleaf) {
      return;
    }
  }

  // r_lockpvs keeps the last computed marks; bumping tr.visframecount makes every older node mark
  // stale at once.
  if (r_lockpvs.value != 0.0f) return;
  RI.oldviewleaf = RI.viewleaf;
  tr.visframecount++;

  const float radius = r_pvs_radius != nullptr ? r_pvs_radius->value : 0.0f;
  // The full set is asked for when vis is off, for overviews, without a view leaf or without vis
  // data; the probe point's set is added into the same RI.visbytes only on the merge path.
  const bool full = r_novis.value != 0.0f || (RI.rvp.flags & VIEWPASS_OVERVIEW) != 0 || RI.viewleaf == nullptr ||
                    tr.worldmodel->visdata == nullptr;
  if (full) {
    gEngfuncs.R_FatPVS(RI.rvp.vieworigin, radius, RI.visbytes, false, true);
  } else {
    gEngfuncs.R_FatPVS(RI.rvp.vieworigin, radius, RI.visbytes, false, false);
    if (merge) gEngfuncs.R_FatPVS(test, radius, RI.visbytes, true, false);
  }

  // Bit i of RI.visbytes stands for leafs[i + 1]. Each visible leaf is stamped along with its
  // parents; the climb stops at the first node already stamped this vis frame, so shared ancestors
  // are visited once.
  for (int i = 0; i < tr.worldmodel->numleafs; ++i) {
    if ((RI.visbytes[i >> 3] & (1 << (i & 7))) == 0) continue;
    mnode_t *node = reinterpret_cast<mnode_t *>(&tr.worldmodel->leafs[i + 1]);
    while (node != nullptr && node->visframe != tr.visframecount) {
      node->visframe = tr.visframecount;
      node = node->parent;
    }
  }
}

// Puts the world view back as the modelview with an identity object matrix; tr.modelviewIdentity
// lets repeated calls skip the GL load until another matrix is loaded.
void R_LoadIdentity(void) {
  if (tr.modelviewIdentity) return;
  Matrix4x4_LoadIdentity(RI.objectMatrix);
  memcpy(RI.modelviewMatrix, RI.worldviewMatrix, sizeof(matrix4x4));
  pglMatrixMode(GL_MODELVIEW);
  GL_LoadMatrix(RI.modelviewMatrix);
  tr.modelviewIdentity = true;
}

// Entity 0 takes the identity path. Entity scale applies only to non-brush models with a positive
// scale, and the object matrix is concatenated after the world view.
void R_RotateForEntity(cl_entity_t *e) {
  if (tr.entities != nullptr && e == &tr.entities[0]) {
    R_LoadIdentity();
    return;
  }
  float scale = 1.0f;
  if (e->model != nullptr && e->model->type != mod_brush && e->curstate.scale > 0.0f) scale = e->curstate.scale;
  Matrix4x4_CreateFromEntity(RI.objectMatrix, e->angles, e->origin, scale);
  Matrix4x4_ConcatTransforms(RI.modelviewMatrix, RI.worldviewMatrix, RI.objectMatrix);
  // The bottom row is forced to 0, 0, 0, 1 so the loaded matrix stays affine.
  RI.modelviewMatrix[3][0] = RI.modelviewMatrix[3][1] = RI.modelviewMatrix[3][2] = 0.0f;
  RI.modelviewMatrix[3][3] = 1.0f;
  pglMatrixMode(GL_MODELVIEW);
  GL_LoadMatrix(RI.modelviewMatrix);
  tr.modelviewIdentity = false;
}

// A nonzero clipFlags selects the planes; zero means the frustum's own set, and an empty set or
// r_nocull culls nothing. Each plane tests the box corner farthest along its normal, taking mins
// where signbits marks a negative component; if even that corner is behind, the whole box is. With
// normal (1,0,0) and dist 100, a box spanning x 0 to 50 tests x 50 and is culled.
qboolean GL_FrustumCullBox(const gl_frustum_t *frustum, const vec3_t mins, const vec3_t maxs, int clipFlags) {
  unsigned int flags = clipFlags != 0 ? static_cast<unsigned int>(clipFlags) : frustum->clipFlags;
  if (flags == 0 || R_NoCull()) return false;
  for (int i = 0; i < 6; ++i) {
    if ((flags & (1u << i)) == 0) continue;
    const mplane_t *p = &frustum->planes[i];
    vec3_t corner;
    for (int k = 0; k < 3; ++k) corner[k] = (p->signbits & (1 << k)) != 0 ? mins[k] : maxs[k];
    if (DotProduct(p->normal, corner) < p->dist) return true;
  }
  return false;
}

qboolean R_CullBox(const vec3_t mins, const vec3_t maxs) { return GL_FrustumCullBox(&RI.frustum, mins, maxs, 0); }

// The client's own view entity skips the box test: it is always culled in a developer overview, in
// third person and in environment shots, and otherwise drawn only while the client's view entity
// is the local player, playernum + 1. Other entities cull by box unless r_nocull is set.
qboolean R_CullModel(const cl_entity_t *ent, const vec3_t mins, const vec3_t maxs) {
  if (ent == tr.viewent) {
    if (gEngfuncs.EngineGetParm(PARM_DEV_OVERVIEW, 0) != 0 || gEngfuncs.EngineGetParm(PARM_THIRDPERSON, 0) != 0 ||
        (RI.rvp.flags & VIEWPASS_ENV_SHOT) != 0)
      return true;
    return gp_cl == nullptr || gp_cl->viewentity != gp_cl->playernum + 1;
  }
  if (R_NoCull()) return false;
  return R_CullBox(mins, maxs);
}

// Checks run cheapest first: world surfaces not stamped this frame, surfaces without a texture,
// then r_nocull, which passes everything else.
int R_CullSurface(const msurface_t *surf, const gl_frustum_t *frustum, unsigned int clipflags) {
  const cl_entity_t *e = RI.currententity;
  if (surf->visframe != tr.framecount && e != nullptr && R_IsWorldEntity(e)) return SURFCULL_NOT_IN_FRAME;
  if (surf->texinfo == nullptr || surf->texinfo->texture == nullptr) return SURFCULL_NO_TEXTURE;
  if (R_NoCull()) return SURFCULL_VISIBLE;

  // The box test is kept only for untransformed entities, since the surface bounds are compared
  // with the world frustum unmoved; with neither that test nor face culling nothing is left to
  // check.
  const bool boxAllowed = e == nullptr || (VectorIsNull(e->origin) && VectorIsNull(e->angles));
  if (!boxAllowed && glState.faceCull == 0) return SURFCULL_VISIBLE;

  const mplane_t *plane = surf->plane;
  if (glState.faceCull != 0 && plane != nullptr && !VectorIsNull(plane->normal)) {
    float d;
    // d is the signed distance of tr.modelorg from the surface plane, flipped for back-side
    // surfaces; an overview instead uses how far the normal points up, through the object matrix
    // for entities. With GL_FRONT culling a d at or under 0.01 counts as a back face and GL_BACK
    // mirrors it, so near edge-on surfaces are dropped as well.
    if ((RI.rvp.flags & VIEWPASS_OVERVIEW) != 0) {
      d = e != nullptr && R_IsWorldEntity(e) ? plane->normal[2] : DotProduct(plane->normal, RI.objectMatrix[2]);
    } else if (plane->type < 3) {
      d = tr.modelorg[plane->type] - plane->dist;
    } else {
      d = DotProduct(tr.modelorg, plane->normal) - plane->dist;
    }
    if ((surf->flags & SURF_PLANEBACK) != 0) d = -d;
    if (glState.faceCull == GL_FRONT && d <= 0.01f) return SURFCULL_BACKFACE;
    if (glState.faceCull == GL_BACK && d >= -0.01f) return SURFCULL_BACKFACE;
  }

  // The box test needs nonzero clip flags, which the BSP walk clears for planes a node already
  // lies wholly inside.
  if (clipflags != 0 && boxAllowed && surf->info != nullptr &&
      GL_FrustumCullBox(frustum, surf->info->mins, surf->info->maxs, static_cast<int>(clipflags)))
    return SURFCULL_FRUSTUM;
  return SURFCULL_VISIBLE;
}

// Projects with the combined matrix from R_SetupGL and returns 1 for null arguments or a w under
// 0.001, at or behind the eye plane. On success out holds normalised device x and y, -1 to 1
// across the view, with z set to 0: a point straight ahead lands at 0, 0.
int R_WorldToScreen(const vec3_t origin, vec3_t out) {
  if (origin == nullptr || out == nullptr) return 1;
  const matrix4x4 &m = RI.worldviewProjectionMatrix;
  out[0] = m[0][0] * origin[0] + m[0][1] * origin[1] + m[0][2] * origin[2] + m[0][3];
  out[1] = m[1][0] * origin[0] + m[1][1] * origin[1] + m[1][2] * origin[2] + m[1][3];
  out[2] = 0.0f;
  const float w = m[3][0] * origin[0] + m[3][1] * origin[1] + m[3][2] * origin[2] + m[3][3];
  if (w < 0.001f) return 1;
  out[0] /= w;
  out[1] /= w;
  return 0;
}

// Runs the inverse of the combined matrix on a device-space point in[0..2] and divides by the
// resulting w unless it is zero.
void R_ScreenToWorld(float *in, float *out) {
  if (in == nullptr || out == nullptr) return;
  matrix4x4 inverse;
  // A matrix without an inverse has no point to answer: the origin stands for it.
  if (!Matrix4x4_Invert_Full(inverse, RI.worldviewProjectionMatrix)) {
    VectorClear(out);
    return;
  }
  float v[3];
  for (int i = 0; i < 3; ++i)
    v[i] = inverse[i][0] * in[0] + inverse[i][1] * in[1] + inverse[i][2] * in[2] + inverse[i][3];
  const float w = inverse[3][0] * in[0] + inverse[3][1] * in[1] + inverse[3][2] * in[2] + inverse[3][3];
  if (w != 0.0f) VectorScale(v, 1.0f / w, v);
  VectorCopy(v, out);
}
