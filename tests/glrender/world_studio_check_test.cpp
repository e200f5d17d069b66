// Damaged studio models: each defect is named once on the console, and the model loads
// no texture and is never drawn.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "host/core/engine.h"
#include "host/studio/studio_generator.h"
#include "public/studio_runs.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::TakeConsole;
using glrender_test::WorldTest;
namespace studio = host::studio;

mstudiomodel_t &Submodel(studio::StudioFile &f) {
  const auto &part = f.At<mstudiobodyparts_t>(f.Header().bodypartindex);
  return f.At<mstudiomodel_t>(part.modelindex);
}
mstudiomesh_t &Mesh(studio::StudioFile &f) { return f.At<mstudiomesh_t>(Submodel(f).meshindex); }
int16_t *Commands(studio::StudioFile &f) { return &f.At<int16_t>(Mesh(f).triindex); }

class GlrenderStudioCheck : public WorldTest {};

TEST_F(GlrenderStudioCheck, EveryDamageIsRefusedWithOneError) {
  struct Case {
    const char *what;
    std::function<void(studio::StudioFile &)> damage;
    const char *defect;
  } cases[] = {
      {"offset past length", [](studio::StudioFile &f) { f.Header().seqindex = f.Header().length; }, "sequences"},
      {"129 bones", [](studio::StudioFile &f) { f.Header().numbones = 129; }, "129 bones"},
      {"parent after child", [](studio::StudioFile &f) { f.Bone(0).parent = 1; }, "parent"},
      {"vertex number", [](studio::StudioFile &f) { Commands(f)[1] = static_cast<int16_t>(Submodel(f).numverts); },
       "mesh 0"},
      {"normal number", [](studio::StudioFile &f) { Commands(f)[2] = -1; }, "mesh 0"},
      {"skin number", [](studio::StudioFile &f) { f.At<int16_t>(f.Header().skinindex) = 6; }, "texture 6"},
      {"base 0", [](studio::StudioFile &f) { f.At<mstudiobodyparts_t>(f.Header().bodypartindex).base = 0; },
       "body part"},
      {"triangles past the end", [](studio::StudioFile &f) { Mesh(f).triindex = f.Header().length - 4; }, "mesh 0"},
      {"vertex bone", [](studio::StudioFile &f) { f.At<uint8_t>(Submodel(f).vertinfoindex) = 7; }, "vertex 0"},
  };
  // Every file stays in memory, as loaded models do: verdicts are kept by where a header lies.
  std::vector<std::vector<uint8_t>> files;
  for (const char *preset : {"twobone", "box", "rig"})
    for (const Case &c : cases) {
      SCOPED_TRACE(preset);
      files.push_back(studio::Write(*studio::Preset(preset), "models/bad.mdl").model);
      std::vector<uint8_t> &bytes = files.back();
      studio::StudioFile file(bytes);
      c.damage(file);
      auto *header = reinterpret_cast<studiohdr_t *>(bytes.data());
      model_t model{};
      std::snprintf(model.name, sizeof(model.name), "models/bad.mdl");
      model.type = mod_studio;
      TakeConsole();
      const int texture = reinterpret_cast<mstudiotexture_t *>(bytes.data() + header->textureindex)->index;
      Mod_StudioLoadTextures(&model, header);
      EXPECT_FALSE(R_StudioHeaderIsSound("models/bad.mdl", header));  // asked again: no second line
      const std::vector<std::string> lines = TakeConsole();
      int errors = 0;
      for (const std::string &line : lines)
        if (line.find("studio model models/bad.mdl refused") != std::string::npos) {
          ++errors;
          EXPECT_NE(line.find(c.defect), std::string::npos) << c.what << ": " << line;
        }
      EXPECT_EQ(errors, 1) << c.what;
      EXPECT_EQ(reinterpret_cast<mstudiotexture_t *>(bytes.data() + header->textureindex)->index, texture) << c.what;

      // The draw entry points refuse it and StudioDrawPoints draws nothing.
      cl_entity_t entity{};
      entity.model = &model;
      RI.currententity = &entity;
      RI.currentmodel = &model;
      const auto extradata = gEngfuncs.Mod_Extradata;
      static studiohdr_t *current;
      current = header;
      gEngfuncs.Mod_Extradata = [](int, model_t *) -> void * { return current; };
      EXPECT_EQ(R_StudioDrawModel(STUDIODRAW_RENDER | STUDIODRAW_EVENTS), 0) << c.what;
      R_StudioSetHeader(header);
      m_pSubModel = &Submodel(file);
      g_studio.numverts = 0;
      R_StudioDrawPoints();
      EXPECT_EQ(g_studio.numverts, 0u) << c.what;
      gEngfuncs.Mod_Extradata = extradata;
      R_StudioSetHeader(nullptr);
      m_pSubModel = nullptr;
      RI.currententity = nullptr;
      RI.currentmodel = nullptr;
    }
}

// A sequence's frame count is checked against its streams in one walk per stream. A
// stream whose first run restarts the count (total below valid) holds every frame, so a
// sequence of 2,147,483,646 frames over such streams used to keep the load walking for
// minutes; a count no stream of the file could hold is refused at once.
TEST_F(GlrenderStudioCheck, AFrameCountIsCheckedOnceAgainstEachStream) {
  struct Case {
    long long frames;  // -1: the most the file could animate
    bool restarting;   // the first run of both streams of "decode" restarts the count
    const char *defect;
  } cases[] = {
      {2147483646, true, "sequence 0 has 2147483646 frames, more than its file can animate"},
      {-1, true, nullptr},
      {-1, false, "the animation of sequence 0 breaks off"},
      {7, false, "the animation of sequence 0 breaks off"},
      {6, false, nullptr},  // "decode" holds six frames in both streams
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> bytes = studio::Write(*studio::Preset("twobone"), "models/long.mdl").model;
    studio::StudioFile file(bytes);
    const long long most = file.Header().length / 2 * 255;
    file.Sequence(0).numframes = static_cast<int>(c.frames < 0 ? most : c.frames);
    if (c.restarting) {
      file.Stream(0, 0, 0, 5).num.total = 1;  // root z: 2 values
      file.Stream(0, 0, 1, 0).num.total = 1;  // child x: 3 values
    }
    const std::string shown = std::to_string(file.Sequence(0).numframes) + (c.restarting ? " restarting" : "");
    char defect[160] = {};
    const char *why = R_StudioModelDefect(&file.Header(), defect, sizeof(defect));
    if (c.defect == nullptr) {
      EXPECT_EQ(why, nullptr) << shown << ": " << defect;
    } else if (why == nullptr) {
      ADD_FAILURE() << shown << " should be refused with \"" << c.defect << "\"";
    } else {
      EXPECT_NE(std::string(why).find(c.defect), std::string::npos) << shown << ": " << why;
    }
  }
}

// Every channel of every sequence may point at one long stream: the check reads each of
// its runs once, not once for every channel that asks (2,000 sequences of 100,000 frames
// over such a stream took half a minute to load). When the stream breaks off, the first
// sequence in the file's order that asks for more than it holds is named.
TEST_F(GlrenderStudioCheck, AStreamSharedByEveryChannelIsWalkedOnce) {
  constexpr int kSequences = 200, kRuns = 1000;
  struct Case {
    std::array<int, 3> frames;  // of sequences 0 to 2; the others ask for all kRuns
    const char *defect;
  } cases[] = {
      {{kRuns, kRuns, kRuns}, nullptr},
      {{1, kRuns + 1, kRuns + 2}, "the animation of sequence 1 breaks off at record 0"},
      {{kRuns, 7, kRuns + 1}, "the animation of sequence 2 breaks off at record 0"},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> bytes = studio::Write(studio::SharedStreamSpec(kSequences, kRuns), "models/shared.mdl").model;
    studio::StudioFile file(bytes);
    for (int i = 0; i < 3; ++i) file.Sequence(i).numframes = c.frames[static_cast<size_t>(i)];
    const studiohdr_t &h = file.Header();
    StudioStreamFrames frames(bytes.data(), bytes.data() + h.length);
    char defect[160] = {};
    const char *why = R_StudioStreamsDefect(&h, frames, defect, sizeof(defect));
    if (c.defect == nullptr)
      EXPECT_EQ(why, nullptr) << defect;
    else
      EXPECT_STREQ(why, c.defect);
    // Each 16-bit word of the file read as a run header once at most; walked once for
    // every channel, the stream alone would count kSequences x 6 x kRuns.
    EXPECT_GE(frames.RunsRead(), kRuns);
    EXPECT_LE(frames.RunsRead(), h.length / 2);
  }
}

// Skinning blends as many bones as a record has slots that are not -1, taken from the
// front: a record that names a bone below -1, or a bone after a -1, is refused, so no
// vertex ever blends a bone the model does not have.
TEST_F(GlrenderStudioCheck, WeightSlotsAreUsedFromTheFrontAndNameBones) {
  struct Case {
    std::array<int8_t, 4> bones;
    bool sound;
  } cases[] = {
      {{0, -1, -1, -1}, true}, {{0, 1, -1, -1}, true},  {{1, 0, 1, 0}, true},      {{0, 1, -1, -48}, false},
      {{0, 1, -2, -1}, false}, {{0, -1, 1, -1}, false}, {{-1, -1, -1, -1}, false}, {{0, 2, -1, -1}, false},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> bytes = studio::Write(*studio::Preset("weighted"), "models/weights.mdl").model;
    studio::StudioFile file(bytes);
    auto &weight = file.At<mstudioboneweight_t>(Submodel(file).blendvertinfoindex);
    for (size_t k = 0; k < 4; ++k) weight.bone[k] = c.bones[k];
    char defect[160] = {};
    const char *why = R_StudioModelDefect(&file.Header(), defect, sizeof(defect));
    const std::string shown = std::to_string(c.bones[0]) + " " + std::to_string(c.bones[1]) + " " +
                              std::to_string(c.bones[2]) + " " + std::to_string(c.bones[3]);
    if (c.sound) {
      EXPECT_EQ(why, nullptr) << shown << ": " << defect;
    } else {
      if (why == nullptr) {
        ADD_FAILURE() << shown << " should be refused";
        continue;
      }
      EXPECT_NE(std::string(why).find("vertex 0 is weighted"), std::string::npos) << shown << ": " << why;
    }
  }
}

// No writer puts a table of 16- or 32-bit fields at an odd offset: each such table is
// refused there, wherever it is named (tables of bytes may lie anywhere).
TEST_F(GlrenderStudioCheck, TablesAtOddOffsetsAreRefused) {
  struct Case {
    const char *what;
    std::function<void(studio::StudioFile &)> damage;
    const char *defect;  // null: accepted
  } cases[] = {
      {"bones", [](studio::StudioFile &f) { f.Header().boneindex += 1; }, "bones at"},
      {"hit boxes", [](studio::StudioFile &f) { f.Header().hitboxindex -= 1; }, "hit boxes at"},
      {"textures", [](studio::StudioFile &f) { f.Header().textureindex -= 1; }, "textures or the skin table"},
      {"skins", [](studio::StudioFile &f) { f.Header().skinindex -= 1; }, "textures or the skin table"},
      {"animation", [](studio::StudioFile &f) { f.Sequence(0).animindex -= 1; }, "animation or events of sequence 0"},
      {"submodels", [](studio::StudioFile &f) { f.BodyPart(0).modelindex -= 1; }, "body part 0"},
      {"meshes", [](studio::StudioFile &f) { Submodel(f).meshindex -= 1; }, "records of a submodel"},
      {"vertices", [](studio::StudioFile &f) { Submodel(f).vertindex -= 1; }, "records of a submodel"},
      {"triangles", [](studio::StudioFile &f) { Mesh(f).triindex -= 1; }, "triangles of mesh 0"},
      {"a value stream", [](studio::StudioFile &f) { f.Anim(0, 0, 0).offset[5] -= 1; }, "animation of sequence 0"},
      {"vertex bones", [](studio::StudioFile &f) { Submodel(f).vertinfoindex -= 1; }, nullptr},
  };
  studio::ModelSpec spec = *studio::Preset("twobone");
  spec.hitboxes = {{0, 0, {-1, -1, 0}, {1, 1, 2}}};
  for (const Case &c : cases) {
    std::vector<uint8_t> bytes = studio::Write(spec, "models/odd.mdl").model;
    studio::StudioFile file(bytes);
    c.damage(file);
    char defect[160] = {};
    const char *why = R_StudioModelDefect(&file.Header(), defect, sizeof(defect));
    if (c.defect == nullptr) {
      EXPECT_EQ(why, nullptr) << c.what << ": " << defect;
    } else if (why == nullptr) {
      ADD_FAILURE() << c.what << " at an odd offset should be refused";
    } else {
      EXPECT_NE(std::string(why).find(c.defect), std::string::npos) << c.what << ": " << why;
    }
  }
}

TEST_F(GlrenderStudioCheck, AGeneratedModelPasses) {
  for (const std::string &name : studio::PresetNames()) {
    std::vector<uint8_t> bytes = studio::Write(*studio::Preset(name), "models/good.mdl").model;
    char defect[160];
    EXPECT_EQ(R_StudioModelDefect(reinterpret_cast<studiohdr_t *>(bytes.data()), defect, sizeof(defect)), nullptr)
        << name << ": " << defect;
  }
}

}  // namespace
