#include "host/core/commands.h"

#include "host/core/console.h"

namespace host {

namespace {

// Commands that queue themselves forever must not hang the host.
constexpr int kMaxBufferCommands = 4096;
constexpr int kMaxDepth = 32;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Inside double quotes a backslash escapes a quote or a backslash.
bool EscapesNext(std::string_view text, size_t i) {
  return text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\');
}

// Where the first command of the text ends: at a ';' or a line feed outside quotes, or
// at the end of the text.
size_t CommandEnd(std::string_view text) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted && EscapesNext(text, i)) {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ';' || c == '\n')) {
      return i;
    }
  }
  return text.size();
}

}  // namespace

bool Commands::Add(const char *name, Function function, const char *description) {
  if (name == nullptr || *name == '\0' || function == nullptr) return false;
  if (commands_.count(name) != 0 && stand_in_.erase(name) == 0) {
    console_.Printf("Cmd_AddCommand: %s already defined\n", name);
    return false;
  }
  commands_[name] = function;
  return true;
}

bool Commands::AddStandIn(const char *name, Function function) {
  if (!Add(name, function, "")) return false;
  stand_in_.insert(name);
  return true;
}

void Commands::EchoParsed() {
  std::string line = "cmd:";
  for (size_t i = 0; i < argv_.size(); ++i) line += i == 0 ? " " + argv_[i] : " [" + argv_[i] + "]";
  console_.Print(line + "\n");
}

void Commands::Remove(const char *name) {
  if (name == nullptr) return;
  commands_.erase(name);
  stand_in_.erase(name);
}

bool Commands::Exists(std::string_view name) const { return commands_.count(std::string(name)) != 0; }

const char *Commands::Argv(int index) const {
  if (index < 0 || index >= Argc()) return "";
  return argv_[static_cast<size_t>(index)].c_str();
}

std::vector<std::string> Commands::SplitCommands(std::string_view text) {
  std::vector<std::string> out;
  for (;;) {
    const size_t end = CommandEnd(text);
    out.emplace_back(text.substr(0, end));
    if (end == text.size()) return out;
    text.remove_prefix(end + 1);
  }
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
      while (i < line.size() && line[i] != '"') {
        if (EscapesNext(line, i)) ++i;
        word.push_back(line[i++]);
      }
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
    const size_t end = CommandEnd(buffer_);
    const std::string command = buffer_.substr(0, end);
    buffer_.erase(0, end < buffer_.size() ? end + 1 : end);
    Dispatch(command);
  }
}

}  // namespace host
