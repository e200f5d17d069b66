// Console commands: registration by name, the command buffer, and dispatch with
// Cmd_Argc/Cmd_Argv/Cmd_Args answering for the command being run.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Console;

class Commands {
 public:
  using Function = void (*)();
  // Asked for a name that is not a command (the engine lets a variable answer); returns
  // whether it handled the line.
  using Fallback = std::function<bool(const std::vector<std::string> &argv)>;

  explicit Commands(Console &console) : console_(console) {}

  // A second command of the same name, an empty name or a null function is refused.
  bool Add(const char *name, Function function, const char *description);
  void Remove(const char *name);
  bool Exists(std::string_view name) const;
  void SetFallback(Fallback fallback) { fallback_ = std::move(fallback); }

  // Runs console text now: commands separated by ";" or new lines outside quotes.
  void Execute(std::string_view text);

  // The command buffer: text waits there until ExecuteBuffer.
  void AddText(std::string_view text) { buffer_.append(text); }
  void InsertText(std::string_view text) { buffer_.insert(0, std::string(text)); }
  void ExecuteBuffer();

  // Valid while a command runs; outside dispatch Argc is 0 and Argv is "".
  int Argc() const { return static_cast<int>(argv_.size()); }
  const char *Argv(int index) const;
  const char *Args() const { return args_.c_str(); }

  // Splits one command into words; quotes group words and are dropped.
  static std::vector<std::string> Tokenize(std::string_view line, std::string *rest_after_first);
  // Splits console text into single commands.
  static std::vector<std::string> SplitCommands(std::string_view text);

 private:
  void Dispatch(std::string_view line);

  Console &console_;
  std::map<std::string, Function> commands_;
  Fallback fallback_;
  std::string buffer_;
  std::vector<std::string> argv_;
  std::string args_;
  int depth_ = 0;
};

}  // namespace host
