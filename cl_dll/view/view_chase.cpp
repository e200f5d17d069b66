// The chase cameras of a spectator: the plain chase behind a target, the death camera on
// the local player and the director's camera that frames one or two targets.
#include <cmath>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "cl_dll/view/view.h"
#include "cl_dll/view/view_cvars.h"
#include "engine/cl_entity.h"
#include "engine/model.h"
#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"

namespace {

// Values of curstate.solid: 0 marks a dead player here, and a non-player entity with 4 stops the
// chase trace.
enum
{
	kSolidNot = 0,
	kSolidBsp = 4
};

// Director flags of the current shot.
enum
{
	// Bits of gHUD.m_Spectator.m_iObserverFlags, which each camera reads again every frame.
	kFlagOtherSide = 0x10,
	kFlagDramatic = 0x20,
	kFlagFaceTarget = 0x80,
	kFlagFinalShot = 0x200
};

enum
{
	kCameraFocus = 1,
	kCameraRelax = 2
};

// True until V_GetChasePos finishes a frame; V_ResetChaseCam sets it again, so the next frame
// restarts the distance and, where the camera allows, takes the wanted angles directly.
bool v_resetCamera = true;
int v_cameraMode = kCameraRelax;
float v_cameraFocusAngle = 35.0f;
float v_cameraRelaxAngle = 5.0f;
// Grows each frame by a per-camera rate and is then overwritten by V_GetChaseOrigin with the
// distance actually reached, so a camera pushed in by a wall eases back out.
float v_lastDistance = 0.0f;
vec3_t g_lastDeathPosition = {0.0f, 0.0f, 0.0f};

// Stands for "no second target", which is not the same as a second target that is absent.
cl_entity_t g_noSecondTarget;
// Its address differs from null: kNoSecondTarget means no second target was chosen, while null
// means the lookup of a chosen one failed.
cl_entity_t *const kNoSecondTarget = &g_noSecondTarget;

int ObserverFlags()
{
	return gHUD.m_Spectator.m_iObserverFlags;
}

float Min(float a, float b)
{
	return a < b ? a : b;
}

float CentreHeight(const cl_entity_t *ent)
{
	return ent->player ? 17.0f : 8.0f;
}

float BaseDistance()
{
	return (ObserverFlags() & kFlagDramatic) ? 96.0f : 128.0f;
}

float WrappedDifference(float from, float to)
{
	float d = to - from;
	if (d > 180.0f)
		d -= 360.0f;
	else if (d < -180.0f)
		d += 360.0f;
	return d;
}

// The second target of the director and the death camera: none for 0 and 1.
cl_entity_t *SecondTarget(cl_entity_t *none)
{
	return g_iUser3 == 0 || g_iUser3 == 1 ? none : gEngfuncs.GetEntityByIndex(g_iUser3);
}

void V_GetDeathCam(cl_entity_t *self, cl_entity_t *killer, float *angle, float *origin)
{
	// The death camera backs off at 96 units a second, from 64 after a reset up to 168.
	v_lastDistance += v_frametime * 96.0f;
	float distance;
	if (v_resetCamera)
	{
		distance = 64.0f;
		v_lastDistance = 64.0f;
	}
	else
	{
		distance = Min(v_lastDistance, 168.0f);
	}

	// A zero origin is taken as no position, so the last known spot is kept.
	if (!VectorCompare(self->origin, vec3_origin))
		_VectorCopy(self->origin, g_lastDeathPosition);
	vec3_t centre;
	_VectorCopy(g_lastDeathPosition, centre);
	if (self->player)
		centre[2] += 17.0f;

	vec3_t wanted = {90.0f, 0.0f, 0.0f};  // straight down without a killer
	if (killer)
	{
		vec3_t toKiller;
		_VectorSubtract(killer->origin, g_lastDeathPosition, toKiller);
		VectorAngles(toKiller, wanted);
		wanted[PITCH] = -wanted[PITCH];
	}
	V_SmoothInterpolateAngles(v_lastAngles, wanted, angle, 120.0f);
	V_GetChaseOrigin(angle, centre, distance, origin);
	// Unlike the director path, this camera stores its own angles for the next frame's smoothing.
	_VectorCopy(angle, v_lastAngles);
}

void V_GetSingleTargetCam(cl_entity_t *target, float *angle, float *origin)
{
	const int flags = ObserverFlags();
	const bool dead = target->player && target->curstate.solid == kSolidNot;
	const float base = BaseDistance();
	v_lastDistance += v_frametime * 32.0f;
	float distance;
	// Growth is 32 units a second, capped at twice the base for a final shot, 1.5 times for a dead
	// player, else the base; e.g. a dead target with no dramatic flag stops at 192.
	if (flags & kFlagFinalShot)
		distance = Min(v_lastDistance, base * 2.0f);
	else if (dead)
		distance = Min(v_lastDistance, base * 1.5f);
	else
		distance = Min(v_lastDistance, base);

	vec3_t centre;
	_VectorCopy(target->origin, centre);
	centre[2] += dead ? 2.0f : (target->player ? 17.0f : 8.0f);

	vec3_t wanted;
	_VectorCopy(target->angles, wanted);
	if (flags & kFlagFaceTarget)
		wanted[YAW] += 180.0f;
	if (flags & kFlagFinalShot)
		wanted[PITCH] = 22.5f;
	else
		wanted[PITCH] += (flags & kFlagDramatic) ? -12.5f : 12.5f;
	wanted[YAW] += (flags & kFlagOtherSide) ? 22.5f : -22.5f;

	V_SmoothInterpolateAngles(v_lastAngles, wanted, angle, 120.0f);
	V_GetChaseOrigin(angle, centre, distance, origin);
}

float TwoTargetDistance()
{
	float base = BaseDistance();
	if (ObserverFlags() & kFlagFinalShot)
		base *= 2.0f;
	v_lastDistance += v_frametime * 32.0f;
	return Min(v_lastDistance, base);
}

void V_GetDoubleTargetsCam(cl_entity_t *first, cl_entity_t *second, float *angle, float *origin)
{
	const int flags = ObserverFlags();
	const float distance = TwoTargetDistance();

	vec3_t centre;
	_VectorCopy(first->origin, centre);
	centre[2] += CentreHeight(first);

	vec3_t toSecond, wanted;
	_VectorSubtract(second->origin, centre, toSecond);
	VectorAngles(toSecond, wanted);
	const float f = (flags & kFlagDramatic) ? -1.0f : 1.0f;
	// Negates the pitch toward the second target and tilts it by 12.5 degrees, the sign flipped
	// for a dramatic shot.
	wanted[PITCH] = 12.5f * f - wanted[PITCH];
	wanted[YAW] += (flags & kFlagOtherSide) ? 22.5f : -22.5f;

	// Hysteresis: in relax mode the camera chases the wanted angles until they are within 5
	// degrees, then switches to focus and holds its angles until the wanted ones drift 35 degrees
	// or more away.
	const float d = MaxAngleBetweenAngles(v_lastAngles, wanted);
	if (v_cameraMode == kCameraFocus && d < v_cameraFocusAngle)
	{
		// Focused: hold the angles while the targets stay in the picture.
		_VectorCopy(v_lastAngles, wanted);
		_VectorCopy(wanted, angle);
	}
	else if (v_cameraMode == kCameraRelax && d < v_cameraRelaxAngle)
	{
		v_cameraMode = kCameraFocus;
		_VectorCopy(wanted, angle);
	}
	else
	{
		v_cameraMode = kCameraRelax;
		if (v_resetCamera)
			_VectorCopy(wanted, angle);
		else
			V_SmoothInterpolateAngles(v_lastAngles, wanted, angle, 180.0f);
	}

	// The position follows the wanted direction even while the angles are smoothed.
	V_GetChaseOrigin(wanted, centre, distance, origin);
	// Close in, the camera rises: at a last distance of 32 it gains (1 - 0.5) * 16 = 8 units.
	if (v_lastDistance < 64.0f)
		origin[2] += (1.0f - v_lastDistance / 64.0f) * 16.0f;
}

void V_GetDirectedChasePosition(cl_entity_t *first, cl_entity_t *second, float *angle, float *origin)
{
	// After 4096 each camera's Min returns its cap, so a reset frame starts at full distance.
	if (v_resetCamera)
		v_lastDistance = 4096.0f;  // start far away and let the caps apply

	if (second == kNoSecondTarget || (first->player && first->curstate.solid == kSolidNot))
	{
		V_GetSingleTargetCam(first, angle, origin);
	}
	else if (second)
	{
		V_GetDoubleTargetsCam(first, second, angle, origin);
	}
	else
	{
		// The second target has gone: keep the angles, frame the first.
		const float distance = TwoTargetDistance();
		vec3_t centre;
		_VectorCopy(first->origin, centre);
		centre[2] += CentreHeight(first);
		V_GetChaseOrigin(angle, centre, distance, origin);
	}
	_VectorCopy(angle, v_lastAngles);
}

}  // namespace

void V_ResetChaseCam()
{
	v_resetCamera = true;
}

void V_GetChaseOrigin(float *angles, float *origin, float distance, float *returnvec)
{
	vec3_t forward, start, end;
	AngleVectors(angles, forward, nullptr, nullptr);
	_VectorCopy(origin, start);
	VectorMA(origin, -distance, forward, end);
	vec3_t centre;
	_VectorCopy(origin, centre);  // origin may be returnvec

	pmtrace_t *trace = nullptr;
	int ignore = -1;
	for (int loop = 0; loop < 8; ++loop)
	{
		// At most 8 traces: one that reaches full length through a non-BSP entity continues from
		// its end, ignoring that entity; the world, a BSP non-player, a failed lookup or any
		// shorter hit stops the search.
		trace = gEngfuncs.PM_TraceLine(start, end, 0, 2, ignore);
		if (trace == nullptr || trace->ent <= 0)
			break;
		cl_entity_t *hit = gEngfuncs.GetEntityByIndex(PM_GetPhysEntInfo(trace->ent));
		if (hit == nullptr)
			break;
		if (hit->curstate.solid == kSolidBsp && !hit->player)
			break;
		if (trace->fraction < 1.0f)
			break;
		_VectorCopy(trace->endpos, start);
		ignore = trace->ent;
	}

	if (trace == nullptr)
	{
		_VectorCopy(end, returnvec);
		v_lastDistance = distance;
		return;
	}
	VectorMA(trace->endpos, 8.0f, trace->plane.normal, returnvec);
	// v_lastDistance becomes the trace's reach from the centre, and the callers' next per-frame
	// growth starts from it.
	v_lastDistance = Distance(trace->endpos, centre);
}

void V_SmoothInterpolateAngles(float *start, float *end, float *final, float degreesPerSec)
{
	// The inputs are normalized in place, so the caller's arrays change.
	NormalizeAngles(start);
	NormalizeAngles(end);
	for (int i = 0; i < 3; ++i)
	{
		const float d = WrappedDifference(start[i], end[i]);
		const float absd = std::fabs(d);
		if (absd > 0.01f)
		{
			// Example at 120 degrees a second and 60 frames a second: the step is 2; with 15
			// degrees left, under a quarter of the rate, share is 0.5 and the step falls to 0.5.
			float step = degreesPerSec * v_frametime;
			// Slower near the target.
			if (absd < degreesPerSec / 4.0f)
			{
				const float share = absd / (degreesPerSec / 4.0f);
				step *= share * share;
			}
			if (absd < step)
				final[i] = end[i];
			else
				final[i] = d > 0.0f ? start[i] + step : start[i] - step;
		}
		else
		{
			final[i] = end[i];
		}
	}
	NormalizeAngles(final);
}

float MaxAngleBetweenAngles(float *a1, float *a2)
{
	NormalizeAngles(a1);
	NormalizeAngles(a2);
	float largest = 0.0f;
	for (int i = 0; i < 3; ++i)
	{
		const float d = std::fabs(WrappedDifference(a1[i], a2[i]));
		if (d > largest)
			largest = d;
	}
	return largest;
}

void V_GetChasePos(int target, float *cl_angles, float *origin, float *angles)
{
	cl_entity_t *ent = target ? gEngfuncs.GetEntityByIndex(target) : nullptr;
	if (ent == nullptr)
	{
		_VectorCopy(vJumpAngles, angles);
		_VectorCopy(vJumpOrigin, origin);
		return;
	}

	cl_entity_t *local = gEngfuncs.GetLocalPlayer();
	if (local && ent->index == local->index)
	{
		// The local player gets the death camera; g_iUser3 of 0 or 1 means no killer, which gives
		// the straight-down view.
		V_GetDeathCam(ent, SecondTarget(nullptr), angles, origin);
	}
	else if (gHUD.m_Spectator.m_autoDirector && gHUD.m_Spectator.m_autoDirector->value != 0.0f)
	{
		V_GetDirectedChasePosition(ent, SecondTarget(kNoSecondTarget), angles, origin);
	}
	else
	{
		if (cl_angles)
		{
			_VectorCopy(cl_angles, angles);
		}
		else
		{
			_VectorCopy(ent->angles, angles);
			angles[PITCH] = -angles[PITCH];
		}
		_VectorCopy(ent->origin, origin);
		// The chase pivots 28 units above the target's origin and backs off by cl_chasedist.
		origin[2] += 28.0f;
		V_GetChaseOrigin(angles, origin, V_CvarValue(cl_chasedist), origin);
	}
	// Clearing the flag here ends the reset for every path except the jump fallback, which returns
	// earlier.
	v_resetCamera = false;
}
