/*
 * The world records of a brush model as the engine's loader fills them: vertices,
 * the two edge layouts, texture records, faces with their renderer-side extension,
 * drawable polygons, nodes and leaves. The renderer reads and writes them in place,
 * so the field order and widths are the engine's.
 */
#pragma once

#include "engine/basetypes.h"
#include "engine/model.h"
#include "engine/records.h"

QORV_EXTERN_C_BEGIN

struct mvertex_s
{
	vec3_t position;
};

/* The small layout's edge. */
struct medge16_s
{
	uint16_t v[2];
	uint32_t cachededgeoffset;
};

/* The large layout's edge (model flag 0x10000000). */
struct medge32_s
{
	uint32_t v[2];
};

typedef struct mfaceinfo_s
{
	char landname[16];
	uint16_t texture_step; /* world units per lightmap sample */
	uint16_t max_extent;
	int16_t groupid;
	vec3_t mins, maxs;
	intptr_t reserved[32];
} mfaceinfo_t;

struct mtexinfo_s
{
	float vecs[2][4]; /* texture axes s and t with their offsets */
	mfaceinfo_t *faceinfo;
	texture_t *texture;
	int flags;
};

struct texture_s
{
	char name[16];
	unsigned int width, height;
	int gl_texturenum;
	msurface_t *texturechain; /* this frame's chain of its surfaces */
	int anim_total;
	int anim_min, anim_max;
	texture_t *anim_next;
	texture_t *alternate_anims;
	uint16_t fb_texturenum;
	uint16_t dt_texturenum;
	unsigned int unused[3];
};

/* A drawable polygon: the header, then numverts vertices of seven floats
 * (position, texture s t, lightmap s t) in one allocation. */
typedef struct glpoly2_s glpoly2_t;
struct glpoly2_s
{
	glpoly2_t *next;
	glpoly2_t *chain;
	int numverts;
	int flags;
	float verts[4][7]; /* numverts entries; more follow the header */
};

typedef struct mextrasurf_s mextrasurf_t;
struct mextrasurf_s
{
	vec3_t mins, maxs;
	vec3_t origin;
	msurface_t *surf;
	int dlight_s, dlight_t;
	int16_t lightmapmins[2];
	int16_t lightextents[2];
	float lmvecs[2][4];
	color24 *deluxemap;
	byte *shadowmap;
	msurface_t *lightmapchain;
	mextrasurf_t *detailchain;
	void *bevel;
	mextrasurf_t *lumachain;
	void *parent;
	int mirrortexturenum;
	float mirrormatrix[4][4];
	void *grass;
	unsigned short grasscount;
	unsigned short numverts;
	int firstvertex;
	intptr_t reserved[32];
};

/* Surface flag bits. */
enum
{
	SURF_PLANEBACK = 0x2,
	SURF_DRAWSKY = 0x4,
	SURF_DRAWTURB_QUADS = 0x8,
	SURF_DRAWTURB = 0x10,
	SURF_DRAWTILED = 0x20,
	SURF_CONVEYOR = 0x40,
	SURF_UNDERWATER = 0x80,
	SURF_TRANSPARENT = 0x100
};

struct msurface_s
{
	int visframe;
	mplane_t *plane;
	int flags;
	int firstedge;
	int numedges;
	int16_t texturemins[2];
	int16_t extents[2];
	int light_s, light_t;
	glpoly2_t *polys;
	msurface_t *texturechain;
	mtexinfo_t *texinfo;
	int dlightframe;
	int dlightbits;
	int lightmaptexturenum;
	byte styles[4]; /* 255 = unused; the list ends at the first 255 */
	int cached_light[4];
	mextrasurf_t *info;
	color24 *samples;
	decal_t *pdecals;
};

/* The large layout's packed child reference: bit 0 leaf, bits 1-23 the index,
 * bits 24-31 a high byte of the surface range. */
typedef struct mnode_packed_s
{
	uint32_t child[2];
} mnode_packed_t;

struct mnode_s
{
	int contents; /* 0 for a node */
	int visframe;
	float minmaxs[6];
	mnode_t *parent;
	mplane_t *plane;
	union
	{
		mnode_t *children_[2];
		uint32_t packed[2];
	};
	uint16_t firstsurface_0;
	uint16_t numsurfaces_0;
};

struct mleaf_s
{
	int contents; /* negative; -2 solid */
	int visframe;
	float minmaxs[6];
	mnode_t *parent;
	byte *compressed_vis;
	efrag_t *efrags;
	msurface_t **firstmarksurface;
	int nummarksurfaces;
	int cluster;
	byte ambient_sound_level[4];
};

/* One face of the brush-model sort buffer. */
struct sortedface_s
{
	msurface_t *surf;
	int cull;
};

QORV_EXTERN_C_END

static_assert(sizeof(color24) == 3, "color24 is three bytes");
static_assert(sizeof(medge16_t) == 8, "medge16_t is 8 bytes");
static_assert(sizeof(medge32_t) == 8, "medge32_t is 8 bytes");
static_assert(sizeof(void *) != 4 || sizeof(mtexinfo_t) == 44, "mtexinfo_t is 44 bytes on i386");
static_assert(sizeof(void *) != 4 || sizeof(texture_t) == 68, "texture_t is 68 bytes on i386");
static_assert(sizeof(void *) != 4 || offsetof(glpoly2_t, verts) == 16, "glpoly2_t vertices follow a 16-byte header");
static_assert(sizeof(void *) != 4 || sizeof(msurface_t) == 92, "msurface_t is 92 bytes on i386");
static_assert(sizeof(void *) != 4 || offsetof(msurface_t, styles) == 60, "msurface_t.styles on i386");
static_assert(sizeof(void *) != 4 || sizeof(mnode_t) == 52, "mnode_t is 52 bytes on i386");
static_assert(sizeof(void *) != 4 || offsetof(mnode_t, firstsurface_0) == 48, "mnode_t.firstsurface_0 on i386");
static_assert(sizeof(void *) != 4 || sizeof(mleaf_t) == 60, "mleaf_t is 60 bytes on i386");
static_assert(sizeof(void *) != 4 || offsetof(mextrasurf_t, lmvecs) == 56, "mextrasurf_t.lmvecs on i386");
static_assert(sizeof(void *) != 4 || sizeof(mextrasurf_t) == 324, "mextrasurf_t is 324 bytes on i386");
static_assert(sizeof(void *) != 4 || sizeof(sortedface_t) == 8, "sortedface_t is 8 bytes on i386");
