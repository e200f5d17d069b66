/*
 * Client-side bullet effects. EV_KOVA_FireBullets aims each shot within the spread and traces it
 * through surfaces up to a penetration count. At each hit, EV_KOVA_PlayTextureSound finds a
 * material letter and plays its sound. EV_KOVA_DecalGunshot then leaves ricochets, a decal, sparks
 * and a wall puff, using EV_KOVA_DamageDecal's name via EV_KOVA_GunshotDecalTrace. Player
 * prediction states are pushed and popped around each shot's traces. The material letter selects
 * power loss, colour and sparks from EV_BulletMaterial.
 */
#include "cl_dll/events/ev_bullets.h"

#include <cstdio>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/events/ev_common.h"
#include "cl_dll/events/ev_materials.h"
#include "cl_dll/hud.h"
#include "pm_shared/pm_shared.h"

namespace {

// Engine values, compared with physent fields or passed to the event API.
constexpr int kPointHull = 2;
constexpr int kSolidBrush = 4;
constexpr int kMovePushStep = 13;
constexpr int kSoundChannelStatic = 6;
// Texture names as the engine gives them, and the part the material list is keyed by.
constexpr size_t kTextureNameMax = 63;
// Material keys are at most 16 characters plus the terminator.
constexpr size_t kMaterialNameMax = 16;

// A cvar that does not exist counts as on.
bool CvarOn(const cvar_t *var) { return var == nullptr || var->value != 0.0f; }

// A point-hull trace with flags 0 that ignores no entity; the record starts zeroed.
pmtrace_t TraceSegment(float *start, float *end)
{
	pmtrace_t trace{};
	gEngfuncs.pEventAPI->EV_SetTraceHull(kPointHull);
	gEngfuncs.pEventAPI->EV_PlayerTrace(start, end, 0, -1, &trace);
	return trace;
}

bool InSolid(const Vector &point)
{
	float p[3];
	point.CopyToArray(p);
	return gEngfuncs.PM_PointContents(p, nullptr) == CONT_SOLID;
}

// At most size - 1 characters of text, always terminated.
void CopyBounded(char *out, size_t size, const char *text)
{
	size_t n = 0;
	// For example, size 4 and "abcdef" give "abc". size must be at least 1.
	for (; n + 1 < size && text[n] != '\0'; ++n)
		out[n] = text[n];
	out[n] = '\0';
}

// The letter of a world texture: a bounded copy of the engine's name, its one- or
// two-character prefix skipped (never past its end), looked up in the movement code's
// material list.
char WorldTextureType(const char *engineName, bool &isSky)
{
	char name[kTextureNameMax + 1];
	CopyBounded(name, sizeof(name), engineName);
	const char *rest = name;
	// "sky" sets isSky, but its full name is still looked up.
	if (std::strcmp(name, "sky") == 0)
	{
		isSky = true;
	}
	else if (name[0] == '{' || name[0] == '~' || name[0] == ' ' || name[0] == '!')
	{
		rest = name + 1;
	}
	else if (name[0] == '+' || name[0] == '-')
	{
		// For example, "+0abc" gives "abc", and a lone "+" gives the empty string.
		rest = name[1] != '\0' ? name + 2 : name + 1;
	}
	char key[kMaterialNameMax + 1];
	// Long names are cut to 16 characters before the lookup.
	CopyBounded(key, sizeof(key), rest);
	return PM_FindTextureType(key);
}

}  // namespace

// Power and penetration distance per bullet type; any other type gets 0 for both.
void EV_DescribeBulletTypeParameters(int bulletType, int &power, float &distance)
{
	switch (bulletType)
	{
	case BULLET_PLAYER_9MM: power = 21, distance = 800; break;
	case BULLET_PLAYER_45ACP: power = 15, distance = 500; break;
	case BULLET_PLAYER_338MAG: power = 45, distance = 8000; break;
	case BULLET_PLAYER_762MM: power = 39, distance = 5000; break;
	case BULLET_PLAYER_556MM: power = 35, distance = 4000; break;
	case BULLET_PLAYER_50AE: power = 30, distance = 1000; break;
	case BULLET_PLAYER_57MM: power = 30, distance = 2000; break;
	case BULLET_PLAYER_357SIG: power = 25, distance = 800; break;
	default: power = 0, distance = 0; break;
	}
}

char EV_KOVA_PlayTextureSound(int idx, pmtrace_t *trace, float *source, float *end, int bulletType, bool &isSky)
{
	isSky = false;
	char textureType = 0;
	// Players give 'F' and the world gives its texture's letter. Other entities keep 0, whatever
	// material EV_BulletMaterial gives for that.
	const int entity = gEngfuncs.pEventAPI->EV_IndexFromTrace(trace);
	if (EV_IsPlayer(entity))
	{
		textureType = 'F';
	}
	else if (entity == 0)
	{
		if (const char *name = gEngfuncs.pEventAPI->EV_TraceTexture(trace->ent, source, end))
			textureType = WorldTextureType(name, isSky);
	}

	const BulletMaterial &material = EV_BulletMaterial(textureType);
	// Pitch falls between 96 and 111. The sound index falls between 0 and soundCount - 1.
	const int pitch = 96 + gEngfuncs.pfnRandomLong(0, 15);
	const char *sound = material.sounds[gEngfuncs.pfnRandomLong(0, material.soundCount - 1)];
	gEngfuncs.pEventAPI->EV_PlaySound(0, trace->endpos, kSoundChannelStatic, sound, material.volume,
		material.attenuation, 0, pitch);
	return textureType;
}

const char *EV_KOVA_DamageDecal(physent_t *pe)
{
	// One static buffer, so each call overwrites the name the previous call returned.
	static char decalName[32];
	// Breakable class 1 gets "{break" 1 to 3, a non-normal render mode gets "{bproof1", and
	// anything else gets "{shot" 1 to 5.
	if (pe->classnumber == 1)
		std::snprintf(decalName, sizeof(decalName), "{break%i", gEngfuncs.pfnRandomLong(1, 3));
	else if (pe->rendermode != kRenderNormal)
		std::snprintf(decalName, sizeof(decalName), "{bproof1");
	else
		std::snprintf(decalName, sizeof(decalName), "{shot%i", gEngfuncs.pfnRandomLong(1, 5));
	return decalName;
}

void EV_KOVA_GunshotDecalTrace(pmtrace_t *trace, const char *decalName, char textureType)
{
	gEngfuncs.pEfxAPI->R_BulletImpactParticles(trace->endpos);

	const int r = gEngfuncs.pfnRandomLong(0, 32767);
	// True for 16383 of the 32768 values, about half of all shots. Metal letters 'V' and 'M' pick
	// a metal sound by parity; others take one of six by r % 6.
	if (r <= 16382)
	{
		static const char *const kRicochets[] = {"weapons/ric1.wav", "weapons/ric2.wav", "weapons/ric3.wav",
			"weapons/ric4.wav", "weapons/ric5.wav", "weapons/ric_conc-1.wav"};
		const char *sound = textureType == 'V' || textureType == 'M'
			? (r % 2 == 0 ? "weapons/ric_metal-1.wav" : "weapons/ric_metal-2.wav")
			: kRicochets[r % 6];
		gEngfuncs.pEventAPI->EV_PlaySound(-1, trace->endpos, 0, sound, 1.0f, 0.8f, 0, 100);
	}

	physent_t *pe = gEngfuncs.pEventAPI->EV_GetPhysent(trace->ent);
	// A decal needs a non-empty name, a physent that is a brush or uses push-step movement, and a
	// non-zero r_decals.
	if (decalName == nullptr || decalName[0] == '\0' || pe == nullptr)
		return;
	if (pe->solid != kSolidBrush && pe->movetype != kMovePushStep)
		return;
	if (gEngfuncs.pfnGetCvarFloat("r_decals") == 0.0f)
		return;
	char name[32];
	std::snprintf(name, sizeof(name), "%s", decalName);
	efx_api_t *efx = gEngfuncs.pEfxAPI;
	efx->R_DecalShoot(efx->Draw_DecalIndex(efx->Draw_DecalIndexFromName(name)),
		gEngfuncs.pEventAPI->EV_IndexFromTrace(trace), 0, trace->endpos, 0);
}

void EV_KOVA_DecalGunshot(pmtrace_t *trace, int bulletType, float scale, int r, int g, int b, bool wallPuff,
	bool sparks, char textureType, bool isSky)
{
	// Nothing was hit: nothing to mark.
	if (isSky || trace->fraction >= 1.0f)
		return;
	physent_t *pe = gEngfuncs.pEventAPI->EV_GetPhysent(trace->ent);
	if (pe == nullptr || pe->solid != kSolidBrush)
		return;
	EV_KOVA_GunshotDecalTrace(trace, EV_KOVA_DamageDecal(pe), textureType);

	const float *normal = trace->plane.normal;
	if (CvarOn(gHUD.cl_weapon_sparks) && sparks)
	{
		const float r1 = gEngfuncs.pfnRandomFloat(4, 12);
		const float r2 = gEngfuncs.pfnRandomFloat(4, 12);
		const float r3 = gEngfuncs.pfnRandomFloat(4, 12);
		// Each axis is the squared normal component times a random 4 to 12, so signs are lost. For
		// example, normal (0,0,-1) gives (0,0,r3).
		float direction[3] = {normal[0] * normal[0] * r1, normal[1] * normal[1] * r2, normal[2] * normal[2] * r3};
		const int count = gEngfuncs.pfnRandomLong(5, 7);
		gEngfuncs.pEfxAPI->R_StreakSplash(trace->endpos, direction, 4, count, direction[2], -75, 75);
	}
	if (CvarOn(gHUD.cl_weapon_wallpuff) && wallPuff)
	{
		float n[3] = {normal[0], normal[1], normal[2]};
		float still[3] = {0.0f, 0.0f, 0.0f};
		// The puff starts at the impact along the surface normal at speed 25 and scale 0.5,
		// coloured by the material, with no inherited velocity.
		EV_BMKClient_CreateSmoke(SMOKE_WALLPUFF, trace->endpos, n, 25, 0.5f, r, g, b, true, still, 35,
			TEFLAG_HIT_ALL);
	}
}

void EV_KOVA_FireBullets(int idx, float *forward, float *right, float *up, int shots, float *source,
	float *direction, float *spread, float distance, int bulletType, int penetration)
{
	const Vector vecForward(forward), vecRight(right), vecUp(up), vecDir(direction), vecSource(source);
	for (int shot = 0; shot < shots; ++shot)
	{
		Vector aim;
		if (bulletType == BULLET_PLAYER_BUCKSHOT)
		{
			float x, y;
			// Each axis sums two uniform draws from -0.5 to 0.5, and pairs outside the unit disk
			// are drawn again. This clusters pellets near the centre.
			do
			{
				x = gEngfuncs.pfnRandomFloat(-0.5f, 0.5f) + gEngfuncs.pfnRandomFloat(-0.5f, 0.5f);
				y = gEngfuncs.pfnRandomFloat(-0.5f, 0.5f) + gEngfuncs.pfnRandomFloat(-0.5f, 0.5f);
			} while (x * x + y * y > 1.0f);
			aim = vecDir + x * spread[0] * vecRight + y * spread[1] * vecUp;
		}
		else
		{
			// Other bullet types add the spread offsets unscaled, so every shot of the call takes
			// the same line.
			aim = vecDir + spread[0] * vecRight + spread[1] * vecUp;
		}

		Vector start = vecSource;
		float reach = distance;
		Vector end = start + reach * aim;

		gEngfuncs.pEventAPI->EV_SetUpPlayerPrediction(0, 1);
		gEngfuncs.pEventAPI->EV_PushPMStates();
		// The shooter's index is passed to EV_SetSolidPlayers as idx - 1.
		gEngfuncs.pEventAPI->EV_SetSolidPlayers(idx - 1);

		// count holds the hits left. penetration is never changed in the loop, so 0 disables
		// tracing.
		int count = penetration;
		int power = 0;
		float penetrationDistance = 0.0f;
		EV_DescribeBulletTypeParameters(bulletType, power, penetrationDistance);
		while (penetration != 0 && !InSolid(start))
		{
			float s[3], e[3];
			start.CopyToArray(s);
			end.CopyToArray(e);
			pmtrace_t trace = TraceSegment(s, e);
			const float current = reach * trace.fraction;
			// A bullet that reaches nothing ends in the open: no hole, sound or puff in mid-air.
			if (current == 0.0f || trace.fraction >= 1.0f)
				break;
			// A hit beyond the type's penetration distance is the last one. For example, a 9mm hit
			// at 900 units against 800 still gets its effects, then the loop stops.
			count = current > penetrationDistance ? 0 : count - 1;

			bool isSky = false;
			const char textureType = EV_KOVA_PlayTextureSound(idx, &trace, s, e, bulletType, isSky);
			const BulletMaterial &material = EV_BulletMaterial(textureType);
			// Truncated after each material. For example, power 21 with factor 0.5 becomes 10.
			power = static_cast<int>(power * material.powerFactor);
			EV_KOVA_DecalGunshot(&trace, bulletType, 0, material.r, material.g, material.b, true, material.sparks,
				textureType, isSky);
			if (count < 1)
				break;

			// The next segment starts power units past the hit and covers half the remaining
			// reach. For example, reach 8192 with a hit at 1000 leaves 3596.
			start = Vector(trace.endpos) + static_cast<float>(power) * aim;
			reach = (reach - current) * 0.5f;
			end = start + reach * aim;
			if (InSolid(start))
				break;
			// The exit hole, found by tracing back toward the muzzle.
			float back[3];
			start.CopyToArray(back);
			// The exit point is found by tracing from the new start back to the muzzle, and is
			// marked only when that trace does not begin inside solid.
			pmtrace_t exit = TraceSegment(back, source);
			if (!exit.startsolid)
				EV_KOVA_DecalGunshot(&exit, bulletType, 0, material.r, material.g, material.b, true,
					material.sparks, textureType, isSky);
		}
		// Popped once per shot, matching the push before the loop.
		gEngfuncs.pEventAPI->EV_PopPMStates();
	}
}
