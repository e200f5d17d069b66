// Console commands: registration by name, the command buffer, and dispatch with
// Cmd_Argc/Cmd_Argv/Cmd_Args answering for the command being run.
#pragma once

#include <functional>
#include <map>
#include <set>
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

  // A second command of the same name, an empty name or a null function is refused; a
  // command of the stand-in engine's own gives way to a library's of the same name.
  bool Add(const char *name, Function function, const char *description);
  // A command the stand-in engine offers itself, refused like Add.
  bool AddStandIn(const char *name, Function function);
  void Remove(const char *name);
  bool Exists(std::string_view name) const;
  void SetFallback(Fallback fallback) { fallback_ = std::move(fallback); }

  // Runs console text now: commands separated by ";" or new lines outside quotes.
  void Execute(std::string_view text);

  // The command buffer: text waits there until ExecuteBuffer.
  void AddText(std::string_view text) { buffer_.append(text); }
  void InsertText(std::string_view text) { buffer_.insert(0, std::string(text)); }
  void ExecuteBuffer();

  // Prints the running command's words as parsed, the arguments bracketed, as one console
  // line: "cmd: bind [\] [+use]". The stand-in's own commands say so what they were given.
  void EchoParsed();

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
  std::set<std::string> stand_in_;
  Fallback fallback_;
  std::string buffer_;
  std::vector<std::string> argv_;
  std::string args_;
  int depth_ = 0;
};

// Registers a command of the stand-in engine's own with the engine's commands at start-up,
// from the file of the area that owns it.
struct StandInCommandRegistrar {
  StandInCommandRegistrar(const char *name, Commands::Function function);
};

}  // namespace host
