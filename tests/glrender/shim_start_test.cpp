// Start-up and shut-down of the immediate-mode emulation on the system's driver: the
// buffer mode each profile and switch settles on, the generated programs, and the
// emulation's life with its context (torn down by R_Shutdown, built again by the next
// GL_InitExtensions).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/glrender/shim_support.h"
#include "tests/support/folders.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using glrender_test::ConsoleHas;
using glrender_test::Es2Profile;
using glrender_test::TakeConsole;
using shim_test::Rgba;
using shim_test::ShimTest;

const char kConfigPrefix[] = "^2Note: ^7GL2_ShimInit: config: ";

// The last configuration the emulation reported.
std::string ConfigLine() {
  std::string found = "(no config line)";
  for (const std::string &line : host::Engine().console.Lines()) {
    if (line.rfind(kConfigPrefix, 0) == 0) found = line.substr(sizeof(kConfigPrefix) - 1);
  }
  return found;
}

struct ConfigCase {
  std::vector<std::string> switches;
  const char *es3;   // the line on the driver's own ES 3.2 context
  const char *es2;   // the line on a forced ES 2.0 context (no buffer storage there)
  uint32_t version;  // what the programs were built with
};

// Each case restarts the video with other switches, the way a player would after
// changing the command line.
TEST_F(ShimTest, ReportsTheBufferModeEachSwitchSettlesOn) {
  const ConfigCase cases[] = {
      {{}, "BUF_STOR COHERENT ASYNC INC VAO MAP CYCLE=4 VER=310", "ASYNC MAP CYCLE=1 VER=310", 0},
      {{"-noincremental", "-nobufstor"}, "ASYNC MAP CYCLE=1 VER=310", "ASYNC MAP CYCLE=1 VER=310", 0},
      {{"-minshaders"}, "BUF_STOR COHERENT ASYNC INC VAO MAP CYCLE=4 VER=100", "ASYNC MAP CYCLE=1 VER=100", 100},
      {{"-nocoherent"}, "BUF_STOR ASYNC INC VAO MAP CYCLE=4 VER=310", "ASYNC MAP CYCLE=1 VER=310", 0},
      {{"-vao", "-nobufstor"}, "ASYNC INC VAO MAP CYCLE=4 VER=310", "ASYNC INC VAO MAP CYCLE=4 VER=310", 0},
      {{"-vao", "-nobufstor", "-forceflush", "-noasync"},
       "ASYNC INC FLUSH VAO MAP CYCLE=4 VER=310",
       "ASYNC INC FLUSH VAO MAP CYCLE=4 VER=310",
       0},
      {{"-nomapbuffer", "-noincremental"}, "ASYNC CYCLE=1 VER=310", "ASYNC CYCLE=1 VER=310", 0},
  };
  ASSERT_TRUE(Start());
  for (const ConfigCase &c : cases) {
    std::string switches;
    for (const std::string &s : c.switches) switches += s + " ";
    Ref().R_Shutdown();
    host::gl::SetCommandLine(c.switches);
    ASSERT_TRUE(Ref().R_Init()) << switches;
    EXPECT_EQ(Es2Profile() ? c.es2 : c.es3, ConfigLine()) << switches;
    EXPECT_TRUE(GL2_Context().initialized) << switches;
    if (c.version != 0) {
      EXPECT_EQ(c.version, GL2_Context().config.version) << switches;
    }
  }
  EXPECT_TRUE(ConsoleHas("^2Note: ^7GL2_InitProgs: Pre-generating 8 progs, version 100..."));
}

std::vector<std::string> SplitLines(const std::string &text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

TEST(ShimSource, VertexSourceOfColourAndTextureAt310) {
  char source[GL2_SOURCE_SIZE];
  GL2_BuildShaderSource(0x07, GL_VERTEX_SHADER, 310, source, sizeof(source));
  const std::vector<std::string> expected = {
      "#version 310 es",           "#define VER 310",
      "#define ATTR_POSITION 1",   "#define ATTR_COLOR 2",
      "#define ATTR_TEXCOORD0 4",  "#define ATTR_TEXCOORD1 0",
      "#define FEAT_ALPHA_TEST 0", "#define FEAT_FOG 0",
      "#define ATTR_NORMAL 0",     "#define LOC_ATTR_POSITION 0",
      "#define LOC_ATTR_COLOR 1",  "#define LOC_ATTR_TEXCOORD0 2",
  };
  const std::vector<std::string> lines = SplitLines(source);
  ASSERT_GT(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], lines[i]) << "line " << i + 1;
  EXPECT_EQ(std::string::npos, std::string(source).find("LOC_ATTR_TEXCOORD1 "));
}

TEST(ShimSource, Version110HasNoSuffixAndNoLocations) {
  char source[GL2_SOURCE_SIZE];
  GL2_BuildShaderSource(0x35, GL_FRAGMENT_SHADER, 110, source, sizeof(source));
  const std::vector<std::string> lines = SplitLines(source);
  EXPECT_EQ("#version 110", lines[0]);
  EXPECT_EQ("#define FEAT_ALPHA_TEST 16", lines[6]);
  EXPECT_EQ("#define FEAT_FOG 32", lines[7]);
  EXPECT_EQ(std::string::npos, std::string(source).find("#define LOC_"));
  // Version 300 is the ES one.
  GL2_BuildShaderSource(0x01, GL_VERTEX_SHADER, 300, source, sizeof(source));
  EXPECT_EQ("#version 300 es", SplitLines(source)[0]);
}

TEST(ShimSource, ALongSourceIsCutAtTheBuffer) {
  char small[64];
  const int length = GL2_BuildShaderSource(0x7f, GL_FRAGMENT_SHADER, 310, small, sizeof(small));
  EXPECT_EQ(63, length);
  EXPECT_EQ(63u, strlen(small));
}

// The eight common programs are built at start-up with the newest language the driver
// takes; those sources pass the reference compiler too, not only the driver's.
TEST_F(ShimTest, SettlesOnALanguageBothCompilersTake) {
  ASSERT_TRUE(Start());
  // The driver takes the ES 3.1 language even on a context forced to ES 2.0; what counts
  // is that the first version on the ladder that compiles is kept.
  const uint32_t version = GL2_Context().config.version;
  if (Es2Profile())
    EXPECT_TRUE(version == 310 || version == 300 || version == 100);
  else
    EXPECT_EQ(310u, version);
  const GLuint prebuilt[] = {0x01, 0x05, 0x07, 0x15, 0x21, 0x25, 0x27, 0x35};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(prebuilt[i], GL2_Context().streams.progs[i].flags) << "slot " << i;
  EXPECT_EQ(0u, GL2_Context().streams.progs[8].flags);
  EXPECT_FALSE(host::Engine().console.Contains("Failed to compile shaders"));

  if (access("/usr/bin/glslangValidator", X_OK) != 0) GTEST_SKIP() << "glslangValidator is not installed";
  const qorv_test::TempDir dir;
  std::vector<std::string> argv{"/usr/bin/glslangValidator"};
  std::string sources;  // every file under its name, for the failure message
  for (const gl2wrap_prog_t &prog : GL2_Context().streams.progs) {
    if (prog.flags == 0) continue;
    for (const GLenum stage : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
      char source[GL2_SOURCE_SIZE];
      GL2_BuildShaderSource(prog.flags, stage, GL2_Context().config.version, source, sizeof(source));
      char name[32];
      snprintf(name, sizeof(name), "p%02x.%s", prog.flags, stage == GL_VERTEX_SHADER ? "vert" : "frag");
      ASSERT_TRUE(qorv_test::WriteFile(dir / name, source));
      argv.push_back(dir / name);
      sources += argv.back() + ":\n" + source + "\n";
    }
  }
  // One run compiles each file on its own and names every file that fails.
  const qorv_test::RunResult result = qorv_test::RunProgram(argv);
  EXPECT_EQ(0, result.status) << "version " << GL2_Context().config.version << ":\n"
                              << result.out << result.err << sources;
}

void ExpectIdentity(const GLfloat *m, const char *what) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, m[i]) << what << " element " << i;
}

void ExpectFreshMatrices() {
  ExpectIdentity(GL2_Context().matrix.mv, "model-view");
  ExpectIdentity(GL2_Context().matrix.pr, "projection");
  EXPECT_EQ(static_cast<GLenum>(GL_MODELVIEW), GL2_Context().matrix.mode);
  EXPECT_EQ(GL2_Context().matrix.mv, GL2_Context().matrix.current);
}

// A video restart (R_Shutdown, then R_Init) builds the emulation afresh: nothing of the
// old one is left in place, the matrices start over and the quad draws again.
TEST_F(ShimTest, VideoRestartStartsOverAndDrawsAgain) {
  ASSERT_TRUE(Start());
  ExpectFreshMatrices();
  // No program built so far has received a product yet.
  EXPECT_EQ(~0ull, GL2_Context().matrix.update);
  Clear();
  FullQuad(1.0f, 0.0f, 0.0f);
  EXPECT_EQ((Rgba{255, 0, 0, 255}), Pixel(16, 16));

  pglMatrixMode(GL_PROJECTION);
  pglOrtho(0, 32, 32, 0, -99999, 99999);
  pglMatrixMode(GL_TEXTURE);

  Ref().R_Shutdown();
  EXPECT_FALSE(GL2_Context().initialized);
  for (int attr = 0; attr < GL2_ATTR_MAX; ++attr) EXPECT_EQ(nullptr, GL2_Context().streams.attrbuf[attr]);

  ASSERT_TRUE(Ref().R_Init());
  ASSERT_TRUE(GL2_Context().initialized);
  ExpectFreshMatrices();
  EXPECT_EQ(~0ull, GL2_Context().matrix.update);
  Clear();
  FullQuad(1.0f, 0.0f, 0.0f);
  EXPECT_EQ((Rgba{255, 0, 0, 255}), Pixel(16, 16));
}

// When the context was lost first (GL_ClearExtensions), shut-down gives back the memory
// without a single GL call: the names died with the context.
TEST_F(ShimTest, ShutdownAfterContextLossMakesNoGLCall) {
  host::gl::RecordCalls({"glBindBuffer", "glUseProgram", "glBindVertexArray"});
  ASSERT_TRUE(Start());
  ASSERT_GT(host::gl::RecordedCalls("glUseProgram"), 0u) << "the wrappers are not in place";
  Ref().GL_ClearExtensions();
  host::gl::ResetRecordedCalls();
  GL2_ShimShutdown();
  EXPECT_FALSE(GL2_Context().initialized);
  EXPECT_EQ(0u, host::gl::RecordedCalls("glUseProgram"));
  EXPECT_EQ(0u, host::gl::RecordedCalls("glBindBuffer"));
  EXPECT_EQ(0u, host::gl::RecordedCalls("glBindVertexArray"));

  // The next context builds it again, from nothing.
  Ref().GL_InitExtensions();
  EXPECT_TRUE(GL2_Context().initialized);
  Clear();
  FullQuad(0.0f, 1.0f, 0.0f);
  EXPECT_EQ((Rgba{0, 255, 0, 255}), Pixel(5, 5));
}

// A second GL_InitExtensions on the same context, without a shut-down in between,
// replaces the emulation instead of stacking a second one on the first.
TEST_F(ShimTest, InitExtensionsAgainRebuildsInPlace) {
  ASSERT_TRUE(Start());
  Ref().GL_InitExtensions();
  ASSERT_TRUE(GL2_Context().initialized);
  Clear();
  FullQuad(0.0f, 0.0f, 1.0f);
  EXPECT_EQ((Rgba{0, 0, 255, 255}), Pixel(20, 3));
}

}  // namespace
