/*
 * The engine's effect records the renderer draws: the particle (also a tracer and a
 * point of a beam's trail) and the beam. The engine owns both lists; the renderer
 * reads them and writes back what it draws (colours, velocities, fades, dropped beams).
 */
#pragma once

#include "engine/model.h"
#include "engine/records.h"

QORV_EXTERN_C_BEGIN

typedef enum
{
	pt_static = 0,
	pt_grav,
	pt_slowgrav,
	pt_fire,
	pt_explode,
	pt_explode2,
	pt_blob,
	pt_blob2,
	pt_4x_slowgrav,
	pt_8x_slowgrav,
	pt_custom
} ptype_t;

struct particle_s
{
	vec3_t org;
	short color;  /* a palette index; for tracers an index of the tracer colours */
	short unused; /* for tracers the alpha */
	particle_t *next;
	vec3_t vel;
	float ramp;
	float die; /* client time of death */
	int type;  /* ptype_t */
	void (*deathfunc)(particle_t *particle);
	void (*callback)(particle_t *particle, float frametime);
	unsigned char context;
};

struct beam_s
{
	BEAM *next;
	int type;
	int flags;
	vec3_t source;
	vec3_t target;
	vec3_t delta;
	float t; /* fade position */
	float freq;
	float die;
	float width;
	float amplitude;
	float r, g, b;
	float brightness;
	float speed;
	float frameRate;
	float frame;
	int segments;
	int startEntity;
	int endEntity;
	int modelIndex;
	int frameCount;
	model_t *pFollowModel;
	particle_t *particles;
};

/* Beam types and flags. */
#define TE_BEAMPOINTS 0
#define TE_BEAMTORUS 19
#define TE_BEAMDISK 20
#define TE_BEAMCYLINDER 21
#define TE_BEAMFOLLOW 22
#define TE_BEAMRING 24
#define TE_BEAMHOSE 26

#define FBEAM_STARTENTITY 0x00000001
#define FBEAM_ENDENTITY 0x00000002
#define FBEAM_FADEIN 0x00000004
#define FBEAM_FADEOUT 0x00000008
#define FBEAM_SINENOISE 0x00000010
#define FBEAM_SOLID 0x00000020
#define FBEAM_SHADEIN 0x00000040
#define FBEAM_SHADEOUT 0x00000080
#define FBEAM_STARTVISIBLE 0x10000000
#define FBEAM_ENDVISIBLE 0x20000000
#define FBEAM_ISACTIVE 0x40000000
#define FBEAM_FOREVER 0x80000000u

/* Kinds of the level's custom beam entities (low four bits of their render mode). */
#define BEAM_POINTS 0
#define BEAM_ENTPOINT 1
#define BEAM_ENTS 2
#define BEAM_HOSE 3

QORV_EXTERN_C_END

static_assert(sizeof(void *) != 4 || sizeof(particle_t) == 56, "particle_t on i386");
static_assert(offsetof(particle_t, color) == 12, "particle_t.color");
static_assert(offsetof(particle_t, unused) == 14, "particle_t.unused");
static_assert(sizeof(void *) != 4 || offsetof(particle_t, vel) == 20, "particle_t.vel on i386");
static_assert(sizeof(void *) != 4 || offsetof(particle_t, type) == 40, "particle_t.type on i386");
static_assert(sizeof(void *) != 4 || sizeof(BEAM) == 124, "BEAM on i386");
static_assert(sizeof(void *) != 4 || offsetof(BEAM, source) == 12, "BEAM.source on i386");
static_assert(sizeof(void *) != 4 || offsetof(BEAM, t) == 48, "BEAM.t on i386");
static_assert(sizeof(void *) != 4 || offsetof(BEAM, segments) == 96, "BEAM.segments on i386");
static_assert(sizeof(void *) != 4 || offsetof(BEAM, pFollowModel) == 116, "BEAM.pFollowModel on i386");
