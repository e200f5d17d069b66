/*
 * Holds the scenario verb registry and the shared tools verbs use: the run's transcript and output
 * paths, checked argument conversions, near-comparison of numbers, library loaders and call
 * tables. Verbs, loaders and call tables are stored in function-local statics that static
 * registrar objects fill before any scenario runs; FindVerb, FindLoader and CallTables read them
 * while lines run. VerbAlias and RecordRegistrar are built on RegisterVerb. The last call answer
 * is one file-level string that every `call` overwrites and "expect result" reads.
 */
#include "host/scenario/verbs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace host::scenario {

namespace {

// Constructed on first use, so the map exists when a static registrar in another file registers
// into it, whatever order static objects across files are initialised in.
std::map<std::string, Verb> &Registry() {
  static std::map<std::string, Verb> verbs;
  return verbs;
}

// Same first-use pattern as Registry; being a std::map, LoaderNames comes out sorted by name.
std::map<std::string, LoadFunction> &Loaders() {
  static std::map<std::string, LoadFunction> loaders;
  return loaders;
}

// Names a token for an error message: a word by its quoted text, a string or list only by its
// kind.
std::string Describe(const Token &token) {
  switch (token.kind) {
    case Token::Kind::String: return "a string";
    case Token::Kind::List: return "a list";
    case Token::Kind::Word: break;
  }
  return "\"" + token.text + "\"";
}

}  // namespace

Run::Run(std::ostream &out, std::string scenario_path) : out_(out), path_(std::move(scenario_path)) {
  const size_t slash = path_.rfind('/');
  // "a/b/s.txt" gives "a/b"; "/s.txt" has its slash at 0 and gives "/" instead of an empty folder;
  // "s.txt" has no slash and gives ".".
  folder_ = slash == std::string::npos ? "." : path_.substr(0, slash == 0 ? 1 : slash);
}

// An absolute name skips both folders; an empty QORV_OUTPUT_DIR counts as unset. With no variable,
// "shot.png" from "tests/s.txt" becomes "tests/shot.png".
std::string Run::OutputPath(const std::string &name) const {
  if (!name.empty() && name[0] == '/') return name;
  const char *out = std::getenv("QORV_OUTPUT_DIR");
  return std::string(out != nullptr && out[0] != '\0' ? out : folder_) + "/" + name;
}

// The two-space indent sets a command's output apart from its echoed "> line".
void Run::Say(std::string_view text) { out_ << "  " << text << "\n"; }

void Args::BadUsage() const { throw BadInput{"usage: " + usage_}; }

void Args::ExpectCount(size_t count) const {
  if (Size() != count) BadUsage();
}

void Args::ExpectAtLeast(size_t count) const {
  if (Size() < count) BadUsage();
}

void Args::ExpectBetween(size_t least, size_t most) const {
  if (Size() < least || Size() > most) BadUsage();
}

// Words and quoted strings both pass; only a list is refused. Messages count arguments from 1.
std::string Args::Text(size_t i) const {
  const Token &token = At(i);
  if (token.kind == Token::Kind::List) throw BadInput{"argument " + std::to_string(i + 1) + " is a list, not a text"};
  return token.text;
}

std::string Args::Word(size_t i) const {
  const Token &token = At(i);
  if (token.kind != Token::Kind::Word)
    throw BadInput{"argument " + std::to_string(i + 1) + " must be a word, not " + Describe(token)};
  return token.text;
}

// Only a word is parsed, so a quoted "5" is refused as a string.
long long Args::Integer(size_t i) const {
  const Token &token = At(i);
  if (token.kind == Token::Kind::Word) {
    if (auto value = ParseInteger(token.text)) return *value;
  }
  throw BadInput{"argument " + std::to_string(i + 1) + " must be an integer, not " + Describe(token)};
}

double Args::Float(size_t i) const {
  const Token &token = At(i);
  if (token.kind == Token::Kind::Word) {
    if (auto value = ParseFloat(token.text)) return *value;
  }
  throw BadInput{"argument " + std::to_string(i + 1) + " must be a number, not " + Describe(token)};
}

std::vector<double> Args::Floats(size_t i) const {
  const Token &token = At(i);
  // A single word becomes a list of one through Float, which also refuses a quoted string; "[]"
  // gives an empty vector.
  if (token.kind != Token::Kind::List) return {Float(i)};
  std::vector<double> values;
  for (const std::string &item : token.items) {
    auto value = ParseFloat(item);
    if (!value) throw BadInput{"argument " + std::to_string(i + 1) + " must hold numbers, not \"" + item + "\""};
    values.push_back(*value);
  }
  return values;
}

double Args::Tolerance(size_t i) const {
  if (Size() <= i) return 0.0;
  const double tolerance = Float(i);
  // Written as a negated test so that nan, which fails every comparison, is refused along with
  // negative numbers.
  if (!(tolerance >= 0)) throw BadInput{"a tolerance is not negative"};
  return tolerance;
}

namespace {
// Shared by every call table; a slot that throws before running leaves the previous answer in
// place.
std::string g_last_call_answer;
}  // namespace

void RememberCallAnswer(std::string answer) { g_last_call_answer = std::move(answer); }
const std::string &LastCallAnswer() { return g_last_call_answer; }

void ExpectNear(const std::string &what, double actual, double expected, double tolerance) {
  char buffer[96];
  std::snprintf(buffer, sizeof(buffer), "%g, it is %g", expected, actual);
  // Equal values pass whatever the tolerance, so an expected nan or infinity matches itself.
  if (actual == expected || (std::isnan(actual) && std::isnan(expected))) return;
  // The negated test also fails a nan difference. Expected 1, actual 1.05: tolerance 0.1 passes,
  // 0.01 fails with "expected WHAT 1, it is 1.05".
  if (!(std::fabs(actual - expected) <= tolerance)) throw Failure{"expected " + what + " " + buffer};
}

void RegisterVerb(const char *name, const char *usage, VerbFunction function) {
  auto &verbs = Registry();
  // Registration runs from static objects, so a duplicate name stops the program before any
  // scenario line.
  if (verbs.count(name) != 0) {
    std::fprintf(stderr, "qorv-host: scenario verb \"%s\" registered twice\n", name);
    std::abort();
  }
  verbs[name] = Verb{name, usage, std::move(function)};
}

VerbAlias::VerbAlias(const char *old_name, const char *usage, const char *name) {
  // Looked up when it runs: the newer verb may register after the alias.
  RegisterVerb(old_name, usage,
               [target = std::string(name)](Run &run, const Args &args) { Registry().at(target).function(run, args); });
}

// One record gives two verbs; entries is called each time a verb runs, so both see the record as
// it is then.
RecordRegistrar::RecordRegistrar(const char *plural, const char *singular, RecordEntries entries) {
  const std::string print = std::string("print ") + plural, expect = std::string("expect ") + singular;
  RegisterVerb(print.c_str(), print.c_str(), [singular = std::string(singular), entries](Run &run, const Args &args) {
    args.ExpectCount(0);
    for (const std::string &entry : entries()) run.Say(singular + ": " + entry);
  });
  RegisterVerb(expect.c_str(), (expect + " \"TEXT\"").c_str(),
               [singular = std::string(singular), entries](Run &, const Args &args) {
                 args.ExpectCount(1);
                 const std::string text = args.Text(0);
                 const std::vector<std::string> &recorded = entries();
                 if (std::find(recorded.begin(), recorded.end(), text) != recorded.end()) return;
                 std::string seen;
                 for (const std::string &entry : recorded) seen += (seen.empty() ? "" : ", ") + ("\"" + entry + "\"");
                 // Past eight entries the quoted list is replaced by a count: ten entries read
                 // "there were 10 others".
                 if (recorded.size() > 8) seen = std::to_string(recorded.size()) + " others";
                 throw Failure{"expected the " + singular + " \"" + text + "\", there " +
                               (recorded.empty() ? std::string("was none") : "were " + seen)};
               });
}

const Verb *FindVerb(const Line &line, size_t *first_argument) {
  if (line.tokens.empty() || line.tokens[0].kind != Token::Kind::Word) return nullptr;
  const auto &verbs = Registry();
  // A two-word name wins: "expect call X" finds "expect call" with arguments from 2; if the pair
  // is unregistered, "expect" alone is tried with arguments from 1.
  if (line.tokens.size() >= 2 && line.tokens[1].kind == Token::Kind::Word) {
    auto it = verbs.find(line.tokens[0].text + " " + line.tokens[1].text);
    if (it != verbs.end()) {
      *first_argument = 2;
      return &it->second;
    }
  }
  auto it = verbs.find(line.tokens[0].text);
  // On null, *first_argument is left unchanged.
  if (it == verbs.end()) return nullptr;
  *first_argument = 1;
  return &it->second;
}

void RegisterLoader(const char *library, LoadFunction function) {
  auto &loaders = Loaders();
  if (loaders.count(library) != 0) {
    std::fprintf(stderr, "qorv-host: loader for \"%s\" registered twice\n", library);
    std::abort();
  }
  loaders[library] = function;
}

void SayBound(Run &run, const std::string &library, const BindResult &result) {
  switch (result.status) {
    case BindResult::Status::NotFound:
    // A missing library or entry point is the scenario's mistake; a refusal is reported as a
    // failure prefixed with the library name.
    case BindResult::Status::NoExport: throw BadInput{result.error};
    case BindResult::Status::Refused: throw Failure{library + ": " + result.error};
    case BindResult::Status::Bound: break;
  }
  // Each step the library answered goes on its own line, as "R_Init = 1".
  for (const auto &[step, answer] : result.answers) run.Say(step + " = " + std::to_string(answer));
}

LoadFunction FindLoader(const std::string &library) {
  auto it = Loaders().find(library);
  return it == Loaders().end() ? nullptr : it->second;
}

std::vector<std::string> LoaderNames() {
  std::vector<std::string> out;
  for (const auto &entry : Loaders()) out.push_back(entry.first);
  return out;
}

namespace {

// A vector, not a map: a table name registered twice is kept twice.
std::vector<std::pair<std::string, CallFunction>> &CallTableList() {
  static std::vector<std::pair<std::string, CallFunction>> tables;
  return tables;
}

}  // namespace

void RegisterCallTable(const char *table, CallFunction function) { CallTableList().emplace_back(table, function); }

std::vector<std::pair<std::string, CallFunction>> CallTables() {
  // Sorted on a copy, so Call tries tables in name order however the files were linked.
  auto tables = CallTableList();
  // Registration order depends on link order; the search order must not.
  std::sort(tables.begin(), tables.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  return tables;
}

// Copies out in name order, the map's order.
std::vector<Verb> AllVerbs() {
  std::vector<Verb> out;
  for (const auto &entry : Registry()) out.push_back(entry.second);
  return out;
}

}  // namespace host::scenario
