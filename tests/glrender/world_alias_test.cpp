// Alias models through the renderer's slot 44 and drawer: skins and their slots, luma
// layers, override skins, the player's skin copies, display lists, frame selection,
// lighting levels, and every kind of damaged file refused with one error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "glrender/gl_texture.h"
#include "glrender/r_alias.h"
#include "glrender/r_entries.h"
#include "glrender/r_local.h"
#include "host/alias/alias_file.h"
#include "host/core/engine.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_images.h"
#include "public/alias_normals.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::TakeConsole;
using glrender_test::WorldTest;
using host::Engine;
using host::alias::AliasSpec;
using host::alias::SkinSpec;

std::vector<std::string> g_askedFor;  // names the file system was asked about

std::vector<uint8_t> Image(uint8_t index) { return std::vector<uint8_t>(8 * 8, index); }

// A model loaded by the engine's parser into a pool of its own, then handed to slot 44.
struct Loaded {
  model_t mod{};
  std::vector<uint8_t> file;
  aliashdr_t *h = nullptr;
  bool answer = false;
};

class GlrenderAlias : public WorldTest {
 protected:
  void TearDown() override {
    for (Loaded *l : loaded_) {
      Ref().Mod_ProcessRenderData(&l->mod, false, l->file.data(), l->file.size());
      Engine().pools.FreePool(static_cast<host::MemPools::Handle>(l->mod.mempool));
      delete l;
    }
    host::gl::SetCustomPalette(false);
    host::gl::ClearImageFixtures();
    WorldTest::TearDown();
  }

  // `cut`: the buffer size handed over, when not the whole file.
  Loaded &Load(const AliasSpec &spec, const char *name, size_t cut = 0, std::vector<uint8_t> file = {}) {
    auto *l = new Loaded;
    loaded_.push_back(l);
    l->file = file.empty() ? host::alias::Write(spec) : std::move(file);
    std::snprintf(l->mod.name, sizeof(l->mod.name), "%s", name);
    l->mod.type = mod_alias;
    l->mod.mempool = Engine().pools.AllocPool(name, 0);
    std::string why;
    l->h = host::alias::Load(l->file.data(), l->file.size(), static_cast<uint32_t>(l->mod.mempool), &why);
    EXPECT_NE(nullptr, l->h) << why;
    l->mod.cache.data = l->h;
    l->answer = Ref().Mod_ProcessRenderData(&l->mod, true, l->file.data(), cut != 0 ? cut : l->file.size()) != 0;
    return *l;
  }

  static AliasSpec Box() { return *host::alias::Preset("alias_box"); }

  static std::string NameOf(unsigned number) { return number != 0 ? R_GetTexture(number)->name : ""; }

  std::vector<Loaded *> loaded_;
};

// One single skin fills all four slots; a luma texture only for an index in 225 .. 254
// and only while no custom palette is in force.
TEST_F(GlrenderAlias, SingleSkinAndItsLumaLayer) {
  struct Case {
    uint8_t index;
    bool custom;
    bool luma;
  } cases[] = {{100, false, false}, {225, false, true}, {254, false, true},
               {255, false, false}, {240, true, false}, {224, false, false}};
  int n = 0;
  for (const Case &c : cases) {
    host::gl::SetCustomPalette(c.custom);
    AliasSpec spec = Box();
    spec.skins = {SkinSpec{false, {}, {Image(c.index)}}};
    const std::string name = "models/single" + std::to_string(n++) + ".mdl";
    Loaded &l = Load(spec, name.c_str());
    ASSERT_TRUE(l.answer) << name;
    const unsigned skin = l.h->gl_texturenum[0][0];
    EXPECT_NE(0u, skin);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(skin, l.h->gl_texturenum[0][slot]);
    EXPECT_EQ(name + ":frame0", NameOf(skin));
    const unsigned luma = l.h->fb_texturenum[0][0];
    EXPECT_EQ(c.luma, luma != 0) << "index " << int(c.index) << " custom " << c.custom;
    if (c.luma) {
      EXPECT_EQ(name + ":luma0", NameOf(luma));
      for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(luma, l.h->fb_texturenum[0][slot]);
    }
  }
}

// Groups of 2 and 5 frames: slots 0 1 0 1, and the fifth frame in slot 0.
TEST_F(GlrenderAlias, SkinGroupsFillTheFourSlots) {
  Loaded &l = Load(*host::alias::Preset("alias_skins"), "models/skins.mdl");
  ASSERT_TRUE(l.answer);
  const auto &t = l.h->gl_texturenum;
  EXPECT_EQ("models/skins.mdl_1_0", NameOf(t[1][0]));
  EXPECT_EQ("models/skins.mdl_1_1", NameOf(t[1][1]));
  EXPECT_EQ(t[1][0], t[1][2]);
  EXPECT_EQ(t[1][1], t[1][3]);
  EXPECT_EQ("models/skins.mdl_2_4", NameOf(t[2][0]));
  EXPECT_EQ("models/skins.mdl_2_1", NameOf(t[2][1]));
  EXPECT_EQ("models/skins.mdl_2_3", NameOf(t[2][3]));
  // The frame the fifth replaced is given back, not kept unreachable.
  EXPECT_EQ(0, GL_FindTexture("models/skins.mdl_2_0"));
}

// An override file for skin 0 replaces its colour texture; the luma layer still comes
// from the file's own indices. A name with a ".." part is not looked up.
TEST_F(GlrenderAlias, OverrideSkinReplacesTheColourNotTheLumaSource) {
  // A 2 x 2 true-colour TGA.
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = 2;
  tga[14] = 2;
  tga[16] = 32;
  for (int i = 0; i < 4; ++i) tga += std::string("\x10\x20\x30\xff", 4);
  ASSERT_TRUE(Engine().files.Put("models/over.mdl_0.tga", tga));
  AliasSpec spec = Box();
  spec.skins = {SkinSpec{false, {}, {Image(240)}}};
  Loaded &l = Load(spec, "models/over.mdl");
  ASSERT_TRUE(l.answer);
  const gl_texture_t *skin = R_GetTexture(l.h->gl_texturenum[0][0]);
  EXPECT_EQ(2, skin->width) << "the override's picture";
  EXPECT_EQ(0, skin->flags & TF_HAS_LUMA) << "the override has no fullbright indices";
  EXPECT_EQ(0u, l.h->fb_texturenum[0][0]) << "luma follows the texture made, as the loader reads it";

  // An override picture that says it has fullbright texels: its luma layer is built from
  // the file's own indices, at the file's skin size.
  ASSERT_TRUE(Engine().files.Put("models/glow.mdl_0.tga", tga));
  host::gl::AddImageFixture("models/glow.mdl_0.tga", PF_RGBA_32, 2, 2, std::vector<uint8_t>(16, 200),
                            IMAGE_HAS_COLOR | IMAGE_HAS_LUMA);
  Loaded &glow = Load(spec, "models/glow.mdl");
  EXPECT_EQ(2, R_GetTexture(glow.h->gl_texturenum[0][0])->width);
  ASSERT_NE(0u, glow.h->fb_texturenum[0][0]);
  EXPECT_EQ(8, R_GetTexture(glow.h->fb_texturenum[0][0])->width);

  Loaded &plain = Load(spec, "models/plain.mdl");
  EXPECT_EQ(8, R_GetTexture(plain.h->gl_texturenum[0][0])->width);
  EXPECT_NE(0u, plain.h->fb_texturenum[0][0]);

  // Names that would leave the game folder are never looked up, whatever the file
  // system would answer.
  fs_api_t spy = *gEngfuncs.fsapi;
  fs_api_t *const saved = gEngfuncs.fsapi;
  spy.FileExists = [](const char *name, int) {
    g_askedFor.push_back(name);
    return 1;
  };
  gEngfuncs.fsapi = &spy;
  g_askedFor.clear();
  for (const char *name : {"models/../over.mdl", "/over.mdl", "../over.mdl", "models/fine..mdl"}) Load(spec, name);
  gEngfuncs.fsapi = saved;
  EXPECT_EQ(std::vector<std::string>{"models/fine..mdl_0.tga"}, g_askedFor);
}

// "player" gains one DM_Skin per skin image built from the file; other names none.
TEST_F(GlrenderAlias, PlayerGainsOneSkinCopyPerImage) {
  Loaded &player = Load(*host::alias::Preset("alias_skins"), "player");
  ASSERT_TRUE(player.answer);
  ASSERT_EQ(8, player.mod.numtextures) << "1 single image, groups of 2 and 5";
  for (int i = 0; i < player.mod.numtextures; ++i) {
    const texture_t *t = player.mod.textures[i];
    EXPECT_STREQ("DM_Skin", t->name);
    EXPECT_EQ(16, t->anim_min);
    EXPECT_EQ(32, t->anim_max);
    EXPECT_EQ(112, t->anim_total);
    EXPECT_EQ(8u, t->width);
  }
  const byte *pixels = reinterpret_cast<const byte *>(player.mod.textures[1] + 1);
  EXPECT_EQ(10, pixels[0]) << "the first image of the group of 2";
  Loaded &other = Load(*host::alias::Preset("alias_skins"), "models/player.mdl");
  EXPECT_EQ(0, other.mod.numtextures);
}

// Display lists: one triangle, a tie between strip and fan, seam vertices of back-facing
// runs, no triangles at all.
TEST_F(GlrenderAlias, DisplayListsCentreTexelsAndShiftBackSeamVertices) {
  auto one = [](int facesfront, int onseam) {
    AliasSpec spec = Box();
    spec.stverts = {{onseam, 2, 0}, {0, 7, 0}, {0, 7, 7}};
    spec.triangles = {{facesfront, {0, 1, 2}}};
    for (auto &frame : spec.frames)
      for (auto &pose : frame.poses) pose.resize(3);
    return spec;
  };
  auto floatAt = [](const int *commands, int i) {
    float f;
    std::memcpy(&f, commands + i, sizeof(f));
    return f;
  };
  Loaded &single = Load(one(1, 0), "models/one.mdl");
  ASSERT_TRUE(single.answer);
  const int *c = single.h->commands;
  EXPECT_EQ(-3, c[0]);
  EXPECT_FLOAT_EQ(2.5f / 8, floatAt(c, 1));
  EXPECT_FLOAT_EQ(0.5f / 8, floatAt(c, 2));
  EXPECT_FLOAT_EQ(7.5f / 8, floatAt(c, 3));
  EXPECT_FLOAT_EQ(7.5f / 8, floatAt(c, 6));
  EXPECT_EQ(0, c[7]);
  EXPECT_EQ(3, single.h->poseverts);

  EXPECT_FLOAT_EQ(2.5f / 8, floatAt(Load(one(1, 1), "models/seamfront.mdl").h->commands, 1)) << "front: no shift";
  EXPECT_FLOAT_EQ(6.5f / 8, floatAt(Load(one(0, 1), "models/seamback.mdl").h->commands, 1)) << "back: half a skin";

  // Two triangles over one edge: a strip and a fan of 2 alike; the fan wins.
  AliasSpec two = one(1, 0);
  two.stverts.push_back({0, 0, 7});
  two.triangles = {{1, {0, 1, 2}}, {1, {0, 2, 3}}};
  for (auto &frame : two.frames)
    for (auto &pose : frame.poses) pose.resize(4);
  Loaded &pair = Load(two, "models/pair.mdl");
  EXPECT_EQ(-4, pair.h->commands[0]);
  EXPECT_EQ(0, pair.h->commands[9]);

  AliasSpec none = Box();
  none.triangles.clear();
  Loaded &empty = Load(none, "models/empty.mdl");
  ASSERT_TRUE(empty.answer);
  EXPECT_EQ(0, empty.h->commands[0]);
  EXPECT_EQ(0, empty.h->poseverts);

  // The box: every emitted vertex is a pose vertex, every run's count matches the poses.
  Loaded &box = Load(Box(), "models/box.mdl");
  int total = 0;
  for (const int *p = box.h->commands; *p != 0;) {
    const int count = std::abs(*p);
    total += count;
    p += 1 + 2 * count;
  }
  EXPECT_EQ(box.h->poseverts, total);
  EXPECT_EQ(3, box.h->numposes);
}

// Runs stop at the strip buffers' 128 vertices; a model whose lists outgrow 8192 entries
// is refused and gives back the skins it already made.
TEST_F(GlrenderAlias, LongRunsAreCutAndOverlongListsRefused) {
  auto strip = [](int triangles, bool alternate_faces) {
    AliasSpec spec = Box();
    spec.stverts.clear();
    spec.triangles.clear();
    for (int v = 0; v < triangles + 2; ++v) spec.stverts.push_back({0, v % 8, (v / 8) % 8});
    for (int k = 0; k < triangles; ++k) {
      const int facesfront = alternate_faces ? k % 2 : 1;
      if (k % 2 == 0)
        spec.triangles.push_back({facesfront, {k, k + 1, k + 2}});
      else
        spec.triangles.push_back({facesfront, {k + 1, k, k + 2}});
    }
    for (auto &frame : spec.frames)
      for (auto &pose : frame.poses) pose.resize(static_cast<size_t>(triangles + 2), {0, 0, 0});
    return spec;
  };
  Loaded &cut = Load(strip(300, false), "models/strip.mdl");
  ASSERT_TRUE(cut.answer);
  int runs = 0, total = 0, longest = 0;
  for (const int *p = cut.h->commands; *p != 0; p += 1 + 2 * std::abs(*p)) {
    ++runs;
    total += std::abs(*p);
    longest = std::max(longest, std::abs(*p));
  }
  EXPECT_EQ(128, longest);
  EXPECT_GT(runs, 2);
  EXPECT_EQ(cut.h->poseverts, total);

  // 4096 triangles that join no run: 4096 runs of 3 vertices outgrow both lists.
  AliasSpec apart = strip(2046, true);
  for (int k = 2046; k < 4096; ++k) apart.triangles.push_back({k % 2, {0, 1, 2}});
  TakeConsole();
  Loaded &refused = Load(apart, "models/apart.mdl");
  const auto lines = TakeConsole();
  EXPECT_FALSE(refused.answer);
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("8192")) << lines[0];
  EXPECT_EQ(nullptr, refused.h->commands);
  EXPECT_EQ(0, GL_FindTexture("models/apart.mdl:frame0")) << "the skin made before is given back";
  EXPECT_EQ(0, GL_FindTexture("models/apart.mdl:luma0"));
}

// The engine's own loader refuses what it cannot parse: the file cut inside its frames, a
// frame group without poses, intervals that do not increase.
TEST_F(GlrenderAlias, EngineLoaderRefusesDamagedFrames) {
  const AliasSpec spec = Box();
  const std::vector<uint8_t> good = host::alias::Write(spec);
  const size_t frames = host::alias::LayoutOf(spec).frames;
  const size_t group = frames + 4 + 24 + 24 * 4;  // the second frame: after the first's pose
  auto patch = [&](size_t at, const void *value) {
    std::vector<uint8_t> file = good;
    std::memcpy(file.data() + at, value, 4);
    return file;
  };
  const int32_t no_poses = 0;
  const float backwards = 0.05f;
  struct Case {
    std::vector<uint8_t> file;
    const char *why;
  } cases[] = {
      {std::vector<uint8_t>(good.begin(), good.end() - 1), "frames run past the end"},
      {std::vector<uint8_t>(good.begin(), good.begin() + 40), "shorter than its header"},
      {patch(group, &no_poses), "no poses"},
      {patch(group + 8, &backwards), "intervals do not increase"},
  };
  const uint32_t pool = Engine().pools.AllocPool("refused", 0);
  for (const Case &c : cases) {
    std::string why;
    EXPECT_EQ(nullptr, host::alias::Load(c.file.data(), c.file.size(), pool, &why)) << c.why;
    EXPECT_NE(std::string::npos, why.find(c.why)) << why;
  }
  std::string why;
  EXPECT_NE(nullptr, host::alias::Load(good.data(), good.size(), pool, &why)) << why;
  Engine().pools.FreePool(pool);
}

// Lighting levels, frame numbers out of range, frame groups and their intervals.
TEST_F(GlrenderAlias, LightIndicesMapToLevelsAndFramesPastTheEndWarn) {
  // The stand-in's light gamma table is the identity.
  EXPECT_FLOAT_EQ(1020.0f / 1023.0f, R_AliasLightIndexToLevel(300.0f));
  EXPECT_FLOAT_EQ(0.0f, R_AliasLightIndexToLevel(-5.0f));
  EXPECT_FLOAT_EQ(768.0f / 1023.0f, R_AliasLightIndexToLevel(192.0f));

  Loaded &l = Load(Box(), "models/frames.mdl");
  cl_entity_t e{};
  e.model = &l.mod;
  Engine().cvars.Set("developer", "1");  // the warning is a developer's report
  TakeConsole();
  struct Case {
    float frame;
    int oldpose, newpose;
    bool warned;
  } cases[] = {{0, 0, 0, false}, {2, 0, 0, false}, {3, 0, 0, true}, {-4, 0, 0, false}};
  // Frame 1 is the group of poses 1 and 2: frames 2 and 3 are past the end.
  cases[1] = {2, 1, 2, false};
  cases[2] = {3, 1, 2, true};
  g_alias.time = 0.05;
  for (const Case &c : cases) {
    e.curstate.frame = c.frame;
    e.latched.prevframe = 0;
    R_SetupAliasFrame(&e, l.h);
    EXPECT_EQ(c.oldpose, g_alias.oldpose) << c.frame;
    EXPECT_EQ(c.newpose, g_alias.newpose) << c.frame;
    const auto lines = TakeConsole();
    const bool warned = !lines.empty() && lines[0].find("R_SetupAliasFrame: no such frame 3") != std::string::npos;
    EXPECT_EQ(c.warned, warned) << c.frame;
    EXPECT_EQ(c.warned ? 1u : 0u, lines.size()) << c.frame;
  }
  // The group at 0.25 s with steps of 0.1 s: poses 2 then 1, half way.
  g_alias.time = 0.25;
  e.curstate.frame = 1;
  R_SetupAliasFrame(&e, l.h);
  EXPECT_EQ(1, g_alias.oldpose);
  EXPECT_EQ(2, g_alias.newpose);
  EXPECT_NEAR(0.5f, g_alias.lerpfrac, 1e-4f);
  // A step that is not positive: the group's first pose alone.
  for (float interval : {0.0f, -0.1f}) {
    l.h->frames[1].interval = interval;
    g_alias.lerpfrac = 0.3f;
    R_SetupAliasFrame(&e, l.h);
    EXPECT_EQ(1, g_alias.oldpose) << interval;
    EXPECT_EQ(1, g_alias.newpose) << interval;
  }
}

// The table: 162 unit vectors, the first two the format's own, no two alike.
TEST_F(GlrenderAlias, NormalTableHoldsUnitVectorsEachItsOwnNearest) {
  EXPECT_FLOAT_EQ(-0.525731f, m_bytenormals[0][0]);
  EXPECT_FLOAT_EQ(0.0f, m_bytenormals[0][1]);
  EXPECT_FLOAT_EQ(0.850651f, m_bytenormals[0][2]);
  EXPECT_FLOAT_EQ(-0.442863f, m_bytenormals[1][0]);
  EXPECT_FLOAT_EQ(0.238856f, m_bytenormals[1][1]);
  EXPECT_FLOAT_EQ(0.864188f, m_bytenormals[1][2]);
  double nearest_pair = 1.0;
  for (int i = 0; i < NUM_ALIAS_NORMALS; ++i) {
    const float *n = m_bytenormals[i];
    EXPECT_NEAR(1.0, std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]), 1e-6) << i;
    EXPECT_EQ(i, AliasNearestNormal(n));
    for (int j = 0; j < i; ++j) {
      const float *m = m_bytenormals[j];
      nearest_pair = std::min(nearest_pair, 1.0 - (n[0] * m[0] + n[1] * m[1] + n[2] * m[2]));
    }
  }
  // Spread evenly: no two closer than 12 degrees.
  EXPECT_GT(nearest_pair, 1.0 - std::cos(12.0 * M_PI / 180.0));
}

// Texel coordinates up to one skin past either edge are drawn as written (coordinates
// far outside are among the damaged files below).
TEST_F(GlrenderAlias, CoordinatesNearTheSkinAreKept) {
  AliasSpec s = Box();
  s.stverts[0] = {1, 16, -8};
  s.stverts[1] = {0, -8, 16};
  Loaded &l = Load(s, "models/near.mdl");
  EXPECT_TRUE(l.answer);
  EXPECT_NE(nullptr, l.h->commands);
}

// Every damaged file: one error naming the model, slot 44 false, no texture kept, no
// display list.
TEST_F(GlrenderAlias, DamagedFilesAreRefusedWithOneError) {
  struct Case {
    const char *name;
    AliasSpec spec;
    size_t cut;
    const char *defect;
  };
  std::vector<Case> cases;
  {
    AliasSpec s = Box();
    s.skins.assign(33, SkinSpec{false, {}, {Image(240)}});
    cases.push_back({"models/skins33.mdl", s, 0, "1 to 32 skins"});
  }
  {
    AliasSpec s = Box();
    s.skins.clear();
    cases.push_back({"models/skins0.mdl", s, 0, "1 to 32 skins"});
  }
  {
    AliasSpec s = Box();
    s.skins = {SkinSpec{false, {}, {Image(240)}}, SkinSpec{true, {}, {}}};
    cases.push_back({"models/group0.mdl", s, 0, "group has no frames"});
  }
  {
    AliasSpec s = Box();
    s.skins = {SkinSpec{false, {}, {Image(240)}}, SkinSpec{false, {}, {Image(240)}}};
    cases.push_back({"models/pastend.mdl", s, host::alias::kHeaderSize + 4 + 64 + 4 + 10, "past the end"});
  }
  {
    AliasSpec s = Box();
    s.stverts.resize(2049);
    for (auto &frame : s.frames)
      for (auto &pose : frame.poses) pose.resize(2049);
    cases.push_back({"models/verts2049.mdl", s, 0, "more than 2048 vertices"});
  }
  {
    AliasSpec s = Box();
    s.triangles.back().v[2] = 24;
    cases.push_back({"models/vertex24.mdl", s, 0, "vertex out of range"});
  }
  const struct {
    const char *name;
    host::alias::StVert st;
  } far[] = {{"models/far_s.mdl", {0, 8000, 0}},
             {"models/far_t.mdl", {0, 0, -8000}},
             {"models/past_s.mdl", {1, 17, 0}},
             {"models/past_t.mdl", {0, -9, 8}}};
  for (const auto &f : far) {
    AliasSpec s = Box();
    s.stverts[1] = f.st;
    cases.push_back({f.name, s, 0, "texture coordinate lies far outside the skin"});
  }
  {
    AliasSpec s = Box();
    s.frames.resize(1);
    s.numframes = 0;
    cases.push_back({"models/frames0.mdl", s, 0, "no frames"});
  }
  for (Case &c : cases) {
    TakeConsole();
    Loaded &l = Load(c.spec, c.name, c.cut);
    const auto lines = TakeConsole();
    EXPECT_FALSE(l.answer) << c.name;
    ASSERT_EQ(1u, lines.size()) << c.name;
    EXPECT_NE(std::string::npos, lines[0].find(std::string("Mod_LoadAliasModel: ") + c.name)) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(c.defect)) << lines[0];
    EXPECT_EQ(nullptr, l.h->commands) << c.name;
    for (int skin = 0; skin < MAX_ALIAS_SKINS; ++skin) EXPECT_EQ(0, l.h->gl_texturenum[skin][0]) << c.name;
    EXPECT_EQ(0, GL_FindTexture((std::string(c.name) + ":frame0").c_str())) << c.name << ": no texture kept";
  }

  // A normal index of 200 in the second pose.
  AliasSpec s = Box();
  std::vector<uint8_t> file = host::alias::Write(s);
  const size_t first_pose = host::alias::LayoutOf(s).frames + 4;
  file[first_pose + 24 + 3] = 200;
  TakeConsole();
  Loaded &l = Load(s, "models/normal200.mdl", 0, file);
  const auto lines = TakeConsole();
  EXPECT_FALSE(l.answer);
  ASSERT_EQ(1u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("normal index")) << lines[0];
  EXPECT_EQ(0, GL_FindTexture("models/normal200.mdl:frame0"));

  // Loaded through the engine's table and placed in a scene, a refused model draws
  // nothing: the background stays where a sound one would cover the middle.
  const std::vector<uint8_t> bad = host::alias::Write(cases[0].spec);
  ASSERT_TRUE(Engine().files.Put("models/refused.mdl", std::string(bad.begin(), bad.end())));
  BuildStandardWorld();
  RunLines({"cvar gl_clear 1", "model models/refused.mdl", "world entity 1 models/refused.mdl origin [160 0 64]",
            "world view 0 0 64 0 0 0 flags 0", "frame", "expect pixel 128 128 128 128 128 255"});
}

// The engine's model table: a generated file loads with its name, the renderer builds
// its skins at once (slot 44), and gives them back when the engine frees the model.
TEST_F(GlrenderAlias, ModelTableReportsLoadAndFree) {
  RunLines({"make model alias_box models/table.mdl", "model models/table.mdl"});
  model_t *model = Engine().models.Get(Engine().models.Find("models/table.mdl"));
  ASSERT_NE(nullptr, model);
  EXPECT_EQ(mod_alias, model->type);
  const auto *h = static_cast<const aliashdr_t *>(model->cache.data);
  ASSERT_NE(nullptr, h);
  const int skin = h->gl_texturenum[0][0];
  EXPECT_NE(0, skin);
  EXPECT_NE(nullptr, h->commands);
  Engine().models.Free(model);
  EXPECT_EQ(nullptr, model->cache.data);
  EXPECT_EQ(0, GL_FindTexture("models/table.mdl:frame0")) << "released before the pool went";
}

}  // namespace
