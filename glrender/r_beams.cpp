// The engine's beams and the level's custom beam entities: which are drawn in which
// pass, their end points from entities, their visibility, noise, fades, texture and
// colour; the shapes themselves are in r_beam_geom.cpp.
#include "glrender/gl_state.h"
#include "glrender/gl_stats.h"
#include "glrender/gl_triapi.h"
#include "glrender/r_efx.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"

// 65 entries, 0 to 64: FracNoise reads noise[divs], and R_BeamDraw pins both ends to 0 so noise
// vanishes at the beam's end points.
float rgNoise[65];

namespace {

constexpr float kPi = 3.14159265358979f;

bool IsActive(const BEAM *b) { return (b->flags & FBEAM_ISACTIVE) != 0; }
void Deactivate(BEAM *b) { b->flags &= ~FBEAM_ISACTIVE; }

// Custom rendering can supply its own visibility data through the client's draw functions;
// otherwise the renderer's current visibility bytes are used.
const byte *BeamVisBits() {
  if (tr.fCustomRendering && gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->Mod_GetCurrentVis != nullptr)
    return gEngfuncs.drawFuncs->Mod_GetCurrentVis();
  return RI.visbytes;
}

void BeamComputeDelta(BEAM *b) {
  VectorSubtract(b->target, b->source, b->delta);
  const float length = VectorLength(b->delta);
  // The negated test also clears a NaN length, leaving a zero delta.
  if (!(length > 1e-7f)) VectorClear(b->delta);
  b->segments = R_BeamSegmentsForLength(length, b->amplitude);
}

// A hose fades as the viewer leaves its axis or looks along it; false = invisible.
bool HoseFade(BEAM *b) {
  vec3_t dir, v;
  VectorSubtract(b->target, b->source, dir);
  VectorNormalize(dir);
  const float d = DotProduct(dir, RI.vforward);
  // Looking along the hose from its source hides it; head-on it shows fully, since fade = d^10,
  // and d = -0.9 gives about 0.35.
  if (d > 0.0f) return false;
  float fade = powf(d, 10.0f);
  VectorSubtract(RI.rvp.vieworigin, b->source, v);
  // v becomes the viewer's offset perpendicular to the hose axis.
  VectorMA(v, -DotProduct(v, dir), dir, v);
  const float dist = VectorLength(v);
  // Past 30 units from the axis the fade falls as a cube and reaches zero at 94: a distance of 62
  // gives f = 0.5, a factor of 0.125.
  if (dist > 30.0f) {
    const float f = 1.0f - (dist - 30.0f) / 64.0f;
    if (f <= 0.0f) return false;
    fade *= f * f * f;
  }
  if (fade < 1.0f / 255.0f) return false;
  b->brightness *= fade;
  return true;
}

// The sprite frame's texture; 0 drops the beam.
int BeamTexture(BEAM *b, model_t *model) {
  if (model->cache.data == nullptr) return 0;
  // The frame advances with client time: frame 0, rate 10 and time 2.35 give 23, which becomes 7
  // with 8 frames.
  int frame = Q_TruncateToInt(b->frame + b->frameRate * R_ClientTime());
  frame = b->frameCount > 0 ? frame % b->frameCount : 0;
  const mspriteframe_t *picture = gEngfuncs.R_GetSpriteFrame(model, frame, 0.0f);
  if (picture == nullptr || picture->gl_texturenum == 0) return 0;
  // A texture id outside the valid range falls back to the default texture and is still drawn.
  if (picture->gl_texturenum < 1 || picture->gl_texturenum >= MAX_TEXTURES) return tr.defaultTexture;
  return picture->gl_texturenum;
}

using RoundGeometry = int (*)(vec3_t, vec3_t, float, float, float, float, int);

// The round shapes are seen from both sides: culling off while they draw.
RoundGeometry RoundShapeOf(int type) {
  switch (type) {
    case TE_BEAMTORUS:
      return R_DrawTorus;
    case TE_BEAMDISK:
      return R_DrawDisk;
    case TE_BEAMCYLINDER:
      return R_DrawCylinder;
    case TE_BEAMRING:
      return R_DrawRing;
    default:
      return nullptr;
  }
}

// Round shapes turn culling off; R_BeamDraw sets front-face culling again after this returns.
void DrawGeometry(BEAM *b, float frametime) {
  if (RoundGeometry round = RoundShapeOf(b->type)) {
    GL_Cull(0);
    round(b->source, b->delta, b->width, b->amplitude, b->freq, b->speed, b->segments);
  } else if (b->type == TE_BEAMPOINTS || b->type == TE_BEAMHOSE) {
    R_DrawSegs(b->source, b->delta, b->width, b->amplitude, b->freq, b->speed, b->segments, b->flags);
  } else if (b->type == TE_BEAMFOLLOW) {
    R_DrawBeamFollow(b, frametime);
  }
}

}  // namespace

int R_BeamSegmentsForLength(float length, float amplitude) {
  // Long-amplitude beams get a point every 4 units, others about every 13.3, plus 3: a 200-unit
  // beam gets 53 or 18.
  return Q_TruncateToInt(amplitude >= 0.5f ? length * 0.25f + 3.0f : length * 0.075f + 3.0f);
}

void SineNoise(float *noise, int divs) {
  // Half a sine period across divs entries; noise[divs] is left to the caller.
  for (int i = 0; i < divs; ++i) noise[i] = sinf(i * kPi / divs);
}

void FracNoise(float *noise, int divs) {
  if (divs < 2) return;
  const int half = divs / 2;
  // Midpoint displacement: each midpoint is the average of its ends plus a random offset up to
  // divs/8 either way (±8 for 64, then ±4 and so on), and both halves are filled recursively until
  // a half spans one step.
  noise[half] = (noise[0] + noise[divs]) * 0.5f + divs * gEngfuncs.COM_RandomFloat(-0.125f, 0.125f);
  if (half > 1) {
    FracNoise(noise + half, half);
    FracNoise(noise, half);
  }
}

qboolean R_BeamComputePoint(int beamEnt, vec3_t pt) {
  cl_entity_t *ent = gEngfuncs.R_BeamGetEntity(beamEnt);
  // The attachment bits without negating the most negative number.
  const unsigned int bits = beamEnt < 0 ? 0u - static_cast<unsigned int>(beamEnt) : static_cast<unsigned int>(beamEnt);
  // The low 12 bits name the entity and bits 12 to 15 the attachment.
  const int attachment = static_cast<int>((bits >> 12) & 0xF);
  if (ent == nullptr) {
    gEngfuncs.Con_DPrintf("^1Error: ^7%s: invalid entity %i\n", "R_BeamComputePoint", beamEnt & 0xFFF);
    VectorClear(pt);
    return false;
  }
  // Attachments 5 to 15 name no point: they take what attachment 0 gives.
  if (attachment >= 1 && attachment <= 4) {
    VectorCopy(ent->attachment[attachment - 1], pt);
  } else if (gp_cl != nullptr && ent->index == gp_cl->playernum + 1) {
    VectorCopy(gp_cl->simorg, pt);
  } else {
    VectorCopy(ent->origin, pt);
  }
  return true;
}

qboolean R_BeamRecomputeEndpoints(BEAM *b) {
  if (b->flags & FBEAM_STARTENTITY) {
    if (R_BeamComputePoint(b->startEntity, b->source)) {
      cl_entity_t *start = gEngfuncs.R_BeamGetEntity(b->startEntity);
      if (b->pFollowModel == nullptr && start != nullptr) b->pFollowModel = start->model;
      b->flags |= FBEAM_STARTVISIBLE;
    } else if (!(b->flags & FBEAM_FOREVER)) {
      b->flags &= ~FBEAM_STARTENTITY;
    }
  }
  if (b->flags & FBEAM_ENDENTITY) {
    if (R_BeamComputePoint(b->endEntity, b->target)) {
      cl_entity_t *end = gEngfuncs.R_BeamGetEntity(b->endEntity);
      if (b->pFollowModel == nullptr && end != nullptr) b->pFollowModel = end->model;
      b->flags |= FBEAM_ENDVISIBLE;
    } else {
      // A lost end entity makes the beam expire now unless FBEAM_FOREVER; either way it is not
      // drawn this frame.
      if (!(b->flags & FBEAM_FOREVER)) {
        b->flags &= ~FBEAM_ENDENTITY;
        b->die = static_cast<float>(R_ClientTime());
      }
      return false;
    }
  }
  if ((b->flags & FBEAM_STARTENTITY) && !(b->flags & FBEAM_STARTVISIBLE)) return false;
  BeamComputeDelta(b);
  return true;
}

qboolean R_BeamCull(const vec3_t start, const vec3_t end, qboolean pvsOnly) {
  (void)pvsOnly;
  vec3_t mins, maxs;
  R_SegmentBox(start, end, 1.0f, mins, maxs);
  // True means hidden: first the box must touch visible leaves, then it must lie inside the view
  // frustum.
  if (!gEngfuncs.Mod_BoxVisible(mins, maxs, BeamVisBits())) return true;
  return GL_FrustumCullBox(&RI.frustum, mins, maxs, 0);
}

void R_BeamDraw(BEAM *b, float frametime) {
  model_t *model = nullptr;
  // An out-of-range model index leaves model null, and the beam then expires.
  if (gp_cl != nullptr && b->modelIndex >= 0 && b->modelIndex < gp_cl->nummodels) model = R_ClientModel(b->modelIndex);
  b->flags |= FBEAM_ISACTIVE;
  if (model == nullptr || model->type != mod_sprite) {
    Deactivate(b);
    b->die = static_cast<float>(R_ClientTime());
    return;
  }
  // freq accumulates time; it drives texture scroll, the round shapes' size and the fade fraction.
  b->freq += frametime;
  if (frametime != 0.0f) {
    // rgNoise is shared by every beam, so each beam refills it before drawing, but only when time
    // has passed.
    rgNoise[0] = rgNoise[64] = 0.0f;
    if (b->amplitude != 0.0f) {
      if (b->flags & FBEAM_SINENOISE)
        SineNoise(rgNoise, 64);
      else
        FracNoise(rgNoise, 64);
    }
  }
  if ((b->flags & (FBEAM_STARTENTITY | FBEAM_ENDENTITY)) && !R_BeamRecomputeEndpoints(b)) {
    Deactivate(b);
    return;
  }
  // Only point beams are culled here; rings cull themselves while drawing.
  if (b->type == TE_BEAMPOINTS && R_BeamCull(b->source, b->target, false)) {
    Deactivate(b);
    return;
  }
  // Nearly zero-length beams are skipped.
  if (!IsActive(b) || VectorLength(b->delta) < 0.1f) return;

  if (b->flags & (FBEAM_FADEIN | FBEAM_FADEOUT)) {
    // t is the elapsed share of the beam's life: freq 1 with 3 seconds left gives total 4 and t =
    // 0.25.
    const float total = b->freq + (b->die - static_cast<float>(R_ClientTime()));
    b->t = total != 0.0f ? 1.0f - b->freq / total : 0.0f;
  }
  if (b->type == TE_BEAMHOSE && !HoseFade(b)) return;

  TriRenderMode((b->flags & FBEAM_SOLID) ? kRenderNormal : kRenderTransAdd);
  const int texture = BeamTexture(b, model);
  if (texture == 0) {
    Deactivate(b);
    return;
  }
  GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(texture));

  if (b->type == TE_BEAMFOLLOW) {
    cl_entity_t *start = gEngfuncs.R_BeamGetEntity(b->startEntity);
    // A trail takes its start entity's blend amount when that entity is not drawn normally.
    if (start != nullptr && start->curstate.rendermode != kRenderNormal) b->brightness = CL_FxBlend(start) / 255.0f;
  }
  float brightness = b->brightness;
  // Fade-in wins when both fade flags are set.
  if (b->flags & FBEAM_FADEIN)
    brightness *= b->t;
  else if (b->flags & FBEAM_FADEOUT)
    brightness *= 1.0f - b->t;
  TriColor4f(b->r, b->g, b->b, brightness);

  DrawGeometry(b, frametime);
  GL_Cull(GL_FRONT);
  r_stats.c_view_beams_count++;
}

void R_BeamDrawCustomEntity(cl_entity_t *ent) {
  BEAM beam{};
  const double now = R_ClientTime();
  const int index = ent->curstate.modelindex;
  // Without a model the beam keeps its zeroed type, model index and delta, and R_BeamDraw is left
  // to reject it.
  model_t *model = R_ClientModel(index);
  if (model != nullptr) {
    beam.type = TE_BEAMPOINTS;
    beam.modelIndex = index;
    beam.frameCount = model->numframes;
    VectorCopy(ent->origin, beam.source);
    // The entity's angles hold the beam's end point, animtime its speed, scale its width and body
    // the amplitude in hundredths.
    VectorCopy(ent->curstate.angles, beam.target);
    beam.speed = ent->curstate.animtime;
    beam.freq = static_cast<float>(beam.speed * now);
    beam.die = static_cast<float>(now);
    beam.width = ent->curstate.scale;
    beam.amplitude = ent->curstate.body / 100.0f;
    beam.brightness = CL_FxBlend(ent) / 255.0f;
    BeamComputeDelta(&beam);
    beam.flags = 0;
  }
  beam.r = ent->curstate.rendercolor[0] / 255.0f;
  beam.g = ent->curstate.rendercolor[1] / 255.0f;
  beam.b = ent->curstate.rendercolor[2] / 255.0f;
  beam.frameRate = ent->curstate.framerate;
  beam.frame = static_cast<float>(Q_TruncateToInt(ent->curstate.frame));

  // The low four bits of rendermode choose the beam kind; higher bits carry beam flags, copied
  // below.
  switch (ent->curstate.rendermode & 0xF) {
    case BEAM_ENTS:
      beam.flags |= FBEAM_STARTENTITY | FBEAM_ENDENTITY;
      beam.startEntity = ent->curstate.sequence;
      beam.endEntity = ent->curstate.skin;
      break;
    case BEAM_HOSE:
      beam.type = TE_BEAMHOSE;
      break;
    case BEAM_ENTPOINT:
      beam.startEntity = ent->curstate.sequence;
      beam.endEntity = ent->curstate.skin;
      // In entity-point mode a zero entity keeps that end fixed at the given point.
      if (beam.startEntity != 0) beam.flags |= FBEAM_STARTENTITY;
      if (beam.endEntity != 0) beam.flags |= FBEAM_ENDENTITY;
      break;
    default:
      break;
  }
  beam.flags |= ent->curstate.rendermode & (FBEAM_SINENOISE | FBEAM_SOLID | FBEAM_SHADEIN | FBEAM_SHADEOUT);
  R_BeamDraw(&beam, static_cast<float>(tr.frametime));
}

void CL_DrawBeams(int fTrans, BEAM *active_beams) {
  pglShadeModel(GL_SMOOTH);
  // Opaque and transparent passes each draw the beams of their kind; only the opaque pass writes
  // depth.
  pglDepthMask(fTrans ? GL_FALSE : GL_TRUE);

  for (unsigned int i = 0; i < tr.draw_list->num_beam_entities; ++i) {
    RI.currentbeam = tr.draw_list->beam_entities[i];
    const bool solid = (RI.currentbeam->curstate.rendermode & FBEAM_SOLID) != 0;
    if (solid == (fTrans == 0)) {
      R_BeamDrawCustomEntity(RI.currentbeam);
      r_stats.c_view_beams_count++;
    }
  }
  RI.currentbeam = nullptr;

  // Without a client the frame time is 0, so beam noise is not regenerated.
  const float frametime = gp_cl != nullptr ? static_cast<float>(gp_cl->time - gp_cl->oldtime) : 0.0f;
  for (BEAM *b = active_beams; b != nullptr; b = b->next) {
    const bool solid = (b->flags & FBEAM_SOLID) != 0;
    if (solid == (fTrans == 0)) R_BeamDraw(b, frametime);
  }
  // Flat shading and depth writes are restored for the rest of the frame.
  pglShadeModel(GL_FLAT);
  pglDepthMask(GL_TRUE);
}
