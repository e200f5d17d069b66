// The verbs of the studio pass: drawing an entity or a player through the client's draw
// interface, the recorded studio calls, the bone array, and the engine's answers
// (IsHardware, StudioCheckBBox). Bones are read from the studio table's slot 17.
#include <algorithm>
#include <cstdio>
#include <string>

#include "host/scenario/verbs.h"
#include "host/studio/studio_engine.h"
#include "host/studio/studio_ref_services.h"
#include "host/studio/studio_renderer_binding.h"

namespace host::scenario {

namespace {

// "viewmodel" becomes -1; any other word must be an integer from 0 to 1023, else BadInput.
int EntityNumber(const Args &args, size_t i) {
  if (args.Word(i) == "viewmodel") return -1;
  const long long number = args.Integer(i);
  if (number < 0 || number > 1023) throw BadInput{"an entity is numbered 0 to 1023, or viewmodel"};
  return static_cast<int>(number);
}

void Draw(Run &run, const Args &args, bool player) {
  args.ExpectCount(2);
  const int number = EntityNumber(args, 0);
  const long long flags = args.Integer(1);
  // Requiring at least 1 also rejects "viewmodel", since it maps to -1.
  if (player && number < 1) throw BadInput{"a player is entity 1 to 64"};
  // The flags are narrowed to int; a negative result means there is no draw interface or no such
  // entity.
  const int result = StudioDrawEntity(number, static_cast<int>(flags), player);
  if (result < 0) throw BadInput{"no client draw interface, or no entity " + args.Word(0)};
  run.Say(std::string(player ? "StudioDrawPlayer(" : "StudioDrawModel(") + std::to_string(flags) +
          ") = " + std::to_string(result));
}

void StudioDraw(Run &run, const Args &args) { Draw(run, args, false); }
const VerbRegistrar kStudioDraw("studio draw", "studio draw ENTITY|viewmodel FLAGS", StudioDraw);

void StudioPlayer(Run &run, const Args &args) { Draw(run, args, true); }
const VerbRegistrar kStudioPlayer("studio player", "studio player ENTITY FLAGS", StudioPlayer);

void StudioBBox(Run &run, const Args &args) {
  args.ExpectCount(1);
  // StudioCheckBBox answers this flag while an entity and a model are current.
  StudioEngine().bbox_visible = args.Integer(0) != 0;
}
const VerbRegistrar kStudioBBox("studio bbox", "studio bbox 0|1", StudioBBox);

void StudioRemap(Run &run, const Args &args) {
  args.ExpectCount(1);
  // Switches the remapping answers of the renderer services between off and the "*white" records.
  SetStudioRemapping(args.Integer(0) != 0);
}
const VerbRegistrar kStudioRemap("studio remap", "studio remap 0|1", StudioRemap);

void Hardware(Run &run, const Args &args) {
  args.ExpectCount(1);
  StudioEngine().hardware = args.Integer(0) != 0;
}
const VerbRegistrar kHardware("hardware", "hardware 0|1", Hardware);

const std::vector<std::string> &StudioCalls() { return StudioEngine().calls; }
const RecordRegistrar kStudioCalls("studio", "studio", StudioCalls);

std::string Matrix(const float (*m)[4]) {
  std::string text = "[";
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      char number[32];
      std::snprintf(number, sizeof(number), "%s%.4f", text.size() > 1 ? " " : "", static_cast<double>(m[i][j]));
      text += number;
    }
  }
  return text + "]";
}

// The bone array the studio table's slot 17 hands out: the renderer's once it filled the
// table, else the stand-ins'.
const float (*TableBones())[3][4] {
  // The table is fetched anew on each call, so it follows a renderer being attached or detached.
  const engine_studio_api_t table = CurrentStudioTable();
  if (table.StudioGetBoneTransform == nullptr) return StudioEngine().bones;
  return reinterpret_cast<const float(*)[3][4]>(table.StudioGetBoneTransform());
}

// The bones of the model being drawn: the table's current entity's, else the last header
// the stand-ins were given.
int BoneCount() {
  const engine_studio_api_t table = CurrentStudioTable();
  const studiohdr_t *header = StudioEngine().header;
  if (table.GetCurrentEntity != nullptr && table.Mod_Extradata != nullptr) {
    const cl_entity_t *entity = table.GetCurrentEntity();
    if (entity != nullptr && entity->model != nullptr)
      header = static_cast<const studiohdr_t *>(table.Mod_Extradata(entity->model));
  }
  // Clamped the same way as StudioDrawPoints: between 0 and MAXSTUDIOBONES.
  return header != nullptr && header->numbones > 0 ? std::min(header->numbones, int{MAXSTUDIOBONES}) : 0;
}

void PrintBones(Run &run, const Args &args) {
  args.ExpectCount(0);
  const float(*bones)[3][4] = TableBones();
  const int count = BoneCount();
  for (int i = 0; i < count; ++i) run.Say("bone: " + std::to_string(i) + " " + Matrix(bones[i]));
}
const VerbRegistrar kPrintBones("print bones", "print bones", PrintBones);

void ExpectBone(Run &run, const Args &args) {
  args.ExpectBetween(2, 3);
  const long long index = args.Integer(0);
  // The index is checked before use, since TableBones() is indexed directly below.
  if (index < 0 || index >= MAXSTUDIOBONES) throw BadInput{"a bone is numbered 0 to 127"};
  const std::vector<double> expected = args.Floats(1);
  if (expected.size() != 12) throw BadInput{"a bone transform is 12 numbers, 3 rows of 4"};
  const double tolerance = args.Tolerance(2);
  // Entry k is row k/4, column k%4: k = 6 is row 1, column 2.
  const float(*m)[4] = TableBones()[index];
  for (size_t k = 0; k < 12; ++k) {
    ExpectNear("bone " + std::to_string(index) + " entry " + std::to_string(k), m[k / 4][k % 4], expected[k],
               tolerance);
  }
}
const VerbRegistrar kExpectBone("expect bone", "expect bone INDEX [12 numbers] [TOLERANCE]", ExpectBone);

}  // namespace

}  // namespace host::scenario
