/*
 * The C4 bomb. It is planted by repeated primary attacks while the player stands on the ground
 * with the planting signal raised. Arming takes 3 seconds, and the drop animation starts 0.75
 * seconds before it ends. Losing the ground or the signal, or an idle call during arming, cancels
 * it. Spawn hides and grounds an entity with a targetname; any other falls through FallThink.
 * KeyValue stores the map's delay and target names in pev fields.
 */
#include <cstdlib>
#include <cstring>

#include "dlls/record_numbers.h"
#include "dlls/wpn_shared/c4.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

// The null class name leaves the entity's own class name as the item name.
const WeaponShape kShape = {WEAPON_C4, nullptr, 4, 3, "C4", 1, -1, 1, 3, 24, "models/v_c4.mdl", "models/p_c4.mdl", "c4", nullptr,
	nullptr, nullptr};

// A map text as an engine string; nothing when the engine table leaves the entry empty,
// as the client's does.
void AllocString(string_t *into, const char *text)
{
	// With no allocator, the field keeps its earlier value.
	if (g_engfuncs.pfnAllocString != nullptr)
		*into = g_engfuncs.pfnAllocString(text);
}

}  // namespace

void CC4::Spawn()
{
	pev->frame = 0;
	pev->framerate = 0;
	pev->body = 3;
	pev->sequence = 0;
	m_iId = WEAPON_C4;
	m_iDefaultAmmo = 1;
	m_bStartedArming = false;
	m_fArmedTime = 0;
	// An entity with a targetname is hidden instead of being left to fall.
	if (pev->targetname != 0)
	{
		pev->effects |= EF_NODRAW;
		// The client's engine table has no drop to the floor.
		if (g_engfuncs.pfnDropToFloor != nullptr)
			g_engfuncs.pfnDropToFloor(edict());
	}
	else
	{
		m_pfnThink = static_cast<void (CBaseEntity::*)()>(&CBasePlayerItem::FallThink);
		// The first FallThink is scheduled 0.1 seconds ahead.
		pev->nextthink = 0.1f;
	}
}

void CC4::KeyValue(KeyValueData *pkvd)
{
	// Keys are marked handled up front, and only an unknown key resets the mark to 0.
	pkvd->fHandled = 1;
	if (strcmp(pkvd->szKeyName, "detonatedelay") == 0)
		pev->speed = static_cast<float>(atof(pkvd->szValue));
	else if (strcmp(pkvd->szKeyName, "detonatetarget") == 0)
		AllocString(&pev->noise1, pkvd->szValue);
	else if (strcmp(pkvd->szKeyName, "defusetarget") == 0)
		AllocString(&pev->target, pkvd->szValue);
	else
		pkvd->fHandled = 0;
}

void CC4::Use(CBaseEntity *pActivator, CBaseEntity *pCaller, USE_TYPE useType, float value)
{
	if (m_pPlayer == nullptr)
		UTIL_PlayerByIndex(1);
}

int CC4::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CC4::Deploy()
{
	pev->body = 0;
	m_bStartedArming = false;
	m_fArmedTime = 0;
	if (m_pPlayer->HasShield())
	{
		m_bHasShield = true;
		// The shield state is remembered in m_bHasShield so that Holster can undo the game state.
		m_pPlayer->pev->gamestate = 1;
	}
	return DeployShape(this, kShape, C4_DRAW);
}

void CC4::Holster(int skiplocal)
{
	m_pPlayer->m_flNextAttack = 0.5f;
	m_bStartedArming = false;
	// With no C4 left, the bit for the C4 is removed from the player's weapons.
	if (PrimaryReserve() == 0)
		m_pPlayer->pev->weapons &= ~(1 << WEAPON_C4);
	if (m_bHasShield)
	{
		m_pPlayer->pev->gamestate = 0;
		m_bHasShield = false;
	}
}

void CC4::PrimaryAttack()
{
	int &reserve = PrimaryReserve();
	if (reserve < 1)
		return;
	const bool onGround = (m_pPlayer->pev->flags & FL_ONGROUND) != 0;
	// Planting needs both the planting signal and ground contact; either one missing refuses or
	// cancels.
	const bool refused = !(m_pPlayer->m_signals.m_flState & SIGNAL_PLANTING) || !onGround;
	const float now = gpGlobals->time;

	if (!m_bStartedArming)
	{
		if (refused)
		{
			m_flNextPrimaryAttack = GetNextAttackDelay(1.0f);
			return;
		}
		// Arming: never on the client, which never raises the planting signal.
		m_bStartedArming = true;
		m_bBombPlacedAnimation = false;
		// For example, arming that starts at time 10 finishes at 13, and the drop animation plays
		// from 12.25.
		m_fArmedTime = now + 3.0f;
		SendWeaponAnim(C4_ARM, UseDecrement());
	}
	else if (refused)
	{
		m_bStartedArming = false;
		m_flNextPrimaryAttack = GetNextAttackDelay(1.5f);
		m_pPlayer->ResetMaxSpeed();
		// After the drop animation the cancel shows the draw; before it, the plain idle.
		SendWeaponAnim(m_bBombPlacedAnimation ? C4_DRAW : C4_IDLE1, UseDecrement());
		return;
	}
	else if (now >= m_fArmedTime)
	{
		m_bStartedArming = false;
		m_fArmedTime = 0;
		m_pPlayer->Radio("BOMBPL", nullptr, 100, false);
		m_pPlayer->m_bHasC4 = false;
		m_pPlayer->pev->body = 0;
		m_pPlayer->ResetMaxSpeed();
		reserve = StepDown(reserve);
		// Once the last bomb is planted, the weapon retires immediately and skips the rescheduling
		// below.
		if (reserve <= 0)
		{
			RetireWeapon();
			return;
		}
	}
	else if (now >= m_fArmedTime - 0.75f && !m_bBombPlacedAnimation)
	{
		m_bBombPlacedAnimation = true;
		SendWeaponAnim(C4_DROP, UseDecrement());
	}
	// Starting, continuing and finishing an arming all reach this point, so the next step comes
	// 0.3 seconds later and the idle waits 10 to 15 seconds.
	m_flNextPrimaryAttack = GetNextAttackDelay(0.3f);
	m_flTimeWeaponIdle = g_engfuncs.pfnRandomFloat(10, 15);
}

void CC4::WeaponIdle()
{
	// An idle that arrives during arming cancels it with the same 1-second delay as a refused
	// start.
	if (m_bStartedArming)
	{
		m_bStartedArming = false;
		m_pPlayer->ResetMaxSpeed();
		m_flNextPrimaryAttack = GetNextAttackDelay(1.0f);
		SendWeaponAnim(m_bBombPlacedAnimation ? C4_DRAW : C4_IDLE1, UseDecrement());
	}
	if (m_flTimeWeaponIdle > 0)
		return;
	// With no C4 left, the weapon retires instead of playing an idle.
	if (PrimaryReserve() < 1)
	{
		RetireWeapon();
		return;
	}
	SendWeaponAnim(C4_DRAW, UseDecrement());
	SendWeaponAnim(C4_IDLE1, UseDecrement());
}
