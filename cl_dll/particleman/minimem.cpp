#include "cl_dll/particleman/minimem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cl_dll/cl_dll.h"
#include "cl_dll/cl_util.h"
#include "cl_dll/particleman/particle.h"
#include "engine/cl_entity.h"

float g_flOldTime = 0.0f;

CMiniMem *CMiniMem::_instance = nullptr;

CMiniMem *CMiniMem::Instance()
{
	if (_instance == nullptr)
		_instance = new CMiniMem;
	return _instance;
}

void *CMiniMem::Allocate(size_t size)
{
	// Weather messages come from the server: the registry bounds what they can ask for.
	if (Count() >= kMaxParticles)
		return nullptr;
	void *memory = std::calloc(1, size);
	if (memory == nullptr)
		return nullptr;
	(_walking ? _born : _particles).push_back(static_cast<CBaseParticle *>(memory));
	return memory;
}

void CMiniMem::Deallocate(void *ptr)
{
	if (ptr == nullptr)
		return;
	if (!_walking)
	{
		const auto found = std::find(_particles.begin(), _particles.end(), ptr);
		if (found != _particles.end())
			_particles.erase(found);
		else if (const auto born = std::find(_born.begin(), _born.end(), ptr); born != _born.end())
			_born.erase(born);
		else
			gEngfuncs.Con_Printf("Couldn't find a particle in the particles array to erase!\n");
	}
	std::free(ptr);
}

void CMiniMem::ProcessAll()
{
	const float time = gEngfuncs.GetClientTime();
	const bool thinking = time != g_flOldTime;
	const cl_entity_t *player = gEngfuncs.GetLocalPlayer();
	const Vector viewer = player ? Vector(player->origin) : Vector();
	_visibleParticles = 0;
	_hidden.clear();

	// One walk, in place: the visible gather at the front in registry order; a hidden
	// particle trades places with the last one not yet walked and joins the hidden tail
	// at its front; the dead are deleted where they stand. The resulting order is the
	// one removing each dead particle from the array would give.
	_walking = true;
	size_t next = 0;
	size_t end = _particles.size();
	while (next < end)
	{
		CBaseParticle *p = _particles[next];
		if (thinking)
			p->Think(time);
		if (p->m_flDieTime != 0.0f && time >= p->m_flDieTime)
		{
			p->Die();
			delete p;
			++next;
			continue;
		}
		if (!p->CheckVisibility())
		{
			_hidden.push_back(p);
			_particles[next] = _particles[end - 1];
			--end;
			continue;
		}
		const Vector d = viewer - p->m_vOrigin;
		p->m_flPlayerDistance = DotProduct(d, d);
		_particles[_visibleParticles++] = p;
		++next;
	}
	_walking = false;
	_particles.resize(_visibleParticles);
	_particles.insert(_particles.end(), _hidden.rbegin(), _hidden.rend());
	_particles.insert(_particles.end(), _born.begin(), _born.end());
	_born.clear();

	// Far first, so that translucent quads overlap correctly.
	std::sort(_particles.begin(), _particles.begin() + _visibleParticles,
		[](const CBaseParticle *a, const CBaseParticle *b) { return a->m_flPlayerDistance > b->m_flPlayerDistance; });
	for (size_t i = 0; i < _visibleParticles; ++i)
		_particles[i]->Draw();
	g_flOldTime = time;
}

void CMiniMem::ApplyForce(Vector origin, Vector direction, float radius, float strength)
{
	for (CBaseParticle *p : _particles)
	{
		if (!p->m_bAffectedByForce)
			continue;
		const float r = p->m_flSize / 5.0f;
		float distance = 0.0f;
		for (int axis = 0; axis < 3; ++axis)
		{
			const float o = (&origin.x)[axis];
			const float c = (&p->m_vOrigin.x)[axis];
			const float outside = std::max({c - r - o, o - (c + r), 0.0f});
			distance += outside * outside;
		}
		if (distance > radius * radius)
			continue;
		const Vector d = origin - p->m_vOrigin;
		float k = std::max(0.0f, strength - strength / (0.5f * radius * radius) * d.Length()) / p->m_flMass;
		Vector push;
		if (direction != Vector())
		{
			push = direction;
		}
		else
		{
			push = d;
			k = -k;
		}
		const float scale = rsqrt(DotProduct(push, push));
		push = scale == 0.0f || !std::isfinite(scale) ? Vector(0, 0, 1) : push * scale;
		const float headingScale = rsqrt(DotProduct(p->m_vVelocity, p->m_vVelocity));
		const Vector heading = headingScale == 0.0f || !std::isfinite(headingScale) ? Vector(0, 0, 1)
																					: p->m_vVelocity * headingScale;
		p->m_vVelocity = (push + heading) * k;
		p->Force();
	}
}

void CMiniMem::Reset()
{
	_visibleParticles = 0;
	// Every particle goes at once, without searching the registry for each.
	std::vector<CBaseParticle *> all;
	all.swap(_particles);
	all.insert(all.end(), _born.begin(), _born.end());
	_born.clear();
	_walking = true;
	for (CBaseParticle *p : all)
	{
		p->Die();
		delete p;
	}
	_walking = false;
	if (!_born.empty())
	{
		gEngfuncs.Con_Printf("Didn't delete all particles?!");
		for (CBaseParticle *p : _born)
			std::free(p);
		_born.clear();
	}
	std::vector<CBaseParticle *>().swap(_particles);
}

void CMiniMem::Shutdown()
{
	delete _instance;
	_instance = nullptr;
}
