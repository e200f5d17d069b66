/*
 * A model as the engine loads and keeps it: the model record itself, its
 * collision hulls and cache slot, and the sprite frame that the engine hands
 * out for a sprite model.
 *
 * The renderer reads and writes these records in place, so the field order and
 * widths are the engine's. Records that are only reached through a pointer are
 * declared by name; their fields belong to the code that reads them.
 */
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

/* Memory pool handle of the engine's allocator; 0 = none. */
typedef uintptr_t poolhandle_t;

/* Records a model points to; their layouts live with their readers. */
typedef struct model_s model_t;
typedef struct mplane_s mplane_t;
typedef struct msurface_s msurface_t;
typedef struct mnode_s mnode_t;
typedef struct mleaf_s mleaf_t;
typedef struct mvertex_s mvertex_t;
typedef struct medge16_s medge16_t;
typedef struct medge32_s medge32_t;
typedef struct mtexinfo_s mtexinfo_t;
typedef struct texture_s texture_t;
typedef struct mclipnode16_s mclipnode16_t;
typedef struct mclipnode32_s mclipnode32_t;
typedef struct dmodel_s dmodel_t;
/* Three colour bytes: a light sample, a light's colour. */
typedef struct color24_s
{
	byte r, g, b;
} color24;
typedef struct cache_user_s cache_user_t;
typedef struct hull_s hull_t;
typedef struct mspriteframe_s mspriteframe_t;

/* Kinds of model. */
typedef enum
{
	mod_bad = -1,
	mod_brush = 0,
	mod_sprite = 1,
	mod_alias = 2,
	mod_studio = 3
} modtype_t;

/* The engine's cache slot: the model's loaded data (sprite, alias or studio
 * header), null while nothing is loaded. */
struct cache_user_s
{
	void *data;
};

/* A collision hull of a brush model. The renderer reads firstclipnode (the head
 * node of a sub-model) and clip_mins. */
struct hull_s
{
	union
	{
		mclipnode16_t *clipnodes16;
		mclipnode32_t *clipnodes32;
	};
	mplane_t *planes;
	int firstclipnode;
	int lastclipnode;
	vec3_t clip_mins;
	vec3_t clip_maxs;
};

struct model_s
{
	char name[64]; /* a name beginning with "*" is a sub-model of the world */
	qboolean needload;

	modtype_t type;
	int numframes;
	poolhandle_t mempool; /* owns every allocation of the model */
	int flags;            /* 0x10000000: 32-bit edges and packed node children */

	vec3_t mins, maxs;
	float radius;

	/* Brush models: the world and its sub-models. */
	int firstmodelsurface;
	int nummodelsurfaces;

	int numsubmodels;
	dmodel_t *submodels;

	int numplanes;
	mplane_t *planes;

	int numleafs; /* leaf 0 is never drawn */
	mleaf_t *leafs;

	int numvertexes;
	mvertex_t *vertexes;

	int numedges;
	union
	{
		medge16_t *edges16;
		medge32_t *edges32; /* with flag bit 0x10000000 */
	};

	int numnodes;
	mnode_t *nodes;

	int numtexinfo;
	mtexinfo_t *texinfo;

	int numsurfaces;
	msurface_t *surfaces;

	int numsurfedges;
	int *surfedges; /* e > 0: edge e from v[0]; -e: edge e from v[1] */

	int numclipnodes;
	union
	{
		mclipnode16_t *clipnodes16;
		mclipnode32_t *clipnodes32;
	};

	int nummarksurfaces;
	msurface_t **marksurfaces;

	hull_t hulls[4];

	int numtextures;
	texture_t **textures; /* entries may be null */

	byte *visdata;
	color24 *lightdata; /* null when the map has no light data */
	char *entities;

	/* Everything but brush models: the loaded data. */
	cache_user_t cache;
};

/* One picture of a sprite: the quad's extents from the sprite origin, in
 * units, and the texture that holds it. */
struct mspriteframe_s
{
	int width;
	int height;
	float up, down, left, right;
	int gl_texturenum;
};

QORV_EXTERN_C_END

static_assert(sizeof(modtype_t) == 4, "modtype_t is an int");
