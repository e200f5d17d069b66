// "menu file PATH "CONTENT"": a file written on disk in the game folder, where the menu's
// engine reads, lists and removes files (the client area's "file" keeps its files in
// memory).
#include <string>

#include "host/menu/game_folder.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

void File(Run &run, const Args &args) {
  args.ExpectCount(2);
  const std::string path = args.Text(0);
  const std::string content = args.Text(1);
  if (!WriteGameFile(path, content.data(), content.size())) {
    throw BadInput{"cannot write \"" + path + "\" in the game folder"};
  }
}
const VerbRegistrar kFile("menu file", "menu file PATH \"CONTENT\"", File);

}  // namespace

}  // namespace host::scenario
