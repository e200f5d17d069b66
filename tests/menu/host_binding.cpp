/*
 * Binds the menu framework to the host's menu tables on a freshly reset engine, then reads back
 * what the framework asked of them. Slot call counts come from the engine's call log, and draw
 * numbers are parsed from the host's textual draw records.
 */
#include "tests/menu/host_binding.h"

#include <sstream>

#include "host/core/engine.h"
#include "host/menu/menu_engine.h"
#include "host/menu/menu_library.h"
#include "menu/engine/ui_engine.h"

namespace menu_test {

// The order matters: reset the engine, set size and time, then clear so these setup calls are not
// counted, and bind last.
HostBinding::HostBinding(int screen_width, int screen_height) {
  host::MenuFreshEngine();
  host::MenuSetScreen(screen_width, screen_height);
  host::MenuSyncTime();
  Clear();
  host::MenuHost().commands.clear();
  host::MenuHost().sounds.clear();
  Rebind(host::MenuEngineFuncs());
}

void HostBinding::Rebind(const ui_enginefuncs_s &funcs) {
  menu::UiEngine::get().bind(funcs, &host::MenuHost().globals);
  menu::UiEngine::get().bind_ext(host::MenuExtendedFuncs());
}

HostBinding::~HostBinding() { menu::UiEngine::get().unbind(); }

size_t HostBinding::count(const std::string &slot) { return host::Engine().calls.Count(slot); }

std::vector<std::vector<int>> HostBinding::draws(const std::string &slot) {
  std::vector<std::vector<int>> out;
  for (const std::string &record : host::MenuHost().draws) {
    std::istringstream words(record);
    std::string word;
    if (!(words >> word) || word != slot) continue;
    std::vector<int> numbers;
    while (words >> word) {
      // A word like "(3" is read from the '3', and "4)" gives 4 because stoi stops at ')'. Words
      // that are not numbers throw and are skipped, and so does a word that is nothing but '(',
      // since its substr throws.
      const size_t start = word.find_first_not_of('(');
      try {
        numbers.push_back(std::stoi(word.substr(start)));
      } catch (const std::exception &) {
        // a picture name or "null"
      }
    }
    out.push_back(std::move(numbers));
  }
  return out;
}

void HostBinding::Clear() {
  host::Engine().calls.Clear();
  host::MenuHost().draws.clear();
}

}  // namespace menu_test
