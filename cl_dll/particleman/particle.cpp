/*
 * Runs the per-frame life of a base particle. Its memory comes from the CMiniMem registry through
 * the class's own new and delete. InitializeSprite gives every field a known value, and Think runs
 * animation, size, fade, spin, motion and collision in a fixed order. CheckVisibility and Draw are
 * separate calls that read frame inputs shared with the manager (g_flOldTime, g_flGravity,
 * g_vViewAngles) and the frustum. Death is only marked by setting m_flDieTime to the current time;
 * nothing here frees a particle.
 */
#include "cl_dll/particleman/particle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/particleman/frustum.h"
#include "cl_dll/particleman/minimem.h"
#include "engine/event_api.h"
#include "engine/player_move.h"
#include "engine/triangleapi.h"
#include "pm_shared/pm_math.h"

namespace {

constexpr int kContentsWater = -3;

float Now() { return gEngfuncs.GetClientTime(); }

void RightUp(const Vector &angles, Vector &right, Vector &up)
{
	float a[3] = {angles.x, angles.y, angles.z};
	float r[3], u[3];
	AngleVectors(a, nullptr, r, u);
	right = Vector(r);
	up = Vector(u);
}

float Clamp255(float v) { return std::clamp(v, 0.0f, 255.0f); }

}  // namespace

// Returns whatever the registry gives, zero-filled or null; because the operator is noexcept, a
// null result makes the new-expression yield null without running a constructor.
void *CBaseParticle::operator new(size_t size) noexcept { return CMiniMem::Instance()->Allocate(size); }

void CBaseParticle::operator delete(void *ptr) { CMiniMem::Instance()->Deallocate(ptr); }

// Low 16 bits of the object's address, 0 to 65535, fixed for the particle's lifetime.
float CBaseParticle::IdentityPhase() const { return static_cast<float>(reinterpret_cast<uintptr_t>(this) & 0xFFFF); }

void CBaseParticle::InitializeSprite(Vector origin, Vector normal, model_t *sprite, float size, float brightness)
{
	const float now = Now();
	// Every field is reset before the caller's values are applied; a fade speed of -1 keeps Fade
	// off, since it returns below -0.5.
	m_flSize = m_flOriginalSize = 10.0f;
	m_pTexture = nullptr;
	m_flScaleSpeed = m_flContractSpeed = 0.0f;
	std::strcpy(m_szClassname, "particle");
	m_flStretchX = m_flStretchY = 1.0f;
	m_flBrightness = m_flOriginalBrightness = 255.0f;
	m_flDieTime = 0.0f;
	m_flDampingTime = 0.0f;
	m_flNextPVSCheck = now;
	m_bInPVS = true;
	m_flFadeSpeed = -1.0f;
	m_iFramerate = 0;
	m_flGravity = 0.0f;
	m_flNextCollisionTime = 0.0f;
	m_vVelocity = m_vAngles = m_vOriginalAngles = m_vAVelocity = Vector();
	m_flBounceFactor = 1.0f;
	m_vColor = Vector(255, 255, 255);
	m_bInWater = m_bAffectedByForce = false;
	m_iNumFrames = m_iFrame = 0;
	m_iCollisionFlags = 0;
	m_iRendermode = 0;
	m_iRenderFlags = 0;

	m_flTimeCreated = now;
	m_vOrigin = m_vPrevOrigin = origin;
	m_vAngles = m_vOriginalAngles = normal;
	m_flSize = m_flOriginalSize = size;
	m_flBrightness = m_flOriginalBrightness = brightness;
	m_pTexture = sprite;

	// Quad corners centred on origin in the plane of normal's angles: with size 10 each corner
	// lies 5 units along right and 5 along up.
	Vector right, up;
	RightUp(normal, right, up);
	m_vLowLeft = origin - right * (size * 0.5f) - up * (size * 0.5f);
	m_vLowRight = origin + right * (size * 0.5f) - up * (size * 0.5f);
	m_vTopLeft = origin - right * (size * 0.5f) + up * (size * 0.5f);
}

void CBaseParticle::Think(float time)
{
	if (m_iCollisionFlags & PCF_ANIMATE_AND_DIE)
		AnimateAndDie(time);
	else
		Animate(time);
	// Contract runs before Expand and both derive m_flSize from the original size, so when both
	// speeds are set Expand's value is kept.
	Contract(time);
	Expand(time);
	Fade(time);
	Spin(time);
	CalculateVelocity(time);
	CheckCollision(time);
}

void CBaseParticle::Animate(float time)
{
	if (m_iFramerate == 0 || m_iNumFrames == 0)
		return;
	// Loops by elapsed time: 2.5 s at 10 frames per second with 8 frames gives frame 25 % 8 = 1.
	m_iFrame = static_cast<int>((time - m_flTimeCreated) * m_iFramerate) % m_iNumFrames;
}

void CBaseParticle::AnimateAndDie(float time)
{
	if (m_iFramerate == 0 || m_iNumFrames == 0)
		return;
	const float a = (time - m_flTimeCreated) * m_iFramerate;
	// With 8 frames at 10 fps, 0.79 s gives frame 7, 0.85 s (8.5 > 8) marks death, and exactly 8
	// is clamped back to frame 7.
	if (a > m_iNumFrames)
		m_flDieTime = time;
	else
		m_iFrame = static_cast<int>(a);
	m_iFrame = std::min(m_iFrame, m_iNumFrames - 1);
}

void CBaseParticle::Expand(float time)
{
	if (m_flScaleSpeed == 0.0f)
		return;
	// Grows by 30 times the speed per second: size 10 at speed 0.5 is 40 after 2 s.
	m_flSize = m_flOriginalSize + (time - m_flTimeCreated) * (m_flScaleSpeed * 30);
	if (m_flSize < 0.0001f)
		m_flDieTime = time;
}

void CBaseParticle::Contract(float time)
{
	if (m_flContractSpeed == 0.0f)
		return;
	// Size 10 at speed 0.1 loses 3 units a second and is marked dead after about 3.3 s.
	m_flSize = m_flOriginalSize - (time - m_flTimeCreated) * (m_flContractSpeed * 30);
	if (m_flSize < 0.0001f)
		m_flDieTime = time;
}

void CBaseParticle::Fade(float time)
{
	if (m_flFadeSpeed < -0.5f)
		return;
	const float e = time - m_flTimeCreated;
	// A speed of exactly 0 fades linearly to nothing at m_flDieTime; otherwise 255 at speed 1
	// loses 30 a second and dies after about 8.5 s.
	if (m_flFadeSpeed == 0.0f)
		m_flBrightness = m_flOriginalBrightness * (1.0f - e / (m_flDieTime - m_flTimeCreated));
	else
		m_flBrightness = m_flOriginalBrightness - e * (m_flFadeSpeed * 30);
	if (m_flBrightness < 1.0f)
		m_flDieTime = time;
}

void CBaseParticle::Spin(float time)
{
	if (m_vAVelocity == Vector())
		return;
	// The turn is scaled by elapsed time, 30 and the angular velocity's own length, so doubling
	// m_vAVelocity quadruples the rate.
	m_vAngles = m_vOriginalAngles + m_vAVelocity * ((time - m_flTimeCreated) * 30 * m_vAVelocity.Length());
}

void CBaseParticle::CalculateVelocity(float time)
{
	const float dt = time - g_flOldTime;
	const float g = -dt * g_flGravity * m_flGravity;
	// Without velocity or gravity the particle stays put and sway is skipped too.
	if (m_vVelocity == Vector() && g == 0.0f)
		return;
	m_vOrigin = m_vOrigin + m_vVelocity * dt;
	// Sway offsets the position directly, up to 2 units in x and 1 in y, phased per particle so
	// neighbours do not move together.
	if (m_iCollisionFlags & PCF_SWAY)
	{
		const float k = IdentityPhase();
		m_vOrigin.x += 2 * std::sin(time * 5 + k);
		m_vOrigin.y += std::sin(time * 7.5f + k);
	}
	// Gravity changes velocity only after the position step, so it first shows in the next frame.
	m_vVelocity.z += g;
}

void CBaseParticle::CheckCollision(float time)
{
	// With no flags, m_vPrevOrigin is not refreshed either.
	if (m_iCollisionFlags == 0)
		return;
	m_flNextCollisionTime = time;
	if (!(m_iCollisionFlags & (PCF_HIT_WORLD | PCF_HIT_BRUSHES | PCF_WATER)))
		return;

	bool hit = false;
	if (m_iCollisionFlags & (PCF_HIT_WORLD | PCF_HIT_BRUSHES))
	{
		event_api_t *ev = gEngfuncs.pEventAPI;
		const bool brushes = (m_iCollisionFlags & PCF_HIT_BRUSHES) != 0;
		float start[3] = {m_vPrevOrigin.x, m_vPrevOrigin.y, m_vPrevOrigin.z};
		float end[3] = {m_vOrigin.x, m_vOrigin.y, m_vOrigin.z};
		pmtrace_t trace;
		ev->EV_SetTraceHull(2);
		ev->EV_PlayerTrace(start, end, brushes ? 3 : 8, -1, &trace);
		if (trace.fraction != 1.0f)
		{
			const physent_t *pe = trace.ent == 0 ? nullptr : ev->EV_GetPhysent(trace.ent);
			// A hit is only the world (entity 0) or, with PCF_HIT_BRUSHES, an entity whose model
			// name begins with '*'; other entities are passed through.
			hit = trace.ent == 0 || (brushes && pe && pe->model && pe->model->name[0] == '*');
		}
		if (hit)
		{
			const Vector normal(trace.plane.normal);
			const float dt = time - g_flOldTime;
			// Each impact keeps 60% of the speed; below 10 units per second the particle stops and
			// loses all collision flags.
			m_vVelocity = m_vVelocity * 0.6f;
			if (m_vVelocity.Length() < 10.0f)
			{
				m_iCollisionFlags = 0;
				m_vVelocity = m_vAVelocity = Vector();
			}
			m_vOrigin = m_vPrevOrigin + m_vVelocity * (trace.fraction * dt);
			// Settles on near-flat floors (normal z above 0.9) when falling no faster than three
			// frames of gravity; clearing the flags ends further checks.
			if (normal.z > 0.9f && m_vVelocity.z <= 0.0f && m_vVelocity.z >= 3 * (-dt * g_flGravity * m_flGravity))
			{
				m_vVelocity = m_vAVelocity = Vector();
				m_iCollisionFlags = 0;
				m_vAngles = m_vAngles * 0.9f;
			}
			else if (m_iCollisionFlags & PCF_DIE_ON_HIT)
			{
				m_flDieTime = Now();
			}
			else
			{
				// The bounce factor is halved: 1 reflects at half speed, 0 leaves speed zero
				// without reflecting, 2 reflects undamped.
				const float damp = 0.5f * m_flBounceFactor;
				if (damp != 0.0f)
				{
					m_vVelocity = m_vVelocity - normal * (2 * DotProduct(m_vVelocity, normal));
					m_vAngles.y = -m_vAngles.y;
				}
				if (damp != 1.0f)
				{
					m_vVelocity = m_vVelocity * damp;
					m_vAngles = m_vAngles * 0.9f;
				}
			}
			Touch(Vector(trace.endpos), normal, trace.ent, false);
		}
	}
	// Water entry is tested only on frames without a hit, and once, since m_bInWater is never
	// cleared here.
	if (!hit && (m_iCollisionFlags & PCF_WATER) && !m_bInWater)
	{
		float point[3] = {m_vOrigin.x, m_vOrigin.y, m_vOrigin.z};
		if (gEngfuncs.PM_PointContents(point, nullptr) == kContentsWater)
		{
			Touch(m_vOrigin, Vector(0, 0, 1), 0, true);
			m_bInWater = true;
			if (m_iCollisionFlags & PCF_DIE_IN_WATER)
				m_flDieTime = Now();
		}
	}
	// Storing the position last makes it the start of the next frame's trace.
	m_vPrevOrigin = m_vOrigin;
}

bool CBaseParticle::CheckVisibility()
{
	const float r = m_flSize / 5.0f;
	const float now = Now();
	// The PVS test runs at most every 0.1 s; between runs the cached m_bInPVS is used.
	if (now >= m_flNextPVSCheck)
	{
		float mins[3] = {m_vOrigin.x - r, m_vOrigin.y - r, m_vOrigin.z - r};
		float maxs[3] = {m_vOrigin.x + r, m_vOrigin.y + r, m_vOrigin.z + r};
		m_bInPVS = gEngfuncs.pTriAPI->BoxInPVS(mins, maxs) != 0;
		m_flNextPVSCheck = now + 0.1f;
	}
	// Only the first set flag among sphere, box and point is tested; with none there is no frustum
	// culling.
	if (m_iRenderFlags & PRF_FRUSTUM_SPHERE)
	{
		if (!g_cFrustum.SphereInsideFrustum(m_vOrigin.x, m_vOrigin.y, m_vOrigin.z, r))
			return false;
	}
	else if (m_iRenderFlags & PRF_FRUSTUM_BOX)
	{
		if (!g_cFrustum.PlaneInsideFrustum(m_vOrigin.x, m_vOrigin.y, m_vOrigin.z, r))
			return false;
	}
	else if (m_iRenderFlags & PRF_FRUSTUM_POINT)
	{
		if (!g_cFrustum.PointInsideFrustum(m_vOrigin.x, m_vOrigin.y, m_vOrigin.z))
			return false;
	}
	// Being outside the PVS culls only particles flagged PRF_PVS_ONLY.
	return m_bInPVS || !(m_iRenderFlags & PRF_PVS_ONLY);
}

void CBaseParticle::Draw()
{
	if (m_flDieTime == Now())
		return;
	// A particle with no light flag is drawn in its own colour.
	Vector color = m_vColor;
	// PRF_UNLIT overrides both light flags; intensity mode scales by the light's average, so white
	// under light (128, 128, 128) becomes about 128 per channel.
	if (!(m_iRenderFlags & PRF_UNLIT) && (m_iRenderFlags & (PRF_LIGHT_COLOR | PRF_LIGHT_INTENSITY)))
	{
		float origin[3] = {m_vOrigin.x, m_vOrigin.y, m_vOrigin.z};
		float light[3] = {0, 0, 0};
		gEngfuncs.pTriAPI->LightAtPoint(origin, light);
		if (m_iRenderFlags & PRF_LIGHT_COLOR)
			color = Vector(color.x * light[0] / 255, color.y * light[1] / 255, color.z * light[2] / 255);
		else
			color = color * (((light[0] + light[1] + light[2]) / 3) / 255);
	}
	color = Vector(Clamp255(color.x), Clamp255(color.y), Clamp255(color.z));

	if (m_iRenderFlags & (PRF_FACE_VIEWER | PRF_FACE_VIEWER_KEEP_ROLL))
	{
		m_vAngles.x = g_vViewAngles.x;
		m_vAngles.y = g_vViewAngles.y;
		if (!(m_iRenderFlags & PRF_FACE_VIEWER_KEEP_ROLL))
			m_vAngles.z = g_vViewAngles.z;
	}
	Vector right, up;
	RightUp(m_vAngles, right, up);
	const Vector w = right * (m_flSize * m_flStretchX);
	const Vector h = up * (m_flSize * m_flStretchY);
	// The lower edge ignores the vertical stretch: a stretched quad grows upward.
	const Vector p0 = m_vOrigin - right * (0.5f * m_flSize * m_flStretchX) - up * (0.5f * m_flSize);

	triangleapi_t *tri = gEngfuncs.pTriAPI;
	tri->SpriteTexture(m_pTexture, m_iFrame);
	tri->RenderMode(m_iRendermode);
	tri->CullFace(TRI_NONE);
	tri->Begin(TRI_QUADS);
	tri->Color4f(color.x / 255, color.y / 255, color.z / 255, m_flBrightness / 255);
	const struct
	{
		float u, v;
		Vector at;
	} corners[] = {{0, 0, p0 + h}, {0, 1, p0}, {1, 1, p0 + w}, {1, 0, p0 + w + h}};
	for (const auto &c : corners)
	{
		float v[3] = {c.at.x, c.at.y, c.at.z};
		tri->TexCoord2f(c.u, c.v);
		tri->Vertex3fv(v);
	}
	tri->End();
	// Restores normal rendering and front-face culling for whatever draws next.
	tri->RenderMode(kRenderNormal);
	tri->CullFace(TRI_FRONT);
}
