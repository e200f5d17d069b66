// The render-mode table. Each cell lists only what the drawer changes; Keep leaves the
// GL as it is, so that a cell makes exactly the calls its drawer always made.
#include "glrender/gl_render_modes.h"

#include "glrender/gl_state.h"

namespace {

// Keep makes no GL call at all, so a field left at Keep keeps whatever an earlier cell or drawer
// set; SetCap turns On into pglEnable and Off into pglDisable.
enum Switch : unsigned char { Keep, On, Off };
// NoFunc makes no pglBlendFunc call. Alpha blends source alpha over one minus source alpha, Add
// adds source-alpha-weighted colour to the destination, OneOne adds without weights, and Multiply
// scales the destination by the source colour.
enum Func : unsigned char { NoFunc, Alpha, Add, OneOne, Multiply };  // blend functions
// FogBack turns GL_FOG on only when gl_fog is non-zero, and FogOff turns it off. Both do nothing
// while the drawer's scene fog is off (see SetFog).
enum Fog : unsigned char { FogKeep, FogBack, FogOff };
// The colour Apply sends: White is opaque white, BlendAlpha is white with tr.blend as alpha,
// BlendGrey puts tr.blend in all three colour channels with alpha 1, and EntityColour uses the
// entity's rendercolor with renderamt as alpha.
enum Colour : unsigned char { NoColour, White, BlendAlpha, BlendGrey, EntityColour };
// NoEnv makes no pglTexEnvi call; Modulate and Replace pick GL_MODULATE and GL_REPLACE.
enum Env : unsigned char { NoEnv, Modulate, Replace };
// Compared exactly in Apply, so any other value, including the 0.0f in kLeave, makes a
// pglAlphaFunc call.
constexpr float kNoRef = -1.0f;

// Apply handles each field of a cell on its own. A field at its no-call value (Keep, NoFunc,
// FogKeep, NoColour, NoEnv, kNoRef) leaves that part of GL untouched.
struct ModeState {
  Switch blend;
  Func func;
  Switch depth_write;
  Switch depth_test;
  Switch alpha_test;
  float alpha_ref;  // alpha function GL_GREATER with this reference; kNoRef none
  Switch texturing;
  Fog fog;
  Colour colour;
  Env env;
};

// Columns: kRenderNormal .. kRenderTransAdd, kRenderMultiply, then any other value.
constexpr int kColumns = 8;
// Modes from kRenderNormal through kRenderTransAdd use their own value as the row. kRenderMultiply
// goes to row 6, and any other value, negative or too large, goes to the shared row 7, so a bad
// mode never indexes past the table.
int Column(int mode) {
  if (mode >= kRenderNormal && mode <= kRenderTransAdd) return mode;
  return mode == kRenderMultiply ? 6 : 7;
}

// kRenderModes rows and kLeave have one entry per drawer, so ModeDrawer::kCount must stay last in
// the enum for the sizes to match.
constexpr int kDrawers = static_cast<int>(ModeDrawer::kCount);

// clang-format off
//                   blend func       depth  depth  alpha  alpha   tex    fog      colour        env
//                                    write  test   test   ref
constexpr ModeState kNothing        {Keep, NoFunc,   Keep,  Keep,  Keep,  kNoRef, Keep,  FogKeep, NoColour,     NoEnv};

// kRenderModes[column][drawer], drawers in the order of ModeDrawer. The drawers differ on
// purpose: a studio body part in a blended mode writes depth where a brush entity does
// not; brush entities leave fog on for glow, the others turn it off for glow and
// additive; the triangle interface and the backend bring fog back for the other modes.
constexpr ModeState kRenderModes[kColumns][kDrawers] = {
  { // kRenderNormal
    {Off,  NoFunc,   Keep,  Keep,  Off,   kNoRef, Keep,  FogBack, NoColour,     Modulate},  // backend
    {Off,  NoFunc,   On,    Keep,  Keep,  kNoRef, Keep,  FogBack, NoColour,     Modulate},  // triangles
    {Keep, NoFunc,   Keep,  Keep,  Keep,  kNoRef, Keep,  FogKeep, White,        NoEnv},     // brush
    {Keep, NoFunc,   Keep,  Keep,  Keep,  kNoRef, Keep,  FogKeep, White,        NoEnv},     // brush, quake
    {Off,  NoFunc,   Keep,  Keep,  On,    kNoRef, Keep,  FogKeep, NoColour,     Modulate},  // sprite
    {Keep, NoFunc,   Keep,  Keep,  Off,   kNoRef, Keep,  FogKeep, NoColour,     Modulate},  // studio entity
    kNothing,                                                                               // studio part
  },
  { // kRenderTransColor
    {On,   Alpha,    Keep,  Keep,  Off,   kNoRef, Keep,  FogBack, NoColour,     Modulate},
    {On,   Alpha,    Keep,  Keep,  Keep,  kNoRef, Keep,  FogBack, NoColour,     Modulate},
    {On,   Alpha,    Keep,  Keep,  Keep,  kNoRef, Off,   FogKeep, EntityColour, Modulate},
    {On,   Alpha,    Keep,  Keep,  Keep,  kNoRef, Off,   FogKeep, EntityColour, Modulate},
    {On,   Alpha,    Keep,  Keep,  On,    kNoRef, Keep,  FogKeep, NoColour,     Modulate},
    {Keep, NoFunc,   Keep,  Keep,  Off,   kNoRef, Keep,  FogKeep, NoColour,     Modulate},
    {On,   Alpha,    Keep,  Keep,  Keep,  kNoRef, Keep,  FogKeep, NoColour,     Modulate},
  },
  { // kRenderTransTexture
    {On,   Alpha,    Keep,  Keep,  Off,   kNoRef, Keep,  FogBack, NoColour,     Modulate},
    {On,   Alpha,    Keep,  Keep,  Keep,  kNoRef, Keep,  FogBack, NoColour,     Modulate},
    {On,   Alpha,    Off,   Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
    {On,   Alpha,    Off,   Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
    {On,   Alpha,    Keep,  Keep,  On,    kNoRef, Keep,  FogKeep, NoColour,     Modulate},
    {Keep, NoFunc,   Keep,  Keep,  Off,   kNoRef, Keep,  FogKeep, NoColour,     Modulate},
    {On,   Alpha,    On,    Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
  },
  { // kRenderGlow
    {On,   Add,      Keep,  Keep,  Off,   kNoRef, Keep,  FogOff,  NoColour,     Modulate},
    {On,   Add,      Off,   Keep,  Keep,  kNoRef, Keep,  FogOff,  NoColour,     Modulate},
    {On,   Alpha,    Off,   Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
    {On,   Alpha,    Off,   Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
    {On,   Add,      Off,   Off,   On,    kNoRef, Keep,  FogOff,  NoColour,     Modulate},
    {Keep, NoFunc,   Keep,  Keep,  Off,   kNoRef, Keep,  FogOff,  NoColour,     Modulate},
    {On,   Alpha,    On,    Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
  },
  { // kRenderTransAlpha
    {Off,  NoFunc,   Keep,  Keep,  On,    kNoRef, Keep,  FogBack, NoColour,     Modulate},
    {On,   Alpha,    Off,   Keep,  Keep,  kNoRef, Keep,  FogBack, NoColour,     Modulate},
    {Off,  NoFunc,   Keep,  Keep,  On,    0.25f,  Keep,  FogKeep, White,        Modulate},
    {On,   Alpha,    Keep,  Keep,  On,    0.25f,  Keep,  FogKeep, BlendAlpha,   Modulate},
    {On,   Alpha,    Off,   Keep,  On,    kNoRef, Keep,  FogKeep, NoColour,     Modulate},
    {Keep, NoFunc,   Keep,  Keep,  Off,   kNoRef, Keep,  FogKeep, NoColour,     Modulate},
    {On,   Alpha,    On,    Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
  },
  { // kRenderTransAdd
    {On,   Add,      Keep,  Keep,  Off,   kNoRef, Keep,  FogOff,  NoColour,     Modulate},
    {On,   Add,      Off,   Keep,  Keep,  kNoRef, Keep,  FogOff,  NoColour,     Modulate},
    {On,   OneOne,   Off,   Keep,  Keep,  kNoRef, Keep,  FogOff,  BlendGrey,    Modulate},
    {On,   OneOne,   Off,   Keep,  Keep,  kNoRef, Keep,  FogOff,  BlendGrey,    Modulate},
    {On,   Add,      Off,   Keep,  On,    kNoRef, Keep,  FogOff,  NoColour,     Modulate},
    {Keep, NoFunc,   Keep,  Keep,  Off,   kNoRef, Keep,  FogOff,  NoColour,     Modulate},
    {On,   OneOne,   Off,   Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendGrey,    Modulate},
  },
  { // kRenderMultiply
    {On,   Multiply, Keep,  Keep,  Off,   kNoRef, Keep,  FogBack, NoColour,     Modulate},
    {Keep, NoFunc,   Keep,  Keep,  Keep,  kNoRef, Keep,  FogKeep, NoColour,     Modulate},
    {On,   Alpha,    Off,   Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
    {On,   Alpha,    Off,   Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
    {Off,  NoFunc,   Keep,  Keep,  On,    kNoRef, Keep,  FogKeep, NoColour,     Modulate},
    {Keep, NoFunc,   Keep,  Keep,  Off,   kNoRef, Keep,  FogKeep, NoColour,     Modulate},
    {On,   Alpha,    On,    Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
  },
  { // any other value
    {Off,  NoFunc,   Keep,  Keep,  Off,   kNoRef, Keep,  FogBack, NoColour,     Modulate},
    {Keep, NoFunc,   Keep,  Keep,  Keep,  kNoRef, Keep,  FogKeep, NoColour,     Modulate},
    {On,   Alpha,    Off,   Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
    {On,   Alpha,    Off,   Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
    {Off,  NoFunc,   Keep,  Keep,  On,    kNoRef, Keep,  FogKeep, NoColour,     Modulate},
    {Keep, NoFunc,   Keep,  Keep,  Off,   kNoRef, Keep,  FogKeep, NoColour,     Modulate},
    {On,   Alpha,    On,    Keep,  Keep,  kNoRef, Keep,  FogKeep, BlendAlpha,   Modulate},
  },
};

// What a drawer resets after drawing, for kRenderNormal and for every other mode; fog
// comes back on top of this where the mode turned it off.
constexpr ModeState kLeave[kDrawers][2] = {
  {kNothing, kNothing},                                                                     // backend
  {kNothing, kNothing},                                                                     // triangles
  {{Off,  NoFunc,   On,    Keep,  Off,   0.0f,   Keep,  FogKeep, NoColour,     NoEnv},     // brush
   {Off,  NoFunc,   On,    Keep,  Off,   0.0f,   Keep,  FogKeep, NoColour,     NoEnv}},
  {{Off,  NoFunc,   On,    Keep,  Off,   0.0f,   Keep,  FogKeep, NoColour,     NoEnv},     // brush, quake
   {Off,  NoFunc,   On,    Keep,  Off,   0.0f,   Keep,  FogKeep, NoColour,     NoEnv}},
  {{Keep, NoFunc,   On,    Keep,  Off,   kNoRef, Keep,  FogKeep, NoColour,     NoEnv},     // sprite
   {Off,  NoFunc,   On,    On,    Off,   kNoRef, Keep,  FogKeep, NoColour,     Replace}},
  {{Keep, NoFunc,   Keep,  Keep,  Keep,  kNoRef, Keep,  FogKeep, NoColour,     Replace},   // studio entity
   {Off,  NoFunc,   Keep,  Keep,  Keep,  kNoRef, Keep,  FogKeep, NoColour,     Replace}},
  {kNothing, kNothing},                                                                     // studio part
};
// clang-format on

// The studio entity follows the scene's fog; the other drawers the fog GL was given.
bool SceneFogOn(ModeDrawer drawer) {
  // When this is false, SetFog makes no call whatever the cell says.
  return drawer == ModeDrawer::kStudioEntity ? RI.fogEnabled : glState.isFogEnabled != 0;
}

void SetCap(GLenum cap, Switch s) {
  if (s == On)
    pglEnable(cap);
  else if (s == Off)
    pglDisable(cap);
}

// Returns at once while fog is off for the drawer's scene, so no mode can switch fog on in a
// fogless scene.
void SetFog(ModeDrawer drawer, Fog fog) {
  if (!SceneFogOn(drawer)) return;
  if (fog == FogOff)
    pglDisable(GL_FOG);
  else if (fog == FogBack && gl_fog.value != 0.0f)
    pglEnable(GL_FOG);
}

// Sends one cell in a fixed order: texture environment, fog, blend switch and function, alpha test
// and reference, depth test and mask, texturing, then colour. Each step is skipped at its no-call
// value. For example, the brush cell for kRenderTransColor turns blending on with the Alpha
// function, disables texturing and sets the entity colour, and leaves depth and alpha test as they
// were.
void Apply(ModeDrawer drawer, const ModeState &s, const cl_entity_t *e) {
  if (s.env != NoEnv) pglTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, s.env == Modulate ? GL_MODULATE : GL_REPLACE);
  SetFog(drawer, s.fog);
  SetCap(GL_BLEND, s.blend);
  switch (s.func) {
    case Alpha:
      pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case Add:
      pglBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case OneOne:
      pglBlendFunc(GL_ONE, GL_ONE);
      break;
    case Multiply:
      pglBlendFunc(GL_ZERO, GL_SRC_COLOR);
      break;
    case NoFunc:
      break;
  }
  SetCap(GL_ALPHA_TEST, s.alpha_test);
  // The reference goes with GL_GREATER: 0.25f passes only texels whose alpha is above a quarter.
  if (s.alpha_ref != kNoRef) pglAlphaFunc(GL_GREATER, s.alpha_ref);
  SetCap(GL_DEPTH_TEST, s.depth_test);
  // The mask is GL_TRUE only for On; Off gives GL_FALSE and Keep makes no call.
  if (s.depth_write != Keep) pglDepthMask(s.depth_write == On ? GL_TRUE : GL_FALSE);
  SetCap(GL_TEXTURE_2D, s.texturing);
  switch (s.colour) {
    case White:
      pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);
      break;
    case BlendAlpha:
      pglColor4f(1.0f, 1.0f, 1.0f, tr.blend);
      break;
    case BlendGrey:
      pglColor4f(tr.blend, tr.blend, tr.blend, 1.0f);
      break;
    case EntityColour:
      // With a null entity no colour is sent and the previous colour stays. GL_LeaveRenderMode
      // always passes null, but no kLeave cell uses EntityColour.
      if (e != nullptr)
        pglColor4ub(e->curstate.rendercolor[0], e->curstate.rendercolor[1], e->curstate.rendercolor[2],
                    static_cast<GLubyte>(e->curstate.renderamt));
      break;
    case NoColour:
      break;
  }
}

// Column keeps the row index in range; the drawer itself must be below kCount.
const ModeState &Cell(ModeDrawer drawer, int mode) { return kRenderModes[Column(mode)][static_cast<int>(drawer)]; }

}  // namespace

// A kStudioPart in kRenderNormal maps to kNothing and makes no GL call.
void GL_EnterRenderMode(ModeDrawer drawer, int mode, const cl_entity_t *e) { Apply(drawer, Cell(drawer, mode), e); }

// Fog is restored first, and only where the entering cell turned it off. Every kLeave cell has
// FogKeep, so the following Apply leaves fog alone. The second index picks the reset for
// kRenderNormal or for all other modes; for example, a sprite leaving kRenderGlow turns depth
// writes and depth test on, turns blending and alpha test off, and sets GL_REPLACE.
void GL_LeaveRenderMode(ModeDrawer drawer, int mode) {
  if (Cell(drawer, mode).fog == FogOff) SetFog(drawer, FogBack);
  Apply(drawer, kLeave[static_cast<int>(drawer)][mode == kRenderNormal ? 0 : 1], nullptr);
}

void GL_RenderModeTexturingBack(ModeDrawer drawer, int mode) {
  // Only the entering cell is read, and texturing comes back just where it was Off, which in the
  // table means the two brush drawers in kRenderTransColor.
  if (Cell(drawer, mode).texturing == Off) pglEnable(GL_TEXTURE_2D);
}

float GL_RenderModeColourAlpha(ModeDrawer drawer, int mode) {
  // Returns tr.blend only for BlendAlpha cells, such as a brush in kRenderTransTexture. BlendGrey
  // cells such as a brush in kRenderTransAdd put tr.blend in the colour channels and so give 1.
  return Cell(drawer, mode).colour == BlendAlpha ? tr.blend : 1.0f;
}
