/*
 * Before Init runs, m_pip and m_autoDirector point at local variables holding "0", so reading them
 * never meets a null. Init replaces them with engine-registered variables that default to "1"
 * whenever registration returns one. Overview marks are only counted, and the last entity is kept.
 */
#include "cl_dll/hud.h"

namespace {

// Until the engine gives its records, the inset and the director are off.
cvar_t g_pipOff = {const_cast<char *>("spec_pip_internal"), const_cast<char *>("0"), 0, 0.0f, nullptr};
cvar_t g_autoDirectorOff = {
	const_cast<char *>("spec_autodirector_internal"), const_cast<char *>("0"), 0, 0.0f, nullptr};

}  // namespace

CHudSpectator::CHudSpectator() : m_pip(&g_pipOff), m_autoDirector(&g_autoDirectorOff) {}

int CHudSpectator::Init()
{
	gHUD.AddHudElem(this);
	// A null return leaves the local variable holding "0" in place.
	if (cvar_t *autoDirector = gEngfuncs.pfnRegisterVariable("spec_autodirector_internal", "1", 0))
		m_autoDirector = autoDirector;
	if (cvar_t *pip = gEngfuncs.pfnRegisterVariable("spec_pip_internal", "1", 0))
		m_pip = pip;
	return 1;
}

void CHudSpectator::DirectorMessage(int iSize, void *pbuf) {}

bool CHudSpectator::AddOverviewEntityToList(HSPRITE sprite, cl_entity_t *ent, float killTime)
{
	++m_iOverviewMarks;
	m_pLastOverviewEntity = ent;
	return true;
}
