// Studio lighting: the entity lights picked for a model and their positions in bone
// space, the main light in every bone's space, the light value of a normal, the colour
// of a vertex with the entity lights added, and chrome coordinates.
#include <cmath>

#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"

namespace {

constexpr int kEntityLights = 128;

// In linear gamma space, and whenever a table is missing, all three lookups below pass their index
// through unchanged.
bool LinearLighting(void) { return (R_HostFeatures() & ENGINE_LINEAR_GAMMA_SPACE) != 0; }

int LightGamma(int i) { return LinearLighting() || tr.lightgammatable == nullptr ? i : tr.lightgammatable[i]; }
int LinearGamma(int i) { return LinearLighting() || tr.lineargammatable == nullptr ? i : tr.lineargammatable[i]; }
int ScreenGamma(int i) { return LinearLighting() || tr.screengammatable == nullptr ? i : tr.screengammatable[i]; }

// The rotation of m transposed, applied to v: a world direction in the bone's space.
void IRotate(const float m[3][4], const float v[3], float out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = m[0][k] * v[0] + m[1][k] * v[1] + m[2][k] * v[2];
}

void Normalize(float v[3]) {
  const float length = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero vector is left as is instead of divided by zero.
  if (length == 0.0f) return;
  for (int k = 0; k < 3; ++k) v[k] /= length;
}

void Cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void R_StudioEntityLight(alight_t *) {
  // The count is reset first, so every early return leaves the model with no local lights.
  g_studio.numlocallights = 0;
  cl_entity_t *e = RI.currententity;
  if (e == nullptr || r_dynamic == nullptr || r_dynamic->value == 0.0f || tr.elights == nullptr) return;

  float origin[3];
  // Column 3 of the rotation matrix is the model's origin; distances are measured from there.
  for (int k = 0; k < 3; ++k) origin[k] = g_studio.rotationmatrix[k][3];
  float strengths[MAX_STUDIO_LOCAL_LIGHTS] = {};
  float minstrength = 1000000.0f;
  int held = 0;

  for (int n = 0; n < kEntityLights; ++n) {
    dlight_t *light = &tr.elights[n];
    if (g_studio.time > light->die || light->radius <= 0.0f) continue;
    // The low 12 bits of the key name the entity, and bits 12-15 name the point. The light's
    // origin in the shared table is overwritten.
    if ((light->key & 0xFFF) == e->index) {
      const int point = (light->key >> 12) & 15;
      // The entity holds four attachment points; a light naming one beyond them sits
      // at the entity's origin.
      if (point != 0 && point < 4)
        VectorCopy(e->attachment[point], light->origin);
      else
        VectorCopy(e->origin, light->origin);
    }
    float d[3];
    VectorSubtract(light->origin, origin, d);
    const float d2 = Dot(d, d);
    const float r2 = light->radius * light->radius;
    float strength = 1.0f;
    // Inside the radius the strength is 1; outside it is r²/d². For radius 100, a distance of 300
    // gives 0.11 (kept) and 500 gives 0.04 (dropped).
    if (d2 > r2) {
      strength = r2 / d2;
      if (strength <= 0.05f) continue;
    }
    int slot = -1;
    // Free slots fill first. When all slots are held, a held light weaker than the new one is
    // replaced; if none qualifies, the new light is dropped.
    if (held < MAX_STUDIO_LOCAL_LIGHTS) {
      slot = held;
    } else {
      for (int i = 0; i < MAX_STUDIO_LOCAL_LIGHTS; ++i) {
        if (strengths[i] < minstrength && strengths[i] < strength) {
          slot = i;
          minstrength = strengths[i];
        }
      }
      if (slot < 0) continue;
    }
    g_studio.locallight[slot] = light;
    g_studio.locallightR2[slot] = r2;
    strengths[slot] = strength;
    const int colour[3] = {light->color.r, light->color.g, light->color.b};
    for (int k = 0; k < 3; ++k)
      g_studio.locallightcolor[slot][k] = LinearLighting() ? colour[k] * 4 : LinearGamma(colour[k] * 4);
    // held is the highest slot used plus one, and it becomes the count the other functions loop
    // over.
    if (slot + 1 > held) held = slot + 1;
    g_studio.numlocallights = held;
  }
}

void R_LightStrength(int bone, const float vert[3], float light[MAX_STUDIO_LOCAL_LIGHTS][4]) {
  if (bone < 0 || bone >= MAX_STUDIO_BONES) return;
  // Each bone's light positions are computed once per framecount value and then reused for every
  // vertex of that bone.
  if (g_studio.lightage[bone] != g_studio.framecount) {
    for (int i = 0; i < g_studio.numlocallights; ++i) {
      float d[3];
      for (int k = 0; k < 3; ++k) d[k] = g_studio.locallight[i]->origin[k] - g_studio.lighttransform[bone][k][3];
      IRotate(g_studio.lighttransform[bone], d, g_studio.lightbonepos[bone][i]);
    }
    g_studio.lightage[bone] = g_studio.framecount;
  }
  for (int i = 0; i < g_studio.numlocallights; ++i) {
    for (int k = 0; k < 3; ++k) light[i][k] = vert[k] - g_studio.lightbonepos[bone][i][k];
    // w = 0 marks the attenuation as not computed yet. R_StudioSetColorArray fills it in the first
    // time the light faces a normal.
    light[i][3] = 0.0f;
  }
}

void R_StudioSetupLighting(alight_t *plight) {
  if (plight == nullptr || m_pStudioHeader == nullptr) return;
  g_studio.ambientlight = static_cast<float>(plight->ambientlight);
  g_studio.shadelight = static_cast<float>(plight->shadelight);
  if (plight->plightvec != nullptr) VectorCopy(plight->plightvec, g_studio.lightvec);
  VectorCopy(plight->color, g_studio.lightcolor);
  const int bones = m_pStudioHeader->numbones;
  // For entities scaled above 1, the bone-space light vectors are renormalised to unit length.
  const bool scaled = RI.currententity != nullptr && RI.currententity->curstate.scale > 1.0f;
  for (int i = 0; i < bones && i < MAX_STUDIO_BONES; ++i) {
    // Every bone up to MAX_STUDIO_BONES gets the main light vector in its own space, for
    // R_StudioLighting.
    IRotate(g_studio.lighttransform[i], g_studio.lightvec, g_studio.blightvec[i]);
    if (scaled) Normalize(g_studio.blightvec[i]);
  }
}

void R_StudioLighting(float *lv, int bone, int flags, const float normal[3]) {
  float illum;
  if ((flags & STUDIOTEX_FLATSHADE) != 0) {
    // Flat-shaded textures ignore the normal: ambient plus 0.8 of the shade.
    illum = g_studio.ambientlight + g_studio.shadelight * 0.8f;
  } else {
    const float *vec = bone < 0 || bone >= MAX_STUDIO_BONES ? g_studio.lightvec : g_studio.blightvec[bone];
    const float cosine = Dot(normal, vec);
    illum = g_studio.ambientlight + g_studio.shadelight;
    if (cosine > 1.0f) {
      illum -= g_studio.shadelight;
    } else {
      // This maps a cosine of -0.495324..1 onto 0..1 of the shade subtracted. With ambient 100 and
      // shade 50, a cosine of 1 gives 100; below -0.495324 nothing is subtracted, giving 150.
      const float c = (cosine + 0.495324f) / 1.495324f;
      if (c > 0.0f) illum -= g_studio.shadelight * c;
    }
    if (illum <= 0.0f) {
      *lv = LightGamma(0) / 1023.0f;
      return;
    }
  }
  // Light is scaled by 4 into a 0..1023 table index, clamped to 1020 at 255 and above. Illum 100
  // gives index 400.
  int i = illum >= 255.0f ? 1020 : Q_TruncateToInt(illum * 4.0f);
  if (i < 0 || i > 1023) {
    *lv = 0.0f;
    return;
  }
  *lv = LightGamma(i) / 1023.0f;
}

void R_StudioSetColorArray(const short *tricmd, const float normal[3], byte *colour) {
  colour[3] = static_cast<byte>(Q_TruncateToInt(tr.blend * 255.0f));
  // tricmd[0] picks the vertex's per-light vectors and tricmd[1] the normal's base light value.
  const float *base = g_studio.lightvalues[tricmd[1]];
  float sum[3] = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < g_studio.numlocallights; ++i) {
    float *light = g_studio.lightpos[tricmd[0]][i];
    float r = Dot(light, normal);
    if (!tr.fFlipViewModel) r = -r;
    if (r <= 0.0f) continue;
    if (light[3] == 0.0f) {
      const float d2 = Dot(light, light);
      // light[3] caches R²/d³, so multiplying the unnormalised dot product by it gives cos times
      // R²/d². A zero distance uses a small constant.
      light[3] = d2 != 0.0f ? g_studio.locallightR2[i] / (d2 * sqrtf(d2)) : 0.0001f;
    }
    r *= light[3];
    for (int k = 0; k < 3; ++k) sum[k] += g_studio.locallightcolor[i][k] + r;
  }
  // With no local light contribution, the base value goes straight to 0..255 without any gamma
  // lookup.
  if (sum[0] == 0.0f && sum[1] == 0.0f && sum[2] == 0.0f) {
    for (int k = 0; k < 3; ++k) colour[k] = static_cast<byte>(Q_TruncateToInt(base[k] * 255.0f));
    return;
  }
  for (int k = 0; k < 3; ++k) {
    // Base 0.5 gives 511, through the linear table; the sum is added, anything over 1023 saturates
    // to 255, and anything else goes through the screen table and is shifted down to a byte.
    int b = Q_TruncateToInt(base[k] * 1023.0f);
    b = b < 0 || b > 1023 ? 0 : LinearGamma(b);
    const float t = sum[k] + b;
    if (t > 1023.0f) {
      colour[k] = 255;
    } else {
      const int i = Q_TruncateToInt(t);  // NaN (a light gone wrong) as dark
      colour[k] = static_cast<byte>((i < 0 || i > 1023 ? 0 : ScreenGamma(i)) >> 2);
    }
  }
}

void R_StudioSetupChrome(float *chrome, int bone, const float normal[3]) {
  if (bone < 0 || bone >= MAX_STUDIO_BONES) return;
  // Each bone's chrome axes are cached per framecount value.
  if (g_studio.chromeage[bone] != g_studio.framecount) {
    float dir[3], up[3], right[3];
    // The direction runs from the view origin (copied in R_StudioRenderModel) to the bone.
    // Crossing it with the view's right vector gives up, and up crossed with the direction gives
    // right; both are rotated into the bone's space.
    for (int k = 0; k < 3; ++k) dir[k] = g_studio.lighttransform[bone][k][3] - g_studio.chrome_origin[k];
    Normalize(dir);
    Cross(dir, RI.vright, up);
    Normalize(up);
    Cross(up, dir, right);
    Normalize(right);
    IRotate(g_studio.lighttransform[bone], up, g_studio.chromeup[bone]);
    IRotate(g_studio.lighttransform[bone], right, g_studio.chromeright[bone]);
    g_studio.chromeage[bone] = g_studio.framecount;
  }
  // A dot product in [-1, 1] maps to a texture coordinate in [0, 64].
  chrome[0] = (Dot(normal, g_studio.chromeright[bone]) + 1.0f) * 32.0f;
  chrome[1] = (Dot(normal, g_studio.chromeup[bone]) + 1.0f) * 32.0f;
}
