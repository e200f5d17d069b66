// Director messages: the server's camera, targets, texts, sounds and console text.
#include <cstdio>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "pm_shared/pm_math.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"
#include "cl_dll/view/view.h"
#include "engine/event_api.h"
#include "pm_shared/pm_shared.h"

namespace {

// These are the command bytes. Values that are not listed, such as 10 and 11, fall through to the
// default case.
enum
{
	DRC_CMD_NONE = 0,
	DRC_CMD_START = 1,
	DRC_CMD_EVENT = 2,
	DRC_CMD_MODE = 3,
	DRC_CMD_CAMERA = 4,
	DRC_CMD_TIMESCALE = 5,
	DRC_CMD_MESSAGE = 6,
	DRC_CMD_SOUND = 7,
	DRC_CMD_STATUS = 8,
	DRC_CMD_BANNER = 9,
	DRC_CMD_STUFFTEXT = 12
};

// A target the director names that is no player (a truncated field reads -1) is none.
int DirectorTarget(int index)
{
	// Indices from 0 to MAX_PLAYERS pass through unchanged. Anything else becomes 0.
	return (index >= 0 && index <= MAX_PLAYERS) ? index : 0;
}

bool AutoDirectorOn(const cvar_t *autoDirector)
{
	// A missing cvar counts as the auto director being off.
	return autoDirector != nullptr && autoDirector->value != 0.0f;
}

}  // namespace

// Each command reads its fields in a fixed order. The fields are read even when the auto director
// ignores them, so every read stays in step with the message's layout.
void CHudSpectator::DirectorMessage(int iSize, void *pbuf)
{
	BufferReader reader("DRCMsg", pbuf, iSize);
	// An empty message reads the byte's failure value, 255: an unknown command.
	const int cmd = reader.ReadByte();

	switch (cmd)
	{
	case DRC_CMD_START:
		// The team number is cleared, then the HUD's init and reset handlers are run with no
		// message.
		g_iTeamNumber = 0;
		gHUD.MsgFunc_InitHUD(nullptr, 0, nullptr);
		gHUD.MsgFunc_ResetHUD(nullptr, 0, nullptr);
		break;

	case DRC_CMD_EVENT:
	{
		const int primary = DirectorTarget(reader.ReadWord());
		const int secondary = DirectorTarget(reader.ReadWord());
		// The last targets are recorded whether or not the auto director is on. The view follows
		// them only when it is on, and the chase camera is reset only when a target changes.
		m_lastPrimaryObject = primary;
		m_lastSecondaryObject = secondary;
		m_iObserverFlags = reader.ReadLong();
		if (AutoDirectorOn(m_autoDirector))
		{
			if (primary != g_iUser2 || secondary != g_iUser3)
				V_ResetChaseCam();
			g_iUser2 = primary;
			g_iUser3 = secondary;
		}
		break;
	}

	case DRC_CMD_MODE:
	{
		const int mode = reader.ReadByte();
		if (AutoDirectorOn(m_autoDirector))
			SetModes(mode, -1);
		break;
	}

	case DRC_CMD_CAMERA:
	{
		vec3_t origin, angles;
		reader.ReadCoordVector(origin);
		reader.ReadCoordVector(angles);
		if (AutoDirectorOn(m_autoDirector))
		{
			_VectorCopy(origin, vJumpOrigin);
			_VectorCopy(angles, vJumpAngles);
			gEngfuncs.SetViewAngles(vJumpAngles);
			// With the auto director on, the sent origin and angles are stored and the view angles
			// are set at once.
			iJumpSpectator = 1;
		}
		break;
	}

	case DRC_CMD_MESSAGE:
	{
		client_textmessage_t &msg = m_HUDMessages[m_lastHudMessage];
		msg.effect = reader.ReadByte();
		const unsigned int colour = static_cast<unsigned int>(reader.ReadLong());
		// The colour is packed as 0xRRGGBB; for example, 0xFF8000 gives r 255, g 128, b 0.
		msg.r1 = msg.r2 = static_cast<byte>((colour >> 16) & 0xFF);
		msg.g1 = msg.g2 = static_cast<byte>((colour >> 8) & 0xFF);
		msg.b1 = msg.b2 = static_cast<byte>(colour & 0xFF);
		msg.a1 = msg.a2 = 255;
		msg.x = reader.ReadFloat();
		msg.y = reader.ReadFloat();
		msg.fadein = reader.ReadFloat();
		msg.fadeout = reader.ReadFloat();
		msg.holdtime = reader.ReadFloat();
		msg.fxtime = reader.ReadFloat();
		// The text is copied into the slot's own buffer, so msg.pMessage stays valid until the
		// ring comes back to this slot, MAX_SPEC_HUD_MESSAGES messages later.
		char *text = m_HUDMessageText[m_lastHudMessage];
		snprintf(text, sizeof(m_HUDMessageText[0]), "%s", reader.ReadString());
		msg.pMessage = text;
		msg.pName = "HUD_MESSAGE";
		gHUD.m_Message.MessageAdd(&msg);
		m_lastHudMessage = (m_lastHudMessage + 1) % MAX_SPEC_HUD_MESSAGES;
		break;
	}

	case DRC_CMD_SOUND:
	{
		// The engine's file system owns the sample: it is played as sent.
		static char sample[2048];
		snprintf(sample, sizeof(sample), "%s", reader.ReadString());
		const float volume = reader.ReadFloat();
		// When the event interface or its sound call is missing, the sound is skipped after its
		// fields are read.
		if (gEngfuncs.pEventAPI && gEngfuncs.pEventAPI->EV_PlaySound)
			gEngfuncs.pEventAPI->EV_PlaySound(0, v_origin, 4, sample, volume, 0.8f, 0, 100);
		break;
	}

	case DRC_CMD_STATUS:
		// The first long is read and discarded. The second is the number of spectators.
		reader.ReadLong();
		m_iSpectatorNumber = reader.ReadLong();
		break;

	// These commands are accepted, and any bytes after the command are left unread.
	case DRC_CMD_TIMESCALE:
	case DRC_CMD_BANNER:
		break;

	case DRC_CMD_STUFFTEXT:
	{
		// Only the engine's filtered entry: the server's text never runs unchecked.
		static char text[2048];
		snprintf(text, sizeof(text), "%s", reader.ReadString());
		gEngfuncs.pfnFilteredClientCmd(text);
		break;
	}

	default:
		gEngfuncs.Con_DPrintf("CHudSpectator::DirectorMessage: unknown command %i.\n", cmd);
		break;
	}
}
