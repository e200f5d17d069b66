/*
 * Defines the out-of-line parts of the entity classes. These are a handle checked against the
 * edict's serial number, the mapping from an edict to its owning object, and the default think,
 * touch, use and blocked dispatch through member pointers. The file also computes the spread of
 * one shot. EHANDLE::Set records the serial number at the time of setting, and Get compares
 * against it on every read.
 */
#include "dlls/cbase.h"

#include "dlls/shared_random.h"

const Vector g_vecZero(0.0f, 0.0f, 0.0f);

edict_t *EHANDLE::Get() const
{
	// Returns null when the handle is unset or the slot's serial has changed since Set, so a
	// reused edict never comes back as the old entity.
	if (m_pent != nullptr && m_pent->serialnumber == m_serialnumber)
		return m_pent;
	return nullptr;
}

edict_t *EHANDLE::Set(edict_t *edict)
{
	m_pent = edict;
	m_serialnumber = edict != nullptr ? edict->serialnumber : 0;
	return edict;
}

EHANDLE &EHANDLE::operator=(CBaseEntity *entity)
{
	Set(entity != nullptr ? entity->edict() : nullptr);
	return *this;
}

EHANDLE::operator CBaseEntity *() const { return CBaseEntity::Instance(Get()); }

CBaseEntity *CBaseEntity::Instance(edict_t *pent)
{
	// The edict's private data is taken to be its owning CBaseEntity. A null edict gives null.
	return pent != nullptr ? static_cast<CBaseEntity *>(pent->pvPrivateData) : nullptr;
}

// Dying only hides the entity.
void CBaseEntity::Killed(entvars_t *pevAttacker, int iGib) { pev->effects |= EF_NODRAW; }

BOOL CBaseEntity::HasTarget(string_t targetname) { return targetname == pev->targetname; }

// Each handler calls its member pointer only when one is set; an unset pointer does nothing.
void CBaseEntity::Think()
{
	if (m_pfnThink)
		(this->*m_pfnThink)();
}

void CBaseEntity::Touch(CBaseEntity *pOther)
{
	if (m_pfnTouch)
		(this->*m_pfnTouch)(pOther);
}

void CBaseEntity::Use(CBaseEntity *pActivator, CBaseEntity *pCaller, USE_TYPE useType, float value)
{
	if (m_pfnUse)
		(this->*m_pfnUse)(pActivator, pCaller, useType, value);
}

void CBaseEntity::Blocked(CBaseEntity *pOther)
{
	if (m_pfnBlocked)
		(this->*m_pfnBlocked)(pOther);
}

// The light level comes from an engine entry the client leaves empty.
int CBaseEntity::Illumination() { return 0; }

// With an attacker, x and y each sum two shared draws at seeds shared_rand to shared_rand+3, so
// each lies in -1..1. Without an attacker, engine draws repeat until (x, y) falls inside the unit
// circle.
Vector CBaseEntity::FireBullets3(Vector vecSrc, Vector vecDirShooting, float vecSpread, float flDistance, int iPenetration,
	int iBulletType, int iDamage, float flRangeModifier, entvars_t *pevAttacker, bool bPistol, int shared_rand)
{
	float x, y;
	if (pevAttacker != nullptr)
	{
		// The seed is counted on in unsigned arithmetic, as the generator does.
		const unsigned int seed = static_cast<unsigned int>(shared_rand);
		x = UTIL_SharedRandomFloat(seed, -0.5f, 0.5f) + UTIL_SharedRandomFloat(seed + 1, -0.5f, 0.5f);
		y = UTIL_SharedRandomFloat(seed + 2, -0.5f, 0.5f) + UTIL_SharedRandomFloat(seed + 3, -0.5f, 0.5f);
	}
	else
	{
		do
		{
			x = g_engfuncs.pfnRandomFloat(-0.5f, 0.5f) + g_engfuncs.pfnRandomFloat(-0.5f, 0.5f);
			y = g_engfuncs.pfnRandomFloat(-0.5f, 0.5f) + g_engfuncs.pfnRandomFloat(-0.5f, 0.5f);
		} while (x * x + y * y > 1.0f);
	}
	// Both offsets are scaled by vecSpread. For example, x = 0.3 and y = -0.2 with a spread of
	// 0.05 give (0.015, -0.01, 0).
	return Vector(x * vecSpread, y * vecSpread, 0.0f);
}
