/*
 * Console variables as the engine keeps them.
 *
 * Libraries keep pointers to the engine's records and read them live; a library
 * that owns a variable hands the engine a static record of its own, which the
 * engine adopts and keeps current from then on.
 */
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

/* Flag bits. */
enum
{
	FCVAR_ARCHIVE = 0x1,       /* kept in the configuration */
	FCVAR_USERINFO = 0x2,      /* sent to the server as user information */
	FCVAR_CLIENTDLL = 0x10,    /* registered by the client library */
	FCVAR_SPONLY = 0x40,       /* only changeable in a single-player game */
	FCVAR_GLCONFIG = 0x1000,   /* renderer setting, kept in the video configuration */
	FCVAR_CHANGED = 0x2000,    /* set by the engine on a change; cleared by whoever reacts */
	FCVAR_CHEAT = 0x8000,      /* only with cheats allowed */
	FCVAR_TAVRUNDLL = 0x4000,  /* registered by the engine's menu interface module */
	FCVAR_READ_ONLY = 0x20000, /* the user cannot change it */
	FCVAR_LATCH = 0x40000000   /* takes effect on the next restart */
};

/* The engine's record: name and string stay owned by the engine. */
typedef struct cvar_s
{
	char *name;
	char *string;        /* current value as text */
	int flags;           /* FCVAR_* */
	float value;         /* current value as a number */
	struct cvar_s *next; /* engine's list */
} cvar_t;

/* A library-owned static record given to Cvar_RegisterVariable. It starts with
 * the engine's record so that the engine can treat it as one: the library fills
 * name, string (= def_string), flags, desc and def_string; value is 0 and next
 * null until the engine adopts it. */
typedef struct convar_s
{
	char *name;
	char *string;
	int flags;
	float value;
	struct convar_s *next;
	char *desc;
	char *def_string;
} convar_t;

QORV_EXTERN_C_END

static_assert(offsetof(cvar_t, name) == offsetof(convar_t, name), "convar_t starts as cvar_t");
static_assert(offsetof(cvar_t, string) == offsetof(convar_t, string), "convar_t starts as cvar_t");
static_assert(offsetof(cvar_t, flags) == offsetof(convar_t, flags), "convar_t starts as cvar_t");
static_assert(offsetof(cvar_t, value) == offsetof(convar_t, value), "convar_t starts as cvar_t");
static_assert(offsetof(cvar_t, next) == offsetof(convar_t, next), "convar_t starts as cvar_t");
static_assert(offsetof(cvar_t, value) == 2 * sizeof(void *) + 4, "cvar_t.value");
static_assert(sizeof(cvar_t) == 3 * sizeof(void *) + 8, "cvar_t size");
