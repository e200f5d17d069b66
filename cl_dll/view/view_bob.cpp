// What the body adds to the eye: the bob of the steps, the roll of strafing and the
// idle sway of a dazed player.
#include <cmath>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/view/view_cvars.h"
#include "cl_dll/view/view_parts.h"
#include "pm_shared/pm_math.h"

namespace {

// The idle sway's fixed records: cycle and level per axis.
constexpr float kIdleYawCycle = 2.0f, kIdleRollCycle = 0.5f, kIdlePitchCycle = 1.0f;
constexpr float kIdleYawLevel = 0.3f, kIdleRollLevel = 0.1f, kIdlePitchLevel = 0.3f;

double g_bobtime = 0.0;
float g_bob = 0.0f;
float g_lastBobTime = 0.0f;

}  // namespace

float V_CalcBob(ref_params_t *pparams)
{
	if (pparams->onground == -1 || pparams->time == g_lastBobTime)
		return g_bob;

	g_lastBobTime = pparams->time;
	g_bobtime += pparams->frametime;

	// A zero cycle has no phase: no bob rather than a division by zero.
	const float cycleLength = V_CvarValue(cl_bobcycle);
	if (cycleLength == 0.0f)
	{
		g_bob = 0.0f;
		return g_bob;
	}
	const float bobup = V_CvarValue(cl_bobup);
	float cycle = static_cast<float>(g_bobtime - std::trunc(g_bobtime / cycleLength) * cycleLength);
	cycle /= cycleLength;
	if (cycle < bobup)
		cycle = static_cast<float>(M_PI) * cycle / bobup;
	else
		cycle = static_cast<float>(M_PI + M_PI * (cycle - bobup) / (1.0 - bobup));

	const float *vel = pparams->simvel;
	float bob = std::sqrt(vel[0] * vel[0] + vel[1] * vel[1]) * V_CvarValue(cl_bob);
	bob = bob * 0.3f + bob * 0.7f * std::sin(cycle);
	if (bob > 4.0f)
		bob = 4.0f;
	else if (bob < -7.0f)
		bob = -7.0f;
	// Odd settings (a rise fraction of 0 or 1) must not put a NaN into the view.
	g_bob = std::isfinite(bob) ? bob : 0.0f;
	return g_bob;
}

float V_CalcRoll(const float *angles, const float *velocity, float rollangle, float rollspeed)
{
	vec3_t forward, right, up;
	AngleVectors(angles, forward, right, up);
	float side = _DotProduct(velocity, right);
	const float sign = side < 0.0f ? -1.0f : 1.0f;
	side = std::fabs(side);
	side = side < rollspeed ? side * rollangle / rollspeed : rollangle;
	return side * sign;
}

void V_CalcViewRoll(ref_params_t *pparams)
{
	cl_entity_t *viewentity = gEngfuncs.GetEntityByIndex(pparams->viewentity);
	if (viewentity == nullptr)
		return;
	if (pparams->movevars)
	{
		pparams->viewangles[ROLL] += V_CalcRoll(
			viewentity->angles, pparams->simvel, pparams->movevars->rollangle, pparams->movevars->rollspeed);
	}
	// Dead, lying on the side.
	if (pparams->health <= 0 && pparams->viewheight[2] != 0.0f)
		pparams->viewangles[ROLL] = 80.0f;
}

void V_AddIdle(ref_params_t *pparams)
{
	const float t = pparams->time;
	pparams->viewangles[ROLL] += v_idlescale * std::sin(t * kIdleRollCycle) * kIdleRollLevel;
	pparams->viewangles[PITCH] += v_idlescale * std::sin(t * kIdlePitchCycle) * kIdlePitchLevel;
	pparams->viewangles[YAW] += v_idlescale * std::sin(t * kIdleYawCycle) * kIdleYawLevel;
}

void V_CalcGunAngle(ref_params_t *pparams)
{
	cl_entity_t *viewent = gEngfuncs.GetViewModel();
	if (viewent == nullptr)
		return;

	const float t = pparams->time;
	viewent->angles[YAW] = pparams->viewangles[YAW] + pparams->crosshairangle[YAW];
	viewent->angles[PITCH] = -pparams->viewangles[PITCH] + pparams->crosshairangle[PITCH] * 0.25f;
	viewent->angles[ROLL] -= v_idlescale * std::sin(t * kIdleRollCycle) * kIdleRollLevel;
	viewent->angles[PITCH] -= v_idlescale * std::sin(t * kIdlePitchCycle) * (kIdlePitchLevel * 0.5f);
	viewent->angles[YAW] -= v_idlescale * std::sin(t * kIdleYawCycle) * kIdleYawLevel;

	if (gHUD.cl_viewbob == nullptr || gHUD.cl_viewbob->value == 0.0f)
	{
		_VectorCopy(viewent->angles, viewent->curstate.angles);
		_VectorCopy(viewent->angles, viewent->latched.prevangles);
	}
}

float V_WrapAngle(float angle)
{
	if (!std::isfinite(angle))
		return 0.0f;
	angle = std::fmod(angle, 360.0f);
	if (angle > 180.0f)
		angle -= 360.0f;
	else if (angle < -180.0f)
		angle += 360.0f;
	return angle;
}
