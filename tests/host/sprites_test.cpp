// The engine's sprites: its own sprite file and sprite list formats, what it does with
// files that are not what they claim, sprites as models, and the generated game sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/core/bitmap_font.h"
#include "host/core/engine.h"
#include "host/loader/library.h"
#include "host/ref/renderer.h"
#include "host/sprites/sprite_file.h"
#include "host/sprites/sprite_generator.h"
#include "host/sprites/sprite_list.h"
#include "host/sprites/sprites.h"

namespace {

// One frame of w by h pixels at four bytes each, every byte set to value, so the default 255 gives
// opaque white. The size_t cast keeps w * h * 4 from overflowing int.
std::string OneFrame(int w, int h, uint8_t value = 255) {
  host::SpriteFile file;
  file.frames.push_back({w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, value)});
  return host::EncodeSpriteFile(file);
}

// Little-endian 32-bit encoding, low byte first: 0x01020304 becomes the bytes 04 03 02 01.
std::string Le32(uint32_t v) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}

// Adapts a byte string to the parser's pointer-and-size form; on refusal the reason goes to why.
std::optional<host::SpriteFile> Parse(const std::string &bytes, std::string *why) {
  return host::ParseSpriteFile(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), why);
}

TEST(SpriteFile, FramesRoundTrip) {
  host::SpriteFile file;
  file.frames.push_back({2, 1, {1, 2, 3, 4, 5, 6, 7, 8}});
  file.frames.push_back({1, 1, {9, 9, 9, 0}});
  std::string why;
  const auto back = Parse(host::EncodeSpriteFile(file), &why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->frames.size(), 2u);
  EXPECT_EQ(back->frames[0].width, 2);
  EXPECT_EQ(back->frames[0].rgba, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // The fully transparent alpha of the second frame survives the round trip.
  EXPECT_EQ(back->frames[1].rgba[3], 0);
}

TEST(SpriteFile, WhatIsNotASpriteIsRefusedWithTheReason) {
  const std::string good = OneFrame(2, 2);
  // Magic and version 1 make eight bytes. The cases treat good as these bytes followed by its
  // frame count, so good.substr(12) is its single frame's data.
  const std::string header = std::string("QSPR") + Le32(1);
  struct Case {
    std::string bytes;
    const char *reason;
  };
  // Frame counts must be 1 to 256, and 1025 is too wide. 0x40000000 squared overflows 32 bits and
  // must still be reported as a bad size. Announcing two frames in front of good's single frame
  // leaves frame 1 missing.
  const Case cases[] = {
      {"", "not a sprite file"},
      {"QSP", "not a sprite file"},
      {"XSPR" + good.substr(4), "not a sprite file"},
      {"QSPR" + Le32(3) + Le32(1), "version 3 is not 1 or 2"},
      {header, "truncated header"},
      {header + Le32(0), "frame count 0 is not 1 to 256"},
      {header + Le32(257), "frame count 257 is not 1 to 256"},
      {header + Le32(1) + Le32(0) + Le32(4), "frame 0 has the size 0 x 4"},
      {header + Le32(1) + Le32(1025) + Le32(1), "frame 0 has the size 1025 x 1"},
      {header + Le32(1) + Le32(0x40000000) + Le32(0x40000000), "frame 0 has the size"},
      {header + Le32(2) + good.substr(12), "frame 1 is truncated"},
      {good.substr(0, good.size() - 1), "frame 0 is truncated"},
      {good + "x", "1 bytes after the last frame"},
  };
  for (const Case &c : cases) {
    std::string why;
    // Each case must both be refused and give a reason containing the expected text.
    EXPECT_FALSE(Parse(c.bytes, &why)) << c.reason;
    EXPECT_NE(why.find(c.reason), std::string::npos) << "expected \"" << c.reason << "\", got \"" << why << "\"";
  }
}

// Version 2: the drawing settings, groups with their end times and angled sets.
host::SpriteFile SetsFile() {
  // Twelve one-pixel pictures, each shaded by its index, with three entries over them: a single
  // picture at 0, a group of pictures 1 to 3 ending at times 0.1, 0.25 and 0.5, and an angled set
  // of pictures 4 to 11.
  host::SpriteFile file;
  file.type = SPR_FWD_PARALLEL_UPRIGHT;
  file.tex_format = SPR_ADDITIVE;
  file.facecull = SPR_CULL_FRONT;
  for (uint8_t i = 0; i < 12; ++i) file.frames.push_back({1, 1, {i, i, i, 255}});
  file.entries = {{SPR_SINGLE, 0, 1, {}}, {SPR_GROUP, 1, 3, {0.1f, 0.25f, 0.5f}}, {SPR_ANGLED, 4, 8, {}}};
  return file;
}

TEST(SpriteFile, GroupsAngledSetsAndSettingsRoundTrip) {
  std::string why;
  const std::string bytes = host::EncodeSpriteFile(SetsFile());
  // Bytes 4 to 7 hold the version, and this file with entries and settings is written as version
  // 2.
  EXPECT_EQ(bytes.substr(4, 4), Le32(2));
  const auto back = Parse(bytes, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->type, SPR_FWD_PARALLEL_UPRIGHT);
  EXPECT_EQ(back->tex_format, SPR_ADDITIVE);
  EXPECT_EQ(back->facecull, SPR_CULL_FRONT);
  ASSERT_EQ(back->frames.size(), 12u);
  EXPECT_EQ(back->frames[11].rgba[0], 11);
  ASSERT_EQ(back->entries.size(), 3u);
  EXPECT_EQ(back->entries[1].kind, SPR_GROUP);
  EXPECT_EQ(back->entries[1].first, 1);
  EXPECT_EQ(back->entries[1].intervals, (std::vector<float>{0.1f, 0.25f, 0.5f}));
  EXPECT_EQ(back->entries[2].kind, SPR_ANGLED);
  EXPECT_EQ(back->entries[2].first, 4);
  EXPECT_EQ(back->entries[2].count, 8);
}

// Servers hand these files out: a damaged one is refused, with what is wrong and where,
// before anything is made for what it claims.
TEST(SpriteFile, DamagedGroupsAndSetsAreRefusedWithTheReason) {
  // Copies the float's bits into an integer so they can be written little-endian like every other
  // field.
  const auto F32 = [](float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    return Le32(bits);
  };
  // One 1 by 1 picture: width, height and four 0xff bytes.
  const std::string pixel = Le32(1) + Le32(1) + std::string(4, '\xff');
  const std::string v2 = std::string("QSPR") + Le32(2);
  // Version 2 puts orientation, texture format and face culling after the version, then the entry
  // count; each entry starts with its kind.
  const std::string plain = v2 + Le32(2) + Le32(0) + Le32(1);  // upright, normal, front
  // One group entry: kind, picture count, then all end times before all the pictures.
  const auto group = [&](std::vector<float> ends) {
    std::string out = plain + Le32(1) + Le32(SPR_GROUP) + Le32(static_cast<uint32_t>(ends.size()));
    for (float end : ends) out += F32(end);
    for (size_t i = 0; i < ends.size(); ++i) out += pixel;
    return out;
  };
  // Seven pictures, one short of the eight an angled set needs.
  std::string angled7 = plain + Le32(1) + Le32(SPR_ANGLED) + Le32(7);
  for (int i = 0; i < 7; ++i) angled7 += pixel;
  struct Case {
    std::string bytes;
    const char *reason;
  };
  // End times must rise strictly and start above 0; NaN fails the comparison and is refused as not
  // above the previous time. A count of 0xFFFFFFFF is reported in full as unsigned, and 200
  // announced pictures with one end time run out of bytes.
  const Case cases[] = {
      {v2 + Le32(5) + Le32(0) + Le32(1) + Le32(1) + Le32(0) + pixel, "orientation 5 is not 0 to 4"},
      {v2 + Le32(0) + Le32(4) + Le32(1) + Le32(1) + Le32(0) + pixel, "texFormat 4 is not 0 to 3"},
      {v2 + Le32(0) + Le32(0) + Le32(2) + Le32(1) + Le32(0) + pixel, "facecull 2 is not 0 or 1"},
      {v2 + Le32(0) + Le32(0), "truncated header"},
      {plain + Le32(1) + Le32(3) + pixel, "frame 0 is of kind 3, not 0 to 2"},
      {plain + Le32(1), "frame 0 is truncated"},
      {plain + Le32(1) + Le32(SPR_GROUP), "frame 0 is truncated"},
      {plain + Le32(1) + Le32(SPR_GROUP) + Le32(0), "frame 0 is a group of 0 frames, not 1 to 256"},
      {plain + Le32(1) + Le32(SPR_GROUP) + Le32(257), "frame 0 is a group of 257 frames"},
      {plain + Le32(1) + Le32(SPR_GROUP) + Le32(0xFFFFFFFF), "frame 0 is a group of 4294967295 frames"},
      {plain + Le32(1) + Le32(SPR_GROUP) + Le32(200) + F32(0.1f), "frame 0 is truncated"},
      {group({0.1f, 0.1f}), "frame 0 has the end time 0.100000 at frame 1, not above 0.100000"},
      {group({0.2f, 0.1f}), "at frame 1, not above 0.2"},
      {group({0.0f}), "frame 0 has the end time 0.000000 at frame 0"},
      {group({-1.0f}), "at frame 0, not above 0"},
      {group({0.1f, std::nanf("")}), "at frame 1"},
      {group({0.1f, 0.2f}).substr(0, group({0.1f, 0.2f}).size() - 1), "frame 0 picture 1 is truncated"},
      {angled7, "frame 0 is an angled set of 7 frames, not 8"},
      {plain + Le32(1) + Le32(SPR_ANGLED) + Le32(9), "an angled set of 9 frames"},
      {plain + Le32(1) + Le32(SPR_ANGLED) + Le32(8) + pixel, "frame 0 is truncated"},
      {plain + Le32(2) + Le32(0) + pixel, "frame 1 is truncated"},
      {group({0.1f}) + "x", "1 bytes after the last frame"},
  };
  for (const Case &c : cases) {
    std::string why;
    EXPECT_FALSE(Parse(c.bytes, &why)) << c.reason;
    EXPECT_NE(why.find(c.reason), std::string::npos) << "expected \"" << c.reason << "\", got \"" << why << "\"";
  }
  std::string why;
  // The undamaged group is accepted, so each refusal above comes from its damage alone.
  EXPECT_TRUE(Parse(group({0.1f, 0.2f}), &why)) << why;
}

// The engine's R_GetSpriteFrame: a group's frame by the time within the group's length
// (it repeats), an angled set's by the view's yaw against the entity's (the front, seen
// from straight ahead, is frame 1), single frames as they are; the HUD counts frames of
// the frame list and measures a set by its first picture.
TEST(Sprites, GroupsPickByTimeAndAngledSetsByViewYaw) {
  // Load reads the files put into the engine's file store.
  host::Engine().files.Put("sprites/sets.spr", host::EncodeSpriteFile(SetsFile()));
  const HSPRITE handle = host::sprites::Load("sprites/sets.spr");
  const model_t *model = host::sprites::Model(handle);
  ASSERT_NE(model, nullptr);
  const auto *header = static_cast<const msprite_t *>(model->cache.data);
  // The model counts the three entries, not the twelve pictures.
  EXPECT_EQ(header->numframes, 3);
  EXPECT_EQ(header->type, SPR_FWD_PARALLEL_UPRIGHT);
  EXPECT_EQ(header->texFormat, SPR_ADDITIVE);
  EXPECT_EQ(header->facecull, SPR_CULL_FRONT);
  EXPECT_EQ(host::sprites::FrameCount(handle), 3);
  const auto *group = static_cast<const mspritegroup_t *>(header->frames[1].frameptr);
  const auto *set = static_cast<const mspritegroup_t *>(header->frames[2].frameptr);
  ASSERT_EQ(header->frames[1].type, SPR_GROUP);
  ASSERT_EQ(group->numframes, 3);
  EXPECT_EQ(group->intervals[2], 0.5f);
  ASSERT_EQ(set->numframes, 8);

  const struct {
    double time;
    int frame;
  } times[] = {{0.0, 0}, {0.05, 0}, {0.11, 1}, {0.3, 2}, {0.49, 2}, {0.5, 0}, {10.3, 2}};
  for (const auto &t : times)
    EXPECT_EQ(host::sprites::PickSpriteFrame(model, 1, 0.0f, t.time, 0.0f), group->frames[t.frame]) << t.time;

  const struct {
    float yaw, view_yaw;
    int frame;
  } views[] = {{30.0f, 210.0f, 1}, {0.0f, 180.0f, 1}, {0.0f, 0.0f, 5},  {0.0f, 225.0f, 2},
               {0.0f, 200.0f, 1},  {0.0f, 203.0f, 2}, {90.0f, 0.0f, 3}, {0.0f, -90.0f, 3}};
  for (const auto &v : views)
    EXPECT_EQ(host::sprites::PickSpriteFrame(model, 2, v.yaw, 1.0, v.view_yaw), set->frames[v.frame])
        << v.yaw << " seen from " << v.view_yaw;
  // A single entry gives its picture whatever the time and yaws.
  EXPECT_EQ(host::sprites::PickSpriteFrame(model, 0, 0.0f, 0.3, 0.0f), header->frames[0].frameptr);
  // The angled set is measured by its first picture, which is one pixel wide.
  EXPECT_EQ(host::sprites::FrameWidth(handle, 2), 1);
}

TEST(SpriteList, RecordsRoundTripThroughTheEnginesTokenizer) {
  std::string why;
  // The tokenizer skips // comments, keeps quoted tokens with their spaces, and reads 640hud1 as
  // one word. Each record is name, resolution and sprite, then left, right, top and bottom.
  const auto records = host::ParseSpriteList(
      "// the HUD\nsprites 2\n{\nnumber_0 640 640hud1 0 20 0 24\n\"two words\" 320 \"a b\" 1 2 3 4 // tail\n}\n", &why);
  ASSERT_TRUE(records) << why;
  ASSERT_EQ(records->size(), 2u);
  EXPECT_STREQ((*records)[0].szName, "number_0");
  EXPECT_STREQ((*records)[0].szSprite, "640hud1");
  EXPECT_EQ((*records)[0].rc.bottom, 24);
  EXPECT_STREQ((*records)[1].szName, "two words");
  EXPECT_EQ((*records)[1].iRes, 320);
  // Encoding and parsing again keeps a sprite name with a space, such as "a b", as one token.
  const auto again = host::ParseSpriteList(host::EncodeSpriteList(*records), &why);
  ASSERT_TRUE(again) << why;
  EXPECT_STREQ((*again)[1].szSprite, "a b");
}

TEST(SpriteList, MalformedOrTruncatedListsAreRefused) {
  const std::string name64(64, 'n');
  struct Case {
    std::string text;
    const char *reason;
  };
  // The count must be a non-negative number that fits, names must stay under 64 characters, and 0
  // is refused as a resolution. A negative coordinate counts as not a number, and left above right
  // is upside down.
  const Case cases[] = {
      {"", "does not start with \"sprites COUNT\""},
      {"2\nnumber_0 640 a 0 1 0 1", "does not start with"},
      {"sprites -1 { }", "does not start with"},
      {"sprites 99999999999999999999 { }", "does not start with"},
      {"sprites 1 number_0 640 a 0 1 0 1 }", "no \"{\" after the count"},
      {"sprites 2 {\nnumber_0 640 a 0 1 0 1\n}", "record 2 is cut short (2 announced)"},
      {"sprites 1 {\nnumber_0 640 a 0 1 0", "record 1 is cut short"},
      {"sprites 1 {\nnumber_0 640 a 0 1 0 1\n", "no \"}\" after 1 records"},
      {"sprites 1 {\nnumber_0 640 a 0 1 0 1\n} extra", "text after the closing"},
      {"sprites 1 {\n" + name64 + " 640 a 0 1 0 1\n}", "names have 1 to 63 characters"},
      {"sprites 1 {\nn 0 a 0 1 0 1\n}", "the resolution is not a width"},
      {"sprites 1 {\nn 640 a 0 1 x 1\n}", "the rectangle is not 4 numbers"},
      {"sprites 1 {\nn 640 a 5 1 0 1\n}", "the rectangle is upside down"},
      {"sprites 1 {\nn 640 a -1 1 0 1\n}", "the rectangle is not 4 numbers"},
  };
  for (const Case &c : cases) {
    std::string why;
    EXPECT_FALSE(host::ParseSpriteList(c.text, &why)) << c.text;
    EXPECT_NE(why.find(c.reason), std::string::npos)
        << c.text << ": expected \"" << c.reason << "\", got \"" << why << "\"";
  }
}

TEST(Sprites, TheEngineRefusesBadFilesWithAConsoleLine) {
  host::Engine().files.Put("sprites/bad.spr", "QSPR");
  host::Engine().files.Put("sprites/bad.txt", "sprites 3 { }");
  // A refused file gives handle 0 and a console line with the loader, the path and the parser's
  // reason.
  EXPECT_EQ(host::sprites::Load("sprites/bad.spr"), 0);
  EXPECT_TRUE(host::Engine().console.Contains("SPR_Load: sprites/bad.spr is refused: truncated header"));
  int count = -1;
  // A refused list gives null and sets the count to 0.
  EXPECT_EQ(host::sprites::GetList("sprites/bad.txt", &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(host::Engine().console.Contains("SPR_GetList: sprites/bad.txt is refused: record 1 is cut short"));
  EXPECT_EQ(host::sprites::GetList("sprites/missing.txt", &count), nullptr);
}

TEST(Sprites, AFileGivesItsFramesAMissingOneThePlaceholder) {
  host::SpriteFile file;
  file.frames.push_back({4, 2, std::vector<uint8_t>(32, 255)});
  file.frames.push_back({6, 8, std::vector<uint8_t>(192, 255)});
  host::Engine().files.Put("sprites/two.spr", host::EncodeSpriteFile(file));
  const HSPRITE two = host::sprites::Load("sprites/two.spr");
  ASSERT_NE(two, 0);
  // Loading a name again returns the handle it already has.
  EXPECT_EQ(host::sprites::Load("sprites/two.spr"), two) << "same name, same handle";
  EXPECT_EQ(host::sprites::FrameCount(two), 2);
  EXPECT_EQ(host::sprites::FrameWidth(two, 1), 6);
  EXPECT_EQ(host::sprites::FrameHeight(two, 1), 8);
  // Frames are numbered from 0, so frame 2 of a two-frame sprite has width 0.
  EXPECT_EQ(host::sprites::FrameWidth(two, 2), 0);

  // A missing file still gets a handle, for a one-frame placeholder 32 pixels wide that has no
  // model.
  const HSPRITE none = host::sprites::Load("sprites/nofile.spr");
  ASSERT_NE(none, 0);
  EXPECT_EQ(host::sprites::FrameCount(none), 1);
  EXPECT_EQ(host::sprites::FrameWidth(none, 0), 32);
  EXPECT_EQ(host::sprites::Model(none), nullptr);
  // Handle 0 has no frames, and an empty name gets no handle.
  EXPECT_EQ(host::sprites::FrameCount(0), 0);
  EXPECT_EQ(host::sprites::Load(""), 0);
}

TEST(Sprites, AModelOfKindSpriteWhoseFramesTheEngineLooksUp) {
  host::SpriteFile file;
  for (int i = 0; i < 3; ++i) file.frames.push_back({2, 2, std::vector<uint8_t>(16, 255)});
  host::Engine().files.Put("sprites/three.spr", host::EncodeSpriteFile(file));
  const model_t *model = host::sprites::Model(host::sprites::Load("sprites/three.spr"));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->type, mod_sprite);
  EXPECT_EQ(model->numframes, 3);
  const auto *header = static_cast<const msprite_t *>(model->cache.data);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->numframes, 3);
  EXPECT_EQ(header->frames[2].type, SPR_SINGLE);
  EXPECT_EQ(host::sprites::GetSpriteFrame(model, 1, 0.0f), header->frames[1].frameptr);

  // Past the last frame: the last, with a warning in developer mode; before the first: the first.
  host::Engine().cvars.Get("developer", "0", 0, "");
  // Get registers developer at 0, then Set raises it to 1 so that the clamp to the last frame
  // prints its warning.
  host::Engine().cvars.Set("developer", "1");
  EXPECT_EQ(host::sprites::GetSpriteFrame(model, 7, 0.0f), header->frames[2].frameptr);
  EXPECT_TRUE(host::Engine().console.Contains("sprites/three.spr has no frame 7, drawing 2"));
  EXPECT_EQ(host::sprites::GetSpriteFrame(model, -1, 0.0f), header->frames[0].frameptr);
  model_t other{};
  // A model that is not a sprite gives null.
  EXPECT_EQ(host::sprites::GetSpriteFrame(&other, 0, 0.0f), nullptr);
}

TEST(Sprites, DefaultSpritesAreSingleFrameModelsTheSameEachTime) {
  model_t *dot = host::sprites::GetDefaultSprite(REF_DOT_SPRITE);
  model_t *chrome = host::sprites::GetDefaultSprite(REF_CHROME_SPRITE);
  ASSERT_NE(dot, nullptr);
  ASSERT_NE(chrome, nullptr);
  EXPECT_NE(dot, chrome);
  EXPECT_EQ(dot->type, mod_sprite);
  EXPECT_EQ(dot->numframes, 1);
  EXPECT_EQ(chrome->numframes, 1);
  EXPECT_NE(host::sprites::GetSpriteFrame(dot, 0, 0.0f), nullptr);
  // Each call for the same kind returns the same model, and a value past the two kinds gives null.
  EXPECT_EQ(host::sprites::GetDefaultSprite(REF_DOT_SPRITE), dot);
  EXPECT_EQ(host::sprites::GetDefaultSprite(static_cast<ref_defaultsprite_t>(2)), nullptr);
}

// A renderer that keeps count of the sprite textures and models the engine gives it.
struct SpriteUploads {
  // Both counts are globals that outlive each test, so a test compares them with a snapshot, not
  // with zero.
  int textures = 0;
  int models = 0;
};
SpriteUploads g_sprite_uploads;

// Returns the new count as the texture number, so each upload gets a nonzero number; freeing
// undoes one.
int CountSpriteTexture(const char *, int, int, const void *, texFlags_t) { return ++g_sprite_uploads.textures; }
void UncountSpriteTexture(unsigned int) { --g_sprite_uploads.textures; }
// create true counts a model made for the renderer, and false counts one taken back.
qboolean CountSpriteModel(model_t *, qboolean create, const byte *, size_t) {
  g_sprite_uploads.models += create ? 1 : -1;
  return true;
}
qboolean StartSpriteCounting() { return true; }
// Fills only the four entries the counting needs; any other interface version is refused with 0.
int SpriteCountingRefAPI(int version, ref_interface_t *funcs, ref_api_t *, ref_globals_t *) {
  if (version != REF_API_VERSION) return 0;
  funcs->R_Init = StartSpriteCounting;
  funcs->GL_CreateTexture = CountSpriteTexture;
  funcs->GL_FreeTexture = UncountSpriteTexture;
  funcs->Mod_ProcessRenderData = CountSpriteModel;
  return REF_API_VERSION;
}

// A level change drops the sprites loaded since a mark: their handles name nothing, the
// renderer has their textures and models back, and a load of the name starts afresh
// where the table ended at the mark; the sprites before it stay as they were.
TEST(Sprites, ForgettingSinceAMarkDropsTheLaterSpritesAndGivesTheRendererTheirs) {
  // Binds the counting functions as a renderer linked into this program, without loading a library
  // file.
  ASSERT_TRUE(host::BindRenderer(
                  host::Library::Linked("counting", {{"GetRefAPI", reinterpret_cast<void *>(&SpriteCountingRefAPI)}}))
                  .Bound());
  host::Engine().files.Put("sprites/kept.spr", OneFrame(2, 2));
  host::Engine().files.Put("sprites/level.spr", OneFrame(4, 4));
  const HSPRITE kept = host::sprites::Load("sprites/kept.spr");
  // The mark is the table size with only the kept sprite in it, taken before the level sprites
  // load.
  const size_t mark = host::sprites::LoadedCount();
  // Snapshot of the counts before the level sprites, which the renderer must get back.
  const SpriteUploads before = g_sprite_uploads;
  const HSPRITE level = host::sprites::Load("sprites/level.spr");
  const HSPRITE placeholder = host::sprites::Load("sprites/no_such_file.spr");
  ASSERT_NE(host::sprites::Get(level), nullptr);
  ASSERT_NE(host::sprites::Get(placeholder), nullptr);

  host::sprites::ForgetSince(mark);
  EXPECT_EQ(host::sprites::LoadedCount(), mark);
  EXPECT_EQ(host::sprites::Get(level), nullptr);
  EXPECT_EQ(host::sprites::Get(placeholder), nullptr);
  // Every texture and model made since the mark was handed back, so the counts equal the snapshot.
  EXPECT_EQ(g_sprite_uploads.textures, before.textures);
  EXPECT_EQ(g_sprite_uploads.models, before.models);
  EXPECT_EQ(host::sprites::FrameWidth(kept, 0), 2);
  EXPECT_EQ(host::sprites::Load("sprites/kept.spr"), kept);
  // The table restarted at the mark, so the first load after it gets the handle level had,
  // whatever its name.
  EXPECT_EQ(host::sprites::Load("sprites/no_such_file.spr"), level) << "the first handle after the mark";
  // Unbinds so later tests do not draw on the counting renderer.
  host::UnbindRenderer();
}

// Reads the text the generator wrote into a picture with the engine's font at a scale:
// every glyph cell compared with every character, from the cell position that explains
// all of the ink.
std::string ReadText(const host::SpriteFrame &frame, const wrect_t &rc, int scale) {
  // Reads the pixel's alpha byte. Anything outside rc reads as blank, so cells running past the
  // rectangle compare against blank pixels.
  const auto ink = [&](int x, int y) {
    if (x < rc.left || x >= rc.right || y < rc.top || y >= rc.bottom) return false;
    return frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4 + 3] != 0;
  };
  // Starts as an empty box: left and top at the far edge, right before the near edge, so the first
  // inked pixel sets all three.
  int left = rc.right, right = rc.left - 1, top = rc.bottom;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (ink(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
  // No ink at all reads as empty text.
  if (right < left) return "";
  const int cell = host::kGlyphCell * scale;
  // Glyph ink starts between columns 1 and 5 of a cell, on its top row.
  for (int x0 = left - 5 * scale; x0 <= left - scale; ++x0) {
    std::string text;
    bool read = true;
    // Cells step by a whole glyph cell until past the last ink; a cell that no character from
    // space to tilde explains abandons this start.
    for (int cx = x0; cx <= right && read; cx += cell) {
      read = false;
      for (int c = 32; c < 127 && !read; ++c) {
        bool same = true;
        for (int gy = 0; gy < host::kGlyphCell && same; ++gy)
          for (int gx = 0; gx < host::kGlyphCell && same; ++gx)
            same = ink(cx + gx * scale, top + gy * scale) == host::GlyphInk(static_cast<unsigned char>(c), gx, gy);
        if (same) text += static_cast<char>(c), read = true;
      }
    }
    if (read) {
      const size_t first = text.find_first_not_of(' ');
      // Blank cells read as spaces and are trimmed from both ends.
      return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
    }
  }
  return "";
}

host::SpriteFrame Frame0(const std::string &path) {
  // at() throws for a path the generator did not write. A parse failure is reported and an empty
  // frame returned, so the caller goes on.
  const std::string &bytes = host::sprites::GeneratedFiles().at(path);
  std::string why;
  auto file = Parse(bytes, &why);
  EXPECT_TRUE(file) << path << ": " << why;
  return file ? file->frames.at(0) : host::SpriteFrame{};
}

std::vector<client_sprite_t> List(const std::string &path) {
  std::string why;
  // As with Frame0, a list that fails to parse is reported and read as empty.
  auto records = host::ParseSpriteList(host::sprites::GeneratedFiles().at(path), &why);
  EXPECT_TRUE(records) << path << ": " << why;
  return records ? *records : std::vector<client_sprite_t>{};
}

// Returns the first record with the name, or null.
const client_sprite_t *Named(const std::vector<client_sprite_t> &list, const std::string &name) {
  for (const client_sprite_t &r : list)
    if (name == r.szName) return &r;
  return nullptr;
}

TEST(GeneratedSprites, DigitsReadAsDigitsAndBucketsAsTheirNumbers) {
  const auto hud = List("sprites/hud.txt");
  const host::SpriteFrame frame = Frame0("sprites/640hud1.spr");
  for (int d = 0; d < 10; ++d) {
    const client_sprite_t *digit = Named(hud, "number_" + std::to_string(d));
    ASSERT_NE(digit, nullptr) << d;
    EXPECT_EQ(digit->iRes, 640);
    // Each digit is 20 pixels wide and is read at scale 3.
    EXPECT_EQ(digit->rc.right - digit->rc.left, 20);
    EXPECT_EQ(ReadText(frame, digit->rc, 3), std::to_string(d));
  }
  // The five bucket headers stand in a row after "bucket1", as the selection looks them up.
  for (int n = 1; n <= 5; ++n) {
    // The headers sit at indices 10 to 14, straight after the ten digits.
    EXPECT_EQ(std::string(hud[10 + n - 1].szName), "bucket" + std::to_string(n));
    wrect_t inside = hud[10 + n - 1].rc;
    // Shrinks the rectangle by one pixel on each side so the border is not read as ink.
    inside.left += 1, inside.right -= 1, inside.top += 1, inside.bottom -= 1;  // inside the frame
    EXPECT_EQ(ReadText(frame, inside, 2), std::to_string(n));
  }
  for (const char *name : {"selection", "item_kevlar", "secammo"}) EXPECT_NE(Named(hud, name), nullptr) << name;
}

TEST(GeneratedSprites, WeaponPicturesCarryTheWeaponsName) {
  struct Case {
    int id;
    const char *list;
    const char *label;
  };
  for (const Case &c : {Case{29, "sprites/weapon_knife.txt", "KNIFE"}, Case{28, "sprites/weapon_ak47.txt", "AK47"},
                        Case{4, "sprites/weapon_hegrenade.txt", "HE GRENADE"}}) {
    // Cutting "sprites/" (8 characters) and ".txt" (4) from the list path leaves the weapon name:
    // "sprites/weapon_knife.txt" gives "weapon_knife".
    EXPECT_STREQ(host::sprites::GeneratedWeaponName(c.id),
                 std::string(c.list).substr(8, std::string(c.list).size() - 12).c_str());
    const auto list = List(c.list);
    for (const char *entry : {"weapon", "weapon_s"}) {
      const client_sprite_t *picture = Named(list, entry);
      ASSERT_NE(picture, nullptr) << c.list << " " << entry;
      // The record names its sprite without folder or extension.
      const host::SpriteFrame frame = Frame0(std::string("sprites/") + picture->szSprite + ".spr");
      EXPECT_EQ(ReadText(frame, picture->rc, 2), c.label) << c.list << " " << entry;
    }
    EXPECT_NE(Named(list, "crosshair"), nullptr);
  }
  // Every weapon with a class has a list, and every sprite a list names is generated.
  const auto &files = host::sprites::GeneratedFiles();
  for (int id = 1; id <= 30; ++id) {
    const char *name = host::sprites::GeneratedWeaponName(id);
    // Id 2 has no name and so no list.
    if (id == 2) {
      EXPECT_EQ(name, nullptr);
      continue;
    }
    ASSERT_NE(name, nullptr) << id;
    for (const client_sprite_t &r : List(std::string("sprites/") + name + ".txt"))
      EXPECT_EQ(files.count(std::string("sprites/") + r.szSprite + ".spr"), 1u) << name << " " << r.szSprite;
  }
}

// A list without records hands the library nothing to read: null, and not counted as a
// list handed out, whether it was put in place or parsed from its file.
TEST(Sprites, OnlyAListWithRecordsCountsAsHandedOut) {
  // Two empty lists and two lists of one record: one of each is read from a file, and one is put
  // in place through the reference PutList returns.
  host::Engine().files.Put("sprites/empty_file.txt", "sprites 0\n{\n}\n");
  host::sprites::PutList("sprites/empty_put.txt");
  host::Engine().files.Put("sprites/one_file.txt", "sprites 1\n{\n\"a\" 640 \"s\" 0 1 0 1\n}\n");
  host::sprites::PutList("sprites/one_put.txt").push_back(client_sprite_t{"a", "s", 0, 640, {0, 1, 0, 1}});
  struct Case {
    const char *path;
    int count;
  };
  for (const Case &c : {Case{"sprites/empty_file.txt", 0}, Case{"sprites/empty_put.txt", 0},
                        Case{"sprites/one_file.txt", 1}, Case{"sprites/one_put.txt", 1}}) {
    int count = -1;
    const client_sprite_t *list = host::sprites::GetList(c.path, &count);
    EXPECT_EQ(count, c.count) << c.path;
    EXPECT_EQ(list != nullptr, c.count > 0) << c.path;
    // ListReads counts a list only when it had records: 0 for the empty ones, and 1 after one read
    // of a one-record list.
    EXPECT_EQ(host::sprites::ListReads(c.path), static_cast<size_t>(c.count)) << c.path;
  }
}

}  // namespace
