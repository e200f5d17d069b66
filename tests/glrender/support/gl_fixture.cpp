/*
 * Binds the renderer linked into the test through GetRefAPI, reports R_Init's answer, and shuts
 * down and unbinds at the end whenever binding worked. The two console helpers share one cursor:
 * TakeConsole moves it to the end, and ConsoleHas looks only at lines past it.
 */
#include "tests/glrender/support/gl_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/core/engine.h"

namespace glrender_test {

bool Es2Profile() {
  const char *version = std::getenv("MESA_GLES_VERSION_OVERRIDE");
  // True only for exactly "2.0"; an unset or different override counts as the full profile.
  return version != nullptr && std::strcmp(version, "2.0") == 0;
}

namespace {
size_t g_console_seen = 0;
}

std::vector<std::string> TakeConsole() {
  const auto lines = host::Engine().console.Lines();
  // The cursor is clamped to the line count, so a console shorter than the cursor yields an empty
  // list rather than a start past the end.
  std::vector<std::string> out(lines.begin() + static_cast<long>(std::min(g_console_seen, lines.size())), lines.end());
  g_console_seen = lines.size();
  return out;
}

bool ConsoleHas(const std::string &text) {
  const auto lines = host::Engine().console.Lines();
  for (size_t i = std::min(g_console_seen, lines.size()); i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return true;
  }
  return false;
}

void GLRendererTest::SetUp() {
  if (BindOnSetUp()) {
    ASSERT_TRUE(Bind()) << "R_Init failed on the system's GL driver";
  }
}

bool GLRendererTest::Bind(int width, int height) {
  host::SetWindowSize(width, height);
  const host::BindResult result = host::gl::BindLinked(GetRefAPI);
  // Binding can succeed while R_Init fails; TearDown goes by bound_, so such a renderer is still
  // shut down and unbound.
  bound_ = result.Bound();
  init_ = result.Answer("R_Init") != 0;
  return init_;
}

void GLRendererTest::TearDown() {
  if (bound_) {
    Ref().R_Shutdown();
    host::UnbindRenderer();
  }
}

const ref_interface_t &GLRendererTest::Ref() const { return host::CurrentRenderer()->funcs; }

}  // namespace glrender_test
