// The two triangle passes of a view: the overview map in the solid pass; fog, particles
// and weather in the translucent one.
#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/fog.h"
#include "cl_dll/hud.h"
#include "cl_dll/particleman/particleman.h"
#include "cl_dll/prediction_globals.h"
#include "cl_dll/weather/environment.h"
#include "engine/triangleapi.h"

void RenderFog()
{
	FogParameters fog = g_FogParameters;
	if (cl_fog_density)
		fog.density = cl_fog_density->value;
	if (cl_fog_r)
		fog.color[0] = cl_fog_r->value;
	if (cl_fog_g)
		fog.color[1] = cl_fog_g->value;
	if (cl_fog_b)
		fog.color[2] = cl_fog_b->value;
	gEngfuncs.pTriAPI->FogParams(fog.density, fog.affectsSkyBox ? 1 : 0);
	// Fog never covers a head under water.
	const int on = g_iWaterLevel <= 1 && fog.density > 0.0f ? 1 : 0;
	gEngfuncs.pTriAPI->Fog(fog.color, 100.0f, 2000.0f, on);
}

void HUD_DrawNormalTriangles(void)
{
	gHUD.m_Spectator.DrawOverview();
}

void HUD_DrawTransparentTriangles(void)
{
	RenderFog();
	if (g_pParticleMan)
	{
		g_pParticleMan->Update();
		g_Environment.Update();
	}
}
