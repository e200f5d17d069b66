/*
 * Holds the create-server form and its screen. One shared form object is the whole state: each
 * entry reads and writes one of its fields through a small backend holding the same shared
 * pointer, and the Start button calls start on it. The map choices come from the engine's
 * generated maps.lst, with a random-map choice placed first. start checks everything that can
 * refuse before it touches any engine variable, then sets the variables, writes and runs the
 * server configuration, and issues the command that disconnects and loads the map.
 */
#include "menu/screens/create_server.h"

#include <algorithm>

#include "menu/engine/escape.h"
#include "menu/engine/utf8.h"
#include "menu/ui/logger.h"
#include "menu/ui/strings.h"
#include "menu/ui/tokens.h"
#include "menu/widgets/config_entry.h"

namespace menu::screens {

namespace {

constexpr const char *kTarget = "menu::menu::create_server";
constexpr uint32_t kMaxPlayers = 32;

using widgets::ConfigBackend;
using widgets::ConfigEntryBuilder;

// A field of the form, read and written as it is.
template <typename T, T CreateServer::*Field>
class FormField : public ConfigBackend<T> {
 public:
  explicit FormField(std::shared_ptr<CreateServer> form) : form_(std::move(form)) {}
  // Field is a pointer to member, so one template serves every plain field; read always returns a
  // value.
  std::optional<T> read() const override { return (*form_).*Field; }
  void write(const T &value) override { (*form_).*Field = value; }

 private:
  std::shared_ptr<CreateServer> form_;
};

using MapList = FormField<uint32_t, &CreateServer::map_index>;
using ServerName = FormField<std::string, &CreateServer::server_name>;
using Password = FormField<std::string, &CreateServer::password>;
using Nat = FormField<bool, &CreateServer::nat>;

// The popup's row is one less than the number of players.
class MaxPlayers : public ConfigBackend<uint32_t> {
 public:
  explicit MaxPlayers(std::shared_ptr<CreateServer> form) : form_(std::move(form)) {}
  // Example: 16 players show as row 15, choosing row 0 stores 1, and any row above 31 is clamped
  // so that at most 32 is stored.
  std::optional<uint32_t> read() const override { return form_->max_players - 1; }
  void write(const uint32_t &row) override { form_->max_players = std::min(row, kMaxPlayers - 1) + 1; }

 private:
  std::shared_ptr<CreateServer> form_;
};

// A name that would end or cut a console command never becomes a choice.
bool has_control_char(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

std::vector<Map> load_maps() {
  const UiEngine &engine = UiEngine::get();
  // Without the engine's map list or maps.lst, the choices are empty, without even the random
  // entry, and start then refuses any choice.
  if (!engine.create_maps_list(true)) return {};
  int length = 0;
  const uint8_t *data = engine.load_file_raw("maps.lst", length);
  if (data == nullptr) {
    LOG_ERROR(kTarget, "failed to load maps.lst");
    return {};
  }
  const std::string text =
      utf8_lossy(std::string_view(reinterpret_cast<const char *>(data), static_cast<size_t>(length)));
  engine.free_file_raw(data);
  return CreateServer::parse_maps(text);
}

}  // namespace

std::vector<Map> CreateServer::parse_maps(std::string_view text) {
  // The random-map entry goes first, so index 0 of the form means random and real maps begin at
  // index 1.
  std::vector<Map> maps{{std::string(Strings::get("#Tavrun_RandomMap")), std::string(Strings::get("No Title"))}};
  Tokens tokens = Tokens(text).hash_comments(true).parens(true).colon(true);
  for (;;) {
    std::string_view name, title;
    std::optional<TokenError> error;
    if (!tokens.next(name, error)) break;
    // A name with no title after it ends parsing, and the maps read so far are kept.
    if (!error && !tokens.next(title, error)) {
      LOG_ERROR(kTarget, "unexpected end of file in maps.lst");
      break;
    }
    if (error) {
      LOG_ERROR(kTarget, "failed to parse maps.lst: %s", error->debug().c_str());
      // A token error discards everything, the random entry included.
      return {};
    }
    if (has_control_char(name)) {
      LOG_ERROR(kTarget, "map name %s in maps.lst holds a control character; left out", log::debug_text(name).c_str());
      continue;
    }
    maps.push_back(Map{std::string(name), std::string(title)});
  }
  return maps;
}

std::shared_ptr<CreateServer> CreateServer::make() {
  const UiEngine &engine = UiEngine::get();
  auto form = std::make_shared<CreateServer>();
  form->server_name = utf8_lossy(engine.get_cvar_string("hostname"));
  if (form->server_name.empty()) form->server_name = "Qorv3D Server";
  form->password = utf8_lossy(engine.get_cvar_string("sv_password"));
  form->nat = engine.get_cvar_float("sv_nat") != 0.0f;
  form->maps = load_maps();
  return form;
}

bool CreateServer::start() {
  const UiEngine &engine = UiEngine::get();
  // Everything that can refuse the start comes first, before anything changes.
  const size_t count = maps.size();
  // Index 0 needs at least one real map besides the random entry.
  if (map_index == 0 && count < 2) {
    LOG_ERROR(kTarget, "no map to choose a random map from; the server is not started");
    return false;
  }
  if (map_index >= count) {
    LOG_ERROR(kTarget, "no map %u in the map list; the server is not started", map_index);
    return false;
  }
  size_t chosen = map_index;
  if (map_index == 0) {
    // Example: 5 entries give last = 4, so a map from 1 to 4 is drawn. The clamp keeps the index
    // in range whatever random_int returns, and the cap keeps the bound inside int.
    const int last = static_cast<int>(std::min<size_t>(count - 1, INT32_MAX));
    chosen = static_cast<size_t>(std::clamp(engine.random_int(1, last), 1, last));
  }
  const std::string &map = maps[chosen].name;
  const std::optional<std::string> map_word = escape_command(map).quoted();
  const std::string config = engine.get_cvar_string("lservercfgfile");
  const std::optional<std::string> config_word = escape_command(config).quoted();
  if (!map_word || !config_word) {
    LOG_ERROR(kTarget, "the map or server configuration name %s holds a control character; the server is not started",
              log::debug_text(map_word ? config : map).c_str());
    return false;
  }
  const std::string command =
      "disconnect;wait;wait;wait;maxplayers " + std::to_string(max_players) + ";\nmap " + *map_word + "\n";
  // kCommandSize counts the terminating NUL, so a command of exactly 256 characters is already
  // refused.
  if (command.size() >= kCommandSize) {
    LOG_ERROR(kTarget, "the start command for map %s does not fit %zu bytes; the server is not started",
              log::debug_text(map).c_str(), kCommandSize);
    return false;
  }

  // A running server is ended first, and the reason text depends on whether it was single-player
  // (maxplayers 1).
  if (engine.get_cvar_float("host_serverstate") != 0.0f) {
    UI_ENGINE(pfnHostEndGame)(engine.get_cvar_float("maxplayers") == 1.0f ? "end of the game" : "starting new server");
  }
  engine.set_cvar_float("deathmatch", 1.0f);
  engine.set_cvar_string("hostname", server_name.c_str());
  engine.set_cvar_string("sv_password", password.c_str());
  engine.set_cvar_float("maxplayers", static_cast<float>(max_players));
  // NAT is used only when the public variable is set and the form asks for it.
  const bool use_nat = engine.get_cvar_float("public") != 0.0f && nat;
  LOG_WARN(kTarget, "nat %s", use_nat ? "true" : "false");
  engine.set_cvar_float("sv_nat", use_nat ? 1.0f : 0.0f);
  engine.stop_background_track();
  UI_ENGINE(pfnWriteServerConfig)(config.c_str());
  engine.client_cmd(true, ("exec " + *config_word + "\n").c_str());
  engine.set_cvar_float("maxplayers", static_cast<float>(max_players));
  engine.client_cmd(false, command.c_str());
  return true;
}

CreateServerMenu::CreateServerMenu() : SettingsScreen("#Tavrun_GameMenu_CreateServer"), form(CreateServer::make()) {
  // The lambda holds its own copy of the shared form, so the button keeps the form alive for as
  // long as the button exists.
  auto start = [shared = form]() {
    // On success the menu returns to the main screen and hides; a refused start leaves this screen
    // open with a default control.
    return shared->start() ? ui::Control(ui::Control::BackMainAndHide) : ui::Control();
  };
  list.push(std::make_unique<widgets::Button<decltype(start)>>(std::string(Strings::get("Start")), std::move(start)));
  list.push(ConfigEntryBuilder<widgets::Input>()
                .label(Strings::get("#Tavrun_ServerName"))
                .build(std::make_unique<ServerName>(form)));
  std::vector<std::string> names;
  names.reserve(form->maps.size());
  for (const Map &map : form->maps) names.push_back(map.name);
  list.push(ConfigEntryBuilder<widgets::ListPopup>(widgets::ListPopup(Strings::get("#Tavrun_Map"), names))
                .build(std::make_unique<MapList>(form)));
  std::vector<std::string> players;
  // Row n-1 holds the text n, which matches the offset in the MaxPlayers backend.
  for (uint32_t n = 1; n <= kMaxPlayers; ++n) players.push_back(std::to_string(n));
  list.push(ConfigEntryBuilder<widgets::ListPopup>(widgets::ListPopup(Strings::get("#Tavrun_MaxPlayers"), players))
                .build(std::make_unique<MaxPlayers>(form)));
  ConfigEntryBuilder<widgets::Input> password;
  password.widget.masked = true;
  list.push(password.label(Strings::get("#Tavrun_Password")).build(std::make_unique<Password>(form)));
  // Read once at construction, so whether the NAT entry appears depends on the public setting as
  // it was when the screen opened.
  if (UiEngine::get().get_cvar_float("public") != 0.0f) {
    list.push(ConfigEntryBuilder<widgets::CheckBox>()
                  .label(Strings::get("NAT"))
                  .hint(Strings::get("Use NAT Bypass instead of direct mode"))
                  .build(std::make_unique<Nat>(form)));
  }
}

}  // namespace menu::screens
