// Freeing a player whose hull overlaps something, by nudging it with the offsets of a
// fixed table: the client tries them all at once, the server one per 0.05 s.
#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

vec3_t rgv3tStuckTable[MAX_STUCK_OFFSETS];
int rgStuckLast[MAX_STUCK_SLOTS][2];

namespace {

// Offsets from here on are large nudges, which move a player the server frees.
constexpr int FIRST_LARGE_OFFSET = 27;
constexpr double STUCK_CHECK_INTERVAL = 0.05;

// Player numbers reach 64, the tables keep 32 slots: a slot outside them has no
// counter and no check time.
bool HasStuckSlot(int nIndex)
{
	return nIndex >= 0 && nIndex < MAX_STUCK_SLOTS;
}

int Side(int server)
{
	return server ? 1 : 0;
}

bool IsFree(const vec3_t position)
{
	vec3_t test;
	_VectorCopy(position, test);
	return pmove->PM_TestPlayerPosition(test, nullptr) == -1;
}

bool IsPlayer(int hitent)
{
	return hitent >= 0 && hitent < pmove->numphysent && hitent < MAX_PHYSENTS && pmove->physents[hitent].player != 0;
}

bool HasModel(int hitent)
{
	return hitent > 0 && hitent < pmove->numphysent && hitent < MAX_PHYSENTS && pmove->physents[hitent].model != nullptr;
}

// The client's search: every offset in table order; the first free one is taken.
bool TryEveryOffset(const vec3_t base)
{
	PM_ResetStuckOffsets(pmove->player_index, pmove->server);
	for (int i = 0; i < MAX_STUCK_OFFSETS; i++)
	{
		vec3_t test;
		_VectorAdd(base, rgv3tStuckTable[i], test);
		if (IsFree(test))
		{
			PM_ResetStuckOffsets(pmove->player_index, pmove->server);
			_VectorCopy(test, pmove->origin);
			return true;
		}
	}
	return false;
}

// Two players in each other: one holding a button climbs on top.
bool TryClimbingAPlayer(const vec3_t base)
{
	for (float z = 0.0f; z <= 72.0f; z += 18.0f)
	{
		for (float x = -8.0f; x <= 8.0f; x += 8.0f)
		{
			for (float y = -8.0f; y <= 8.0f; y += 8.0f)
			{
				const vec3_t test = {base[0] + x, base[1] + y, base[2] + z};
				if (IsFree(test))
				{
					_VectorCopy(test, pmove->origin);
					return true;
				}
			}
		}
	}
	return false;
}

void SetStuckEntry(int index, float x, float y, float z)
{
	rgv3tStuckTable[index][0] = x;
	rgv3tStuckTable[index][1] = y;
	rgv3tStuckTable[index][2] = z;
}

}  // namespace

void PM_CreateStuckTable()
{
	int idx = 0;
	const float small = 0.125f;
	const float steps[] = {-small, 0.0f, small};

	// Small nudges along z, y and x.
	for (float z : steps)
		SetStuckEntry(idx++, 0.0f, 0.0f, z);
	for (float y : steps)
		SetStuckEntry(idx++, 0.0f, y, 0.0f);
	for (float x : steps)
		SetStuckEntry(idx++, x, 0.0f, 0.0f);

	// The eight small diagonals.
	for (float x = -small; x <= small; x += 2 * small)
		for (float y = -small; y <= small; y += 2 * small)
			for (float z = -small; z <= small; z += 2 * small)
				SetStuckEntry(idx++, x, y, z);

	// Large nudges: up, along y and x, then every combination.
	const float ups[] = {0.0f, 1.0f, 6.0f};
	const float sides[] = {-2.0f, 0.0f, 2.0f};
	for (float z : ups)
		SetStuckEntry(idx++, 0.0f, 0.0f, z);
	for (float y : sides)
		SetStuckEntry(idx++, 0.0f, y, 0.0f);
	for (float x : sides)
		SetStuckEntry(idx++, x, 0.0f, 0.0f);
	for (float z : ups)
		for (float x : sides)
			for (float y : sides)
				SetStuckEntry(idx++, x, y, z);

	SetStuckEntry(idx, 0.0f, 0.0f, 0.0f);
}

int PM_GetRandomStuckOffsets(int nIndex, int server, float *offset)
{
	if (!HasStuckSlot(nIndex))
	{
		_VectorCopy(rgv3tStuckTable[0], offset);
		return 0;
	}
	// The counter stays within the table, so that a player stuck for good never
	// overflows it.
	int &counter = rgStuckLast[nIndex][Side(server)];
	const int idx = counter % MAX_STUCK_OFFSETS;
	counter = idx + 1;
	_VectorCopy(rgv3tStuckTable[idx], offset);
	return idx;
}

void PM_ResetStuckOffsets(int nIndex, int server)
{
	if (HasStuckSlot(nIndex))
		rgStuckLast[nIndex][Side(server)] = 0;
}

int PM_CheckStuck()
{
	// The time of the last full check per slot; its side index is 0 on the server.
	static float rgStuckCheckTime[MAX_STUCK_SLOTS][2];

	pmtrace_t traceresult{};
	int hitent = pmove->PM_TestPlayerPosition(pmove->origin, &traceresult);
	if (hitent == -1)
	{
		PM_ResetStuckOffsets(pmove->player_index, pmove->server);
		return 0;
	}

	vec3_t base;
	_VectorCopy(pmove->origin, base);

	if (!pmove->server && (hitent == 0 || HasModel(hitent)))
	{
		if (TryEveryOffset(base))
			return 0;
	}

	const double fTime = pmove->Sys_FloatTime();
	if (HasStuckSlot(pmove->player_index))
	{
		float &checked = rgStuckCheckTime[pmove->player_index][pmove->server ? 0 : 1];
		if (checked >= fTime - STUCK_CHECK_INTERVAL)
			return 1;
		checked = static_cast<float>(fTime);
	}

	pmove->PM_StuckTouch(hitent, &traceresult);

	vec3_t offset, test;
	const int i = PM_GetRandomStuckOffsets(pmove->player_index, pmove->server, offset);
	_VectorAdd(base, offset, test);
	hitent = pmove->PM_TestPlayerPosition(test, nullptr);
	if (hitent == -1)
	{
		PM_ResetStuckOffsets(pmove->player_index, pmove->server);
		if (i >= FIRST_LARGE_OFFSET)
			_VectorCopy(test, pmove->origin);
		return 0;
	}

	if ((pmove->cmd.buttons & (BUTTON_ATTACK | BUTTON_JUMP | BUTTON_DUCK)) && IsPlayer(hitent))
	{
		if (TryClimbingAPlayer(base))
			return 0;
	}

	return 1;
}
