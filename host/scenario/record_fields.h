// The fields of an engine record by name, for verbs that set and check records the way a
// scenario writes them: "client.health", "playerstate.origin", "weapondata.29.m_iClip".
// A field holds one number or several (a vector, an array); several are written as a
// list [x y z]. Integers are range-checked for the field's type; floats take nan and inf.
// A field of characters holds a text instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace host::scenario {

struct RecordField {
  enum class Kind { Int32, UInt32, Int16, UInt8, Float, Text };

  std::string name;
  Kind kind = Kind::Int32;
  size_t offset = 0;
  size_t count = 1;  // numbers in the field

  // The field of a member of type T at an offset: its kind and count from the type.
  template <typename T>
  static RecordField Of(const char *name, size_t offset) {
    using Element = std::remove_all_extents_t<T>;
    RecordField field{name, KindOf<Element>(), offset, sizeof(T) / sizeof(Element)};
    return field;
  }

  std::vector<double> Get(const void *record) const;
  // Values that do not fit the field's type are bad input.
  void Set(void *record, const std::vector<double> &values) const;
  // One number as it is, several as a list "[a b c]", a text in quotes.
  std::string Format(const void *record) const;

  // A field of characters: a text of at most count - 1 characters and its terminator, or
  // one letter when the field is a single character. A text that does not fit is bad input.
  std::string Text(const void *record) const;
  void SetText(void *record, const std::string &text) const;

 private:
  template <typename E>
  static constexpr Kind KindOf() {
    if constexpr (std::is_same_v<E, float>) return Kind::Float;
    if constexpr (std::is_same_v<E, int16_t>) return Kind::Int16;
    if constexpr (std::is_same_v<E, uint8_t>) return Kind::UInt8;
    if constexpr (std::is_same_v<E, char>) return Kind::Text;
    if constexpr (std::is_same_v<E, uint32_t>) return Kind::UInt32;
    static_assert(std::is_same_v<E, float> || std::is_same_v<E, int16_t> || std::is_same_v<E, uint8_t> ||
                      std::is_same_v<E, int32_t> || std::is_same_v<E, uint32_t> || std::is_same_v<E, char>,
                  "a record field is made of int32, uint32, int16, uint8, float or characters");
    return Kind::Int32;
  }
};

// The field `member` of record type R.
#define QORV_RECORD_FIELD(R, member) \
  ::host::scenario::RecordField::Of<decltype(R::member)>(#member, offsetof(R, member))

class RecordFields {
 public:
  RecordFields() = default;
  RecordFields(std::initializer_list<RecordField> fields) : fields_(fields) {}

  // Every field of `inner` as "PREFIX" + its name, inside this record at `offset`.
  void Nest(const std::string &prefix, size_t offset, const RecordFields &inner);
  const RecordField *Find(std::string_view name) const;
  const std::vector<RecordField> &All() const { return fields_; }
  // The names, for a message about a name that is not there.
  std::string Names(size_t most = 12) const;

 private:
  std::vector<RecordField> fields_;
};

}  // namespace host::scenario
