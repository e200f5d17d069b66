// The weapon element's life: registration, video init, resets, the per-frame sort and
// confirmation of a chosen weapon, and the server's weapon messages.
#include "cl_dll/ammo/ammo.h"

#include <cmath>
#include <cstring>

#include "cl_dll/ammo/ammo_history.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"
#include "engine/usercmd.h"
#include "public/crtlib.h"

// Reset, HideWeapon and a confirmed choice in Think all set this back to null.
WEAPON *gpActiveSel = nullptr;
// Serves only as a marker value for an open selection with nothing under the cursor; test with
// IsSelectedWeapon before reading any field through gpActiveSel.
WEAPON *const kSelectionOpen = reinterpret_cast<WEAPON *>(1);
// Think sets this to the confirmed weapon's iId, together with three frames in
// g_weaponselect_frames.
int g_weaponselect = 0;
// VidInit overwrites the bucket size from the "bucket1" sprite and puts the ammunition bar size
// back to 20 by 4.
int giBucketWidth = 0, giBucketHeight = 0, giABWidth = 20, giABHeight = 4;

namespace {

// One forwarding hook per message.
template <int (CHudAmmo::*Handler)(const char *, int, void *)>
int Forward(const char *pszName, int iSize, void *pbuf)
{
	// The engine hooks take plain functions, so each instantiation binds one member function and
	// always calls it on the single gHUD.m_Ammo.
	return (gHUD.m_Ammo.*Handler)(pszName, iSize, pbuf);
}

// Command "slotN" passes the zero-based index N - 1, so "slot1" reaches index 0 and "slot10"
// reaches index 9.
template <int N>
void UserCmd_Slot()
{
	gHUD.m_Ammo.SlotInput(N - 1);
}

// The same adapter for commands that take no arguments.
template <void (CHudAmmo::*Command)()>
void Run()
{
	(gHUD.m_Ammo.*Command)();
}

// Init registers every entry with pfnAddCommand, in table order.
const struct
{
	const char *name;
	void (*function)();
} kCommands[] = {
	{"slot1", UserCmd_Slot<1>},
	{"slot2", UserCmd_Slot<2>},
	{"slot3", UserCmd_Slot<3>},
	{"slot4", UserCmd_Slot<4>},
	{"slot5", UserCmd_Slot<5>},
	{"slot6", UserCmd_Slot<6>},
	{"slot7", UserCmd_Slot<7>},
	{"slot8", UserCmd_Slot<8>},
	{"slot9", UserCmd_Slot<9>},
	{"slot10", UserCmd_Slot<10>},
	{"cancelselect", Run<&CHudAmmo::UserCmd_Close>},
	{"invnext", Run<&CHudAmmo::UserCmd_NextWeapon>},
	{"invprev", Run<&CHudAmmo::UserCmd_PrevWeapon>},
	{"adjust_crosshair", Run<&CHudAmmo::UserCmd_Adjust_Crosshair>},
	{"rebuy", Run<&CHudAmmo::UserCmd_Rebuy>},
	{"autobuy", Run<&CHudAmmo::UserCmd_Autobuy>},
};

// Converts the Brass rotation from degrees to radians.
constexpr float kPi = 3.14159265358979f;

// A "WeaponList" byte maximum: 255 means no limit.
int Maximum(int byte)
{
	// Other bytes pass through unchanged: 30 stays 30 and 0 stays 0, which MsgFunc_WeaponList then
	// refuses for an ammunition type in use.
	return byte == 255 ? -1 : byte;
}

}  // namespace

// Hooks the messages, adds the commands and registers the cvars, then resets the selection and
// history and sets the crosshair fields to their defaults.
int CHudAmmo::Init()
{
	gHUD.AddHudElem(this);
	// Marks the element active and asks for Think calls.
	m_iFlags |= HUD_ACTIVE | HUD_THINK;

	gEngfuncs.pfnHookUserMsg("CurWeapon", Forward<&CHudAmmo::MsgFunc_CurWeapon>);
	gEngfuncs.pfnHookUserMsg("WeaponList", Forward<&CHudAmmo::MsgFunc_WeaponList>);
	gEngfuncs.pfnHookUserMsg("AmmoPickup", Forward<&CHudAmmo::MsgFunc_AmmoPickup>);
	gEngfuncs.pfnHookUserMsg("WeapPickup", Forward<&CHudAmmo::MsgFunc_WeapPickup>);
	gEngfuncs.pfnHookUserMsg("ItemPickup", Forward<&CHudAmmo::MsgFunc_ItemPickup>);
	gEngfuncs.pfnHookUserMsg("HideWeapon", Forward<&CHudAmmo::MsgFunc_HideWeapon>);
	gEngfuncs.pfnHookUserMsg("AmmoX", Forward<&CHudAmmo::MsgFunc_AmmoX>);
	gEngfuncs.pfnHookUserMsg("Crosshair", Forward<&CHudAmmo::MsgFunc_Crosshair>);
	gEngfuncs.pfnHookUserMsg("Brass", Forward<&CHudAmmo::MsgFunc_Brass>);

	for (const auto &command : kCommands)
		gEngfuncs.pfnAddCommand(command.name, command.function);

	// DrawHistoryTime in the history code reads this pointer and falls back to its own value while
	// it is null.
	m_pHud_DrawHistory_Time = gEngfuncs.pfnRegisterVariable("hud_drawhistory_time", "5", 0);
	m_pHud_FastSwitch = gEngfuncs.pfnRegisterVariable("hud_fastswitch", "0", FCVAR_ARCHIVE);
	m_pClCrosshairColor = gEngfuncs.pfnRegisterVariable("cl_crosshair_color", "50 250 50", FCVAR_ARCHIVE);
	m_pClCrosshairTranslucent = gEngfuncs.pfnRegisterVariable("cl_crosshair_translucent", "1", FCVAR_ARCHIVE);
	m_pClCrosshairSize = gEngfuncs.pfnRegisterVariable("cl_crosshair_size", "auto", FCVAR_ARCHIVE);
	m_pClDynamicCrosshair = gEngfuncs.pfnRegisterVariable("cl_dynamiccrosshair", "1", FCVAR_ARCHIVE);
	xhair_enable = gEngfuncs.pfnRegisterVariable("xhair_enable", "0", FCVAR_ARCHIVE);
	xhair_gap = gEngfuncs.pfnRegisterVariable("xhair_gap", "0", FCVAR_ARCHIVE);
	xhair_size = gEngfuncs.pfnRegisterVariable("xhair_size", "4", FCVAR_ARCHIVE);
	xhair_thick = gEngfuncs.pfnRegisterVariable("xhair_thick", "0", FCVAR_ARCHIVE);
	xhair_pad = gEngfuncs.pfnRegisterVariable("xhair_pad", "0", FCVAR_ARCHIVE);
	xhair_dot = gEngfuncs.pfnRegisterVariable("xhair_dot", "0", FCVAR_ARCHIVE);
	xhair_t = gEngfuncs.pfnRegisterVariable("xhair_t", "0", FCVAR_ARCHIVE);
	xhair_dynamic_scale = gEngfuncs.pfnRegisterVariable("xhair_dynamic_scale", "0", FCVAR_ARCHIVE);
	xhair_gap_useweaponvalue = gEngfuncs.pfnRegisterVariable("xhair_gap_useweaponvalue", "0", FCVAR_ARCHIVE);
	xhair_dynamic_move = gEngfuncs.pfnRegisterVariable("xhair_dynamic_move", "1", FCVAR_ARCHIVE);
	xhair_color = gEngfuncs.pfnRegisterVariable("xhair_color", "0 255 0 255", FCVAR_ARCHIVE);
	xhair_additive = gEngfuncs.pfnRegisterVariable("xhair_additive", "0", FCVAR_ARCHIVE);

	// Reset already resets gWR and gHR before their Init calls below.
	Reset();
	SetCrosshairDefaults();
	gWR.Init();
	gHR.Init();
	return 1;
}

// The colour 50 250 50 matches the default registered for cl_crosshair_color.
void CHudAmmo::SetCrosshairDefaults()
{
	m_bAdditive = true;
	m_hStaticSpr = 0;
	m_R = 50;
	m_G = 250;
	m_B = 50;
	m_iAlpha = 200;
	m_cvarR = m_cvarG = m_cvarB = -1;
	m_iCurrentCrosshair = 0;
	m_iCrosshairScaleBase = -1;
	m_bDrawCrosshair = true;
}

// Closes the selection, stops the ammunition-number fade, clears the server's hide flags and
// empties the weapon and history resources.
void CHudAmmo::Reset()
{
	m_fFade = 0.0f;
	gpActiveSel = nullptr;
	gHUD.m_iHideHUDDisplay = 0;
	gWR.Reset();
	gHR.Reset();
}

// Sprite indices can change with the video mode, so they and the sizes taken from them are looked
// up again here.
int CHudAmmo::VidInit()
{
	m_HUD_bucket0 = gHUD.GetSpriteIndex("bucket1");
	m_HUD_selection = gHUD.GetSpriteIndex("selection");

	const wrect_t &bucket = gHUD.GetSpriteRect(m_HUD_bucket0);
	giBucketWidth = bucket.right - bucket.left;
	giBucketHeight = bucket.bottom - bucket.top;
	// Rows in the history column are spaced by iHistoryGap, so a bucket 20 pixels tall raises a
	// smaller gap to 20.
	if (giBucketHeight > gHR.iHistoryGap)
		gHR.iHistoryGap = giBucketHeight;

	gWR.LoadAllWeaponSprites();
	giABWidth = 20;
	giABHeight = 4;
	return 1;
}

// Runs every frame; the sort does work only when the weapon bits have changed.
void CHudAmmo::Think()
{
	gWR.SortWeapons(gHUD.m_iWeaponBits, gHUD.m_iGameType == GAME_BMCAMP);

	// The attack press that confirms a choice is used up: it does not fire.
	if (gpActiveSel != nullptr && (gHUD.m_iKeyBits & BUTTON_ATTACK))
	{
		// When the cursor is only on kSelectionOpen, nothing is sent; the selection still closes
		// and the sound still plays.
		if (IsSelectedWeapon(gpActiveSel))
		{
			gEngfuncs.pfnServerCmd(gpActiveSel->szName);
			g_weaponselect = gpActiveSel->iId;
			g_weaponselect_frames = 3;
		}
		gpActiveSel = nullptr;
		// Clears the bit so the confirming press does not fire.
		gHUD.m_iKeyBits &= ~BUTTON_ATTACK;
		gEngfuncs.pfnPlaySoundByName("common/wpn_select.wav", 1.0f);
	}
}

int CHudAmmo::MsgFunc_CurWeapon(const char *pszName, int iSize, void *pbuf)
{
	// The three fields are read before the size is checked.
	BufferReader reader(pszName, pbuf, iSize);
	const int iState = reader.ReadByte();
	const int iId = reader.ReadChar();
	int iClip = reader.ReadChar();

	// A message too short, or an identifier of 0 or below, hides the sprite crosshair and is
	// refused.
	if (iSize < 2 || iId <= 0)
	{
		HideCrosshair();
		return 0;
	}
	// Identifiers from MAX_WEAPONS upward get no record and the message is refused.
	WEAPON *pWeapon = iId < MAX_WEAPONS ? gWR.GetWeapon(iId) : nullptr;
	if (pWeapon == nullptr)
		return 0;

	// A clip below -1 is made positive (-5 becomes 5); -1 itself is kept as no magazine.
	if (iClip < -1)
		iClip = -iClip;
	pWeapon->iClip = iClip;
	// State 0 updates only the clip; the weapon does not become current.
	if (iState == 0)
		return 1;

	// The current weapon is what Draw and the ammunition numbers read.
	m_pWeapon = pWeapon;
	if (gHUD.m_iFOV >= 90)
	{
		// No sprite crosshair at the normal view: it is set and cleared at once.
		if (iState != 1 && pWeapon->hAutoaim)
			SetCrosshair(pWeapon->hAutoaim, pWeapon->rcAutoaim, 255, 255, 255);
		else
			SetCrosshair(pWeapon->hCrosshair, pWeapon->rcCrosshair, 255, 255, 255);
		HideCrosshair();
	}
	else if (iState != 1 && pWeapon->hZoomedAutoaim)
	{
		SetCrosshair(pWeapon->hZoomedAutoaim, pWeapon->rcZoomedAutoaim, 255, 255, 255);
	}
	else
	{
		SetCrosshair(pWeapon->hZoomedCrosshair, pWeapon->rcZoomedCrosshair, 255, 255, 255);
	}
	// The ammunition numbers start bright at 200 and fade from there in DrawAmmoNumbers.
	m_fFade = 200.0f;
	return 1;
}

int CHudAmmo::MsgFunc_WeaponList(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// Zero-initialised, so every sprite handle starts at 0 before LoadWeaponSprites fills them.
	WEAPON record = {};
	Q_strncpy(record.szName, reader.ReadString(), sizeof(record.szName));
	record.iAmmoType = reader.ReadChar();
	record.iMax1 = Maximum(reader.ReadByte());
	record.iAmmo2Type = reader.ReadChar();
	record.iMax2 = Maximum(reader.ReadByte());
	record.iSlot = reader.ReadChar();
	record.iSlotPos = reader.ReadChar();
	record.iId = reader.ReadChar();
	// Every check runs before anything is written: a refused record changes nothing.
	if (reader.Bad())
		return 0;
	record.iFlags = reader.ReadByte();

	// Accepts a type from -1 to MAX_AMMO_TYPES - 1, and a used type needs a nonzero maximum: type
	// 3 with maximum 0 is refused, type -1 passes with any maximum.
	const auto ammoTypeOk = [](int type, int max) {
		return type >= -1 && type < MAX_AMMO_TYPES && (type == -1 || max != 0);
	};
	if (!ammoTypeOk(record.iAmmoType, record.iMax1) || !ammoTypeOk(record.iAmmo2Type, record.iMax2))
		return 0;
	// Bucket, position and identifier must fit the arrays they index.
	if (record.iSlot < 0 || record.iSlot >= MAX_WEAPON_SLOTS || record.iSlotPos < 0 ||
		record.iSlotPos >= MAX_WEAPON_POSITIONS || record.iId < 0 || record.iId >= MAX_WEAPONS)
		return 0;

	// The whole record is replaced, so values from an earlier WeaponList for the same identifier
	// do not survive.
	WEAPON *slot = gWR.GetWeapon(record.iId);
	*slot = record;
	gWR.LoadWeaponSprites(slot);
	return 1;
}

// An empty message changes nothing but still reports success.
int CHudAmmo::MsgFunc_AmmoX(const char *pszName, int iSize, void *pbuf)
{
	if (iSize <= 0)
		return 1;
	BufferReader reader(pszName, pbuf, iSize);
	const int iIndex = reader.ReadByte();
	const int iCount = reader.ReadByte();
	// Both fields are single bytes, so index and count are 0..255.
	gWR.SetAmmo(iIndex, iCount);
	return 1;
}

int CHudAmmo::MsgFunc_AmmoPickup(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int iIndex = reader.ReadByte();
	const int iCount = reader.ReadByte();
	// A pickup of zero ammunition is dropped inside AddToHistory.
	gHR.AddToHistory(HISTSLOT_AMMO, iIndex, iCount);
	return 1;
}

int CHudAmmo::MsgFunc_WeapPickup(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int iIndex = reader.ReadByte();
	// The campaign edition places a picked-up weapon at once.
	if (gHUD.m_iGameType == GAME_BMCAMP)
	{
		// GetWeapon returns null outside its range, which keeps the grid write to a known record.
		if (WEAPON *p = gWR.GetWeapon(iIndex))
			gWR.rgSlots[p->iSlot][p->iSlotPos] = p;
	}
	gHR.AddToHistory(HISTSLOT_WEAP, iIndex);
	return 1;
}

int CHudAmmo::MsgFunc_ItemPickup(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// The name is looked up as a sprite; an unknown name adds no entry.
	gHR.AddToHistory(HISTSLOT_ITEM, reader.ReadString());
	return 1;
}

int CHudAmmo::MsgFunc_HideWeapon(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// The flags are stored before the spectator check, so Draw honours them for spectators too.
	gHUD.m_iHideHUDDisplay = reader.ReadByte();
	// The engine pointer may be null, so it is tested before the call.
	if (gEngfuncs.IsSpectateOnly && gEngfuncs.IsSpectateOnly())
		return 1;
	// Any of these flags closes the selection and drops the sprite crosshair.
	if (gHUD.m_iHideHUDDisplay & (HIDEHUD_WEAPONS | HIDEHUD_FLASHLIGHT | HIDEHUD_ALL | HIDEHUD_CROSSHAIR))
	{
		gpActiveSel = nullptr;
		HideCrosshair();
	}
	return 1;
}

int CHudAmmo::MsgFunc_Crosshair(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// An empty message turns the crosshair on; otherwise a nonzero byte does.
	m_bDrawCrosshair = iSize <= 0 || reader.ReadByte() != 0;
	return 0;
}

int CHudAmmo::MsgFunc_Brass(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	vec3_t origin, ignored, velocity;
	reader.ReadByte();
	reader.ReadCoordVector(origin);
	// The second vector is read only to move past it.
	reader.ReadCoordVector(ignored);
	reader.ReadCoordVector(velocity);
	const int rotation = reader.ReadChar();
	const int model = reader.ReadShort();
	const int soundtype = reader.ReadByte();
	const int life = reader.ReadByte();
	const int client = reader.ReadByte();

	// Rotation is a signed byte in 256ths of a turn: 64 gives 90 degrees, about 1.571 radians, so
	// the offsets below use s of about 1.571 and the origin moves about 14.1 units.
	const float angle = static_cast<float>(rotation) * 360.0f / 256.0f * kPi / 180.0f;
	const float s = fabsf(angle);

	bool viewed;
	// In spectator mode 4, or another spectator mode with the picture-in-picture cvar at 3, the
	// shell is viewed when it belongs to the watched player; otherwise when the engine reports
	// client - 1 as local.
	if (g_iUser1 == 4 || (g_iUser1 != 0 && gHUD.m_Spectator.m_pip->value == 3.0f))
		viewed = client == g_iUser2;
	else
		viewed = gEngfuncs.pEventAPI && gEngfuncs.pEventAPI->EV_IsLocal && gEngfuncs.pEventAPI->EV_IsLocal(client - 1);

	// Right-handed and viewed: the origin moves to the other side and the velocity is pushed along
	// with it.
	if (gHUD.cl_righthand && gHUD.cl_righthand->value != 0.0f && viewed)
	{
		origin[0] += 9.0f * s;
		origin[1] -= 9.0f * s;
		velocity[0] -= 120.0f * s;
		velocity[1] += 120.0f * s;
	}
	else
	{
		origin[0] -= 9.0f * s;
		origin[1] += 9.0f * s;
	}

	// Only the roll carries the rotation.
	vec3_t angles = {0.0f, 0.0f, angle};
	if (gEngfuncs.pEfxAPI && gEngfuncs.pEfxAPI->R_TempModel)
		gEngfuncs.pEfxAPI->R_TempModel(origin, velocity, angles, static_cast<float>(life), model, soundtype);
	return 1;
}
