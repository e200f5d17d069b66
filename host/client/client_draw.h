// The client's 2D entries drawn through the bound renderer, as the renderer's interface
// expects them: sprites with their render modes, fills, the engine's font for
// characters and console strings. Without a renderer nothing is drawn; the draw record
// of client_engine is kept the same either way.
#pragma once

#include "engine/cdll_int.h"
#include "engine/client_records.h"

namespace host::client_draw {

// pfnSPR_Set: the sprite and colour (each clamped to 0..255) of the next draws.
void SetSprite(HSPRITE sprite, int r, int g, int b);
// pfnSPR_Draw, _DrawHoles, _DrawAdditive: the render mode, the frame (past the last: the
// last), the rectangle of the frame (null: all of it) clipped to the frame, at (x, y).
void DrawSprite(int rendermode, int frame, int x, int y, const wrect_t *rect);
// pfnFillRGBA (kRenderTransAdd) and pfnFillRGBABlend (kRenderTransTexture).
void Fill(int rendermode, int x, int y, int width, int height, int r, int g, int b, int a);
// One glyph of the engine's font in a cell of the character's width and the character
// height, scaled, additively in (r, g, b).
void Character(int x, int y, int c, int r, int g, int b, float scale);
// pfnDrawSetTextColor, and pfnDrawConsoleString's glyphs: blended in that colour, which
// then returns to white.
void SetTextColor(float r, float g, float b);
void ConsoleString(int x, int y, const char *text);

}  // namespace host::client_draw
