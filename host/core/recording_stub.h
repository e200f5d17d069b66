// Recording stubs for engine table slots the stand-in engine does not implement: each
// logs its slot name in the call log and answers zero (a zeroed record for a record,
// nothing for void). One template serves every slot signature, variadic ones included.
#pragma once

#include <cstddef>
#include <type_traits>

#include "host/core/engine.h"

namespace host {

template <typename T, typename = void>
struct IsComplete : std::false_type {};
template <typename T>
struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

// Tag names a table: it has `static const char *Name(size_t slot)`.
template <typename Tag, size_t Slot, typename Fn>
struct RecordingStub;

template <typename R>
R ZeroAnswer() {
  if constexpr (std::is_void_v<R>) {
    return;
  } else {
    return R{};
  }
}

template <typename Tag, size_t Slot, typename R, typename... A>
struct RecordingStub<Tag, Slot, R (*)(A...)> {
  static R Call(A...) {
    Engine().calls.Record(Tag::Name(Slot));
    return ZeroAnswer<R>();
  }
};

template <typename Tag, size_t Slot, typename R, typename... A>
struct RecordingStub<Tag, Slot, R (*)(A..., ...)> {
  static R Call(A..., ...) {
    Engine().calls.Record(Tag::Name(Slot));
    return ZeroAnswer<R>();
  }
};

template <typename Fn>
struct ReturnOf;
template <typename R, typename... A>
struct ReturnOf<R (*)(A...)> {
  using type = R;
};
template <typename R, typename... A>
struct ReturnOf<R (*)(A..., ...)> {
  using type = R;
};

// The stub for a slot, or null while the slot returns a record that is only declared so
// far (a later declaration of the record brings the stub in without further changes).
template <typename Tag, size_t Slot, typename Fn>
Fn StubFor() {
  using R = typename ReturnOf<Fn>::type;
  if constexpr (std::is_void_v<R> || IsComplete<R>::value) {
    return &RecordingStub<Tag, Slot, Fn>::Call;
  } else {
    return nullptr;
  }
}

}  // namespace host
