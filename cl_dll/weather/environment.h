// The weather manager: the rain and snow areas the server sent, the wind, and the
// frame that turns areas into particles.
#pragma once

#include <vector>

#include "cl_dll/weather/weather_data.h"

class CPartRainDrop;
class CPartWind;

class CEnvironment
{
public:
	// Areas of one kind a server can keep at once.
	static constexpr size_t kMaxRecords = 64;
	// Spawn attempts one area makes in one update at most.
	static constexpr int kMaxAttempts = 4096;

	void Initialize();
	void Reset();
	void RestoreWeather();
	void Clear();

	int MsgFunc_Rain(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_Snow(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_WeatherPos(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_ReceiveW(const char *pszName, int iSize, void *pbuf);

	void AddRain(const RainData &rain);
	void AddSnow(const SnowData &snow);
	void RemoveRain(int entIndex);
	void RemoveSnow(int entIndex);
	model_t *LoadSprite(const char *name);

	void Update();
	bool ShouldUpdateWind() const;
	void UpdateWind();
	void UpdateRain(const RainData &rain);
	void UpdateSnow(const SnowData &snow);
	CPartRainDrop *CreateRaindrop(const Vector &origin, const RainData &rain);
	CPartWind *CreateWindParticle(const Vector &origin, const RainData &rain);
	void CreateSnowFlake(const Vector &origin, const SnowData &snow);

	int m_iSavedWeatherType = 0;
	Vector m_vecWeatherOrigin;
	model_t *m_pRainSprite = nullptr;
	model_t *m_pGasPuffSprite = nullptr;
	model_t *m_pRainSplash = nullptr;
	model_t *m_pRipple = nullptr;
	model_t *m_pSnowSprite = nullptr;
	Vector m_vecWind;
	Vector m_vecDesiredWindDirection;
	float m_flDesiredWindSpeed = 0.0f;
	float m_flNextWindChangeTime = 0.0f;
	float m_flOldTime = 0.0f;
	float m_flIdealYaw = 0.0f;
	float m_flWeatherValue = 0.0f;
	std::vector<RainData> m_rains;
	std::vector<SnowData> m_snows;

private:
	void UpdateArea(const WeatherData &area, const RainData *rain, const SnowData *snow);
	RainData DefaultRain();
	SnowData DefaultSnow();
	// A sprite a message names, or the default when the name is empty or not a plain
	// relative name.
	model_t *MessageSprite(const char *name, model_t *&cached, const char *fallback);
};

extern CEnvironment g_Environment;

// Where two contents meet between two points, to 4 units.
Vector FindSurfaceDividerPoint(Vector from, Vector to);
