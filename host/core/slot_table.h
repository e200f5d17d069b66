// The slot-table kit: every engine table of the stand-in engine is declared by one X-list
// of its slot names, in slot order (FN for a function slot, DATA for a data slot), and one
// QORV_SLOT_TABLE line. From that list come the position enum, the compile-time check of
// each position against the struct in engine/, the slot names for the call log and the
// "call" verb, the name lookup and a table of recording stubs.
//
// Serving a slot is Serve<&table_t::slot, Function>(table): the installed function
// records the slot's name, then runs Function, so no served function names itself. A
// variadic slot is served by a function that takes a va_list in place of the "...". A
// table serves each slot once: serving a slot that already holds a served function stops
// the stand-in with a line naming it, since the later serving would hide the earlier one.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/core/engine.h"
#include "host/core/recording_stub.h"

// The engine's printf-like slots carry a format attribute that a template argument drops;
// the slot's type is the same without it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-attributes"

namespace host {

// The position of a name in a table's name list, or -1.
int FindSlotName(const char *const *names, size_t count, std::string_view name);

// Stops the stand-in: a table's assembly served the slot twice.
[[noreturn]] void RefuseServedTwice(const char *slot);

// The kit of an engine table; QORV_SLOT_TABLE declares it.
template <typename Table>
struct SlotKitOf;
template <typename Table>
using SlotKit = typename SlotKitOf<Table>::type;

template <typename Member>
struct SlotMember;
template <typename T, typename F>
struct SlotMember<F T::*> {
  using Table = T;
  using Function = F;
};

// The name of the slot a member pointer designates, found at compile time.
template <auto Member>
const char *SlotName() {
  using Kit = SlotKit<typename SlotMember<decltype(Member)>::Table>;
  constexpr size_t kPosition = Kit::template PositionOf<Member>();
  static_assert(kPosition < Kit::kCount, "not a slot of the table's list");
  return Kit::kNames[kPosition];
}

template <auto Member>
void RecordSlot() {
  Engine().calls.Record(SlotName<Member>());
}

// A served function may answer "const char *" where the slot's type says "char *".
template <typename R, typename V>
R AnswerAs(V value) {
  if constexpr (std::is_pointer_v<R> && std::is_pointer_v<V> && !std::is_same_v<R, V>) {
    return const_cast<R>(value);
  } else {
    return value;
  }
}

template <auto Member, auto Function, typename F = typename SlotMember<decltype(Member)>::Function>
struct Served;

template <auto Member, auto Function, typename R, typename... A>
struct Served<Member, Function, R (*)(A...)> {
  static R Call(A... args) {
    RecordSlot<Member>();
    if constexpr (std::is_void_v<R>) {
      Function(args...);
    } else {
      return AnswerAs<R>(Function(args...));
    }
  }
};

template <auto Member, auto Function, typename R, typename A1>
struct Served<Member, Function, R (*)(A1, ...)> {
  static R Call(A1 a1, ...) {
    RecordSlot<Member>();
    va_list args;
    va_start(args, a1);
    if constexpr (std::is_void_v<R>) {
      Function(a1, args);
      va_end(args);
    } else {
      const R answer = AnswerAs<R>(Function(a1, args));
      va_end(args);
      return answer;
    }
  }
};

template <auto Member, auto Function, typename R, typename A1, typename A2>
struct Served<Member, Function, R (*)(A1, A2, ...)> {
  static R Call(A1 a1, A2 a2, ...) {
    RecordSlot<Member>();
    va_list args;
    va_start(args, a2);
    if constexpr (std::is_void_v<R>) {
      Function(a1, a2, args);
      va_end(args);
    } else {
      const R answer = AnswerAs<R>(Function(a1, a2, args));
      va_end(args);
      return answer;
    }
  }
};

// The functions Serve has put into a slot, in any table of its kind.
template <auto Member>
std::vector<typename SlotMember<decltype(Member)>::Function> &ServedInto() {
  static std::vector<typename SlotMember<decltype(Member)>::Function> served;
  return served;
}

// Whether the slot of a table holds a function that Serve put there.
template <auto Member>
bool IsServed(const typename SlotMember<decltype(Member)>::Table &table) {
  const auto &served = ServedInto<Member>();
  return std::find(served.begin(), served.end(), table.*Member) != served.end();
}

template <auto Member, auto Function>
void Serve(typename SlotMember<decltype(Member)>::Table &table) {
  if (IsServed<Member>(table)) RefuseServedTwice(SlotName<Member>());
  auto &served = ServedInto<Member>();
  const auto call = &Served<Member, Function>::Call;
  if (std::find(served.begin(), served.end(), call) == served.end()) served.push_back(call);
  table.*Member = call;
}

}  // namespace host

#define QORV_SLOT_ENUM_(name) name,
#define QORV_SLOT_STRING_(name) #name,
#define QORV_SLOT_SKIP_(name)
#define QORV_SLOT_CHECK_(name) static_assert(offsetof(Table, name) == name * sizeof(void *), #name " is out of place");
#define QORV_SLOT_STUB_(name) table.name = ::host::StubFor<Self, name, decltype(table.name)>();
#define QORV_SLOT_VISIT_(name) \
  case name: visit(table.name, #name); return true;
#define QORV_SLOT_MATCH_(name)                                              \
  if constexpr (std::is_same_v<decltype(Member), decltype(&Table::name)>) { \
    if (Member == &Table::name) return name;                                \
  }

// What every kit holds: the positions, the slot names, the name lookup, a visit of the
// function slot at a position, and the position of a member.
#define QORV_SLOT_KIT_BODY_(KIT, TABLE, SLOTS)                                                  \
  using Table = TABLE;                                                                          \
  using Self = KIT;                                                                             \
  enum Slot : size_t { SLOTS(QORV_SLOT_ENUM_, QORV_SLOT_ENUM_) kCount };                        \
  static constexpr const char *kNames[kCount] = {SLOTS(QORV_SLOT_STRING_, QORV_SLOT_STRING_)};  \
  static const char *Name(size_t slot) { return kNames[slot]; }                                 \
  static int Find(std::string_view name) { return ::host::FindSlotName(kNames, kCount, name); } \
  /* Calls visit(function, name) for the function slot at a position; false for none. */        \
  template <typename Visit>                                                                     \
  static bool VisitFunction(const Table &table, size_t slot, Visit &&visit) {                   \
    switch (slot) {                                                                             \
      SLOTS(QORV_SLOT_VISIT_, QORV_SLOT_SKIP_)                                                  \
      default: return false;                                                                    \
    }                                                                                           \
  }                                                                                             \
  template <auto Member>                                                                        \
  static constexpr size_t PositionOf() {                                                        \
    SLOTS(QORV_SLOT_MATCH_, QORV_SLOT_MATCH_)                                                   \
    return kCount;                                                                              \
  }

#define QORV_SLOT_KIT_OF_(KIT, TABLE) \
  template <>                         \
  struct SlotKitOf<TABLE> {           \
    using type = KIT;                 \
  }

// Declares KIT, the kit of TABLE, from its X-list SLOTS; used inside namespace host. The
// format attributes of the printf-like slots do not survive into template arguments,
// which is all the kit needs of their types; the closing static_assert takes the ";".
#define QORV_SLOT_TABLE(KIT, TABLE, SLOTS)                                                               \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wignored-attributes\"") struct KIT { \
    QORV_SLOT_KIT_BODY_(KIT, TABLE, SLOTS)                                                               \
    /* Every function slot a recording stub, every data slot zero. */                                    \
    static Table Stubbed() {                                                                             \
      Table table{};                                                                                     \
      SLOTS(QORV_SLOT_STUB_, QORV_SLOT_SKIP_)                                                            \
      return table;                                                                                      \
    }                                                                                                    \
    SLOTS(QORV_SLOT_CHECK_, QORV_SLOT_CHECK_)                                                            \
    static_assert(sizeof(Table) == kCount * sizeof(void *), "one name per slot of " #TABLE);             \
  };                                                                                                     \
  QORV_SLOT_KIT_OF_(KIT, TABLE);                                                                         \
  _Pragma("GCC diagnostic pop") static_assert(true, "")

// Declares KIT for the callback slots of RECORD, a record that holds data beside its
// callbacks (the player-move record), which keeps its own layout checks in engine/.
// SLOTS lists the callbacks in record order.
#define QORV_SLOT_RECORD(KIT, RECORD, SLOTS)                                                             \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wignored-attributes\"") struct KIT { \
    QORV_SLOT_KIT_BODY_(KIT, RECORD, SLOTS)                                                              \
    /* Every callback a recording stub; the data stays as it is. */                                      \
    static void StubCallbacks(Table &table) { SLOTS(QORV_SLOT_STUB_, QORV_SLOT_SKIP_) }                  \
  };                                                                                                     \
  QORV_SLOT_KIT_OF_(KIT, RECORD);                                                                        \
  _Pragma("GCC diagnostic pop") static_assert(true, "")

#pragma GCC diagnostic pop
