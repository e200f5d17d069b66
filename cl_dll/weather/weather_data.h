// The weather areas a server sends: where an area is, how dense, and what its particles
// look like.
#pragma once

#include <cstdint>

#include "dlls/vector.h"
#include "engine/records.h"

// Bits of WeatherData::flags, read only through the accessors below. The NO_ bits switch a feature
// off, so a flags value of 0 leaves wind, puffs, splashes, ripples and water tracing on.
enum
{
	WEATHER_ON = 0x1,
	WEATHER_INDOORS = 0x2,
	WEATHER_NO_WIND = 0x4,
	WEATHER_POINT = 0x8,
	WEATHER_RADIUS = 0x10,
	WEATHER_NO_PUFFS = 0x20,
	WEATHER_NO_SPLASHES = 0x40,
	WEATHER_NO_RIPPLES = 0x80,
	WEATHER_THROUGH_BRUSHES = 0x100,
	WEATHER_NO_WATER = 0x200,
	WEATHER_VOLUME = 0x1000
};

// A horizontal vector of two draws in low..high, x drawn first.
Vector RandomHorizontal(float low, float high);

// The look of one kind of particle. It holds a size range that GetSize turns into one size, a
// color, a starting brightness, a render mode, and a flag that is OR-ed into the particle's render
// flags.
struct ParticleParams
{
	float minSize, maxSize;
	Vector color;
	uint8_t brightness;
	uint8_t renderMode;
	int16_t lightFlag;

	float GetSize() const;
};

// One weather area, with the defaults used when a server sets nothing. CEnvironment::Update skips
// the area until the client time reaches updateTime. It then moves updateTime updatePeriod seconds
// past the current time.
struct WeatherData
{
	int32_t entIndex = 0;
	int32_t flags = 0;
	// Spawn attempts per update, multiplied by the weather value (0..3) and capped at
	// kMaxAttempts. For example, 150 at a weather value of 2 asks for 300 attempts.
	int16_t intensity = 150;
	float updatePeriod = 0.3f;
	int16_t distance = 400;
	int16_t minHeight = 100, maxHeight = 300;
	Vector location;
	Vector absmin, absmax;
	float updateTime = 0.0f;

	bool AllowIndoors() const { return flags & WEATHER_INDOORS; }
	bool RaindropsAffectedByWind() const { return !(flags & WEATHER_NO_WIND); }
	// Rain and snow read the same WEATHER_NO_WIND bit.
	bool SnowflakesAffectedByWind() const { return !(flags & WEATHER_NO_WIND); }
	bool IsLocalizedPoint() const { return flags & WEATHER_POINT; }
	bool DistanceIsRadius() const { return flags & WEATHER_RADIUS; }
	bool WindPuffsAllowed() const { return !(flags & WEATHER_NO_PUFFS); }
	bool SplashesAllowed() const { return !(flags & WEATHER_NO_SPLASHES); }
	bool RipplesAllowed() const { return !(flags & WEATHER_NO_RIPPLES); }
	bool CanGoThroughBrushEntities() const { return flags & WEATHER_THROUGH_BRUSHES; }
	bool ShouldTraceWater() const { return !(flags & WEATHER_NO_WATER); }
	bool IsVolume() const { return flags & WEATHER_VOLUME; }
	// A point or a volume is exactly what NeedsPVSCheck tests, so IsGlobal and NeedsPVSCheck
	// always give opposite answers.
	bool IsGlobal() const { return !IsLocalizedPoint() && !IsVolume(); }
	bool NeedsPVSCheck() const { return IsLocalizedPoint() || IsVolume(); }

	Vector GetWeatherOrigin(const Vector &globalOrigin) const;
	void GetBoundingBox(const Vector &o, Vector &mins, Vector &maxs) const;
	Vector GetRandomOrigin(const Vector &o) const;
	float RandomHeight() const;
};

struct RainData : WeatherData
{
	// The defaults follow ParticleParams order: min size, max size, color, brightness, render
	// mode, light flag.
	ParticleParams raindropParticleParams = {2, 2, Vector(255, 255, 255), 128, 4, 16};
	float raindropStretchY = 40.0f;
	float raindropMinSpeed = 500.0f, raindropMaxSpeed = 1800.0f;
	float raindropLife = 1.0f;
	ParticleParams windParticleParams = {50, 75, Vector(128, 128, 128), 128, 4, 16};
	float windpuffLife = 6.0f;
	ParticleParams splashParticleParams = {20, 25, Vector(255, 255, 255), 150, 5, 64};
	ParticleParams rippleParticleParams = {15, 15, Vector(255, 255, 255), 150, 5, 64};
	model_t *rainSprite = nullptr;
	model_t *windPuffSprite = nullptr;
	model_t *splashSprite = nullptr;
	model_t *rippleSprite = nullptr;

	float GetRaindropFallingSpeed() const;
};

struct SnowData : WeatherData
{
	// Snow overrides the base defaults with more attempts, a longer period and a wider distance.
	// Update can override these values again, on a copy, from the gl_snow_ cvars.
	SnowData()
	{
		intensity = 512;
		updatePeriod = 0.5f;
		distance = 1024;
	}

	ParticleParams snowflakeParticleParams = {2.1f, 2.6f, Vector(200, 200, 200), 154, 5, 16};
	// A flake is created with this brightness. CPartSnowFlake::Think then raises it by 4.5 per
	// think toward snowflakeParticleParams.brightness.
	uint8_t snowflakeInitialBrightness = 154;
	// When gl_snow_speed is positive, Update multiplies both ends of this range by it.
	float snowflakeMinSpeed = 131.0f, snowflakeMaxSpeed = 210.0f;
	float snowflakeLife = 3.0f;
	model_t *snowSprite = nullptr;

	float GetSnowflakeFallingSpeed() const;
};
