/*
 * Runs the observer camera on the client: console commands and button presses choose a main view
 * mode and an inset mode, and pick which player to follow. The main mode and target live in the
 * globals g_iUser1 and g_iUser2 and the inset in spec_pip_internal, and SetModes changes them;
 * when the client is not spectate-only it asks the server instead, with specmode and follownext.
 * Each frame Draw reports auto-director changes to the engine, applies the zoom and pan deltas
 * held by the movement keys, and draws names on the map views. Reset reloads the map overview only
 * when the level changes.
 */
#include "cl_dll/hud/hud_spectator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "cl_dll/view/view.h"
#include "engine/cl_entity.h"
#include "engine/demo_api.h"
#include "engine/usercmd.h"
#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "public/float_to_int.h"

namespace {

// Until the engine hands out its records, the inset and the director are off, so the
// views and the ammunition display never read a null variable.
cvar_t g_pipOff = {const_cast<char *>("spec_pip_internal"), const_cast<char *>("0"), 0, 0.0f, nullptr};
cvar_t g_autoDirectorOff = {
	const_cast<char *>("spec_autodirector_internal"), const_cast<char *>("0"), 0, 0.0f, nullptr};

// "t" flips the variable, any other argument is written as its text.
void SetOrToggle(const char *usage, const char *variable)
{
	// With no argument only the usage prints; "t" turns 0 into 1 and any other value, such as 2,
	// into 0.
	if (gEngfuncs.Cmd_Argc() <= 1)
	{
		gEngfuncs.Con_Printf("%s", usage);
		return;
	}
	const char *arg = gEngfuncs.Cmd_Argv(1);
	if (strcmp(arg, "t") == 0)
		gEngfuncs.Cvar_SetValue(variable, gEngfuncs.pfnGetCvarFloat(variable) == 0.0f ? 1.0f : 0.0f);
	else
		gEngfuncs.Cvar_Set(variable, arg);
}

void __CmdFunc_SpectatorMode()
{
	gHUD.m_Spectator.SpectatorMode();
}
void __CmdFunc_SpectatorSpray()
{
	gHUD.m_Spectator.SpectatorSpray();
}
void __CmdFunc_SpectatorHelp()
{
	gHUD.m_Spectator.SpectatorHelp();
}
void __CmdFunc_SpectatorMenu()
{
	gHUD.m_Spectator.SpectatorMenu();
}
void __CmdFunc_SpecDrawNames()
{
	gHUD.m_Spectator.SpecDrawNames();
}
void __CmdFunc_SpecDrawCone()
{
	gHUD.m_Spectator.SpecDrawCone();
}
void __CmdFunc_SpecDrawStatus()
{
	gHUD.m_Spectator.SpecDrawStatus();
}
void __CmdFunc_HudSayText()
{
	gHUD.m_Spectator.HudSayText();
}
void __CmdFunc_SpecAutoDirector()
{
	gHUD.m_Spectator.SpecAutoDirector();
}
void __CmdFunc_SpecPip()
{
	gHUD.m_Spectator.SpecPip();
}

bool IsMapMode(int mode)
{
	return mode == OBS_MAP_FREE || mode == OBS_MAP_CHASE;
}

// The mode after `mode` on the jump key; locked chase is never reached.
int NextJumpMode(int mode)
{
	switch (mode)
	{
	case OBS_CHASE_FREE:
		return OBS_IN_EYE;
	case OBS_IN_EYE:
		return OBS_ROAMING;
	case OBS_ROAMING:
		return OBS_MAP_FREE;
	case OBS_MAP_FREE:
		return OBS_MAP_CHASE;
	default:
		return OBS_CHASE_FREE;
	}
}

// Both target jumps in FindNextPlayer, to a found player or back to the fallback camera, go
// through here.
void JumpCamera(const float *origin, const float *angles)
{
	_VectorCopy(origin, vJumpOrigin);
	_VectorCopy(angles, vJumpAngles);
	iJumpSpectator = 1;
}

}  // namespace

// Both pointers are valid from construction, before Init replaces them with the engine's
// variables.
CHudSpectator::CHudSpectator() : m_autoDirector(&g_autoDirectorOff), m_pip(&g_pipOff) {}

int CHudSpectator::InsetMode() const
{
	// The float is truncated, so 2.7 gives inset 2.
	return m_pip ? Q_TruncateToInt(m_pip->value) : INSET_OFF;
}

int CHudSpectator::Init()
{
	gHUD.AddHudElem(this);
	m_iFlags |= HUD_ACTIVE | HUD_THINK;
	m_flNextObserverInput = 0.0f;
	m_zoomDelta = 0.0f;
	m_moveDelta = 0.0f;
	iJumpSpectator = 0;
	m_lastPrimaryObject = m_lastSecondaryObject = 0;
	m_lastAutoDirector = 0.0f;
	ClearOverview();
	ClearMarkers();
	const cvar_t *chat = gHUD.m_SayText.m_HUD_saytext;
	m_chatEnabled = chat != nullptr && chat->value != 0.0f;

	gEngfuncs.pfnAddCommand("spec_mode", __CmdFunc_SpectatorMode);
	gEngfuncs.pfnAddCommand("spec_decal", __CmdFunc_SpectatorSpray);
	gEngfuncs.pfnAddCommand("spec_help", __CmdFunc_SpectatorHelp);
	gEngfuncs.pfnAddCommand("spec_menu", __CmdFunc_SpectatorMenu);
	gEngfuncs.pfnAddCommand("spec_drawnames", __CmdFunc_SpecDrawNames);
	gEngfuncs.pfnAddCommand("spec_drawcone", __CmdFunc_SpecDrawCone);
	gEngfuncs.pfnAddCommand("spec_drawstatus", __CmdFunc_SpecDrawStatus);
	gEngfuncs.pfnAddCommand("hud_saytext", __CmdFunc_HudSayText);
	gEngfuncs.pfnAddCommand("spec_autodirector", __CmdFunc_SpecAutoDirector);
	gEngfuncs.pfnAddCommand("spec_pip", __CmdFunc_SpecPip);

	m_drawnames = gEngfuncs.pfnRegisterVariable("spec_drawnames_internal", "1", 0);
	m_drawcone = gEngfuncs.pfnRegisterVariable("spec_drawcone_internal", "1", 0);
	m_drawstatus = gEngfuncs.pfnRegisterVariable("spec_drawstatus_internal", "1", 0);
	m_autoDirector = gEngfuncs.pfnRegisterVariable("spec_autodirector_internal", "1", 0);
	m_HUD_saytext = gEngfuncs.pfnRegisterVariable("hud_saytext_internal", "1", 0);
	m_pip = gEngfuncs.pfnRegisterVariable("spec_pip_internal", "1", 0);

	// Readiness is judged before the fallbacks go in, so a missing variable still fails Init while
	// Draw and SetModes keep a non-null pointer.
	const bool registered = m_drawnames && m_drawcone && m_drawstatus && m_autoDirector && m_pip;
	if (m_autoDirector == nullptr)
		m_autoDirector = &g_autoDirectorOff;
	if (m_pip == nullptr)
		m_pip = &g_pipOff;
	if (!registered)
	{
		gEngfuncs.Con_Printf("ERROR! Couldn't register all spectator variables.\n");
		return 0;
	}
	return 1;
}

int CHudSpectator::VidInit()
{
	m_hsprPlayerRed = gEngfuncs.pfnSPR_Load("sprites/iplayerred.spr");
	m_hsprPlayerBlue = gEngfuncs.pfnSPR_Load("sprites/iplayerblue.spr");
	m_hsprPlayerDead = gEngfuncs.pfnSPR_Load("sprites/iplayerdead.spr");
	m_hsprPlayer = gEngfuncs.pfnSPR_Load("sprites/iplayer.spr");
	m_hsprPlayerVIP = gEngfuncs.pfnSPR_Load("sprites/iplayervip.spr");
	m_hsprPlayerC4 = gEngfuncs.pfnSPR_Load("sprites/iplayerc4.spr");
	m_hsprUnkownMap = gEngfuncs.pfnSPR_Load("sprites/tile.spr");
	m_hsprBeam = gEngfuncs.pfnSPR_Load("sprites/laserbeam.spr");
	m_hsprCamera = gEngfuncs.pfnSPR_Load("sprites/camera.spr");
	m_hsprBomb = gEngfuncs.pfnSPR_Load("sprites/ic4.spr");
	m_hsprBackpack = gEngfuncs.pfnSPR_Load("sprites/ibackpack.spr");
	m_hsprHostage = gEngfuncs.pfnSPR_Load("sprites/ihostage.spr");
	return 1;
}

int CHudSpectator::Draw(float flTime)
{
	if (!g_iUser1)
		return 0;

	// A change of the auto-director by any path is reported to the engine once.
	if (m_autoDirector->value != m_lastAutoDirector)
	{
		m_lastAutoDirector = m_autoDirector->value;
		char cmd[64];
		snprintf(cmd, sizeof(cmd), "spec_set_ad %f", m_autoDirector->value);
		gEngfuncs.pfnClientCmd(cmd);
		// Turning the director off frees a locked chase camera, and turning it on locks a free
		// one; other modes are left alone.
		if (m_autoDirector->value == 0.0f && g_iUser1 == OBS_CHASE_LOCKED)
			SetModes(OBS_CHASE_FREE, INSET_OFF);
		else if (m_autoDirector->value != 0.0f && g_iUser1 == OBS_CHASE_FREE)
			SetModes(OBS_CHASE_LOCKED, INSET_OFF);
	}

	if (m_zoomDelta != 0.0f && g_iUser1 == OBS_MAP_FREE)
	{
		m_mapZoom += m_zoomDelta;
		// Zoom moves 0.01 per frame and stays within 0.5 to 3, so going from 1 to 3 takes 200
		// frames.
		if (m_mapZoom > 3.0f)
			m_mapZoom = 3.0f;
		if (m_mapZoom < 0.5f)
			m_mapZoom = 0.5f;
	}

	// The pan moves the map origin 12 units per frame along the view's right vector, in every mode
	// except roaming.
	if (m_moveDelta != 0.0f && g_iUser1 != OBS_ROAMING)
	{
		vec3_t right;
		gEngfuncs.pfnAngleVectors(v_angles, nullptr, right, nullptr);
		VectorNormalize(right);
		VectorMA(m_mapOrigin, m_moveDelta, right, m_mapOrigin);
	}

	if (IsMapMode(g_iUser1) && m_drawnames && m_drawnames->value != 0.0f)
		DrawPlayerNames();
	return 1;
}

void CHudSpectator::InitHUDData()
{
	m_lastPrimaryObject = m_lastSecondaryObject = 0;
	iJumpSpectator = 0;
	g_iUser1 = g_iUser2 = 0;
	m_flNextObserverInput = 0.0f;
	m_lastHudMessage = 0;
	m_iSpectatorNumber = 0;
	ClearOverview();
	ClearMarkers();

	const bool playingBack = gEngfuncs.pDemoAPI && gEngfuncs.pDemoAPI->IsPlayingback();
	// Spectate-only clients and demo playback start with the director on; other clients start with
	// it off.
	m_autoDirector->value = (gEngfuncs.IsSpectateOnly() || playingBack) ? 1.0f : 0.0f;

	Reset();
	// g_iUser1 was zeroed above, so SetModes never finds chase-free already current and does not
	// return early.
	SetModes(OBS_CHASE_FREE, INSET_OFF);
	g_iUser2 = 0;  // no target until the director names one
	if (gHUD.default_fov != nullptr)
		gHUD.m_iFOV = Q_TruncateToInt(gHUD.default_fov->value);
}

void CHudSpectator::Reset()
{
	const char *level = gEngfuncs.pfnGetLevelName ? gEngfuncs.pfnGetLevelName() : nullptr;
	if (level == nullptr)
		level = "";
	// Only a change of level reparses the overview and reloads its sprites; a null level name
	// counts as empty.
	if (strncmp(m_OverviewData.map, level, sizeof(m_OverviewData.map) - 1) != 0)
	{
		ParseOverviewFile();
		LoadMapSprites();
	}
	ClearMarkers();
	SetSpectatorStartPosition();
}

void CHudSpectator::ClearMarkers()
{
	memset(m_OverviewEntities, 0, sizeof(m_OverviewEntities));
}

void CHudSpectator::SetModes(int iNewMainMode, int iNewInsetMode)
{
	if (iNewMainMode == -1)
		iNewMainMode = g_iUser1;
	// -1 keeps the current value of either mode.
	if (iNewInsetMode == -1)
		iNewInsetMode = InsetMode();

	// The inset is the client's own: taken before anything is checked.
	m_pip->value = static_cast<float>(iNewInsetMode);

	if (iNewMainMode < OBS_CHASE_LOCKED || iNewMainMode > OBS_MAP_CHASE)
	{
		gEngfuncs.Con_Printf("Invalid spectator mode.\n");
		return;
	}
	// An unchanged main mode returns here, so no mode text is shown again.
	if (iNewMainMode == g_iUser1)
		return;

	if (!gEngfuncs.IsSpectateOnly())
	{
		char cmd[32];
		snprintf(cmd, sizeof(cmd), "specmode %i", iNewMainMode);
		// A client that is not spectate-only only asks the server; g_iUser1 is not changed here.
		gEngfuncs.pfnServerCmd(cmd);
		return;
	}

	// Without a target, any mode but roaming first tries the last primary target, then the next
	// active player.
	if (!g_iUser2 && iNewMainMode != OBS_ROAMING)
	{
		if (IsActivePlayer(gEngfuncs.GetEntityByIndex(m_lastPrimaryObject)))
		{
			g_iUser2 = m_lastPrimaryObject;
			g_iUser3 = m_lastSecondaryObject;
		}
		else
		{
			FindNextPlayer(false);
		}
	}

	g_iUser1 = iNewMainMode;
	if (g_iUser1 == OBS_ROAMING && g_iUser2)
	{
		// Free look starts where the chase camera was.
		V_GetChasePos(g_iUser2, v_cl_angles, vJumpOrigin, vJumpAngles);
		gEngfuncs.SetViewAngles(vJumpAngles);
		iJumpSpectator = 1;
	}
	else if (IsMapMode(g_iUser1))
	{
		m_mapZoom = m_OverviewData.zoom;
		_VectorCopy(m_OverviewData.origin, m_mapOrigin);
	}

	char key[32];
	snprintf(key, sizeof(key), "#Spec_Mode%d", g_iUser1);
	char text[128];
	// The buffer is the byte 4 followed by the localised mode name, handed to the text message
	// handler with a length that counts the terminator.
	snprintf(text, sizeof(text), "%c%s", 4, CHudTextMessage::BufferedLocaliseTextString(key));
	gHUD.m_TextMessage.MsgFunc_TextMsg(nullptr, static_cast<int>(strlen(text)) + 1, text);
}

bool CHudSpectator::IsActivePlayer(cl_entity_t *ent)
{
	// Only a solid player entity other than the local player, inside the player table and with a
	// non-empty name, can be followed.
	if (ent == nullptr || !ent->player || ent->curstate.solid == 0)
		return false;
	if (ent == gEngfuncs.GetLocalPlayer())
		return false;
	if (!IsPlayerIndex(ent->index))
		return false;
	const char *name = g_PlayerInfoList[ent->index].name;
	return name != nullptr && name[0] != '\0';
}

void CHudSpectator::FindNextPlayer(bool bReverse)
{
	if (!gEngfuncs.IsSpectateOnly())
	{
		char cmd[32];
		snprintf(cmd, sizeof(cmd), "follownext %i", bReverse ? 1 : 0);
		gEngfuncs.pfnServerCmd(cmd);
		return;
	}

	// The server's state can name anything: the walk starts inside the table.
	const int start = IsPlayerIndex(g_iUser2) ? g_iUser2 : 1;
	g_iUser2 = 0;
	// Names are refreshed first because IsActivePlayer rejects a player with an empty name.
	gHUD.m_Scoreboard.GetAllPlayersInfo();

	const int step = bReverse ? -1 : 1;
	int index = start;
	// The start slot is tested last, so when only the current target is active it is chosen again;
	// forward from MAX_PLAYERS wraps to 1, and back from 1 wraps to MAX_PLAYERS.
	do
	{
		index += step;
		if (index > MAX_PLAYERS)
			index = 1;
		if (index < 1)
			index = MAX_PLAYERS;
		cl_entity_t *ent = gEngfuncs.GetEntityByIndex(index);
		if (IsActivePlayer(ent))
		{
			g_iUser2 = index;
			JumpCamera(ent->origin, ent->angles);
			return;
		}
	} while (index != start);

	gEngfuncs.Con_DPrintf("No observer targets.\n");
	// With no one to follow, the camera jumps to the stored fallback position.
	JumpCamera(m_cameraOrigin, m_cameraAngles);
}

int CHudSpectator::ToggleInset(bool allowOff)
{
	// Under main modes below the map views the cycle skips INSET_CHASE_FREE and wraps after
	// INSET_MAP_CHASE; under the map views any map inset wraps. allowOff decides whether a wrap
	// lands on INSET_OFF or on the first usable inset.
	int next = InsetMode() + 1;
	if (g_iUser1 < OBS_MAP_FREE)
	{
		if (next > INSET_MAP_CHASE)
			next = allowOff ? INSET_OFF : INSET_MAP_FREE;
		else if (next == INSET_CHASE_FREE)
			next = INSET_MAP_FREE;
	}
	else if (next >= INSET_MAP_FREE)
	{
		next = allowOff ? INSET_OFF : INSET_CHASE_FREE;
	}
	return next;
}

void CHudSpectator::HandleButtonsDown(int ButtonPressed)
{
	if (gHUD.m_iIntermission || !g_iUser1)
		return;
	const bool spectateOnly = gEngfuncs.IsSpectateOnly() != 0;
	if (!spectateOnly && gEngfuncs.pDemoAPI && gEngfuncs.pDemoAPI->IsPlayingback())
		return;
	const float now = gEngfuncs.GetClientTime();
	// Presses are ignored for 0.2 s after each handled one.
	if (now < m_flNextObserverInput)
		return;

	if (ButtonPressed & BUTTON_DUCK)
		gHUD.m_SpectatorGui.UserCmd_ToggleSpectatorMenu();

	// Use cycles the inset and may turn it off; otherwise the inset is kept.
	const int newInset = (ButtonPressed & BUTTON_USE) ? ToggleInset(true) : InsetMode();
	int newMain = g_iUser1;

	// Jump and the attack buttons act only for spectate-only clients.
	if (spectateOnly)
	{
		if (ButtonPressed & BUTTON_JUMP)
			newMain = NextJumpMode(newMain);

		if (ButtonPressed & (BUTTON_ATTACK | BUTTON_ATTACK2))
		{
			// Primary attack steps forward and secondary attack steps backward through the
			// players.
			FindNextPlayer((ButtonPressed & BUTTON_ATTACK2) != 0);
			if (g_iUser1 == OBS_ROAMING)
			{
				gEngfuncs.SetViewAngles(vJumpAngles);
				iJumpSpectator = 1;
				gHUD.m_Health.m_iPlayerLastPointedAt = g_iUser2;
				if (IsPlayerIndex(g_iUser2))
					g_PlayerExtraInfo[g_iUser2].showhealth = gHUD.m_flTime + 3.0f;
			}
			m_autoDirector->value = 0.0f;  // the spectator took over
		}
	}

	SetModes(newMain, newInset);

	// Checked after SetModes, so the keys pan and zoom only once the map-free view is in force;
	// the deltas last until HandleButtonsUp.
	if (g_iUser1 == OBS_MAP_FREE)
	{
		if (ButtonPressed & BUTTON_FORWARD)
			m_zoomDelta = 0.01f;
		if (ButtonPressed & BUTTON_BACK)
			m_zoomDelta = -0.01f;
		if (ButtonPressed & BUTTON_MOVELEFT)
			m_moveDelta = -12.0f;
		if (ButtonPressed & BUTTON_MOVERIGHT)
			m_moveDelta = 12.0f;
	}

	m_flNextObserverInput = now + 0.2f;
}

void CHudSpectator::HandleButtonsUp(int ButtonPressed)
{
	if (ButtonPressed & (BUTTON_FORWARD | BUTTON_BACK))
		m_zoomDelta = 0.0f;
	if (ButtonPressed & (BUTTON_MOVELEFT | BUTTON_MOVERIGHT))
		m_moveDelta = 0.0f;
}

void CHudSpectator::SpectatorMode()
{
	const int argc = gEngfuncs.Cmd_Argc();
	// One argument keeps the inset, two set both modes, and more than two change nothing.
	if (argc <= 1)
	{
		gEngfuncs.Con_Printf("usage:  spec_mode <Main Mode> [<Inset Mode>]\n");
		return;
	}
	const int main = static_cast<int>(strtol(gEngfuncs.Cmd_Argv(1), nullptr, 10));
	if (argc == 2)
		SetModes(main, -1);
	else if (argc == 3)
		SetModes(main, static_cast<int>(strtol(gEngfuncs.Cmd_Argv(2), nullptr, 10)));
}

void CHudSpectator::SpectatorSpray()
{
	if (!gEngfuncs.IsSpectateOnly())
		return;
	vec3_t forward, start, end;
	gEngfuncs.pfnAngleVectors(v_angles, forward, nullptr, nullptr);
	_VectorCopy(v_origin, start);
	// The trace reaches 128 units ahead of the view; a miss sends nothing.
	VectorMA(start, 128.0f, forward, end);
	const pmtrace_t *trace = gEngfuncs.PM_TraceLine(start, end, 0, 2, -1);
	if (trace == nullptr || trace->fraction == 1.0f)
		return;
	char cmd[128];
	// The server gets the hit point to two decimals and the entity that was hit.
	snprintf(cmd, sizeof(cmd), "drc_spray %.2f %.2f %.2f %i", trace->endpos[0], trace->endpos[1], trace->endpos[2],
		trace->ent);
	gEngfuncs.pfnServerCmd(cmd);
}

void CHudSpectator::SpectatorHelp()
{
	const char *text = CHudTextMessage::BufferedLocaliseTextString("#Spec_Help_Text");
	const int width = DrawUtils::ConsoleStringLen(text);
	// The help text is centred across the screen and placed a third of the way down.
	DrawUtils::DrawConsoleString((gHUD.m_scrinfo.iWidth - width) / 2, gHUD.m_scrinfo.iHeight / 3, text);
}

void CHudSpectator::SpectatorMenu()
{
	SetOrToggle("usage:  spec_menu <0|1>\n", "spec_menu_internal");
}

void CHudSpectator::SpecDrawNames()
{
	SetOrToggle("usage:  spec_drawnames <0|1>\n", "spec_drawnames_internal");
}

void CHudSpectator::SpecDrawCone()
{
	SetOrToggle("usage:  spec_drawcone <0|1>\n", "spec_drawcone_internal");
}

void CHudSpectator::SpecDrawStatus()
{
	SetOrToggle("usage:  spec_drawstatus <0|1>\n", "spec_drawstatus_internal");
}

void CHudSpectator::HudSayText()
{
	SetOrToggle("usage:  hud_saytext <0|1>\n", "hud_saytext_internal");
}

void CHudSpectator::SpecAutoDirector()
{
	SetOrToggle("usage:  spec_autodirector <0|1>\n", "spec_autodirector_internal");
}

void CHudSpectator::SpecPip()
{
	if (gEngfuncs.Cmd_Argc() <= 1)
	{
		gEngfuncs.Con_Printf("usage:  spec_pip <0|1>\n");
		return;
	}
	const char *arg = gEngfuncs.Cmd_Argv(1);
	// Any argument other than "t" is written straight to the variable, without going through
	// SetModes.
	if (strcmp(arg, "t") != 0)
	{
		gEngfuncs.Cvar_Set("spec_pip_internal", arg);
		return;
	}
	if (m_pip == nullptr || m_pip->value == 0.0f)
	{
		ParseOverviewFile();
		LoadMapSprites();
		// Turning the inset on loads the overview and picks a view unlike the main one: a chase
		// inset over a map, a map inset otherwise.
		SetModes(-1, IsMapMode(g_iUser1) ? INSET_CHASE_LOCKED : INSET_MAP_FREE);
	}
	else
	{
		SetModes(-1, INSET_OFF);
	}
}
