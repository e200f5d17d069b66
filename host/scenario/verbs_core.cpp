// Verbs of the engine's own services: strict mode, console variables and commands, and
// what the engine recorded (console lines, engine calls, errors, memory pools).
#include <cstdio>
#include <string>

#include "host/core/engine.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

void Load(Run &run, const Args &args) {
  args.ExpectCount(1, "load NAME");
  const std::string name = args.Word(0);
  const LoadFunction load = FindLoader(name);
  if (load == nullptr) {
    std::string known;
    for (const std::string &library : LoaderNames()) known += (known.empty() ? "" : ", ") + library;
    throw BadInput{"unknown library \"" + name + "\" (known: " + known + ")"};
  }
  load(run, name);
}

void Call(Run &run, const Args &args) {
  args.ExpectAtLeast(1, "call NAME ARGS...");
  const std::string name = args.Word(0);
  std::string tables;
  for (const auto &[table, call] : CallTables()) {
    if (call(run, name, args)) return;
    tables += (tables.empty() ? "" : ", ") + table;
  }
  throw BadInput{name + " is not a slot of any table (" + tables + ")"};
}

void Strict(Run &run, const Args &args) {
  args.ExpectCount(1, "strict on|off");
  const std::string mode = args.Word(0);
  if (mode != "on" && mode != "off") throw BadInput{"usage: strict on|off"};
  Engine().calls.SetStrict(mode == "on");
}

void Allow(Run &run, const Args &args) {
  args.ExpectAtLeast(1, "allow NAME...");
  for (size_t i = 0; i < args.Size(); ++i) Engine().calls.Allow(args.Word(i));
}

void Cvar(Run &run, const Args &args) {
  args.ExpectCount(2, "cvar NAME VALUE");
  const std::string name = args.Word(0);
  const std::string value = args.Text(1);
  EngineState &engine = Engine();
  // The console's "set": a variable nobody registered yet is created.
  if (engine.cvars.Find(name) == nullptr) engine.cvars.Get(name.c_str(), value.c_str(), 0, "");
  engine.cvars.Set(name.c_str(), value.c_str());
}

void Cmd(Run &run, const Args &args) {
  args.ExpectAtLeast(1, "cmd TEXT");
  const Line &line = args.Source();
  // One quoted string is the text itself; otherwise the words as written.
  const std::string text = args.Size() == 1 && args.At(0).kind == Token::Kind::String ? args.At(0).text : line.rest;
  EngineState &engine = Engine();
  engine.commands.Execute(text);
  engine.commands.ExecuteBuffer();
}

void PrintConsole(Run &run, const Args &args) {
  args.ExpectCount(0, "print console");
  for (const std::string &line : Engine().console.Lines()) run.Say("console: " + line);
}

void PrintCalls(Run &run, const Args &args) {
  args.ExpectCount(0, "print calls");
  for (const std::string &name : Engine().calls.Calls()) run.Say("engine call: " + name);
}

void PrintErrors(Run &run, const Args &args) {
  args.ExpectCount(0, "print errors");
  for (const std::string &message : Engine().errors.Messages()) run.Say("Host_Error: " + message);
}

void PrintPools(Run &run, const Args &args) {
  args.ExpectCount(0, "print pools");
  for (const MemPools::PoolInfo &pool : Engine().pools.Pools()) {
    run.Say("pool \"" + pool.name + "\": " + std::to_string(pool.blocks) + " blocks, " +
            std::to_string(pool.bytes) + " bytes");
  }
  for (const MemPools::Block &block : Engine().pools.LiveBlocks()) {
    run.Say("  live block of " + std::to_string(block.size) + " bytes from " + block.file + ":" +
            std::to_string(block.line));
  }
}

void ExpectConsole(Run &run, const Args &args) {
  args.ExpectCount(1, "expect console \"TEXT\"");
  const std::string text = args.Text(0);
  if (!Engine().console.Contains(text)) throw Failure{"expected a console line containing \"" + text + "\""};
}

void ExpectCall(Run &run, const Args &args) {
  args.ExpectCount(1, "expect call NAME");
  const std::string name = args.Word(0);
  if (!Engine().calls.Called(name)) throw Failure{"expected an engine call of " + name + ", there was none"};
}

void ExpectNoCall(Run &run, const Args &args) {
  args.ExpectCount(1, "expect no-call NAME");
  const std::string name = args.Word(0);
  const size_t count = Engine().calls.Count(name);
  if (count != 0) {
    throw Failure{"expected no engine call of " + name + ", there were " + std::to_string(count)};
  }
}

const VerbRegistrar kLoad("load", "load NAME", Load);
const VerbRegistrar kCall("call", "call NAME ARGS...", Call);
const VerbRegistrar kStrict("strict", "strict on|off", Strict);
const VerbRegistrar kAllow("allow", "allow NAME...", Allow);
const VerbRegistrar kCvar("cvar", "cvar NAME VALUE", Cvar);
const VerbRegistrar kCmd("cmd", "cmd TEXT", Cmd);
const VerbRegistrar kPrintConsole("print console", "print console", PrintConsole);
const VerbRegistrar kPrintCalls("print calls", "print calls", PrintCalls);
const VerbRegistrar kPrintErrors("print errors", "print errors", PrintErrors);
const VerbRegistrar kPrintPools("print pools", "print pools", PrintPools);
const VerbRegistrar kExpectConsole("expect console", "expect console \"TEXT\"", ExpectConsole);
const VerbRegistrar kExpectCall("expect call", "expect call NAME", ExpectCall);
const VerbRegistrar kExpectNoCall("expect no-call", "expect no-call NAME", ExpectNoCall);

}  // namespace

}  // namespace host::scenario
