// Calling a library's table slot from a scenario line: the arguments are converted from
// the line's words by the slot's own parameter types, the answer and the output
// arguments are printed by their types. Any table can use it: the client's and the
// menu's verbs call their slots the same way.
//
// Arguments by parameter type:
//   integers and enumerations   an integer word (range-checked)
//   float, double               a number word
//   const char *                a quoted string, or null
//   pointer to numbers          a list [1 2 3], or null; a list given to a non-const
//                               pointer is printed after the call ("arg N = [...]")
//   pointer to a record         null, or zero for a zero-filled record
//   other pointers              null
// Answers: numbers as numbers, texts quoted, pointers as null or non-null, colorVec as
// {r g b a}, other records as their bytes in hexadecimal.
#pragma once

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/basetypes.h"
#include "host/core/recording_stub.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace slot_call {

// Lists are padded so that a slot reading or writing a whole vector or matrix through a
// short list stays inside the buffer.
constexpr size_t kMinListElements = 64;

// Arguments count from 1, as the scenario writer counts them after the slot name.
inline std::string Ordinal(size_t index, const char *slot) {
  return "argument " + std::to_string(index + 1) + " of " + slot;
}

inline bool IsWord(const Token &token, const char *word) {
  return token.kind == Token::Kind::Word && token.text == word;
}

inline std::string FormatNumber(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%g", value);
  return buffer;
}

template <typename T>
T ConvertNumber(const std::string &word, size_t index, const char *slot) {
  if constexpr (std::is_floating_point_v<T>) {
    if (auto value = ParseFloat(word)) return static_cast<T>(*value);
    throw BadInput{Ordinal(index, slot) + " must be a number, not \"" + word + "\""};
  } else {
    using U = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::common_type<T>>;
    using Int = typename U::type;
    auto value = ParseInteger(word);
    if (!value) throw BadInput{Ordinal(index, slot) + " must be an integer, not \"" + word + "\""};
    const bool fits = std::is_signed_v<Int>
                          ? *value >= static_cast<long long>(std::numeric_limits<Int>::min()) &&
                                *value <= static_cast<long long>(std::numeric_limits<Int>::max())
                          : *value >= 0 && static_cast<unsigned long long>(*value) <=
                                               static_cast<unsigned long long>(std::numeric_limits<Int>::max());
    if (!fits) throw BadInput{Ordinal(index, slot) + ": " + word + " is out of range"};
    return static_cast<T>(static_cast<Int>(*value));
  }
}

template <typename T>
constexpr bool kIsNumber = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <typename T, typename = void>
struct Arg {
  Arg(const Token &token, size_t i, const char *slot) {
    throw BadInput{Ordinal(i, slot) + " has a type that scenarios cannot give"};
  }
  T Get() { return T{}; }
  void Report(Run &, size_t) {}
};

template <typename T>
struct Arg<T, std::enable_if_t<kIsNumber<T>>> {
  Arg(const Token &token, size_t i, const char *slot) {
    if (token.kind != Token::Kind::Word) {
      throw BadInput{Ordinal(i, slot) + (std::is_floating_point_v<T> ? " must be a number" : " must be an integer")};
    }
    value = ConvertNumber<T>(token.text, i, slot);
  }
  T Get() { return value; }
  void Report(Run &, size_t) {}
  T value{};
};

template <>
struct Arg<const char *> {
  Arg(const Token &token, size_t i, const char *slot) {
    if (IsWord(token, "null")) return;
    if (token.kind != Token::Kind::String) throw BadInput{Ordinal(i, slot) + " must be a quoted string or null"};
    text = token.text;
    is_null = false;
  }
  const char *Get() { return is_null ? nullptr : text.c_str(); }
  void Report(Run &, size_t) {}
  std::string text;
  bool is_null = true;
};

// Pointers to numbers (vectors, colours, sizes): lists.
template <typename P>
struct Arg<P *, std::enable_if_t<kIsNumber<std::remove_const_t<P>> && !std::is_same_v<std::remove_const_t<P>, char>>> {
  using Element = std::remove_const_t<P>;
  Arg(const Token &token, size_t i, const char *slot) {
    if (IsWord(token, "null")) return;
    if (token.kind != Token::Kind::List) throw BadInput{Ordinal(i, slot) + " must be a list [ ... ] or null"};
    given = token.items.size();
    values.assign(std::max(given, kMinListElements), Element{});
    for (size_t k = 0; k < given; ++k) values[k] = ConvertNumber<Element>(token.items[k], i, slot);
    is_null = false;
  }
  P *Get() { return is_null ? nullptr : values.data(); }
  void Report(Run &run, size_t position) {
    if constexpr (!std::is_const_v<P>) {
      if (is_null) return;
      std::string line = "arg " + std::to_string(position) + " = [";
      for (size_t k = 0; k < given; ++k) {
        if (k != 0) line += " ";
        if constexpr (std::is_floating_point_v<Element>) {
          line += FormatNumber(values[k]);
        } else {
          line += std::to_string(static_cast<long long>(values[k]));
        }
      }
      run.Say(line + "]");
    }
  }
  std::vector<Element> values;
  size_t given = 0;
  bool is_null = true;
};

// Any other pointer: null, or a zero-filled record when the record is declared in full.
template <typename P>
struct Arg<P *, std::enable_if_t<!(kIsNumber<std::remove_const_t<P>>)>> {
  Arg(const Token &token, size_t i, const char *slot) {
    if (IsWord(token, "null")) return;
    if constexpr (!std::is_void_v<P> && !std::is_function_v<P> && IsComplete<P>::value) {
      if (IsWord(token, "zero")) {
        storage.assign(sizeof(P) + alignof(std::max_align_t), 0);
        return;
      }
      throw BadInput{Ordinal(i, slot) + " must be null or zero"};
    }
    throw BadInput{Ordinal(i, slot) + " must be null"};
  }
  P *Get() {
    if (storage.empty()) return nullptr;
    void *raw = storage.data();
    size_t space = storage.size();
    return static_cast<P *>(std::align(alignof(std::max_align_t), 1, raw, space));
  }
  void Report(Run &, size_t) {}
  std::vector<unsigned char> storage;
};

// char * that is not const: only null.
template <>
struct Arg<char *> {
  Arg(const Token &token, size_t i, const char *slot) {
    if (!IsWord(token, "null")) throw BadInput{Ordinal(i, slot) + " must be null"};
  }
  char *Get() { return nullptr; }
  void Report(Run &, size_t) {}
};

template <typename R>
std::string FormatAnswer(const R &value) {
  if constexpr (std::is_same_v<R, const char *> || std::is_same_v<R, char *>) {
    return value == nullptr ? "null" : "\"" + std::string(value) + "\"";
  } else if constexpr (std::is_pointer_v<R>) {
    return value == nullptr ? "null" : "non-null";
  } else if constexpr (std::is_floating_point_v<R>) {
    return FormatNumber(value);
  } else if constexpr (std::is_enum_v<R>) {
    return std::to_string(static_cast<long long>(value));
  } else if constexpr (std::is_integral_v<R>) {
    if constexpr (std::is_signed_v<R>) {
      return std::to_string(static_cast<long long>(value));
    } else {
      return std::to_string(static_cast<unsigned long long>(value));
    }
  } else if constexpr (std::is_same_v<R, colorVec>) {
    return "{" + std::to_string(value.r) + " " + std::to_string(value.g) + " " + std::to_string(value.b) + " " +
           std::to_string(value.a) + "}";
  } else {
    unsigned char bytes[sizeof(R)];
    std::memcpy(bytes, &value, sizeof(R));
    std::string out = "{";
    char hex[4];
    for (size_t k = 0; k < sizeof(R); ++k) {
      std::snprintf(hex, sizeof(hex), k == 0 ? "%02x" : " %02x", bytes[k]);
      out += hex;
    }
    return out + "}";
  }
}

template <typename Fn>
struct Invoke {
  static void Call(Fn, const char *slot, Run &, const Args &, size_t) {
    throw BadInput{std::string(slot) + " cannot be called from a scenario"};
  }
};

template <typename R, typename... A>
struct Invoke<R (*)(A...)> {
  using Fn = R (*)(A...);
  static void Call(Fn fn, const char *slot, Run &run, const Args &args, size_t first) {
    const size_t given = args.Size() - first;
    if (given != sizeof...(A)) {
      throw BadInput{std::string(slot) + " takes " + std::to_string(sizeof...(A)) + " argument" +
                     (sizeof...(A) == 1 ? "" : "s") + ", not " + std::to_string(given)};
    }
    CallWith(fn, run, args, first, slot, std::index_sequence_for<A...>{});
  }

  template <size_t... I>
  static void CallWith(Fn fn, Run &run, const Args &args, size_t first, const char *slot, std::index_sequence<I...>) {
    (void)args, (void)first, (void)slot;  // unused by slots without parameters
    // Braced initialisation converts left to right, so the first bad argument is named.
    std::tuple<Arg<A>...> holders{Arg<A>(args.At(first + I), I, slot)...};
    if constexpr (std::is_void_v<R>) {
      fn(std::get<I>(holders).Get()...);
      RememberCallAnswer("");
    } else {
      const R answer = fn(std::get<I>(holders).Get()...);
      RememberCallAnswer(FormatAnswer(answer));
      run.Say("= " + FormatAnswer(answer));
    }
    (std::get<I>(holders).Report(run, I + 1), ...);
  }
};

}  // namespace slot_call

// Calls fn with the arguments from position `first` of args.
template <typename Fn>
void CallSlot(Fn fn, const char *slot, Run &run, const Args &args, size_t first) {
  slot_call::Invoke<Fn>::Call(fn, slot, run, args, first);
}

// Calls the function slot at `slot` of a table with the line's arguments after the slot
// name; an empty slot is a Failure naming `owner`.
template <typename Kit>
void CallKitSlot(const typename Kit::Table &table, size_t slot, const std::string &owner, Run &run, const Args &args) {
  Kit::VisitFunction(table, slot, [&](auto function, const char *name) {
    if (function == nullptr) throw Failure{owner + " left slot " + name + " empty"};
    CallSlot(function, name, run, args, 1);
  });
}

}  // namespace host::scenario
