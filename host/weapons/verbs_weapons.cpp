// Scenario verbs of the engine's weapon side: the local player's view height and the
// view-model animations the client started.
#include <string>
#include <vector>

#include "host/scenario/verbs.h"
#include "host/weapons/weapons_engine.h"

namespace host::scenario {

namespace {

void ViewHeight(Run &run, const Args &args) {
  args.ExpectCount(3);
  for (int i = 0; i < 3; ++i) WeaponEngine().view_height[i] = static_cast<float>(args.Float(i));
}
const VerbRegistrar kViewHeight("viewheight", "viewheight X Y Z", ViewHeight);

const std::vector<std::string> &WeaponAnims() { return WeaponEngine().weapon_anims; }
const RecordRegistrar kWeaponAnims("weaponanims", "weaponanim", WeaponAnims);

std::string AllWeaponAnims() {
  std::string out;
  for (const std::string &anim : WeaponEngine().weapon_anims) out += (out.empty() ? "" : ", ") + anim;
  return out;
}

void ExpectWeaponAnims(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string expected = args.Text(0);
  const std::string actual = AllWeaponAnims();
  if (actual != expected) {
    throw Failure{"expected the weapon animations \"" + expected + "\", they are \"" + actual + "\""};
  }
}
const VerbRegistrar kExpectWeaponAnims("expect weaponanims", "expect weaponanims \"SEQUENCE BODY, ...\"",
                                       ExpectWeaponAnims);

}  // namespace

}  // namespace host::scenario
