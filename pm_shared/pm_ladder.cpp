// Ladders: brush entities among the move entities whose skin marks them; a player
// inside one climbs it in the direction it faces, or jumps off.
#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

namespace {

constexpr float MAX_CLIMB_SPEED = 200.0f;
constexpr float LADDER_JUMP_SPEED = 270.0f;
// Pushes a player standing at the foot of a ladder away from the floor.
constexpr float LADDER_FLOOR_PUSH = 200.0f;
constexpr int MOD_BRUSH = 0;

}  // namespace

// Returns the first brush move entity whose skin is CONT_LADDER and whose clip hull holds the
// player's origin, tested in the hull's own frame by subtracting its offset; at most MAX_MOVEENTS
// entries are scanned.
physent_t *PM_Ladder()
{
	const int count = pmove->nummoveent < MAX_MOVEENTS ? pmove->nummoveent : MAX_MOVEENTS;
	for (int i = 0; i < count; i++)
	{
		physent_t *pe = &pmove->moveents[i];
		if (pe->model == nullptr || pmove->PM_GetModelType(pe->model) != MOD_BRUSH || pe->skin != CONT_LADDER)
			continue;

		vec3_t offset;
		hull_t *hull = pmove->PM_HullForBsp(pe, offset);
		if (hull == nullptr)
			continue;

		vec3_t test;
		_VectorSubtract(pmove->origin, offset, test);
		if (pmove->PM_HullPointContents(hull, hull->firstclipnode, test) != CONT_EMPTY)
			return pe;
	}
	return nullptr;
}

void PM_LadderMove(physent_t *pLadder)
{
	if (pmove->movetype == MOVE_NOCLIP)
		return;

	vec3_t modelmins, modelmaxs, ladderCenter;
	pmove->PM_GetModelBounds(pLadder->model, modelmins, modelmaxs);
	_VectorAdd(modelmins, modelmaxs, ladderCenter);
	VectorScale(ladderCenter, 0.5f, ladderCenter);

	// The fly movetype and zero gravity are set before the trace, so they stay even when the trace
	// misses and velocity is left untouched.
	pmove->movetype = MOVE_FLY;

	vec3_t floor;
	_VectorCopy(pmove->origin, floor);
	floor[2] += pmove->player_mins[pmove->usehull][2] - 1.0f;
	const bool onFloor = pmove->PM_PointContents(floor, nullptr) == CONT_SOLID;

	pmove->gravity = 0.0f;

	pmtrace_t trace{};
	pmove->PM_TraceModel(pLadder, pmove->origin, ladderCenter, &trace);
	if (trace.fraction == 1.0f)
		return;

	float flSpeed = MAX_CLIMB_SPEED;
	if (flSpeed > pmove->maxspeed)
		flSpeed = pmove->maxspeed;
	if (pmove->flags & PMF_DUCKING)
		flSpeed *= PLAYER_DUCKING_MULTIPLIER;

	vec3_t vpn, v_right;
	AngleVectors(pmove->angles, vpn, v_right, nullptr);

	const int buttons = pmove->cmd.buttons;
	float forward = 0.0f, right = 0.0f;
	// Uses the buttons, not the analog move values; opposite buttons cancel each other.
	if (buttons & BUTTON_BACK)
		forward -= flSpeed;
	if (buttons & BUTTON_FORWARD)
		forward += flSpeed;
	if (buttons & BUTTON_MOVELEFT)
		right -= flSpeed;
	if (buttons & BUTTON_MOVERIGHT)
		right += flSpeed;

	if (buttons & BUTTON_JUMP)
	{
		pmove->movetype = MOVE_WALK;
		// Jumping off replaces velocity with a push straight out along the ladder's surface
		// normal.
		VectorScale(trace.plane.normal, LADDER_JUMP_SPEED, pmove->velocity);
		return;
	}

	if (forward == 0.0f && right == 0.0f)
	{
		_VectorCopy(vec3_origin, pmove->velocity);
		return;
	}

	VectorScale(vpn, forward, pmove->velocity);
	VectorMA(pmove->velocity, right, v_right, pmove->velocity);

	// Movement into the ladder becomes climbing along it.
	const vec3_t vec3_up = {0.0f, 0.0f, 1.0f};
	vec3_t perp, cross, lateral, tmp;
	CrossProduct(vec3_up, trace.plane.normal, perp);
	VectorNormalize(perp);

	const float normal = _DotProduct(pmove->velocity, trace.plane.normal);
	VectorScale(trace.plane.normal, normal, cross);
	_VectorSubtract(pmove->velocity, cross, lateral);
	CrossProduct(trace.plane.normal, perp, tmp);
	VectorMA(lateral, -normal, tmp, pmove->velocity);

	// Backing away while standing on solid ground adds 200 along the normal, since backing away
	// otherwise only drives the player down into the floor.
	if (onFloor && normal > 0.0f)
		VectorMA(pmove->velocity, LADDER_FLOOR_PUSH, trace.plane.normal, pmove->velocity);
}
