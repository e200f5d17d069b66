// Key buttons, keyboard turning and the user command of each frame.
#include "cl_dll/input/input.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/input/camera.h"
#include "pm_shared/pm_math.h"
#include "cl_dll/view/view.h"
#include "game_shared/voice_status.h"
#include "engine/game_menu.h"

// Each button records up to two key numbers in down[] and the state bits KEY_DOWN,
// KEY_IMPULSE_DOWN and KEY_IMPULSE_UP.
kbutton_t in_mlook, in_klook, in_jlook, in_left, in_right, in_forward, in_back, in_lookup, in_lookdown, in_moveleft,
	in_moveright, in_strafe, in_speed, in_use, in_jump, in_attack, in_attack2, in_up, in_down, in_duck, in_reload,
	in_alt1, in_score, in_break, in_graph;
// Set by the impulse command, sent in the next user command, then cleared.
int in_impulse = 0;
// Set by IN_Cancel and cleared by -attack; while set, every sample reports BUTTON_CANCEL.
int in_cancel = 0;

// Shared with the engine-input code, and null until InitInput registers them.
cvar_t *cl_pitchup = nullptr;
cvar_t *cl_pitchdown = nullptr;
cvar_t *cl_forwardspeed = nullptr;
cvar_t *cl_sidespeed = nullptr;
cvar_t *cl_vsmoothing = nullptr;

namespace {

cvar_t *lookstrafe;
cvar_t *lookspring;
cvar_t *cl_anglespeedkey;
cvar_t *cl_yawspeed;
cvar_t *cl_pitchspeed;
cvar_t *cl_upspeed;
cvar_t *cl_backspeed;
cvar_t *cl_movespeedkey;
cvar_t *m_pitch;
cvar_t *m_yaw;
cvar_t *m_forward;
cvar_t *m_side;

// The view angles of the last command built while alive; a dead player's commands repeat them.
vec3_t oldangles;

// A larger speed-key factor would let the walk key speed the player up.
constexpr float kMaxMoveSpeedKey = 0.52f;

float Value(const cvar_t *var)
{
	return var ? var->value : 0.0f;
}

bool IsDown(const kbutton_t &b)
{
	return (b.state & KEY_DOWN) != 0;
}

// The key number a "+"/"-" command carries: -1 when typed at the console without one.
int CommandKeyNumber(bool *given)
{
	// Non-numeric text parses as 0, so "+forward 87" gives 87 and "+forward x" gives 0.
	const char *c = gEngfuncs.Cmd_Argv(1);
	*given = c != nullptr && c[0] != '\0';
	if (!*given)
		return -1;
	const long k = strtol(c, nullptr, 10);
	if (k < INT32_MIN || k > INT32_MAX)
		return -1;
	return static_cast<int>(k);
}

template <kbutton_t *B>
void Press()
{
	KeyDown(B);
}

template <kbutton_t *B>
void Release()
{
	KeyUp(B);
}

// The movement buttons also tell the spectator controller, by their button bit.
template <kbutton_t *B, int Bit>
void PressTellingSpectator()
{
	// Of these buttons, attack, attack2, use, jump and duck are released through plain Release or
	// IN_AttackUp. So HandleButtonsUp is told only about forward, back, moveleft and moveright.
	KeyDown(B);
	gHUD.m_Spectator.HandleButtonsDown(Bit);
}

template <kbutton_t *B, int Bit>
void ReleaseTellingSpectator()
{
	KeyUp(B);
	gHUD.m_Spectator.HandleButtonsUp(Bit);
}

void IN_AttackUp()
{
	KeyUp(&in_attack);
	in_cancel = 0;
}

void IN_Impulse()
{
	const char *arg = gEngfuncs.Cmd_Argv(1);
	// A missing or non-numeric argument gives 0. CL_CreateMove keeps only the low 8 bits, so 300
	// is sent as 44.
	in_impulse = arg ? static_cast<int>(strtol(arg, nullptr, 10)) : 0;
}

struct InputCommand
{
	const char *name;
	void (*function)();
};

// Registered in this order by InitInput.
const InputCommand kCommands[] = {
	{"+moveup", Press<&in_up>},
	{"-moveup", Release<&in_up>},
	{"+movedown", Press<&in_down>},
	{"-movedown", Release<&in_down>},
	{"+left", Press<&in_left>},
	{"-left", Release<&in_left>},
	{"+right", Press<&in_right>},
	{"-right", Release<&in_right>},
	{"+forward", PressTellingSpectator<&in_forward, BUTTON_FORWARD>},
	{"-forward", ReleaseTellingSpectator<&in_forward, BUTTON_FORWARD>},
	{"+back", PressTellingSpectator<&in_back, BUTTON_BACK>},
	{"-back", ReleaseTellingSpectator<&in_back, BUTTON_BACK>},
	{"+lookup", Press<&in_lookup>},
	{"-lookup", Release<&in_lookup>},
	{"+lookdown", Press<&in_lookdown>},
	{"-lookdown", Release<&in_lookdown>},
	{"+strafe", Press<&in_strafe>},
	{"-strafe", Release<&in_strafe>},
	{"+moveleft", PressTellingSpectator<&in_moveleft, BUTTON_MOVELEFT>},
	{"-moveleft", ReleaseTellingSpectator<&in_moveleft, BUTTON_MOVELEFT>},
	{"+moveright", PressTellingSpectator<&in_moveright, BUTTON_MOVERIGHT>},
	{"-moveright", ReleaseTellingSpectator<&in_moveright, BUTTON_MOVERIGHT>},
	{"+speed", Press<&in_speed>},
	{"-speed", Release<&in_speed>},
	{"+attack", PressTellingSpectator<&in_attack, BUTTON_ATTACK>},
	{"-attack", IN_AttackUp},
	{"+attack2", PressTellingSpectator<&in_attack2, BUTTON_ATTACK2>},
	{"-attack2", Release<&in_attack2>},
	{"+use", PressTellingSpectator<&in_use, BUTTON_USE>},
	{"-use", Release<&in_use>},
	{"+jump", PressTellingSpectator<&in_jump, BUTTON_JUMP>},
	{"-jump", Release<&in_jump>},
	{"impulse", IN_Impulse},
	{"+klook", Press<&in_klook>},
	{"-klook", Release<&in_klook>},
	{"+mlook", Press<&in_mlook>},
	{"-mlook", Release<&in_mlook>},
	{"+jlook", Press<&in_jlook>},
	{"-jlook", Release<&in_jlook>},
	{"+duck", PressTellingSpectator<&in_duck, BUTTON_DUCK>},
	{"-duck", Release<&in_duck>},
	{"+reload", Press<&in_reload>},
	{"-reload", Release<&in_reload>},
	{"+alt1", Press<&in_alt1>},
	{"-alt1", Release<&in_alt1>},
	{"+score", Press<&in_score>},
	{"-score", Release<&in_score>},
	{"+graph", Press<&in_graph>},
	{"-graph", Release<&in_graph>},
	{"+break", Press<&in_break>},
	{"-break", Release<&in_break>},
};

struct InputVariable
{
	cvar_t **var;
	const char *name;
	const char *value;
	int flags;
};

// Each pointer is filled with the cvar that InitInput registers under the name, default and flags
// given.
const InputVariable kVariables[] = {
	{&lookstrafe, "lookstrafe", "0", FCVAR_ARCHIVE},
	{&lookspring, "lookspring", "0", FCVAR_ARCHIVE},
	{&cl_anglespeedkey, "cl_anglespeedkey", "0.67", 0},
	{&cl_yawspeed, "cl_yawspeed", "210", 0},
	{&cl_pitchspeed, "cl_pitchspeed", "225", 0},
	{&cl_upspeed, "cl_upspeed", "320", 0},
	{&cl_forwardspeed, "cl_forwardspeed", "400", FCVAR_ARCHIVE},
	{&cl_backspeed, "cl_backspeed", "400", FCVAR_ARCHIVE},
	{&cl_sidespeed, "cl_sidespeed", "400", 0},
	{&cl_movespeedkey, "cl_movespeedkey", "0.52", 0},
	{&cl_pitchup, "cl_pitchup", "89", 0},
	{&cl_pitchdown, "cl_pitchdown", "89", 0},
	{&cl_vsmoothing, "cl_vsmoothing", "0.05", FCVAR_ARCHIVE},
	{&m_pitch, "m_pitch", "0.022", FCVAR_ARCHIVE},
	{&m_yaw, "m_yaw", "0.022", FCVAR_ARCHIVE},
	{&m_forward, "m_forward", "1", FCVAR_ARCHIVE},
	{&m_side, "m_side", "0.8", FCVAR_ARCHIVE},
};

// The bit of a button that counts for CL_ButtonBits: down now or pressed since the last sample.
bool Counts(const kbutton_t &b)
{
	// A tap released before the sample still counts, because the impulse-down bit stays until
	// CL_ButtonBits(1) clears it.
	return (b.state & (KEY_DOWN | KEY_IMPULSE_DOWN)) != 0;
}

}  // namespace

// Stores the key in a free slot of down[], where 0 marks a slot as free. A key number of 0
// therefore matches an empty slot and is ignored as a repeat. A console press without a key
// records -1, so a second one counts as a repeat too. The state bits are set only on the change
// from up to down.
void KeyDown(kbutton_t *b)
{
	bool given = false;
	const int k = CommandKeyNumber(&given);

	if (k == b->down[0] || k == b->down[1])
		return;  // key repeat

	if (b->down[0] == 0)
		b->down[0] = k;
	else if (b->down[1] == 0)
		b->down[1] = k;
	else
	{
		// The key numbers are printed as characters.
		gEngfuncs.Con_DPrintf("Three keys down for a button '%c' '%c' '%c'!\n", b->down[0], b->down[1], k);
		return;
	}

	if (b->state & KEY_DOWN)
		return;  // still held by the other key
	b->state |= KEY_DOWN | KEY_IMPULSE_DOWN;
}

void KeyUp(kbutton_t *b)
{
	bool given = false;
	const int k = CommandKeyNumber(&given);
	if (!given)
	{
		// Typed at the console: release whatever holds the button.
		b->down[0] = b->down[1] = 0;
		// This replaces the whole state, so a pending impulse-down is dropped as well.
		b->state = KEY_IMPULSE_UP;
		return;
	}

	if (b->down[0] == k)
		b->down[0] = 0;
	else if (b->down[1] == k)
		b->down[1] = 0;
	else
		return;  // a release without a matching press

	if (b->down[0] || b->down[1])
		return;  // the other key still holds it

	// The release impulse is set only if the button was down, so a stray release makes no event.
	if (!(b->state & KEY_DOWN))
		return;
	b->state &= ~KEY_DOWN;
	b->state |= KEY_IMPULSE_UP;
}

void IN_Cancel()
{
	in_cancel = 1;
}

// Returns the part of the frame the button was held. Reading it clears the impulse bits and keeps
// only KEY_DOWN, so a second read in the same frame gives just 1 or 0. This is why each button is
// read by CL_AdjustAngles or by CL_CreateMove, never both: in_left and in_right follow in_strafe,
// and in_forward and in_back follow in_klook.
float CL_KeyState(kbutton_t *key)
{
	const bool impulsedown = (key->state & KEY_IMPULSE_DOWN) != 0;
	const bool impulseup = (key->state & KEY_IMPULSE_UP) != 0;
	const bool down = (key->state & KEY_DOWN) != 0;
	float val = 0.0f;

	if (impulsedown && !impulseup)
		val = down ? 0.5f : 0.0f;  // pressed during the frame
	else if (impulseup && !impulsedown)
		val = 0.0f;  // released during the frame
	else if (!impulsedown && !impulseup)
		val = down ? 1.0f : 0.0f;  // held the whole frame, or not at all
	else
		val = down ? 0.75f : 0.25f;  // pressed and released, in either order

	key->state &= KEY_DOWN;
	return val;
}

void CL_AdjustAngles(float frametime, float *viewangles)
{
	// For example, frametime 0.01 with the speed key (0.67) and cl_yawspeed 210 turns a fully held
	// key by about 1.41 degrees.
	float speed = frametime;
	if (IsDown(in_speed))
		speed *= Value(cl_anglespeedkey);

	if (!IsDown(in_strafe))
	{
		viewangles[YAW] -= speed * Value(cl_yawspeed) * CL_KeyState(&in_right);
		viewangles[YAW] += speed * Value(cl_yawspeed) * CL_KeyState(&in_left);
		viewangles[YAW] = anglemod(viewangles[YAW]);
	}
	if (IsDown(in_klook))
	{
		viewangles[PITCH] -= speed * Value(cl_pitchspeed) * CL_KeyState(&in_forward);
		viewangles[PITCH] += speed * Value(cl_pitchspeed) * CL_KeyState(&in_back);
	}

	const float up = CL_KeyState(&in_lookup);
	const float down = CL_KeyState(&in_lookdown);
	viewangles[PITCH] -= speed * Value(cl_pitchspeed) * up;
	viewangles[PITCH] += speed * Value(cl_pitchspeed) * down;

	// Pitch is clamped to [-cl_pitchup, cl_pitchdown], ±89 by default, and roll to ±50.
	if (viewangles[PITCH] > Value(cl_pitchdown))
		viewangles[PITCH] = Value(cl_pitchdown);
	if (viewangles[PITCH] < -Value(cl_pitchup))
		viewangles[PITCH] = -Value(cl_pitchup);

	if (viewangles[ROLL] > 50.0f)
		viewangles[ROLL] = 50.0f;
	if (viewangles[ROLL] < -50.0f)
		viewangles[ROLL] = -50.0f;
}

// An inactive frame skips all movement, so cmd keeps what it already held. Impulse, weapon select,
// buttons and angles are filled either way.
void CL_CreateMove(float frametime, usercmd_t *cmd, int active)
{
	if (cmd == nullptr)
		return;

	vec3_t viewangles;
	if (active)
	{
		gEngfuncs.GetViewAngles(viewangles);
		CL_AdjustAngles(frametime, viewangles);
		// Zeroed after the key turning and before the movement sums, so the command carries only
		// this frame's movement.
		memset(cmd, 0, sizeof(*cmd));
		gEngfuncs.SetViewAngles(viewangles);

		if (IsDown(in_strafe))
		{
			cmd->sidemove += Value(cl_sidespeed) * CL_KeyState(&in_right);
			cmd->sidemove -= Value(cl_sidespeed) * CL_KeyState(&in_left);
		}
		cmd->sidemove += Value(cl_sidespeed) * CL_KeyState(&in_moveright);
		cmd->sidemove -= Value(cl_sidespeed) * CL_KeyState(&in_moveleft);

		cmd->upmove += Value(cl_upspeed) * CL_KeyState(&in_up);
		cmd->upmove -= Value(cl_upspeed) * CL_KeyState(&in_down);

		if (!IsDown(in_klook))
		{
			if (gHUD.m_MOTD.m_bShow)
			{
				// The open box takes forward and back for scrolling.
				gHUD.m_MOTD.scroll -= CL_KeyState(&in_forward);
				gHUD.m_MOTD.scroll += CL_KeyState(&in_back);
			}
			else
			{
				cmd->forwardmove += Value(cl_forwardspeed) * CL_KeyState(&in_forward);
				cmd->forwardmove -= Value(cl_backspeed) * CL_KeyState(&in_back);
			}
		}

		// Adds the engine's summed mouse, touch and stick input, and may change the view angles
		// and the forward and side moves.
		IN_Move(frametime, cmd);

		const float spd = gEngfuncs.GetClientMaxspeed();
		// With forward 400 and side 400 the length is about 565.7. A max speed of 250 gives a
		// ratio of about 0.442, so each becomes about 176.8. A max speed of 0 skips the cap.
		if (spd != 0.0f)
		{
			const float fmov = sqrtf(cmd->forwardmove * cmd->forwardmove + cmd->sidemove * cmd->sidemove +
				cmd->upmove * cmd->upmove);
			if (fmov > spd)
			{
				const float fratio = spd / fmov;
				cmd->forwardmove *= fratio;
				cmd->sidemove *= fratio;
				cmd->upmove *= fratio;
			}
		}

		// Applied after the cap, so with the highest factor a forward move of 400 becomes 208.
		if (IsDown(in_speed))
		{
			float key = Value(cl_movespeedkey);
			if (key > kMaxMoveSpeedKey)
				key = kMaxMoveSpeedKey;
			cmd->forwardmove *= key;
			cmd->sidemove *= key;
			cmd->upmove *= key;
		}
	}

	// Both are sent once and then cleared; the casts keep only the low 8 bits.
	cmd->impulse = static_cast<uint8_t>(in_impulse);
	in_impulse = 0;
	cmd->weaponselect = static_cast<uint8_t>(g_weaponselect);
	g_weaponselect = 0;

	// Clears the impulse-down bits of the sampled buttons, so a tap counts in only one command.
	cmd->buttons = static_cast<uint16_t>(CL_ButtonBits(1));

	CVoiceStatus *voice = GetClientVoice();
	if (voice && voice->IsInSquelchMode())
		cmd->buttons &= ~BUTTON_ATTACK;

	// With joystick mode on, stick-driven forward or back movement also shows up as button bits.
	if (Value(in_joystick) != 0.0f)
	{
		if (cmd->forwardmove > 0.0f)
			cmd->buttons |= BUTTON_FORWARD;
		else if (cmd->forwardmove < 0.0f)
			cmd->buttons |= BUTTON_BACK;
	}

	gEngfuncs.GetViewAngles(viewangles);
	if (CL_IsDead())
	{
		memcpy(cmd->viewangles, oldangles, sizeof(vec3_t));
	}
	else
	{
		memcpy(cmd->viewangles, viewangles, sizeof(vec3_t));
		memcpy(oldangles, viewangles, sizeof(vec3_t));
	}
}

int CL_ButtonBits(int bResetState)
{
	int bits = 0;

	// The box is closed on every call in which attack counts, including the unreset sample from
	// UpdateClientData.
	if (Counts(in_attack))
	{
		// A press while the message of the day is up closes it instead of firing.
		if (gHUD.m_MOTD.m_bShow)
			gHUD.m_MOTD.Reset();
		else
			bits |= BUTTON_ATTACK;
	}
	if (Counts(in_duck))
		bits |= BUTTON_DUCK;
	if (Counts(in_jump))
		bits |= BUTTON_JUMP;
	if (Counts(in_forward))
		bits |= BUTTON_FORWARD;
	if (Counts(in_back))
		bits |= BUTTON_BACK;
	if (Counts(in_use))
		bits |= BUTTON_USE;
	if (in_cancel)
		bits |= BUTTON_CANCEL;
	if (Counts(in_left))
		bits |= BUTTON_LEFT;
	if (Counts(in_right))
		bits |= BUTTON_RIGHT;
	if (Counts(in_moveleft))
		bits |= BUTTON_MOVELEFT;
	if (Counts(in_moveright))
		bits |= BUTTON_MOVERIGHT;
	if (Counts(in_attack2))
		bits |= BUTTON_ATTACK2;
	if (Counts(in_reload))
		bits |= BUTTON_RELOAD;
	if (Counts(in_alt1))
		bits |= BUTTON_ALT1;
	// An open scoreboard also reports BUTTON_SCORE.
	if (Counts(in_score) || gHUD.m_Scoreboard.ShouldDrawScoreboard())
		bits |= BUTTON_SCORE;

	if (bResetState)
	{
		// Only the buttons reported above have their impulse-down cleared; the others keep it
		// until CL_KeyState reads them.
		kbutton_t *const sampled[] = {&in_duck, &in_jump, &in_forward, &in_left, &in_back, &in_moveright, &in_use,
			&in_attack, &in_right, &in_moveleft, &in_attack2, &in_alt1, &in_reload, &in_score};
		for (kbutton_t *b : sampled)
			b->state &= ~KEY_IMPULSE_DOWN;
	}
	return bits;
}

// Only the attack bit is reconciled. If the given bits hold attack and the current sample does
// not, attack is pressed through KeyDown. In the opposite case all of attack's state bits are
// cleared, while down[] is left as it is.
void CL_ResetButtonBits(int bits)
{
	const int changed = CL_ButtonBits(0) ^ bits;
	if (!(changed & BUTTON_ATTACK))
		return;
	if (bits & BUTTON_ATTACK)
		KeyDown(&in_attack);
	else
		in_attack.state &= ~(KEY_DOWN | KEY_IMPULSE_DOWN | KEY_IMPULSE_UP);
}

int HUD_Key_Event(int down, int keynum, const char *pszCurrentBinding)
{
	// The menu, when present, gets every key event.
	if (g_pMenu)
		g_pMenu->KeyEvent(keynum, down);
	return 1;  // the engine goes on to handle the key itself
}

// The commands and cvars are registered before the camera, engine-input, keyboard and view setup.
// Until this runs, every cvar pointer here is null and reads as 0.
void InitInput()
{
	for (const InputCommand &c : kCommands)
		gEngfuncs.pfnAddCommand(c.name, c.function);
	for (const InputVariable &v : kVariables)
		*v.var = gEngfuncs.pfnRegisterVariable(v.name, v.value, v.flags);

	CAM_Init();
	IN_Init();
	KB_Init();
	V_Init();
}

void Input_Shutdown()
{
	IN_Shutdown();
	KB_Shutdown();
}
