// The third-person camera. Only a single-player game may go outside; the actual
// offset eases toward the ideal one every frame.
#include "cl_dll/input/camera.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/input/input.h"
#include "pm_shared/pm_math.h"
#include "cl_dll/player_info.h"
#include "engine/cl_entity.h"
#include "public/float_to_int.h"

vec3_t cam_ofs = {0.0f, 0.0f, 0.0f};
int cam_thirdperson = 0;
int cam_mousemove = 0;
// Nonzero while +camdistance is held; it also sets cam_mousemove.
int cam_distancemove = 0;

namespace {

struct MousePosition
{
	int x, y;
};

// The mouse position the mouse modes compare with the window centre; refreshed from
// the engine while a mode runs.
MousePosition cam_mouse = {0, 0};
int cam_old_mouse_x = 0, cam_old_mouse_y = 0;
// Set and cleared together with the mouse modes.
int iMouseInUse = 0;

// The camera keys, pressed and released by the +cam/-cam commands that CAM_Init registers.
kbutton_t cam_pitchup, cam_pitchdown, cam_yawleft, cam_yawright, cam_in, cam_out;

cvar_t *cam_command;
cvar_t *cam_snapto;
cvar_t *cam_idealyaw;
cvar_t *cam_idealpitch;
cvar_t *cam_idealdist;
cvar_t *cam_contain;
cvar_t *c_maxpitch;
cvar_t *c_minpitch;
cvar_t *c_maxyaw;
cvar_t *c_minyaw;
cvar_t *c_maxdistance;
cvar_t *c_mindistance;

constexpr float kCamStep = 2.5f;      // degrees per frame of the camera keys
constexpr float kCamMinDist = 30.0f;  // closest the camera comes

// A missing cvar reads as 0, so before CAM_Init every limit and ideal is 0.
float Value(const cvar_t *var)
{
	return var ? var->value : 0.0f;
}

// Writes the value field directly, unlike the engine's Cvar_SetValue used elsewhere in this file.
void SetValue(cvar_t *var, float value)
{
	if (var)
		var->value = value;
}

void ReadMouse()
{
	gEngfuncs.GetMousePosition(&cam_mouse.x, &cam_mouse.y);
}

// The mouse position as the mouse modes record it: scaled by the zoom sensitivity.
void RecordOldMouse(bool scaleAlways)
{
	// A zoom sensitivity of 0 means no zoom. Mouse mode then keeps the raw position, while
	// distance mode multiplies anyway and records 0, 0.
	const float sens = gHUD.GetSensitivity();
	if (sens != 0.0f || scaleAlways)
	{
		cam_old_mouse_x = Q_TruncateToInt(cam_mouse.x * sens);
		cam_old_mouse_y = Q_TruncateToInt(cam_mouse.y * sens);
	}
	else
	{
		cam_old_mouse_x = cam_mouse.x;
		cam_old_mouse_y = cam_mouse.y;
	}
}

// One function per button, made from templates, so each fits the plain function-pointer command
// table.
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

}  // namespace

// Each call closes a quarter of the gap and snaps when within 1 degree; maxspeed is ignored. A gap
// over 180 shifts cur by 360 to go the short way, and the result is wrapped once into [0, 360).
// Example: cur 350, goal 10 gives cur -10, then -10 + 5 = -5, wrapped to 355. From 0 toward 100
// the result is 25.
float MoveToward(float cur, float goal, float maxspeed)
{
	if (cur != goal)
	{
		if (fabsf(cur - goal) > 180.0f)
		{
			if (cur < goal)
				cur += 360.0f;
			else
				cur -= 360.0f;
		}
		if (goal > cur)
		{
			if (goal - 1.0f <= cur)
				cur = goal;
			else
				cur += (goal - cur) * 0.25f;
		}
		else
		{
			if (goal + 1.0f >= cur)
				cur = goal;
			else
				cur -= (cur - goal) * 0.25f;
		}
	}

	if (cur < 0.0f)
		cur += 360.0f;
	else if (cur >= 360.0f)
		cur -= 360.0f;
	return cur;
}

// On entry the offset takes the current view angles at the least distance. Clearing cam_command
// stops CAM_Think from repeating the switch on every frame.
void CAM_ToThirdPerson()
{
	if (gEngfuncs.GetMaxClients() > 1)
		return;  // only a single-player game may look from outside

	vec3_t viewangles;
	gEngfuncs.GetViewAngles(viewangles);
	if (!cam_thirdperson)
	{
		cam_thirdperson = 1;
		cam_ofs[YAW] = viewangles[YAW];
		cam_ofs[PITCH] = viewangles[PITCH];
		cam_ofs[2] = kCamMinDist;
	}
	gEngfuncs.Cvar_SetValue("cam_command", 0);
}

void CAM_ToFirstPerson()
{
	cam_thirdperson = 0;
	gEngfuncs.Cvar_SetValue("cam_command", 0);
}

void CAM_ToggleSnapto()
{
	gEngfuncs.Cvar_SetValue("cam_snapto", Value(cam_snapto) == 0.0f ? 1.0f : 0.0f);
}

// In first person this only clears the mode flags. A second press while the mode is on does
// nothing.
void CAM_StartMouseMove()
{
	if (!cam_thirdperson)
	{
		cam_mousemove = 0;
		iMouseInUse = 0;
		return;
	}
	if (cam_mousemove)
		return;
	cam_mousemove = 1;
	iMouseInUse = 1;
	ReadMouse();
	RecordOldMouse(false);
}

void CAM_EndMouseMove()
{
	cam_mousemove = 0;
	iMouseInUse = 0;
}

// cam_mousemove is set as well, but CAM_Think's mouse mode needs cam_distancemove clear. So while
// this runs the mouse changes only the distance.
void CAM_StartDistance()
{
	if (!cam_thirdperson)
	{
		cam_distancemove = 0;
		cam_mousemove = 0;
		iMouseInUse = 0;
		return;
	}
	if (cam_distancemove)
		return;
	cam_distancemove = 1;
	cam_mousemove = 1;
	iMouseInUse = 1;
	ReadMouse();
	RecordOldMouse(true);
}

void CAM_EndDistance()
{
	cam_distancemove = 0;
	cam_mousemove = 0;
	iMouseInUse = 0;
}

// Each frame applies cam_command first. In third person it then changes the ideal pitch, yaw and
// distance cvars by mouse, keys and distance mode, and writes them back. Finally it moves cam_ofs
// toward the ideal plus the view angles, at once when snapto is on.
void CAM_Think(void)
{
	switch (Q_TruncateToInt(Value(cam_command)))
	{
	case 1:
		CAM_ToThirdPerson();
		break;
	case 2:
		CAM_ToFirstPerson();
		break;
	}

	if (!cam_thirdperson)
		return;

	float pitch = Value(cam_idealpitch);
	float yaw = Value(cam_idealyaw);
	float dist = Value(cam_idealdist);

	const bool mouseMode = cam_mousemove && !cam_distancemove;
	if (cam_mousemove || cam_distancemove)
		ReadMouse();
	const int centreX = gEngfuncs.GetWindowCenterX();
	const int centreY = gEngfuncs.GetWindowCenterY();

	// Yaw and pitch change by the whole-number half of the pixel offset from the window centre,
	// times 0.5. For example, 21 px right gives 10 * 0.5 = 5 degrees, clamped to c_maxyaw.
	if (mouseMode)
	{
		if (cam_mouse.x > centreX)
		{
			if (yaw < Value(c_maxyaw))
				yaw += ((cam_mouse.x - centreX) / 2) * 0.5f;
			if (yaw > Value(c_maxyaw))
				yaw = Value(c_maxyaw);
		}
		else if (cam_mouse.x < centreX)
		{
			if (yaw > Value(c_minyaw))
				yaw -= ((centreX - cam_mouse.x) / 2) * 0.5f;
			if (yaw < Value(c_minyaw))
				yaw = Value(c_minyaw);
		}

		if (cam_mouse.y > centreY)
		{
			if (pitch < Value(c_maxpitch))
				pitch += ((cam_mouse.y - centreY) / 2) * 0.5f;
			if (pitch > Value(c_maxpitch))
				pitch = Value(c_maxpitch);
		}
		else if (cam_mouse.y < centreY)
		{
			if (pitch > Value(c_minpitch))
				pitch -= ((centreY - cam_mouse.y) / 2) * 0.5f;
			if (pitch < Value(c_minpitch))
				pitch = Value(c_minpitch);
		}
		RecordOldMouse(false);
	}

	// Any nonzero key state counts as a full step of 2.5 degrees per frame, whatever the frame
	// time. Up wins over down and left over right. Reading the state also clears the key's impulse
	// bits.
	if (CL_KeyState(&cam_pitchup) != 0.0f)
		pitch += kCamStep;
	else if (CL_KeyState(&cam_pitchdown) != 0.0f)
		pitch -= kCamStep;

	if (CL_KeyState(&cam_yawleft) != 0.0f)
		yaw -= kCamStep;
	else if (CL_KeyState(&cam_yawright) != 0.0f)
		yaw += kCamStep;

	// The in key moves 1 unit per frame. The out key has no upper bound here; only distance mode
	// clamps to c_maxdistance.
	if (CL_KeyState(&cam_in) != 0.0f)
	{
		dist -= 1.0f;
		if (dist < kCamMinDist)
		{
			// Too close: the camera goes straight behind at the least distance.
			pitch = 0.0f;
			yaw = 0.0f;
			dist = kCamMinDist;
		}
	}
	else if (CL_KeyState(&cam_out) != 0.0f)
	{
		dist += 1.0f;
	}

	// The distance changes by 0.5 unit per pixel with no halving; for example, 40 px below centre
	// adds 20.
	if (cam_distancemove)
	{
		if (cam_mouse.y > centreY)
		{
			if (dist < Value(c_maxdistance))
				dist += (cam_mouse.y - centreY) * 0.5f;
			if (dist > Value(c_maxdistance))
				dist = Value(c_maxdistance);
		}
		else if (cam_mouse.y < centreY)
		{
			if (dist > Value(c_mindistance))
				dist -= (centreY - cam_mouse.y) * 0.5f;
			if (dist < Value(c_mindistance))
				dist = Value(c_mindistance);
		}
		RecordOldMouse(true);
	}

	// Stored so the next frame starts from these values.
	SetValue(cam_idealpitch, pitch);
	SetValue(cam_idealyaw, yaw);
	SetValue(cam_idealdist, dist);

	vec3_t viewangles;
	gEngfuncs.GetViewAngles(viewangles);

	if (Value(cam_snapto) != 0.0f)
	{
		cam_ofs[YAW] = Value(cam_idealyaw) + viewangles[YAW];
		cam_ofs[PITCH] = Value(cam_idealpitch) + viewangles[PITCH];
		cam_ofs[2] = dist;
		return;
	}

	float camYaw = cam_ofs[YAW];
	float camPitch = cam_ofs[PITCH];
	// Without snapto, each frame takes one easing step toward the ideal angle relative to the
	// view. The distance is applied at once.
	if (camYaw - viewangles[YAW] != Value(cam_idealyaw))
		camYaw = MoveToward(camYaw, Value(cam_idealyaw) + viewangles[YAW], kCamStep);
	if (camPitch - viewangles[PITCH] != Value(cam_idealpitch))
		camPitch = MoveToward(camPitch, Value(cam_idealpitch) + viewangles[PITCH], kCamStep);
	cam_ofs[YAW] = camYaw;
	cam_ofs[PITCH] = camPitch;
	cam_ofs[2] = dist;
}

// Returns 0 when not in third person and the local player cannot be read.
int CL_IsThirdPerson(void)
{
	if (cam_thirdperson)
		return 1;
	if (g_iUser1)
	{
		// A spectator following the local player in the first target sees it from outside.
		cl_entity_t *player = gEngfuncs.GetLocalPlayer();
		if (player)
			return g_iUser2 == player->index ? 1 : 0;
	}
	return 0;
}

void CL_CameraOffset(float *ofs)
{
	// A null pointer is ignored.
	if (ofs)
		memcpy(ofs, cam_ofs, sizeof(vec3_t));
}

// Clears the camera keys, modes and snapto. The ideals are set to the current view angles at the
// least distance.
void CAM_ClearStates(void)
{
	vec3_t viewangles;
	gEngfuncs.GetViewAngles(viewangles);

	for (kbutton_t *b : {&cam_pitchup, &cam_pitchdown, &cam_yawleft, &cam_yawright, &cam_in, &cam_out})
		b->state = 0;

	cam_thirdperson = 0;
	SetValue(cam_command, 0.0f);
	cam_mousemove = 0;
	SetValue(cam_snapto, 0.0f);
	cam_distancemove = 0;

	cam_ofs[0] = 0.0f;
	cam_ofs[1] = 0.0f;
	cam_ofs[2] = kCamMinDist;

	SetValue(cam_idealpitch, viewangles[PITCH]);
	SetValue(cam_idealyaw, viewangles[YAW]);
	SetValue(cam_idealdist, kCamMinDist);
}

// Must run before CAM_Think, since every cvar pointer here stays null until then and reads as 0.
void CAM_Init()
{
	struct CamCommand
	{
		const char *name;
		void (*function)();
	};
	static const CamCommand kCommands[] = {
		{"+campitchup", Press<&cam_pitchup>},
		{"-campitchup", Release<&cam_pitchup>},
		{"+campitchdown", Press<&cam_pitchdown>},
		{"-campitchdown", Release<&cam_pitchdown>},
		{"+camyawleft", Press<&cam_yawleft>},
		{"-camyawleft", Release<&cam_yawleft>},
		{"+camyawright", Press<&cam_yawright>},
		{"-camyawright", Release<&cam_yawright>},
		{"+camin", Press<&cam_in>},
		{"-camin", Release<&cam_in>},
		{"+camout", Press<&cam_out>},
		{"-camout", Release<&cam_out>},
		{"thirdperson", CAM_ToThirdPerson},
		{"firstperson", CAM_ToFirstPerson},
		{"+cammousemove", CAM_StartMouseMove},
		{"-cammousemove", CAM_EndMouseMove},
		{"+camdistance", CAM_StartDistance},
		{"-camdistance", CAM_EndDistance},
		{"snapto", CAM_ToggleSnapto},
	};
	for (const CamCommand &c : kCommands)
		gEngfuncs.pfnAddCommand(c.name, c.function);

	cam_command = gEngfuncs.pfnRegisterVariable("cam_command", "0", 0);
	cam_snapto = gEngfuncs.pfnRegisterVariable("cam_snapto", "0", 0);
	cam_idealyaw = gEngfuncs.pfnRegisterVariable("cam_idealyaw", "90", 0);
	cam_idealpitch = gEngfuncs.pfnRegisterVariable("cam_idealpitch", "0", 0);
	cam_idealdist = gEngfuncs.pfnRegisterVariable("cam_idealdist", "64", 0);
	cam_contain = gEngfuncs.pfnRegisterVariable("cam_contain", "0", 0);
	c_maxpitch = gEngfuncs.pfnRegisterVariable("c_maxpitch", "90.0", 0);
	c_minpitch = gEngfuncs.pfnRegisterVariable("c_minpitch", "0.0", 0);
	c_maxyaw = gEngfuncs.pfnRegisterVariable("c_maxyaw", "135.0", 0);
	c_minyaw = gEngfuncs.pfnRegisterVariable("c_minyaw", "-135.0", 0);
	c_maxdistance = gEngfuncs.pfnRegisterVariable("c_maxdistance", "200.0", 0);
	c_mindistance = gEngfuncs.pfnRegisterVariable("c_mindistance", "30.0", 0);
}
