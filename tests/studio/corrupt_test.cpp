// Models from servers and players: a file that breaks a rule of the format is refused
// once, with one console line naming it and the defect, and nothing reads outside it.
#include <cmath>
#include <functional>

#include "host/client/client.h"
#include "studio_fixture.h"

namespace {

using host::studio::StudioFile;

class Corrupt : public StudioTest {
 protected:
  // Draws a twobone model damaged by `damage` twice; answers the first draw's result.
  int DrawDamaged(const std::function<void(StudioFile &)> &damage, const char *preset = "controllers",
                  const std::string &path = "models/bad.mdl") {
    host::studio::StudioFiles files = host::studio::Write(*host::studio::Preset(preset), path);
    StudioFile file(files.model);
    damage(file);
    cl_entity_t &e = Entity(9, PutFiles(files, path));
    e.curstate.sequence = 0;
    const int first = Draw(9, STUDIODRAW_RENDER | STUDIODRAW_EVENTS);
    EXPECT_EQ(Draw(9, STUDIODRAW_RENDER | STUDIODRAW_EVENTS), first) << "the verdict is kept";
    return first;
  }
  static int RefusalLines(const std::string &path = "models/bad.mdl") {
    int lines = 0;
    for (const std::string &line : host::Engine().console.Lines())
      lines += line.find("Error: studio model " + path + " refused: ") != std::string::npos;
    return lines;
  }
};

TEST_F(Corrupt, EachBrokenRuleIsRefusedWithItsLine) {
  struct Case {
    const char *defect;
    std::function<void(StudioFile &)> damage;
  } cases[] = {
      {"sequences at", [](StudioFile &f) { f.Header().seqindex = f.Header().length; }},
      {"bone 0 has parent 1", [](StudioFile &f) { f.Bone(0).parent = 1; }},
      {"129 bones", [](StudioFile &f) { f.Header().numbones = 129; }},
      {"9 bone controllers", [](StudioFile &f) { f.Header().numbonecontrollers = 9; }},
      {"17 sequence groups", [](StudioFile &f) { f.Header().numseqgroups = 17; }},
      {"sequence 0 has 0 frames", [](StudioFile &f) { f.Sequence(0).numframes = 0; }},
      {"sequence 0 has 2147483646 frames, more than its file can animate",
       [](StudioFile &f) { f.Sequence(0).numframes = 2147483646; }},
      {"sequence 0 moves bone 2", [](StudioFile &f) { f.Sequence(0).motionbone = 2; }},
      {"sequence 1 lies in group 1", [](StudioFile &f) { f.Sequence(1).seqgroup = 1; }},
      {"animation of sequence 4 lies outside", [](StudioFile &f) { f.Sequence(4).animindex = f.Header().length - 12; }},
      {"controller 1 drives bone 2", [](StudioFile &f) { f.Controller(1).bone = 2; }},
      {"controller 2 has index -1", [](StudioFile &f) { f.Controller(2).index = -1; }},
      {"bone 1 names controller 3", [](StudioFile &f) { f.Bone(1).bonecontroller[2] = 3; }},
      {"bone 1 names controller -2", [](StudioFile &f) { f.Bone(1).bonecontroller[0] = -2; }},
  };
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.defect);
    const std::string path = "models/bad" + std::to_string(n++) + ".mdl";
    host::Engine().console.Clear();
    EXPECT_EQ(DrawDamaged(c.damage, "controllers", path), 0);
    EXPECT_EQ(RefusalLines(path), 1);
    EXPECT_TRUE(ConsoleHas(c.defect));
  }
}

TEST_F(Corrupt, AttachmentOnAMissingBone) {
  EXPECT_EQ(DrawDamaged([](StudioFile &f) { f.Attachment(4).bone = 2; }, "attachments"), 0);
  EXPECT_TRUE(ConsoleHas("attachment 4 is on bone 2"));
}

TEST_F(Corrupt, RunOfTotalZeroEndsTheWalk) {
  // The root's rotation stream: its first run claims 255 stored values over no frames.
  EXPECT_EQ(DrawDamaged([](StudioFile &f) {
              mstudioanimvalue_t &run = f.Stream(0, 0, 0, 5);
              run.num.valid = 255;
              run.num.total = 0;
            }),
            1);
  EXPECT_QUAT(g_q[0], 0, 0, 0, 1);  // the channel keeps its base value
  EXPECT_EQ(RefusalLines(), 0);
}

TEST_F(Corrupt, StreamThatRunsOffTheFileIsNotRead) {
  EXPECT_EQ(DrawDamaged([](StudioFile &f) { f.Anim(0, 0, 1).offset[0] = 0xFFF0; }), 1);
  EXPECT_NEAR(g_pos[1][0], 0.0f, 1e-6);
}

TEST_F(Corrupt, FileShorterThanItsLengthIsRefusedByTheEngine) {
  host::studio::StudioFiles files = host::studio::Write(*host::studio::Preset("twobone"), "models/bad.mdl");
  files.model.resize(files.model.size() - 4);
  Entity(9, PutFiles(files, "models/bad.mdl"));
  EXPECT_EQ(Draw(9), 0);
  EXPECT_TRUE(ConsoleHas("Mod_LoadStudioModel: models/bad.mdl is refused"));
}

}  // namespace

namespace {

TEST_F(StudioTest, ValuesAServerSendsOutOfAnyRangeDrawWithoutFault) {
  const float nan = std::nanf(""), huge = 1e30f;
  const int twobone = PutModel("twobone", "models/twobone.mdl");
  const int player = PutModel("player", "models/player.mdl");
  for (float value : {nan, huge, -huge}) {
    SCOPED_TRACE(value);
    cl_entity_t &e = Entity(5, twobone);
    e.curstate.sequence = 3;  // looping
    e.curstate.frame = value;
    EXPECT_EQ(Draw(5), 1);
    cl_entity_t &p = Entity(2, player);
    p.player = 1;
    p.angles[0] = value;
    p.angles[1] = value;
    Player(2).info.gaityaw = value;
    Player(2).info.gaitframe = value;
    Player(2).state.gaitsequence = 2;
    EXPECT_EQ(DrawPlayer(2), 1);
  }
}

// A model without sequences has no pose to draw: sequence 0 would lie past the empty
// table, and its group would index the group cache outside it.
TEST_F(Corrupt, AModelWithoutSequencesDrawsNothing) {
  EXPECT_EQ(DrawDamaged([](StudioFile &f) {
              f.Header().numseq = 0;
              f.Header().seqindex = f.Header().length;
            }),
            0);
}

// The engine may load another file into the same model record at the same address (a
// new map): the verdict of the old file does not carry over to it.
TEST_F(Corrupt, AnotherFileInTheSameRecordGetsItsOwnVerdict) {
  const int index = PutModel("controllers", "models/reused.mdl");
  cl_entity_t &e = Entity(9, index);
  ASSERT_EQ(Draw(9), 1);
  auto *header = static_cast<studiohdr_t *>(host::StudioModelData(e.model));
  ASSERT_NE(header, nullptr);
  host::Engine().console.Clear();
  header->numbones = 129;
  EXPECT_EQ(Draw(9), 0);
  EXPECT_EQ(RefusalLines("models/reused.mdl"), 1);
}

// The engine may free a model and load another file into the same record, at the same
// address and with the same header, whose body is broken: at a new map (HUD_VidInit), or
// within one, between two frames. The first file's verdict does not carry over to it.
TEST_F(Corrupt, AFileLoadedWhereASoundOneLayIsCheckedAfresh) {
  struct Case {
    const char *defect;
    std::function<void(StudioFile &)> damage;
  } cases[] = {
      {"bone 1 has parent 1, not an earlier bone", [](StudioFile &f) { f.Bone(1).parent = 1; }},
      {"the animation of sequence 4 lies outside the file",
       [](StudioFile &f) { f.Sequence(4).animindex = f.Header().length - 12; }},
  };
  int n = 0;
  for (const bool new_map : {true, false}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.defect) + (new_map ? " at a new map" : " within a map"));
      const std::string path = "models/reloaded" + std::to_string(n++) + ".mdl";
      At(1.0);
      cl_entity_t &e = Entity(9, PutModel("controllers", path));
      e.curstate.sequence = 4;
      ASSERT_EQ(Draw(9), 1);
      model_t *model = e.model;
      auto *data = static_cast<uint8_t *>(host::StudioModelData(model));
      ASSERT_NE(data, nullptr);
      std::vector<uint8_t> other(data, data + reinterpret_cast<const studiohdr_t *>(data)->length);
      StudioFile file(other);
      c.damage(file);

      host::Engine().models.Free(model);
      std::memcpy(data, other.data(), other.size());
      model->cache.data = data;
      host::Engine().models.Loaded(model, other);
      if (new_map)
        host::CurrentClient()->funcs.pHudVidInitFunc();
      else
        At(1.1);  // the next frame
      host::Engine().console.Clear();
      EXPECT_EQ(Draw(9), 0);
      EXPECT_EQ(Draw(9), 0);
      EXPECT_EQ(RefusalLines(path), 1);
      EXPECT_TRUE(ConsoleHas(c.defect));
    }
  }
}

}  // namespace

// Tables of 32-bit fields may start between 4-byte boundaries (after a table of 16-bit
// values): such a model, drawn as an entity or as a player with legs, poses its bones
// and attachments as the same model with its tables on them, with no record read in
// place (the sanitizer build stops at any). Tables at odd offsets are refused.
TEST_F(Corrupt, TablesBetweenFourByteBoundariesAreReadAsAnyOther) {
  struct Pose {
    std::vector<float> bones;
    std::vector<float> attachments;
  };
  const auto pose = [this](const char *preset, int by, bool player, Pose *out) {
    const std::string path = std::string("models/") + preset + (player ? "_player" : "") + std::to_string(by) + ".mdl";
    host::studio::StudioFiles files = host::studio::Write(*host::studio::Preset(preset), path);
    files.model = host::studio::ShiftTables(files.model, by);
    const int number = 10 + by;
    cl_entity_t &e = Entity(number, PutFiles(files, path));
    e.curstate.sequence = 1;
    e.player = player ? 1 : 0;
    Player(number).state.number = number;
    Player(number).state.gaitsequence = 2;
    const int drawn = player ? DrawPlayer(number, STUDIODRAW_RENDER | STUDIODRAW_EVENTS)
                             : Draw(number, STUDIODRAW_RENDER | STUDIODRAW_EVENTS);
    const int numbones = reinterpret_cast<const studiohdr_t *>(files.model.data())->numbones;
    for (int i = 0; i < numbones; ++i)
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) out->bones.push_back(Bone(i)[r][c]);
    for (int a = 0; a < MAXSTUDIOATTACHMENTS_ENTITY; ++a)
      for (int k = 0; k < 3; ++k) out->attachments.push_back(e.attachment[a][k]);
    return drawn;
  };
  for (const char *preset : {"controllers", "attachments", "player"}) {
    for (const bool player : {false, true}) {
      SCOPED_TRACE(std::string(preset) + (player ? " as a player" : ""));
      At(1.0);
      Pose on, between;
      EXPECT_EQ(pose(preset, 0, player, &on), 1);
      EXPECT_EQ(pose(preset, 2, player, &between), 1);
      ASSERT_EQ(between.bones.size(), on.bones.size());
      for (size_t i = 0; i < on.bones.size(); ++i) EXPECT_FLOAT_EQ(between.bones[i], on.bones[i]) << i;
      for (size_t i = 0; i < on.attachments.size(); ++i)
        EXPECT_FLOAT_EQ(between.attachments[i], on.attachments[i]) << i;

      host::Engine().console.Clear();
      Pose odd;
      EXPECT_EQ(pose(preset, 1, player, &odd), 0);
      EXPECT_EQ(RefusalLines(std::string("models/") + preset + (player ? "_player" : "") + "1.mdl"), 1);
      EXPECT_TRUE(ConsoleHas("lie at an odd offset"));
    }
  }
}
