// The 3-vector that server-style game code computes with: positions, directions and
// angles (pitch, yaw, roll in degrees). Converts from and to the engine's float[3].
#pragma once

#include <cmath>

#include "engine/basetypes.h"

class Vector
{
public:
	constexpr Vector() = default;
	constexpr Vector(float X, float Y, float Z) : x(X), y(Y), z(Z) {}
	Vector(const float *v) : x(v[0]), y(v[1]), z(v[2]) {}

	Vector operator+(const Vector &v) const { return Vector(x + v.x, y + v.y, z + v.z); }
	Vector operator-(const Vector &v) const { return Vector(x - v.x, y - v.y, z - v.z); }
	Vector operator*(float f) const { return Vector(x * f, y * f, z * f); }
	Vector operator/(float f) const { return Vector(x / f, y / f, z / f); }
	bool operator==(const Vector &v) const { return x == v.x && y == v.y && z == v.z; }
	bool operator!=(const Vector &v) const { return !(*this == v); }

	float Length() const { return std::sqrt(x * x + y * y + z * z); }
	// Into an engine vector.
	void CopyToArray(float *out) const
	{
		out[0] = x;
		out[1] = y;
		out[2] = z;
	}

	float x = 0.0f, y = 0.0f, z = 0.0f;
};

inline Vector operator*(float f, const Vector &v) { return v * f; }
inline float DotProduct(const Vector &a, const Vector &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

extern const Vector g_vecZero;
