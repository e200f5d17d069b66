/*
 * Draws random values for weather areas and particles through the engine's generator. An area is a
 * volume box, a localized point, or a spot around the global origin, tested in that order. The
 * origin, box and spawn point helpers each follow this order.
 */
#include "cl_dll/weather/weather_data.h"

#include <algorithm>
#include <cmath>

#include "cl_dll/cl_dll.h"

namespace {

float RandomFloat(float low, float high) { return gEngfuncs.pfnRandomFloat(low, high); }

// Uniform between the magnitudes of two speeds, the smaller first.
float FallingSpeed(float a, float b)
{
	const float low = std::min(std::fabs(a), std::fabs(b));
	const float high = std::max(std::fabs(a), std::fabs(b));
	// Equal bounds return without a draw. Example: speeds of -300 and 200 give a draw in 200..300.
	return low != high ? RandomFloat(low, high) : low;
}

}  // namespace

Vector RandomHorizontal(float low, float high)
{
	const float x = RandomFloat(low, high);
	const float y = RandomFloat(low, high);
	return Vector(x, y, 0);
}

float ParticleParams::GetSize() const
{
	return maxSize > minSize ? RandomFloat(minSize, maxSize) : minSize;
}

float RainData::GetRaindropFallingSpeed() const
{
	return FallingSpeed(raindropMinSpeed, raindropMaxSpeed);
}

float SnowData::GetSnowflakeFallingSpeed() const
{
	return FallingSpeed(snowflakeMinSpeed, snowflakeMaxSpeed);
}

Vector WeatherData::GetWeatherOrigin(const Vector &globalOrigin) const
{
	if (IsVolume())
		return Vector((absmin.x + absmax.x) * 0.5f, (absmin.y + absmax.y) * 0.5f, absmin.z + 8);
	if (IsLocalizedPoint())
		return location;
	return globalOrigin;
}

void WeatherData::GetBoundingBox(const Vector &o, Vector &mins, Vector &maxs) const
{
	if (IsVolume())
	{
		mins = absmin;
		maxs = absmax;
		return;
	}
	mins = Vector(o.x - distance, o.y - distance, o.z);
	// The box spans the distance each way in x and y, and rises to the larger of the two heights.
	maxs = Vector(o.x + distance, o.y + distance, o.z + std::max(minHeight, maxHeight));
}

float WeatherData::RandomHeight() const
{
	return minHeight < maxHeight ? RandomFloat(minHeight, maxHeight) : minHeight;
}

Vector WeatherData::GetRandomOrigin(const Vector &o) const
{
	if (IsVolume())
	{
		const float x = RandomFloat(absmin.x, absmax.x);
		const float y = RandomFloat(absmin.y, absmax.y);
		// Spawns stay in the top two thirds of the box. A box from z 0 to 300 gives a z between
		// 100 and 300.
		return Vector(x, y, RandomFloat(absmin.z + (absmax.z - absmin.z) / 3, absmax.z));
	}
	Vector at = o;
	if (DistanceIsRadius())
	{
		// The signed radius along a random angle keeps points within a disc of the given distance.
		const float r = RandomFloat(-distance, distance);
		const float angle = RandomFloat(0.0f, 2.0f * static_cast<float>(M_PI));
		at.x += r * std::cos(angle);
		at.y += r * std::sin(angle);
	}
	else
	{
		at.x += RandomFloat(-distance, distance);
		at.y += RandomFloat(-distance, distance);
	}
	at.z += RandomHeight();
	return at;
}
