// Scenario verbs of the engine's game servers and of the files the menu's engine keeps on
// disk: servers one by one or generated, slots that fail, and files written and checked
// in the game folder.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/core/engine.h"
#include "host/menu/net_addresses.h"
#include "host/menu/server_generator.h"
#include "host/menu/server_lists.h"
#include "host/menu/server_start.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

std::vector<GameServer> &List(const Args &args, size_t i) {
  const std::string name = args.Word(i);
  if (name == "internet") return Servers().internet;
  if (name == "lan") return Servers().lan;
  args.BadUsage();
}

// "menu server internet|lan ADDRESS "INFO" DELAY_MS": one server more.
void Server(Run &run, const Args &args) {
  args.ExpectCount(4);
  std::vector<GameServer> &list = List(args, 0);
  const std::string text = args.Text(1);
  const std::optional<netadr_s> address = ParseAddress(text);
  if (!address) throw BadInput{"no address \"" + text + "\""};
  const long long delay = args.Integer(3);
  if (delay < 0 || delay > 3600000) throw BadInput{"the delay must be between 0 and 3600000 ms"};
  list.push_back(GameServer{*address, args.Text(2), static_cast<double>(delay) / 1000.0});
}
const VerbRegistrar kServer("menu server", "menu server internet|lan ADDRESS \"INFO\" DELAY_MS", Server);

// "menu servers internet|lan COUNT SEED": generated servers.
void GeneratedServers(Run &run, const Args &args) {
  args.ExpectCount(3);
  std::vector<GameServer> &list = List(args, 0);
  const long long count = args.Integer(1);
  const long long seed = args.Integer(2);
  if (count < 0 || count > static_cast<long long>(kMaxGeneratedServers)) {
    throw BadInput{"the count must be between 0 and " + std::to_string(kMaxGeneratedServers)};
  }
  if (seed < 0 || seed > 0xFFFFFFFFll) throw BadInput{"the seed must be between 0 and 4294967295"};
  const size_t before = list.size();
  GenerateServers(list, args.Word(0) == "lan", static_cast<size_t>(count), static_cast<uint32_t>(seed));
  run.Say(std::to_string(list.size() - before) + " servers");
}
const VerbRegistrar kServers("menu servers", "menu servers internet|lan COUNT SEED", GeneratedServers);

// "menu fail SLOT on|off": the slot answers failure.
void Fail(Run &run, const Args &args) {
  args.ExpectCount(2);
  const std::string state = args.Word(1);
  if (state != "on" && state != "off") args.BadUsage();
  if (!SetMenuSlotFails(args.Word(0), state == "on")) args.BadUsage();
}
const VerbRegistrar kFail("menu fail", "menu fail COM_SaveFile|pfnCreateMapsList on|off", Fail);

std::string OnDisk(const Args &args) {
  const std::string path = args.Text(0);
  const std::optional<std::string> full = Engine().files.Resolve(path);
  if (!full) throw BadInput{"\"" + path + "\" is not a path inside the game folder"};
  return *full;
}

// "menu file PATH "CONTENT"": a file on disk in the game folder, where the menu's engine
// reads and saves; missing folders are made.
void File(Run &run, const Args &args) {
  args.ExpectCount(2);
  const std::filesystem::path full = OnDisk(args);
  std::error_code error;
  std::filesystem::create_directories(full.parent_path(), error);
  const std::string content = args.Text(1);
  if (error || !Engine().files.Save(args.Text(0), content.data(), content.size())) {
    throw Failure{"cannot write \"" + args.Text(0) + "\""};
  }
}
const VerbRegistrar kFile("menu file", "menu file PATH \"CONTENT\"", File);

// "expect menu-file PATH "CONTENT"|none": the file on disk holds exactly that, or is not there.
void ExpectFile(Run &run, const Args &args) {
  args.ExpectCount(2);
  const std::string full = OnDisk(args);
  const bool none = args.At(1).kind == Token::Kind::Word && args.Word(1) == "none";
  std::ifstream in(full, std::ios::binary);
  if (none) {
    if (in) throw Failure{"\"" + args.Text(0) + "\" is there"};
    return;
  }
  if (!in) throw Failure{"no file \"" + args.Text(0) + "\""};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string expected = args.Text(1);
  if (bytes.str() != expected) {
    throw Failure{"\"" + args.Text(0) + "\" holds \"" + bytes.str() + "\", expected \"" + expected + "\""};
  }
}
const VerbRegistrar kExpectFile("expect menu-file", "expect menu-file PATH \"CONTENT\"|none", ExpectFile);

}  // namespace

}  // namespace host::scenario
