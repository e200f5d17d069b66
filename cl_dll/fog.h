// The fog the server asked for, written by the Fog and InitHUD messages and drawn by
// the triangle passes.
#pragma once

struct FogParameters
{
	float color[3];  // 0 to 255
	float density;
	bool affectsSkyBox;
};

extern FogParameters g_FogParameters;
