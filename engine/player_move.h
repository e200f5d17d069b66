/*
 * The player-move record: what the engine hands the movement code for one user
 * command (the player's state, the command, the physics entities around the player,
 * the world's movement variables and the engine's callbacks), with the records it
 * carries: physics entities, traces and movement variables.
 *
 * The movement code runs on the game server and, for prediction, in the client; it
 * reaches the engine only through the callbacks of this record. Booleans are 32-bit
 * integers; field order and widths are the engine's.
 *
 * Types of the callbacks, where only their names and arguments are fixed by use:
 * texts the engine only reads are const char *, texts it returns are the engine's own
 * (const char *, valid until the next call); positions and directions are float * of
 * three; entity numbers, hull numbers, flags, lengths and contents values are int;
 * RandomLong takes and returns int32_t; Sys_FloatTime returns double seconds;
 * PM_HullForBsp returns the hull as hull_t * (engine/model.h) and PM_HullPointContents
 * takes it; PM_TraceModel fills a pmtrace_t and returns its fraction; PM_PlayerTrace and
 * PM_PlayerTraceEx return the trace by value, PM_TraceLine and PM_TraceLineEx a pointer
 * to the engine's own; the "Ex" callbacks take a filter that answers non-zero for a
 * physics entity to ignore; COM_LoadFile returns a byte buffer of the engine's.
 */
#pragma once

#include "engine/basetypes.h"
#include "engine/model.h"
#include "engine/records.h"
#include "engine/usercmd.h"

QORV_EXTERN_C_BEGIN

enum
{
	MAX_PHYSENTS = 600,
	MAX_MOVEENTS = 64,
	MAX_TOUCHENTS = 600 /* entries of touchindex */
};

/* Movement types. */
enum
{
	MOVE_NONE = 0,
	MOVE_WALK = 3,
	MOVE_FLY = 5, /* ladders */
	MOVE_TOSS = 6,
	MOVE_NOCLIP = 8,
	MOVE_BOUNCE = 10
};

/* Bits of the record's flags. */
enum
{
	PMF_ONGROUND = 512,
	PMF_WATERJUMP = 2048,
	PMF_FROZEN = 4096,
	PMF_DUCKING = 16384,
	PMF_LOCKED = 16777216
};

/* Contents of a point. -3 down to -14 are liquids, -9 down to -14 currents. */
enum
{
	CONT_EMPTY = -1,
	CONT_SOLID = -2,
	CONT_WATER = -3,
	CONT_LADDER = -16 /* a ladder brush, in a physics entity's skin */
};

/* Flags of a player trace: what it passes through. */
enum
{
	PM_STUDIO_IGNORE = 1, /* studio-model entities (players) */
	PM_STUDIO_BOX = 2,    /* studio models by their hit boxes */
	PM_GLASS_IGNORE = 4,  /* entities drawn with a render mode */
	PM_WORLD_ONLY = 8     /* every entity but the world */
};

/* A solid or moving thing near the player, as the movement code sees it. */
struct physent_s
{
	char name[32];
	int player; /* non-zero for a player */
	vec3_t origin;
	model_t *model;       /* a brush model, or null */
	model_t *studiomodel; /* a studio model, or null */
	vec3_t mins, maxs;    /* box around origin, for entities without a brush model */
	int info;             /* the entity's number */
	vec3_t angles;
	int solid;
	int skin; /* CONT_LADDER on a ladder */
	int rendermode;
	float frame;
	int sequence;
	byte controller[4];
	byte blending[2];
	int movetype;
	int takedamage;
	int blooddecal;
	int team;
	int classnumber;
	int iuser1, iuser2, iuser3, iuser4;
	float fuser1, fuser2, fuser3, fuser4;
	vec3_t vuser1, vuser2, vuser3, vuser4;
};

typedef struct pmplane_s
{
	vec3_t normal;
	float dist;
} pmplane_t;

/* The result of a trace. */
struct pmtrace_s
{
	qboolean allsolid;   /* never left solid */
	qboolean startsolid; /* started in solid */
	qboolean inopen, inwater;
	float fraction; /* of the way done; 1 = nothing hit */
	vec3_t endpos;
	pmplane_t plane; /* of the surface hit */
	int ent;         /* physics entity hit, -1 = none */
	vec3_t deltavelocity;
	int hitgroup;
};

/* The world's movement variables. */
typedef struct movevars_s
{
	float gravity;
	float stopspeed;
	float maxspeed;
	float spectatormaxspeed;
	float accelerate;
	float airaccelerate;
	float wateraccelerate;
	float friction;
	float edgefriction;
	float waterfriction;
	float entgravity;
	float bounce;
	float stepsize;
	float maxvelocity;
	float zmax;
	float waveHeight;
	qboolean footsteps;
	char skyName[32];
	float rollangle;
	float rollspeed;
	float skycolor_r, skycolor_g, skycolor_b;
	float skyvec_x, skyvec_y, skyvec_z;
	float wateralpha; /* opacity of water surfaces, 1 = opaque */
	int fog_settings; /* bits 24-31 red, 16-23 green, 8-15 blue, 0-7 density; 0 = none */
} movevars_t;

typedef struct playermove_s
{
	int player_index; /* the player's slot */
	qboolean server;  /* 1 on the server, 0 in the client */
	qboolean multiplayer;
	float time;
	float frametime; /* seconds of this command */

	vec3_t forward, right, up; /* view basis of angles */

	vec3_t origin;
	vec3_t angles;
	vec3_t oldangles; /* kept while dead */
	vec3_t velocity;
	vec3_t movedir;      /* water-jump push */
	vec3_t basevelocity; /* conveyors and currents */
	vec3_t view_ofs;     /* eye offset */

	float flDuckTime; /* milliseconds of the duck transition */
	qboolean bInDuck;
	int flTimeStepSound; /* milliseconds to the next footstep */
	int iStepLeft;
	float flFallVelocity;
	vec3_t punchangle;
	float flSwimTime; /* milliseconds to the next swim sound */
	float flNextPrimaryAttack;
	int effects;
	int flags;      /* PMF_* */
	int usehull;    /* 0 standing, 1 ducked, 2 point, 3 large */
	float gravity;  /* multiplier, 0 counts as 1 */
	float friction; /* multiplier */
	int oldbuttons; /* jump and duck bits of the last command */
	float waterjumptime;
	qboolean dead;
	int deadflag;
	int spectator;
	int movetype;
	int onground; /* physics entity stood on, -1 airborne */
	int waterlevel;
	int watertype;
	int oldwaterlevel;

	char sztexturename[256];
	char chtexturetype;

	float maxspeed;
	float clientmaxspeed; /* 0 = none */

	int iuser1, iuser2, iuser3, iuser4;
	float fuser1, fuser2, fuser3, fuser4;
	vec3_t vuser1, vuser2, vuser3, vuser4;

	int numphysent;
	physent_t physents[MAX_PHYSENTS]; /* entry 0 is the world */
	int nummoveent;
	physent_t moveents[MAX_MOVEENTS]; /* ladders among them */
	int numvisent;
	physent_t visents[MAX_PHYSENTS];

	usercmd_t cmd;

	int numtouch;
	pmtrace_t touchindex[MAX_TOUCHENTS];

	char physinfo[256]; /* the server's "\key\value" physics settings */

	movevars_t *movevars;
	vec3_t player_mins[4];
	vec3_t player_maxs[4];

	/* The engine's callbacks. */
	const char *(*PM_Info_ValueForKey)(const char *info, const char *key); /* "" when missing */
	void (*PM_Particle)(float *origin, int color, float life, int zpos, int zvel);
	int (*PM_TestPlayerPosition)(float *pos, pmtrace_t *trace); /* entity overlapped, -1 free; trace may be null */
	void (*Con_NPrintf)(int line, const char *format, ...) QORV_PRINTF_LIKE(2, 3);
	void (*Con_DPrintf)(const char *format, ...) QORV_PRINTF_LIKE(1, 2); /* shown only in developer mode */
	void (*Con_Printf)(const char *format, ...) QORV_PRINTF_LIKE(1, 2);
	double (*Sys_FloatTime)(void);
	void (*PM_StuckTouch)(int hitent, pmtrace_t *trace);
	int (*PM_PointContents)(float *point, int *truecontents); /* truecontents may be null */
	int (*PM_TruePointContents)(float *point);
	int (*PM_HullPointContents)(hull_t *hull, int num, float *point);
	pmtrace_t (*PM_PlayerTrace)(float *start, float *end, int traceflags, int ignore_pe); /* the hull of usehull */
	pmtrace_t *(*PM_TraceLine)(float *start, float *end, int flags, int usehull, int ignore_pe);
	int32_t (*RandomLong)(int32_t low, int32_t high); /* inclusive */
	float (*RandomFloat)(float low, float high);
	int (*PM_GetModelType)(model_t *model); /* 0 brush */
	void (*PM_GetModelBounds)(model_t *model, float *mins, float *maxs);
	hull_t *(*PM_HullForBsp)(physent_t *pe, float *offset); /* of usehull; offset: where its origin is */
	float (*PM_TraceModel)(physent_t *pe, float *start, float *end, pmtrace_t *trace);
	int (*COM_FileSize)(const char *path);
	byte *(*COM_LoadFile)(const char *path, int usehunk, int *length);
	void (*COM_FreeFile)(void *buffer);
	char *(*memfgets)(byte *file, int length, int *position, char *buffer, int size); /* null at the end */

	qboolean runfuncs; /* side effects (sounds) allowed: the command's final run */

	void (*PM_PlaySound)(int channel, const char *sample, float volume, float attenuation, int flags, int pitch);
	const char *(*PM_TraceTexture)(int ground, float *start, float *end); /* null for none */
	void (*PM_PlaybackEventFull)(int flags, int clientindex, unsigned short eventindex, float delay, float *origin,
		float *angles, float fparam1, float fparam2, int iparam1, int iparam2, int bparam1, int bparam2);
	pmtrace_t (*PM_PlayerTraceEx)(float *start, float *end, int traceflags, int (*ignore)(physent_t *pe));
	int (*PM_TestPlayerPositionEx)(float *pos, pmtrace_t *trace, int (*ignore)(physent_t *pe));
	pmtrace_t *(*PM_TraceLineEx)(float *start, float *end, int flags, int usehull, int (*ignore)(physent_t *pe));
} playermove_t;

QORV_EXTERN_C_END

static_assert(sizeof(pmplane_t) == 16, "pmplane_t is a normal and a distance");
static_assert(sizeof(pmtrace_t) == 68, "pmtrace_t is 68 bytes");
static_assert(offsetof(pmtrace_t, fraction) == 16, "pmtrace_t.fraction");
static_assert(offsetof(pmtrace_t, plane) == 32, "pmtrace_t.plane");
static_assert(offsetof(pmtrace_t, ent) == 48, "pmtrace_t.ent");
static_assert(offsetof(pmtrace_t, hitgroup) == 64, "pmtrace_t.hitgroup");
static_assert(sizeof(movevars_t) == 140, "movevars_t is 140 bytes");
static_assert(offsetof(movevars_t, footsteps) == 64, "movevars_t.footsteps");
static_assert(offsetof(movevars_t, rollangle) == 100, "movevars_t.rollangle");
static_assert(offsetof(movevars_t, skyvec_z) == 128, "movevars_t.skyvec_z");

/* Up to sztexturename every field is 4 bytes wide on both architectures. */
static_assert(offsetof(playermove_t, frametime) == 16, "playermove_t.frametime");
static_assert(offsetof(playermove_t, origin) == 56, "playermove_t.origin");
static_assert(offsetof(playermove_t, flDuckTime) == 140, "playermove_t.flDuckTime");
static_assert(offsetof(playermove_t, flags) == 184, "playermove_t.flags");
static_assert(offsetof(playermove_t, oldwaterlevel) == 236, "playermove_t.oldwaterlevel");
static_assert(offsetof(playermove_t, sztexturename) == 240, "playermove_t.sztexturename");
static_assert(offsetof(playermove_t, chtexturetype) == 496, "playermove_t.chtexturetype");
static_assert(offsetof(playermove_t, maxspeed) == 500, "playermove_t.maxspeed");
static_assert(offsetof(playermove_t, numphysent) == 588, "playermove_t.numphysent");

#if defined(__i386__)
static_assert(sizeof(physent_t) == 224, "physent_t is 224 bytes on i386");
static_assert(offsetof(physent_t, model) == 48, "physent_t.model");
static_assert(offsetof(physent_t, info) == 80, "physent_t.info");
static_assert(offsetof(physent_t, skin) == 100, "physent_t.skin");
static_assert(offsetof(physent_t, movetype) == 124, "physent_t.movetype");
static_assert(offsetof(physent_t, vuser1) == 176, "physent_t.vuser1");
static_assert(offsetof(playermove_t, nummoveent) == 134992, "playermove_t.nummoveent");
static_assert(offsetof(playermove_t, cmd) == 283736, "playermove_t.cmd");
static_assert(offsetof(playermove_t, touchindex) == 283792, "playermove_t.touchindex");
static_assert(offsetof(playermove_t, physinfo) == 324592, "playermove_t.physinfo");
static_assert(offsetof(playermove_t, movevars) == 324848, "playermove_t.movevars");
static_assert(offsetof(playermove_t, PM_Info_ValueForKey) == 324948, "playermove_t.PM_Info_ValueForKey");
static_assert(offsetof(playermove_t, runfuncs) == 325040, "playermove_t.runfuncs");
static_assert(offsetof(playermove_t, PM_TraceLineEx) == 325064, "playermove_t.PM_TraceLineEx");
static_assert(sizeof(playermove_t) == 325068, "playermove_t is 325068 bytes on i386");
#elif defined(__x86_64__)
static_assert(sizeof(physent_t) == 232, "physent_t is 232 bytes on x86_64");
static_assert(offsetof(physent_t, model) == 48, "physent_t.model");
static_assert(offsetof(physent_t, info) == 88, "physent_t.info");
static_assert(offsetof(physent_t, skin) == 108, "physent_t.skin");
static_assert(offsetof(physent_t, vuser1) == 184, "physent_t.vuser1");
static_assert(offsetof(playermove_t, physents) == 592, "playermove_t.physents");
static_assert(offsetof(playermove_t, nummoveent) == 139792, "playermove_t.nummoveent");
static_assert(offsetof(playermove_t, cmd) == 293856, "playermove_t.cmd");
static_assert(offsetof(playermove_t, touchindex) == 293912, "playermove_t.touchindex");
static_assert(offsetof(playermove_t, movevars) == 334968, "playermove_t.movevars");
static_assert(offsetof(playermove_t, PM_Info_ValueForKey) == 335072, "playermove_t.PM_Info_ValueForKey");
static_assert(offsetof(playermove_t, runfuncs) == 335256, "playermove_t.runfuncs");
static_assert(offsetof(playermove_t, PM_TraceLineEx) == 335304, "playermove_t.PM_TraceLineEx");
static_assert(sizeof(playermove_t) == 335312, "playermove_t is 335312 bytes on x86_64");
#endif
