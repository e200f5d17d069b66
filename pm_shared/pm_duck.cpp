// Ducking: a press starts a 1000 ms transition whose eye height follows a spline; the
// duck completes 400 ms after the press on the ground, or at once in the air.
#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

namespace {

// A press sets flDuckTime to this value; the code here reads the transition's progress as 1 -
// flDuckTime / 1000, so 1000 is the start and 600 the end.
constexpr float TIME_TO_DUCK_MS = 1000.0f;
// The duck completes once flDuckTime / 1000 <= 0.6. In float that quotient is 0.6f,
// a little above 0.6, at exactly 600 ms; compared in milliseconds 600 is done.
constexpr float DUCK_DONE_MS = 600.0f;
// Scales the spline input so the eye reaches the ducked height when progress reaches 0.4, the same
// moment the duck completes: 0.4 * 2.5 = 1, and 3 - 2 = 1.
constexpr float DUCK_SPLINE_SCALE = 2.5f;
constexpr int CROUCH_STUCK_TRIES = 36;
constexpr int IUSER3_NO_DUCK = 16;
constexpr int STUCK_MOVEUP = 1;

void ScaleMoveForDuck()
{
	pmove->cmd.forwardmove *= PLAYER_DUCKING_MULTIPLIER;
	pmove->cmd.sidemove *= PLAYER_DUCKING_MULTIPLIER;
	pmove->cmd.upmove *= PLAYER_DUCKING_MULTIPLIER;
}

// The origin moves by the difference of the ducked and standing hulls' bottoms.
void HullDifference(vec3_t out)
{
	_VectorSubtract(pmove->player_mins[1], pmove->player_mins[0], out);
}

// Switches to the ducked hull and view but leaves the origin alone; only the on-ground caller
// lowers it.
void CompleteDuck()
{
	pmove->flags |= PMF_DUCKING;
	pmove->usehull = 1;
	pmove->view_ofs[2] = VEC_DUCK_VIEW;
	pmove->bInDuck = 0;
}

float DuckingEyeHeight(float time)
{
	const float duckFraction = PM_SplineFraction(time, DUCK_SPLINE_SCALE);
	// The ducked eye height less the hull bottom difference, because the origin drops by that
	// difference only at completion; the eye's world height therefore does not jump when
	// CompleteDuck sets VEC_DUCK_VIEW.
	const float ducked = VEC_DUCK_VIEW - (pmove->player_mins[1][2] - pmove->player_mins[0][2]);
	return VEC_VIEW * (1.0f - duckFraction) + ducked * duckFraction;
}

void DuckHeld(bool newlyPressed)
{
	if (pmove->iuser3 & IUSER3_NO_DUCK)
	{
		if (pmove->flags & PMF_DUCKING)
			PM_UnDuck();
		return;
	}
	if (pmove->dead)
		return;

	ScaleMoveForDuck();

	if (newlyPressed && !(pmove->flags & PMF_DUCKING))
	{
		pmove->flDuckTime = TIME_TO_DUCK_MS;
		pmove->bInDuck = 1;
		if (pmove->onground == -1)
			CompleteDuck();
		else
			pmove->view_ofs[2] = DuckingEyeHeight(0.0f);
		return;
	}

	if (!pmove->bInDuck)
		return;

	if (pmove->flDuckTime <= DUCK_DONE_MS)
	{
		CompleteDuck();
		// On the ground the hull bottom must stay on the floor, so the origin drops by the hull
		// difference and then climbs up to 36 units if the ducked hull is stuck; in the air the
		// feet rise instead.
		if (pmove->onground != -1)
		{
			vec3_t diff;
			HullDifference(diff);
			_VectorSubtract(pmove->origin, diff, pmove->origin);
			PM_FixPlayerCrouchStuck(STUCK_MOVEUP);
			PM_CategorizePosition();
		}
	}
	else if (pmove->onground == -1)
	{
		CompleteDuck();
	}
	else
	{
		pmove->view_ofs[2] = DuckingEyeHeight(1.0f - pmove->flDuckTime / TIME_TO_DUCK_MS);
	}
}

void DuckReleased()
{
	if (pmove->iuser3 & IUSER3_NO_DUCK)
	{
		if (pmove->flags & PMF_DUCKING)
			PM_UnDuck();
		return;
	}
	if (pmove->dead || (!pmove->bInDuck && !(pmove->flags & PMF_DUCKING)))
		return;

	ScaleMoveForDuck();
	PM_UnDuck();
}

}  // namespace

float PM_SplineFraction(float value, float scale)
{
	value = scale * value;
	const float valueSquared = value * value;
	return 3.0f * valueSquared - 2.0f * valueSquared * value;
}

float PM_SimpleSpline(float value)
{
	return PM_SplineFraction(value, 1.0f);
}

// Returns -1 if the player fits at the start or after some one-unit step, leaving the origin
// there; after 36 failed steps the origin is restored and the last blocking entity is returned.
int PM_FixPlayerCrouchStuck(int direction)
{
	int hitent = pmove->PM_TestPlayerPosition(pmove->origin, nullptr);
	if (hitent == -1)
		return -1;

	vec3_t test;
	_VectorCopy(pmove->origin, test);
	for (int i = 0; i < CROUCH_STUCK_TRIES; i++)
	{
		pmove->origin[2] += direction;
		hitent = pmove->PM_TestPlayerPosition(pmove->origin, nullptr);
		if (hitent == -1)
			return -1;
	}

	_VectorCopy(test, pmove->origin);
	return hitent;
}

void PM_UnDuck()
{
	vec3_t newOrigin;
	_VectorCopy(pmove->origin, newOrigin);
	if (pmove->onground != -1)
	{
		vec3_t diff;
		HullDifference(diff);
		_VectorAdd(newOrigin, diff, newOrigin);
	}

	// Tests the current hull at the raised origin first, then the standing hull; the player stays
	// ducked if either start is solid, and usehull goes back to 1 when only the standing hull is
	// blocked.
	pmtrace_t trace = pmove->PM_PlayerTrace(newOrigin, newOrigin, 0, -1);
	if (trace.startsolid)
		return;

	// Does the standing hull fit there?
	pmove->usehull = 0;
	trace = pmove->PM_PlayerTrace(newOrigin, newOrigin, 0, -1);
	if (trace.startsolid)
	{
		pmove->usehull = 1;
		return;
	}

	pmove->flags &= ~PMF_DUCKING;
	pmove->bInDuck = 0;
	pmove->view_ofs[2] = VEC_VIEW;
	pmove->flDuckTime = 0.0f;
	pmove->flTimeStepSound -= 100;
	if (pmove->flTimeStepSound < 0)
		pmove->flTimeStepSound = 0;

	_VectorCopy(newOrigin, pmove->origin);
	PM_CategorizePosition();
}

void PM_Duck()
{
	const bool wasHeld = (pmove->oldbuttons & BUTTON_DUCK) != 0;
	if (pmove->cmd.buttons & BUTTON_DUCK)
	{
		pmove->oldbuttons |= BUTTON_DUCK;
		DuckHeld(!wasHeld);
	}
	else
	{
		pmove->oldbuttons &= ~BUTTON_DUCK;
		DuckReleased();
	}
}
