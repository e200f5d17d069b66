/*
 * A decal of the renderer's pool: a textured polygon laid on one face of a brush
 * model. The engine passes it back through the render interface (DrawSingleDecal,
 * R_DecalSetupVerts) and shares the flag bits, which it hands to R_DecalShoot and gets
 * back in the save list.
 */
#pragma once

#include "engine/bsp_world.h"
#include "engine/records.h"

QORV_EXTERN_C_BEGIN

/* Decal flags. */
enum
{
	FDECAL_PERMANENT = 0x01,   /* never recycled or replaced, kept unless all are cleared */
	FDECAL_PLAIN_MODEL = 0x02, /* the struck model lacks model flag 0x2; carried only */
	FDECAL_CUSTOM_AXES = 0x04, /* correct mirrored texture axes */
	FDECAL_DONTSAVE = 0x20,    /* left out of the save list */
	FDECAL_LOCAL_SPACE = 0x80  /* position is in the entity's own space */
};

struct decal_s
{
	decal_t *pnext;       /* next decal on the same surface */
	msurface_t *psurface; /* null while the entry is free */
	float dx, dy;         /* centre on the decal's scaled texture axes */
	float scale;
	short texture; /* texture number of the decal image */
	short flags;
	short entityIndex; /* 0 for the world */
	vec3_t position;   /* in the entity's space with FDECAL_LOCAL_SPACE */
	glpoly2_t *polys;  /* one polygon of 7-float vertices, owned by the entry */
	intptr_t reserved[4];
};

QORV_EXTERN_C_END

static_assert(offsetof(decal_t, texture) == 2 * sizeof(void *) + 12, "decal_t.texture");
static_assert(sizeof(void *) != 4 || offsetof(decal_t, position) == 28, "decal_t.position on i386");
static_assert(sizeof(void *) != 4 || sizeof(decal_t) == 60, "decal_t is 60 bytes on i386");
