// The damage side of the health element: the blinking tiles of the damage kinds and the
// pain arrows that point where the damage came from.
#include <cmath>

#include "cl_dll/cl_dll.h"
#include "cl_dll/cl_util.h"
#include "cl_dll/health/hud_health.h"
#include "cl_dll/hud.h"
#include "public/float_to_int.h"

namespace {

// The shift is done unsigned so that Bit(31) is defined. The cast back gives the top bit as a
// negative int.
constexpr int Bit(int n)
{
	return static_cast<int>(1u << n);
}

float Dot(const vec3_t a, const vec3_t b)
{
	return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Raises a pain strength to value, never lowers it.
void Raise(float &strength, float value)
{
	if (value > strength)
		strength = value;
}

}  // namespace

// Tile i lights when any of its bits is set in the damage word; two entries own two bits each. The
// order must follow the sprites after "dmg_bio", because tile i is drawn with sprite m_HUD_dmg_bio
// + i.
const int giDmgFlags[NUM_DMG_TYPES] = {
	Bit(17),
	Bit(20),
	Bit(22) | Bit(4),
	Bit(14),
	Bit(21) | Bit(3),
	Bit(16),
	Bit(18),
	Bit(8),
	Bit(30),
	Bit(23),
	Bit(9),
	Bit(31),
};

// A kind already showing only has its expiry moved to 2 s ahead. A new kind takes the bottom slot,
// and every placed tile (any y other than 0) moves up one tile height. Example: on a 480-high
// screen with 32-high tiles, the new tile sits at 416 and one already at 416 moves to 384. Bits
// join m_bitsDamage only after the loop, so two new kinds in one message both count as new.
void CHudHealth::UpdateTiles(float flTime, int bits)
{
	for (int i = 0; i < NUM_DMG_TYPES; ++i)
	{
		DAMAGE_IMAGE &tile = m_dmg[i];
		if (!(giDmgFlags[i] & bits))
			continue;
		if (giDmgFlags[i] & m_bitsDamage)
		{
			tile.fExpire = flTime + 2.0f;
			if (tile.fBaseline == 0.0f)
				tile.fBaseline = flTime;
			continue;
		}
		// A new kind goes at the bottom and lifts the others.
		tile.x = giDmgWidth / 8;
		tile.y = gHUD.m_scrinfo.iHeight - 2 * giDmgHeight;
		tile.fExpire = flTime + 2.0f;
		for (int j = 0; j < NUM_DMG_TYPES; ++j)
		{
			if (j != i && m_dmg[j].y != 0)
				m_dmg[j].y -= giDmgHeight;
		}
	}
	m_bitsDamage |= bits;
}

void CHudHealth::DrawDamage(float flTime)
{
	if (!m_bitsDamage)
		return;

	// The blink brightness runs from 0 to 256 and repeats every π/2 s, about 1.57 s.
	const int a = static_cast<int>(std::fabs(std::sin(flTime * 2.0f)) * 256.0f);
	const HudColor color = HUD_ScaledColor(a);

	// Without "dmg_bio" there are no tiles: the sprites from index 0 on are other pictures.
	if (m_HUD_dmg_bio > 0)
	{
		for (int i = 0; i < NUM_DMG_TYPES; ++i)
		{
			if (!(m_bitsDamage & giDmgFlags[i]))
				continue;
			const int index = m_HUD_dmg_bio + i;
			gEngfuncs.pfnSPR_Set(gHUD.GetSprite(index), color.r, color.g, color.b);
			gEngfuncs.pfnSPR_DrawAdditive(0, m_dmg[i].x, m_dmg[i].y, &gHUD.GetSpriteRect(index));
		}
	}

	for (int i = 0; i < NUM_DMG_TYPES; ++i)
	{
		DAMAGE_IMAGE &tile = m_dmg[i];
		if (!(m_bitsDamage & giDmgFlags[i]))
			continue;
		// An expiry more than 2 s ahead is pulled back to 2 s.
		if (tile.fExpire > flTime + 2.0f)
			tile.fExpire = flTime + 2.0f;
		// A tile goes only in the dark phase of its blink.
		if (flTime < tile.fExpire || a >= 40)
			continue;
		// Placed tiles above the removed one (smaller y) drop by one tile height to close the gap.
		const int removedY = tile.y;
		tile.fExpire = 0.0f;
		tile.x = 0;
		tile.y = 0;
		for (DAMAGE_IMAGE &other : m_dmg)
		{
			if (other.y > 0 && other.y < removedY)
				other.y += giDmgHeight;
		}
		m_bitsDamage &= ~giDmgFlags[i];
	}
}

void CHudHealth::CalcDamageDirection(const vec3_t from)
{
	// A zero source position clears every arrow.
	if (from[0] == 0.0f && from[1] == 0.0f && from[2] == 0.0f)
	{
		for (float &attack : m_fAttack)
			attack = 0.0f;
		return;
	}

	vec3_t dir;
	for (int i = 0; i < 3; ++i)
		dir[i] = from[i] - gHUD.m_vecOrigin[i];
	const float lengthSquared = Dot(dir, dir);
	const float length = std::sqrt(lengthSquared);
	// Damage from within 50 units lights all four arrows at full strength.
	if (length <= 50.0f)
	{
		for (float &attack : m_fAttack)
			attack = 1.0f;
		return;
	}
	const float scale = rsqrt(lengthSquared);
	for (float &v : dir)
		v *= scale;

	vec3_t forward = {}, right = {}, up = {};
	// Without AngleVectors the axes stay zero, so neither dot product passes ±0.4 and no arrow
	// rises.
	if (gEngfuncs.pfnAngleVectors)
		gEngfuncs.pfnAngleVectors(gHUD.m_vecAngles, forward, right, up);

	const float front = Dot(dir, forward);
	// Example: a hit straight ahead gives front 1.0. One from 45° to the front right gives about
	// 0.707 on both front and right. Dot products between -0.4 and 0.4 raise nothing.
	if (front > 0.4f)
		Raise(m_fAttack[ATK_FRONT], front);
	if (front < -0.4f)
		Raise(m_fAttack[ATK_REAR], -front);

	const float side = Dot(dir, right);
	if (side > 0.4f)
		Raise(m_fAttack[ATK_RIGHT], side);
	if (side < -0.4f)
		Raise(m_fAttack[ATK_LEFT], -side);
}

void CHudHealth::DrawPain()
{
	if (m_fAttack[ATK_FRONT] == 0.0f && m_fAttack[ATK_RIGHT] == 0.0f && m_fAttack[ATK_REAR] == 0.0f &&
		m_fAttack[ATK_LEFT] == 0.0f)
		return;

	// Arrows lose 2 per second of frame time. An arrow at 1.0 reaches the 0.4 cutoff after about
	// 0.3 s and is then cleared.
	const float fade = static_cast<float>(gHUD.m_flTimeDelta * 2.0);
	for (int i = 0; i < ATK_COUNT; ++i)
	{
		float &strength = m_fAttack[i];
		if (strength <= 0.4f)
		{
			strength = 0.0f;
			continue;
		}
		// The shade never goes below 127 (0.5 × 255).
		const int shade = static_cast<int>((strength > 0.5f ? strength : 0.5f) * 255.0f);
		gEngfuncs.pfnSPR_Set(m_hSprite, shade, shade, shade);
		// Arrow i is drawn with sprite frame i, so the ATK_ order must match the pain sprite's
		// frames.
		gEngfuncs.pfnSPR_DrawAdditive(i, Q_TruncateToInt(m_vAttackPos[i][0]), Q_TruncateToInt(m_vAttackPos[i][1]),
			nullptr);
		strength -= fade;
		if (strength < 0.0f)
			strength = 0.0f;
	}
}
