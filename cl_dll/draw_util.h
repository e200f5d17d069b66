// HUD text and number drawing: colour escapes, right alignment, digit sprites,
// text width, and the per-character conversion from UTF-8 to the engine's 8-bit
// code page.
#pragma once

#include "engine/basetypes.h"

// The code page of the HUD font and whether HUD text arrives as UTF-8; refreshed
// every frame from con_charset and cl_charset.
extern int g_codepage;
extern qboolean g_accept_utf8;

// Colours selected by a caret and a digit (the digit modulo 8).
extern const unsigned char g_color_table[8][4];

// The code-page value of one byte of HUD text; byte 0 starts the decoder afresh.
int Con_UtfProcessChar(int in);
int Con_UtfProcessCharForce(int in);

class DrawUtils
{
public:
	// Left to right from x, not past iMaxX when it is above 0; returns the x after the text.
	static int DrawHudString(int x, int y, int iMaxX, const char *str, int r, int g, int b, float scale = 0.0f);
	// Ends at x, not left of iMinX; returns the left edge of what was drawn.
	static int DrawHudStringReverse(int x, int y, int iMinX, const char *str, int r, int g, int b, float scale = 0.0f);
	// Width of the text as DrawHudString draws it, up to the first line feed.
	static int HudStringLen(const char *str, float scale = 0.0f);

	// iFlags for DrawHudNumber.
	enum
	{
		DHN_DRAWZERO = 1,
		DHN_2DIGITS = 2,
		DHN_3DIGITS = 4
	};
	static int DrawHudNumber(int x, int y, int iFlags, int iNumber, int r, int g, int b);
	static int DrawHudNumber2(int x, int y, bool DrawZero, int iDigits, int iNumber, int r, int g, int b);
	static int DrawHudNumber2(int x, int y, int iNumber, int r, int g, int b);

	// Console-style text: the HUD font while hud_textmode is on, the engine's console font otherwise.
	static void SetConsoleTextColor(float r, float g, float b);
	static int DrawConsoleString(int x, int y, const char *string);
	static void ConsoleStringSize(const char *string, int *width, int *height);
	static int ConsoleStringLen(const char *string);

	// One textured quad through the triangle table; texture and render mode are the caller's.
	static void Draw2DQuad(float x1, float y1, float x2, float y2);

	static float color[3];

private:
	static int DrawCharacter(int x, int y, int ch, int r, int g, int b, float scale);
	static void DrawDigit(int x, int y, int digit, int r, int g, int b);
};
