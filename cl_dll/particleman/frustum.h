// The six planes of the current view, for the particles' optional frustum tests.
#pragma once

enum FrustumSide
{
	RIGHT = 0,
	LEFT = 1,
	BOTTOM = 2,
	TOP = 3,
	BACK = 4,
	FRONT = 5
};

class CFrustum
{
public:
	// From the renderer's projection and model-view matrices.
	void CalculateFrustum();
	void NormalizeFrustumPlane(float frustum[6][4], int side);

	bool PointInsideFrustum(float x, float y, float z) const;
	bool SphereInsideFrustum(float x, float y, float z, float radius) const;
	// The cube of half-size `size` lies wholly inside.
	bool PlaneInsideFrustum(float x, float y, float z, float size) const;

	float g_flFrustum[6][4] = {};
};

extern CFrustum g_cFrustum;
