/*
 * Keeps the six planes of the current view in g_cFrustum and tests points, spheres and cubes
 * against them. CalculateFrustum reads the projection and model-view matrices through the triangle
 * API and multiplies them into one clip matrix. Each plane adds one column to the fourth column or
 * subtracts it, then is scaled to a unit normal so Distance is measured in world units. The tests
 * hold only for the view of the last CalculateFrustum call.
 */
#include "cl_dll/particleman/frustum.h"

#include <cmath>

#include "cl_dll/cl_dll.h"
#include "engine/triangleapi.h"

CFrustum g_cFrustum;

namespace {

constexpr int kModelViewMatrix = 0x0BA6;
constexpr int kProjectionMatrix = 0x0BA7;

float Distance(const float plane[4], float x, float y, float z)
{
	// Signed distance: positive on the inside of the plane.
	return plane[0] * x + plane[1] * y + plane[2] * z + plane[3];
}

}  // namespace

void CFrustum::NormalizeFrustumPlane(float frustum[6][4], int side)
{
	float *p = frustum[side];
	const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
	// A degenerate plane is left unscaled rather than divided by zero.
	if (length == 0.0f)
		return;
	for (int i = 0; i < 4; ++i)
		p[i] /= length;
}

void CFrustum::CalculateFrustum()
{
	float proj[16] = {};
	float modl[16] = {};
	gEngfuncs.pTriAPI->GetMatrix(kProjectionMatrix, proj);
	gEngfuncs.pTriAPI->GetMatrix(kModelViewMatrix, modl);
	float clip[16];
	for (int i = 0; i < 4; ++i)
		for (int j = 0; j < 4; ++j)
		{
			float sum = 0.0f;
			for (int k = 0; k < 4; ++k)
				sum += modl[i * 4 + k] * proj[k * 4 + j];
			clip[i * 4 + j] = sum;
		}
	auto column = [&clip](int j, int row) { return clip[row * 4 + j]; };
	// side, the axis column, and whether it is added to or taken from column 3
	const struct
	{
		int side, axis;
		float sign;
	} planes[] = {{RIGHT, 0, -1}, {LEFT, 0, 1}, {BOTTOM, 1, 1}, {TOP, 1, -1}, {BACK, 2, -1}, {FRONT, 2, 1}};
	for (const auto &plane : planes)
	{
		for (int row = 0; row < 4; ++row)
			g_flFrustum[plane.side][row] = column(3, row) + plane.sign * column(plane.axis, row);
		NormalizeFrustumPlane(g_flFrustum, plane.side);
	}
}

bool CFrustum::PointInsideFrustum(float x, float y, float z) const
{
	for (const auto &plane : g_flFrustum)
		if (Distance(plane, x, y, z) <= 0.0f)
			return false;
	return true;
}

bool CFrustum::SphereInsideFrustum(float x, float y, float z, float radius) const
{
	for (const auto &plane : g_flFrustum)
		if (Distance(plane, x, y, z) <= -radius)
			return false;
	return true;
}

bool CFrustum::PlaneInsideFrustum(float x, float y, float z, float size) const
{
	for (const auto &plane : g_flFrustum)
		for (int corner = 0; corner < 8; ++corner)
		{
			// Bits 0, 1 and 2 of corner choose +size or -size on x, y and z: corner 5 is (+size,
			// -size, +size).
			const float cx = x + ((corner & 1) ? size : -size);
			const float cy = y + ((corner & 2) ? size : -size);
			const float cz = z + ((corner & 4) ? size : -size);
			if (Distance(plane, cx, cy, cz) <= 0.0f)
				return false;
		}
	return true;
}
