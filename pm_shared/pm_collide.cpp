// The slide move: the player moves along its velocity, clipped against what it hits,
// and every entity it touches is kept in the record's touch list.
#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

namespace {

constexpr float STOP_EPSILON = 0.1f;
constexpr int MAX_BUMPS = 4;
constexpr int MAX_CLIP_PLANES = 5;

}  // namespace

qboolean PM_AddToTouched(pmtrace_t tr, vec3_t impactvelocity)
{
	const int count = pmove->numtouch < MAX_TOUCHENTS ? pmove->numtouch : MAX_TOUCHENTS;
	for (int i = 0; i < count; i++)
	{
		if (pmove->touchindex[i].ent == tr.ent)
			return false;
	}
	// The record holds no more: the touch is dropped rather than written past its end.
	if (pmove->numtouch >= MAX_TOUCHENTS)
	{
		pmove->Con_DPrintf("Too many entities were touched!\n");
		return false;
	}

	_VectorCopy(impactvelocity, tr.deltavelocity);
	pmove->touchindex[pmove->numtouch++] = tr;
	return true;
}

int PM_ClipVelocity(const vec3_t in, const vec3_t normal, vec3_t out, float overbounce)
{
	const float angle = normal[2];
	int blocked = 0;
	if (angle > 0.0f)
		blocked |= 1;  // a floor
	if (angle == 0.0f)
		blocked |= 2;  // a wall or a step

	const float backoff = _DotProduct(in, normal) * overbounce;
	for (int i = 0; i < 3; i++)
	{
		out[i] = in[i] - normal[i] * backoff;
		if (out[i] > -STOP_EPSILON && out[i] < STOP_EPSILON)
			out[i] = 0.0f;
	}
	return blocked;
}

int PM_FlyMove()
{
	vec3_t original_velocity, primal_velocity, new_velocity;
	vec3_t planes[MAX_CLIP_PLANES];
	int numplanes = 0;
	int blocked = 0;

	_VectorCopy(pmove->velocity, original_velocity);
	_VectorCopy(pmove->velocity, primal_velocity);
	float allFraction = 0.0f;
	float time_left = pmove->frametime;

	for (int bumpcount = 0; bumpcount < MAX_BUMPS; bumpcount++)
	{
		if (pmove->velocity[0] == 0.0f && pmove->velocity[1] == 0.0f && pmove->velocity[2] == 0.0f)
			break;

		vec3_t end;
		VectorMA(pmove->origin, time_left, pmove->velocity, end);
		const pmtrace_t trace = pmove->PM_PlayerTrace(pmove->origin, end, 0, -1);
		allFraction += trace.fraction;

		if (trace.allsolid)
		{
			_VectorCopy(vec3_origin, pmove->velocity);
			return 4;
		}

		if (trace.fraction > 0.0f)
		{
			_VectorCopy(trace.endpos, pmove->origin);
			_VectorCopy(pmove->velocity, original_velocity);
			numplanes = 0;
		}

		if (trace.fraction == 1.0f)
			break;

		PM_AddToTouched(trace, pmove->velocity);

		if (trace.plane.normal[2] > 0.7f)
			blocked |= 1;
		if (trace.plane.normal[2] == 0.0f)
			blocked |= 2;

		time_left -= time_left * trace.fraction;

		if (numplanes >= MAX_CLIP_PLANES)
		{
			_VectorCopy(vec3_origin, pmove->velocity);
			break;
		}
		_VectorCopy(trace.plane.normal, planes[numplanes]);
		numplanes++;

		// The first plane of an airborne walk, or with friction changed: bounce off it.
		if (numplanes == 1 && pmove->movetype == MOVE_WALK && (pmove->onground == -1 || pmove->friction != 1.0f))
		{
			const float overbounce = planes[0][2] > 0.7f ? 1.0f : 1.0f + pmove->movevars->bounce * (1.0f - pmove->friction);
			PM_ClipVelocity(original_velocity, planes[0], new_velocity, overbounce);
			_VectorCopy(new_velocity, pmove->velocity);
			_VectorCopy(new_velocity, original_velocity);
			continue;
		}

		// A plane whose clipped velocity leaves every other plane alone.
		int i;
		for (i = 0; i < numplanes; i++)
		{
			PM_ClipVelocity(original_velocity, planes[i], pmove->velocity, 1.0f);
			int j;
			for (j = 0; j < numplanes; j++)
			{
				if (j != i && _DotProduct(pmove->velocity, planes[j]) < 0.0f)
					break;
			}
			if (j == numplanes)
				break;
		}

		if (i == numplanes)
		{
			// None: along the crease of two planes, else nowhere.
			if (numplanes != 2)
			{
				_VectorCopy(vec3_origin, pmove->velocity);
				break;
			}
			vec3_t dir;
			CrossProduct(planes[0], planes[1], dir);
			const float d = _DotProduct(dir, pmove->velocity);
			VectorScale(dir, d, pmove->velocity);
		}

		// Never back the way the player came.
		if (_DotProduct(pmove->velocity, primal_velocity) <= 0.0f)
		{
			_VectorCopy(vec3_origin, pmove->velocity);
			break;
		}
	}

	if (allFraction == 0.0f)
		_VectorCopy(vec3_origin, pmove->velocity);

	return blocked;
}

pmtrace_t PM_PushEntity(const vec3_t push)
{
	vec3_t end;
	_VectorAdd(pmove->origin, push, end);
	const pmtrace_t trace = pmove->PM_PlayerTrace(pmove->origin, end, 0, -1);
	_VectorCopy(trace.endpos, pmove->origin);

	if (trace.fraction < 1.0f && !trace.allsolid)
		PM_AddToTouched(trace, pmove->velocity);

	return trace;
}
