// The server-style records and engine table that shared game code (the predicted weapons)
// is written against: entity variables, the edict that owns them, the globals, map
// key/value pairs, trace results and the engine table. No engine hands these over on
// the client: the client fills the table itself and owns every record, so the layouts
// are ours. The table holds the entries shared code calls; a caller leaves an entry
// empty (null) when its side does not serve it.
#pragma once

#include "engine/basetypes.h"
#include "engine/cvar.h"

QORV_EXTERN_C_BEGIN

typedef struct edict_s edict_t;
typedef struct entvars_s entvars_t;
typedef struct globalvars_s globalvars_t;
typedef struct KeyValueData_s KeyValueData;
typedef struct TraceResult_s TraceResult;
typedef struct enginefuncs_s enginefuncs_t;

// Text kept as an offset from globalvars_t.pStringBase; 0 is the empty text.
typedef int32_t string_t;

struct entvars_s
{
	string_t classname;
	string_t targetname;
	string_t target;
	string_t noise1;

	vec3_t origin;
	vec3_t velocity;
	vec3_t angles;
	vec3_t punchangle;
	vec3_t v_angle;   // the view angles
	vec3_t view_ofs;  // eye position from origin
	vec3_t absmin;
	vec3_t absmax;

	int32_t movetype;
	int32_t solid;
	float takedamage;
	int32_t deadflag;
	float health;
	float maxspeed;
	float fov;
	int32_t waterlevel;
	int32_t flags;
	int32_t button;   // the command's button bits
	int32_t weapons;  // bit set of owned weapon identifiers
	int32_t viewmodel;
	int32_t weaponanim;
	int32_t effects;
	int32_t gamestate;
	int32_t body;
	int32_t sequence;
	float frame;
	float framerate;
	float speed;
	float dmg;
	float nextthink;

	edict_t *pContainingEntity;
};

struct edict_s
{
	qboolean free;
	int32_t serialnumber;  // changes whenever the slot is reused
	void *pvPrivateData;   // the object that owns the entity
	entvars_t v;
};

struct globalvars_s
{
	float time;
	vec3_t v_forward;  // the axes of the last UTIL_MakeVectors
	vec3_t v_right;
	vec3_t v_up;
	const char *pStringBase;  // what string_t offsets count from
};

struct KeyValueData_s
{
	const char *szClassName;
	const char *szKeyName;
	const char *szValue;
	int32_t fHandled;  // set by whoever took the pair
};

struct TraceResult_s
{
	int32_t fAllSolid;
	int32_t fStartSolid;
	int32_t fInOpen;
	int32_t fInWater;
	float flFraction;  // 1.0: nothing was hit
	vec3_t vecEndPos;
	float flPlaneDist;
	vec3_t vecPlaneNormal;
	edict_t *pHit;
	int32_t iHitgroup;
};

typedef enum
{
	at_notice,
	at_console,    // shown with developer 1
	at_aiconsole,  // shown with developer 2
	at_warning,
	at_error,
	at_logged
} ALERT_TYPE;

struct enginefuncs_s
{
	/* Events. */
	unsigned short (*pfnPrecacheEvent)(int type, const char *script); /* the event's index */
	void (*pfnPlaybackEvent)(int flags, const edict_t *invoker, unsigned short event, float delay, float *origin, float *angles,
		float fparam1, float fparam2, int iparam1, int iparam2, int bparam1, int bparam2);

	/* The engine's own random numbers, not the shared generator. */
	int32_t (*pfnRandomLong)(int32_t low, int32_t high); /* inclusive range */
	float (*pfnRandomFloat)(float low, float high);

	/* Messages, strings and entities. */
	void (*pfnAlertMessage)(ALERT_TYPE type, const char *format, ...) QORV_PRINTF_LIKE(2, 3);
	string_t (*pfnAllocString)(const char *text);
	int (*pfnDropToFloor)(edict_t *entity); /* 1 on the floor, 0 in the air, -1 stuck */

	/* Resources. */
	int (*pfnPrecacheModel)(const char *path); /* the model's index */

	/* User messages: a number by name, then begin, fields, end. */
	int (*pfnRegUserMsg)(const char *name, int size);                                    /* size -1: variable; 0 = not registered */
	void (*pfnMessageBegin)(int dest, int type, const float *origin, edict_t *receiver); /* dest 1: one receiver */
	void (*pfnMessageEnd)(void);
	void (*pfnWriteLong)(int value);

	/* Console variables: the engine adopts a registered static record. */
	void (*pfnCVarRegister)(cvar_t *variable);
	cvar_t *(*pfnCVarGetPointer)(const char *name); /* null = not registered */

	/* The client command being handled. */
	const char *(*pfnCmd_Args)(void); /* every argument as one text */
	const char *(*pfnCmd_Argv)(int index);
	int (*pfnCmd_Argc)(void);

	/* Clients: edict and number, and whom a client's voice reaches. */
	int (*pfnIndexOfEdict)(const edict_t *edict);                                       /* client i's edict has index i */
	edict_t *(*pfnPEntityOfEntIndex)(int index);                                        /* null = none */
	qboolean (*pfnVoice_SetClientListening)(int receiver, int sender, qboolean listen); /* clients 1..32 */

	/* The line from start to end through the world, passing through `skip`; the result says what it hit. */
	void (*pfnTraceLine)(const float *start, const float *end, int noMonsters, edict_t *skip, TraceResult *result);
};

QORV_EXTERN_C_END

static_assert(sizeof(enginefuncs_t) == 21 * sizeof(void *), "enginefuncs_t is 21 slots");
static_assert(offsetof(enginefuncs_t, pfnRegUserMsg) == 8 * sizeof(void *), "enginefuncs_t.pfnRegUserMsg");
static_assert(offsetof(enginefuncs_t, pfnVoice_SetClientListening) == 19 * sizeof(void *),
	"enginefuncs_t.pfnVoice_SetClientListening");
static_assert(offsetof(enginefuncs_t, pfnTraceLine) == 20 * sizeof(void *), "enginefuncs_t.pfnTraceLine");
static_assert(offsetof(enginefuncs_t, pfnAlertMessage) == 4 * sizeof(void *), "enginefuncs_t.pfnAlertMessage");
static_assert(offsetof(entvars_t, origin) == 16, "entvars_t.origin");
static_assert(offsetof(entvars_t, movetype) == 112, "entvars_t.movetype");
static_assert(offsetof(entvars_t, pContainingEntity) == 200, "entvars_t.pContainingEntity");
static_assert(sizeof(void *) != 4 || sizeof(entvars_t) == 204, "entvars_t is 204 bytes on i386");
static_assert(sizeof(void *) != 4 || sizeof(edict_t) == 216, "edict_t is 216 bytes on i386");
static_assert(sizeof(void *) != 4 || sizeof(globalvars_t) == 44, "globalvars_t is 44 bytes on i386");
static_assert(sizeof(void *) != 4 || sizeof(TraceResult) == 56, "TraceResult is 56 bytes on i386");
