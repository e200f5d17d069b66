// The decal pool and its work shared between placement, clipping, drawing and the save
// list: the pool itself, the basis of a decal on a surface, and the clip buffers.
#pragma once

#include "engine/decal.h"
#include "glrender/r_world.h"

#define MAX_RENDER_DECALS 4096

extern decal_t gDecalPool[MAX_RENDER_DECALS];
extern int gDecalCount;  // index after the last allocated entry

// The usable part of the pool: min(r_decals, 4096), 0 when decals are off.
int R_DecalLimit(void);
// The texture record of a decal's texture number when it is a live texture with a
// source size; null otherwise.
gl_texture_t *R_DecalImage(int texture);

// The pool's records of a decal, for the world's vertex buffers.
decal_t *R_DecalNext(const decal_t *decal);  // the next decal on the same surface
int R_DecalTexture(const decal_t *decal);    // its texture number, 0 = none
int R_DecalPoolIndex(const decal_t *decal);  // its slot in the decal pool, -1 = none

// Takes a decal off its surface list and frees its polygon; the entry becomes free.
void R_DecalUnlink(decal_t *pdecal);

void R_DecalComputeBasis(const msurface_t *surf, int flags, vec3_t basis[3]);
// The decal clipped to its square on the surface, in a clip buffer valid until the next
// decal operation; null with count 0 when nothing is left.
float *R_DecalVertsClip(decal_t *pdecal, msurface_t *surf, int texture, int *count);
// Frees the clip buffers; the renderer calls it before it frees its temporary pool.
void R_DecalFreeBuffers(void);

// The world vertex buffers' copy of a new decal (stand-in until they are built).
void R_AddDecalVBO(decal_t *pdecal, msurface_t *surf);
