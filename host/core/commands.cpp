#include "host/core/commands.h"

#include "host/core/console.h"

namespace host {

namespace {

// Commands that queue themselves forever must not hang the host.
constexpr int kMaxBufferCommands = 4096;
constexpr int kMaxDepth = 32;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

bool Commands::Add(const char *name, Function function, const char *description) {
  if (name == nullptr || *name == '\0' || function == nullptr) return false;
  if (commands_.count(name) != 0) {
    console_.Printf("Cmd_AddCommand: %s already defined\n", name);
    return false;
  }
  commands_[name] = function;
  return true;
}

void Commands::Remove(const char *name) {
  if (name != nullptr) commands_.erase(name);
}

bool Commands::Exists(std::string_view name) const { return commands_.count(std::string(name)) != 0; }

const char *Commands::Argv(int index) const {
  if (index < 0 || index >= Argc()) return "";
  return argv_[static_cast<size_t>(index)].c_str();
}

std::vector<std::string> Commands::SplitCommands(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == ';' || c == '\n')) {
      out.push_back(current);
      current.clear();
      continue;
    }
    current.push_back(c);
  }
  out.push_back(current);
  return out;
}

std::vector<std::string> Commands::Tokenize(std::string_view line, std::string *rest_after_first) {
  std::vector<std::string> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    if (words.size() == 1 && rest_after_first != nullptr) {
      std::string_view rest = line.substr(i);
      while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
      *rest_after_first = std::string(rest);
    }
    std::string word;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') word.push_back(line[i++]);
      if (i < line.size()) ++i;  // closing quote; an unclosed one runs to the end
    } else {
      while (i < line.size() && !IsBlank(line[i]) && line[i] != '"') word.push_back(line[i++]);
    }
    words.push_back(std::move(word));
  }
  return words;
}

void Commands::Dispatch(std::string_view line) {
  std::string rest;
  std::vector<std::string> words = Tokenize(line, &rest);
  if (words.empty()) return;
  if (depth_ >= kMaxDepth) {
    console_.Printf("Cmd_Execute: commands nested too deeply, \"%s\" skipped\n", words[0].c_str());
    return;
  }
  auto it = commands_.find(words[0]);
  if (it == commands_.end()) {
    if (fallback_ && fallback_(words)) return;
    console_.Printf("Unknown command \"%s\"\n", words[0].c_str());
    return;
  }
  // A command may run console text itself; the outer command's arguments come back after.
  std::vector<std::string> saved_argv = std::move(argv_);
  std::string saved_args = std::move(args_);
  argv_ = std::move(words);
  args_ = std::move(rest);
  ++depth_;
  it->second();
  --depth_;
  argv_ = std::move(saved_argv);
  args_ = std::move(saved_args);
}

void Commands::Execute(std::string_view text) {
  for (const std::string &command : SplitCommands(text)) Dispatch(command);
}

void Commands::ExecuteBuffer() {
  int count = 0;
  while (!buffer_.empty()) {
    if (++count > kMaxBufferCommands) {
      console_.Print("Cbuf_Execute: command buffer keeps refilling, rest dropped\n");
      buffer_.clear();
      return;
    }
    // Take one command off the front, so that commands it queues run after it in order.
    size_t end = 0;
    bool quoted = false;
    for (; end < buffer_.size(); ++end) {
      const char c = buffer_[end];
      if (c == '"') quoted = !quoted;
      if (!quoted && (c == ';' || c == '\n')) break;
    }
    const std::string command = buffer_.substr(0, end);
    buffer_.erase(0, end < buffer_.size() ? end + 1 : end);
    Dispatch(command);
  }
}

}  // namespace host
