// Spectator movement: free roaming flight, or sitting on the watched player.
#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

int iJumpSpectator = 0;
vec3_t vJumpOrigin = {0.0f, 0.0f, 0.0f};
vec3_t vJumpAngles = {0.0f, 0.0f, 0.0f};

namespace {

// An iuser1 equal to this selects free roaming; every other value follows a target.
constexpr int OBS_ROAMING = 3;
constexpr float SPECTATOR_FRICTION_SCALE = 1.5f;

void RoamingFriction()
{
	// Under 1 unit/s the spectator stops; otherwise friction is 1.5 times the ground value, with
	// stopspeed as a floor: speed 100, stopspeed 100, friction 4 and frametime 0.01 drop 6,
	// leaving 94.
	const float speed = Length(pmove->velocity);
	if (speed < 1.0f)
	{
		_VectorCopy(vec3_origin, pmove->velocity);
		return;
	}

	const float friction = pmove->movevars->friction * SPECTATOR_FRICTION_SCALE;
	const float control = speed < pmove->movevars->stopspeed ? pmove->movevars->stopspeed : speed;
	const float drop = control * pmove->frametime * friction;
	float newspeed = speed - drop;
	if (newspeed < 0.0f)
		newspeed = 0.0f;
	VectorScale(pmove->velocity, newspeed / speed, pmove->velocity);
}

void RoamingMove()
{
	// A pending jump target is taken once and replaces this command's movement.
	if (iJumpSpectator)
	{
		iJumpSpectator = 0;
		_VectorCopy(vJumpOrigin, pmove->origin);
		_VectorCopy(vJumpAngles, pmove->angles);
		_VectorCopy(vec3_origin, pmove->velocity);
		return;
	}

	RoamingFriction();

	vec3_t forward, right;
	_VectorCopy(pmove->forward, forward);
	_VectorCopy(pmove->right, right);
	VectorNormalize(forward);
	VectorNormalize(right);

	vec3_t wishvel, wishdir;
	for (int i = 0; i < 3; i++)
		wishvel[i] = forward[i] * pmove->cmd.forwardmove + right[i] * pmove->cmd.sidemove;
	wishvel[2] += pmove->cmd.upmove;

	_VectorCopy(wishvel, wishdir);
	float wishspeed = VectorNormalize(wishdir);
	const float maxspeed = pmove->movevars->spectatormaxspeed;
	if (wishspeed > maxspeed)
	{
		VectorScale(wishvel, maxspeed / wishspeed, wishvel);
		wishspeed = maxspeed;
	}

	// Acceleration follows the ground rule without the friction factor, with the wish capped at
	// spectatormaxspeed.
	const float currentspeed = _DotProduct(pmove->velocity, wishdir);
	const float addspeed = wishspeed - currentspeed;
	if (addspeed <= 0.0f)
		return;

	float accelspeed = pmove->movevars->accelerate * pmove->frametime * wishspeed;
	if (accelspeed > addspeed)
		accelspeed = addspeed;
	VectorMA(pmove->velocity, accelspeed, wishdir, pmove->velocity);
	// The origin moves by velocity with no trace, so the spectator passes through everything.
	VectorMA(pmove->origin, pmove->frametime, pmove->velocity, pmove->origin);
}

// Any other observer mode sits on the watched player.
void FollowTarget()
{
	// Without a positive target, or when no physent carries it, the position stays as it was; the
	// search is held to MAX_PHYSENTS entries.
	const int target = pmove->iuser2;
	if (target <= 0)
		return;

	const int count = pmove->numphysent < MAX_PHYSENTS ? pmove->numphysent : MAX_PHYSENTS;
	for (int i = 0; i < count; i++)
	{
		if (pmove->physents[i].info == target)
		{
			_VectorCopy(pmove->physents[i].angles, pmove->angles);
			_VectorCopy(pmove->physents[i].origin, pmove->origin);
			_VectorCopy(vec3_origin, pmove->velocity);
			return;
		}
	}
}

}  // namespace

void PM_SpectatorMove()
{
	if (pmove->iuser1 == OBS_ROAMING)
		RoamingMove();
	else
		FollowTarget();
}
