// The studio model generator writes the engine's layout: records where the header says,
// streams where their records say, the length of the whole file.
#include <gtest/gtest.h>

#include <cstring>

#include "host/studio/studio_generator.h"

namespace {

using host::studio::StudioFile;

// The header length must equal the byte count. The looping sequence 3 reuses sequence 0's
// animation block, and no group file is written.
TEST(StudioGenerator, TwoBoneFileHoldsItsRecordsAndRuns) {
  auto files = host::studio::Write(*host::studio::Preset("twobone"), "models/twobone.mdl");
  StudioFile file(files.model);
  EXPECT_EQ(file.Header().length, static_cast<int>(files.model.size()));
  EXPECT_STREQ(file.Header().name, "models/twobone.mdl");
  ASSERT_EQ(file.Header().numbones, 2);
  EXPECT_STREQ(file.Bone(1).name, "child");
  EXPECT_EQ(file.Bone(1).parent, 0);
  EXPECT_EQ(file.Sequence(0).numframes, 6);
  EXPECT_EQ(file.Sequence(1).numblends, 2);
  EXPECT_EQ(file.Sequence(3).animindex, file.Sequence(0).animindex) << "the looping copy shares the block";
  EXPECT_TRUE(files.group.empty());

  // The root's rotation stream starts with a run of 2 stored values over 5 frames, 0 and 1000. A
  // run of 1 stored value, 2000, follows it.
  const mstudioanimvalue_t *root = &file.Stream(0, 0, 0, 5);
  EXPECT_EQ(root[0].num.valid, 2);
  EXPECT_EQ(root[0].num.total, 5);
  EXPECT_EQ(root[1].value, 0);
  EXPECT_EQ(root[2].value, 1000);
  EXPECT_EQ(root[3].num.valid, 1);
  EXPECT_EQ(root[4].value, 2000);
  // An offset of 0 marks a channel that has no stream.
  EXPECT_EQ(file.Anim(0, 0, 0).offset[0], 0) << "no stream for the root's position";
  // The child's first run covers 3 frames. Its stored values sit at entries 3 and 5 of the stream
  // array.
  const mstudioanimvalue_t *child = &file.Stream(0, 0, 1, 0);
  EXPECT_EQ(child[0].num.total, 3);
  EXPECT_EQ(child[3].value, 20);
  EXPECT_EQ(child[5].value, 30);

  ASSERT_EQ(file.Header().numbodyparts, 1);
  EXPECT_EQ(file.Header().numtextures, 1);
}

TEST(StudioGenerator, GroupOneSequenceGoesToItsOwnFile) {
  auto files = host::studio::Write(*host::studio::Preset("grouped"), "models/grouped.mdl");
  StudioFile file(files.model);
  ASSERT_EQ(file.Header().numseqgroups, 2);
  // The group file's name comes from the model's path with "01" added before the extension.
  EXPECT_STREQ(file.Group(1).name, "models/grouped01.mdl");
  EXPECT_EQ(file.Sequence(5).seqgroup, 1);
  ASSERT_FALSE(files.group.empty());
  studioseqhdr_t group;
  // Copying the header into a local record avoids reading it in place from the byte buffer.
  std::memcpy(&group, files.group.data(), sizeof(group));
  EXPECT_EQ(group.length, static_cast<int>(files.group.size()));
  // Sequence 5's animation offset points into the group file, past that file's own header.
  EXPECT_GE(file.Sequence(5).animindex, static_cast<int>(sizeof(studioseqhdr_t)));
}

TEST(StudioGenerator, PlayerHasItsNamedBonesAndAimGrid) {
  // With PlayerSpec(44), the file has 50 bones and 210 sequences. Sequence 1 is the 9-blend aim
  // grid, and sequence 2 moves 100 units along x.
  auto files = host::studio::Write(host::studio::PlayerSpec(44), "models/player/p/p.mdl");
  StudioFile file(files.model);
  EXPECT_EQ(file.Header().numbones, 50);
  EXPECT_EQ(file.Header().numseq, 210);
  EXPECT_STREQ(file.Bone(4).name, "Bip01 Spine3");
  EXPECT_EQ(file.Sequence(1).numblends, 9);
  EXPECT_FLOAT_EQ(file.Sequence(2).linearmovement[0], 100);
}

TEST(StudioGenerator, BoxHasItsTexturesSkinFamiliesAndSubmodels) {
  auto files = host::studio::Write(*host::studio::Preset("box"), "models/box.mdl");
  StudioFile file(files.model);
  ASSERT_EQ(file.Header().numtextures, 6);
  EXPECT_EQ(file.Texture(1).flags, static_cast<uint32_t>(STUDIOTEX_FULLBRIGHT));
  EXPECT_EQ(file.Texture(2).flags, static_cast<uint32_t>(STUDIOTEX_MASKED));
  // The first texel of the masked texture must be index 255.
  EXPECT_EQ(file.At<uint8_t>(file.Texture(2).index), 255) << "masked texels of index 255";
  EXPECT_EQ(file.Texture(3).flags, static_cast<uint32_t>(STUDIOTEX_ADDITIVE));
  EXPECT_EQ(file.Texture(4).flags, static_cast<uint32_t>(STUDIOTEX_CHROME));
  ASSERT_EQ(file.Header().numskinfamilies, 2);
  ASSERT_EQ(file.Header().numskinref, 5);
  EXPECT_EQ(file.At<int16_t>(file.Header().skinindex), 0);
  // The skin table holds 16-bit entries, five references per family. Family 1 therefore starts 5 ×
  // 2 bytes in, and its first entry swaps reference 0 for texture 5.
  EXPECT_EQ(file.At<int16_t>(file.Header().skinindex + 5 * 2), 5) << "family 1 swaps reference 0";
  ASSERT_EQ(file.BodyPart(0).nummodels, 2);
  EXPECT_EQ(file.Submodel(0, 0).nummesh, 5);
  EXPECT_EQ(file.Mesh(0, 0, 4).skinref, 4);
  EXPECT_EQ(file.Submodel(0, 1).nummesh, 1);
  EXPECT_EQ(file.Header().numhitboxes, 1);
  EXPECT_EQ(file.Header().length, static_cast<int>(files.model.size()));
}

TEST(StudioGenerator, RigHasControllersHitBoxesAttachmentsEventsAndBlends) {
  auto files = host::studio::Write(*host::studio::Preset("rig"), "models/rig.mdl");
  StudioFile file(files.model);
  EXPECT_STREQ(file.Bone(1).name, "Bip01 Pelvis");
  EXPECT_STREQ(file.Bone(3).name, "Bip01 Spine");
  ASSERT_EQ(file.Header().numbonecontrollers, 2);
  // Controller 0 wraps around its range, and controller 1 drives index 4.
  EXPECT_EQ(file.Controller(0).type & STUDIOAXIS_WRAP, STUDIOAXIS_WRAP);
  EXPECT_EQ(file.Controller(1).index, 4) << "the mouth";
  EXPECT_EQ(file.Header().numhitboxes, file.Header().numbones);
  EXPECT_EQ(file.Header().numattachments, 5);
  EXPECT_EQ(file.Sequence(0).flags & STUDIOSEQ_LOOPING, STUDIOSEQ_LOOPING);
  EXPECT_EQ(file.Sequence(1).flags & STUDIOSEQ_LOOPING, 0);
  ASSERT_EQ(file.Sequence(1).numevents, 3);
  // Adding two event records to the start gives the third event of sequence 1, whose code is 5004.
  EXPECT_EQ(file.At<mstudioevent_t>(file.Sequence(1).eventindex + 2 * sizeof(mstudioevent_t)).event, 5004);
  EXPECT_EQ(file.Sequence(2).numblends, 2);
  EXPECT_EQ(file.Sequence(3).numblends, 4);
  EXPECT_EQ(file.Sequence(4).linearmovement[0], 100.0f);
}

TEST(StudioGenerator, WeightedHasBoneWeightsAndBoneInfo) {
  auto files = host::studio::Write(*host::studio::Preset("weighted"), "models/weighted.mdl");
  StudioFile file(files.model);
  EXPECT_NE(file.Header().flags & STUDIOHDR_BONE_WEIGHTS, 0);
  EXPECT_NE(file.Header().flags & STUDIOHDR_BONE_INFO, 0);
  // The bone-info records follow the two bone records. One info record further on gives bone 1's
  // info.
  const auto &info =
      file.At<mstudioboneinfo_t>(file.Header().boneindex + 2 * sizeof(mstudiobone_t) + sizeof(mstudioboneinfo_t));
  EXPECT_EQ(info.poseToBone[2][3], -8.0f) << "the tip's pose-to-bone undoes its place";
  // This is the first vertex's weight record in submodel 0: two weights of 77, with the second
  // naming bone 1.
  const auto &weight = file.At<mstudioboneweight_t>(file.Submodel(0, 0).blendvertinfoindex);
  EXPECT_EQ(weight.weight[0], 77);
  EXPECT_EQ(weight.weight[1], 77);
  EXPECT_EQ(weight.bone[1], 1);
  EXPECT_NE(file.Submodel(0, 0).blendnorminfoindex, 0);
}

}  // namespace
