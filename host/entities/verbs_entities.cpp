// Scenario verbs of the engine's entity records: writing any field of a record by name,
// naming the local player, and reading the records back.
#include <string>

#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "host/entities/entity_fields.h"
#include "host/scenario/field_verbs.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

constexpr char kViewModel[] = "viewmodel";

// The record an entity word names: a number, or "viewmodel". `make` makes a numbered
// entity exist; otherwise one that does not is bad input.
cl_entity_t &Record(const Args &args, size_t i, bool make) {
  // The "viewmodel" word is checked before Integer, so it is never parsed as a number. The view
  // model always exists, so it needs no make.
  if (args.At(i).kind == Token::Kind::Word && args.At(i).text == kViewModel) return Entities().ViewModel();
  const long long number = args.Integer(i);
  // The range is checked here because Make does not check it.
  if (number < 0 || number >= EntityRecords::kCapacity) {
    throw BadInput{"entity numbers run from 0 to " + std::to_string(EntityRecords::kCapacity - 1)};
  }
  if (make) return Entities().Make(static_cast<int>(number));
  cl_entity_t *record = Entities().Find(static_cast<int>(number));
  if (record == nullptr) throw Failure{"there is no entity " + std::to_string(number)};
  return *record;
}

const RecordField &EntityField(const std::string &name) {
  const RecordField *field = EntityFields().Find(name);
  if (field == nullptr) throw BadInput{"no entity field " + name + " (" + EntityFields().Names() + "; model)"};
  return *field;
}

// A model by path (one the model table holds, "model PATH") or "none"; its index goes
// into curstate.modelindex, as the engine keeps the two together.
void SetModel(cl_entity_t &record, bool view_model, const std::string &path) {
  // An unknown path makes Find answer 0, which is bad input here; only "none" may give 0.
  const int index = path == "none" ? 0 : Engine().models.Find(path);
  if (path != "none" && index == 0) throw BadInput{"no model \"" + path + "\" in the model table: model PATH first"};
  // The view model's index goes through SetViewModelModel, because RestoreViewModelModel writes
  // the view model's model again from that stored index.
  if (view_model) {
    Entities().SetViewModelModel(index);
    return;
  }
  record.model = Engine().models.Get(index);
  record.curstate.modelindex = index;
}

void Entity(Run &run, const Args &args) {
  // The entity word must be followed by name/value pairs, so the count is odd and at least 3. For
  // example, "entity 5 solid 2 skin 1" has 5 arguments.
  if (args.Size() < 3 || args.Size() % 2 == 0) args.BadUsage();
  cl_entity_t &record = Record(args, 0, true);
  // The record is recognised as the view model by its address.
  const bool view_model = &record == &Entities().ViewModel();
  for (size_t i = 1; i < args.Size(); i += 2) {
    const std::string name = args.Word(i);
    if (name == "model") {
      SetModel(record, view_model, args.Text(i + 1));
    } else {
      WriteField(EntityField(name), &record, args, i + 1);
    }
  }
}
const VerbRegistrar kEntity("entity",
                            "entity INDEX|viewmodel FIELD VALUE [FIELD VALUE]... (vectors as [x y z]; model PATH|none)",
                            Entity);

void LocalPlayer(Run &run, const Args &args) {
  if (args.Size() == 1 && args.Word(0) == "none") {
    Entities().SetLocalPlayer(-1);
    return;
  }
  args.ExpectCount(2);
  const long long number = args.Integer(0);
  // The range starts at 1 because entity 0 is the world.
  if (number < 1 || number >= EntityRecords::kCapacity) {
    throw BadInput{"the local player is entity 1 to " + std::to_string(EntityRecords::kCapacity - 1)};
  }
  Entities().SetLocalPlayer(static_cast<int>(number));
  // SetLocalPlayer has just made the entity exist, so LocalPlayer() is not null here.
  WriteField(EntityField("curstate.movetype"), Entities().LocalPlayer(), args, 1);
}
const VerbRegistrar kLocalPlayer("localplayer", "localplayer INDEX MOVETYPE | localplayer none", LocalPlayer);

// Every field of a record that is not zero, and its model.
std::string Describe(const cl_entity_t &record) {
  std::string line;
  for (const RecordField &field : EntityFields().All()) {
    bool zero = true;
    // A field counts as set when any one of its values is not zero. For example, an origin of [0 0
    // 5] is listed.
    for (double value : field.Get(&record)) zero = zero && value == 0.0;
    if (!zero) line += " " + field.name + " " + field.Format(&record);
  }
  if (record.model != nullptr) line += std::string(" model ") + EntityRecords::ModelPath(record);
  return line;
}

void PrintEntities(Run &run, const Args &args) {
  args.ExpectCount(0);
  EntityRecords &entities = Entities();
  // Lists the entities in ascending number and marks the local player. The view model is always
  // listed last, even when all its fields are zero.
  for (int number = 0; number < EntityRecords::kCapacity; ++number) {
    const cl_entity_t *record = entities.Find(number);
    if (record == nullptr) continue;
    run.Say("entity: " + std::to_string(number) + (number == entities.LocalPlayerNumber() ? " localplayer" : "") +
            Describe(*record));
  }
  run.Say(std::string("entity: ") + kViewModel + Describe(entities.ViewModel()));
}
const VerbRegistrar kPrintEntities("print entities", "print entities", PrintEntities);

const std::vector<std::string> &VisibleEntities() { return Entities().Visible(); }
const RecordRegistrar kVisibleEntities("visible-entities", "visible-entity", VisibleEntities);

void ExpectEntity(Run &run, const Args &args) {
  args.ExpectBetween(3, 4);
  // make is false, so naming an entity that does not exist fails the expectation instead of
  // creating the entity.
  const cl_entity_t &record = Record(args, 0, false);
  const std::string what = "entity " + args.At(0).text + " ";
  const std::string name = args.Word(1);
  // A model is compared by path, with no tolerance, so this form takes exactly three arguments.
  if (name == "model") {
    args.ExpectCount(3);
    const std::string expected = args.Text(2);
    const std::string actual = EntityRecords::ModelPath(record);
    if (actual != expected) throw Failure{"expected " + what + "model " + expected + ", it is " + actual};
    return;
  }
  ExpectField(what + name, EntityField(name), &record, args, 2);
}
const VerbRegistrar kExpectEntity("expect entity",
                                  "expect entity INDEX|viewmodel FIELD VALUE [TOLERANCE] (vectors as [x y z]; "
                                  "model PATH|none)",
                                  ExpectEntity);

}  // namespace

}  // namespace host::scenario
