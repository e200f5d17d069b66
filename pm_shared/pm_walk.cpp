// Friction, acceleration and gravity, and the walk, air, ballistic and no-clip moves.
#include <cmath>

#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

namespace {

// How far ahead and down the friction step looks for an edge.
constexpr float EDGE_LOOKAHEAD = 16.0f;
// The probe starts at the hull's bottom, 16 units along the motion, and drops 34; finding nothing
// there means an edge.
constexpr float EDGE_DROP = 34.0f;
// Air control reaches no further than this wish speed.
constexpr float AIR_WISHSPEED_CAP = 30.0f;

float EntGravity()
{
	// A gravity of zero on the record means the normal scale of 1.
	return pmove->gravity != 0.0f ? pmove->gravity : 1.0f;
}

// The wished horizontal velocity of the command: the view's forward and right laid
// flat, the wish speed held to the maximum speed.
void HorizontalWish(vec3_t wishvel, vec3_t wishdir, float *wishspeed)
{
	vec3_t forward, right;
	_VectorCopy(pmove->forward, forward);
	_VectorCopy(pmove->right, right);
	// Forward and right are laid flat before normalizing, so pitch does not slow the walk and
	// upmove is ignored; a wish of 400 with maxspeed 320 is scaled to 320.
	forward[2] = 0.0f;
	right[2] = 0.0f;
	VectorNormalize(forward);
	VectorNormalize(right);

	const float fmove = pmove->cmd.forwardmove;
	const float smove = pmove->cmd.sidemove;
	for (int i = 0; i < 2; i++)
		wishvel[i] = forward[i] * fmove + right[i] * smove;
	wishvel[2] = 0.0f;

	_VectorCopy(wishvel, wishdir);
	*wishspeed = VectorNormalize(wishdir);
	if (*wishspeed > pmove->maxspeed)
	{
		VectorScale(wishvel, pmove->maxspeed / *wishspeed, wishvel);
		*wishspeed = pmove->maxspeed;
	}
}

float SquaredFlatDistance(const vec3_t a, const vec3_t b)
{
	// The squared distance orders distances the same as the true length, without a square root.
	const float dx = a[0] - b[0];
	const float dy = a[1] - b[1];
	return dx * dx + dy * dy;
}

}  // namespace

void PM_Friction()
{
	if (pmove->waterjumptime != 0.0f)
		return;

	// Under 0.1 unit/s nothing changes; when airborne, drop stays 0 and velocity is scaled by 1.
	const float speed = Length(pmove->velocity);
	if (speed < 0.1f)
		return;

	float drop = 0.0f;
	if (pmove->onground != -1)
	{
		vec3_t start, stop;
		start[0] = stop[0] = pmove->origin[0] + pmove->velocity[0] / speed * EDGE_LOOKAHEAD;
		start[1] = stop[1] = pmove->origin[1] + pmove->velocity[1] / speed * EDGE_LOOKAHEAD;
		start[2] = pmove->origin[2] + pmove->player_mins[pmove->usehull][2];
		stop[2] = start[2] - EDGE_DROP;

		const pmtrace_t trace = pmove->PM_PlayerTrace(start, stop, 0, -1);
		float friction = pmove->movevars->friction;
		if (trace.fraction == 1.0f)
			friction *= pmove->movevars->edgefriction;  // an edge ahead
		friction *= pmove->friction;

		// Speeds under stopspeed lose as if moving at stopspeed: speed 50, stopspeed 100, friction
		// 4 and frametime 0.01 drop 4, leaving 46; at speed 200 the drop is 8, leaving 192.
		const float control = speed < pmove->movevars->stopspeed ? pmove->movevars->stopspeed : speed;
		drop += control * friction * pmove->frametime;
	}

	float newspeed = speed - drop;
	if (newspeed < 0.0f)
		newspeed = 0.0f;
	// Scaling by the ratio keeps the direction, and the floor at zero keeps it from reversing.
	newspeed /= speed;
	VectorScale(pmove->velocity, newspeed, pmove->velocity);
}

void PM_Accelerate(const vec3_t wishdir, float wishspeed, float accel)
{
	if (pmove->dead || pmove->waterjumptime != 0.0f)
		return;

	// Only the shortfall of the velocity's projection on wishdir is added: wishspeed 320,
	// projection 300, accel 10 and frametime 0.01 give 32, capped to 20.
	const float currentspeed = _DotProduct(pmove->velocity, wishdir);
	const float addspeed = wishspeed - currentspeed;
	if (addspeed <= 0.0f)
		return;

	float accelspeed = accel * pmove->frametime * wishspeed * pmove->friction;
	if (accelspeed > addspeed)
		accelspeed = addspeed;
	VectorMA(pmove->velocity, accelspeed, wishdir, pmove->velocity);
}

void PM_AirAccelerate(const vec3_t wishdir, float wishspeed, float accel)
{
	if (pmove->dead || pmove->waterjumptime != 0.0f)
		return;

	// Only the projection on wishdir is held to 30, and the rate uses the full wishspeed:
	// wishspeed 320, accel 10 and frametime 0.01 give 32, capped at 30 minus the projection, while
	// total speed has no cap here.
	const float wishspd = wishspeed > AIR_WISHSPEED_CAP ? AIR_WISHSPEED_CAP : wishspeed;
	const float currentspeed = _DotProduct(pmove->velocity, wishdir);
	const float addspeed = wishspd - currentspeed;
	if (addspeed <= 0.0f)
		return;

	float accelspeed = accel * wishspeed * pmove->frametime * pmove->friction;
	if (accelspeed > addspeed)
		accelspeed = addspeed;
	VectorMA(pmove->velocity, accelspeed, wishdir, pmove->velocity);
}

void PM_WalkMove()
{
	// The post-jump slowdown scales horizontal speed only.
	if (pmove->fuser2 > 0.0f)
	{
		const float ratio = PM_JumpSlowdown();
		pmove->velocity[0] *= ratio;
		pmove->velocity[1] *= ratio;
	}

	vec3_t wishvel, wishdir;
	float wishspeed;
	HorizontalWish(wishvel, wishdir, &wishspeed);

	// Vertical speed is dropped for the acceleration; the basevelocity added afterwards stays in
	// velocity, and GroundOrAirStep takes it out after the move.
	pmove->velocity[2] = 0.0f;
	PM_Accelerate(wishdir, wishspeed, pmove->movevars->accelerate);
	_VectorAdd(pmove->velocity, pmove->basevelocity, pmove->velocity);

	// Under 1 unit/s the player stops.
	if (Length(pmove->velocity) < 1.0f)
	{
		_VectorCopy(vec3_origin, pmove->velocity);
		return;
	}

	const int oldonground = pmove->onground;

	vec3_t dest;
	dest[0] = pmove->origin[0] + pmove->velocity[0] * pmove->frametime;
	dest[1] = pmove->origin[1] + pmove->velocity[1] * pmove->frametime;
	dest[2] = pmove->origin[2];
	pmtrace_t trace = pmove->PM_PlayerTrace(pmove->origin, dest, 0, -1);
	// A clear straight move needs no sliding or stepping.
	if (trace.fraction == 1.0f)
	{
		_VectorCopy(trace.endpos, pmove->origin);
		return;
	}

	// A blocked move with no ground before it and no water ends here, leaving the origin where it
	// was.
	if (oldonground == -1 && pmove->waterlevel == 0)
		return;
	if (pmove->waterjumptime != 0.0f)
		return;

	// Try the move as it is and once stepped up, and keep the one that went farther.
	vec3_t original, originalvel, down, downvel;
	_VectorCopy(pmove->origin, original);
	_VectorCopy(pmove->velocity, originalvel);

	// First comes a slide from the original position; its end and velocity are the result without
	// a step.
	PM_FlyMove();
	_VectorCopy(pmove->origin, down);
	_VectorCopy(pmove->velocity, downvel);

	_VectorCopy(original, pmove->origin);
	_VectorCopy(originalvel, pmove->velocity);

	_VectorCopy(pmove->origin, dest);
	// Then the player goes up by stepsize, slides, and comes down by stepsize, so a ledge up to
	// stepsize high is climbed.
	dest[2] += pmove->movevars->stepsize;
	trace = pmove->PM_PlayerTrace(pmove->origin, dest, 0, -1);
	if (!trace.startsolid && !trace.allsolid)
		_VectorCopy(trace.endpos, pmove->origin);

	PM_FlyMove();

	_VectorCopy(pmove->origin, dest);
	dest[2] -= pmove->movevars->stepsize;
	trace = pmove->PM_PlayerTrace(pmove->origin, dest, 0, -1);
	if (!trace.startsolid && !trace.allsolid)
		_VectorCopy(trace.endpos, pmove->origin);
	_VectorCopy(pmove->origin, pmove->up);

	// The flat slide wins when the stepped landing's normal z is under 0.7 or the flat slide went
	// farther horizontally; otherwise the stepped position stays, with the flat slide's vertical
	// speed.
	if (trace.plane.normal[2] < 0.7f || SquaredFlatDistance(down, original) > SquaredFlatDistance(pmove->origin, original))
	{
		_VectorCopy(down, pmove->origin);
		_VectorCopy(downvel, pmove->velocity);
	}
	else
	{
		pmove->velocity[2] = downvel[2];
	}
}

void PM_AirMove()
{
	vec3_t wishvel, wishdir;
	float wishspeed;
	HorizontalWish(wishvel, wishdir, &wishspeed);

	// Air control comes first, then basevelocity is added and the slide runs; the caller removes
	// basevelocity afterwards.
	PM_AirAccelerate(wishdir, wishspeed, pmove->movevars->airaccelerate);
	_VectorAdd(pmove->velocity, pmove->basevelocity, pmove->velocity);
	PM_FlyMove();
}

void PM_AddCorrectGravity()
{
	if (pmove->waterjumptime != 0.0f)
		return;

	// Half the gravity before the move and half after gives the exact arc.
	pmove->velocity[2] -= EntGravity() * pmove->movevars->gravity * 0.5f * pmove->frametime;
	// The vertical part of basevelocity is applied once as an impulse and then cleared; gravity
	// 800 with frametime 0.01 takes 4 here and 4 in PM_FixupGravityVelocity.
	pmove->velocity[2] += pmove->basevelocity[2] * pmove->frametime;
	pmove->basevelocity[2] = 0.0f;
	PM_CheckVelocity();
}

void PM_FixupGravityVelocity()
{
	if (pmove->waterjumptime != 0.0f)
		return;

	pmove->velocity[2] -= EntGravity() * pmove->movevars->gravity * 0.5f * pmove->frametime;
	PM_CheckVelocity();
}

void PM_AddGravity()
{
	// The whole frame's gravity is applied at once, with the same vertical basevelocity impulse.
	pmove->velocity[2] -= EntGravity() * pmove->movevars->gravity * pmove->frametime;
	pmove->velocity[2] += pmove->basevelocity[2] * pmove->frametime;
	pmove->basevelocity[2] = 0.0f;
	PM_CheckVelocity();
}

void PM_Physics_Toss()
{
	PM_CheckWater();

	// Rising always means airborne; resting on ground with no velocity and no base push, nothing
	// moves.
	if (pmove->velocity[2] > 0.0f)
		pmove->onground = -1;

	if (pmove->onground != -1 && VectorCompare(pmove->basevelocity, vec3_origin) && VectorCompare(pmove->velocity, vec3_origin))
		return;

	PM_CheckVelocity();
	PM_AddGravity();
	_VectorAdd(pmove->velocity, pmove->basevelocity, pmove->velocity);
	PM_CheckVelocity();

	vec3_t move;
	VectorScale(pmove->velocity, pmove->frametime, move);
	// The move includes basevelocity, but basevelocity is removed from velocity before the push.
	_VectorSubtract(pmove->velocity, pmove->basevelocity, pmove->velocity);
	pmtrace_t trace = PM_PushEntity(move);
	PM_CheckVelocity();

	if (trace.allsolid)
	{
		// When the push ends inside something, the mover stops and counts as resting on it.
		pmove->onground = trace.ent;
		_VectorCopy(vec3_origin, pmove->velocity);
		return;
	}

	if (trace.fraction < 1.0f)
	{
		// Bounce clips with an overbounce of 2 minus friction, so friction 0.5 gives 1.5; toss
		// uses 1.
		const float backoff = pmove->movetype == MOVE_BOUNCE ? 2.0f - pmove->friction : 1.0f;
		PM_ClipVelocity(pmove->velocity, trace.plane.normal, pmove->velocity, backoff);

		if (trace.plane.normal[2] > 0.7f)
		{
			// On a floor, vertical speed below one frame's gravity lands the mover.
			if (pmove->velocity[2] < pmove->frametime * pmove->movevars->gravity)
			{
				pmove->onground = trace.ent;
				pmove->velocity[2] = 0.0f;
			}

			// Below 30 units/s (squared speed 900), or for any non-bouncing mover, it stops; a
			// faster bounce moves on by velocity times the remaining fraction, frametime and 0.9.
			if (_DotProduct(pmove->velocity, pmove->velocity) < 900.0f || pmove->movetype != MOVE_BOUNCE)
			{
				pmove->onground = trace.ent;
				_VectorCopy(vec3_origin, pmove->velocity);
			}
			else
			{
				VectorScale(pmove->velocity, (1.0f - trace.fraction) * pmove->frametime * 0.9f, move);
				trace = PM_PushEntity(move);
			}
		}
	}

	PM_CheckWater();
}

void PM_NoClip()
{
	vec3_t forward, right;
	_VectorCopy(pmove->forward, forward);
	_VectorCopy(pmove->right, right);
	VectorNormalize(forward);
	VectorNormalize(right);

	vec3_t wishvel;
	for (int i = 0; i < 3; i++)
		wishvel[i] = forward[i] * pmove->cmd.forwardmove + right[i] * pmove->cmd.sidemove;
	// Pitch moves vertically and upmove adds height; the origin moves with no trace, and velocity
	// is left at zero.
	wishvel[2] += pmove->cmd.upmove;

	VectorMA(pmove->origin, pmove->frametime, wishvel, pmove->origin);
	_VectorCopy(vec3_origin, pmove->velocity);
}
