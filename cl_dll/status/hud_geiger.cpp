/*
 * Plays Geiger counter clicks from the server's range byte. The message stores the range times
 * four. Each Draw then uses the first band whose lowest range that value reaches and clicks with
 * that band's chance.
 */
#include "cl_dll/status/hud_geiger.h"

#include <cstdlib>
#include <ctime>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"

namespace {

int __MsgFunc_Geiger(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Geiger.MsgFunc_Geiger(pszName, iSize, pbuf); }

// How often a range clicks (in 128 per frame) and whether it picks among three sounds or two.
struct GeigerBand
{
	int lowest;
	int chance;
	bool three;
};
const GeigerBand kBands[] = {
	{601, 2, false},
	{501, 4, false},
	{301, 8, true},
	{201, 28, true},
	{151, 40, true},
	{101, 60, true},
	{76, 80, true},
	{51, 90, false},
	{1, 95, false},
};

}  // namespace

int CHudGeiger::Init()
{
	gEngfuncs.pfnHookUserMsg("Geiger", __MsgFunc_Geiger);
	m_iGeigerRange = 0;
	m_iFlags = 0;
	gHUD.AddHudElem(this);
	srand(static_cast<unsigned>(time(nullptr)));
	return 1;
}

int CHudGeiger::VidInit()
{
	return 1;
}

int CHudGeiger::MsgFunc_Geiger(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int range = reader.ReadByte();
	// A range byte of 100 becomes 400; bytes above 250 hide the counter.
	m_iGeigerRange = range << 2;
	if (range <= 250)
		m_iFlags |= HUD_ACTIVE;
	else
		m_iFlags &= ~HUD_ACTIVE;
	return 1;
}

int CHudGeiger::Draw(float flTime)
{
	const int r = m_iGeigerRange;
	if (r <= 0 || r >= 1000)
		return 1;

	const float volume = gEngfuncs.pfnRandomFloat(0.25f, 25.0f);
	// Values above 800 never click, though a volume has already been drawn.
	if (r > 800)
		return 1;

	for (const GeigerBand &band : kBands)
	{
		if (r < band.lowest)
			continue;
		if ((rand() & 127) >= band.chance)
			return 1;
		// Three-sound bands add two random bits (0 to 2), favouring the middle sound; 400 falls in
		// the 301 band and clicks 8 times in 128 draws.
		const int n = band.three ? (rand() & 1) + (rand() & 1) : (rand() & 1);
		char sound[32];
		Q_snprintf(sound, sizeof(sound), "player/geiger%d.wav", n + 1);
		gEngfuncs.pfnPlaySoundByName(sound, volume);
		return 1;
	}
	return 1;
}
