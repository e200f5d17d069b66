// The engine's key-binding table: one command text per key number 0 to 255, the key
// names the engine gives them, and the console commands "bind" and "unbindall" over it.
// The menu's key-binding slots and the client's Key_LookupBinding read the same table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class KeyBindings {
 public:
  static constexpr int kKeys = 256;

  // Null when the key is unbound; an empty command unbinds it.
  const char *Get(int key) const;
  void Set(int key, std::string_view command);
  void Clear();
  // The name of the first key bound to the command, asked with the command word:
  // "attack" finds a key bound to "+attack" as well as to "attack". Null when none is.
  const char *LookupBinding(const char *command) const;

 private:
  std::array<std::optional<std::string>, kKeys> bindings_;
};

KeyBindings &Keys();

// The engine's name of a key number, never null.
const char *KeyName(int key);
// The key a name stands for: its exact name, else one that differs only in letter case;
// -1 when no key has it.
int KeyNumber(std::string_view name);

}  // namespace host
