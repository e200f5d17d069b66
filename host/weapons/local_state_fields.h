// The fields of the engine's predicted local state by name, as the weapons verbs write
// them: "playerstate.origin", "client.health", "weapondata.29.m_iClip".
#pragma once

#include "host/scenario/record_fields.h"

namespace host {

const scenario::RecordFields &LocalStateFields();
// The fields of one weapon record, without a prefix.
const scenario::RecordFields &WeaponDataFields();

}  // namespace host
