// The menu shown over the GL renderer's frame. The menu draws through the engine's own
// compositor; while a renderer draws the frame, that compositor starts each frame
// transparent, and once the renderer swapped, the pixels the menu drew are laid over the
// swapped picture. That picture is then the screen.
#include "host/core/frame.h"
#include "host/core/picture.h"
#include "host/gl/gl_video.h"
#include "host/menu/menu_engine.h"
#include "host/menu/menu_library.h"
#include "host/ref/renderer.h"

namespace host {

namespace {

bool g_menu_over_frame = false;  // the menu drew over the renderer's frame last frame
Picture g_screen;

bool MenuOverRenderer() {
  return CurrentMenu() != nullptr && MenuIsVisible() && CurrentRenderer() != nullptr && gl::VideoOpen();
}

bool StartMenuLayer() {
  g_menu_over_frame = MenuOverRenderer();
  if (g_menu_over_frame) MenuHost().compositor.StartOver();
  return false;
}

bool LayMenuOverFrame() {
  if (!g_menu_over_frame) return false;
  const Picture &menu = MenuHost().compositor.Frame();
  g_screen = gl::LastFrame();
  if (menu.width != g_screen.width || menu.height != g_screen.height) {
    g_menu_over_frame = false;
    return false;
  }
  for (size_t i = 0; i < g_screen.rgba.size(); i += 4) {
    if (menu.rgba[i + 3] == 0) continue;
    for (size_t c = 0; c < 4; ++c) g_screen.rgba[i + c] = menu.rgba[i + c];
  }
  return true;
}

const Picture *MenuOverFrameScreen() { return g_menu_over_frame ? &g_screen : nullptr; }

const FrameStepRegistrar kStartMenuLayer(kFrameMenu - 1, StartMenuLayer);
const FrameStepRegistrar kLayMenu(kFrameRendererEnd + 1, LayMenuOverFrame);
// Before the renderer's own picture.
const ScreenRegistrar kMenuOverFrameScreen(-1, MenuOverFrameScreen);

}  // namespace

}  // namespace host
