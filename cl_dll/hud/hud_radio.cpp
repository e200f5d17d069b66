/*
 * Hooks three server messages and turns them into sounds and voice state: a radio sentence played
 * by name with a radar blink for its sender, a reload sound whose volume and variant come from two
 * optional bytes, and a bot's talking flag passed on to HUD_VoiceStatus. Voice keeps
 * g_PlayerExtraInfo[].talking in step with a sprite temp entity above the player. The sprite's
 * think callback reads that same flag each frame and kills the sprite once it drops, so clearing
 * the flag is all Voice has to do to remove the icon.
 */
#include "cl_dll/hud/hud_radio.h"

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"
#include "engine/efx_api.h"
#include "engine/event_api.h"
#include "engine/tempent.h"

namespace {

// Plain functions the engine can hook; each forwards to the single CHudRadio inside gHUD.
int __MsgFunc_SendAudio(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Radio.MsgFunc_SendAudio(pszName, iSize, pbuf); }
int __MsgFunc_ReloadSound(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Radio.MsgFunc_ReloadSound(pszName, iSize, pbuf); }
int __MsgFunc_BotVoice(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Radio.MsgFunc_BotVoice(pszName, iSize, pbuf); }

// The talking icon ends as soon as its player stops talking.
void VoiceIconThink(TEMPENTITY *ent, float frametime, float currenttime)
{
	// An index outside the player table ends the icon too, so the check never reads past
	// g_PlayerExtraInfo.
	const int player = ent->clientIndex;
	if (!IsPlayerIndex(player) || !g_PlayerExtraInfo[player].talking)
		ent->die = 0.0f;
}

// Highest entity number a talking icon may follow.
constexpr int kMaxVoicePlayer = 63;

}  // namespace

void Broadcast(const char *msg, int pitch)
{
	if (msg == nullptr)
		return;
	if (msg[0] == '%' && msg[1] == '!')
		++msg;
	gEngfuncs.pfnPlaySoundVoiceByName(msg, 1.0f, pitch);
}

int CHudRadio::Init()
{
	gEngfuncs.pfnHookUserMsg("SendAudio", __MsgFunc_SendAudio);
	gEngfuncs.pfnHookUserMsg("ReloadSound", __MsgFunc_ReloadSound);
	gEngfuncs.pfnHookUserMsg("BotVoice", __MsgFunc_BotVoice);
	gHUD.AddHudElem(this);
	m_iFlags = 0;
	return 1;
}

int CHudRadio::MsgFunc_SendAudio(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int sender = reader.ReadByte();
	const char *sound = reader.ReadString();
	const int pitch = reader.ReadShort();
	// The sound plays whatever the sender byte holds; only the radar blink needs a valid player
	// index.
	Broadcast(sound, pitch);
	if (IsPlayerIndex(sender))
		StartRadarBlink(g_PlayerExtraInfo[sender], 22, 0.5f, gHUD.m_flTime);
	return 1;
}

int CHudRadio::MsgFunc_ReloadSound(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int volume = reader.ReadByte();
	// A missing volume byte means full volume; otherwise 0..255 maps to 0..1, so 128 gives about
	// 0.50.
	const float fraction = reader.Bad() ? 1.0f : volume / 255.0f;
	const int kind = reader.ReadByte();
	// The shot variant is chosen only when the second byte is present and zero; an absent byte or
	// any other value plays the generic reload.
	const bool shot = !reader.Bad() && kind == 0;
	gEngfuncs.pfnPlaySoundByName(shot ? "weapons/generic_shot_reload.wav" : "weapons/generic_reload.wav", fraction);
	return 1;
}

int CHudRadio::MsgFunc_BotVoice(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int talking = reader.ReadByte();
	const int player = reader.ReadByte();
	// The message carries the flag before the player, and the call takes them the other way round.
	HUD_VoiceStatus(player, talking);
	return 1;
}

void CHudRadio::Voice(int entindex, bool talking)
{
	if (entindex < 1 || entindex > kMaxVoicePlayer)
		return;
	extra_player_info_t &info = g_PlayerExtraInfo[entindex];
	// A repeated state does nothing, so a second "talking" never spawns a second icon.
	if (info.talking == talking)
		return;
	if (!talking)
	{
		// Only the flag is cleared here; VoiceIconThink sees it on the icon's next think and
		// removes the icon.
		info.talking = false;
		return;
	}

	event_api_t *ev = gEngfuncs.pEventAPI;
	efx_api_t *efx = gEngfuncs.pEfxAPI;
	if (ev == nullptr || ev->EV_FindModelIndex == nullptr || efx == nullptr || efx->R_DefaultSprite == nullptr)
		return;
	const int model = ev->EV_FindModelIndex("sprites/voiceicon.spr");
	if (model == 0)
		return;
	float origin[3] = {0.0f, 0.0f, 0.0f};
	TEMPENTITY *icon = efx->R_DefaultSprite(origin, model, 0.0f);
	if (icon == nullptr)
		return;
	// The flag is set only once the sprite exists, so any failed step above leaves the player not
	// talking and a later call can try again.
	info.talking = true;
	icon->callback = VoiceIconThink;
	icon->flags = 0x98000;
	icon->tentOffset[0] = icon->tentOffset[1] = 0.0f;
	// The icon rides 40 units above the followed player; the 60-second die time caps its life even
	// if the flag stays set.
	icon->tentOffset[2] = 40.0f;
	icon->clientIndex = static_cast<short>(entindex);
	icon->entity.curstate.scale = 0.6f;
	icon->entity.curstate.rendermode = kRenderTransAdd;
	icon->die = gHUD.m_flTime + 60.0f;
}
