/*
 * Runs a scenario file in two passes. The first pass reads every line and refuses long lines, NUL
 * bytes, lexing errors and unknown verbs before anything runs. The second echoes each line, calls
 * its verb with Args built from the line, then collects the faults and strict-mode violations the
 * engine recorded. The first BadInput, Failure or recorded fault stops the run with kBadInput or
 * kFailed; a run with none returns kPassed.
 */
#include "host/scenario/runner.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "host/core/engine.h"
#include "host/scenario/lexer.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// Scenario files are small hand-written texts; anything far bigger is not one.
constexpr size_t kMaxLineLength = 64 * 1024;

// Collects the rest of each verb name that starts with `first` and a space; e.g. a verb "pmove
// set" gives "set" for "pmove". The space check keeps "pmoves" from matching.
std::string KnownSubverbs(const std::string &first) {
  std::string out;
  for (const Verb &verb : AllVerbs()) {
    if (verb.name.size() > first.size() && verb.name.compare(0, first.size(), first) == 0 &&
        verb.name[first.size()] == ' ') {
      if (!out.empty()) out += ", ";
      out += verb.name.substr(first.size() + 1);
    }
  }
  return out;
}

std::string UnknownVerb(const Line &line) {
  // A line that opens with a string or a list cannot name a verb.
  if (line.tokens[0].kind != Token::Kind::Word) return "a line must start with a verb";
  const std::string &first = line.tokens[0].text;
  const std::string subverbs = KnownSubverbs(first);
  if (!subverbs.empty()) {
    // A known first word with a wrong second word is reported together with the words it takes.
    const std::string what = line.tokens.size() > 1 ? "\"" + line.tokens[1].text + "\"" : "nothing";
    return "\"" + first + "\" takes one of " + subverbs + ", not " + what;
  }
  return "unknown verb \"" + first + "\"";
}

}  // namespace

int RunFile(const std::string &path, std::ostream &out, std::ostream &err) {
  // Binary mode keeps '\r' in the text; Lex takes it as a blank, so CRLF files lex the same.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    err << "qorv-host: cannot open scenario " << path << "\n";
    return kBadInput;
  }

  // Check every line first: a typo at the end must not leave a half-run scenario.
  std::vector<Line> lines;
  std::string text;
  int number = 0;
  while (std::getline(file, text)) {
    ++number;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    // getline has already read the whole line into memory; the limit only refuses it.
    if (text.size() > kMaxLineLength) {
      err << where << "line too long\n";
      return kBadInput;
    }
    // Checked here because Lex would take a NUL as part of a word.
    if (text.find('\0') != std::string::npos) {
      err << where << "malformed line: NUL byte\n";
      return kBadInput;
    }
    std::string reason;
    std::optional<Line> line = Lex(text, &reason);
    if (!line) {
      err << where << "malformed line: " << reason << "\n";
      return kBadInput;
    }
    // Blank and comment-only lines are dropped here and never echoed.
    if (line->tokens.empty()) continue;
    size_t first = 0;
    // Only whether a verb exists matters here; the second pass looks it up again for each line.
    if (FindVerb(*line, &first) == nullptr) {
      err << where << UnknownVerb(*line) << "\n";
      return kBadInput;
    }
    line->file = path;
    line->number = number;
    lines.push_back(std::move(*line));
  }
  // bad() rather than fail(), since getline sets failbit at the normal end of the file.
  if (file.bad()) {
    err << "qorv-host: cannot read scenario " << path << "\n";
    return kBadInput;
  }

  Run run(out, path);
  // Game data of a scenario sits beside it; libraries see nothing outside that folder.
  Engine().files.SetRoot(run.Folder());
  for (const Line &line : lines) {
    const std::string where = path + ":" + std::to_string(line.number) + ": ";
    size_t first = 0;
    const Verb *verb = FindVerb(line, &first);
    // Echoed before the verb runs, so any output follows the line that caused it.
    out << "> " << line.text << "\n";
    try {
      verb->function(run, Args(line, first, verb->usage));
    } catch (const BadInput &bad) {
      // out is flushed before err is written, so the echo and the output come before the message
      // when both streams reach one terminal.
      out.flush();
      err << where << bad.reason << "\n";
      return kBadInput;
    } catch (const Failure &failure) {
      out.flush();
      err << where << failure.reason << "\n";
      return kFailed;
    }
    // What the line made the libraries do wrong: faults, then calls strict mode forbids.
    std::vector<std::string> wrong = Engine().calls.TakeFaults();
    for (const std::string &call : Engine().calls.TakeViolations()) {
      wrong.push_back("strict mode: engine call " + call + " was not allowed");
    }
    if (!wrong.empty()) {
      out.flush();
      // Only the first item is printed in full; e.g. three items print the first and "(and 2
      // more)".
      err << where << wrong.front();
      if (wrong.size() > 1) err << " (and " << wrong.size() - 1 << " more)";
      err << "\n";
      return kFailed;
    }
  }
  out.flush();
  return kPassed;
}

}  // namespace host::scenario
