// The registry that owns every particle's memory and runs the frame: think, remove the
// dead, cull the invisible, sort the visible far-first and draw them.
#pragma once

#include <cstddef>
#include <vector>

#include "dlls/vector.h"

class CBaseParticle;

class CMiniMem
{
public:
	// Live particles a server's weather can never push the registry beyond.
	static constexpr size_t kMaxParticles = 16384;

	static CMiniMem *Instance();

	// Zero-filled memory, registered; null when refused or out of memory.
	void *Allocate(size_t size);
	void Deallocate(void *ptr);

	void ProcessAll();
	void ApplyForce(Vector origin, Vector direction, float radius, float strength);
	void Reset();
	void Shutdown();

	size_t Count() const { return _particles.size() + _born.size(); }
	size_t VisibleCount() const { return _visibleParticles; }
	const std::vector<CBaseParticle *> &Particles() const { return _particles; }

private:
	CMiniMem() = default;

	static CMiniMem *_instance;
	std::vector<CBaseParticle *> _particles;
	size_t _visibleParticles = 0;
	// While the frame pass walks the registry it removes the dead itself (one linear
	// pass) and keeps particles born meanwhile apart, appending them when it ends.
	bool _walking = false;
	std::vector<CBaseParticle *> _born;
	std::vector<CBaseParticle *> _hidden;
};
