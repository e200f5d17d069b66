// Stand-in for the particle manager and its registry until they are built.
#pragma once

#include "engine/cdll_int.h"

class IParticleMan_Active
{
public:
	void SetUp(cl_enginefunc_t *pEnginefuncs) {}
	void ResetParticles() {}
};

class CMiniMem
{
public:
	static CMiniMem *Instance() { return nullptr; }
	void Reset() {}
	void Shutdown() {}
};
