/*
 * Reads and writes named fields of engine records by byte offset into an untyped record pointer. A
 * numeric field converts between its stored element type and doubles, copying through memcpy so
 * that any offset works, and steps through count elements of SizeOf(kind) bytes each. Set
 * range-checks integers through Whole before it stores them; text fields go through Text and
 * SetText instead. RecordFields keeps its fields in order, finds them by exact name, and builds
 * nested records by prefixing names and adding offsets.
 */
#include "host/scenario/record_fields.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "host/core/console.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// Element size in bytes; Int32, UInt32 and Float fall through to 4.
size_t SizeOf(RecordField::Kind kind) {
  switch (kind) {
    case RecordField::Kind::Int16: return 2;
    case RecordField::Kind::UInt8:
    case RecordField::Kind::Text: return 1;
    case RecordField::Kind::Int32:
    case RecordField::Kind::UInt32:
    case RecordField::Kind::Float: break;
  }
  return 4;
}

template <typename T>
T Whole(const std::string &field, double value) {
  // Written as a negated == so that a NaN fails it; e.g. for uint8_t, 255 passes while 255.5, 256
  // and -1 are bad input.
  if (!(value == std::floor(value)) || value < static_cast<double>(std::numeric_limits<T>::min()) ||
      value > static_cast<double>(std::numeric_limits<T>::max())) {
    throw BadInput{field + " takes whole numbers from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                   std::to_string(std::numeric_limits<T>::max()) + ", not " + Format("%g", value)};
  }
  // The check above makes this conversion exact.
  return static_cast<T>(value);
}

template <typename T>
void Store(uint8_t *at, T value) {
  std::memcpy(at, &value, sizeof(value));
}

template <typename T>
double Load(const uint8_t *at) {
  T value;
  std::memcpy(&value, at, sizeof(value));
  return static_cast<double>(value);
}

}  // namespace

// A text field yields no numbers; its contents come from Text.
std::vector<double> RecordField::Get(const void *record) const {
  const uint8_t *at = static_cast<const uint8_t *>(record) + offset;
  std::vector<double> values;
  if (kind == Kind::Text) return values;
  for (size_t i = 0; i < count; ++i, at += SizeOf(kind)) {
    switch (kind) {
      case Kind::Int32: values.push_back(Load<int32_t>(at)); break;
      case Kind::UInt32: values.push_back(Load<uint32_t>(at)); break;
      case Kind::Int16: values.push_back(Load<int16_t>(at)); break;
      case Kind::UInt8: values.push_back(Load<uint8_t>(at)); break;
      case Kind::Float: values.push_back(Load<float>(at)); break;
      case Kind::Text: break;
    }
  }
  return values;
}

void RecordField::Set(void *record, const std::vector<double> &values) const {
  if (kind == Kind::Text) throw BadInput{name + " holds a text"};
  // The length of the whole list is checked before anything is stored, but a value out of range
  // partway through leaves the earlier elements already written.
  if (values.size() != count) {
    throw BadInput{name + " holds " + std::to_string(count) + (count == 1 ? " number" : " numbers, as a list [...]")};
  }
  uint8_t *at = static_cast<uint8_t *>(record) + offset;
  for (size_t i = 0; i < count; ++i, at += SizeOf(kind)) {
    switch (kind) {
      case Kind::Int32: Store(at, Whole<int32_t>(name, values[i])); break;
      case Kind::UInt32: Store(at, Whole<uint32_t>(name, values[i])); break;
      case Kind::Int16: Store(at, Whole<int16_t>(name, values[i])); break;
      case Kind::UInt8: Store(at, Whole<uint8_t>(name, values[i])); break;
      // Floats get no range check, so nan and inf are stored as given.
      case Kind::Float: Store(at, static_cast<float>(values[i])); break;
      case Kind::Text: break;
    }
  }
}

std::string RecordField::Format(const void *record) const {
  // A single-character field prints bare; a longer text prints in quotes.
  if (kind == Kind::Text) return count == 1 ? Text(record) : "\"" + Text(record) + "\"";
  std::string out;
  for (double value : Get(record)) out += (out.empty() ? "" : " ") + host::Format("%g", value);
  return count == 1 ? out : "[" + out + "]";
}

std::string RecordField::Text(const void *record) const {
  const char *at = static_cast<const char *>(record) + offset;
  // strnlen stops at count, so a field with no terminator still reads back as count characters.
  return std::string(at, strnlen(at, count));
}

void RecordField::SetText(void *record, const std::string &text) const {
  if (kind != Kind::Text) throw BadInput{name + " holds numbers"};
  char *at = static_cast<char *>(record) + offset;
  if (count == 1) {
    // A one-character field holds exactly one letter and no terminator.
    if (text.size() != 1) throw BadInput{name + " is one letter"};
    at[0] = text[0];
    return;
  }
  // count - 1 leaves room for the terminator, so a char[16] field takes up to 15 characters; an
  // embedded NUL is refused because the text would read back shorter.
  if (text.size() >= count || text.find('\0') != std::string::npos) {
    throw BadInput{name + " holds at most " + std::to_string(count - 1) + " characters"};
  }
  // The whole field is zeroed first, so nothing of a longer old text is left after the new one.
  std::memset(at, 0, count);
  std::memcpy(at, text.data(), text.size());
}

void RecordFields::Nest(const std::string &prefix, size_t offset, const RecordFields &inner) {
  // Each field is copied by value, so inner is unchanged; e.g. prefix "client." and offset 8 turn
  // "health" at 4 into "client.health" at 12.
  for (RecordField field : inner.fields_) {
    field.name = prefix + field.name;
    field.offset += offset;
    fields_.push_back(std::move(field));
  }
}

const RecordField *RecordFields::Find(std::string_view name) const {
  for (const RecordField &field : fields_) {
    // A linear scan; when two fields share a name, the one added first wins.
    if (field.name == name) return &field;
  }
  return nullptr;
}

std::string RecordFields::Names(size_t most) const {
  std::string out;
  for (size_t i = 0; i < fields_.size() && i < most; ++i) out += (i ? ", " : "") + fields_[i].name;
  // e.g. 14 fields with most 12 list twelve names followed by ", ...".
  if (fields_.size() > most) out += ", ...";
  return out;
}

}  // namespace host::scenario
