// The weather's frame: the viewer's origin, a slowly turning wind, and drops, puffs and
// flakes spawned under open sky.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "cl_dll/prediction_globals.h"
#include "cl_dll/studio/studio_binding.h"
#include "cl_dll/weather/environment.h"
#include "cl_dll/weather/weather_particles.h"
#include "engine/cl_entity.h"
#include "engine/event_api.h"
#include "engine/player_move.h"
#include "engine/triangleapi.h"
#include "pm_shared/pm_math.h"
#include "public/float_to_int.h"

namespace {

float Now() { return gEngfuncs.GetClientTime(); }
float RandomFloat(float low, float high) { return gEngfuncs.pfnRandomFloat(low, high); }

int Contents(const Vector &at)
{
	float p[3] = {at.x, at.y, at.z};
	return gEngfuncs.PM_PointContents(p, nullptr);
}

// The trace flags are passed to the engine unchanged. Callers pick 3 or 8 with
// CanGoThroughBrushEntities.
pmtrace_t Trace(const Vector &from, const Vector &to, int flags)
{
	float s[3] = {from.x, from.y, from.z};
	float e[3] = {to.x, to.y, to.z};
	pmtrace_t trace;
	gEngfuncs.pEventAPI->EV_SetTraceHull(2);
	gEngfuncs.pEventAPI->EV_PlayerTrace(s, e, flags, -1, &trace);
	return trace;
}

// Open sky above: the texture hit on the way up is a sky texture.
bool HitsSky(const Vector &from, const Vector &to, int flags)
{
	float s[3] = {from.x, from.y, from.z};
	float e[3] = {to.x, to.y, to.z};
	// Only the texture's first three letters are compared, case-sensitively, so any name beginning
	// with "sky" passes. A null texture counts as no sky.
	const char *texture = gEngfuncs.pEventAPI->EV_TraceTexture(0, s, e);
	(void)flags;
	return texture != nullptr && std::strncmp(texture, "sky", 3) == 0;
}

float CvarValue(const char *name)
{
	const cvar_t *v = gEngfuncs.pfnGetCvarPointer(name);
	// A cvar that does not exist reads as 0, which the snow overrides treat as unset.
	return v ? v->value : 0.0f;
}

// Returns the yaw of the horizontal part in whole degrees, floored and kept in 0..359. For
// example, (0, -1) gives -90, which becomes 270. A zero horizontal part gives 0.
float YawOf(const Vector &v)
{
	if (v.x == 0.0f && v.y == 0.0f)
		return 0.0f;
	float yaw = std::floor(std::atan2(v.y, v.x) * 180.0f / static_cast<float>(M_PI));
	return yaw < 0 ? yaw + 360.0f : yaw;
}

}  // namespace

// Bisects the segment until it is at most 4 units long, keeping from on the side whose contents
// match the original from. With the ends 32 units apart, three halvings (16, 8, 4) leave from
// within 4 units of the change of contents. If both ends have the same contents, from simply walks
// toward to. A segment of 4 units or less returns from unchanged.
Vector FindSurfaceDividerPoint(Vector from, Vector to)
{
	while ((to - from).Length() > 4.0f)
	{
		const Vector mid = (from + to) * 0.5f;
		if (Contents(from) == Contents(mid))
			from = mid;
		else
			to = mid;
	}
	return from;
}

// The wind is turned only while some area uses it. With no areas it keeps its last value.
bool CEnvironment::ShouldUpdateWind() const
{
	for (const RainData &rain : m_rains)
		if (rain.RaindropsAffectedByWind() || rain.WindPuffsAllowed())
			return true;
	for (const SnowData &snow : m_snows)
		if (snow.SnowflakesAffectedByWind())
			return true;
	return false;
}

void CEnvironment::UpdateWind()
{
	const float now = Now();
	// Every 15 to 30 seconds a new target is drawn. Each horizontal part lies in -80..80; the
	// vector's length (up to about 113) becomes the target speed, and its yaw the target heading.
	if (now >= m_flNextWindChangeTime)
	{
		m_vecDesiredWindDirection = RandomHorizontal(-80, 80);
		m_flNextWindChangeTime = now + RandomFloat(15, 30);
		m_flDesiredWindSpeed = m_vecDesiredWindDirection.Length();
		m_flIdealYaw = YawOf(m_vecDesiredWindDirection);
	}
	float angles[3] = {0, 0, 0};
	const float length = m_vecWind.Length();
	if (length > 0.0f)
	{
		float dir[3] = {m_vecWind.x / length, m_vecWind.y / length, m_vecWind.z / length};
		VectorAngles(dir, angles);
	}
	else
	{
		angles[0] = -90.0f;  // a still wind counts as straight up
	}
	// fmod brings the yaw into 0..360, the same range YawOf gives m_flIdealYaw, so the two can be
	// compared.
	float yaw = std::fmod(angles[1] + 360.0f, 360.0f);
	if (yaw != m_flIdealYaw)
	{
		// The heading turns the short way, at most 5 degrees per second of frame time. From 350
		// toward 10, turn is -340, which wraps to +20, so a 0.1 s frame moves it 0.5 degrees to
		// 350.5.
		const float most = (now - m_flOldTime) * 5.0f;
		float turn = m_flIdealYaw - yaw;
		if (turn > 180.0f)
			turn -= 360.0f;
		else if (turn < -180.0f)
			turn += 360.0f;
		yaw = std::fabs(turn) < most ? m_flIdealYaw : yaw + (turn > 0 ? most : -most);
	}
	// The pitch of the current wind is kept. The speed jumps to the target at once; only the
	// heading eases.
	float wind[3] = {angles[0], yaw, 0};
	float forward[3];
	AngleVectors(wind, forward, nullptr, nullptr);
	m_vecWind = Vector(forward) * m_flDesiredWindSpeed;
}

void CEnvironment::Update()
{
	// The viewer is the local origin, or the entity in g_iUser2 while g_iUser1 is above 0 and not
	// 3. Either way it is raised 36 units.
	Vector viewer(gHUD.m_vecOrigin);
	if (g_iUser1 > 0 && g_iUser1 != 3)
		if (const cl_entity_t *watched = gEngfuncs.GetEntityByIndex(g_iUser2))
			viewer = Vector(watched->origin);
	viewer.z += 36.0f;

	// cl_weather is clamped to 3 in the cvar itself. Software rendering or a missing cvar gives a
	// weather value of 0, and UpdateArea then spawns nothing.
	if (gHUD.cl_weather && gHUD.cl_weather->value > 3.0f)
		gEngfuncs.Cvar_SetValue("cl_weather", 3.0f);
	const bool hardware = IEngineStudio.IsHardware && IEngineStudio.IsHardware();
	m_flWeatherValue = hardware && gHUD.cl_weather ? gHUD.cl_weather->value : 0.0f;
	m_vecWeatherOrigin = viewer;
	if (ShouldUpdateWind())
		UpdateWind();

	const float now = Now();
	for (RainData &rain : m_rains)
	{
		// The next time is counted from the current time, so a late frame delays later updates
		// instead of catching up.
		if (now < rain.updateTime)
			continue;
		UpdateRain(rain);
		rain.updateTime = now + rain.updatePeriod;
	}
	const float rate = CvarValue("gl_snow_rate"), distance = CvarValue("gl_snow_distance");
	const float speed = CvarValue("gl_snow_speed"), melt = CvarValue("gl_snow_melttime");
	const float size = CvarValue("gl_snow_size");
	for (SnowData &snow : m_snows)
	{
		if (now < snow.updateTime)
			continue;
		// The gl_snow_ overrides go onto a copy, and only when positive, so the stored area keeps
		// the server's values and a cvar reset to 0 restores them. Rate and distance are capped at
		// 32767 to fit int16_t.
		SnowData copy = snow;
		if (rate > 0)
			copy.intensity = static_cast<int16_t>(std::min(rate, 32767.0f));
		if (distance > 0)
			copy.distance = static_cast<int16_t>(std::min(distance, 32767.0f));
		if (speed > 0)
		{
			copy.snowflakeMinSpeed *= speed;
			copy.snowflakeMaxSpeed *= speed;
		}
		if (melt > 0)
			copy.snowflakeLife = melt;
		if (size > 0)
			copy.snowflakeParticleParams.minSize = copy.snowflakeParticleParams.maxSize = size;
		UpdateSnow(copy);
		snow.updateTime = now + snow.updatePeriod;
	}
	// Marks this frame. The next frame reads it for UpdateWind's turn rate and for the snowflake
	// spiral step.
	m_flOldTime = now;
}

void CEnvironment::UpdateRain(const RainData &rain)
{
	UpdateArea(rain, &rain, nullptr);
}

void CEnvironment::UpdateSnow(const SnowData &snow)
{
	UpdateArea(snow, nullptr, &snow);
}

// Exactly one of rain and snow is non-null, as given by UpdateRain or UpdateSnow, and it picks the
// kind of particle to spawn.
void CEnvironment::UpdateArea(const WeatherData &area, const RainData *rain, const SnowData *snow)
{
	// ceil rounds a fraction up, so 0.5 still makes one attempt. A zero or negative product
	// returns at once.
	const float count = area.intensity * m_flWeatherValue;
	if (count <= 0)
		return;
	const Vector o = area.GetWeatherOrigin(m_vecWeatherOrigin);
	// A point or volume area whose box lies outside the potentially visible set is skipped
	// entirely.
	if (area.NeedsPVSCheck())
	{
		Vector mins, maxs;
		area.GetBoundingBox(o, mins, maxs);
		float lo[3] = {mins.x, mins.y, mins.z};
		float hi[3] = {maxs.x, maxs.y, maxs.z};
		if (!gEngfuncs.pTriAPI->BoxInPVS(lo, hi))
			return;
	}
	const int flags = area.CanGoThroughBrushEntities() ? 8 : 3;
	const Vector v(g_vPlayerVelocity);
	// A server's intensity cannot make one update unbounded.
	const int attempts = Q_TruncateToInt(std::min(std::ceil(count), static_cast<float>(kMaxAttempts)));  // NaN: none
	int puffCounter = 0;
	for (int attempt = 0; attempt < attempts; ++attempt)
	{
		const Vector start = area.GetRandomOrigin(o);
		// The trace end is offset by the player's velocity. x subtracts it on draws 0..2 of 0..5
		// and adds it otherwise, y always adds it, and z goes up to 8000.
		const float endX = gEngfuncs.pfnRandomLong(0, 5) < 3 ? start.x - v.x : start.x + v.x;
		const Vector end(endX, start.y + v.y, 8000.0f);
		Trace(start, end, flags);
		// Unless indoors is allowed, a spawn point must see a sky texture above it. A point that
		// fails still uses up an attempt.
		if (!area.AllowIndoors() && !HitsSky(start, end, flags))
			continue;
		if (snow)
		{
			CreateSnowFlake(start, *snow);
			continue;
		}
		if (CreateRaindrop(start, *rain) == nullptr || !rain->WindPuffsAllowed())
			continue;
		// Counting only drops that were created, the first puff follows the 16th drop and then
		// every 15th after it (31, 46, ...), because the counter restarts at 1. The count starts
		// fresh in each call.
		if (puffCounter != 15)
		{
			++puffCounter;
			continue;
		}
		puffCounter = 1;
		// The puff's column starts at the area origin's height over the drop's x and y. It checks
		// for sky again, then traces down to z -8000 to find the ground.
		const Vector p(start.x, start.y, o.z);
		if (!area.AllowIndoors() && !HitsSky(p, Vector(end.x, end.y, 8000.0f), 8))
			continue;
		const pmtrace_t down = Trace(p, Vector(end.x, end.y, -8000.0f), 8);
		Vector g(down.endpos);
		// When the ground point and the point 1 unit above it have different contents, the puff is
		// moved onto the boundary between p and the ground point.
		if (Contents(g) != Contents(g + Vector(0, 0, 1)))
			g = FindSurfaceDividerPoint(p, g);
		CreateWindParticle(g, *rain);
	}
}

CPartRainDrop *CEnvironment::CreateRaindrop(const Vector &origin, const RainData &rain)
{
	// Without a rain sprite no drop is made, and the caller then makes no puff either.
	if (rain.rainSprite == nullptr)
		return nullptr;
	CPartRainDrop *drop = new CPartRainDrop;
	if (drop == nullptr)
		return nullptr;
	// Each drop keeps its own copies of the splash and ripple settings for CPartRainDrop::Touch.
	drop->m_splashAllowed = rain.SplashesAllowed();
	drop->m_rippleAllowed = rain.RipplesAllowed();
	drop->m_splashParams = rain.splashParticleParams;
	drop->m_rippleParams = rain.rippleParticleParams;
	drop->m_pRainSplash = rain.splashSprite;
	drop->m_pRipple = rain.rippleSprite;
	const ParticleParams &look = rain.raindropParticleParams;
	drop->InitializeSprite(origin, Vector(), rain.rainSprite, look.GetSize(), look.brightness);
	std::strcpy(drop->m_szClassname, "particle_rain");
	drop->m_flStretchY = rain.raindropStretchY;
	if (rain.RaindropsAffectedByWind())
	{
		// Wind speeds a drop up by a factor of 1 to 2 per axis, whereas puffs and flakes divide by
		// that factor.
		drop->m_vVelocity.x = m_vecWind.x * RandomFloat(1, 2);
		drop->m_vVelocity.y = m_vecWind.y * RandomFloat(1, 2);
	}
	drop->m_vVelocity.z = -rain.GetRaindropFallingSpeed();
	drop->m_flGravity = 0.0f;
	// Drops die on their first hit. PCF_HIT_BRUSHES is added only when brush entities stop rain.
	// PCF_DIE_IN_WATER is added only when water is traced, and Touch reads it to decide whether
	// water ends the drop.
	drop->m_iCollisionFlags = PCF_HIT_WORLD | PCF_DIE_ON_HIT | PCF_WATER;
	if (!rain.CanGoThroughBrushEntities())
		drop->m_iCollisionFlags |= PCF_HIT_BRUSHES;
	if (rain.ShouldTraceWater())
		drop->m_iCollisionFlags |= PCF_DIE_IN_WATER;
	drop->m_iRenderFlags = look.lightFlag | PRF_PVS_ONLY;
	drop->m_iRendermode = look.renderMode;
	drop->m_vColor = look.color;
	drop->m_flDieTime = Now() + rain.raindropLife;
	return drop;
}

CPartWind *CEnvironment::CreateWindParticle(const Vector &origin, const RainData &rain)
{
	if (rain.windPuffSprite == nullptr)
		return nullptr;
	const ParticleParams &look = rain.windParticleParams;
	const float size = look.GetSize();
	CPartWind *puff = new CPartWind;
	if (puff == nullptr)
		return nullptr;
	// The puff is lifted 0.3 times its size, so a size of 50 lifts it 15 units.
	puff->InitializeSprite(origin + Vector(0, 0, 0.3f * size), Vector(), rain.windPuffSprite, size, look.brightness);
	puff->m_iNumFrames = rain.windPuffSprite->numframes;
	std::strcpy(puff->m_szClassname, "wind_particle");
	puff->m_vVelocity.x = m_vecWind.x / RandomFloat(1, 2);
	puff->m_vVelocity.y = m_vecWind.y / RandomFloat(1, 2);
	// About 1 puff in 10 moves at half speed.
	if (RandomFloat(0, 1) < 0.1f)
	{
		puff->m_vVelocity.x *= 0.5f;
		puff->m_vVelocity.y *= 0.5f;
	}
	puff->m_iCollisionFlags = PCF_HIT_WORLD;
	puff->m_flGravity = 0.0f;
	puff->m_iRendermode = look.renderMode;
	puff->m_iRenderFlags = look.lightFlag | PRF_FACE_VIEWER | PRF_PVS_ONLY;
	puff->m_flFadeSpeed = -1.0f;
	puff->m_vAVelocity.z = RandomFloat(-1, 1);
	puff->m_flScaleSpeed = 0.4f;
	puff->m_flMass = 1.0f;
	puff->m_iFrame = 0;
	puff->m_flDampingTime = 0.0f;
	puff->m_flBounceFactor = 0.0f;
	puff->m_vColor = look.color;
	puff->m_flDieTime = Now() + rain.windpuffLife;
	return puff;
}

void CEnvironment::CreateSnowFlake(const Vector &origin, const SnowData &snow)
{
	if (snow.snowSprite == nullptr)
		return;
	CPartSnowFlake *flake = new CPartSnowFlake;
	if (flake == nullptr)
		return;
	const ParticleParams &look = snow.snowflakeParticleParams;
	// The flake starts at snowflakeInitialBrightness, and CPartSnowFlake::Think fades it in toward
	// this value.
	flake->m_targetBrightness = look.brightness;
	flake->InitializeSprite(origin, Vector(), snow.snowSprite, look.GetSize(), snow.snowflakeInitialBrightness);
	std::strcpy(flake->m_szClassname, "snow_particle");
	flake->m_iNumFrames = snow.snowSprite->numframes;
	if (snow.SnowflakesAffectedByWind())
	{
		flake->m_vVelocity.x = m_vecWind.x / RandomFloat(1, 2);
		flake->m_vVelocity.y = m_vecWind.y / RandomFloat(1, 2);
	}
	flake->m_vVelocity.z = -snow.GetSnowflakeFallingSpeed();
	// One draw sorts the flakes. Below 0.1 they keep half their horizontal speed, from 0.1 to 0.2
	// they fall at 65, and from 0.2 to 0.3 at 75. The rest keep the drawn speed.
	const float r = RandomFloat(0, 1);
	if (r < 0.1f)
	{
		flake->m_vVelocity.x *= 0.5f;
		flake->m_vVelocity.y *= 0.5f;
	}
	else if (r < 0.2f)
		flake->m_vVelocity.z = -65.0f;
	else if (r < 0.3f)
		flake->m_vVelocity.z = -75.0f;
	// Unlike drops, flakes get no PCF_DIE_ON_HIT, and they test water only when water is traced.
	flake->m_iCollisionFlags = PCF_HIT_WORLD;
	if (!snow.CanGoThroughBrushEntities())
		flake->m_iCollisionFlags |= PCF_HIT_BRUSHES;
	if (snow.ShouldTraceWater())
		flake->m_iCollisionFlags |= PCF_WATER;
	flake->m_flMass = 1.0f;
	flake->m_flScaleSpeed = 0.0f;
	flake->m_flDampingTime = 0.0f;
	flake->m_flGravity = 0.0f;
	flake->m_flBounceFactor = 0.0f;
	flake->m_iFrame = 0;
	flake->m_iRendermode = look.renderMode;
	flake->m_iRenderFlags = look.lightFlag | PRF_FACE_VIEWER | PRF_PVS_ONLY;
	flake->m_vColor = look.color;
	flake->m_flDieTime = Now() + snow.snowflakeLife;
	// Half of the flakes start in the spiral. The first switch comes after 2 to 4 seconds.
	flake->m_bSpiral = gEngfuncs.pfnRandomLong(0, 1) != 0;
	flake->m_flSpiralTime = Now() + gEngfuncs.pfnRandomLong(2, 4);
}
