// Helpers of the immediate-mode emulation's tests: a renderer bound with a chosen command
// line, and drawing straight through the emulated entry points onto the pbuffer.
#pragma once

#include <string>
#include <vector>

#include "glrender/gl2_shim/gl2_shim.h"
#include "host/core/engine.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"
#include "tests/glrender/support/gl_fixture.h"

namespace shim_test {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline std::ostream &operator<<(std::ostream &out, const Rgba &c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// A renderer started with the given switches, in developer mode so that the emulation's
// notes reach the console.
class ShimTest : public glrender_test::GLRendererTest {
 protected:
  bool BindOnSetUp() const override { return false; }

  bool Start(std::vector<std::string> switches = {}, int width = 32, int height = 32) {
    host::Engine().cvars.Get("developer", "1", 0, "");
    host::Engine().cvars.Set("developer", "1");
    host::gl::SetCommandLine(std::move(switches));
    return Bind(width, height);
  }

  // Clears to black, with the matrices and blending as a fresh context has them.
  static void Clear() {
    pglViewport(0, 0, 32, 32);
    pglDisable(GL_BLEND);
    pglMatrixMode(GL_PROJECTION);
    pglLoadIdentity();
    pglMatrixMode(GL_MODELVIEW);
    pglLoadIdentity();
    pglClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    pglClear(GL_COLOR_BUFFER_BIT);
  }

  // A quad over the whole viewport in clip coordinates.
  static void FullQuad(float r, float g, float b) {
    pglColor4f(r, g, b, 1.0f);
    pglBegin(GL_QUADS);
    pglVertex2f(-1.0f, -1.0f);
    pglVertex2f(1.0f, -1.0f);
    pglVertex2f(1.0f, 1.0f);
    pglVertex2f(-1.0f, 1.0f);
    pglEnd();
  }

  static Rgba Pixel(int x, int y) {
    const host::gl::Picture picture = host::gl::ReadFramebuffer();
    const auto p = picture.At(x, y);
    return Rgba{p[0], p[1], p[2], p[3]};
  }
};

}  // namespace shim_test
