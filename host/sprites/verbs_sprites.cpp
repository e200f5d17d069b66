// Scenario verbs of the engine's sprites: the generated game sprites put into the game
// folder, and sprite-list records put in place of a list file.
#include <cstring>
#include <string>

#include "host/core/engine.h"
#include "host/scenario/verbs.h"
#include "host/sprites/sprite_generator.h"
#include "host/sprites/sprites.h"

namespace host::scenario {

namespace {

// Writes every generated file into the game folder; the first refusal stops the verb, and the
// files already written stay.
void Generate(Run &run, const Args &args) {
  args.ExpectCount(0);
  for (const auto &[path, content] : sprites::GeneratedFiles()) {
    if (!Engine().files.Put(path, content)) throw Failure{"the game folder refused " + path};
  }
  run.Say(std::to_string(sprites::GeneratedFiles().size()) + " sprite files");
}
const VerbRegistrar kGenerate("generate sprites", "generate sprites", Generate);

// Takes the list path, then the HUD name and the sprite file, both checked against the 64-byte
// fields, then resolution and rectangle.
void SpriteList(Run &run, const Args &args) {
  args.ExpectCount(8);
  client_sprite_t record{};
  const std::string name = args.Text(1);
  const std::string sprite = args.Text(2);
  if (name.size() >= sizeof(record.szName) || sprite.size() >= sizeof(record.szSprite)) {
    throw BadInput{"sprite names have at most 63 characters"};
  }
  std::memcpy(record.szName, name.c_str(), name.size() + 1);
  std::memcpy(record.szSprite, sprite.c_str(), sprite.size() + 1);
  record.iRes = static_cast<int>(args.Integer(3));
  record.rc = {static_cast<int>(args.Integer(4)), static_cast<int>(args.Integer(5)), static_cast<int>(args.Integer(6)),
               static_cast<int>(args.Integer(7))};
  // Each use appends one record, so repeated verbs build the list in order, which GetList then
  // prefers over any file.
  sprites::PutList(args.Text(0)).push_back(record);
}
const VerbRegistrar kSpriteList("spritelist", "spritelist PATH NAME SPRITE RES LEFT RIGHT TOP BOTTOM", SpriteList);

}  // namespace

}  // namespace host::scenario
