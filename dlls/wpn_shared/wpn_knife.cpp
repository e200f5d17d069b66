#include "dlls/record_numbers.h"
#include "dlls/wpn_shared/knife.h"
#include "dlls/wpn_shared/weapon_shape.h"

namespace {

// The knife's flags and spawn ammunition are not its row's: GetItemInfo and Spawn leave
// them alone.
const WeaponShape kShape = {WEAPON_KNIFE, nullptr, 2, 1, nullptr, -1, -1, 0, 0, 0, "models/v_knife.mdl", "models/p_knife.mdl",
	"knife", "models/shield/v_shield_knife.mdl", "models/shield/p_shield_knife.mdl", "shieldknife"};

// What a hit does: damage of a blade (a bullet's kind that never tears the body apart),
// and how far it is heard, at a body and afterwards.
constexpr int kBladeDamageBits = 4098;
constexpr float kSlashDamage = 15.0f;
constexpr float kRestedSlashDamage = 20.0f;
constexpr float kStabDamage = 65.0f;
constexpr float kBackStabDamage = 3.0f * kStabDamage;
constexpr int kBodyHitVolume = 128;
constexpr int kHitVolume = 51;

// Where an attack reaches: the gun position and the point `reach` units ahead.
TraceResult TraceReach(CBasePlayer *player, float reach)
{
	UTIL_MakeVectors(Vector(player->pev->v_angle));
	const Vector source = player->GetGunPosition();
	const Vector end = source + Vector(gpGlobals->v_forward) * reach;
	TraceResult trace;
	UTIL_TraceLine(source, end, 0, player->edict(), &trace);
	return trace;
}

// The entity a hit strikes: the trace's, or the world's when the trace names none; none
// when neither is there, and then the blow falls on nothing.
CBaseEntity *StruckEntity(const TraceResult &hit)
{
	if (hit.pHit != nullptr)
		return CBaseEntity::Instance(hit.pHit);
	return g_engfuncs.pfnPEntityOfEntIndex != nullptr ? CBaseEntity::Instance(g_engfuncs.pfnPEntityOfEntIndex(0)) : nullptr;
}

// A player struck from behind: it faces (the level part of its angles' forward axis) much
// the way the blow goes (the attacker's forward axis made level and of unit length).
bool InTheBack(CBaseEntity *struck, const Vector &forward)
{
	if (!struck->IsPlayer())
		return false;
	const Vector blow(forward.x, forward.y, 0.0f);
	const float length = blow.Length();
	if (!(length > 0.0f))
		return false;
	UTIL_MakeVectors(Vector(struck->pev->angles));
	const Vector facing(gpGlobals->v_forward[0], gpGlobals->v_forward[1], 0.0f);
	return DotProduct(facing, blow / length) > 0.8f;
}

}  // namespace

void CKnife::Spawn()
{
	Precache();
	m_iWeaponState &= ~WPNSTATE_SHIELD_DRAWN;
	m_iId = WEAPON_KNIFE;
	m_iClip = -1;
}

void CKnife::Precache() { m_usKnife = g_engfuncs.pfnPrecacheEvent(1, "events/knife.sc"); }

int CKnife::GetItemInfo(ItemInfo *p)
{
	p->pszName = STRING(pev->classname);
	p->pszAmmo1 = nullptr;
	p->iMaxAmmo1 = -1;
	p->pszAmmo2 = nullptr;
	p->iMaxAmmo2 = -1;
	p->iMaxClip = -1;
	p->iSlot = kShape.slot;
	p->iPosition = kShape.position;
	p->iId = WEAPON_KNIFE;
	p->iWeight = 0;
	return 1;
}

BOOL CKnife::Deploy()
{
	m_iSwing = 0;
	return DeployShapeWithShield(this, kShape, KNIFE_DRAW, KNIFE_SHIELD_DRAW);
}

void CKnife::Holster(int skiplocal) { m_pPlayer->m_flNextAttack = 0.5f; }

void CKnife::PrimaryAttack() { Swing(1); }

void CKnife::SecondaryAttack()
{
	if (!ShieldSecondaryFire(KNIFE_SHIELD_UP, KNIFE_SHIELD_DOWN))
	{
		Stab(1);
		pev->nextthink = 0.35f;
	}
}

int CKnife::Swing(int fFirst)
{
	const TraceResult trace = TraceReach(m_pPlayer, 48.0f);
	const bool hit = trace.flFraction < 1.0f;
	if (!hit && !fFirst)
		return 0;
	// A slash after a pause cuts deeper: the knife has been ready for more than 0.4 s.
	const bool rested = m_flNextPrimaryAttack + 0.4f < 0.0f;
	if (m_pPlayer->HasShield())
	{
		SendWeaponAnim(KNIFE_SHIELD_ATTACKHIT, UseDecrement());
		m_flNextPrimaryAttack = GetNextAttackDelay(1.0f);
		m_flNextSecondaryAttack = 1.2f;
	}
	else
	{
		// The slash count comes from the records; it wraps and keeps alternating.
		const int previous = m_iSwing;
		m_iSwing = StepUpWrapping(m_iSwing);
		SendWeaponAnim((previous & 1) ? KNIFE_MIDATTACK2HIT : KNIFE_MIDATTACK1HIT, UseDecrement());
		m_flNextPrimaryAttack = GetNextAttackDelay(hit ? 0.4f : 0.35f);
		m_flNextSecondaryAttack = 0.5f;
	}
	m_flTimeWeaponIdle = 2.0f;
	if (hit)
	{
		const float damage = rested ? kRestedSlashDamage : kSlashDamage;
		return Strike(trace, damage, damage);
	}
	g_engfuncs.pfnRandomLong(0, 1);
	return 0;
}

int CKnife::Stab(int fFirst)
{
	const TraceResult trace = TraceReach(m_pPlayer, 32.0f);
	if (trace.flFraction < 1.0f)
	{
		SendWeaponAnim(KNIFE_STABHIT, UseDecrement());
		m_flNextPrimaryAttack = GetNextAttackDelay(1.1f);
		m_flNextSecondaryAttack = 1.1f;
		return Strike(trace, kStabDamage, kBackStabDamage);
	}
	if (!fFirst)
		return 0;
	SendWeaponAnim(KNIFE_STABMISS, UseDecrement());
	m_flNextPrimaryAttack = GetNextAttackDelay(1.0f);
	m_flNextSecondaryAttack = 1.0f;
	g_engfuncs.pfnRandomLong(0, 1);
	return 0;
}

int CKnife::Strike(const TraceResult &hit, float damage, float backDamage)
{
	// The blow goes the way the attacker looks (the trace's axes).
	const Vector forward(gpGlobals->v_forward);
	CBaseEntity *const struck = StruckEntity(hit);
	bool creature = false;
	if (struck != nullptr)
	{
		TraceResult trace = hit;
		struck->TraceAttack(m_pPlayer->pev, InTheBack(struck, forward) ? backDamage : damage, forward, &trace, kBladeDamageBits);
		creature = struck->Classify() != 0;
	}
	if (creature)
	{
		m_pPlayer->m_iWeaponVolume = kBodyHitVolume;
		if (!struck->IsAlive())
			return 1;
	}
	else
	{
		// The blade on a surface: which of its sounds, and its pitch, which the server plays.
		g_engfuncs.pfnRandomLong(0, 1);
		g_engfuncs.pfnRandomLong(0, 3);
	}
	m_pPlayer->m_iWeaponVolume = kHitVolume;
	m_trHit = hit;
	m_pfnThink = static_cast<void (CBaseEntity::*)()>(&CKnife::Smack);
	pev->nextthink = 0.2f;
	ResetPlayerShieldAnim();
	return 1;
}

void CKnife::WeaponAnimation(int iAnimation)
{
	float zero[3] = {0.0f, 0.0f, 0.0f};
	g_engfuncs.pfnPlaybackEvent(1, m_pPlayer->edict(), m_usKnife, 0.0f, zero, zero, 0.0f, 0.0f, iAnimation, 2, 3, 4);
}

bool CKnife::ShieldSecondaryFire(int iUpAnim, int iDownAnim)
{
	if (!m_pPlayer->HasShield())
		return false;
	ToggleShield(iUpAnim, iDownAnim, "shieldknife");
	m_pPlayer->ResetMaxSpeed();
	m_flNextPrimaryAttack = GetNextAttackDelay(0.4f);
	m_flNextSecondaryAttack = 0.4f;
	m_flTimeWeaponIdle = 0.6f;
	return true;
}

void CKnife::WeaponIdle()
{
	ResetEmptySound();
	m_pPlayer->GetAutoaimVector(0.1736482f);
	if (m_flTimeWeaponIdle > 0 || m_pPlayer->m_bShieldDrawn)
		return;
	m_flTimeWeaponIdle = 20.0f;
	SendWeaponAnim(KNIFE_IDLE, UseDecrement());
}

void FindHullIntersection(const Vector &vecSrc, TraceResult &tr, const float *mins, const float *maxs, edict_t *pEntity)
{
	const Vector end = vecSrc + (Vector(tr.vecEndPos) - vecSrc) * 2.0f;
	TraceResult trace;
	UTIL_TraceLine(vecSrc, end, 0, pEntity, &trace);
	if (trace.flFraction < 1.0f)
	{
		tr = trace;
		return;
	}
	float nearest = 1000000.0f;
	const float *const bounds[2] = {mins, maxs};
	for (int i = 0; i < 2; ++i)
	{
		for (int j = 0; j < 2; ++j)
		{
			for (int k = 0; k < 2; ++k)
			{
				const Vector corner(end.x + bounds[i][0], end.y + bounds[j][1], end.z + bounds[k][2]);
				UTIL_TraceLine(vecSrc, corner, 0, pEntity, &trace);
				if (trace.flFraction >= 1.0f)
					continue;
				const float distance = (Vector(trace.vecEndPos) - vecSrc).Length();
				if (distance < nearest)
				{
					tr = trace;
					nearest = distance;
				}
			}
		}
	}
}
