// Scenario verbs of the engine's weapon side: the local player's view height, the
// view-model animations the client started, and the command runner over the predicted
// local state ("weapons set|select|seed|run", "print weapons", "expect weapons").
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/engine.h"
#include "host/scenario/field_verbs.h"
#include "host/scenario/verbs.h"
#include "host/weapons/local_state_fields.h"
#include "host/weapons/weapon_runner.h"
#include "host/weapons/weapons_engine.h"

namespace host::scenario {

namespace {

void ViewHeight(Run &run, const Args &args) {
  args.ExpectCount(3);
  // Each component is converted to float and stored in the weapon engine's view_height.
  for (int i = 0; i < 3; ++i) WeaponEngine().view_height[i] = static_cast<float>(args.Float(i));
}
const VerbRegistrar kViewHeight("viewheight", "viewheight X Y Z", ViewHeight);

const std::vector<std::string> &WeaponAnims() { return WeaponEngine().weapon_anims; }
const RecordRegistrar kWeaponAnims("weaponanims", "weaponanim", WeaponAnims);

std::string AllWeaponAnims() {
  std::string out;
  // The animations are joined in order with ", " and no leading separator; for example, "2 0" and
  // "5 1" become "2 0, 5 1".
  for (const std::string &anim : WeaponEngine().weapon_anims) out += (out.empty() ? "" : ", ") + anim;
  return out;
}

void ExpectWeaponAnims(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string expected = args.Text(0);
  const std::string actual = AllWeaponAnims();
  // Exact text comparison; an empty list matches only an empty string.
  if (actual != expected) {
    throw Failure{"expected the weapon animations \"" + expected + "\", they are \"" + actual + "\""};
  }
}
const VerbRegistrar kExpectWeaponAnims("expect weaponanims", "expect weaponanims \"SEQUENCE BODY, ...\"",
                                       ExpectWeaponAnims);

constexpr char kViewModel[] = "client.viewmodel";

const RecordField &LocalStateField(const std::string &name) {
  const RecordField *field = LocalStateFields().Find(name);
  if (field == nullptr) {
    throw BadInput{"no local state field " + name +
                   " (playerstate.FIELD, client.FIELD, weapondata.ID.FIELD: " + LocalStateFields().Names() + ")"};
  }
  return *field;
}

// The view model may be written as a model's name instead of its index.
bool NamesModel(const Args &args, size_t i, const RecordField &field) {
  // Holds only for client.viewmodel, and only when the value is a quoted string; a bare number is
  // still taken as an index.
  return field.name == kViewModel && args.At(i).kind == Token::Kind::String;
}

// A field's value as written: numbers, a list, or for the view model a model's name.
std::vector<double> Value(const Args &args, size_t i, const RecordField &field) {
  if (NamesModel(args, i, field)) {
    const std::string name = args.Text(i);
    const int index = Engine().models.Find(name);
    // An index of 0 for a non-empty name is treated as not found; an empty name passes through as
    // 0.
    if (index == 0 && !name.empty()) throw BadInput{"no model \"" + name + "\" was named (model PATH)"};
    return {static_cast<double>(index)};
  }
  return args.Floats(i);
}

long long Ranged(const Args &args, size_t i, long long low, long long high, const char *what) {
  const long long value = args.Integer(i);
  if (value < low || value > high) {
    // The message reads, for example, "a weapon selection is 0 to 255, not 300".
    throw BadInput{std::string(what) + " is " + std::to_string(low) + " to " + std::to_string(high) + ", not " +
                   std::to_string(value)};
  }
  return value;
}

void Set(Run &run, const Args &args) {
  if (args.Size() < 2 || args.Size() % 2 != 0) args.BadUsage();
  for (size_t i = 0; i < args.Size(); i += 2) {
    const RecordField &field = LocalStateField(args.Word(i));
    // A model name is written as its one-number index through Set; other values are parsed by
    // WriteField. Both write into Weapons().from, the state the runner starts from.
    if (NamesModel(args, i + 1, field)) {
      field.Set(&Weapons().from, Value(args, i + 1, field));
    } else {
      WriteField(field, &Weapons().from, args, i + 1);
    }
  }
}
const VerbRegistrar kSet("weapons set", "weapons set FIELD VALUE [FIELD VALUE]...", Set);

void Select(Run &run, const Args &args) {
  args.ExpectCount(1);
  // The range is checked before narrowing to uint8_t, so an out-of-range value is rejected rather
  // than wrapped.
  Weapons().select = static_cast<uint8_t>(Ranged(args, 0, 0, 255, "a weapon selection"));
}
const VerbRegistrar kSelect("weapons select", "weapons select ID", Select);

void Seed(Run &run, const Args &args) {
  args.ExpectCount(1);
  Weapons().next_seed = static_cast<unsigned int>(Ranged(args, 0, 0, UINT32_MAX, "a random seed"));
}
const VerbRegistrar kSeed("weapons seed", "weapons seed N", Seed);

void RunCommands(Run &run, const Args &args) {
  args.ExpectBetween(3, 4);
  const int count = static_cast<int>(Ranged(args, 0, 1, 100000, "a command count"));
  const auto buttons = static_cast<uint16_t>(Ranged(args, 1, 0, 65535, "the buttons"));
  const auto msec = static_cast<uint8_t>(Ranged(args, 2, 0, 255, "a command's duration"));
  // RUNFUNCS is optional, defaults to 1, and may only be 0 or 1.
  const int runfuncs = args.Size() > 3 ? static_cast<int>(Ranged(args, 3, 0, 1, "runfuncs")) : 1;
  // A false result from Run means no client library is loaded.
  if (!Weapons().Run(count, buttons, msec, runfuncs)) {
    throw BadInput{"the client library is not loaded; \"load client\" first"};
  }
}
const VerbRegistrar kRun("weapons run", "weapons run N BUTTONS MSEC [RUNFUNCS]", RunCommands);

const local_state_t &LastTo() {
  // The result state holds nothing meaningful until a run has happened.
  if (!Weapons().has_run) throw Failure{"no command was run yet (weapons run)"};
  return Weapons().to;
}

std::string ModelName(int index) {
  const model_t *model = Engine().models.Get(index);
  // Known models are shown as their quoted name; any other index is shown as the bare number.
  return model != nullptr ? "\"" + std::string(model->name) + "\"" : std::to_string(index);
}

// The last `to`: the client data, the player's origin and old buttons, and each weapon
// record that names a weapon.
void PrintWeapons(Run &run, const Args &args) {
  args.ExpectCount(0);
  const local_state_t &to = LastTo();
  for (const RecordField &field : LocalStateFields().All()) {
    // rfind from position 0 is a prefix test.
    const bool client = field.name.rfind("client.", 0) == 0;
    // Of the playerstate fields, only origin and oldbuttons are printed.
    if (!client && field.name != "playerstate.origin" && field.name != "playerstate.oldbuttons") continue;
    run.Say("weapons: " + field.name + " " +
            (field.name == kViewModel ? ModelName(to.client.viewmodel) : field.Format(&to)));
  }
  for (int i = 0; i < LOCAL_STATE_WEAPONS; ++i) {
    const weapon_data_t &data = to.weapondata[i];
    // Slots whose m_iId is 0 are skipped.
    if (data.m_iId == 0) continue;
    std::string line = "weapons: weapondata." + std::to_string(i) + ":";
    for (const RecordField &field : WeaponDataFields().All()) line += " " + field.name + " " + field.Format(&data);
    run.Say(line);
  }
}
const VerbRegistrar kPrintWeapons("print weapons", "print weapons", PrintWeapons);

void ExpectWeapons(Run &run, const Args &args) {
  args.ExpectBetween(2, 3);
  const RecordField &field = LocalStateField(args.Word(0));
  const std::vector<double> expected = Value(args, 1, field);
  const double tolerance = args.Tolerance(2);
  // A vector field needs all its numbers, for example three for an origin; a count mismatch is bad
  // input.
  if (expected.size() != field.count) {
    throw BadInput{field.name + " holds " + std::to_string(field.count) + " numbers"};
  }
  const std::vector<double> actual = field.Get(&LastTo());
  // The view model is compared exactly and reported by name before the numeric check.
  if (field.name == kViewModel && actual[0] != expected[0]) {
    throw Failure{"expected the view model " + ModelName(static_cast<int>(expected[0])) + ", it is " +
                  ModelName(static_cast<int>(actual[0]))};
  }
  for (size_t i = 0; i < actual.size(); ++i) {
    // Each component is checked within the tolerance; for multi-number fields the index is added
    // to the name, as in "client.origin[1]".
    ExpectNear(field.name + (actual.size() > 1 ? "[" + std::to_string(i) + "]" : ""), actual[i], expected[i],
               tolerance);
  }
}
const VerbRegistrar kExpectWeapons("expect weapons", "expect weapons FIELD VALUE [TOLERANCE]", ExpectWeapons);

}  // namespace

}  // namespace host::scenario
