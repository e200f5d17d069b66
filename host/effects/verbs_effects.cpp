// Scenario verbs of the effects: the triangle table's visibility and light answers, the
// exported muzzle flash, studio events, and the records of what the temporary entities
// drew and sounded, the entities offered and the notify lines.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/basetypes.h"
#include "engine/studio.h"
#include "host/client/client.h"
#include "host/client/client_engine.h"
#include "host/core/console.h"
#include "host/core/engine.h"
#include "host/effects/effects_engine.h"
#include "host/entities/entities.h"
#include "host/scenario/loaded_client.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// Accepts "1" or "on" and "0" or "off". Any other word goes to BadUsage.
bool OnOff(const Args &args, size_t i) {
  const std::string word = args.Word(i);
  if (word == "1" || word == "on") return true;
  if (word == "0" || word == "off") return false;
  args.BadUsage();
}

cl_entity_t &EntityArg(const Args &args, size_t i) {
  // The word "viewmodel" picks the view model. Any other word is read as an entity number and must
  // name an existing entity.
  if (args.Word(i) == "viewmodel") return Entities().ViewModel();
  cl_entity_t *entity = Entities().Find(static_cast<int>(args.Integer(i)));
  if (entity == nullptr) throw BadInput{"no entity " + args.Word(i)};
  return *entity;
}

void Pvs(Run &run, const Args &args) {
  args.ExpectCount(1);
  // The value is stored as 1 or 0, which BoxInPVS then returns for any box with both corners
  // given.
  EffectsEngine().box_in_pvs = OnOff(args, 0) ? 1 : 0;
}
const VerbRegistrar kPvs("pvs", "pvs 0|1", Pvs);

void Light(Run &run, const Args &args) {
  args.ExpectCount(3);
  // The components are stored as given, with no clamping, and LightAtPoint copies them out for
  // every point.
  for (int i = 0; i < 3; ++i) EffectsEngine().light[i] = static_cast<float>(args.Float(i));
}
const VerbRegistrar kLight("light", "light R G B", Light);

void MuzzleFlash(Run &run, const Args &args) {
  args.ExpectCount(5);
  ClientLibrary &client = LoadedClient();
  using Fn = void (*)(cl_entity_t *, vec3_record_t, int);
  // The muzzle flash is reached through the library's exported symbol rather than a slot of the
  // client's function table.
  auto flash = reinterpret_cast<Fn>(client.library.Symbol("CL_MuzzleFlash"));
  if (flash == nullptr) throw BadInput{"the client does not export CL_MuzzleFlash"};
  cl_entity_t &entity = EntityArg(args, 0);
  // The client time is moved to the engine clock before the call, so the flash is timed at the
  // present moment.
  ClientEngine().client_time = static_cast<float>(Engine().clock.Now());
  // Arguments 1 to 3 become the position, which is passed by value as one record.
  const vec3_record_t pos = {static_cast<float>(args.Float(1)), static_cast<float>(args.Float(2)),
                             static_cast<float>(args.Float(3))};
  flash(&entity, pos, static_cast<int>(args.Integer(4)));
}
const VerbRegistrar kMuzzleFlash("muzzleflash", "muzzleflash ENTITY X Y Z TYPE", MuzzleFlash);

void StudioEvent(Run &run, const Args &args) {
  args.ExpectCount(3);
  ClientLibrary &client = LoadedClient();
  if (client.funcs.pStudioEvent == nullptr) throw BadInput{"the client has no studio event entry"};
  mstudioevent_t event{};
  // Argument 1 is the event number, argument 0 the entity, and argument 2 the options text.
  event.event = static_cast<int32_t>(args.Integer(1));
  // The options field of a model file: 64 bytes, not always terminated.
  const std::string options = args.Text(2);
  // Options longer than the field are cut without a terminator. Shorter ones are followed by the
  // zeros left by event{}.
  std::memcpy(event.options, options.data(), std::min(options.size(), sizeof(event.options)));
  client.funcs.pStudioEvent(&event, &EntityArg(args, 0));
}
const VerbRegistrar kStudioEvent("studioevent", "studioevent ENTITY|viewmodel EVENT \"OPTIONS\"", StudioEvent);

// RunEntitySteps clears the draws, added entities and notify lines at each step. It never clears
// the sounds, so those build up across frames.
const std::vector<std::string> &TempEntDraws() { return EffectsEngine().tempent_draws; }
const std::vector<std::string> &TempEntSounds() { return EffectsEngine().tempent_sounds; }
const std::vector<std::string> &EntitiesAdded() { return EffectsEngine().entities_added; }
const std::vector<std::string> &Notify() { return EffectsEngine().notify; }

// Each registrar pairs a record name with the label of one of its lines and the function that
// lists them.
const RecordRegistrar kTempEntDraws("tempent-draws", "tempent-draw", TempEntDraws);
const RecordRegistrar kTempEntSounds("tempent-sounds", "tempent-sound", TempEntSounds);
const RecordRegistrar kEntitiesAdded("added-entities", "added-entity", EntitiesAdded);
const RecordRegistrar kNotify("notify", "notify", Notify);

}  // namespace

}  // namespace host::scenario
