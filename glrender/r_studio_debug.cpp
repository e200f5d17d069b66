// Studio debug views of r_drawentities: the skeleton, the hit boxes shaded by their hit
// group, the world bounding box, the attachments and the light direction.
#include "glrender/gl_triapi.h"
#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "public/studio_check.h"

namespace {

// Hit-group colours, by group modulo 8.
const float kHullColour[8][3] = {{1, 1, 1},       {1, 0.5f, 0.5f}, {0.5f, 1, 0.5f}, {1, 1, 0.5f},
                                 {0.5f, 0.5f, 1}, {1, 0.5f, 1},    {0.5f, 1, 1},    {1, 1, 1}};

// Box faces by corner number (bit 0 minimum x, bit 1 minimum y, bit 2 minimum z); face f
// faces +axis f for f < 3 and -axis (f - 3) after.
const int kBoxFaces[6][4] = {{0, 4, 6, 2}, {0, 1, 5, 4}, {0, 2, 3, 1}, {7, 5, 1, 3}, {7, 3, 2, 6}, {7, 6, 4, 5}};

// Faces 0 to 2 point along +x, +y and +z, and faces 3 to 5 along the negative axes; face 4, for
// example, gives (0, -1, 0).
void FaceNormal(int face, float normal[3]) {
  VectorClear(normal);
  normal[face % 3] = face < 3 ? 1.0f : -1.0f;
}

// Copies the fourth column of a 3x4 bone matrix, its translation, which is where the bone's origin
// lands.
void Translation(const float matrix[3][4], float out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = matrix[k][3];
}

// The six faces of eight corners, each shaded for `bone` from the triangle colour.
void DrawShadedBox(const vec3_t corners[8], int bone) {
  // The colour set by the last TriColor4f is read from ds.triRGBA; its alpha scales the RGB and
  // the written alpha is always 1, so at alpha 0.5 a white face lit at 0.8 gets 0.4 per channel.
  const float *c = ds.triRGBA;
  pglBegin(GL_QUADS);
  for (int f = 0; f < 6; ++f) {
    float normal[3], lv = 0.0f;
    FaceNormal(f, normal);
    R_StudioLighting(&lv, bone, 0, normal);
    pglColor4f(lv * c[3] * c[0], lv * c[3] * c[1], lv * c[3] * c[2], 1.0f);
    for (int k = 0; k < 4; ++k) pglVertex3fv(corners[kBoxFaces[f][k]]);
  }
  pglEnd();
}

}  // namespace

// Puts back what the debug boxes change: normal triangle mode, modulated texturing, fog only when
// both RI.fogEnabled and gl_fog are set, blending off and depth writes on.
void R_StudioResetTriangleState(void) {
  TriRenderMode(kRenderNormal);
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  if (RI.fogEnabled && gl_fog.value != 0.0f) pglEnable(GL_FOG);
  pglDisable(GL_BLEND);
  pglDepthMask(GL_TRUE);
}

void R_StudioDrawHulls(void) {
  const studiohdr_t *h = m_pStudioHeader;
  if (h == nullptr || h->numhitboxes <= 0) return;
  // Hulls are half transparent only when r_drawentities is 4.
  const float alpha = r_drawentities != nullptr && r_drawentities->value == 4.0f ? 0.5f : 1.0f;
  GL_Bind(0, static_cast<unsigned int>(tr.whiteTexture));
  pglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  for (int i = 0; i < h->numhitboxes; ++i) {
    const auto box = StudioRecord<mstudiobbox_t>(h, h->hitboxindex, i);
    vec3_t corners[8];
    for (int j = 0; j < 8; ++j) {
      // A set bit picks the minimum on that axis: corner 5 (bits 0 and 2) is (min x, max y, min
      // z).
      const vec3_t local = {(j & 1) ? box.bbmin[0] : box.bbmax[0], (j & 2) ? box.bbmin[1] : box.bbmax[1],
                            (j & 4) ? box.bbmin[2] : box.bbmax[2]};
      // R_StudioModelDefect rejects hit boxes whose bone lies outside 0 to numbones - 1.
      const float(*m)[4] = g_studio.bonestransform[box.bone];
      for (int k = 0; k < 3; ++k)
        corners[j][k] = m[k][0] * local[0] + m[k][1] * local[1] + m[k][2] * local[2] + m[k][3];
    }
    // The group is brought into 0 to 7 even when negative: group -3 gives 5 and group 9 gives 1.
    const float *colour = kHullColour[((box.group % 8) + 8) % 8];
    TriColor4f(colour[0], colour[1], colour[2], alpha);
    DrawShadedBox(corners, box.bone);
  }
}

void R_StudioDrawAbsBBox(void) {
  vec3_t corners[8];
  // Nothing is drawn for the view model or when R_StudioComputeBBox yields no corners.
  if (RI.currententity == tr.viewent || !R_StudioComputeBBox(corners)) return;
  GL_Bind(0, static_cast<unsigned int>(tr.whiteTexture));
  TriColor4f(0.5f, 0.5f, 1.0f, 0.5f);
  // Additive mode is undone by R_StudioResetTriangleState after the box.
  TriRenderMode(kRenderTransAdd);
  DrawShadedBox(corners, -1);
  R_StudioResetTriangleState();
}

void R_StudioDrawBones(void) {
  const studiohdr_t *h = m_pStudioHeader;
  if (h == nullptr) return;
  pglDisable(GL_TEXTURE_2D);
  for (int i = 0; i < h->numbones; ++i) {
    float own[3];
    Translation(g_studio.bonestransform[i], own);
    const int parent = StudioRecord<mstudiobone_t>(h, h->boneindex, i).parent;
    // A root bone is a 5-pixel red point with no line.
    if (parent == -1) {
      pglPointSize(5.0f);
      pglColor3f(0.8f, 0.0f, 0.0f);
      pglBegin(GL_POINTS);
      pglVertex3fv(own);
      pglEnd();
      continue;
    }
    float from[3];
    Translation(g_studio.bonestransform[parent], from);
    pglPointSize(3.0f);
    pglColor3f(1.0f, 0.7f, 0.0f);
    pglBegin(GL_LINES);
    pglVertex3fv(from);
    pglVertex3fv(own);
    pglEnd();
    pglColor3f(0.0f, 0.0f, 0.8f);
    pglBegin(GL_POINTS);
    // The parent's end is marked only when the parent is not a root, so a root's red point is not
    // covered when a child is drawn after it.
    if (StudioRecord<mstudiobone_t>(h, h->boneindex, parent).parent != -1) pglVertex3fv(from);
    pglVertex3fv(own);
    pglEnd();
  }
  pglPointSize(1.0f);
  pglEnable(GL_TEXTURE_2D);
}

void R_StudioDrawAttachments(void) {
  const studiohdr_t *h = m_pStudioHeader;
  if (h == nullptr) return;
  pglDisable(GL_TEXTURE_2D);
  // Depth testing is off so attachments show through the model.
  pglDisable(GL_DEPTH_TEST);
  for (int i = 0; i < h->numattachments; ++i) {
    const auto a = StudioRecord<mstudioattachment_t>(h, h->attachmentindex, i);
    const float(*m)[4] = g_studio.bonestransform[a.bone];
    float points[4][3];
    const float *local[4] = {a.org, a.vectors[0], a.vectors[1], a.vectors[2]};
    for (int p = 0; p < 4; ++p)
      for (int k = 0; k < 3; ++k)
        points[p][k] = m[k][0] * local[p][0] + m[k][1] * local[p][1] + m[k][2] * local[p][2] + m[k][3];
    pglBegin(GL_LINES);
    // Each of the three vectors is a line from the red origin end to a white far end.
    for (int p = 1; p < 4; ++p) {
      pglColor3f(1.0f, 0.0f, 0.0f);
      pglVertex3fv(points[0]);
      pglColor3f(1.0f, 1.0f, 1.0f);
      pglVertex3fv(points[p]);
    }
    pglEnd();
    pglPointSize(5.0f);
    pglColor3f(0.0f, 1.0f, 0.0f);
    pglBegin(GL_POINTS);
    pglVertex3fv(points[0]);
    pglEnd();
    pglPointSize(1.0f);
  }
  pglEnable(GL_DEPTH_TEST);
  pglEnable(GL_TEXTURE_2D);
}

void R_StudioDrawLightDirection(void) {
  float origin[3], end[3];
  Translation(g_studio.rotationmatrix, origin);
  // The end point lies 64 units from the light spot, against lightvec.
  VectorMA(g_studio.lightspot, -64.0f, g_studio.lightvec, end);
  pglDisable(GL_TEXTURE_2D);
  pglDisable(GL_DEPTH_TEST);
  // Orange runs from the entity origin, the translation of rotationmatrix, to the light spot; blue
  // runs on from there to the end point.
  pglBegin(GL_LINES);
  pglColor3f(1.0f, 0.5f, 0.0f);
  pglVertex3fv(origin);
  pglVertex3fv(g_studio.lightspot);
  pglColor3f(0.0f, 0.5f, 1.0f);
  pglVertex3fv(g_studio.lightspot);
  pglVertex3fv(end);
  pglEnd();
  pglPointSize(5.0f);
  pglColor3f(1.0f, 0.0f, 0.0f);
  pglBegin(GL_POINTS);
  pglVertex3fv(g_studio.lightspot);
  pglEnd();
  pglPointSize(1.0f);
  pglEnable(GL_DEPTH_TEST);
  pglEnable(GL_TEXTURE_2D);
}
