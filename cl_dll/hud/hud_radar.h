// The round radar in the top-left corner: teammates around the local player, the bomb
// for the bomb-carrying team, hostages for the other team, and the name of the place the
// player stands in. Markers are filled rectangles, or three small textures of its own
// when the engine offers the render interface.
#pragma once

#include "cl_dll/cl_util.h"
#include "cl_dll/hud_base.h"
#include "engine/cvar.h"

// Starts a marker blinking on the radar from the HUD time: flashes toggles, delta apart.
// Players, the bomb marker and hostages all blink this way.
template <typename Record>
void StartRadarBlink(Record &record, int flashes, float delta, float now)
{
	record.radarflashes = flashes;
	record.radarflashtimedelta = delta;
	record.radarflashtime = now;
}

struct RadarPoint
{
	float x, y, z;
};

class CHudRadar : public CHudBase
{
public:
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Reset() override;
	void InitHUDData() override;
	void Shutdown() override;

	int MsgFunc_Radar(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_HostageK(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_HostagePos(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_BombDrop(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_BombPickup(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_Location(const char *pszName, int iSize, void *pbuf);

	bool InitBuiltinTextures();
	// Where an object lies on the radar relative to its centre; z is how far below the player.
	RadarPoint WorldToRadar(const float *playerOrigin, const float *objectOrigin, const float *viewAngles) const;
	bool FlashTime(float flTime, int player);
	bool HostageFlashTime(float flTime, int hostage);

	CClientSprite m_hRadar;
	CClientSprite m_hRadarOpaque;
	cvar_t *cl_radartype = nullptr;
	bool bUseRenderAPI = false;
	bool bTexturesInitialized = false;
	int hCross = 0, hT = 0, hFlippedT = 0;
	int iMaxRadius = 0;

private:
	enum class Shape
	{
		Dot,
		T,
		FlippedT,
		Cross
	};
	static Shape ShapeByHeight(float z);
	void DrawMarker(Shape shape, const RadarPoint &at, int r, int g, int b, int a);
	void DrawQuad(int texture, int x, int y, int k, int r, int g, int b, int a);
	void DrawPlayerLocation(int y);
};
