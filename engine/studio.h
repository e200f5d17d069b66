/*
 * The studio model file: a skeletal model with bones and controllers, sequences
 * of compressed per-channel animation, attachments, body parts with submodels,
 * triangle-command meshes and paletted textures.
 *
 * The engine loads a file whole and hands out the image as it lies on disk
 * (Mod_Extradata), so these records are read in place: little-endian, 32-bit
 * fields, every field ending in "index" a byte offset from the header unless its
 * comment says otherwise. Nothing here holds a pointer, so the records are the
 * same on both architectures.
 */
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

/* Tag names serve as type names in C too. */
typedef struct studiohdr_s studiohdr_t;
typedef struct studioseqhdr_s studioseqhdr_t;
typedef struct mstudiobone_s mstudiobone_t;
typedef struct mstudiobonecontroller_s mstudiobonecontroller_t;
typedef struct mstudiobbox_s mstudiobbox_t;
typedef struct mstudioseqgroup_s mstudioseqgroup_t;
typedef struct mstudioseqdesc_s mstudioseqdesc_t;
typedef struct mstudioevent_s mstudioevent_t;
typedef struct mstudioattachment_s mstudioattachment_t;
typedef struct mstudiobodyparts_s mstudiobodyparts_t;
typedef struct mstudiomodel_s mstudiomodel_t;
typedef struct mstudiomesh_s mstudiomesh_t;
typedef struct mstudiotexture_s mstudiotexture_t;
typedef struct mstudioboneweight_s mstudioboneweight_t;
typedef struct mstudioboneinfo_s mstudioboneinfo_t;
typedef struct mstudioanim_s mstudioanim_t;
typedef union mstudioanimvalue_u mstudioanimvalue_t;

/* Limits of the format. */
enum
{
	MAXSTUDIOBONES = 128,
	MAXSTUDIOCONTROLLERS = 8,
	MAXSTUDIOGROUPS = 16,
	MAXSTUDIOATTACHMENTS_ENTITY = 4, /* attachment points an entity holds */
	MAXSTUDIOMESHES = 256,
	MAXSTUDIOVERTS = 16384,
	MAXSTUDIOBLENDS = 9 /* player aim grids use 3 x 3 */
};

/* Header flags. */
enum
{
	STUDIOHDR_BONE_INFO = 0x40000000,
	STUDIOHDR_BONE_WEIGHTS = (int)0x80000000
};

/* Axis bits of a controller's type and of a sequence's motion type. */
enum
{
	STUDIOAXIS_X = 0x0001,
	STUDIOAXIS_Y = 0x0002,
	STUDIOAXIS_Z = 0x0004,
	STUDIOAXIS_XR = 0x0008,
	STUDIOAXIS_YR = 0x0010,
	STUDIOAXIS_ZR = 0x0020,
	STUDIOAXIS_WRAP = 0x8000 /* controller only: a full turn over 256 steps */
};

/* Sequence flags. */
enum
{
	STUDIOSEQ_LOOPING = 0x0001
};

/* Texture flags. */
enum
{
	STUDIOTEX_FLATSHADE = 0x00000001,
	STUDIOTEX_CHROME = 0x00000002,
	STUDIOTEX_FULLBRIGHT = 0x00000004,
	STUDIOTEX_NOMIPS = 0x00000008,
	STUDIOTEX_ADDITIVE = 0x00000020,
	STUDIOTEX_MASKED = 0x00000040,
	STUDIOTEX_NORMALMAP = 0x00000080,
	STUDIOTEX_REMAPPED = 0x40000000,
	STUDIOTEX_HALF_UV = (int)0x80000000
};

struct studiohdr_s
{
	int32_t ident;
	int32_t version;
	char name[64];
	int32_t length; /* file length in bytes: every offset lies below it */
	vec3_t eyeposition;
	vec3_t min;
	vec3_t max;
	vec3_t bbmin;
	vec3_t bbmax;
	int32_t flags;
	int32_t numbones; /* at most MAXSTUDIOBONES */
	int32_t boneindex;
	int32_t numbonecontrollers; /* at most MAXSTUDIOCONTROLLERS */
	int32_t bonecontrollerindex;
	int32_t numhitboxes;
	int32_t hitboxindex;
	int32_t numseq;
	int32_t seqindex;
	int32_t numseqgroups; /* at most MAXSTUDIOGROUPS */
	int32_t seqgroupindex;
	int32_t numtextures;
	int32_t textureindex; /* 0 or less: the file carries no textures */
	int32_t texturedataindex;
	int32_t numskinref;
	int32_t numskinfamilies;
	int32_t skinindex; /* numskinfamilies rows of numskinref int16 */
	int32_t numbodyparts;
	int32_t bodypartindex;
	int32_t numattachments;
	int32_t attachmentindex;
	int32_t studiohdr2index;
	int32_t unused;
	int32_t unused2;
	int32_t unused3;
	int32_t numtransitions;
	int32_t transitionindex;
};

/* The header of a sequence-group file: the animation blocks of the sequences
 * in that group follow it, their animindex counted from this header. */
struct studioseqhdr_s
{
	int32_t ident;
	int32_t version;
	char name[64];
	int32_t length; /* file length in bytes */
};

/* Channels 0..2 position x, y, z (units), 3..5 rotation x, y, z (radians). */
struct mstudiobone_s
{
	char name[32];
	int32_t parent; /* -1 for a root; a parent precedes its children */
	int32_t unused;
	int32_t bonecontroller[6]; /* per channel, -1 for none */
	float value[6];
	float scale[6];
};

struct mstudiobonecontroller_s
{
	int32_t bone;
	int32_t type; /* axis bits, maybe STUDIOAXIS_WRAP */
	float start;
	float end;
	int32_t unused;
	int32_t index; /* 0..3 the entity's controller byte, 4 the mouth */
};

struct mstudiobbox_s
{
	int32_t bone;
	int32_t group;
	vec3_t bbmin;
	vec3_t bbmax;
};

struct mstudioseqgroup_s
{
	char label[32];
	char name[64]; /* the file of a group above 0 */
	uint32_t unused1;
	uint32_t unused2;
};

struct mstudioseqdesc_s
{
	char label[32];
	float fps;
	int32_t flags; /* STUDIOSEQ_ bits */
	int32_t activity;
	int32_t actweight;
	int32_t numevents;
	int32_t eventindex;
	int32_t numframes;
	int32_t weightlistindex;
	int32_t iklockindex;
	int32_t motiontype; /* STUDIOAXIS_X, _Y, _Z: clear that position of motionbone */
	int32_t motionbone;
	vec3_t linearmovement; /* distance covered by one cycle */
	int32_t autolayerindex;
	int32_t keyvalueindex;
	vec3_t bbmin;
	vec3_t bbmax;
	int32_t numblends; /* 1, 2, 4, or 9 for a player's aim grid */
	int32_t animindex; /* numblends x numbones mstudioanim_t, in the file of seqgroup */
	int32_t blendtype[2];
	float blendstart[2];
	float blendend[2];
	uint8_t groupsize[2];
	uint8_t numautolayers;
	uint8_t numiklocks;
	int32_t seqgroup;
	int32_t entrynode;
	int32_t exitnode;
	uint8_t nodeflags;
	uint8_t cycleposeindex;
	uint8_t fadeintime;
	uint8_t fadeouttime;
	int32_t animdescindex;
};

struct mstudioevent_s
{
	int32_t frame;
	int32_t event; /* 5000 and above: client events */
	int32_t unused;
	char options[64]; /* from the model file: not always terminated */
};

struct mstudioattachment_s
{
	char unused[32];
	int32_t flags;
	int32_t bone;
	vec3_t org; /* in the bone's space */
	vec3_t vectors[3];
};

struct mstudiobodyparts_s
{
	char name[64];
	int32_t nummodels;
	int32_t base;
	int32_t modelindex; /* nummodels x mstudiomodel_t */
};

struct mstudiomodel_s
{
	char name[64];
	int32_t unused;
	float unused2;
	int32_t nummesh;
	int32_t meshindex;
	int32_t numverts;
	int32_t vertinfoindex; /* one uint8 bone per vertex */
	int32_t vertindex;     /* three floats per vertex */
	int32_t numnorms;
	int32_t norminfoindex;
	int32_t normindex;
	int32_t blendvertinfoindex;
	int32_t blendnorminfoindex;
};

struct mstudiomesh_s
{
	int32_t numtris;
	int32_t triindex; /* int16 triangle commands ending with 0 */
	int32_t skinref;
	int32_t numnorms;
	int32_t unused;
};

struct mstudiotexture_s
{
	char name[64];
	uint32_t flags; /* STUDIOTEX_ bits */
	int32_t width;
	int32_t height;
	int32_t index; /* in the file, the offset of the pixels and the 768-byte palette */
};

struct mstudioboneweight_s
{
	uint8_t weight[4];
	int8_t bone[4];
};

struct mstudioboneinfo_s
{
	float poseToBone[3][4];
	float qAlignment[4];
	int32_t proctype;
	int32_t procindex;
	float quat[4];
	int32_t reserved[10];
};

/* One bone of one blend: per channel, the byte offset of its value stream from
 * this very record; 0 = no stream, the channel keeps its base value. */
struct mstudioanim_s
{
	uint16_t offset[6];
};

/* A stream is a chain of runs: a header {valid, total} and valid values; the run
 * covers total frames, the frames after the stored ones repeat the last value. */
union mstudioanimvalue_u
{
	struct
	{
		uint8_t valid;
		uint8_t total;
	} num;
	int16_t value;
};

QORV_EXTERN_C_END

static_assert(sizeof(studiohdr_t) == 244, "studiohdr_t is 244 bytes");
static_assert(offsetof(studiohdr_t, length) == 72, "studiohdr_t.length");
static_assert(offsetof(studiohdr_t, flags) == 136, "studiohdr_t.flags");
static_assert(offsetof(studiohdr_t, numbones) == 140, "studiohdr_t.numbones");
static_assert(offsetof(studiohdr_t, numseqgroups) == 172, "studiohdr_t.numseqgroups");
static_assert(offsetof(studiohdr_t, numbodyparts) == 204, "studiohdr_t.numbodyparts");
static_assert(offsetof(studiohdr_t, transitionindex) == 240, "studiohdr_t.transitionindex");
static_assert(sizeof(studioseqhdr_t) == 76, "studioseqhdr_t is 76 bytes");
static_assert(sizeof(mstudiobone_t) == 112, "mstudiobone_t is 112 bytes");
static_assert(offsetof(mstudiobone_t, bonecontroller) == 40, "mstudiobone_t.bonecontroller");
static_assert(offsetof(mstudiobone_t, scale) == 88, "mstudiobone_t.scale");
static_assert(sizeof(mstudiobonecontroller_t) == 24, "mstudiobonecontroller_t is 24 bytes");
static_assert(sizeof(mstudiobbox_t) == 32, "mstudiobbox_t is 32 bytes");
static_assert(sizeof(mstudioseqgroup_t) == 104, "mstudioseqgroup_t is 104 bytes");
static_assert(sizeof(mstudioseqdesc_t) == 176, "mstudioseqdesc_t is 176 bytes");
static_assert(offsetof(mstudioseqdesc_t, numframes) == 56, "mstudioseqdesc_t.numframes");
static_assert(offsetof(mstudioseqdesc_t, linearmovement) == 76, "mstudioseqdesc_t.linearmovement");
static_assert(offsetof(mstudioseqdesc_t, numblends) == 120, "mstudioseqdesc_t.numblends");
static_assert(offsetof(mstudioseqdesc_t, groupsize) == 152, "mstudioseqdesc_t.groupsize");
static_assert(offsetof(mstudioseqdesc_t, seqgroup) == 156, "mstudioseqdesc_t.seqgroup");
static_assert(offsetof(mstudioseqdesc_t, nodeflags) == 168, "mstudioseqdesc_t.nodeflags");
static_assert(offsetof(mstudioseqdesc_t, animdescindex) == 172, "mstudioseqdesc_t.animdescindex");
static_assert(sizeof(mstudioevent_t) == 76, "mstudioevent_t is 76 bytes");
static_assert(offsetof(mstudioevent_t, options) == 12, "mstudioevent_t.options");
static_assert(sizeof(mstudioattachment_t) == 88, "mstudioattachment_t is 88 bytes");
static_assert(offsetof(mstudioattachment_t, bone) == 36, "mstudioattachment_t.bone");
static_assert(sizeof(mstudiobodyparts_t) == 76, "mstudiobodyparts_t is 76 bytes");
static_assert(sizeof(mstudiomodel_t) == 112, "mstudiomodel_t is 112 bytes");
static_assert(offsetof(mstudiomodel_t, nummesh) == 72, "mstudiomodel_t.nummesh");
static_assert(sizeof(mstudiomesh_t) == 20, "mstudiomesh_t is 20 bytes");
static_assert(sizeof(mstudiotexture_t) == 80, "mstudiotexture_t is 80 bytes");
static_assert(sizeof(mstudioboneweight_t) == 8, "mstudioboneweight_t is 8 bytes");
static_assert(sizeof(mstudioboneinfo_t) == 128, "mstudioboneinfo_t is 128 bytes");
static_assert(sizeof(mstudioanim_t) == 12, "mstudioanim_t is 12 bytes");
static_assert(sizeof(mstudioanimvalue_t) == 2, "mstudioanimvalue_t is 2 bytes");
