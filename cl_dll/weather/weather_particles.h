// The weather's particles: rain drops that splash and ripple, drifting wind puffs, and
// snowflakes that spiral, land and melt.
#pragma once

#include "cl_dll/particleman/particle.h"
#include "cl_dll/weather/weather_data.h"

class CPartRainDrop : public CBaseParticle
{
public:
	~CPartRainDrop() override = default;
	void Think(float time) override;
	void Touch(Vector pos, Vector normal, int index, bool enteringWater) override;

	bool m_splashAllowed, m_rippleAllowed;
	ParticleParams m_splashParams, m_rippleParams;
	model_t *m_pRainSplash, *m_pRipple;
	bool m_bTouched, m_playedSplash, m_playedRipple;
};

class CPartWind : public CBaseParticle
{
public:
	~CPartWind() override = default;
	void Think(float time) override;
};

class CPartSnowFlake : public CBaseParticle
{
public:
	~CPartSnowFlake() override = default;
	void Think(float time) override;
	void Touch(Vector pos, Vector normal, int index, bool enteringWater) override;

	bool m_bSpiral;
	float m_flSpiralTime;
	int m_targetBrightness;
	bool m_bTouched, m_dissolving;
};
