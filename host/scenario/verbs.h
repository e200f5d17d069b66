// The scenario verbs. Each engine area registers its own verbs from its own file with a
// static VerbRegistrar, so a new area adds a file instead of editing a central list.
//
// A verb is named by one word ("load", "call") or by two ("print console", "expect call");
// for a line the runner takes the two-word name when its first two words form one, else
// the one-word name. The verb's arguments are the words after its name.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/loader/bind_result.h"
#include "host/scenario/lexer.h"

namespace host::scenario {

// A line that cannot be run: unknown verb, wrong arguments, missing library (exit 2).
struct BadInput {
  std::string reason;
};
// A failed expectation or a strict-mode violation (exit 1).
struct Failure {
  std::string reason;
};

// What a verb sees of the run.
class Run {
 public:
  Run(std::ostream &out, std::string scenario_path);

  std::ostream &Out() { return out_; }
  // One transcript line belonging to the current command.
  void Say(std::string_view text);
  // The folder of the scenario file, where relative paths in it start.
  const std::string &Folder() const { return folder_; }
  // Where a file the scenario writes (a screenshot) goes: an absolute name as it is, a
  // relative one in the folder named by QORV_OUTPUT_DIR, else beside the scenario file.
  std::string OutputPath(const std::string &name) const;
  const std::string &Path() const { return path_; }

 private:
  std::ostream &out_;
  std::string path_;
  std::string folder_;
};

// The arguments of one verb, with checked conversions that throw BadInput.
class Args {
 public:
  Args(const Line &line, size_t first, std::string usage = {}) : line_(line), first_(first), usage_(std::move(usage)) {}

  size_t Size() const { return line_.tokens.size() - first_; }
  const Token &At(size_t i) const { return line_.tokens[first_ + i]; }
  const Line &Source() const { return line_; }

  // Bad input that quotes the verb's usage.
  [[noreturn]] void BadUsage() const;
  void ExpectCount(size_t count) const;
  void ExpectAtLeast(size_t count) const;
  void ExpectBetween(size_t least, size_t most) const;
  // A word or a quoted string.
  std::string Text(size_t i) const;
  std::string Word(size_t i) const;
  long long Integer(size_t i) const;
  double Float(size_t i) const;
  // A number list [x y z], or one number word as a list of one.
  std::vector<double> Floats(size_t i) const;
  // An optional last argument: the tolerance of a comparison, 0 when not given.
  double Tolerance(size_t i) const;

 private:
  const Line &line_;
  size_t first_;
  std::string usage_;
};

// A failure unless actual lies within tolerance of expected: "expected WHAT E, it is A".
void ExpectNear(const std::string &what, double actual, double expected, double tolerance);

// The answer the last `call` printed (without "= "), empty for a slot without one.
void RememberCallAnswer(std::string answer);
const std::string &LastCallAnswer();

using VerbFunction = std::function<void(Run &run, const Args &args)>;

struct Verb {
  std::string name;
  std::string usage;
  VerbFunction function;
};

// Registering a name twice is a programming error and stops the program at start-up.
void RegisterVerb(const char *name, const char *usage, VerbFunction function);

// The verb for a line, and the index of its first argument; null when none matches.
const Verb *FindVerb(const Line &line, size_t *first_argument);
std::vector<Verb> AllVerbs();

// Libraries that "load NAME" knows, each bound by the area that owns its kind
// (renderers, the client, the menu).
using LoadFunction = void (*)(Run &run, const std::string &library);
void RegisterLoader(const char *library, LoadFunction function);
LoadFunction FindLoader(const std::string &library);
std::vector<std::string> LoaderNames();

struct LoaderRegistrar {
  LoaderRegistrar(const char *library, LoadFunction function) { RegisterLoader(library, function); }
};

// Says what a bound library answered ("R_Init = 1"), each on its own line. A library that
// cannot be found or lacks its entry points is bad input; one that refuses binding is a
// failure.
void SayBound(Run &run, const std::string &library, const BindResult &result);

// Tables whose slots "call NAME ARGS..." reaches, each registered by the area that binds
// it. A table answers false when NAME is not one of its slots; the slot's arguments start
// at position 1 of args.
using CallFunction = bool (*)(Run &run, const std::string &slot, const Args &args);
void RegisterCallTable(const char *table, CallFunction function);
std::vector<std::pair<std::string, CallFunction>> CallTables();

struct CallTableRegistrar {
  CallTableRegistrar(const char *table, CallFunction function) { RegisterCallTable(table, function); }
};

struct VerbRegistrar {
  VerbRegistrar(const char *name, const char *usage, VerbFunction function) {
    RegisterVerb(name, usage, std::move(function));
  }
};

// An older spelling a landed scenario still uses, run as the verb of the newer name.
struct VerbAlias {
  VerbAlias(const char *old_name, const char *usage, const char *name);
};

// A record an area keeps of what a library sent, in order (draws, commands, sounds).
// "print PLURAL" prints every entry as "SINGULAR: entry" and leaves the record as it is;
// "expect SINGULAR "TEXT"" wants an entry equal to TEXT.
using RecordEntries = const std::vector<std::string> &(*)();
struct RecordRegistrar {
  RecordRegistrar(const char *plural, const char *singular, RecordEntries entries);
};

}  // namespace host::scenario
