// The client's particle manager: timed forces and the frame of the particle registry.
#pragma once

#include "dlls/vector.h"
#include "engine/cdll_int.h"

// Declares the particle manager's interface and its working implementation: setup, a per-frame
// Update, gravity and view input, reset, timed forces and particle creation. The implementation
// keeps at most kMaxForces forces and its SetRender does nothing. Its forces live in one list
// shared by every instance, and ResetParticles clears that list together with the particle
// registry.
class CBaseParticle;

class IParticleMan
{
public:
	virtual ~IParticleMan() = default;
	virtual void SetUp(cl_enginefunc_t *pEnginefuncs) = 0;
	virtual void Update() = 0;
	virtual void SetVariables(float gravity, Vector viewAngles) = 0;
	virtual void ResetParticles() = 0;
	virtual void ApplyForce(Vector origin, Vector direction, float radius, float strength, float duration) = 0;
	virtual CBaseParticle *CreateParticle(Vector origin, Vector normal, model_t *sprite, float size, float brightness,
		const char *classname) = 0;
	virtual void SetRender(int rendermode) = 0;
};

class IParticleMan_Active : public IParticleMan
{
public:
	// Forces the manager keeps at most.
	static constexpr int kMaxForces = 128;

	IParticleMan_Active();
	void SetUp(cl_enginefunc_t *pEnginefuncs) override;
	void Update() override;
	void SetVariables(float gravity, Vector viewAngles) override;
	void ResetParticles() override;
	void ApplyForce(Vector origin, Vector direction, float radius, float strength, float duration) override;
	CBaseParticle *CreateParticle(Vector origin, Vector normal, model_t *sprite, float size, float brightness,
		const char *classname) override;
	void SetRender(int rendermode) override {}

	int ForceCount() const;
};
