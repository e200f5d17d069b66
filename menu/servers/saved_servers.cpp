/*
 * Reads and writes the saved server list. load_from_file reads the file as pairs of tokens
 * (address, then protocol). It skips a pair with a rejected address or protocol, drops repeated
 * addresses and stops at the first token error. insert and remove set dirty, and save_to_file
 * writes nothing unless dirty is set. Every equality test on addresses goes through the engine's
 * compare_addr.
 */
#include "menu/servers/saved_servers.h"

#include "menu/engine/utf8.h"
#include "menu/ui/logger.h"
#include "menu/ui/tokens.h"

namespace menu {

namespace {

constexpr const char *kTarget = "menu::saved_servers";

// The address a token names; none when the engine rejects it. A NUL byte never reaches
// the engine: the copy it needs would end there, so such a token is no address.
std::optional<NetAddress> token_address(std::string_view token) {
  if (token.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string text(token);
  return UiEngine::get().string_to_addr(text.c_str());
}

}  // namespace

std::optional<Protocol> saved_protocol_from_text(std::string_view text) {
  // "tandrel" is read as Td in addition to the names protocol_from_text accepts.
  if (text == "tandrel") return Protocol::Td;
  return protocol_from_text(text);
}

SavedServers SavedServers::load_from_file(const char *path, std::optional<std::string> &error) {
  error.reset();
  const UiEngine &engine = UiEngine::get();
  int length = 0;
  // From here on the buffer must go back through free_file_raw; both the UTF-8 error return and
  // the normal end do this.
  const uint8_t *data = engine.load_file_raw(path, length);
  if (data == nullptr) {
    error = "failed to load";
    return {};
  }
  const std::string_view text(reinterpret_cast<const char *>(data), static_cast<size_t>(length));
  if (!utf8_valid(text)) {
    engine.free_file_raw(data);
    error = "invalid utf8";
    return {};
  }

  SavedServers list;
  Tokens tokens = Tokens(text).hash_comments(true).parens(true).colon(false);
  for (;;) {
    std::string_view address_token, protocol_token;
    std::optional<TokenError> token_error;
    // Reads the address, then the protocol only if the address read had no error. Running out of
    // tokens ends the loop, so an address at the end with no protocol after it is dropped.
    if (!tokens.next(address_token, token_error) || (!token_error && !tokens.next(protocol_token, token_error))) break;
    if (token_error) {
      // What follows the error is not read, and a later save would leave it out: say so.
      LOG_WARN(kTarget, "failed to parse file \"%s\", %s; the servers before it are kept", path,
               token_error->debug().c_str());
      break;
    }
    // A bad address skips only its own pair; reading goes on with the next pair.
    const std::optional<NetAddress> address = token_address(address_token);
    if (!address) {
      LOG_WARN(kTarget, "invalid address %s in file \"%s\"", log::debug_text(address_token).c_str(), path);
      continue;
    }
    const std::optional<Protocol> protocol = saved_protocol_from_text(protocol_token);
    if (!protocol) {
      LOG_WARN(kTarget, "invalid protocol %s for %s in file \"%s\"", log::plain_text(protocol_token).c_str(),
               log::debug_text(address_token).c_str(), path);
      continue;
    }
    // A repeated address keeps its first entry. Loading never sets dirty, so an unchanged list is
    // not written back.
    if (!list.contains(*address)) list.servers.push_back(SavedServer{*protocol, *address});
  }
  LOG_TRACE(kTarget, "load %zu servers from file \"%s\"", list.servers.size(), path);
  engine.free_file_raw(data);
  return list;
}

void SavedServers::save_to_file(const char *path) const {
  // An unchanged list leaves the file as it is.
  if (!dirty) return;
  if (servers.empty()) {
    LOG_TRACE(kTarget, "delete servers file \"%s\"", path);
    // An empty list removes the file instead of writing an empty one.
    UI_ENGINE(COM_RemoveFile)(path);
    return;
  }
  std::string text;
  // Each server becomes "ADDRESS PROTOCOL" plus a newline, which load_from_file reads back as one
  // pair.
  for (const SavedServer &saved : servers) {
    text += UiEngine::get().addr_to_string(saved.address);
    text += ' ';
    text += protocol_text(saved.protocol);
    text += '\n';
  }
  LOG_TRACE(kTarget, "save %zu servers to file \"%s\"", servers.size(), path);
  const auto save_file = UI_ENGINE(COM_SaveFile);
  // A return of 0 from COM_SaveFile is treated as failure and only logged; dirty is not touched,
  // since this method is const.
  if (save_file(path, text.data(), static_cast<int>(text.size())) == 0) {
    LOG_ERROR(kTarget, "failed to save %zu servers to file \"%s\"", servers.size(), path);
  }
}

const SavedServer *SavedServers::insert(NetAddress address, Protocol protocol) {
  // A duplicate is refused with null. The returned pointer is into the vector, so a later insert
  // may move the entry it points to.
  if (contains(address)) return nullptr;
  servers.push_back(SavedServer{protocol, address});
  dirty = true;
  return &servers.back();
}

std::optional<SavedServer> SavedServers::remove(NetAddress address) {
  const UiEngine &engine = UiEngine::get();
  for (auto it = servers.begin(); it != servers.end(); ++it) {
    // Only the first matching entry is removed; a copy of it is returned.
    if (!engine.compare_addr(it->address, address)) continue;
    const SavedServer removed = *it;
    servers.erase(it);
    dirty = true;
    return removed;
  }
  return std::nullopt;
}

bool SavedServers::contains(NetAddress address) const {
  const UiEngine &engine = UiEngine::get();
  for (const SavedServer &saved : servers) {
    if (engine.compare_addr(saved.address, address)) return true;
  }
  return false;
}

}  // namespace menu
