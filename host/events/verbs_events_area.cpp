// Scenario verbs of the client's events: an event queued for the next frame with its
// fields by name, the temporary-entity pool's capacity, and the records of the effects,
// the hooked scripts and the active temporary entities.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/event_api.h"
#include "host/core/console.h"
#include "host/effects/effects_engine.h"
#include "host/events/event_engine.h"
#include "host/scenario/field_verbs.h"
#include "host/scenario/record_fields.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// The field table is built once, on the first call, and shared by every later event verb.
const RecordFields &EventArgsFields() {
#define F(member) QORV_RECORD_FIELD(event_args_t, member)
  static const RecordFields fields{F(flags),   F(entindex), F(origin),  F(angles),  F(velocity), F(ducking),
                                   F(fparam1), F(fparam2),  F(iparam1), F(iparam2), F(bparam1),  F(bparam2)};
#undef F
  return fields;
}

// Word 0 is the script and the rest are name/value pairs, so the count must be odd; for example,
// "event x iparam1 3" has three words. Unnamed fields stay zero. An unknown name throws with the
// list of valid names. The event goes to `pending`, and DispatchEvents hands it on after the
// library playbacks.
void Event(Run &run, const Args &args) {
  args.ExpectAtLeast(1);
  if (args.Size() % 2 != 1) throw BadInput{"each field of the event has a value"};
  event_args_t event{};
  for (size_t i = 1; i < args.Size(); i += 2) {
    const std::string name = args.Word(i);
    const RecordField *field = EventArgsFields().Find(name);
    if (field == nullptr) throw BadInput{"no event field " + name + " (" + EventArgsFields().Names() + ")"};
    WriteField(*field, &event, args, i + 1);
  }
  EventEngine().pending.emplace_back(args.Text(0), event);
}
const VerbRegistrar kEvent("event", "event SCRIPT [FIELD VALUE]...", Event);

// "refuse on" or "refuse off" sets the effects engine's refusal flag. "refuse" with any other word
// gives a usage error. Otherwise the single integer, from 0 to 4096, resets the pool, dropping
// every active record.
void TempEnts(Run &run, const Args &args) {
  if (args.Size() == 2 && args.Word(0) == "refuse") {
    const std::string word = args.Word(1);
    if (word != "on" && word != "off") args.BadUsage();
    EffectsEngine().refuse_tempents = word == "on";
    return;
  }
  args.ExpectCount(1);
  const long long capacity = args.Integer(0);
  if (capacity < 0 || capacity > 4096) throw BadInput{"the pool holds 0 to 4096 temporary entities"};
  EventEngine().tempents.Reset(static_cast<int>(capacity));
}
const VerbRegistrar kTempEnts("tempents", "tempents CAPACITY | tempents refuse on|off", TempEnts);

const std::vector<std::string> &Effects() { return EventEngine().effects; }

// One static vector is rebuilt on each call, so the returned reference stays valid only until the
// next call.
const std::vector<std::string> &Hooks() {
  static std::vector<std::string> names;
  names.clear();
  for (const auto &hook : EventEngine().hooks) names.push_back(hook.first);
  return names;
}

// Plus zero prints a negative zero as 0.

// The active temporary entities, newest first, then how many are free.
const std::vector<std::string> &TempEntLines() {
  // The list runs newest first because Alloc pushes onto the head; the last line gives the free
  // count, for example "3 free".
  static std::vector<std::string> lines;
  lines.clear();
  TempEntPool &pool = EventEngine().tempents;
  for (const TEMPENTITY *te = *pool.ActiveList(); te != nullptr; te = te->next) {
    const cl_entity_t &e = te->entity;
    lines.push_back(
        Format("%s origin %s velocity %s flags 0x%x die %g rendermode %d renderamt %d color %d %d %d "
               "scale %g",
               e.model != nullptr ? e.model->name : "none", FormatVector(e.origin).c_str(),
               FormatVector(e.baseline.origin).c_str(), static_cast<unsigned>(te->flags), te->die,
               e.curstate.rendermode, e.curstate.renderamt, e.curstate.rendercolor[0], e.curstate.rendercolor[1],
               e.curstate.rendercolor[2], e.curstate.scale));
  }
  lines.push_back(Format("%d free", pool.FreeCount()));
  return lines;
}

const RecordRegistrar kEffects("effects", "effect", Effects);
const RecordRegistrar kHooks("hooks", "hook", Hooks);
const RecordRegistrar kTempEntRecord("tempents", "tempent", TempEntLines);

}  // namespace

}  // namespace host::scenario
