// A renderer test on a real context: the renderer library linked into the test program
// is bound to the stand-in engine exactly as the engine binds glrender.so, on a small
// pbuffer window, and shut down again at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ref_api.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"

extern "C" int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

namespace glrender_test {

// True under the forced ES 2.0 profile.
bool Es2Profile();

// Console lines printed since the last call of this function.
std::vector<std::string> TakeConsole();
// Whether any console line since the last TakeConsole contains the text.
bool ConsoleHas(const std::string &text);

class GLRendererTest : public ::testing::Test {
 protected:
  // Called by SetUp; a test may set the engine up first and bind itself.
  virtual bool BindOnSetUp() const { return true; }
  void SetUp() override;
  void TearDown() override;

  // Binds and starts the renderer; the answer of R_Init.
  bool Bind(int width = 64, int height = 48);
  const ref_interface_t &Ref() const;
  // Begins a 2D frame, runs draw, ends it, and answers the picture swapped out.
  template <typename Draw>
  const host::gl::Picture &Frame(Draw draw) {
    Ref().R_BeginFrame(true);
    draw();
    Ref().R_EndFrame();
    return host::gl::LastFrame();
  }

  bool bound_ = false;
  bool init_ = false;
};

}  // namespace glrender_test
