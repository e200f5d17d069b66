// Start-up on the system's GL driver: the context asked for and got, the extension
// probes, the report, and a restart of the video.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "glrender/r_local.h"
#include "host/core/engine.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"
#include "tests/glrender/support/gl_fixture.h"

namespace {

using glrender_test::ConsoleHas;
using glrender_test::Es2Profile;
using glrender_test::GLRendererTest;
using glrender_test::TakeConsole;
using host::Engine;

// This fixture leaves binding to each test, so a test can set variables, refusals or lookup
// policies first, or pick the window size.
class GlrenderContext : public GLRendererTest {
 protected:
  bool BindOnSetUp() const override { return false; }
};

TEST_F(GlrenderContext, StartsReportsAndFollowsTheContextVersion) {
  // The window is 64 by 48, the size the r_info report is later expected to print as its mode.
  ASSERT_TRUE(Bind(64, 48));
  EXPECT_TRUE(glw_state.initialized);
  // Queries a context rejects (the fixed-function unit count, the ES 3.0 version query on
  // ES 2.0) are not issued, so nothing is pending for the next checked call to meet.
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), pglGetError());

  TakeConsole();
  Engine().commands.Execute("r_info");
  ASSERT_NE(nullptr, glConfig.renderer_string);
  EXPECT_TRUE(ConsoleHas(std::string("GL_RENDERER: ") + glConfig.renderer_string));
  EXPECT_TRUE(ConsoleHas("MODE: 64x48"));
  EXPECT_TRUE(ConsoleHas("VERTICAL SYNC: disabled"));
  EXPECT_EQ(CONTEXT_TYPE_GLES_2_X, glConfig.context);
  // A 32-bit picture is expected, counted as colour bits plus alpha bits.
  EXPECT_EQ(32, glConfig.color_bits + glConfig.alpha_bits);

  // The expected version follows the profile: an ES 2.0 profile must report exactly 2.0, and any
  // other profile at least 3.
  if (Es2Profile()) {
    EXPECT_EQ(2, glConfig.version_major);
    EXPECT_EQ(0, glConfig.version_minor);
  } else {
    EXPECT_GE(glConfig.version_major, 3);
    // Version 3.0 reaches the minimum of these even where the string lacks them.
    EXPECT_TRUE(GL_Support(GL_MAP_BUFFER_RANGE_EXT));
    EXPECT_TRUE(GL_Support(GL_ARB_TEXTURE_NPOT_EXT));
    EXPECT_TRUE(GL_Support(GL_FRAMEBUFFER_BLIT_EXT));
  }
  EXPECT_TRUE(GL_Support(GL_OPENGL_110));
  EXPECT_TRUE(GL_Support(GL_SHADER_OBJECTS_EXT));
  EXPECT_TRUE(GL_Support(GL_ARB_VERTEX_BUFFER_OBJECT_EXT));

  // Started already: nothing is asked of the engine again.
  Engine().calls.Clear();
  EXPECT_TRUE(Ref().R_Init());
  EXPECT_TRUE(Engine().calls.Calls().empty());
}

TEST_F(GlrenderContext, MultisamplingIsAskedAtLevelZeroOnly) {
  // gl_msaa_samples "4" is asked as 4 samples with one sample buffer at level 0, while "32" is
  // asked as 0 samples with no buffer.
  struct Case {
    const char *samples;
    int asked;  // REF_GL_MULTISAMPLESAMPLES at level 0; -1 = not set
  };
  const Case cases[] = {{"4", 4}, {"32", 0}};
  for (const Case &c : cases) {
    host::gl::RegisterEngineCvars();
    Engine().cvars.Set("gl_msaa_samples", c.samples);
    // Refusing the first levels shows what each level asks.
    host::gl::RefuseLevelsBelow(SAFE_NOACC);
    ASSERT_TRUE(Bind()) << c.samples;
    const auto &attempts = host::gl::Attempts();
    ASSERT_GE(attempts.size(), 3u);
    EXPECT_EQ(c.asked, attempts[0].attributes.at(REF_GL_MULTISAMPLESAMPLES)) << "gl_msaa_samples " << c.samples;
    EXPECT_EQ(c.asked != 0 ? 1 : 0, attempts[0].attributes.at(REF_GL_MULTISAMPLEBUFFERS));
    EXPECT_EQ(0u, attempts[1].attributes.count(REF_GL_MULTISAMPLESAMPLES)) << "level 1 asks for no samples";
    EXPECT_STREQ("0", Engine().cvars.GetString("gl_msaa_samples")) << "a fallback level turns the setting off";
    // Each case ends shut down, unbound, with no refusal and the fixture's bound flag cleared, so
    // the next case starts the same way the first did.
    Ref().R_Shutdown();
    host::UnbindRenderer();
    bound_ = false;
    host::gl::RefuseLevelsBelow(0);
  }
}

// Every level below SAFE_DONTCARE is refused, so eight attempts are recorded and indexed by level.
// Each still asks for an ES 2 context, and each drops the attribute its name points to.
TEST_F(GlrenderContext, SafeLevelsDropWhatTheyName) {
  host::gl::RefuseLevelsBelow(SAFE_DONTCARE);
  ASSERT_TRUE(Bind());
  const auto &attempts = host::gl::Attempts();
  ASSERT_EQ(8u, attempts.size());
  for (const auto &attempt : attempts) {
    EXPECT_EQ(REF_GL_CONTEXT_PROFILE_ES, attempt.attributes.at(REF_GL_CONTEXT_PROFILE_MASK));
    EXPECT_EQ(2, attempt.attributes.at(REF_GL_CONTEXT_MAJOR_VERSION));
  }
  EXPECT_EQ(8, attempts[SAFE_NOACC].attributes.at(REF_GL_STENCIL_SIZE));
  EXPECT_EQ(0u, attempts[SAFE_NOACC].attributes.count(REF_GL_ACCELERATED_VISUAL));
  EXPECT_EQ(0u, attempts[SAFE_NOSTENCIL].attributes.count(REF_GL_STENCIL_SIZE));
  EXPECT_EQ(0u, attempts[SAFE_NOALPHA].attributes.count(REF_GL_ALPHA_SIZE));
  EXPECT_EQ(8, attempts[SAFE_NODEPTH].attributes.at(REF_GL_DEPTH_SIZE));
  EXPECT_EQ(0u, attempts[SAFE_NOCOLOR].attributes.count(REF_GL_RED_SIZE));
  EXPECT_EQ(0u, attempts[SAFE_DONTCARE].attributes.count(REF_GL_DEPTH_SIZE));
  EXPECT_TRUE(ConsoleHas("Trying safe opengl mode 7"));
}

TEST_F(GlrenderContext, DisallowedExtensionsAreNotProbed) {
  ASSERT_TRUE(Bind());
  // The renderer is shut down before extensions are disallowed and developer is turned on, so the
  // restart prints one GL_CheckExtension line per probe.
  Ref().R_Shutdown();
  Engine().cvars.Set("gl_allow_extensions", "0");
  Engine().cvars.Set("developer", "1");
  TakeConsole();
  ASSERT_TRUE(Ref().R_Init());
  EXPECT_TRUE(ConsoleHas("GL_CheckExtension: OpenGL 1.1.0 - ^2enabled"));
  EXPECT_TRUE(ConsoleHas("GL_CheckExtension: multitexture - disabled"));
  EXPECT_TRUE(ConsoleHas("GL_CheckExtension: vertex_buffer_object - disabled"));
  // Every flag from index 1 up must be off; the base GL_OPENGL_110 flag is checked on its own
  // below.
  for (int i = 1; i < GL_EXTCOUNT; ++i) {
    // Non-power-of-two sizes are part of ES 3.0: that flag is no probe.
    if (i == GL_ARB_TEXTURE_NPOT_EXT && glConfig.version_major > 2) continue;
    EXPECT_FALSE(GL_Support(i)) << "extension " << i;
  }
  EXPECT_TRUE(GL_Support(GL_OPENGL_110));
}

TEST_F(GlrenderContext, AnExtensionSwitchedOffByItsVariableStaysOff) {
  // The variable is registered as "0" before binding, so the probe finds the extension switched
  // off before it could turn it on.
  Engine().cvars.Get("gl_vertex_array_object", "0", 0, "");
  ASSERT_TRUE(Bind());
  EXPECT_FALSE(GL_Support(GL_ARB_VERTEX_ARRAY_OBJECT_EXT));
}

TEST_F(GlrenderContext, EntryPointsOnlyUnderTheirOesNamesAreFound) {
  // First run: which names does start-up look up at all?
  ASSERT_TRUE(Bind());
  // The first start-up records every name it looked up; only those names are allowed in the second
  // run.
  std::set<std::string> allow(host::gl::LookedUp().begin(), host::gl::LookedUp().end());
  Ref().R_Shutdown();

  const char *const vao[] = {"BindVertexArray", "DeleteVertexArrays", "GenVertexArrays", "IsVertexArray"};
  std::map<std::string, std::string> rename;
  for (const char *name : vao) {
    // All four spellings of each vertex array entry point are removed from the allowed set, and
    // the OES spelling is mapped onto the plain name. Only a lookup under the OES name can then
    // succeed.
    for (const char *suffix : {"", "ARB", "EXT", "OES"}) allow.erase(std::string("gl") + name + suffix);
    rename[std::string("gl") + name + "OES"] = std::string("gl") + name;
  }
  host::gl::UseStrictPolicy(allow, rename);
  TakeConsole();
  ASSERT_TRUE(Ref().R_Init());
  EXPECT_TRUE(ConsoleHas("^2Note: ^7found glGenVertexArraysOES")) << "the found-note names the name that worked";
  EXPECT_TRUE(GL_Support(GL_ARB_VERTEX_ARRAY_OBJECT_EXT));
  EXPECT_NE(nullptr, reinterpret_cast<void *>(pglGenVertexArrays));
  host::gl::UseSystemPolicy();
}

TEST_F(GlrenderContext, WorldBuffersNeedTwoTextureUnits) {
  ASSERT_TRUE(Bind());
  // More than two texture units are required here, and the setting "1" has to survive start-up.
  ASSERT_GT(glConfig.max_texture_units, 2);
  EXPECT_STREQ("1", Engine().cvars.GetString("gl_vbo_dlightmode")) << "many units: the setting is kept";

  // Without a way to select a unit there is one unit, and the user cannot turn them on.
  std::set<std::string> allow(host::gl::LookedUp().begin(), host::gl::LookedUp().end());
  Ref().R_Shutdown();
  // With every spelling of glActiveTexture removed, the restart must report one unit and turn
  // multitexture off. It must also force gl_vbo_dlightmode to "0" and mark both gl_vbo and
  // gl_vbo_dlightmode read-only.
  for (const char *name : {"glActiveTexture", "glActiveTextureARB", "glActiveTextureEXT", "glActiveTextureOES"})
    allow.erase(name);
  host::gl::UseStrictPolicy(allow, {});
  ASSERT_TRUE(Ref().R_Init());
  EXPECT_EQ(1, glConfig.max_texture_units);
  EXPECT_FALSE(GL_Support(GL_ARB_MULTITEXTURE));
  const cvar_t *vbo = Engine().cvars.Find("gl_vbo");
  const cvar_t *dlightmode = Engine().cvars.Find("gl_vbo_dlightmode");
  ASSERT_NE(nullptr, vbo);
  ASSERT_NE(nullptr, dlightmode);
  EXPECT_STREQ("0", dlightmode->string);
  EXPECT_NE(0, vbo->flags & FCVAR_READ_ONLY);
  EXPECT_NE(0, dlightmode->flags & FCVAR_READ_ONLY);
  host::gl::UseSystemPolicy();
}

TEST_F(GlrenderContext, ShutdownFreesThePoolAndARestartStartsAgain) {
  ASSERT_TRUE(Bind());
  // Shutting down clears the initialized flag, closes the video, frees the "Render Zone" pool and
  // removes r_info; a new R_Init brings back the flag and the command.
  Ref().R_Shutdown();
  EXPECT_FALSE(glw_state.initialized);
  EXPECT_FALSE(host::gl::VideoOpen());
  for (const auto &pool : Engine().pools.Pools()) EXPECT_NE("Render Zone", pool.name);
  EXPECT_FALSE(Engine().commands.Exists("r_info"));

  ASSERT_TRUE(Ref().R_Init());
  EXPECT_TRUE(glw_state.initialized);
  EXPECT_TRUE(Engine().commands.Exists("r_info"));
}

TEST_F(GlrenderContext, DebugContextReportsGLErrorsThroughItsSink) {
  Engine().cvars.Set("developer", "1");
  // The -gldebug command line asks for an extended context; it is cleared at the end so later
  // tests start without it.
  host::gl::SetCommandLine({"-gldebug"});
  ASSERT_TRUE(Bind());
  EXPECT_TRUE(glw_state.extended);
  EXPECT_TRUE(ConsoleHas("Creating an extended GL context for debug..."));
  ASSERT_TRUE(GL_Support(GL_DEBUG_OUTPUT)) << "the driver offers GL_KHR_debug on a debug context";
  EXPECT_TRUE(ConsoleHas("Installing GL_DebugOutput..."));

  TakeConsole();
  // 0x1234 is not a texture target, so the driver raises an error that the installed sink prints;
  // the later pglGetError takes it off the queue.
  pglBindTexture(0x1234, 0);  // not a texture target
  EXPECT_TRUE(ConsoleHas("^1OpenGL Error: ^7")) << "the driver's message reaches the console as an error";
  pglGetError();
  host::gl::SetCommandLine({});
}

TEST_F(GlrenderContext, PendingErrorsAreNamedWithTheirPlace) {
  Engine().cvars.Set("developer", "1");
  ASSERT_TRUE(Bind());
  TakeConsole();
  // The file and line given here appear in the printed message, as the next check shows.
  GL_CheckForErrors_("r_where.cpp", 12);
  EXPECT_TRUE(TakeConsole().empty()) << "no error, no line";

  pglBindTexture(0x1234, 0);
  GL_CheckForErrors_("r_where.cpp", 12);
  EXPECT_TRUE(ConsoleHas("^1OpenGL Error: ^7GL_INVALID_ENUM (at r_where.cpp:12)"));

  Engine().cvars.Set("developer", "0");
  // Setting the developer cvar alone is not enough here; the renderer's globals copy of developer
  // has to be turned off as well.
  host::CurrentRenderer()->globals.developer = false;
  TakeConsole();
  pglBindTexture(0x1234, 0);
  GL_CheckForErrors_("r_where.cpp", 13);
  EXPECT_TRUE(TakeConsole().empty()) << "only in developer mode";
  pglGetError();
}

TEST_F(GlrenderContext, TheEnginesVideoReleaseClearsTheExtensionsFirst) {
  ASSERT_TRUE(Bind());
  ASSERT_TRUE(GL_Support(GL_SHADER_OBJECTS_EXT));
  // Releasing the video from the engine's side clears every extension flag and the initialized
  // state. After that, R_Shutdown finds nothing to undo and makes no engine call.
  host::CurrentRenderer()->engine.R_Free_Video();
  EXPECT_FALSE(host::gl::VideoOpen());
  EXPECT_FALSE(glw_state.initialized);
  for (int i = 0; i < GL_EXTCOUNT; ++i) EXPECT_FALSE(GL_Support(i)) << "extension " << i;
  // The renderer saw the context go: its shut-down has nothing left to do.
  Engine().calls.Clear();
  Ref().R_Shutdown();
  EXPECT_TRUE(Engine().calls.Calls().empty());
}

TEST(GlrenderExtensionNames, AreMatchedWhole) {
  const char *list = "GL_EXT_map_buffer_range_x GL_OES_rgb8_rgba8 GL_OES_packed_depth_stencil";
  // Names match only whole: a list entry with a longer tail, or a name that is only the start or
  // only the end of an entry, does not match. A null list or an empty name finds nothing.
  EXPECT_TRUE(GL_HasExtensionName(list, "GL_OES_rgb8_rgba8"));
  EXPECT_TRUE(GL_HasExtensionName(list, "GL_OES_packed_depth_stencil"));
  EXPECT_FALSE(GL_HasExtensionName(list, "GL_EXT_map_buffer_range"));
  EXPECT_FALSE(GL_HasExtensionName(list, "GL_OES_rgb8"));
  EXPECT_FALSE(GL_HasExtensionName(list, "rgba8"));
  EXPECT_FALSE(GL_HasExtensionName(nullptr, "GL_OES_rgb8_rgba8"));
  EXPECT_FALSE(GL_HasExtensionName(list, ""));
}

}  // namespace
