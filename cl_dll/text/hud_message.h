// Up to 16 timed text messages at once, each at its own place, in its own two colours,
// faded, flickering or scanned out character by character; and the game title, two HUD
// sprites that fade in and out. Messages come from the server by name or as text, and
// from the spectator director as ready records.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/basetypes.h"
#include "engine/client_records.h"

class BufferReader;

#define maxHUDMessages 16
#define MAX_CUSTOM_MESSAGES 16
#define MAX_CUSTOM_MESSAGES_MASK 15
#define MAX_HUDMSG_ARGS 4
#define MAX_HUDMSG_ARG_LENGTH 256
// The longest text a client copy keeps: the longest string a message can carry.
#define MAX_CUSTOM_MESSAGE_TEXT 2048
#define MAX_MESSAGE_LINE 512

struct hud_message_t
{
	client_textmessage_t *pMessage;  // null = slot free
	char args[MAX_HUDMSG_ARGS][MAX_HUDMSG_ARG_LENGTH];
	int arg_count;
};

// The scratch state of the message being drawn.
struct message_parms_t
{
	client_textmessage_t *pMessage;
	float time;  // while drawing the message's local time, between frames the HUD time
	int x, y;
	int totalWidth, totalHeight;
	int width;
	int lines;
	int lineLength;
	int length;
	int r, g, b;
	int text;
	int fadeBlend;  // 255 = fully faded out
	float charTime;
	float fadeTime;
};

class CHudMessage : public CHudBase
{
public:
	~CHudMessage() override {}
	int Init() override;
	int VidInit() override;
	int Draw(float fTime) override;
	void Reset() override;

	int MsgFunc_HudText(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_GameTitle(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_HudTextPro(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_HudTextArgs(const char *pszName, int iSize, void *pbuf);

	// A message by name or by literal text, from that time, in the hint style if asked.
	void MessageAdd(const char *pName, float time, qboolean hintMessage = 0);
	// A ready record, shown in place unless it is a "Custom" copy, which is copied first.
	void MessageAdd(client_textmessage_t *newMessage);
	// The next free client copy: the fields of copyFrom when given, and an owned copy of
	// text as its text (named "Custom") when given. Null when every copy is still shown.
	client_textmessage_t *AllocMessage(const char *text = nullptr, const client_textmessage_t *copyFrom = nullptr);

	float FadeBlend(float fadein, float fadeout, float hold, float localTime);
	int XPosition(float x, int width, int totalWidth);
	int YPosition(float y, int height);

	void MessageDrawScan(client_textmessage_t *pMessage, float time);
	void MessageScanStart();
	void MessageScanNextChar();

	hud_message_t m_pMessages[maxHUDMessages] = {};
	float m_startTime[maxHUDMessages] = {};
	message_parms_t m_parms = {};
	float m_gameTitleTime = 0.0f;
	client_textmessage_t *m_pGameTitle = nullptr;
	int m_HUD_title_vorl = -1;
	int m_HUD_title_dask = -1;

private:
	// A message arrived: the element draws, and the scratch time is the HUD time.
	void MarkArrival();
	// Adds the message named at the reader (and its hint byte when asked) at the HUD time.
	void AddNamed(BufferReader &reader, bool readHint);
	int FirstFreeSlot() const;
	void FreeSlot(int slot);
	// False once the title is over.
	bool DrawTitle(float time);
	// The measuring pass of a message: its lines, widths and characters.
	void MessageMeasure(client_textmessage_t *pMessage);
	// The drawing pass of the message measured last, at that local time.
	void MessageDrawMeasured(float time);
};

// Whether a record is one of the client's copies (whose text the client owns).
bool IsCustomMessage(const client_textmessage_t *message);
// Gives a client copy back; anything else is left alone.
void ReleaseMessage(client_textmessage_t *message);
