// Adding text messages: by name, by text, as hints and as ready records; the pool of
// client copies; the four server messages.
#include "cl_dll/text/hud_message.h"

#include <cmath>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/localize/localize.h"
#include "cl_dll/parsemsg.h"

namespace {

int __MsgFunc_HudText(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Message.MsgFunc_HudText(pszName, iSize, pbuf); }
int __MsgFunc_GameTitle(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Message.MsgFunc_GameTitle(pszName, iSize, pbuf); }
int __MsgFunc_HudTextPro(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Message.MsgFunc_HudTextPro(pszName, iSize, pbuf); }
int __MsgFunc_HudTextArgs(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Message.MsgFunc_HudTextArgs(pszName, iSize, pbuf); }

const char kCustomName[] = "Custom";

// One client copy: the record and the text it owns. A copy is held from the moment it
// is handed out until its message leaves its slot (or is not shown at all), so that a
// shown message never loses its record or its text to a later copy.
struct CustomMessage
{
	client_textmessage_t record;
	char text[MAX_CUSTOM_MESSAGE_TEXT];
	bool held;
};
CustomMessage g_pCustomMessage[MAX_CUSTOM_MESSAGES];
int g_iCustomMessageMod = 0;

CustomMessage *PoolEntry(const client_textmessage_t *message)
{
	for (CustomMessage &entry : g_pCustomMessage)
	{
		if (&entry.record == message)
			return &entry;
	}
	return nullptr;
}

bool IsNamedCustom(const client_textmessage_t *message)
{
	return message->pName != nullptr && strcmp(message->pName, kCustomName) == 0;
}

const char *TextOf(const client_textmessage_t *message)
{
	return message->pMessage != nullptr ? message->pMessage : "";
}

// Characters of a text as the HUD font decodes it.
int DecodedLength(const char *text)
{
	int n = 0;
	Con_UtfProcessChar(0);
	for (const char *p = text; *p; ++p)
	{
		if (Con_UtfProcessChar(static_cast<unsigned char>(*p)) != 0)
			++n;
	}
	return n;
}

// The look of a message made up by the client: effect, colours, place and times.
struct MessageStyle
{
	int effect;
	byte r1, g1, b1, a1;
	byte r2, g2, b2, a2;
	float x, y;
	float fadein, fadeout, fxtime;
};

// A text without a table entry: grey, scanned out from orange, centred at 0.7 of the height.
const MessageStyle kDefaultStyle = {2, 100, 100, 100, 100, 240, 110, 0, 0, -1.0f, 0.7f, 0.01f, 1.5f, 0.25f};
// A hint: green, scanned out quickly, held by its length.
const MessageStyle kHintStyle = {2, 40, 255, 40, 200, 0, 255, 0, 200, -1.0f, 0.7f, 0.01f, 0.7f, 0.07f};

void ApplyStyle(client_textmessage_t *message, const MessageStyle &style)
{
	message->effect = style.effect;
	message->r1 = style.r1;
	message->g1 = style.g1;
	message->b1 = style.b1;
	message->a1 = style.a1;
	message->r2 = style.r2;
	message->g2 = style.g2;
	message->b2 = style.b2;
	message->a2 = style.a2;
	message->x = style.x;
	message->y = style.y;
	message->fadein = style.fadein;
	message->fadeout = style.fadeout;
	message->fxtime = style.fxtime;
}

void SetDefaults(client_textmessage_t *message)
{
	ApplyStyle(message, kDefaultStyle);
	message->holdtime = 5.0f;
}

void SetHintStyle(client_textmessage_t *message, const char *name)
{
	ApplyStyle(message, kHintStyle);
	if (strcmp(name, "#Spec_Duck") == 0)
	{
		message->holdtime = 6.0f;
	}
	else
	{
		const float hold = static_cast<float>(DecodedLength(message->pMessage)) / 25.0f;
		message->holdtime = hold > 1.0f ? hold : 1.0f;
	}
}

bool SamePlace(const client_textmessage_t *a, const client_textmessage_t *b)
{
	return std::fabs(a->y - b->y) < 0.0001f && std::fabs(a->x - b->x) < 0.0001f;
}

}  // namespace

bool IsCustomMessage(const client_textmessage_t *message)
{
	return PoolEntry(message) != nullptr;
}

void ReleaseMessage(client_textmessage_t *message)
{
	if (CustomMessage *entry = PoolEntry(message))
		entry->held = false;
}

client_textmessage_t *CHudMessage::AllocMessage(const char *text, const client_textmessage_t *copyFrom)
{
	for (int tries = 0; tries < MAX_CUSTOM_MESSAGES; ++tries)
	{
		CustomMessage &entry = g_pCustomMessage[g_iCustomMessageMod];
		g_iCustomMessageMod = (g_iCustomMessageMod + 1) & MAX_CUSTOM_MESSAGES_MASK;
		// Never the record or the text being copied.
		const bool copiesItself = &entry.record == copyFrom ||
			(text != nullptr && text >= entry.text && text < entry.text + sizeof(entry.text));
		if (entry.held || copiesItself)
			continue;

		entry.held = true;
		entry.record = copyFrom != nullptr ? *copyFrom : client_textmessage_t{};
		if (text != nullptr)
		{
			Q_strncpy(entry.text, text, sizeof(entry.text));
			entry.record.pMessage = entry.text;
			entry.record.pName = kCustomName;
		}
		return &entry.record;
	}
	return nullptr;
}

int CHudMessage::Init()
{
	gEngfuncs.pfnHookUserMsg("HudText", __MsgFunc_HudText);
	gEngfuncs.pfnHookUserMsg("GameTitle", __MsgFunc_GameTitle);
	gEngfuncs.pfnHookUserMsg("HudTextPro", __MsgFunc_HudTextPro);
	gEngfuncs.pfnHookUserMsg("HudTextArgs", __MsgFunc_HudTextArgs);
	gHUD.AddHudElem(this);
	Reset();
	return 1;
}

int CHudMessage::VidInit()
{
	m_HUD_title_dask = gHUD.GetSpriteIndex("title_dask");
	m_HUD_title_vorl = gHUD.GetSpriteIndex("title_vorl");
	return 1;
}

void CHudMessage::Reset()
{
	for (int i = 0; i < maxHUDMessages; ++i)
	{
		FreeSlot(i);
		m_startTime[i] = 0.0f;
	}
	m_gameTitleTime = 0.0f;
	m_pGameTitle = nullptr;
}

int CHudMessage::FirstFreeSlot() const
{
	for (int i = 0; i < maxHUDMessages; ++i)
	{
		if (m_pMessages[i].pMessage == nullptr)
			return i;
	}
	return -1;
}

void CHudMessage::FreeSlot(int slot)
{
	ReleaseMessage(m_pMessages[slot].pMessage);
	m_pMessages[slot].pMessage = nullptr;
	m_pMessages[slot].arg_count = 0;
}

void CHudMessage::MessageAdd(const char *pName, float time, qboolean hintMessage)
{
	if (pName == nullptr)
		return;
	const int slot = FirstFreeSlot();
	if (slot < 0)
		return;

	client_textmessage_t *message = nullptr;
	const char *key = pName[0] == '#' ? pName + 1 : pName;
	if (client_textmessage_t *found = gEngfuncs.pfnTextMessageGet(key))
	{
		if (found->pMessage != nullptr && found->pMessage[0] == '#')
			message = AllocMessage(CHudTextMessage::BufferedLocaliseTextString(found->pMessage), found);
		else if (IsNamedCustom(found) || hintMessage)
			// The hint style goes on a copy: the engine's record stays as it is for
			// every later use of its name.
			message = AllocMessage(found->pMessage, found);
		else
			message = found;
	}
	else
	{
		message = AllocMessage(pName[0] == '#' ? Localize(pName + 1) : pName);
		if (message != nullptr)
			SetDefaults(message);
	}
	if (message == nullptr)
		return;

	if (message->pMessage == nullptr || message->pMessage[0] == '\0')
	{
		ReleaseMessage(message);
		return;
	}
	if (hintMessage)
		SetHintStyle(message, pName);

	for (int i = 0; i < maxHUDMessages; ++i)
	{
		const client_textmessage_t *shown = m_pMessages[i].pMessage;
		if (shown == nullptr)
			continue;
		if (strcmp(TextOf(shown), message->pMessage) == 0)
		{
			ReleaseMessage(message);
			return;
		}
		if (SamePlace(shown, message))
			FreeSlot(i);
	}

	m_pMessages[slot].pMessage = message;
	m_pMessages[slot].arg_count = 0;
	m_startTime[slot] = time;
}

void CHudMessage::MessageAdd(client_textmessage_t *newMessage)
{
	MarkArrival();
	if (newMessage == nullptr)
		return;
	// The slot first, so that no copy is made for a message that cannot be shown.
	const int slot = FirstFreeSlot();
	if (slot < 0)
		return;
	client_textmessage_t *message = newMessage;
	if (IsNamedCustom(newMessage))
	{
		message = AllocMessage(newMessage->pMessage != nullptr ? newMessage->pMessage : "", newMessage);
		if (message == nullptr)
			return;
	}
	m_pMessages[slot].pMessage = message;
	m_pMessages[slot].arg_count = 0;
	m_startTime[slot] = gHUD.m_flTime;
}

void CHudMessage::MarkArrival()
{
	m_iFlags |= HUD_ACTIVE;
	m_parms.time = gHUD.m_flTime;
}

void CHudMessage::AddNamed(BufferReader &reader, bool readHint)
{
	// The name outlives the reader's buffer: the hint byte and the arguments follow it.
	char name[2048];
	Q_strncpy(name, reader.ReadString(), sizeof(name));
	const int hint = readHint ? reader.ReadByte() : 0;
	MessageAdd(name, gHUD.m_flTime, hint != 0);
}

int CHudMessage::MsgFunc_HudText(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	AddNamed(reader, false);
	MarkArrival();
	return 1;
}

int CHudMessage::MsgFunc_HudTextPro(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	AddNamed(reader, true);
	MarkArrival();
	return 1;
}

int CHudMessage::MsgFunc_HudTextArgs(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	AddNamed(reader, true);

	for (int i = 0; i < maxHUDMessages; ++i)
	{
		hud_message_t &slot = m_pMessages[i];
		if (slot.pMessage == nullptr || m_startTime[i] != gHUD.m_flTime)
			continue;
		const int count = reader.Bad() ? 255 : reader.ReadByte();
		if (reader.Bad())
		{
			slot.arg_count = MAX_HUDMSG_ARGS;
			for (char *arg : slot.args)
				arg[0] = '\0';
			break;
		}
		slot.arg_count = count < MAX_HUDMSG_ARGS ? count : MAX_HUDMSG_ARGS;
		for (int k = 0; k < slot.arg_count; ++k)
		{
			const char *arg = reader.ReadString();
			// Arguments keep 127 characters.
			Q_strncpy(slot.args[k], Localize(reader.Bad() ? "" : arg), 128);
		}
		break;
	}
	MarkArrival();
	return 1;
}

int CHudMessage::MsgFunc_GameTitle(const char *pszName, int iSize, void *pbuf)
{
	client_textmessage_t *title = gEngfuncs.pfnTextMessageGet("GAMETITLE");
	if (title != nullptr)
	{
		m_pGameTitle = title;
		m_iFlags |= HUD_ACTIVE;
		m_gameTitleTime = gHUD.m_flTime;
	}
	return 1;
}
