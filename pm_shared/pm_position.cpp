// Where the player stands, how deep in liquid, and velocity sanity.
#include <cstring>

#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

namespace {

// Push of a current, indexed by -9 minus its contents value.
const vec3_t current_table[] = {
	{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// The six current contents values run from -9 down to -14; CONT_CURRENT_0 minus a value gives its
// row of current_table, so -11 picks row 2.
constexpr int CONT_CURRENT_0 = -9;
constexpr int CONT_CURRENT_LAST = -14;
constexpr float CURRENT_STRENGTH = 50.0f;  // per water level

// Every contents value from CONT_WATER down to the last current counts as liquid, so currents
// count as water for the depth test.
bool IsLiquid(int contents)
{
	return contents <= CONT_WATER && contents >= CONT_CURRENT_LAST;
}

bool IsNaN(float value)
{
	int bits;
	// The bits are copied out with memcpy, which reads them without breaking aliasing rules; when
	// every bit of nanmask is set, the value is NaN or infinite.
	memcpy(&bits, &value, sizeof(bits));
	return (bits & nanmask) == nanmask;
}

}  // namespace

qboolean PM_InWater()
{
	return pmove->waterlevel > 1;
}

qboolean PM_CheckWater()
{
	// A dead player returns at once and keeps the previous waterlevel and watertype.
	if (pmove->dead || pmove->deadflag)
		return false;

	const float *mins = pmove->player_mins[pmove->usehull];
	const float *maxs = pmove->player_maxs[pmove->usehull];
	vec3_t point;
	// The probe starts at the hull's horizontal centre, one unit above its bottom: level 1 is
	// liquid at the feet, 2 at the hull's middle, 3 at the eyes.
	point[0] = pmove->origin[0] + (mins[0] + maxs[0]) * 0.5f;
	point[1] = pmove->origin[1] + (mins[1] + maxs[1]) * 0.5f;
	point[2] = pmove->origin[2] + mins[2] + 1.0f;

	pmove->waterlevel = 0;
	pmove->watertype = CONT_EMPTY;

	int truecont = CONT_EMPTY;
	// Only the feet probe fills truecont, so only the contents at the feet decide the current.
	int cont = pmove->PM_PointContents(point, &truecont);
	if (IsLiquid(cont))
	{
		pmove->watertype = cont;
		pmove->waterlevel = 1;

		point[2] = pmove->origin[2] + (mins[2] + maxs[2]) * 0.5f;
		cont = pmove->PM_PointContents(point, nullptr);
		if (IsLiquid(cont))
		{
			pmove->waterlevel = 2;
			point[2] = pmove->origin[2] + pmove->view_ofs[2];
			cont = pmove->PM_PointContents(point, nullptr);
			if (IsLiquid(cont))
				pmove->waterlevel = 3;
		}
	}

	// A current pushes basevelocity by 50 per water level: level 3 in contents -10 adds 150 along
	// row 1.
	if (truecont <= CONT_CURRENT_0 && truecont >= CONT_CURRENT_LAST)
		VectorMA(pmove->basevelocity, CURRENT_STRENGTH * pmove->waterlevel, current_table[CONT_CURRENT_0 - truecont], pmove->basevelocity);

	return pmove->waterlevel > 1;
}

void PM_CategorizePosition()
{
	PM_CheckWater();

	// Rising this fast, the player has left the ground.
	if (pmove->velocity[2] > 180.0f)
	{
		pmove->onground = -1;
		return;
	}

	vec3_t point;
	_VectorCopy(pmove->origin, point);
	point[2] -= 2.0f;
	// This traces 2 units down; a hit plane whose normal z is under 0.7 is too steep to stand on,
	// so the player counts as airborne.
	const pmtrace_t tr = pmove->PM_PlayerTrace(pmove->origin, point, 0, -1);

	if (tr.plane.normal[2] < 0.7f)
		pmove->onground = -1;
	else
		pmove->onground = tr.ent;

	if (pmove->onground != -1)
	{
		pmove->waterjumptime = 0.0f;
		// Landing cancels a water jump; at level 0 or 1, with a trace that started clear, the
		// origin drops onto the ground found, at most 2 units.
		if (pmove->waterlevel < 2 && !tr.startsolid && !tr.allsolid)
			_VectorCopy(tr.endpos, pmove->origin);
	}

	// Entity 0 is never recorded; any other hit goes to the touch list with the current velocity.
	if (tr.ent > 0)
		PM_AddToTouched(tr, pmove->velocity);
}

void PM_CheckVelocity()
{
	const float maxvelocity = pmove->movevars->maxvelocity;
	// On each axis a NaN or infinite velocity or origin is reported and zeroed, then velocity is
	// clamped to ±maxvelocity, so 2500 with a maxvelocity of 2000 becomes 2000.
	for (int i = 0; i < 3; i++)
	{
		if (IsNaN(pmove->velocity[i]))
		{
			pmove->Con_Printf("PM  Got a NaN velocity %i\n", i);
			pmove->velocity[i] = 0.0f;
		}
		if (IsNaN(pmove->origin[i]))
		{
			pmove->Con_Printf("PM  Got a NaN origin on %i\n", i);
			pmove->origin[i] = 0.0f;
		}

		if (pmove->velocity[i] > maxvelocity)
		{
			pmove->Con_DPrintf("PM  Got a velocity too high on %i\n", i);
			pmove->velocity[i] = maxvelocity;
		}
		else if (pmove->velocity[i] < -maxvelocity)
		{
			pmove->Con_DPrintf("PM  Got a velocity too low on %i\n", i);
			pmove->velocity[i] = -maxvelocity;
		}
	}
}
