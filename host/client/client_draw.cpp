/*
 * Draws the client's sprites, fills and text through the bound renderer. SetSprite and
 * SetTextColor store the sprite, its tint and the text colour in one shared State that DrawSprite
 * and ConsoleString read later. Every draw call returns silently when no renderer is bound. Text
 * uses the engine font atlas, which is uploaded as a renderer texture on first use and found by
 * name afterwards.
 */
#include "host/client/client_draw.h"

#include "host/client/client_engine.h"
#include "host/core/bitmap_font.h"
#include "host/ref/renderer.h"
#include "host/sprites/sprites.h"

namespace host::client_draw {

namespace {

struct State {
  HSPRITE sprite = 0;
  uint8_t color[3] = {255, 255, 255};
  float text_color[3] = {1.0f, 1.0f, 1.0f};
};

State g_state;

// Clamps to 0..255; the float version scales 0..1 and rounds, so 0.5 gives 128.
uint8_t Channel(int value) { return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value)); }
uint8_t Channel(float value) { return Channel(static_cast<int>(value * 255.0f + 0.5f)); }

// The engine's font as a texture of the bound renderer, made on first use.
int FontTexture(const ref_interface_t &ref) {
  static const char kName[] = "*enginefont";
  if (ref.GL_FindTexture == nullptr || ref.GL_CreateTexture == nullptr) return 0;
  // A texture number of 0 means not found, so an existing atlas is reused instead of being
  // uploaded again.
  if (const int texture = ref.GL_FindTexture(kName)) return texture;
  const std::vector<uint8_t> atlas = FontAtlas();
  return ref.GL_CreateTexture(kName, kFontAtlasSize, kFontAtlasSize, atlas.data(),
                              static_cast<texFlags_t>(TF_NOMIPMAP | TF_CLAMP | TF_NEAREST | TF_HAS_ALPHA));
}

void Glyph(const ref_interface_t &ref, int texture, float x, float y, float w, float h, unsigned char c) {
  constexpr float cell = static_cast<float>(kGlyphCell) / kFontAtlasSize;
  // The atlas holds 16 glyphs per row, so character 65 is column 1, row 4.
  const float s = (c % 16) * cell, t = (c / 16) * cell;
  ref.R_DrawStretchPic(x, y, w, h, s, t, s + cell, t + cell, texture);
}

int CharWidth(unsigned char c) { return ClientEngine().screen.charWidths[c]; }

}  // namespace

void SetSprite(HSPRITE sprite, int r, int g, int b) {
  g_state.sprite = sprite;
  g_state.color[0] = Channel(r);
  g_state.color[1] = Channel(g);
  g_state.color[2] = Channel(b);
}

void DrawSprite(int rendermode, int frame, int x, int y, const wrect_t *rect) {
  const ref_interface_t *ref = CurrentRendererFuncs();
  const sprites::Sprite *sprite = sprites::Get(g_state.sprite);
  if (ref == nullptr || sprite == nullptr || !sprite->from_file) return;
  const mspriteframe_t &picture = sprite->frames[sprites::DrawnFrame(*sprite, frame)];
  if (picture.gl_texturenum == 0) return;

  // wrect_t lists left, right, top and bottom, and no rect means the whole picture. The rect is
  // clipped to the picture: on a 32 x 16 frame, {-4, 40, 0, 8} becomes {0, 32, 0, 8} and draws 32
  // x 8 pixels with t from 0 to 0.5.
  wrect_t rc = rect ? *rect : wrect_t{0, picture.width, 0, picture.height};
  if (rc.left < 0) rc.left = 0;
  if (rc.top < 0) rc.top = 0;
  if (rc.right > picture.width) rc.right = picture.width;
  if (rc.bottom > picture.height) rc.bottom = picture.height;
  // An empty or inverted rect draws nothing.
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;

  const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
  ref->GL_SetRenderMode(rendermode);
  ref->Color4ub(g_state.color[0], g_state.color[1], g_state.color[2], 255);
  ref->R_DrawStretchPic(static_cast<float>(x), static_cast<float>(y), static_cast<float>(rc.right - rc.left),
                        static_cast<float>(rc.bottom - rc.top), rc.left / w, rc.top / h, rc.right / w, rc.bottom / h,
                        picture.gl_texturenum);
}

void Fill(int rendermode, int x, int y, int width, int height, int r, int g, int b, int a) {
  const ref_interface_t *ref = CurrentRendererFuncs();
  if (ref == nullptr || ref->FillRGBA == nullptr) return;
  ref->FillRGBA(rendermode, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                static_cast<float>(height), Channel(r), Channel(g), Channel(b), Channel(a));
}

void Character(int x, int y, int c, int r, int g, int b, float scale) {
  const ref_interface_t *ref = CurrentRendererFuncs();
  if (ref == nullptr) return;
  const int texture = FontTexture(*ref);
  if (texture == 0) return;
  // Only the low byte of c picks the glyph, and its width comes from the client's character width
  // table, multiplied by scale.
  const unsigned char ch = static_cast<unsigned char>(c & 0xFF);
  ref->GL_SetRenderMode(kRenderTransAdd);
  ref->Color4ub(Channel(r), Channel(g), Channel(b), 255);
  Glyph(*ref, texture, static_cast<float>(x), static_cast<float>(y), CharWidth(ch) * scale,
        ClientEngine().screen.iCharHeight * scale, ch);
}

void SetTextColor(float r, float g, float b) {
  g_state.text_color[0] = r;
  g_state.text_color[1] = g;
  g_state.text_color[2] = b;
}

void ConsoleString(int x, int y, const char *text) {
  const float *color = g_state.text_color;
  const ref_interface_t *ref = CurrentRendererFuncs();
  const int texture = ref != nullptr && text != nullptr ? FontTexture(*ref) : 0;
  if (texture != 0) {
    ref->GL_SetRenderMode(kRenderTransTexture);
    ref->Color4ub(Channel(color[0]), Channel(color[1]), Channel(color[2]), 255);
    float pen = static_cast<float>(x);
    // Drawing stops at the first newline, and each glyph advances the pen by its own width.
    for (const char *p = text; *p != '\0' && *p != '\n'; ++p) {
      const unsigned char ch = static_cast<unsigned char>(*p);
      Glyph(*ref, texture, pen, static_cast<float>(y), static_cast<float>(CharWidth(ch)),
            static_cast<float>(ClientEngine().screen.iCharHeight), ch);
      pen += CharWidth(ch);
    }
  }
  // The colour is reset to white after every call, even when nothing was drawn, so SetTextColor
  // applies to the next string only.
  SetTextColor(1.0f, 1.0f, 1.0f);
}

}  // namespace host::client_draw
