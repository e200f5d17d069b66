#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/events/event_engine.h"
#include "host/menu/menu_engine.h"
#include "host/scenario/runner.h"
#include "host/studio/studio_engine.h"

namespace fuzz {

namespace {

std::string ReadWhole(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void Fail(const std::string &why) {
  std::fprintf(stderr, "fuzz target setup: %s\n", why.c_str());
  std::abort();
}

std::string SourceDir() {
  const char *set = std::getenv("QORV_SOURCE_DIR");
  return set != nullptr && *set != '\0' ? set : QORV_FUZZ_SOURCE_DIR;
}

const std::string &GameFolder() {
  static const std::string folder = [] {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qorv-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) Fail("no temporary game folder");
    host::Engine().files.SetRoot(pattern);
    return pattern;
  }();
  return folder;
}

void ForgetRecords() {
  host::EngineState &engine = host::Engine();
  // A library that misused an engine call (freed a buffer never handed out, ...) is at fault.
  const std::vector<std::string> faults = engine.calls.TakeFaults();
  if (!faults.empty()) Fail("an engine call was misused: " + faults.front());
  engine.console.Clear();
  engine.calls.Clear();
  engine.errors.Clear();
  // The random source records every draw; a fresh one also makes each input's draws the same.
  engine.random = host::Random{0, &engine.calls};
  host::ClientEngineState &client = host::ClientEngine();
  client.draws.clear();
  client.commands.clear();
  client.sounds.clear();
  client.warnings.clear();
  client.vibrations.clear();
  // The client asks the game menu every frame whether it is up, and the menu records it.
  client.menu.calls.clear();
  // The effects, prediction and developer calls of the client's events and effects.
  host::EventEngine().effects.clear();
  host::ClearStudioRecords();
  host::MenuHostState &menu = host::MenuHost();
  menu.draws.clear();
  menu.commands.clear();
  menu.sounds.clear();
}

size_t OpenFiles() { return host::Engine().file_buffers.Open(); }

void ExpectFilesGivenBack(size_t open_before) {
  if (OpenFiles() > open_before) Fail("a file the engine loaded was not given back");
}

void PutInput(const std::string &name, std::string_view bytes) {
  if (!host::Engine().files.Put(name, std::string(bytes))) Fail("no game file may be named " + name);
}

void ReachedIfRead(const std::string &name) {
  if (host::Engine().files.Reads(name) > 0) Reached();
}

void RunLines(const std::vector<std::string> &lines) {
  const std::string world = ReadWhole(SourceDir() + "/host/demo/standard.world");
  if (world.empty()) Fail("no standard world under " + SourceDir());
  std::string text;
  for (const std::string &line : lines) text += line + "\n";
  const std::string dir = GameFolder() + "-lines";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  std::ofstream(dir + "/standard.world", std::ios::binary) << world;
  std::ofstream(dir + "/lines.scenario", std::ios::binary) << text;
  std::ostringstream out, err;
  if (host::scenario::RunFile(dir + "/lines.scenario", out, err) != host::scenario::kPassed)
    Fail("scenario lines failed:\n" + out.str() + err.str());
}

}  // namespace fuzz
