// The engine's classic particles: palette-coloured quads facing the viewer, all in one
// batch, each handed back to the engine to think after it is drawn. And the client's
// way of drawing the engine's effects inside a view of its own.
#include <memory>

#include "glrender/gl_stats.h"
#include "glrender/r_efx.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "public/float_to_int.h"

// The particle's alpha: full for a static one, else its remaining life; a life already
// over gives 0 rather than a negative byte.
int R_ParticleAlpha(const particle_t *p) {
  if (p->type == pt_static) return 255;
  const int a = Q_TruncateToInt((p->die - R_ClientTime()) * 255.0 * 16.0);
  if (a > 255) return 255;
  return a < 0 ? 0 : a;
}

float R_ParticleSize(const particle_t *p, float partsize) {
  vec3_t to;
  VectorSubtract(p->org, RI.rvp.vieworigin, to);
  const float d = partsize + DotProduct(to, RI.cull_vforward);
  return d < 20.0f ? partsize : partsize + d * 0.002f;
}

namespace {

void EmitParticle(particle_t *p, float partsize) {
  const float size = R_ParticleSize(p, partsize);
  if (p->color < 0) p->color = 0;
  if (p->color > 255) p->color = 255;
  const color24 &c = tr.palette[p->color];
  // Corners as multiples of right and up, with their texture coordinates.
  static const float kCorners[4][4] = {{-1, 1, 0, 1}, {1, 1, 0, 0}, {1, -1, 1, 0}, {-1, -1, 1, 1}};
  pglColor4ub(c.r, c.g, c.b, static_cast<GLubyte>(R_ParticleAlpha(p)));
  for (const auto &k : kCorners) {
    vec3_t v;
    VectorMA(p->org, size * k[0], RI.cull_vright, v);
    VectorMA(v, size * k[1], RI.cull_vup, v);
    pglTexCoord2f(k[2], k[3]);
    pglVertex3fv(v);
  }
  r_stats.c_particle_count++;
}

}  // namespace

void CL_DrawParticles(double frametime, particle_t *cl_active_particles, float partsize) {
  if (cl_active_particles == nullptr) return;

  pglEnable(GL_BLEND);
  pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  pglDisable(GL_ALPHA_TEST);
  GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(tr.particleTexture));
  pglTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  pglDepthMask(GL_FALSE);

  pglBegin(GL_QUADS);
  for (particle_t *p = cl_active_particles, *next = nullptr; p != nullptr; p = next) {
    if (p->type != pt_blob || p->unused == 255) EmitParticle(p, partsize);
    gEngfuncs.CL_ThinkParticle(frametime, p);
    next = p->next;
  }
  pglEnd();
  pglDepthMask(GL_TRUE);
}

void CL_DrawParticlesExternal(const ref_viewpass_t *rvp, qboolean trans_pass, float frametime) {
  if (rvp == nullptr) return;
  // The view record is large: kept off the stack.
  const std::unique_ptr<ref_instance_t> saved(new ref_instance_t(RI));

  RI.rvp = *rvp;
  RI.farClip = 0.0f;
  R_SetupFrustum();
  R_SetupModelviewMatrix(RI.worldviewMatrix);
  R_SetupProjectionMatrix(RI.projectionMatrix);
  Matrix4x4_Concat(RI.worldviewProjectionMatrix, RI.projectionMatrix, RI.worldviewMatrix);
  tr.frametime = frametime;
  gEngfuncs.CL_DrawEFX(frametime, trans_pass);

  RI = *saved;
}
