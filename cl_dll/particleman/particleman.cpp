/*
 * Keeps a list of timed forces and drives each frame of the particle registry. Update drops
 * expired forces, pushes the rest into CMiniMem, rebuilds the view frustum and then lets the
 * registry think, cull and draw. SetVariables feeds world gravity and view direction into the
 * globals particles read, and CreateParticle builds a base particle from registry memory.
 */
#include "cl_dll/particleman/particleman.h"

#include <cstring>
#include <new>
#include <vector>

#include "cl_dll/cl_dll.h"
#include "cl_dll/particleman/frustum.h"
#include "cl_dll/particleman/minimem.h"
#include "cl_dll/particleman/particle.h"
#include "pm_shared/pm_math.h"

Vector g_vViewAngles;
Vector g_viewPlaneNormal;

namespace {

struct ForceMember
{
	Vector m_vOrigin;
	Vector m_vDirection;  // zero: a radial force
	float m_flRadius;
	float m_flStrength;
	float m_flDieTime;  // 0: never expires
};

std::vector<ForceMember> g_pForceList;
cvar_t *cl_pmanstats = nullptr;

}  // namespace

IParticleMan_Active::IParticleMan_Active()
{
	// Reserving the maximum up front means ApplyForce's pushes never reallocate.
	if (g_pForceList.capacity() < kMaxForces)
		g_pForceList.reserve(kMaxForces);
}

void IParticleMan_Active::SetUp(cl_enginefunc_t *pEnginefuncs)
{
	cl_pmanstats = gEngfuncs.pfnRegisterVariable("cl_pmanstats", "0", 0);
}

void IParticleMan_Active::Update()
{
	g_pParticleMan = this;
	const float now = gEngfuncs.GetClientTime();
	for (size_t i = 0; i < g_pForceList.size();)
	{
		// An expired force is replaced by the last one, so i is not advanced and list order is not
		// kept.
		if (g_pForceList[i].m_flDieTime != 0.0f && now > g_pForceList[i].m_flDieTime)
		{
			g_pForceList[i] = g_pForceList.back();
			g_pForceList.pop_back();
		}
		else
		{
			++i;
		}
	}
	CMiniMem *registry = CMiniMem::Instance();
	for (const ForceMember &f : g_pForceList)
		registry->ApplyForce(f.m_vOrigin, f.m_vDirection, f.m_flRadius, f.m_flStrength);
	// Rebuilt before ProcessAll, whose visibility checks read the frustum.
	g_cFrustum.CalculateFrustum();
	registry->ProcessAll();
	if (cl_pmanstats && cl_pmanstats->value == 1.0f)
	{
		gEngfuncs.Con_NPrintf(15, "Number of Particles: %d", static_cast<int>(registry->Count()));
		gEngfuncs.Con_NPrintf(16, "Particles Drawn: %d", static_cast<int>(registry->VisibleCount()));
	}
}

void IParticleMan_Active::SetVariables(float gravity, Vector viewAngles)
{
	g_flGravity = gravity;
	// Gravity is taken on every call, the view only once client time has moved past g_flOldTime.
	if (gEngfuncs.GetClientTime() == g_flOldTime)
		return;
	g_vViewAngles = viewAngles;
	float angles[3] = {viewAngles.x, viewAngles.y, viewAngles.z};
	float forward[3];
	AngleVectors(angles, forward, nullptr, nullptr);
	g_viewPlaneNormal = Vector(forward);
}

void IParticleMan_Active::ResetParticles()
{
	CMiniMem::Instance()->Reset();
	g_pForceList.clear();
}

void IParticleMan_Active::ApplyForce(Vector origin, Vector direction, float radius, float strength, float duration)
{
	if (static_cast<int>(g_pForceList.size()) >= kMaxForces)
		return;
	// Stores the absolute expiry time; forces beyond kMaxForces are dropped silently.
	g_pForceList.push_back({origin, direction, radius, strength, gEngfuncs.GetClientTime() + duration});
}

CBaseParticle *IParticleMan_Active::CreateParticle(Vector origin, Vector normal, model_t *sprite, float size,
	float brightness, const char *classname)
{
	CBaseParticle *p = new CBaseParticle;
	if (p == nullptr)
		return nullptr;
	p->InitializeSprite(origin, normal, sprite, size, brightness);
	// Replaces the default name; a null classname gives an empty one and longer names are cut to
	// 31 characters.
	std::strncpy(p->m_szClassname, classname ? classname : "", sizeof(p->m_szClassname) - 1);
	p->m_szClassname[sizeof(p->m_szClassname) - 1] = '\0';
	return p;
}

int IParticleMan_Active::ForceCount() const
{
	return static_cast<int>(g_pForceList.size());
}
