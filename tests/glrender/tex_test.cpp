// Textures on a real context: the table and its name index, sampler state read back
// from GL, the pixel operations, and uploads as an ES context takes them (formats that
// match the data, rows of any width, opaque storage without alpha, bounds checks).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "host/core/engine.h"
#include "host/gl/gl_images.h"
#include "host/gl/gl_video.h"
#include "tests/glrender/support/gl_fixture.h"

namespace {

using glrender_test::ConsoleHas;
using glrender_test::GLRendererTest;
using glrender_test::TakeConsole;
using host::Engine;
using Texel = std::array<uint8_t, 4>;

// Each test starts with a bound renderer, the developer cvar at 1, glGenTextures and
// glDeleteTextures counted, and an empty error list and console, so its checks see only what its
// own calls produced.
class GlrenderTextures : public GLRendererTest {
 protected:
  // Returning false stops the base fixture from binding, so SetUp binds here instead and ends the
  // test at once through ASSERT_TRUE if binding fails.
  bool BindOnSetUp() const override { return false; }
  void SetUp() override {
    Engine().cvars.Get("developer", "1", 0, "");
    Engine().cvars.Set("developer", "1");
    // With these two calls counted, a test can compare the two counts: equal counts after a
    // refused upload mean every GL name that was generated was deleted again.
    host::gl::RecordCalls({"glGenTextures", "glDeleteTextures"});
    GLRendererTest::SetUp();
    ASSERT_TRUE(Bind());
    // Binding may leave errors and console lines; clearing both lets a test expect exactly one
    // error, or search the console for its own message only.
    Engine().errors.Clear();
    TakeConsole();
  }

  // An image the test owns, handed to the renderer as a caller's buffer.
  struct Image {
    rgbdata_t header{};
    std::vector<uint8_t> pixels;
  };
  // header.buffer points into pixels' heap storage; returning by move keeps that storage, but a
  // copy of an Image would keep a header that points at the original's pixels. size is the byte
  // count exactly as given, which some tests make short on purpose.
  static Image MakeImage(pixformat_t type, int width, int height, std::vector<uint8_t> pixels, unsigned int flags) {
    Image image;
    image.pixels = std::move(pixels);
    // Sides are narrowed to 16 bits; the widest used here, 5000, fits.
    image.header.width = static_cast<uint16_t>(width);
    image.header.height = static_cast<uint16_t>(height);
    image.header.type = type;
    image.header.flags = flags;
    image.header.buffer = image.pixels.data();
    image.header.size = image.pixels.size();
    return image;
  }

  // Draws the whole texture over the window and reads the picture back.
  const host::gl::Picture &DrawFullWindow(int texnum) {
    // The quad spans 64 x 48 pixels with texture coordinates 0 to 1, so a 2 x 2 texture gives each
    // texel a 32 x 24 quarter, and At(16, 12), (48, 12), (16, 36) and (48, 36) sample the quarter
    // centres.
    return Frame([&] {
      Ref().R_ClearScreen();
      Ref().GL_SetRenderMode(kRenderNormal);
      pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);
      Ref().R_DrawStretchPic(0, 0, 64, 48, 0, 0, 1, 1, texnum);
    });
  }

  // Reads GL_TEXTURE_MIN_FILTER from GL itself, not from the renderer's record. If the entry point
  // is missing, the EXPECT fails the test and 0 is returned.
  GLint MinFilterOf(int texnum) {
    auto getTexParameteriv =
        reinterpret_cast<void(APIENTRY *)(GLenum, GLenum, GLint *)>(host::gl::GetProcAddress("glGetTexParameteriv"));
    EXPECT_NE(nullptr, getTexParameteriv);
    if (getTexParameteriv == nullptr) return 0;
    // texnum is a table index; GL_Bind turns it into the GL object and keeps the renderer's
    // binding cache in step with what GL has bound.
    Ref().GL_Bind(0, static_cast<unsigned int>(texnum));
    GLint value = 0;
    getTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    return value;
  }
};

TEST_F(GlrenderTextures, NamesIgnoreCaseAndHashAsTheEngineDoes) {
  EXPECT_EQ(1285u, COM_HashKey("", 2048));
  // Keys that differ only in case must hash alike, or a lookup written in another case could
  // search a different bucket.
  EXPECT_EQ(COM_HashKey("Gfx/Conback", 2048), COM_HashKey("gfx/conback", 2048));

  // The fixture answers the image loader for this name, so no file has to exist.
  host::gl::AddImageFixture("gfx/conback.tga", PF_RGBA_32, 2, 2, std::vector<uint8_t>(16, 200), IMAGE_HAS_COLOR);
  const int first = Ref().GL_LoadTexture("gfx/conback.tga", nullptr, 0, TF_NOMIPMAP);
  ASSERT_NE(0, first);
  // Cleared here so Called("FS_LoadImage") below sees only the second load.
  Engine().calls.Clear();
  EXPECT_EQ(first, Ref().GL_LoadTexture("GFX/ConBack.TGA", nullptr, 0, TF_NOMIPMAP));
  EXPECT_FALSE(Engine().calls.Called("FS_LoadImage")) << "a name loaded once is never loaded again";
  EXPECT_EQ(first, Ref().GL_FindTexture("gfx/CONBACK.tga"));
  // Removed so that loads in other tests do not find this image.
  host::gl::ClearImageFixtures();
}

TEST_F(GlrenderTextures, NameLengthIsCheckedByEveryEntry) {
  // 255 characters is the longest name accepted and 256 is one over.
  const std::string longest(255, 'a'), tooLong(256, 'b');
  const int texnum = Ref().GL_CreateTexture(longest.c_str(), 1, 1, nullptr, TF_NOMIPMAP);
  ASSERT_NE(0, texnum);
  EXPECT_EQ(longest, R_GetTexture(texnum)->name) << "a 255-character name is kept whole";

  // Drains earlier output so that the count below sees only these three calls.
  TakeConsole();
  EXPECT_EQ(0, Ref().GL_CreateTexture(tooLong.c_str(), 1, 1, nullptr, TF_NOMIPMAP));
  EXPECT_EQ(0, Ref().GL_FindTexture(tooLong.c_str()));
  EXPECT_EQ(0, Ref().GL_LoadTexture(tooLong.c_str(), nullptr, 0, 0));
  const auto lines = TakeConsole();
  size_t refusals = 0;
  // The bool adds as 0 or 1; create, find and load must each print the refusal once, which gives
  // 3.
  for (const auto &line : lines) refusals += line.find("LoadTexture: too long name") != std::string::npos;
  EXPECT_EQ(3u, refusals);
  // An empty name is refused as well, whatever its length.
  EXPECT_EQ(0, Ref().GL_CreateTexture("", 1, 1, nullptr, TF_NOMIPMAP));
}

TEST_F(GlrenderTextures, TextureListOfAnEmptyTable) {
  // Frees every index from 1 below gl_numTextures, the renderer's own textures included, so the
  // list has no rows and both totals are 0.
  for (int i = 1; i < gl_numTextures; ++i) Ref().GL_FreeTexture(i);
  TakeConsole();
  Engine().commands.Execute("texturelist");
  const auto lines = TakeConsole();
  auto has = [&](const std::string &text) {
    for (const auto &line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  // The header and the rule line are printed even when there are no rows.
  EXPECT_TRUE(has(" -id-   -w-  -h-     -size- -fmt- -type- -data-  -encode- -wrap- -depth- -name--------"));
  EXPECT_TRUE(has("---------------------------------------------------------"));
  EXPECT_TRUE(has("0 total textures"));
  EXPECT_TRUE(has("0 bytes total memory used"));
}

TEST_F(GlrenderTextures, DeletingClearsTheBindingCache) {
  const int texnum = Ref().GL_CreateTexture("bound", 2, 2, nullptr, TF_NOMIPMAP);
  ASSERT_NE(0, texnum);
  Ref().GL_Bind(0, static_cast<unsigned int>(texnum));
  // The cache holds the GL object name, not the table index.
  ASSERT_EQ(static_cast<GLint>(R_GetTexture(texnum)->texnum), glState.currentTextures[0]);
  Ref().GL_FreeTexture(texnum);
  // After the free, slot 0 of the cache reads -1 and index 0, so a later bind of a reused index is
  // not taken as already made.
  EXPECT_EQ(-1, glState.currentTextures[0]);
  EXPECT_EQ(0, glState.currentTexturesIndex[0]);
  EXPECT_EQ(0, R_GetTexture(texnum)->texnum);
  EXPECT_EQ(0, Ref().GL_FindTexture("bound"));
}

TEST_F(GlrenderTextures, AFullTableGivesTheGLNameBackAndReturnsNothing) {
  std::vector<int> faked;
  // Each empty slot gets a nonzero texnum with no GL object behind it, so the allocator finds no
  // free slot.
  for (int i = 1; i < MAX_TEXTURES; ++i) {
    if (gl_textures[i].texnum != 0) continue;
    gl_textures[i].texnum = 100000 + i;  // taken, without a GL object behind it
    faked.push_back(i);
  }
  // Reset just before the call, so equal counts mean the name generated for this attempt was
  // deleted again.
  host::gl::ResetRecordedCalls();
  EXPECT_EQ(0, Ref().GL_CreateTexture("one too many", 1, 1, nullptr, TF_NOMIPMAP));
  EXPECT_EQ(host::gl::RecordedCalls("glGenTextures"), host::gl::RecordedCalls("glDeleteTextures"));
  ASSERT_EQ(1u, Engine().errors.Messages().size());
  EXPECT_NE(std::string::npos, Engine().errors.Messages()[0].find("GL_AllocTexture: MAX_TEXTURES limit exceeds"));
  // Only the faked slots are emptied again; real textures keep their names.
  for (int i : faked) gl_textures[i].texnum = 0;
}

TEST_F(GlrenderTextures, AFailedUploadLeavesNoRecordAndNoGLName) {
  // Too few bytes for a 4 x 4 RGBA image: the upload stops before reading past them.
  Image image = MakeImage(PF_RGBA_32, 4, 4, std::vector<uint8_t>(20, 7), IMAGE_HAS_COLOR);
  host::gl::ResetRecordedCalls();
  EXPECT_EQ(0, Ref().GL_LoadTextureFromBuffer("short", &image.header, TF_NOMIPMAP, false));
  EXPECT_EQ(0, Ref().GL_FindTexture("short"));
  // One name is generated for the attempt and that one is deleted.
  EXPECT_EQ(1u, host::gl::RecordedCalls("glGenTextures"));
  EXPECT_EQ(1u, host::gl::RecordedCalls("glDeleteTextures"));
  ASSERT_EQ(1u, Engine().errors.Messages().size());
  EXPECT_NE(std::string::npos, Engine().errors.Messages()[0].find("GL_UploadTexture: short image buffer overflow"));

  // A kind the context cannot take is refused the same way, without a fatal error.
  Image compressed = MakeImage(PF_DXT1, 4, 4, std::vector<uint8_t>(8, 0), 0);
  host::gl::ResetRecordedCalls();
  EXPECT_EQ(0, Ref().GL_LoadTextureFromBuffer("compressed", &compressed.header, TF_NOMIPMAP, false));
  EXPECT_EQ(0, Ref().GL_FindTexture("compressed"));
  // Counts are compared instead of expecting 1 each, so a refusal made before any name is
  // generated passes too.
  EXPECT_EQ(host::gl::RecordedCalls("glGenTextures"), host::gl::RecordedCalls("glDeleteTextures"));
  EXPECT_TRUE(ConsoleHas("GL_UploadTexture: compressed is not supported by your hardware"));
}

// TF_COLORMAP gives a mipped texture (hence a mipmap min filter), while TF_NOMIPMAP keeps one
// level.
TEST_F(GlrenderTextures, FilterSettingsReachGL) {
  Image image = MakeImage(PF_RGBA_32, 4, 4, std::vector<uint8_t>(64, 90), IMAGE_HAS_COLOR);
  const int mipped = Ref().GL_LoadTextureFromBuffer("mipped", &image.header, TF_COLORMAP, false);
  Image flat = MakeImage(PF_RGBA_32, 4, 4, std::vector<uint8_t>(64, 90), IMAGE_HAS_COLOR);
  const int single = Ref().GL_LoadTextureFromBuffer("single", &flat.header, TF_NOMIPMAP, false);
  ASSERT_NE(0, mipped);
  ASSERT_NE(0, single);
  EXPECT_EQ(GL_LINEAR_MIPMAP_LINEAR, MinFilterOf(mipped));

  Engine().cvars.Set("gl_texture_nearest", "1");
  // Setting the cvar alone changes nothing on existing textures; this call pushes the new filters
  // to GL and clears FCVAR_CHANGED, as checked below.
  R_SetTextureParameters();
  EXPECT_EQ(GL_NEAREST_MIPMAP_NEAREST, MinFilterOf(mipped));
  EXPECT_EQ(GL_LINEAR, MinFilterOf(single)) << "a one-level texture without TF_ALLOW_NEAREST stays linear";
  EXPECT_EQ(0, gl_texture_nearest.flags & FCVAR_CHANGED);
  // Set back so that nearest filtering does not stay on.
  Engine().cvars.Set("gl_texture_nearest", "0");
}

TEST_F(GlrenderTextures, AnisotropyIsKeptWithinTheHardware) {
  if (!GL_Support(GL_ANISOTROPY_EXT)) GTEST_SKIP() << "no anisotropic filtering on this context";
  // Any value above the hardware's maximum is lowered to glConfig.max_texture_anisotropy and
  // written back to the cvar; 0 is raised to 1.
  Engine().cvars.Set("gl_anisotropy", "64");
  R_SetTextureParameters();
  EXPECT_EQ(glConfig.max_texture_anisotropy, Engine().cvars.GetFloat("gl_anisotropy"));
  Engine().cvars.Set("gl_anisotropy", "0");
  R_SetTextureParameters();
  EXPECT_EQ(1.0f, Engine().cvars.GetFloat("gl_anisotropy"));
}

TEST_F(GlrenderTextures, PowerOfTwoRoundingFollowsGlRoundDown) {
  struct Case {
    const char *round_down;
    int in, out;
  };
  // "2" rounds to the nearer power: 300 is 44 above 256 and 212 below 512, so it gives 256, while
  // 400 is 112 below 512 and 144 above 256, so it gives 512. "0" always rounds up, "1" always
  // rounds down, and 256 and 1 are kept.
  const Case cases[] = {{"2", 300, 256}, {"2", 400, 512}, {"0", 300, 512}, {"0", 400, 512},
                        {"1", 300, 256}, {"1", 400, 256}, {"2", 256, 256}, {"1", 1, 1}};
  const bool npot = GL_Support(GL_ARB_TEXTURE_NPOT_EXT);
  // Without NPOT support the sides must be rounded; the real setting is put back after the loop.
  GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, false);
  for (const Case &c : cases) {
    Engine().cvars.Set("gl_round_down", c.round_down);
    // A local record with no GL object; only its dimensions are computed.
    gl_texture_t tex{};
    tex.target = GL_TEXTURE_2D;
    GL_SetTextureDimensions(&tex, c.in, c.in, 1);
    EXPECT_EQ(c.out, tex.width) << "gl_round_down " << c.round_down << ", side " << c.in;
    // srcWidth keeps the side that was asked for.
    EXPECT_EQ(c.in, tex.srcWidth);
  }
  GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, npot);
  // Put back to "2", the rounding to the nearer power.
  Engine().cvars.Set("gl_round_down", "2");
}

TEST_F(GlrenderTextures, MipChainCountsLevelsAndBytes) {
  // 256 x 64 halves to 1 x 1 in 9 levels: 16384 + 4096 + 1024 + 256 + 64 + 16 + 4 + 2 + 1 = 21847
  // texels, times 4 bytes is 87388.
  Image image =
      MakeImage(PF_RGBA_32, 256, 64, std::vector<uint8_t>(256 * 64 * 4, 128), IMAGE_HAS_COLOR | IMAGE_HAS_ALPHA);
  // Kept so the caller's buffer can be compared after the upload has built its levels.
  const std::vector<uint8_t> before = image.pixels;
  // Read before the upload, so the difference is this texture's share alone.
  const intptr_t memory = Ref().RefGetParm(PARM_TEX_MEMORY, 0);
  const int texnum = Ref().GL_LoadTextureFromBuffer("mips", &image.header, TF_COLORMAP, false);
  ASSERT_NE(0, texnum);
  const gl_texture_t *tex = R_GetTexture(texnum);
  EXPECT_EQ(9, tex->numMips);
  EXPECT_EQ(87388u, tex->size);
  EXPECT_EQ(87388, Ref().RefGetParm(PARM_TEX_MEMORY, 0) - memory);
  EXPECT_EQ(before, image.pixels) << "the caller's pixels are not written";
  EXPECT_FALSE(ConsoleHas("OpenGL Error"));
}

TEST_F(GlrenderTextures, RawKindsUploadAsTheirOwnFormatWithRowsOfAnyWidth) {
  // 2 x 2 images whose rows are not a multiple of 4 bytes; texel (x, y) is drawn in the
  // window quarter it names.
  const Texel red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255}, white = {255, 255, 255, 255};
  struct Case {
    const char *name;
    pixformat_t kind;
    std::vector<uint8_t> pixels;
    std::array<Texel, 4> expected;
    GLint format;
  };
  // The BGR and BGRA bytes hold the same colours in reverse order, so they draw the same picture.
  // Rows are 6 bytes for three-byte kinds and 2 for grey; the grey diagonal puts black at top left
  // and bottom right.
  const Case cases[] = {
      {"rgb", PF_RGB_24, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, {red, green, blue, white}, GL_RGB},
      {"bgr", PF_BGR_24, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255}, {red, green, blue, white}, GL_RGB},
      {"bgra",
       PF_BGRA_32,
       {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255},
       {red, green, blue, white},
       GL_RGBA},
      {"grey", PF_LUMINANCE, {0, 255, 255, 0}, {Texel{0, 0, 0, 255}, white, white, Texel{0, 0, 0, 255}}, GL_LUMINANCE},
  };
  for (const Case &c : cases) {
    // Only the BGRA image claims alpha; its alpha bytes are all 255.
    Image image = MakeImage(c.kind, 2, 2, c.pixels, IMAGE_HAS_COLOR | (c.kind == PF_BGRA_32 ? IMAGE_HAS_ALPHA : 0));
    // TF_NEAREST keeps each quarter's centre at its own texel, unmixed with its neighbours.
    const int texnum =
        Ref().GL_LoadTextureFromBuffer(c.name, &image.header, static_cast<texFlags_t>(TF_NOMIPMAP | TF_NEAREST), false);
    ASSERT_NE(0, texnum) << c.name;
    // format is the stored GL format, so blue-first kinds are stored as GL_RGB or GL_RGBA.
    EXPECT_EQ(c.format, R_GetTexture(texnum)->format) << c.name;
    const host::gl::Picture &picture = DrawFullWindow(texnum);
    EXPECT_EQ(c.expected[0], picture.At(16, 12)) << c.name;
    EXPECT_EQ(c.expected[1], picture.At(48, 12)) << c.name;
    EXPECT_EQ(c.expected[2], picture.At(16, 36)) << c.name;
    EXPECT_EQ(c.expected[3], picture.At(48, 36)) << c.name;
  }
  EXPECT_FALSE(ConsoleHas("OpenGL Error"));
}

TEST_F(GlrenderTextures, RGBAWithoutTheAlphaFlagIsStoredOpaque) {
  // Alpha bytes of 0 that the image does not claim: the 2D alpha test must not drop them.
  Image image =
      MakeImage(PF_RGBA_32, 2, 2, {10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0}, IMAGE_HAS_COLOR);
  // Stored as GL_RGBA, yet the texel reads back with alpha 255, since the image did not claim
  // alpha.
  const int texnum =
      Ref().GL_LoadTextureFromBuffer("opaque", &image.header, static_cast<texFlags_t>(TF_NOMIPMAP | TF_NEAREST), false);
  ASSERT_NE(0, texnum);
  EXPECT_EQ(GL_RGBA, R_GetTexture(texnum)->format);
  EXPECT_EQ(Texel({10, 20, 30, 255}), DrawFullWindow(texnum).At(32, 24));
}

// Texels of half floats or floats, as their own type keeps them: RGBA components from a
// few values that both types hold exactly.
std::vector<uint8_t> FloatTexels(const std::vector<float> &components, bool half) {
  // Half floats are written low byte first; floats are copied in host byte order.
  std::vector<uint8_t> out;
  for (const float c : components) {
    if (half) {
      // 0, 0.5 and 1 as half floats.
      const uint16_t bits = c == 1.0f ? 0x3C00 : c == 0.5f ? 0x3800 : 0x0000;
      out.push_back(static_cast<uint8_t>(bits & 0xFF));
      out.push_back(static_cast<uint8_t>(bits >> 8));
    } else {
      uint8_t bytes[4];
      std::memcpy(bytes, &c, sizeof(bytes));
      out.insert(out.end(), bytes, bytes + 4);
    }
  }
  return out;
}

// Red, green and blue within one step; the window's alpha is what blending made of it.
bool NearColour(const Texel &a, const Texel &b) {
  for (size_t i = 0; i < 3; ++i) {
    // Bytes promote to int, so a value of 255 plus 1 does not wrap.
    if (a[i] + 1 < b[i] || b[i] + 1 < a[i]) return false;
  }
  return true;
}

TEST_F(GlrenderTextures, FloatTexelsUploadWithTheirOwnType) {
  // A 2 x 2 image of red, green, blue and grey, each texel drawn in the window quarter it
  // names; the alpha of 0.5 is the image's own only when it says it has alpha.
  const std::vector<float> components = {1, 0, 0, 0.5f, 0, 1, 0, 0.5f, 0, 0, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
  struct Case {
    const char *name;
    unsigned int flags;
    GLint format;
    size_t bytesPerTexel;
  };
  // bytesPerTexel is the stored format's size: the rgb formats keep 3 components, so "half rgb" is
  // 6 bytes even though four components per texel are passed in.
  const Case cases[] = {
      {"half rgba", TF_ARB_16BIT | TF_HAS_ALPHA, GL_RGBA16F, 8},
      {"half rgb", TF_ARB_16BIT, GL_RGB16F, 6},
      {"float rgba", TF_ARB_FLOAT | TF_HAS_ALPHA, GL_RGBA32F, 16},
      {"float rgb", TF_ARB_FLOAT, GL_RGB32F, 12},
  };
  for (const Case &c : cases) {
    const std::vector<uint8_t> texels = FloatTexels(components, (c.flags & TF_ARB_16BIT) != 0);
    const int texnum =
        Ref().GL_CreateTexture(c.name, 2, 2, texels.data(), static_cast<texFlags_t>(TF_NEAREST | c.flags));
    ASSERT_NE(0, texnum) << c.name;
    const gl_texture_t *tex = R_GetTexture(texnum);
    EXPECT_EQ(c.format, tex->format) << c.name;
    // 2 x 2 is 4 texels, so "float rgba" is 4 * 16 = 64 bytes and "half rgb" is 4 * 6 = 24.
    EXPECT_EQ(4 * c.bytesPerTexel, tex->size) << c.name;
    EXPECT_EQ(1, tex->numMips) << c.name << ": levels of float data are not built from one";
    EXPECT_NE(0u, tex->flags & TF_NOMIPMAP) << c.name;

    const host::gl::Picture &picture = Frame([&] {
      Ref().R_ClearScreen();
      Ref().GL_SetRenderMode(kRenderTransTexture);
      pglColor4f(1.0f, 1.0f, 1.0f, 1.0f);
      Ref().R_DrawStretchPic(0, 0, 64, 48, 0, 0, 1, 1, texnum);
    });
    // Blended over the clear colour (black) by the texel's alpha.
    const bool alpha = (c.flags & TF_HAS_ALPHA) != 0;
    // With alpha 0.5 over black, a full channel of 255 gives about 128 and grey 0.5 gives about
    // 64; without TF_HAS_ALPHA they draw at 255 and 128.
    const uint8_t full = alpha ? 128 : 255, half = alpha ? 64 : 128;
    EXPECT_PRED2(NearColour, (Texel{full, 0, 0, 255}), picture.At(16, 12)) << c.name;
    EXPECT_PRED2(NearColour, (Texel{0, full, 0, 255}), picture.At(48, 12)) << c.name;
    EXPECT_PRED2(NearColour, (Texel{0, 0, full, 255}), picture.At(16, 36)) << c.name;
    EXPECT_PRED2(NearColour, (Texel{half, half, half, 255}), picture.At(48, 36)) << c.name;
  }
  EXPECT_FALSE(ConsoleHas("OpenGL Error"));
}

TEST_F(GlrenderTextures, FloatTexelsTheContextCannotTakeAreRefused) {
  // 32 bytes: 2 x 2 texels of four half-float components.
  const std::vector<uint8_t> texels(2 * 2 * 4 * 2, 0);
  const texFlags_t halfFloat = static_cast<texFlags_t>(TF_NOMIPMAP | TF_ARB_16BIT);

  // Blue-first texels would need converting.
  Image bgra = MakeImage(PF_BGRA_32, 2, 2, texels, IMAGE_HAS_COLOR);
  host::gl::ResetRecordedCalls();
  TakeConsole();
  EXPECT_EQ(0, Ref().GL_LoadTextureFromBuffer("half bgra", &bgra.header, halfFloat, false));
  EXPECT_TRUE(ConsoleHas("GL_UploadTexture: half bgra is not supported by your hardware"));

  // A size that would need resampling.
  const bool npot = GL_Support(GL_ARB_TEXTURE_NPOT_EXT);
  // Without NPOT a 3 x 3 image would need resampling, which half floats do not get.
  GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, false);
  Image odd = MakeImage(PF_RGBA_32, 3, 3, std::vector<uint8_t>(3 * 3 * 4 * 2, 0), IMAGE_HAS_COLOR);
  const int resampled = Ref().GL_LoadTextureFromBuffer("half 3x3", &odd.header, halfFloat, false);
  // Restored right after the call and before the checks, so a failed check leaves the extension as
  // it was.
  GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, npot);
  EXPECT_EQ(0, resampled);
  EXPECT_TRUE(ConsoleHas("GL_UploadTexture: half 3x3 is not supported by your hardware"));

  // An ES 2 context without the half-float and float texture extensions.
  const int major = glConfig.version_major;
  const char *extensions = glConfig.extensions_string;
  glConfig.version_major = 2;
  // The extension string offers NPOT alone, with neither half-float nor float textures. Both
  // fields are restored right after the two calls, before any check.
  glConfig.extensions_string = "GL_OES_texture_npot";
  const int half = Ref().GL_CreateTexture("half on es2", 2, 2, texels.data(), halfFloat);
  const int full =
      Ref().GL_CreateTexture("float on es2", 2, 2, nullptr, static_cast<texFlags_t>(TF_NOMIPMAP | TF_ARB_FLOAT));
  glConfig.version_major = major;
  glConfig.extensions_string = extensions;
  EXPECT_EQ(0, half);
  EXPECT_EQ(0, full);
  EXPECT_TRUE(ConsoleHas("GL_UploadTexture: half on es2 is not supported by your hardware"));
  EXPECT_TRUE(ConsoleHas("GL_UploadTexture: float on es2 is not supported by your hardware"));
  EXPECT_EQ(host::gl::RecordedCalls("glGenTextures"), host::gl::RecordedCalls("glDeleteTextures"))
      << "nothing is left allocated";
}

TEST_F(GlrenderTextures, ErrorsPendingBeforeAnUploadAreNotBlamedOnIt) {
  // 0x1234 is not a valid enable.
  pglEnable(0x1234);  // an error from an earlier call, left pending
  Image image = MakeImage(PF_RGBA_32, 2, 2, std::vector<uint8_t>(16, 50), IMAGE_HAS_COLOR);
  TakeConsole();
  // The upload still succeeds, and no line blames "clean" for the error left pending.
  ASSERT_NE(0, Ref().GL_LoadTextureFromBuffer("clean", &image.header, TF_NOMIPMAP, false));
  EXPECT_FALSE(ConsoleHas("while uploading clean"));
}

TEST_F(GlrenderTextures, ACinematicFrameIsResampledToThePowerOfTwoSize) {
  const int texnum =
      Ref().GL_CreateTexture("cinematic", 4, 4, nullptr, static_cast<texFlags_t>(TF_NOMIPMAP | TF_CLAMP));
  ASSERT_NE(0, texnum);
  const bool npot = GL_Support(GL_ARB_TEXTURE_NPOT_EXT);
  GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, false);
  std::vector<uint8_t> frame(320 * 240 * 3, 77);
  // Without NPOT, 320 rounds to 256 (64 below, against 192 above 512) and 240 to 256 (16 above,
  // against 112 below 128).
  Ref().GL_UpdateTexture(texnum, 320, 240, 320, 240, frame.data(), PF_RGB_24);
  GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, npot);
  EXPECT_EQ(256, R_GetTexture(texnum)->width);
  EXPECT_EQ(256, R_GetTexture(texnum)->height);
  EXPECT_FALSE(ConsoleHas("OpenGL Error"));

  // A frame wider than the resampler's tables is dropped before it is resampled.
  std::vector<uint8_t> wide(5000 * 4, 1);
  Ref().GL_UpdateTexture(texnum, 4000, 1, 5000, 1, wide.data(), PF_RGBA_32);
  ASSERT_EQ(1u, Engine().errors.Messages().size());
  EXPECT_NE(std::string::npos,
            Engine().errors.Messages()[0].find("GL_UpdateTexture: size 5000 exceeds hardware limits"));
  // The refused frame leaves the texture at the size of the last frame it took.
  EXPECT_EQ(256, R_GetTexture(texnum)->width);

  TakeConsole();
  Ref().GL_UpdateTexture(texnum, 2, 2, 2, 2, frame.data(), PF_INDEXED_24);
  // The message carries the numeric value of the refused kind.
  EXPECT_TRUE(ConsoleHas("GL_UpdateTexture: unsupported pixel format 1"));
}

TEST_F(GlrenderTextures, ThreeByteImagesAreResampledAndMippedAsRGBA) {
  // A 3 x 3 RGB image on a context without NPOT textures: resampled to 4 x 4 and mipped,
  // both of which read four-byte texels.
  const bool npot = GL_Support(GL_ARB_TEXTURE_NPOT_EXT);
  GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, false);
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 9; ++i) pixels.insert(pixels.end(), {10, 200, 30});
  Image image = MakeImage(PF_RGB_24, 3, 3, pixels, IMAGE_HAS_COLOR);
  const int texnum = Ref().GL_LoadTextureFromBuffer("rgb mips", &image.header, TF_COLORMAP, false);
  GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, npot);
  ASSERT_NE(0, texnum);
  const gl_texture_t *tex = R_GetTexture(texnum);
  // Without NPOT the 3-pixel side is resampled to 4.
  EXPECT_EQ(4, tex->width);
  // Levels of 4 x 4, 2 x 2 and 1 x 1.
  EXPECT_EQ(3, tex->numMips);
  EXPECT_EQ(GL_RGB, tex->format);
  // Stored as GL_RGB at 3 bytes per texel: (16 + 4 + 1) * 3 = 63 bytes, even though resampling and
  // mipping read four-byte texels.
  EXPECT_EQ(size_t{(16 + 4 + 1) * 3}, tex->size);
  // Every texel has the same colour, so any pixel of the window shows it.
  EXPECT_EQ(Texel({10, 200, 30, 255}), DrawFullWindow(texnum).At(32, 24));
  EXPECT_FALSE(ConsoleHas("OpenGL Error"));
}

TEST_F(GlrenderTextures, AnUploadNeedingTooWideAResampleStops) {
  const bool npot = GL_Support(GL_ARB_TEXTURE_NPOT_EXT);
  GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, false);
  Engine().cvars.Set("gl_round_down", "0");  // 5000 rounds up to 8192
  Image image = MakeImage(PF_RGBA_32, 5000, 1, std::vector<uint8_t>(5000 * 4, 9), IMAGE_HAS_COLOR);
  EXPECT_EQ(0, Ref().GL_LoadTextureFromBuffer("wide", &image.header, TF_NOMIPMAP, false));
  // Both settings are restored before the ASSERT below, which would return early and skip them.
  GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, npot);
  Engine().cvars.Set("gl_round_down", "2");
  EXPECT_EQ(0, Ref().GL_FindTexture("wide"));
  ASSERT_EQ(1u, Engine().errors.Messages().size());
  EXPECT_NE(std::string::npos, Engine().errors.Messages()[0].find("GL_UploadTexture: wide image buffer overflow"));
}

TEST_F(GlrenderTextures, CreationUpdatesAndSpecialNames) {
  EXPECT_NE(0, tr.whiteTexture);
  // Special textures are found by name like any other.
  EXPECT_EQ(tr.whiteTexture, Ref().GL_FindTexture("*white")) << "the engine's special textures are remembered";

  const uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
  const texFlags_t flags = static_cast<texFlags_t>(TF_NOMIPMAP | TF_NEAREST);
  const int texnum = Ref().GL_CreateTexture("refreshed", 1, 1, red, flags);
  ASSERT_NE(0, texnum);
  EXPECT_EQ(Texel({255, 0, 0, 255}), DrawFullWindow(texnum).At(32, 24));
  // TF_UPDATE with the same name gives back the same index and replaces its texels.
  EXPECT_EQ(texnum, Ref().GL_CreateTexture("refreshed", 1, 1, green, static_cast<texFlags_t>(flags | TF_UPDATE)));
  EXPECT_EQ(Texel({0, 255, 0, 255}), DrawFullWindow(texnum).At(32, 24));

  // An 8 x 4 x 1 size at four bytes per texel is 8 * 4 * 4 = 128 bytes.
  GL_UpdateTexSize(texnum, 8, 4, 1);
  EXPECT_EQ(8, R_GetTexture(texnum)->width);
  EXPECT_EQ(8u * 4u * 4u, R_GetTexture(texnum)->size);

  TakeConsole();
  // A negative factor and an unknown operation are both rejected with one message.
  Ref().GL_ProcessTexture(texnum, -1.0f, -1, 5);
  EXPECT_TRUE(ConsoleHas("GL_ProcessTexture: bad operation for refreshed"));
  Ref().GL_ProcessTexture(texnum, 1.0f, 0, 0);
  EXPECT_TRUE(ConsoleHas("GL_ProcessTexture: no input data for refreshed"));
}

TEST_F(GlrenderTextures, WhatTheContextLacksIsRefusedOrReplaced) {
  // Border clamping is not offered on ES: the texture clamps to the edge instead.
  ASSERT_FALSE(GL_Support(GL_CLAMP_TEXBORDER_EXT));
  const int border = Ref().GL_CreateTexture("border", 2, 2, nullptr, static_cast<texFlags_t>(TF_NOMIPMAP | TF_BORDER));
  ASSERT_NE(0, border);
  // TF_BORDER is replaced by TF_CLAMP.
  EXPECT_EQ(TF_CLAMP, R_GetTexture(border)->flags & (TF_CLAMP | TF_BORDER));
  TakeConsole();
  Engine().commands.Execute("texturelist");
  // The list's wrap column shows the replacement.
  EXPECT_TRUE(ConsoleHas("clamp  "));

  // Depth textures are not offered either: nothing is allocated.
  host::gl::ResetRecordedCalls();
  EXPECT_EQ(0, Ref().GL_CreateTexture("depth", 2, 2, nullptr, static_cast<texFlags_t>(TF_NOMIPMAP | TF_DEPTHMAP)));
  EXPECT_TRUE(ConsoleHas("GL_UploadTexture: depth is not supported by your hardware"));
  // Only equal counts are needed, whether or not a name was generated before the refusal.
  EXPECT_EQ(host::gl::RecordedCalls("glGenTextures"), host::gl::RecordedCalls("glDeleteTextures"));

  if (!GL_Support(GL_TEXTURE_CUBEMAP_EXT)) {
    host::gl::ResetRecordedCalls();
    EXPECT_EQ(0, Ref().GL_CreateTexture("cube", 2, 2, nullptr, static_cast<texFlags_t>(TF_NOMIPMAP | TF_CUBEMAP)));
    // Unlike the depth case, a cube map is refused before glGenTextures is ever called.
    EXPECT_EQ(0u, host::gl::RecordedCalls("glGenTextures")) << "refused before anything is allocated";
  }
}

TEST_F(GlrenderTextures, TheViewerDrawsOnlyWhenAsked) {
  Engine().calls.Clear();
  Frame([&] { Ref().R_ShowTextures(); });
  EXPECT_FALSE(Engine().calls.Called("Con_DrawString")) << "r_showtextures 0 draws nothing";

  Engine().cvars.Set("r_showtextures", "1");
  Engine().calls.Clear();
  TakeConsole();
  Frame([&] { Ref().R_ShowTextures(); });
  // Put back before the checks, so a failed check does not leave the viewer on.
  Engine().cvars.Set("r_showtextures", "0");
  EXPECT_TRUE(Engine().calls.Called("CL_CenterPrint"));
  // The table holds at least the renderer's own textures, so three strings per texture means at
  // least 3 calls.
  EXPECT_GE(Engine().calls.Count("Con_DrawString"), 3u) << "a name, a size line and a byte count per texture";
  EXPECT_TRUE(Engine().calls.Called("CL_DrawCenterPrint"));
  EXPECT_FALSE(ConsoleHas("OpenGL Error"));
}

// The pixel operations need only the renderer's pool, which the bound renderer has.
TEST_F(GlrenderTextures, ResamplingAverages) {
  const uint8_t square[16] = {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200, 40, 40, 40, 40};
  // The four texels are 0, 100, 200 and 40 in every channel; their mean is 340 / 4 = 85.
  const byte *one = GL_ResampleTexture(square, 2, 2, 1, 1, false);
  ASSERT_NE(nullptr, one);
  EXPECT_EQ(Texel({85, 85, 85, 85}), Texel({one[0], one[1], one[2], one[3]}));

  const byte *same = GL_ResampleTexture(square, 2, 2, 2, 2, false);
  ASSERT_NE(nullptr, same);
  EXPECT_EQ(0, std::memcmp(square, same, 16)) << "resampling to the same size reproduces the image";

  // Opposite normals cancel out to the flat normal.
  const uint8_t normals[16] = {254, 127, 127, 255, 0, 127, 127, 255, 127, 254, 127, 255, 127, 0, 127, 255};
  const byte *normal = GL_ResampleTexture(normals, 2, 2, 1, 1, true);
  ASSERT_NE(nullptr, normal);
  EXPECT_EQ(Texel({191, 191, 255, 255}), Texel({normal[0], normal[1], normal[2], normal[3]}));

  // A target wider than the resampler's limit returns nullptr instead of an image.
  EXPECT_EQ(nullptr, GL_ResampleTexture(square, 2, 2, MAX_RESAMPLE_WIDTH + 1, 1, false));
}

TEST_F(GlrenderTextures, MipLevelsAndTransparentFill) {
  uint8_t single[4] = {10, 20, 30, 40};
  // A 1 x 1 image has no smaller level and is left as it is.
  GL_BuildMipMap(single, 1, 1, 1, 0);
  EXPECT_EQ(Texel({10, 20, 30, 40}), Texel({single[0], single[1], single[2], single[3]}));

  uint8_t row[8] = {0, 0, 0, 0, 100, 200, 50, 255};
  // 2 x 1 halves to one texel that is the mean of the two: 100 / 2 = 50, 200 / 2 = 100, 50 / 2 =
  // 25, and alpha 255 / 2 = 127 truncated.
  GL_BuildMipMap(row, 2, 1, 1, 0);
  EXPECT_EQ(Texel({50, 100, 25, 127}), Texel({row[0], row[1], row[2], row[3]}));

  // Centre texel empty, neighbours opaque; a texel with alpha 0 and a colour is left.
  std::vector<uint8_t> image(9 * 4, 0);
  for (int i = 0; i < 9; ++i) {
    image[i * 4 + 0] = static_cast<uint8_t>(10 * i);
    image[i * 4 + 3] = 255;
  }
  // The centre texel has red 0 and alpha 0; the other channels are 0 already.
  image[4 * 4 + 0] = image[4 * 4 + 3] = 0;
  image[8 * 4 + 0] = 99;
  image[8 * 4 + 3] = 0;
  GL_FillTransparentTexels(image.data(), 3, 3);
  // Of the centre's eight neighbours, texel 8 has alpha 0 and is left out; the other seven have
  // red 0, 10, 20, 30, 50, 60 and 70, which sum to 240, and 240 / 7 = 34.
  EXPECT_EQ((0 + 10 + 20 + 30 + 50 + 60 + 70) / 7, image[4 * 4]) << "the mean of the opaque neighbours";
  // Only the colour is filled; alpha stays 0.
  EXPECT_EQ(0, image[4 * 4 + 3]);
  EXPECT_EQ(99, image[8 * 4]);
}

}  // namespace
