// Drawing the text messages and the game title: positions, fades, the per-character
// colour of the three effects, and the two passes over each message (measure, draw).
#include <cstdlib>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/text/hud_message.h"
#include "public/float_to_int.h"

namespace {

// Record values times whole numbers are truncated with saturation throughout: records
// can come from the server through the spectator director.

// The common clamp of both positions: a text that would cross the far edge ends at it,
// one that would start before the near edge starts at it.
int ClampPosition(long long position, int size, int screen)
{
	// The far edge is tested first, so a text wider than the screen gets a negative start. For
	// example, W = 640 and size 700 give −60. The sum is taken in long long so that a saturated
	// position plus a size cannot overflow.
	if (position + size > screen)
		return screen - size;
	if (position < 0)
		return 0;
	return static_cast<int>(position);
}

int Width(int sprite)
{
	const wrect_t &rc = gHUD.GetSpriteRect(sprite);
	return rc.right - rc.left;
}

}  // namespace

float CHudMessage::FadeBlend(float fadein, float fadeout, float hold, float localTime)
{
	const float fadeTime = fadein + hold;
	if (localTime < 0)
		return 0.0f;
	if (localTime < fadein)
		return 1.0f - ((fadein - localTime) / fadein);
	if (localTime <= fadeTime)
		return 1.0f;
	if (fadeout > 0)
		return 1.0f - ((localTime - fadeTime) / fadeout);
	return 0.0f;
}

int CHudMessage::XPosition(float x, int width, int totalWidth)
{
	const int W = gHUD.m_scrinfo.iWidth;
	long long position;
	// With x = −1 each line is centred by its own width. Any other negative x places the block's
	// right edge from the right: x = −0.1, W = 640 and totalWidth 200 give 0.9 × 640 − 200 = 376.
	// A non-negative x is a fraction of the screen width.
	if (x == -1.0f)
		position = (W - width) / 2;
	else if (x < 0)
		position = Q_TruncateToInt((1.0f + x) * static_cast<float>(W) - static_cast<float>(totalWidth));
	else
		position = Q_TruncateToInt(x * static_cast<float>(W));
	return ClampPosition(position, width, W);
}

int CHudMessage::YPosition(float y, int height)
{
	const int H = gHUD.m_scrinfo.iHeight;
	long long position;
	// Works like XPosition but with the block height. With y = −1, H = 480 and height 40, y = 220.
	if (y == -1.0f)
		position = Q_TruncateToInt(static_cast<float>(H - height) * 0.5f);
	else if (y < 0)
		position = Q_TruncateToInt((1.0f + y) * static_cast<float>(H) - static_cast<float>(height));
	else
		position = Q_TruncateToInt(y * static_cast<float>(H));
	return ClampPosition(position, height, H);
}

void CHudMessage::MessageScanStart()
{
	const client_textmessage_t *message = m_parms.pMessage;
	const float T = m_parms.time;
	switch (message->effect)
	{
	case 0:
	case 1:
		m_parms.fadeTime = message->fadein + message->holdtime;
		if (T < message->fadein)
		{
			// Before the start (a clock set back) a message without a fade-in is as
			// dark as one with any fade-in there: fully faded.
			m_parms.fadeBlend = message->fadein > 0 ? Q_TruncateToInt((message->fadein - T) / message->fadein * 255.0f) : 255;
		}
		else if (T > m_parms.fadeTime)
		{
			// Past the end of the fade-out the value exceeds 255; MessageScanNextChar turns that
			// into black.
			m_parms.fadeBlend = message->fadeout > 0 ? Q_TruncateToInt((T - m_parms.fadeTime) / message->fadeout * 255.0f) : 255;
		}
		else
		{
			m_parms.fadeBlend = 0;
		}
		m_parms.charTime = 0;
		// For effect 1, about one draw in ten sets charTime to 1. That makes MessageScanNextChar
		// draw each character again in the second colour.
		if (message->effect == 1 && (rand() % 100) < 10)
			m_parms.charTime = 1;
		break;
	case 2:
		// Effect 2 reveals one character every fadein seconds, then holds. For 20 characters,
		// fadein 0.05 and hold 2, the fade-out starts at 3.
		m_parms.fadeTime = static_cast<float>(m_parms.length) * message->fadein + message->holdtime;
		if (T > m_parms.fadeTime && message->fadeout > 0)
			m_parms.fadeBlend = Q_TruncateToInt((T - m_parms.fadeTime) / message->fadeout * 255.0f);
		else
			m_parms.fadeBlend = 0;
		break;
	default:
		break;
	}
}

void CHudMessage::MessageScanNextChar()
{
	const client_textmessage_t *message = m_parms.pMessage;
	int srcRed = message->r1, srcGreen = message->g1, srcBlue = message->b1;
	int destRed = 0, destGreen = 0, destBlue = 0;
	int blend = 0;  // 0: the plain colour

	switch (message->effect)
	{
	case 0:
	case 1:
		blend = m_parms.fadeBlend;
		break;
	case 2:
		// charTime accumulates per character, so the n-th character is revealed at n × fadein.
		m_parms.charTime += message->fadein;
		if (m_parms.charTime > m_parms.time)
		{
			// Not revealed yet.
			srcRed = srcGreen = srcBlue = 0;
		}
		else if (m_parms.time > m_parms.fadeTime)
		{
			blend = m_parms.fadeBlend;
		}
		else
		{
			const float deltaTime = m_parms.time - m_parms.charTime;
			// A fresh character settles from the highlight; without a settling time it
			// is plain at once.
			if (message->fxtime > 0 && deltaTime <= message->fxtime)
			{
				destRed = message->r2;
				destGreen = message->g2;
				destBlue = message->b2;
				// The highlight weight drops from 255 at reveal to 0 at fxtime. With deltaTime 0.1
				// and fxtime 0.2: 255 − (127.5 + 0.5) = 127.
				blend = Q_TruncateToInt(255.0f - (deltaTime / message->fxtime * 255.0f + 0.5f));
			}
		}
		break;
	default:
		break;
	}

	// Only a fade past its end goes above 255. The destination colour there is 0, so the character
	// is black.
	if (blend > 255)
	{
		m_parms.r = (destRed * 255) >> 8;
		m_parms.g = (destGreen * 255) >> 8;
		m_parms.b = (destBlue * 255) >> 8;
	}
	else
	{
		if (blend < 0)
			blend = 0;
		// Mixes the colours with weights out of 256, so a full source channel of 255 with blend 0
		// gives 254.
		m_parms.r = (srcRed * (255 - blend) + destRed * blend) >> 8;
		m_parms.g = (srcGreen * (255 - blend) + destGreen * blend) >> 8;
		m_parms.b = (srcBlue * (255 - blend) + destBlue * blend) >> 8;
	}

	// This runs before the main glyph is drawn, so the flicker glyph lies underneath it at the
	// same spot, under the same bounds test.
	if (message->effect == 1 && m_parms.charTime != 0)
	{
		if (m_parms.x >= 0 && m_parms.y >= 0 &&
			m_parms.x + gHUD.m_scrinfo.charWidths[m_parms.text & 0xFF] <= gHUD.m_scrinfo.iWidth)
			gEngfuncs.pfnDrawCharacter(m_parms.x, m_parms.y, m_parms.text, message->r2, message->g2, message->b2);
	}
}

void CHudMessage::MessageMeasure(client_textmessage_t *pMessage)
{
	m_parms.pMessage = pMessage;
	m_parms.lines = 1;
	m_parms.totalWidth = 0;
	m_parms.width = 0;
	m_parms.length = 0;

	Con_UtfProcessChar(0);
	for (const char *p = pMessage->pMessage != nullptr ? pMessage->pMessage : ""; *p; ++p)
	{
		if (*p == '\n')
		{
			++m_parms.lines;
			if (m_parms.width > m_parms.totalWidth)
				m_parms.totalWidth = m_parms.width;
			m_parms.width = 0;
			// A line feed counts toward length, so in effect 2 it takes one reveal step like a
			// character.
			++m_parms.length;
			continue;
		}
		const int value = Con_UtfProcessChar(static_cast<unsigned char>(*p));
		// Bytes for which the decoder returns 0 add neither width nor length, so a multi-byte
		// character counts once.
		if (value != 0)
		{
			++m_parms.length;
			m_parms.width += gHUD.m_scrinfo.charWidths[value & 0xFF];
		}
	}
	m_parms.totalHeight = m_parms.lines * gHUD.m_scrinfo.iCharHeight;
}

void CHudMessage::MessageDrawMeasured(float time)
{
	client_textmessage_t *message = m_parms.pMessage;
	const int W = gHUD.m_scrinfo.iWidth;
	const short *charWidths = gHUD.m_scrinfo.charWidths;
	m_parms.time = time;
	// The block's top comes from the measured total height; each line then moves down one
	// character height.
	m_parms.y = YPosition(message->y, m_parms.totalHeight);
	m_parms.charTime = 0;
	MessageScanStart();

	const char *text = message->pMessage != nullptr ? message->pMessage : "";
	char line[MAX_MESSAGE_LINE];
	for (int i = 0; i < m_parms.lines; ++i)
	{
		m_parms.lineLength = 0;
		m_parms.width = 0;
		while (*text && *text != '\n' && m_parms.lineLength < MAX_MESSAGE_LINE - 1)
		{
			const unsigned char c = static_cast<unsigned char>(*text++);
			line[m_parms.lineLength++] = static_cast<char>(c);
			const int value = Con_UtfProcessChar(c);
			if (value != 0)
				m_parms.width += charWidths[value & 0xFF];
		}
		line[m_parms.lineLength] = '\0';
		// The line feed (or, after an over-long line, the byte that follows it); never
		// the end of the text.
		if (*text)
			++text;

		// x is computed per line, so with x = −1 each line is centred separately.
		m_parms.x = XPosition(message->x, m_parms.width, m_parms.totalWidth);
		Con_UtfProcessChar(0);
		for (int j = 0; j < m_parms.lineLength; ++j)
		{
			const unsigned char c = static_cast<unsigned char>(line[j]);
			m_parms.text = c;
			const int value = Con_UtfProcessChar(c);
			if (value == 0)
			{
				// The scan-out clock moves once per character, not per byte.
				const float charTime = m_parms.charTime;
				MessageScanNextChar();
				m_parms.charTime = charTime;
			}
			else
			{
				MessageScanNextChar();
			}
			const int width = charWidths[value != 0 ? value & 0xFF : c];
			// A character that would start off-screen or cross the right edge is not drawn and
			// does not advance x.
			if (m_parms.x >= 0 && m_parms.y >= 0 && m_parms.x + width <= W)
				m_parms.x += gEngfuncs.pfnDrawCharacter(m_parms.x, m_parms.y, c, m_parms.r, m_parms.g, m_parms.b);
		}
		m_parms.y += gHUD.m_scrinfo.iCharHeight;
	}
}

// MessageDrawMeasured reads the lines, widths and length left in m_parms by MessageMeasure, so the
// two must run in this order.
void CHudMessage::MessageDrawScan(client_textmessage_t *pMessage, float time)
{
	MessageMeasure(pMessage);
	MessageDrawMeasured(time);
}

bool CHudMessage::DrawTitle(float time)
{
	// The local time uses the start as it was. If the clock went back, the start moves to now, so
	// the next frame counts from 0.
	const float oldTime = m_gameTitleTime;
	if (m_gameTitleTime > time)
		m_gameTitleTime = time;
	const client_textmessage_t *title = m_pGameTitle;
	const float localTime = time - oldTime;
	if (title == nullptr || localTime > title->fadein + title->holdtime + title->fadeout)
	{
		// Zeroing the start makes Draw stop calling this until a new title is set.
		m_gameTitleTime = 0.0f;
		return false;
	}

	const float blend = FadeBlend(title->fadein, title->fadeout, title->holdtime, localTime);
	// The two sprites sit side by side, dask first. They are placed by their combined width and
	// dask's height.
	const int fullWidth = Width(m_HUD_title_dask) + Width(m_HUD_title_vorl);
	const wrect_t &dask = gHUD.GetSpriteRect(m_HUD_title_dask);
	const int x = XPosition(title->x, fullWidth, fullWidth);
	const int y = YPosition(title->y, dask.bottom - dask.top);
	const int r = Q_TruncateToInt(title->r1 * blend);
	const int g = Q_TruncateToInt(title->g1 * blend);
	const int b = Q_TruncateToInt(title->b1 * blend);

	gEngfuncs.pfnSPR_Set(gHUD.GetSprite(m_HUD_title_dask), r, g, b);
	gEngfuncs.pfnSPR_DrawAdditive(0, x, y, &dask);
	gEngfuncs.pfnSPR_Set(gHUD.GetSprite(m_HUD_title_vorl), r, g, b);
	gEngfuncs.pfnSPR_DrawAdditive(0, x + Width(m_HUD_title_dask), y, &gHUD.GetSpriteRect(m_HUD_title_vorl));
	return true;
}

int CHudMessage::Draw(float fTime)
{
	const float t = gHUD.m_flTime;
	bool drawn = false;

	// A nonzero title start means a title is running.
	if (m_gameTitleTime > 0)
		drawn = DrawTitle(t);

	// A start in the future means the clock was set back (a new level): move it.
	for (int i = 0; i < maxHUDMessages; ++i)
	{
		if (m_pMessages[i].pMessage != nullptr && m_startTime[i] > t)
			m_startTime[i] = t + m_parms.time - m_startTime[i] + 0.2f;
	}

	for (int i = 0; i < maxHUDMessages; ++i)
	{
		client_textmessage_t *message = m_pMessages[i].pMessage;
		if (message == nullptr)
			continue;
		// The message is measured first because effect 2's end time depends on its character
		// count.
		MessageMeasure(message);
		const float start = m_startTime[i];
		float endTime = message->effect == 2
			? start + static_cast<float>(m_parms.length) * message->fadein + message->fadeout + message->holdtime
			: start + message->fadein + message->fadeout + message->holdtime;
		if (endTime < fTime)
		{
			// An expired message gives its slot back and is not drawn.
			FreeSlot(i);
			continue;
		}
		MessageDrawMeasured(fTime - start);
		drawn = true;
	}

	// Keeps this frame's HUD time for the next frame's clock check.
	m_parms.time = t;
	// The element deactivates once neither the title nor any message was drawn.
	if (!drawn)
		m_iFlags &= ~HUD_ACTIVE;
	return 1;
}
