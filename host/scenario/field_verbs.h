// Writing and checking one field of an engine record from a scenario line, the same for
// every verb that reaches a record by field name ("pmove set", "entity", "view set" and
// their "expect" forms).
#pragma once

#include <cstddef>
#include <string>

#include "host/scenario/record_fields.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

// The value at argument i into the field: a number, a list [x y z], or a text.
void WriteField(const RecordField &field, void *record, const Args &args, size_t i);

// A failure unless the field holds the value at argument i, within the tolerance at
// argument i + 1 when there is one (numbers only); `what` names the field in the message.
void ExpectField(const std::string &what, const RecordField &field, const void *record, const Args &args, size_t i);

}  // namespace host::scenario
