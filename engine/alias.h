/*
 * A loaded alias (vertex-animated) model as the engine keeps it in
 * model_t.cache.data of a model of kind mod_alias. The engine fills the header,
 * the frame descriptions and the pose arrays; the renderer adds the reordered
 * poses, the display command list and the skin textures. Field order and widths
 * are shared with the engine.
 */
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

#define MAX_ALIAS_SKINS 32
#define ALIAS_SKIN_SLOTS 4

/* A packed vertex: position bytes and an index into the 162-entry normal table. */
typedef struct
{
	byte v[3];
	byte lightnormalindex;
} trivertex_t;

/* One frame: a range of poses (more than one for a frame group). */
typedef struct
{
	int firstpose;
	int numposes;
	trivertex_t bboxmin;
	trivertex_t bboxmax;
	float interval;
	char name[16];
} maliasframedesc_t;

typedef struct
{
	int ident;
	int version;
	vec3_t scale;
	vec3_t scale_origin;
	float boundingradius;
	vec3_t eyeposition;
	int numskins;
	int skinwidth;
	int skinheight;
	int numverts;
	int numtris;
	int numframes;
	int synctype;
	int flags; /* 0x8: drawn without the model's light */
	float size;
	trivertex_t **pposeverts; /* one array per pose, in the file's vertex order */
	intptr_t reserved[7];
	int numposes;
	int poseverts;         /* vertices per pose after reordering */
	trivertex_t *posedata; /* numposes x poseverts, in emission order */
	int *commands;         /* display command list */
	uint16_t gl_texturenum[MAX_ALIAS_SKINS][ALIAS_SKIN_SLOTS];
	uint16_t fb_texturenum[MAX_ALIAS_SKINS][ALIAS_SKIN_SLOTS]; /* 0 = no luma */
	uint16_t gl_reserved0[MAX_ALIAS_SKINS][ALIAS_SKIN_SLOTS];
	uint16_t gl_reserved1[MAX_ALIAS_SKINS][ALIAS_SKIN_SLOTS];
	uint16_t gl_reserved2[MAX_ALIAS_SKINS][ALIAS_SKIN_SLOTS];
	maliasframedesc_t frames[1]; /* numframes entries */
} aliashdr_t;

QORV_EXTERN_C_END

static_assert(sizeof(trivertex_t) == 4, "trivertex_t is 4 bytes");
static_assert(sizeof(maliasframedesc_t) == 36, "maliasframedesc_t is 36 bytes");
static_assert(offsetof(aliashdr_t, size) == 80, "aliashdr_t.size");
static_assert(sizeof(void *) != 4 || offsetof(aliashdr_t, gl_texturenum) == 132, "aliashdr_t.gl_texturenum on i386");
static_assert(sizeof(void *) != 4 || sizeof(aliashdr_t) == 1448, "aliashdr_t is 1448 bytes on i386");
