// The fields of the engine's entity records by name, for the verbs that write and check
// them: an entity's own ("origin", "player"), its states ("curstate.solid",
// "baseline.origin"), position history ("ph.3.origin"), mouth ("mouth.mouthopen"), latched
// state ("latched.prevangles") and attachments ("attachment.0"). The model, a pointer, is
// reached by path apart from these.
#pragma once

#include "host/scenario/record_fields.h"

namespace host {

// Every field of entity_state_t, without a prefix (the predicted player state uses them too).
const scenario::RecordFields &EntityStateFields();
// Every field of cl_entity_t that holds numbers.
const scenario::RecordFields &EntityFields();

}  // namespace host
