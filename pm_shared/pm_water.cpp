// Swimming, jumping out of water, and the sounds of entering and leaving it.
#include <cmath>

#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

namespace {

// With no movement keys held, the wished velocity is pulled down by this much, so an idle swimmer
// sinks.
constexpr float SWIM_SINK_SPEED = 60.0f;
constexpr float SWIM_WISHSPEED_SCALE = 0.8f;
// The water-jump probe: this high above the origin, this far ahead.
constexpr float WJ_HEIGHT = 8.0f;
constexpr float WJ_REACH = 24.0f;
// WATERJUMP_MS and WATERJUMP_MAX_MS are in the same units as cmd.msec; WATERJUMP_PUSH is the
// horizontal speed toward the wall.
constexpr float WATERJUMP_SPEED = 225.0f;
constexpr float WATERJUMP_MS = 2000.0f;
constexpr float WATERJUMP_MAX_MS = 10000.0f;
constexpr float WATERJUMP_PUSH = 50.0f;

}  // namespace

// Does nothing when runfuncs is clear; the range check keeps a stray random value from indexing
// past the four names.
void PM_PlayWadeSound()
{
	if (!pmove->runfuncs)
		return;

	static const char *const kWade[] = {"player/pl_wade1.wav", "player/pl_wade2.wav", "player/pl_wade3.wav", "player/pl_wade4.wav"};
	const int pick = pmove->RandomLong(0, 3);
	if (pick < 0 || pick > 3)
		return;
	pmove->PM_PlaySound(CHAN_BODY, kWade[pick], 1.0f, ATTN_NORM, 0, PITCH_NORM);
}

// Builds the wish from the view axes, applies water friction, accelerates toward the wish, then
// moves, stepping up onto a ledge when possible.
void PM_WaterMove()
{
	const usercmd_t &cmd = pmove->cmd;
	vec3_t wishvel;
	for (int i = 0; i < 3; i++)
		wishvel[i] = pmove->forward[i] * cmd.forwardmove + pmove->right[i] * cmd.sidemove;

	if (cmd.forwardmove == 0.0f && cmd.sidemove == 0.0f && cmd.upmove == 0.0f)
		wishvel[2] -= SWIM_SINK_SPEED;
	else
		wishvel[2] += cmd.upmove;

	vec3_t wishdir;
	_VectorCopy(wishvel, wishdir);
	// The wish is capped at maxspeed, then cut to 80 percent; maxspeed 320 gives 256.
	float wishspeed = VectorNormalize(wishdir);
	if (wishspeed > pmove->maxspeed)
	{
		VectorScale(wishvel, pmove->maxspeed / wishspeed, wishvel);
		wishspeed = pmove->maxspeed;
	}
	wishspeed *= SWIM_WISHSPEED_SCALE;

	_VectorAdd(pmove->velocity, pmove->basevelocity, pmove->velocity);

	// Water friction.
	const float speed = Length(pmove->velocity);
	float newspeed = 0.0f;
	if (speed != 0.0f)
	{
		// Speed 100, frametime 0.01, friction 4 and player friction 1 leave 96; the clamp at 0
		// keeps friction from reversing motion.
		newspeed = speed - pmove->frametime * speed * pmove->movevars->friction * pmove->friction;
		if (newspeed < 0.0f)
			newspeed = 0.0f;
		VectorScale(pmove->velocity, newspeed / speed, pmove->velocity);
	}

	// A near-zero wish neither accelerates nor moves the origin in this call.
	if (wishspeed < 0.1f)
		return;

	// Wish 256 against speed 96 allows at most 160 more; accelerate 10 at frametime 0.01 adds
	// 25.6.
	const float addspeed = wishspeed - newspeed;
	if (addspeed > 0.0f)
	{
		VectorNormalize(wishvel);
		float accelspeed = pmove->movevars->accelerate * wishspeed * pmove->frametime * pmove->friction;
		if (accelspeed > addspeed)
			accelspeed = addspeed;
		VectorMA(pmove->velocity, accelspeed, wishvel, pmove->velocity);
	}

	// Swim up a step where there is room above the destination, else slide.
	vec3_t dest, start;
	// The trace runs down from stepsize + 1 above the destination; if that start is open the
	// player lands on whatever lies there, otherwise PM_FlyMove slides.
	VectorMA(pmove->origin, pmove->frametime, pmove->velocity, dest);
	_VectorCopy(dest, start);
	start[2] += pmove->movevars->stepsize + 1.0f;
	const pmtrace_t trace = pmove->PM_PlayerTrace(start, dest, 0, -1);
	if (!trace.startsolid && !trace.allsolid)
	{
		_VectorCopy(trace.endpos, pmove->origin);
		return;
	}
	PM_FlyMove();
}

// Starts a jump only when a near-vertical wall lies ahead at WJ_HEIGHT and the same probe at the
// hull's top height hits nothing.
void PM_CheckWaterJump()
{
	if (pmove->waterjumptime != 0.0f)
		return;
	if (pmove->velocity[2] < -180.0f)
		return;

	vec3_t flatvelocity = {pmove->velocity[0], pmove->velocity[1], 0.0f};
	const float curspeed = VectorNormalize(flatvelocity);
	vec3_t flatforward = {pmove->forward[0], pmove->forward[1], 0.0f};
	VectorNormalize(flatforward);

	// Moving away from where the player faces.
	if (curspeed != 0.0f && _DotProduct(flatvelocity, flatforward) < 0.0f)
		return;

	// The probes use hull 2; the caller's hull is restored on every path.
	const int savehull = pmove->usehull;
	pmove->usehull = 2;

	vec3_t vecStart, vecEnd;
	_VectorCopy(pmove->origin, vecStart);
	vecStart[2] += WJ_HEIGHT;
	VectorMA(vecStart, WJ_REACH, flatforward, vecEnd);

	pmtrace_t tr = pmove->PM_PlayerTrace(vecStart, vecEnd, 0, -1);
	if (tr.fraction < 1.0f && fabsf(tr.plane.normal[2]) < 0.1f)
	{
		// A wall ahead: is there room above it?
		vecStart[2] += pmove->player_maxs[savehull][2] - WJ_HEIGHT;
		VectorMA(vecStart, WJ_REACH, flatforward, vecEnd);
		// movedir points 50 into the wall, against its normal; PM_WaterJump copies it into the
		// horizontal velocity.
		VectorMA(vec3_origin, -WATERJUMP_PUSH, tr.plane.normal, pmove->movedir);

		tr = pmove->PM_PlayerTrace(vecStart, vecEnd, 0, -1);
		if (tr.fraction == 1.0f)
		{
			pmove->oldbuttons |= BUTTON_JUMP;
			pmove->flags |= PMF_WATERJUMP;
			pmove->waterjumptime = WATERJUMP_MS;
			pmove->velocity[2] = WATERJUMP_SPEED;
		}
	}

	pmove->usehull = savehull;
}

// Counts an active jump down by cmd.msec; it ends when the timer drops below 0 or the player
// leaves water.
void PM_WaterJump()
{
	if (pmove->waterjumptime > WATERJUMP_MAX_MS)
		pmove->waterjumptime = WATERJUMP_MAX_MS;

	if (pmove->waterjumptime == 0.0f)
		return;

	pmove->waterjumptime -= pmove->cmd.msec;
	if (pmove->waterjumptime < 0.0f || pmove->waterlevel == 0)
	{
		pmove->flags &= ~PMF_WATERJUMP;
		pmove->waterjumptime = 0.0f;
	}

	// Applied whenever the timer was nonzero, including the call that ends the jump.
	pmove->velocity[0] = pmove->movedir[0];
	pmove->velocity[1] = pmove->movedir[1];
}

void PM_PlayWaterSounds()
{
	const bool entered = pmove->oldwaterlevel == 0 && pmove->waterlevel != 0;
	const bool left = pmove->oldwaterlevel != 0 && pmove->waterlevel == 0;
	if (entered || left)
		PM_PlayWadeSound();
}
