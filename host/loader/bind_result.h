// What binding a library came to, for every kind of library the engine loads: bound, with
// the answers of the library's entry points in the order they were asked ("GetRefAPI(20)"
// 20, "R_Init" 1), or why not.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/loader/library.h"

namespace host {

struct BindResult {
  enum class Status { Bound, NotFound, NoExport, Refused };
  Status status = Status::Bound;
  std::string error;
  std::vector<std::pair<std::string, int>> answers;

  static BindResult Failed(Status status, std::string error) { return BindResult{status, std::move(error), {}}; }
  bool Bound() const { return status == Status::Bound; }
  // The answer of an entry point, or `otherwise` when it was not asked.
  int Answer(std::string_view step, int otherwise = 0) const {
    for (const auto &[name, value] : answers) {
      if (name == step) return value;
    }
    return otherwise;
  }
  // Records an answer and passes it on.
  int Note(std::string step, int value) {
    answers.emplace_back(std::move(step), value);
    return value;
  }
};

// Opens "<name>.so" from the deliverables folder and binds it with bind(Library).
template <typename Bind>
BindResult OpenAndBind(const std::string &name, Bind &&bind) {
  Library library;
  std::string error;
  if (!library.Open(name, &error)) return BindResult::Failed(BindResult::Status::NotFound, error);
  return bind(std::move(library));
}

}  // namespace host
