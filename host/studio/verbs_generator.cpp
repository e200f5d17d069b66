// The verb of the model generators: "make model PRESET PATH" writes a generated studio
// model (and its sequence-group file, when it has one) or alias model into the game
// folder.
#include <string>

#include "host/alias/alias_file.h"
#include "host/core/engine.h"
#include "host/scenario/verbs.h"
#include "host/sprites/sprite_generator.h"
#include "host/studio/studio_generator.h"

namespace host::scenario {

namespace {

void MakeModel(Run &run, const Args &args) {
  args.ExpectCount(2);
  const std::string preset = args.Word(0);
  const std::string path = args.Text(1);
  if (const auto sprite = sprites::SpritePreset(preset)) {  // a sprite model, in the engine's sprite format
    if (!Engine().files.Put(path, *sprite)) throw BadInput{"not a name inside the game folder: \"" + path + "\""};
    run.Say(path + ": " + std::to_string(sprite->size()) + " bytes");
    return;
  }
  const auto spec = studio::Preset(preset);
  const auto alias_spec = alias::Preset(preset);
  if (!spec && !alias_spec) {
    std::string names;
    for (const std::string &name : studio::PresetNames()) names += (names.empty() ? "" : ", ") + name;
    for (const std::string &name : alias::PresetNames()) names += ", " + name;
    throw BadInput{"no model preset \"" + preset + "\" (there are " + names + ")"};
  }
  auto put = [&](const std::string &name, const std::vector<uint8_t> &bytes) {
    if (!Engine().files.Put(name, std::string(bytes.begin(), bytes.end())))
      throw BadInput{"not a name inside the game folder: \"" + name + "\""};
    run.Say(name + ": " + std::to_string(bytes.size()) + " bytes");
  };
  if (alias_spec) {
    put(path, alias::Write(*alias_spec));
    return;
  }
  const studio::StudioFiles files = studio::Write(*spec, path);
  put(path, files.model);
  if (!files.group.empty()) put(studio::GroupPath(path), files.group);
}
const VerbRegistrar kMakeModel("make model", "make model PRESET PATH", MakeModel);

}  // namespace

}  // namespace host::scenario
