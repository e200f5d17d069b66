// The user command the client builds every frame and the engine sends to the server,
// its button bits (also the HUD's key bits), and the key-button record that the
// "+"/"-" console commands drive.
#pragma once

#include "engine/basetypes.h"
#include "engine/cdll_int.h"

QORV_EXTERN_C_BEGIN

struct usercmd_s
{
	int16_t lerp_msec;       // interpolation time; filled by the engine
	uint8_t msec;            // duration of the command; filled by the engine
	vec3_t viewangles;       // pitch, yaw, roll in degrees
	float forwardmove;       // units per second along the view's forward axis
	float sidemove;          // to the right
	float upmove;            // upwards (swimming, flying)
	uint8_t lightlevel;      // left 0 by the client
	uint16_t buttons;        // BUTTON_* bits
	uint8_t impulse;         // 0 for none
	uint8_t weaponselect;    // weapon chosen on the HUD, 0 for none
	int32_t impact_index;    // left 0 by the client
	vec3_t impact_position;  // left 0 by the client
};

struct kbutton_s
{
	int32_t down[2];  // keys holding the button: 0 free, -1 held from the console
	int32_t state;    // 1 down now, 2 went down since the last sample, 4 went up since then
};

QORV_EXTERN_C_END

enum
{
	BUTTON_ATTACK = 1,
	BUTTON_JUMP = 2,
	BUTTON_DUCK = 4,
	BUTTON_FORWARD = 8,
	BUTTON_BACK = 16,
	BUTTON_USE = 32,
	BUTTON_CANCEL = 64,
	BUTTON_LEFT = 128,
	BUTTON_RIGHT = 256,
	BUTTON_MOVELEFT = 512,
	BUTTON_MOVERIGHT = 1024,
	BUTTON_ATTACK2 = 2048,
	BUTTON_RELOAD = 8192,
	BUTTON_ALT1 = 16384,
	BUTTON_SCORE = 32768
};

// kbutton_t state bits.
enum
{
	KEY_DOWN = 1,
	KEY_IMPULSE_DOWN = 2,
	KEY_IMPULSE_UP = 4
};

static_assert(sizeof(usercmd_t) == 52, "usercmd_t is the engine's 52-byte record");
static_assert(offsetof(usercmd_t, msec) == 2, "usercmd_t.msec");
static_assert(offsetof(usercmd_t, viewangles) == 4, "usercmd_t.viewangles");
static_assert(offsetof(usercmd_t, forwardmove) == 16, "usercmd_t.forwardmove");
static_assert(offsetof(usercmd_t, lightlevel) == 28, "usercmd_t.lightlevel");
static_assert(offsetof(usercmd_t, buttons) == 30, "usercmd_t.buttons");
static_assert(offsetof(usercmd_t, impulse) == 32, "usercmd_t.impulse");
static_assert(offsetof(usercmd_t, weaponselect) == 33, "usercmd_t.weaponselect");
static_assert(offsetof(usercmd_t, impact_index) == 36, "usercmd_t.impact_index");
static_assert(offsetof(usercmd_t, impact_position) == 40, "usercmd_t.impact_position");
static_assert(sizeof(kbutton_t) == 12, "kbutton_t is two key numbers and a state");
