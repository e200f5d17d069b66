// Mouse, touch and stick input as the engine hands it over: look and movement deltas
// summed until the next user command, stick movement as virtual key presses, and the
// mouse buttons as key events. The client reads no device itself.
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/input/input.h"
#include "pm_shared/pm_math.h"
#include "cl_dll/stubs/view.h"
#include "engine/cl_entity.h"

float ac_forwardmove = 0.0f;
float ac_sidemove = 0.0f;
int ac_movecount = 0;
float rel_yaw = 0.0f;
float rel_pitch = 0.0f;
bool bMouseInUse = false;
cvar_t *in_joystick = nullptr;

namespace {

cvar_t *sensitivity;
cvar_t *cl_laddermode;
cvar_t *evdev_grab;

// moveflags bits: the virtual presses in force, and which axes are at rest.
enum
{
	MF_FORWARD = 1,    // forward pressed
	MF_BACK = 2,       // back pressed
	MF_LEFT = 4,       // move-left pressed
	MF_RIGHT = 8,      // move-right pressed
	MF_FB_REST = 16,   // forward/back axis at rest
	MF_SIDE_REST = 32  // side axis at rest
};

constexpr int kMoveTypeFly = 5;  // a player on a ladder
constexpr int kFirstMouseKey = 241;

void Press(kbutton_t &b)
{
	b.state |= KEY_DOWN;
}

void Release(kbutton_t &b)
{
	b.state &= ~KEY_DOWN;
}

float Value(const cvar_t *var)
{
	return var ? var->value : 0.0f;
}

}  // namespace

void IN_ClientMoveEvent(float forwardmove, float sidemove)
{
	ac_forwardmove += forwardmove;
	ac_sidemove += sidemove;
	++ac_movecount;
}

void IN_ClientLookEvent(float relyaw, float relpitch)
{
	rel_yaw += relyaw;
	rel_pitch += relpitch;
}

void IN_ToggleButtons(float forwardmove, float sidemove)
{
	static unsigned int moveflags = MF_FB_REST | MF_SIDE_REST;

	if (forwardmove != 0.0f)
		moveflags &= ~31u;
	else if (!(moveflags & MF_FB_REST))
	{
		moveflags |= MF_FB_REST;
		Release(in_forward);
		Release(in_back);
	}

	if (sidemove != 0.0f)
		moveflags &= ~63u;
	else if (!(moveflags & MF_SIDE_REST))
	{
		moveflags |= MF_SIDE_REST;
		Release(in_moveleft);
		Release(in_moveright);
	}

	if (forwardmove > 0.7f)
	{
		if (!(moveflags & MF_FORWARD))
		{
			moveflags |= MF_FORWARD;
			Press(in_forward);
		}
		if (moveflags & MF_BACK)
		{
			moveflags &= ~3u;
			Release(in_back);
		}
	}
	else
	{
		if (forwardmove < 0.7f && (moveflags & MF_FORWARD))
		{
			moveflags &= ~1u;
			Release(in_forward);
		}
		if (forwardmove < -0.7f && !(moveflags & MF_BACK))
		{
			moveflags |= MF_BACK;
			Press(in_back);
		}
		if (forwardmove > -0.7f && (moveflags & MF_BACK))
		{
			moveflags &= ~3u;
			Release(in_back);
		}
	}

	if (sidemove > 0.9f)
	{
		if (!(moveflags & MF_RIGHT))
		{
			moveflags |= MF_RIGHT;
			Press(in_moveright);
		}
		if (moveflags & MF_LEFT)
		{
			moveflags &= ~7u;
			Release(in_moveleft);
		}
	}
	else
	{
		if (sidemove < 0.9f && (moveflags & MF_RIGHT))
		{
			moveflags &= ~15u;
			Release(in_moveright);
		}
		if (sidemove < -0.9f && !(moveflags & MF_LEFT))
		{
			moveflags |= MF_LEFT;
			Press(in_moveleft);
		}
		if (sidemove > -0.9f && (moveflags & MF_LEFT))
		{
			moveflags &= ~7u;
			Release(in_moveleft);
		}
	}
}

void IN_Move(float frametime, usercmd_t *cmd)
{
	if (gHUD.m_iIntermission)
		return;  // the sums wait for the first command after it

	cl_entity_t *player = gEngfuncs.GetLocalPlayer();
	const bool bLadder = Value(cl_laddermode) != 2.0f && player && player->curstate.movetype == kMoveTypeFly;

	const bool dead = CL_IsDead();
	vec3_t viewangles;
	if (dead)
		memcpy(viewangles, dead_viewangles, sizeof(vec3_t));
	else
		gEngfuncs.GetViewAngles(viewangles);

	float sens = gHUD.GetSensitivity();
	if (sens == 0.0f)
		sens = Value(sensitivity);
	rel_yaw *= sens;
	rel_pitch *= sens;

	if (gHUD.m_MOTD.m_bShow && Value(gHUD.m_MOTD.cl_hide_motd) == 0.0f)
	{
		gHUD.m_MOTD.scroll += rel_pitch;
	}
	else
	{
		viewangles[PITCH] += rel_pitch;
		viewangles[YAW] += rel_yaw;
		if (bLadder)
		{
			// On a ladder the stick's side axis turns the view, or is dropped.
			if (Value(cl_laddermode) == 1.0f)
				viewangles[YAW] -= ac_sidemove * 5.0f;
			ac_sidemove = 0.0f;
		}
	}

	if (viewangles[PITCH] > Value(cl_pitchdown))
		viewangles[PITCH] = Value(cl_pitchdown);
	if (viewangles[PITCH] < -Value(cl_pitchup))
		viewangles[PITCH] = -Value(cl_pitchup);

	if (!dead)
		gEngfuncs.SetViewAngles(viewangles);
	memcpy(dead_viewangles, viewangles, sizeof(vec3_t));

	if (ac_movecount > 0)
	{
		IN_ToggleButtons(ac_forwardmove / ac_movecount, ac_sidemove / ac_movecount);
		if (ac_forwardmove != 0.0f)
			cmd->forwardmove = ac_forwardmove * Value(cl_forwardspeed) / ac_movecount;
		if (ac_sidemove != 0.0f)
			cmd->sidemove = ac_sidemove * Value(cl_sidespeed) / ac_movecount;
	}

	ac_movecount = 0;
	rel_yaw = rel_pitch = 0.0f;
	ac_forwardmove = ac_sidemove = 0.0f;
}

void IN_MouseEvent(int mstate)
{
	static int mouse_oldbuttonstate = 0;
	for (int i = 0; i < 5; ++i)
	{
		const int bit = 1 << i;
		if ((mstate & bit) && !(mouse_oldbuttonstate & bit))
			gEngfuncs.Key_Event(kFirstMouseKey + i, 1);
		else if (!(mstate & bit) && (mouse_oldbuttonstate & bit))
			gEngfuncs.Key_Event(kFirstMouseKey + i, 0);
	}
	mouse_oldbuttonstate = mstate;
	bMouseInUse = true;
}

void IN_Init()
{
	sensitivity = gEngfuncs.pfnRegisterVariable("sensitivity", "3", FCVAR_ARCHIVE);
	in_joystick = gEngfuncs.pfnRegisterVariable("joystick", "0", FCVAR_ARCHIVE);
	cl_laddermode = gEngfuncs.pfnRegisterVariable("cl_laddermode", "2", FCVAR_ARCHIVE);
	evdev_grab = gEngfuncs.pfnGetCvarPointer("evdev_grab");
	ac_forwardmove = ac_sidemove = 0.0f;
	rel_yaw = rel_pitch = 0.0f;
}

// The engine reads the devices itself; these entry points have nothing to do.
void IN_ActivateMouse(void) {}
void IN_DeactivateMouse(void) {}
void IN_ClearStates(void) {}
void IN_Accumulate(void) {}
void IN_Commands() {}
void IN_Shutdown() {}
