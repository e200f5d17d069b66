#include "cl_dll/text/text_message.h"

#include <cstdlib>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/localize/localize.h"
#include "cl_dll/parsemsg.h"
#include "public/crtlib.h"

namespace {

const int MSG_SLOT_SIZE = 512;
const int MAX_KEY_LENGTH = 254;

// A key cut out of running text.
char word_buf[MAX_KEY_LENGTH + 1];
// The shared result of BufferedLocaliseTextString.
char dst_buffer[1024];
// One TextMsg: the format, four arguments and the output.
char szBuf[6][MSG_SLOT_SIZE];

// The empty text LookupString gives for null.
const char g_szEmpty[1] = "";

int __MsgFunc_TextMsg(const char *pszName, int iSize, void *pbuf)
{
	return gHUD.m_TextMessage.MsgFunc_TextMsg(pszName, iSize, pbuf);
}

bool IsKeyChar(char c)
{
	return (c >= 'A' && c <= 'z') || (c >= '0' && c <= '9');
}

// Appends src to the text of dst (whose end is *pos) within size bytes, keeping room for
// the terminator; false once the buffer is full.
bool Append(char *dst, int size, int *pos, const char *src)
{
	for (; src && *src; ++src)
	{
		if (*pos >= size - 1)
			return false;
		dst[(*pos)++] = *src;
	}
	return true;
}

}  // namespace

int CHudTextMessage::Init()
{
	gEngfuncs.pfnHookUserMsg("TextMsg", __MsgFunc_TextMsg);
	gHUD.AddHudElem(this);
	m_iFlags = 0;
	return 1;
}

const char *CHudTextMessage::LookupString(const char *msg, int *msg_dest)
{
	if (msg == nullptr)
		return g_szEmpty;
	if (msg[0] != '#')
		return msg;

	const client_textmessage_t *clmsg = gEngfuncs.pfnTextMessageGet(msg + 1);
	if (clmsg == nullptr || clmsg->pMessage == nullptr)
		return msg;

	if (msg_dest != nullptr && clmsg->effect < 0)
		*msg_dest = -clmsg->effect;
	if (clmsg->pMessage[0] == '#')
		return Localize(clmsg->pMessage + 1);
	return clmsg->pMessage;
}

void CHudTextMessage::LocaliseTextString(const char *msg, char *buffer, int size)
{
	if (buffer == nullptr || size <= 0)
		return;

	int pos = 0;
	const char *src = msg ? msg : "";
	while (*src && pos < size - 1)
	{
		if (*src != '#')
		{
			buffer[pos++] = *src++;
			continue;
		}

		++src;
		int len = 0;
		while (len < MAX_KEY_LENGTH && IsKeyChar(src[len]))
		{
			word_buf[len] = src[len];
			++len;
		}
		word_buf[len] = '\0';

		const client_textmessage_t *clmsg = gEngfuncs.pfnTextMessageGet(word_buf);
		if (clmsg != nullptr && clmsg->pMessage != nullptr && clmsg->pMessage[0] != '#')
		{
			// A plain title stands in for the key; the text goes on after it.
			Append(buffer, size, &pos, clmsg->pMessage);
			src += len;
			continue;
		}

		// A localised text ends the result.
		Append(buffer, size, &pos, Localize(clmsg != nullptr && clmsg->pMessage != nullptr ? clmsg->pMessage + 1 : word_buf));
		break;
	}
	buffer[pos] = '\0';
	buffer[size - 1] = '\0';
}

char *CHudTextMessage::BufferedLocaliseTextString(const char *msg)
{
	LocaliseTextString(msg, dst_buffer, sizeof(dst_buffer));
	return dst_buffer;
}

int CHudTextMessage::MsgFunc_TextMsg(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);

	int msg_dest = reader.ReadByte();
	Q_strncpy(szBuf[0], LookupString(reader.ReadString(), &msg_dest), MSG_SLOT_SIZE);

	// The second argument is usually a player's name, which is never a key.
	for (int i = 1; i <= 4; ++i)
	{
		const char *text = reader.ReadString();
		Q_strncpy(szBuf[i], i == 2 ? text : Localize(LookupString(text)), MSG_SLOT_SIZE);
		StripEndNewlineFromString(szBuf[i]);
	}

	const char *args[4] = {szBuf[1], szBuf[2], szBuf[3], szBuf[4]};
	char *out = szBuf[5];

	switch (msg_dest)
	{
	case HUD_PRINTNOTIFY:
		out[0] = 1;
		Localize_Format(out + 1, MSG_SLOT_SIZE - 1, szBuf[0], args, 4);
		gEngfuncs.pfnConsolePrint(ConvertCRtoNL(out));
		break;

	case HUD_PRINTCONSOLE:
		Localize_Format(out, MSG_SLOT_SIZE, szBuf[0], args, 4);
		gEngfuncs.pfnConsolePrint(ConvertCRtoNL(out));
		break;

	case HUD_PRINTTALK:
		out[0] = 2;
		Localize_Format(out + 1, MSG_SLOT_SIZE - 1, szBuf[0], args, 4);
		gHUD.m_SayText.SayTextPrint(ConvertCRtoNL(out), 128, -1);
		break;

	case HUD_PRINTCENTER:
	{
		Localize_Format(out, MSG_SLOT_SIZE, szBuf[0], args, 4);
		ConvertCRtoNL(out);

		const bool hudFont = gHUD.hud_textmode != nullptr && gHUD.hud_textmode->value != 0.0f;
		int w = 0;
		int h = 0;
		if (hudFont)
			w = DrawUtils::HudStringLen(out, 1.0f);
		else
			gEngfuncs.pfnDrawConsoleStringLen(out, &w, &h);
		const int x = (gHUD.m_scrinfo.iWidth - w) / 2;
		const int y = gHUD.m_scrinfo.iHeight / 3;

		if (hudFont)
		{
			DrawUtils::DrawHudString(x, y, 9999, out, static_cast<int>(DrawUtils::color[0] * 255),
				static_cast<int>(DrawUtils::color[1] * 255), static_cast<int>(DrawUtils::color[2] * 255), 0);
			DrawUtils::color[0] = DrawUtils::color[1] = DrawUtils::color[2] = 1.0f;
		}
		else
		{
			gEngfuncs.pfnDrawConsoleString(x, y, out);
		}
		gEngfuncs.pfnCenterPrint(out);
		break;
	}

	case HUD_PRINTRADIO:
	{
		// The first string is the sender's index; the first argument is the format.
		out[0] = 2;
		Localize_Format(out + 1, MSG_SLOT_SIZE - 1, szBuf[1], args + 1, 3);
		gHUD.m_SayText.SayTextPrint(ConvertCRtoNL(out), 128, atoi(szBuf[0]));
		break;
	}

	default:
		break;
	}
	return 1;
}
