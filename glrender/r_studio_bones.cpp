// Studio bones and animation: the model-to-world transform, the sampled pose with its
// blends, transition and player legs, the bone matrices, the bone cache of followers,
// attachments, the sequence box and the client events. Records are read only where they
// lie inside the file; what does not counts as absent.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/player_info.h"
#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"
#include "public/studio_check.h"
#include "public/studio_runs.h"

namespace {

// Per-bone positions and quaternions; pos2/q2 also hold the second blend and later the gait pose,
// so each fill must be used before the next one overwrites it.
typedef float pose_positions_t[MAX_STUDIO_BONES][3];
typedef float pose_quats_t[MAX_STUDIO_BONES][4];

// The working poses, reused for every entity.
pose_positions_t pos1, pos2, pos3, pos4, posPrev;
pose_quats_t q1, q2, q3, q4, qPrev;

constexpr int kMoveTypeStep = 4;
constexpr int kEffectMuzzleFlash = 0x2;

template <typename T>
T *At(const studiohdr_t *h, long long offset) {
  return reinterpret_cast<T *>(reinterpret_cast<byte *>(const_cast<studiohdr_t *>(h)) + offset);
}

// True only when count records of the given size, starting at offset, end at or before the
// header's length; long long math keeps large counts from wrapping.
bool Inside(const studiohdr_t *h, long long offset, long long count, long long size) {
  return h != nullptr && offset >= 0 && count >= 0 && offset + count * size <= h->length;
}

// The bone table, null when it does not fit; its records are copied out (Bone), as the
// table may start between 4-byte boundaries, like every record read below.
const byte *Bones(const studiohdr_t *h) {
  // More than MAX_STUDIO_BONES is refused, since every working array has that many rows.
  if (h == nullptr || h->numbones <= 0 || h->numbones > MAX_STUDIO_BONES) return nullptr;
  return Inside(h, h->boneindex, h->numbones, sizeof(mstudiobone_t)) ? At<byte>(h, h->boneindex) : nullptr;
}

mstudiobone_t Bone(const byte *bones, int i) {
  return StudioRead<mstudiobone_t>(bones + static_cast<long long>(i) * sizeof(mstudiobone_t));
}

// Sequence `index` copied into `out`; false when there is none.
bool Sequence(const studiohdr_t *h, int index, mstudioseqdesc_t &out) {
  if (h == nullptr || index < 0 || index >= h->numseq) return false;
  if (!Inside(h, h->seqindex, h->numseq, sizeof(mstudioseqdesc_t))) return false;
  out = StudioRecord<mstudioseqdesc_t>(h, h->seqindex, index);
  return true;
}

// A sequence number outside the header's range reads as 0, written back.
bool ResetSequence(const studiohdr_t *h, int &sequence, mstudioseqdesc_t &out) {
  if (sequence < 0 || sequence >= h->numseq) sequence = 0;
  return Sequence(h, sequence, out);
}

// The end of the data an animation block may be read from: the file, when the block's
// records lie in it; null otherwise (every channel then keeps its base value).
const byte *AnimEnd(const studiohdr_t *h, const mstudioanim_t *anim, int records) {
  if (anim == nullptr) return nullptr;
  const byte *start = reinterpret_cast<const byte *>(h);
  const byte *end = start + h->length;
  const byte *at = reinterpret_cast<const byte *>(anim);
  // The block's start must lie in the file and its last record must end within it; channel streams
  // are then bounded by end.
  if (at < start || at + static_cast<long long>(records) * sizeof(mstudioanim_t) > end) return nullptr;
  return end;
}

mstudioanim_t *GetAnim(studiohdr_t *h, model_t *model, mstudioseqdesc_t *seq) {
  return gEngfuncs.R_StudioGetAnim != nullptr ? gEngfuncs.R_StudioGetAnim(h, model, seq) : nullptr;
}

// Angles are (roll, pitch, yaw) in radians; each half angle gives one sine/cosine pair, and q[3]
// is the scalar part.
void AngleQuaternion(const float angles[3], float q[4]) {
  const float sa = sinf(angles[0] * 0.5f), ca = cosf(angles[0] * 0.5f);
  const float sb = sinf(angles[1] * 0.5f), cb = cosf(angles[1] * 0.5f);
  const float sc = sinf(angles[2] * 0.5f), cc = cosf(angles[2] * 0.5f);
  q[0] = sa * cb * cc - ca * sb * sc;
  q[1] = ca * sb * cc + sa * cb * sc;
  q[2] = ca * cb * sc - sa * sb * cc;
  q[3] = ca * cb * cc + sa * sb * sc;
}

// q negated when it lies nearer to −p than to p.
void Align(const float p[4], float q[4]) {
  float a = 0.0f, b = 0.0f;
  for (int i = 0; i < 4; ++i) {
    a += (p[i] - q[i]) * (p[i] - q[i]);
    b += (p[i] + q[i]) * (p[i] + q[i]);
  }
  // q and -q are the same rotation; picking the sign nearer p makes the slerp take the short arc.
  // Example: p = (0,0,0,1) and q = (0,0,0,-1) give a = 4 and b = 0, so q flips to (0,0,0,1).
  if (a > b)
    for (int i = 0; i < 4; ++i) q[i] = -q[i];
}

void Concat3x4(float out[3][4], const float a[3][4], const float b[3][4]) {
  // Treats both as affine matrices with a hidden (0,0,0,1) row: the 3x3 parts multiply, and a's
  // translation is added to a's rotation of b's translation. The temporary lets out alias a or b.
  float r[3][4];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    r[i][3] += a[i][3];
  }
  std::memcpy(out, r, sizeof(r));
}

void Transform(const float m[3][4], const float in[3], float out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2] + m[i][3];
}

bool Interpolating(const cl_entity_t *e) {
  // Interpolation requires the two latest animation times to be at least 0.01 apart.
  return g_studio.interpolate && e->curstate.animtime >= e->latched.prevanimtime + 0.01f;
}

// The value of every controller of the header for entity e.
void ControllerValues(const cl_entity_t *e, const studiohdr_t *h, float *adj) {
  const int count = h->numbonecontrollers;
  if (count <= 0 || !Inside(h, h->bonecontrollerindex, count, sizeof(mstudiobonecontroller_t))) return;
  float t = 1.0f;
  // t counts time since the latest animation time in units of 0.1 and is capped at 2,
  // extrapolating past the new value; without interpolation t stays 1, which means the current
  // values.
  if (Interpolating(e)) {
    t = static_cast<float>((g_studio.time - e->curstate.animtime) / 0.1);
    if (t > 2.0f) t = 2.0f;
  }
  for (int j = 0; j < count && j < MAXSTUDIOCONTROLLERS; ++j) {
    const auto c = StudioRecord<mstudiobonecontroller_t>(h, h->bonecontrollerindex, j);
    float value = 0.0f;
    const int i = c.index;
    // Index 4 follows the mouth: mouthopen 32 gives m = 0.5, halfway between start and end.
    if (i == 4) {
      float m = e->mouth.mouthopen / 64.0f;
      m = m < 0.0f ? 0.0f : m > 1.0f ? 1.0f : m;
      value = (1.0f - m) * c.start + m * c.end;
    } else if (i >= 0 && i <= 3) {
      int now = e->curstate.controller[i], prev = e->latched.prevcontroller[i];
      if ((c.type & STUDIOAXIS_WRAP) != 0) {
        // Wrapping values far apart on 0..255 are shifted by 128 first so the blend goes the short
        // way: now 250 and prev 5 become 122 and 133, and subtracting 128 afterwards restores the
        // range.
        if (std::abs(now - prev) <= 128) {
          value = (t * now + (1.0f - t) * prev) * 1.40625f + c.start;
        } else {
          now = (now + 128) & 255;
          prev = (prev + 128) & 255;
          value = (t * now + (1.0f - t) * prev - 128.0f) * 1.40625f + c.start;
        }
      } else {
        // Non-wrapping values map 0..255 linearly onto start..end, clamped at both ends.
        float m = (t * now + (1.0f - t) * prev) / 255.0f;
        m = m < 0.0f ? 0.0f : m > 1.0f ? 1.0f : m;
        value = (1.0f - m) * c.start + m * c.end;
      }
    }
    // Rotation axes are converted to radians here, the unit the quaternion code takes.
    if ((c.type & (STUDIOAXIS_XR | STUDIOAXIS_YR | STUDIOAXIS_ZR)) != 0)
      value = static_cast<float>(value * (M_PI / 180.0));
    adj[j] = value;
  }
}

// One channel's values for frames n and n + 1: base, scaled sample and controller.
void Channel(const mstudiobone_t &bone, const mstudioanim_t *anim, const byte *end, int channel, int frame, bool last,
             const float *adj, float &a, float &b) {
  // With no usable stream both samples stay 0, leaving the bone's base value plus its controller.
  StudioSamples samples{0.0f, 0.0f};
  if (anim != nullptr && end != nullptr) {
    if (const mstudioanimvalue_t *stream = StudioChannel(anim, channel, end))
      StudioSampleRotation(stream, end, frame, last, &samples);
  }
  const int controller = bone.bonecontroller[channel];
  const float add = controller >= 0 && controller < MAXSTUDIOCONTROLLERS ? adj[controller] : 0.0f;
  a = add + bone.value[channel] + samples.first * bone.scale[channel];
  b = add + bone.value[channel] + samples.second * bone.scale[channel];
}

void CalcRotations(const cl_entity_t *e, const studiohdr_t *h, float pos[][3], float q[][4],
                   const mstudioseqdesc_t *seq, const mstudioanim_t *anim, const byte *end, float f) {
  const byte *bones = Bones(h);
  if (bones == nullptr) return;
  // NaN (a server's frame or a model's frame rate gone wrong) samples frame 0 as a frame
  // past the end does.
  if (std::isnan(f) || f > seq->numframes - 1) f = 0.0f;
  if (f < -0.01f) f = -0.01f;
  // Example: f = 3.25 samples frames 3 and 4 with s = 0.25; last is passed when frame n is the
  // sequence's final frame.
  const int n = Q_TruncateToInt(f);
  const float s = f - n;
  const bool last = n >= seq->numframes - 1;
  float adj[MAXSTUDIOCONTROLLERS] = {};
  ControllerValues(e, h, adj);

  for (int i = 0; i < h->numbones; ++i) {
    const mstudioanim_t *record = anim != nullptr && end != nullptr ? anim + i : nullptr;
    float a[6], b[6];
    const mstudiobone_t bone = Bone(bones, i);
    for (int c = 0; c < 6; ++c) Channel(bone, record, end, c, n, last, adj, a[c], b[c]);
    // Equal endpoints skip the lerp, and equal angles skip the slerp and its two extra
    // conversions.
    if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
      for (int k = 0; k < 3; ++k) pos[i][k] = a[k] + (b[k] - a[k]) * s;
    } else {
      for (int k = 0; k < 3; ++k) pos[i][k] = a[k];
    }
    if (a[3] == b[3] && a[4] == b[4] && a[5] == b[5]) {
      AngleQuaternion(a + 3, q[i]);
    } else {
      float qa[4], qb[4];
      AngleQuaternion(a + 3, qa);
      AngleQuaternion(b + 3, qb);
      Align(qa, qb);
      QuaternionSlerpNoAlign(qa, qb, s, q[i]);
    }
  }
  const int motion = seq->motionbone;
  // Axes flagged in motiontype are zeroed on the motion bone, so the pose never adds that
  // displacement.
  if (motion >= 0 && motion < h->numbones) {
    if ((seq->motiontype & STUDIOAXIS_X) != 0) pos[motion][0] = 0.0f;
    if ((seq->motiontype & STUDIOAXIS_Y) != 0) pos[motion][1] = 0.0f;
    if ((seq->motiontype & STUDIOAXIS_Z) != 0) pos[motion][2] = 0.0f;
  }
}

// Blend b's animation records (b from 0), null when the block has no such blend.
const mstudioanim_t *Blend(const mstudioanim_t *anim, const byte *end, const studiohdr_t *h, int b) {
  if (anim == nullptr || end == nullptr) return nullptr;
  // Blends are stored back to back, numbones records each: blend 2 of a 30-bone model starts 60
  // records in.
  const mstudioanim_t *records = anim + static_cast<long long>(b) * h->numbones;
  if (reinterpret_cast<const byte *>(records + h->numbones) > end) return nullptr;
  return records;
}

void SlerpBones(int numbones, float q[][4], float pos[][3], float q2in[][4], float pos2in[][3], float w) {
  // w is clamped to 0..1; 0 keeps q and pos, 1 takes the second pose.
  w = w < 0.0f ? 0.0f : w > 1.0f ? 1.0f : w;
  for (int i = 0; i < numbones; ++i) {
    Align(q[i], q2in[i]);
    QuaternionSlerpNoAlign(q[i], q2in[i], w, q[i]);
    for (int k = 0; k < 3; ++k) pos[i][k] += (pos2in[i][k] - pos[i][k]) * w;
  }
}

// The sequence's pose with its blends, weights w0 and w1.
void SampleWithBlends(const cl_entity_t *e, studiohdr_t *h, const mstudioseqdesc_t *seq, float f, float pos[][3],
                      float q[][4], float w0, float w1, model_t *model) {
  const int numblends = seq->numblends;
  mstudioanim_t *anim = GetAnim(h, model, const_cast<mstudioseqdesc_t *>(seq));
  // The block is checked for every blend's records at once; if any fall outside the file, end is
  // null and all blends use base values.
  const byte *end = AnimEnd(h, anim, (numblends > 0 ? numblends : 1) * h->numbones);
  CalcRotations(e, h, pos, q, seq, Blend(anim, end, h, 0), end, f);
  // One blend ends here. Two mix blends 0 and 1 by w0. Four mix 0 with 1 and 2 with 3, each by w0,
  // then mix the two results by w1. Any other count stops after the first pair.
  if (numblends <= 1) return;
  CalcRotations(e, h, pos2, q2, seq, Blend(anim, end, h, 1), end, f);
  SlerpBones(h->numbones, q, pos, q2, pos2, w0);
  if (numblends != 4) return;
  CalcRotations(e, h, pos3, q3, seq, Blend(anim, end, h, 2), end, f);
  CalcRotations(e, h, pos4, q4, seq, Blend(anim, end, h, 3), end, f);
  SlerpBones(h->numbones, q3, pos3, q4, pos4, w0);
  SlerpBones(h->numbones, q, pos, q3, pos3, w1);
}

void FxTransform(cl_entity_t *e, float transform[3][4]) {
  // Distort and hologram stretch a row by up to 1.484 with chance 1 in 50, otherwise move a
  // translation by up to 10 units with chance 1 in 50; explode stretches column 1 with time since
  // animtime, capped at 2.
  switch (e->curstate.renderfx) {
    case kRenderFxDistort:
    case kRenderFxHologram:
      if (gEngfuncs.COM_RandomLong(0, 49) == 0) {
        const int row = gEngfuncs.COM_RandomLong(0, 1) == 1 ? 2 : 0;
        for (int k = 0; k < 3; ++k) transform[row][k] *= gEngfuncs.COM_RandomFloat(1.0f, 1.484f);
      } else if (gEngfuncs.COM_RandomLong(0, 49) == 0) {
        const float move = gEngfuncs.COM_RandomFloat(-10.0f, 10.0f);
        transform[gEngfuncs.COM_RandomLong(0, 2)][3] += move;
      }
      break;
    case kRenderFxExplode: {
      float scale = 1.0f + static_cast<float>(g_studio.time - e->curstate.animtime) * 10.0f;
      if (scale > 2.0f) scale = 2.0f;
      for (int k = 0; k < 3; ++k) transform[k][1] *= scale;
      break;
    }
    default:
      break;
  }
}

// Bone i's matrices from its pose, unless `keep` says the cache already gave them.
void BoneMatrices(cl_entity_t *e, const byte *bones, int numbones, float pos[][3], float q[][4], const bool *keep) {
  // Bones are taken in table order; a parent at or after i is treated as a root, so a parent's
  // matrix is always built earlier in the pass.
  for (int i = 0; i < numbones; ++i) {
    if (keep != nullptr && keep[i]) continue;
    float bone[3][4];
    Matrix3x4_FromOriginQuat(bone, q[i], pos[i]);
    const int parent = Bone(bones, i).parent;
    if (parent < 0 || parent >= i) {
      // Roots get the model transform. The light matrix is copied before FxTransform, so lighting
      // and attachments ignore the render-effect distortion.
      Concat3x4(g_studio.bonestransform[i], g_studio.rotationmatrix, bone);
      std::memcpy(g_studio.lighttransform[i], g_studio.bonestransform[i], sizeof(bone));
      FxTransform(e, g_studio.bonestransform[i]);
    } else {
      // A child of a kept bone builds on the matrix the cache supplied.
      Concat3x4(g_studio.bonestransform[i], g_studio.bonestransform[parent], bone);
      Concat3x4(g_studio.lighttransform[i], g_studio.lighttransform[parent], bone);
    }
  }
}

double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }
// A finite double as a float, held inside float's range.
float SaturatedFloat(double value) { return static_cast<float>(std::fmin(std::fmax(value, -FLT_MAX), FLT_MAX)); }

float BlendTime(const cl_entity_t *e, float &rest) {
  float u = 1.0f;
  rest = 0.0f;
  if (Interpolating(e)) {
    u = static_cast<float>((g_studio.time - e->curstate.animtime) / 0.1);
    rest = 1.0f - u;
    if (u > 2.0f) {
      u = 2.0f;
      rest = -1.0f;
    }
  }
  return u;
}

}  // namespace

float R_StudioEstimateFrame(cl_entity_t *e, mstudioseqdesc_t *seq, double time) {
  if (e == nullptr || seq == nullptr) return 0.0f;
  // The frame rate and frame come from the server, the sequence's rate from the model file:
  // a term that is not finite holds the animation still, as a zero rate would.
  double d = 0.0;
  if (g_studio.interpolate && time >= e->curstate.animtime)
    d = FiniteOrZero((time - e->curstate.animtime) * e->curstate.framerate * seq->fps);
  const int frames = seq->numframes;
  // Example: 11 frames and frame byte 128 give 10 * 128 / 256 = 5; 0.1 s at framerate 1 and 30 fps
  // adds 3, so f = 8.
  double f = frames <= 1 ? 0.0 : FiniteOrZero((frames - 1) * e->curstate.frame / 256.0);
  f = FiniteOrZero(f + d);
  if ((seq->flags & STUDIOSEQ_LOOPING) != 0) {
    // fmod is the truncated quotient's remainder computed exactly, for any finite f.
    if (frames > 1) f = std::fmod(f, frames - 1.0);
    // A negative remainder moves up by one period, so -2.5 in a period of 10 becomes 7.5.
    if (f < 0.0) f += frames - 1;
  } else {
    // Non-looping sequences stop just short of the final frame, so the integer frame stays below
    // the last index.
    if (f >= frames - 1.001) f = frames - 1.001;
    if (f < 0.0) f = 0.0;
  }
  // A one-frame loop keeps its speed term unreduced.
  return SaturatedFloat(f);
}

void R_StudioLerpMovement(cl_entity_t *e, double time, vec3_t origin, vec3_t angles) {
  if (e == nullptr) return;
  double f = 1.0;
  // f measures time since animtime in units of the last update interval: 0.05 s into a 0.1 s
  // interval gives 0.5. It is unclamped until one second past animtime, after which it is 1.
  if (g_studio.interpolate && time < e->curstate.animtime + 1.0f && e->curstate.animtime != e->latched.prevanimtime)
    f = (time - e->curstate.animtime) / (e->curstate.animtime - e->latched.prevanimtime);
  for (int k = 0; k < 3; ++k)
    origin[k] = e->latched.prevorigin[k] + (e->curstate.origin[k] - e->latched.prevorigin[k]) * static_cast<float>(f);
  bool same = true;
  // Angles within 0.1 on every axis are copied as they are, skipping the quaternion path.
  for (int k = 0; k < 3; ++k)
    if (fabsf(e->curstate.angles[k] - e->latched.prevangles[k]) > 0.1f) same = false;
  if (same) {
    VectorCopy(e->curstate.angles, angles);
    return;
  }
  // Quaternions take (roll, pitch, yaw) in radians.
  const float to_rad = static_cast<float>(M_PI / 180.0);
  const float now[3] = {e->curstate.angles[2] * to_rad, e->curstate.angles[0] * to_rad, e->curstate.angles[1] * to_rad};
  const float before[3] = {e->latched.prevangles[2] * to_rad, e->latched.prevangles[0] * to_rad,
                           e->latched.prevangles[1] * to_rad};
  float qnow[4], qbefore[4], q[4];
  AngleQuaternion(now, qnow);
  AngleQuaternion(before, qbefore);
  Align(qbefore, qnow);
  QuaternionSlerpNoAlign(qbefore, qnow, static_cast<float>(f), q);
  matrix3x4 m;
  const vec3_t zero = {0.0f, 0.0f, 0.0f};
  // Going back through a matrix returns the slerped rotation as Euler angles.
  Matrix3x4_FromOriginQuat(m, q, zero);
  Matrix3x4_AnglesFromMatrix(m, angles);
}

void R_StudioSetUpTransform(cl_entity_t *e) {
  vec3_t origin, angles;
  VectorCopy(e->origin, origin);
  VectorCopy(e->angles, angles);
  // Step-moving entities are smoothed between updates unless host feature bit 0x80 is set.
  if (e->curstate.movetype == kMoveTypeStep && (R_HostFeatures() & 0x80) == 0)
    R_StudioLerpMovement(e, g_studio.time, origin, angles);
  // Pitch is negated unless host feature bit 0x20 is set; players always get pitch 0, so only yaw
  // and roll turn them.
  if ((R_HostFeatures() & 0x20) == 0) angles[0] = -angles[0];
  if (e->player) angles[0] = 0.0f;
  const float to_rad = static_cast<float>(M_PI / 180.0);
  const float sp = sinf(angles[0] * to_rad), cp = cosf(angles[0] * to_rad);
  const float sy = sinf(angles[1] * to_rad), cy = cosf(angles[1] * to_rad);
  const float sr = sinf(angles[2] * to_rad), cr = cosf(angles[2] * to_rad);
  float(*m)[4] = g_studio.rotationmatrix;
  m[0][0] = cp * cy;
  m[1][0] = cp * sy;
  m[2][0] = -sp;
  m[0][1] = sr * sp * cy - cr * sy;
  m[1][1] = sr * sp * sy + cr * cy;
  m[2][1] = sr * cp;
  m[0][2] = cr * sp * cy + sr * sy;
  m[1][2] = cr * sp * sy - sr * cy;
  m[2][2] = cr * cp;
  // The fourth column holds the origin, making this the model-to-world transform that roots and
  // the box corners use.
  for (int k = 0; k < 3; ++k) m[k][3] = origin[k];
  if (tr.fFlipViewModel)
    for (int k = 0; k < 3; ++k) m[k][1] = -m[k][1];
}

void R_StudioSetupBones(cl_entity_t *e) {
  studiohdr_t *h = m_pStudioHeader;
  const byte *bones = Bones(h);
  if (e == nullptr || bones == nullptr) return;
  mstudioseqdesc_t current;
  // Steps run in a fixed order: current sequence with blends into pos1/q1, then the fade from the
  // previous sequence, then the player's legs, then the matrices. An out-of-range sequence is
  // written back as 0.
  if (!ResetSequence(h, e->curstate.sequence, current)) return;
  mstudioseqdesc_t *seq = &current;
  const float f = R_StudioEstimateFrame(e, seq, g_studio.time);

  float rest;
  const float u = BlendTime(e, rest);
  // Weights mix latched and current blend bytes by BlendTime and scale them to 0..1; byte 128
  // without interpolation gives about 0.5.
  const float w0 = (e->curstate.blending[0] * u + e->latched.prevblending[0] * rest) / 255.0f;
  const float w1 = (e->latched.prevblending[1] * rest + e->curstate.blending[1] * u) / 255.0f;
  SampleWithBlends(e, h, seq, f, pos1, q1, w0, w1, RI.currentmodel);

  const float since = static_cast<float>(g_studio.time - e->latched.sequencetime);
  mstudioseqdesc_t previous;
  // Within 0.2 s of a sequence change the old pose fades out: 0.05 s after the change it still
  // weighs 1 - 0.25 = 0.75.
  if (g_studio.interpolate && e->latched.sequencetime != 0.0f && e->latched.sequencetime + 0.2f > g_studio.time &&
      Sequence(h, e->latched.prevsequence, previous)) {
    SampleWithBlends(e, h, &previous, e->latched.prevframe, posPrev, qPrev, e->latched.prevseqblending[0] / 255.0f,
                     e->latched.prevseqblending[1] / 255.0f, RI.currentmodel);
    SlerpBones(h->numbones, q1, pos1, qPrev, posPrev, 1.0f - since / 0.2f);
  } else {
    // Outside a transition the current frame is remembered, so a later change fades from where
    // this sequence stood.
    e->latched.prevframe = f;
  }

  if (m_pPlayerInfo != nullptr && m_pPlayerInfo->gaitsequence != 0) {
    // Gait 0 skips the leg pose; an out-of-range gait is written back as 0, and sequence 0 is then
    // still used this frame.
    if (m_pPlayerInfo->gaitsequence < 0 || m_pPlayerInfo->gaitsequence >= h->numseq) m_pPlayerInfo->gaitsequence = 0;
    mstudioseqdesc_t gait;
    if (Sequence(h, m_pPlayerInfo->gaitsequence, gait)) {
      mstudioanim_t *anim = GetAnim(h, RI.currentmodel, &gait);
      const byte *end = AnimEnd(h, anim, h->numbones);
      CalcRotations(e, h, pos2, q2, &gait, Blend(anim, end, h, 0), end, m_pPlayerInfo->gaitframe);
      // Copying starts on, so bones listed before "Bip01 Spine" take the gait pose; the spine
      // turns it off and any bone whose parent is "Bip01 Pelvis" turns it back on, so the result
      // follows the file's bone order.
      bool copy = true;
      for (int i = 0; i < h->numbones; ++i) {
        const mstudiobone_t bone = Bone(bones, i);
        const int parent = bone.parent;
        if (std::strncmp(bone.name, "Bip01 Spine", sizeof(bone.name)) == 0)
          copy = false;
        else if (parent >= 0 && parent < h->numbones &&
                 std::strncmp(Bone(bones, parent).name, "Bip01 Pelvis", sizeof(bone.name)) == 0)
          copy = true;
        if (!copy) continue;
        std::memcpy(pos1[i], pos2[i], sizeof(pos1[i]));
        std::memcpy(q1[i], q2[i], sizeof(q1[i]));
      }
    }
  }
  BoneMatrices(e, bones, h->numbones, pos1, q1, nullptr);
}

// Bones whose names match the cache from R_StudioSaveBones, ignoring case, take the cached
// matrices unchanged; the rest are built from this model's sequence with one blend and no
// transition.
void R_StudioMergeBones(cl_entity_t *e, model_t *model) {
  studiohdr_t *h = m_pStudioHeader;
  const byte *bones = Bones(h);
  if (e == nullptr || bones == nullptr) return;
  mstudioseqdesc_t current;
  if (!ResetSequence(h, e->curstate.sequence, current)) return;
  mstudioseqdesc_t *seq = &current;
  const float f = R_StudioEstimateFrame(e, seq, g_studio.time);
  mstudioanim_t *anim = GetAnim(h, model, seq);
  const byte *end = AnimEnd(h, anim, h->numbones);
  CalcRotations(e, h, pos1, q1, seq, Blend(anim, end, h, 0), end, f);

  bool keep[MAX_STUDIO_BONES] = {};
  for (int i = 0; i < h->numbones; ++i) {
    for (int j = 0; j < g_studio.cached_numbones; ++j) {
      if (strncasecmp(Bone(bones, i).name, g_studio.cached_bonenames[j], sizeof(g_studio.cached_bonenames[j])) != 0)
        continue;
      std::memcpy(g_studio.bonestransform[i], g_studio.cached_bonestransform[j], sizeof(g_studio.bonestransform[i]));
      std::memcpy(g_studio.lighttransform[i], g_studio.cached_lighttransform[j], sizeof(g_studio.lighttransform[i]));
      keep[i] = true;
      break;
    }
  }
  BoneMatrices(e, bones, h->numbones, pos1, q1, keep);
}

void R_StudioSaveBones(void) {
  const studiohdr_t *h = m_pStudioHeader;
  const byte *bones = Bones(h);
  // A model without a usable bone table empties the cache, so a following merge keeps nothing.
  if (bones == nullptr) {
    g_studio.cached_numbones = 0;
    return;
  }
  g_studio.cached_numbones = h->numbones;
  for (int i = 0; i < h->numbones; ++i) {
    std::memcpy(g_studio.cached_bonestransform[i], g_studio.bonestransform[i], sizeof(g_studio.bonestransform[i]));
    std::memcpy(g_studio.cached_lighttransform[i], g_studio.lighttransform[i], sizeof(g_studio.lighttransform[i]));
    const mstudiobone_t bone = Bone(bones, i);
    const size_t length = strnlen(bone.name, sizeof(bone.name));
    // Names are cut to 31 characters and always NUL-terminated, whether or not the file's name
    // field has a terminator.
    const size_t kept = length < 31 ? length : 31;
    std::memcpy(g_studio.cached_bonenames[i], bone.name, kept);
    g_studio.cached_bonenames[i][kept] = '\0';
  }
}

void R_StudioCalcAttachments(void) {
  const studiohdr_t *h = m_pStudioHeader;
  cl_entity_t *e = RI.currententity;
  if (h == nullptr || e == nullptr || h->numattachments <= 0) return;
  if (!Inside(h, h->attachmentindex, h->numattachments, sizeof(mstudioattachment_t))) return;
  // At most four attachments are placed in world space through the undistorted light matrices; one
  // naming a bone outside the table keeps its previous position.
  for (int i = 0; i < h->numattachments && i < 4; ++i) {
    const auto attachment = StudioRecord<mstudioattachment_t>(h, h->attachmentindex, i);
    const int bone = attachment.bone;
    if (bone < 0 || bone >= h->numbones || bone >= MAX_STUDIO_BONES) continue;
    Transform(g_studio.lighttransform[bone], attachment.org, e->attachment[i]);
  }
}

// With points, the eight world corners are written and 1 is returned without culling; with null, 1
// means visible and 0 means R_CullModel culled the box.
int R_StudioComputeBBox(vec3_t *points) {
  cl_entity_t *e = RI.currententity;
  const studiohdr_t *h = m_pStudioHeader;
  if (e == nullptr || RI.currentmodel == nullptr || h == nullptr) return 0;
  vec3_t mins, maxs;
  const model_t *model = RI.currentmodel;
  // Either model bound being all zeros discards both and starts from an empty box, so the sequence
  // box alone counts.
  if (!VectorIsNull(model->mins) && !VectorIsNull(model->maxs)) {
    VectorCopy(model->mins, mins);
    VectorCopy(model->maxs, maxs);
  } else {
    VectorSet(mins, 999999.0f, 999999.0f, 999999.0f);
    VectorSet(maxs, -999999.0f, -999999.0f, -999999.0f);
  }
  mstudioseqdesc_t seq;
  if (ResetSequence(h, e->curstate.sequence, seq)) {
    for (int k = 0; k < 3; ++k) {
      mins[k] = fminf(mins[k], fminf(seq.bbmin[k], seq.bbmax[k]));
      maxs[k] = fmaxf(maxs[k], fmaxf(seq.bbmin[k], seq.bbmax[k]));
    }
  }
  vec3_t lo = {999999.0f, 999999.0f, 999999.0f}, hi = {-999999.0f, -999999.0f, -999999.0f};
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks min or max on one axis, giving all eight corners.
    const vec3_t corner = {(i & 1) ? mins[0] : maxs[0], (i & 2) ? mins[1] : maxs[1], (i & 4) ? mins[2] : maxs[2]};
    vec3_t p;
    Transform(g_studio.rotationmatrix, corner, p);
    if (points != nullptr) VectorCopy(p, points[i]);
    for (int k = 0; k < 3; ++k) {
      lo[k] = fminf(lo[k], p[k]);
      hi[k] = fmaxf(hi[k], p[k]);
    }
  }
  if (points != nullptr) return 1;
  return R_CullModel(e, lo, hi) ? 0 : 1;
}

int R_StudioCheckBBox(void) {
  if (RI.currententity == nullptr || RI.currentmodel == nullptr) return 0;
  return R_StudioComputeBBox(nullptr);
}

void R_StudioClientEvents(void) {
  cl_entity_t *e = RI.currententity;
  const studiohdr_t *h = m_pStudioHeader;
  if (g_studio.frametime == 0.0 || e == nullptr || h == nullptr) return;
  // Without attachments, all four points sit at the model origin, the translation column of
  // rotationmatrix.
  if (h->numattachments <= 0)
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 3; ++k) e->attachment[i][k] = g_studio.rotationmatrix[k][3];

  if ((e->curstate.effects & kEffectMuzzleFlash) != 0) {
    // The flash bit is cleared so the light is made only once; the light is placed at attachment
    // 0.
    e->curstate.effects &= ~kEffectMuzzleFlash;
    if (dlight_t *light = gEngfuncs.CL_AllocElight != nullptr ? gEngfuncs.CL_AllocElight(0) : nullptr) {
      VectorCopy(e->attachment[0], light->origin);
      light->color.r = 255;
      light->color.g = 192;
      light->color.b = 64;
      light->radius = 24.0f;
      light->decay = 320.0f;
      light->die = static_cast<float>(R_ClientTime() + 0.05);
    }
  }

  int sequence = e->curstate.sequence;
  if (sequence < 0) sequence = 0;
  // Unlike ResetSequence, the number is clamped to the nearer end and not written back; a header
  // with no sequences gives -1 and no events.
  if (sequence >= h->numseq) sequence = h->numseq - 1;
  mstudioseqdesc_t current;
  if (!Sequence(h, sequence, current)) return;
  mstudioseqdesc_t *seq = &current;
  if (seq->numevents <= 0) return;
  if (!Inside(h, seq->eventindex, seq->numevents, sizeof(mstudioevent_t))) return;
  const float end = R_StudioEstimateFrame(e, seq, g_studio.time);
  const double hostframe = gp_host != nullptr ? gp_host->frametime : 0.0;
  // Events fire for frames in (start, end], where start trails end by one host frame's worth of
  // frames: framerate 1, a 0.1 s host frame and 30 fps give a window 3 frames wide.
  float start = end - SaturatedFloat(FiniteOrZero(e->curstate.framerate * hostframe * seq->fps));
  // On the first update of a non-looping sequence, start drops below 0 so that an event on frame 0
  // is included.
  if (e->latched.sequencetime == e->curstate.animtime && (seq->flags & STUDIOSEQ_LOOPING) == 0) start = -0.01f;
  for (int i = 0; i < seq->numevents; ++i) {
    const auto event = StudioRecord<mstudioevent_t>(h, seq->eventindex, i);
    // Events numbered below 5000 are skipped here.
    if (event.event < 5000) continue;
    if (static_cast<float>(event.frame) > start && event.frame <= end && gEngfuncs.pfnStudioEvent != nullptr)
      gEngfuncs.pfnStudioEvent(&event, e);
  }
}
