/*
 * Gives each weather particle its per-frame motion and its reaction to a hit. A raindrop turns
 * with the view, leans with its sideways speed and brightens. On a touch it spawns at most one
 * splash, where the contents match above and below it, or one ripple, where they differ. A wind
 * puff brightens, then fades over its last three seconds. A snowflake switches between a spiral
 * drift and ordinary motion. On a touch it either dissolves in water or stops where it is, and
 * dies half a second later.
 */
#include "cl_dll/weather/weather_particles.h"

#include <cmath>
#include <cstdint>

#include "cl_dll/cl_dll.h"
#include "cl_dll/weather/environment.h"
#include "engine/event_api.h"
#include "engine/player_move.h"
#include "pm_shared/pm_math.h"

namespace {

float Now() { return gEngfuncs.GetClientTime(); }

// Copies the vector into the float array that the engine's contents query takes.
int Contents(const Vector &at)
{
	float p[3] = {at.x, at.y, at.z};
	return gEngfuncs.PM_PointContents(p, nullptr);
}

// Trace from start to end; a brush-ignoring trace again when only a non-brush entity
// stopped the first one.
pmtrace_t GroundTrace(const Vector &start, const Vector &end, bool brushes)
{
	event_api_t *ev = gEngfuncs.pEventAPI;
	float s[3] = {start.x, start.y, start.z};
	float e[3] = {end.x, end.y, end.z};
	pmtrace_t trace;
	ev->EV_SetTraceHull(2);
	ev->EV_PlayerTrace(s, e, brushes ? 3 : 8, -1, &trace);
	// The retry also happens when the hit entity's physent or model cannot be found.
	if (brushes && trace.ent > 0)
	{
		const physent_t *pe = ev->EV_GetPhysent(trace.ent);
		if (pe == nullptr || pe->model == nullptr || pe->model->name[0] != '*')
			ev->EV_PlayerTrace(s, e, 8, -1, &trace);
	}
	return trace;
}

}  // namespace

void CPartRainDrop::Think(float time)
{
	float view[3];
	gEngfuncs.GetViewAngles(view);
	float right[3];
	AngleVectors(view, nullptr, right, nullptr);
	// Only the yaw follows the view. The roll is set from the lean below, and the pitch is left
	// unchanged.
	m_vAngles.y = view[1];
	// The drop leans with its sideways speed.
	if (m_vVelocity.z != 0.0f)
		m_vAngles.z = std::atan(DotProduct(m_vVelocity, Vector(right)) / m_vVelocity.z) * 180.0f / static_cast<float>(M_PI);
	// Brightness rises by 6.5 per think until it passes 155. From the default 128, this takes five
	// thinks and ends at 160.5.
	if (m_flBrightness < 155.0f)
		m_flBrightness += 6.5f;
	CBaseParticle::Think(time);
}

void CPartRainDrop::Touch(Vector pos, Vector normal, int index, bool enteringWater)
{
	// A drop reacts once. After m_bTouched is set, or after both effects have been made, further
	// touches do nothing.
	if (m_bTouched || (m_playedSplash && m_playedRipple))
		return;
	// A drop entering water without PCF_DIE_IN_WATER is left untouched, so a later touch can still
	// splash or ripple. Every other touch is its last.
	if (!(enteringWater && !(m_iCollisionFlags & PCF_DIE_IN_WATER)))
		m_bTouched = true;
	// Probes from 32 units above the drop to 16 below it, so the trace spans the surface that was
	// met.
	const Vector start = m_vOrigin + Vector(0, 0, 32);
	const Vector end = m_vOrigin - Vector(0, 0, 16);
	const pmtrace_t trace = GroundTrace(start, end, (m_iCollisionFlags & PCF_HIT_BRUSHES) != 0);
	float n[3] = {normal.x, normal.y, -normal.z};
	float angles[3];
	VectorAngles(n, angles);
	const Vector traceEnd(trace.endpos);
	const float now = Now();

	// Equal contents at both ends of the probe mean no boundary lies between them, so the drop
	// splashes. Different contents place a ripple on the boundary that FindSurfaceDividerPoint
	// locates.
	if (Contents(traceEnd) == Contents(start))
	{
		if (m_playedSplash || !m_splashAllowed || m_pRainSplash == nullptr)
			return;
		CBaseParticle *splash = new CBaseParticle;
		if (splash == nullptr)
			return;
		splash->InitializeSprite(m_vOrigin + normal, Vector(90, 0, 0), m_pRainSplash, m_splashParams.GetSize(),
			m_splashParams.brightness);
		splash->m_iRendermode = m_splashParams.renderMode;
		splash->m_vColor = m_splashParams.color;
		splash->m_flMass = 1.0f;
		splash->m_flGravity = 0.1f;
		splash->m_iRenderFlags = m_splashParams.lightFlag | PRF_PVS_ONLY | PRF_FACE_VIEWER;
		splash->m_iNumFrames = m_pRainSplash->numframes - 1;
		// The splash plays its frames at 30 to 45 per second and is gone after at most 0.3
		// seconds.
		splash->m_iFramerate = gEngfuncs.pfnRandomLong(30, 45);
		splash->m_iCollisionFlags = PCF_ANIMATE_AND_DIE;
		splash->m_flDieTime = now + 0.3f;
		// The flag is set only once a splash exists, so a touch that returned early can still
		// splash later.
		m_playedSplash = true;
		return;
	}
	if (m_playedRipple || !m_rippleAllowed || m_pRipple == nullptr)
		return;
	CBaseParticle *ripple = new CBaseParticle;
	if (ripple == nullptr)
		return;
	ripple->InitializeSprite(FindSurfaceDividerPoint(start, traceEnd), Vector(angles), m_pRipple,
		m_rippleParams.GetSize(), m_rippleParams.brightness);
	// The ripple grows (scale speed 1) and fades (speed 2) over a 2-second life.
	ripple->m_flScaleSpeed = 1.0f;
	ripple->m_iRendermode = m_rippleParams.renderMode;
	ripple->m_vColor = m_rippleParams.color;
	ripple->m_flFadeSpeed = 2.0f;
	ripple->m_iRenderFlags = m_rippleParams.lightFlag | PRF_PVS_ONLY;
	ripple->m_flDieTime = now + 2.0f;
	m_playedRipple = true;
}

void CPartWind::Think(float time)
{
	// e is the puff's age, so both the rise and the fade speed up with age. At 2 seconds the rise
	// is 2*5+4 = 14 per think.
	const float e = time - m_flTimeCreated;
	// One step per frame: the puff fades out over its last three seconds, else rises to 105.
	if (m_flDieTime - time <= 3.0f)
	{
		if (m_flBrightness > 0.0f)
			m_flBrightness -= e * 0.4f;
		if (m_flBrightness < 0.0f)
		{
			// Clamping at zero also ends the puff now instead of at its planned die time.
			m_flBrightness = 0.0f;
			m_flDieTime = Now();
		}
	}
	else if (m_flBrightness < 105.0f)
	{
		m_flBrightness += e * 5.0f + 4.0f;
	}
	CBaseParticle::Think(time);
}

void CPartSnowFlake::Think(float time)
{
	// The fade-in stops once the flake lands or starts dissolving.
	if (m_targetBrightness > m_flBrightness && !m_bTouched && !m_dissolving)
		m_flBrightness += 4.5f;
	if (m_flBrightness > 255.0f)
		m_flBrightness = 255.0f;
	Fade(time);
	Spin(time);
	const float now = Now();
	// Every 2 to 4 whole seconds the flake switches between spiral and ordinary motion.
	if (now >= m_flSpiralTime)
	{
		m_bSpiral = !m_bSpiral;
		m_flSpiralTime = now + gEngfuncs.pfnRandomLong(2, 4);
	}
	if (m_bSpiral && !m_bTouched)
	{
		// The spiral moves the flake by hand over the time since the environment's last Update,
		// instead of calling CalculateVelocity. It adds a nudge of 0 to 0.3 units along x, with
		// the sine shifted by IdentityPhase.
		const float dt = time - g_Environment.m_flOldTime;
		const float s = std::sin(time * 5 + IdentityPhase());
		m_vOrigin = m_vOrigin + m_vVelocity * dt;
		m_vOrigin.x += 0.3f * s * s;
	}
	else
	{
		CalculateVelocity(time);
	}
	// Collision is checked after both kinds of motion.
	CheckCollision(time);
}

void CPartSnowFlake::Touch(Vector pos, Vector normal, int index, bool enteringWater)
{
	if (m_bTouched)
		return;
	const float now = Now();
	// Water starts a dissolve that dies 0.5 seconds later. m_bTouched is not set, so a later
	// landing still stops the flake but keeps this die time.
	if (enteringWater)
	{
		m_dissolving = true;
		m_flFadeSpeed = 0.0f;
		m_flOriginalBrightness = m_flBrightness;
		m_flTimeCreated = now;
		m_flDieTime = now + 0.5f;
		return;
	}
	m_iRenderFlags |= PRF_FACE_VIEWER;
	m_flFadeSpeed = 0.0f;
	m_flScaleSpeed = 0.0f;
	m_flDampingTime = 0.0f;
	m_vVelocity = Vector();
	m_flGravity = 0.0f;
	m_bTouched = true;
	m_iFrame = 0;
	m_flMass = 1.0f;
	// Only a flake that is not already dissolving restarts the half-second clock.
	if (!m_dissolving)
	{
		m_flOriginalBrightness = m_flBrightness;
		m_flTimeCreated = now;
		m_flDieTime = now + 0.5f;
	}
}
