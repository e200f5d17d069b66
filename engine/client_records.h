/*
 * Engine records the client library reads and the engine fills: screen
 * information, parsed sprite-list records, title messages, player records and the
 * per-frame client data. The client table (engine/cdll_int.h) names them; their
 * fields, as far as the client reads them, are here.
 */
#pragma once

#include "engine/cdll_int.h"

QORV_EXTERN_C_BEGIN

/* The HUD's screen: virtual size, character height and the width of every
 * character of the HUD font. The caller sets iSize before the engine fills it. */
struct SCREENINFO_s
{
	int iSize;
	int iWidth;
	int iHeight;
	int iFlags;
	int iCharHeight;
	short charWidths[256];
};

/* One record of a parsed sprite list ("sprites/hud.txt" and the weapon lists). */
struct client_sprite_s
{
	char szName[64];   /* the HUD's name for the sprite */
	char szSprite[64]; /* sprite file under "sprites/", without extension */
	HSPRITE hspr;
	int iRes;   /* screen width the record is meant for */
	wrect_t rc; /* rectangle inside the sprite frame */
};

/* A title message of the engine's message table, or a client-made copy. */
struct client_textmessage_s
{
	int effect;
	byte r1, g1, b1, a1;
	byte r2, g2, b2, a2;
	float x;
	float y;
	float fadein;
	float fadeout;
	float holdtime;
	float fxtime;
	const char *pName;
	const char *pMessage;
};

/* The engine's record of one player. */
struct hud_player_info_s
{
	char *name; /* null or empty when the slot is free */
	short ping;
	byte thisplayer; /* non-zero for the local player */
	byte spectator;
	byte packetloss;
	char *model;
	short topcolor;
	short bottomcolor;
	uint64_t m_nVessaID;
};

/* What the engine hands HUD_UpdateClientData every frame. */
struct client_data_s
{
	vec3_t origin;
	vec3_t viewangles;
	int iWeaponBits;
	float fov;
};

QORV_EXTERN_C_END

static_assert(sizeof(SCREENINFO) == 532, "SCREENINFO is 532 bytes");
static_assert(offsetof(SCREENINFO, charWidths) == 20, "SCREENINFO.charWidths");
static_assert(sizeof(void *) != 4 || sizeof(client_sprite_t) == 152, "client_sprite_t is 152 bytes on i386");
static_assert(sizeof(void *) != 4 || sizeof(client_textmessage_t) == 44, "client_textmessage_t is 44 bytes on i386");
static_assert(sizeof(client_data_t) == 32, "client_data_t is 32 bytes");
