/*
 * Keeps one optional command per key number, shared through Keys(), and registers the bind and
 * unbindall console commands that edit it. KeyName and KeyNumber translate between numbers and
 * names: table keys by name, printable characters as themselves, anything else as the unknown-key
 * text. LookupBinding goes the other way, from a command to the first key bound to it.
 */
#include "host/core/key_bindings.h"

#include <strings.h>

#include "host/core/engine.h"

namespace host {

namespace {

constexpr const char *kUnknownKey = "<UNKNOWN KEYNUM>";

bool InRange(int key) { return key >= 0 && key < KeyBindings::kKeys; }

// "bind KEY [COMMAND...]": without a command, prints what the key is bound to.
void BindCommand() {
  Commands &commands = Engine().commands;
  commands.EchoParsed();
  if (commands.Argc() < 2) {
    Engine().console.Print("bind <key> [command] : attach a command to a key\n");
    return;
  }
  const int key = KeyNumber(commands.Argv(1));
  if (key < 0) {
    Engine().console.Printf("\"%s\" isn't a valid key\n", commands.Argv(1));
    return;
  }
  // With only a key, the binding is printed, or an empty text for an unbound key.
  if (commands.Argc() == 2) {
    const char *bound = Keys().Get(key);
    Engine().console.Printf("\"%s\" = \"%s\"\n", commands.Argv(1), bound ? bound : "");
    return;
  }
  std::string command = commands.Argv(2);
  // The remaining words are joined with single spaces, so "bind x say hi" binds "say hi".
  for (int i = 3; i < commands.Argc(); ++i) command += std::string(" ") + commands.Argv(i);
  Keys().Set(key, command);
}

void UnbindAllCommand() {
  Engine().commands.EchoParsed();
  Keys().Clear();
}

const StandInCommandRegistrar kBind("bind", BindCommand);
const StandInCommandRegistrar kUnbindAll("unbindall", UnbindAllCommand);

}  // namespace

const char *KeyBindings::Get(int key) const {
  if (!InRange(key) || !bindings_[static_cast<size_t>(key)]) return nullptr;
  return bindings_[static_cast<size_t>(key)]->c_str();
}

void KeyBindings::Set(int key, std::string_view command) {
  if (!InRange(key)) return;
  auto &slot = bindings_[static_cast<size_t>(key)];
  // An empty command clears the slot, so Get then answers null rather than an empty text.
  if (command.empty()) {
    slot.reset();
  } else {
    slot = std::string(command);
  }
}

void KeyBindings::Clear() {
  for (auto &slot : bindings_) slot.reset();
}

const char *KeyBindings::LookupBinding(const char *command) const {
  if (command == nullptr || command[0] == '\0') return nullptr;
  for (int key = 0; key < kKeys; ++key) {
    const char *bound = Get(key);
    if (bound == nullptr) continue;
    // Case is ignored, and a binding "+attack" also matches the command "attack".
    if (strcasecmp(bound, command) == 0 || (bound[0] == '+' && strcasecmp(bound + 1, command) == 0))
      return KeyName(key);
  }
  return nullptr;
}

KeyBindings &Keys() {
  static KeyBindings keys;
  return keys;
}

const char *KeyName(int key) {
  struct Named {
    int key;
    const char *name;
  };
  static const Named kNames[] = {
      {9, "TAB"},          {13, "ENTER"},      {27, "ESCAPE"},     {32, "SPACE"},       {127, "BACKSPACE"},
      {128, "UPARROW"},    {129, "DOWNARROW"}, {130, "LEFTARROW"}, {131, "RIGHTARROW"}, {132, "ALT"},
      {133, "CTRL"},       {134, "SHIFT"},     {135, "F1"},        {136, "F2"},         {137, "F3"},
      {138, "F4"},         {139, "F5"},        {140, "F6"},        {141, "F7"},         {142, "F8"},
      {143, "F9"},         {144, "F10"},       {145, "F11"},       {146, "F12"},        {147, "INS"},
      {148, "DEL"},        {149, "PGDN"},      {150, "PGUP"},      {151, "HOME"},       {152, "END"},
      {239, "MWHEELDOWN"}, {240, "MWHEELUP"},  {241, "MOUSE1"},    {242, "MOUSE2"},     {243, "MOUSE3"},
      {244, "MOUSE4"},     {245, "MOUSE5"},
  };
  for (const Named &n : kNames) {
    if (n.key == key) return n.name;
  }
  // Each character gets its own two-byte text, filled on demand, so a returned pointer stays valid
  // across later calls.
  static char single[256][2];
  if (key > 32 && key < 127) {
    single[key][0] = static_cast<char>(key);
    single[key][1] = '\0';
    return single[key];
  }
  return kUnknownKey;
}

int KeyNumber(std::string_view name) {
  // The unknown-key text is refused by name; otherwise it would match the first key that has no
  // table name.
  if (name.empty() || name == kUnknownKey) return -1;
  for (int key = 0; key < KeyBindings::kKeys; ++key) {
    if (name == KeyName(key)) return key;
  }
  const std::string wanted(name);
  // The case-blind pass runs only after the exact one. So "f1" still finds 135 through "F1", while
  // "a" and "A" stay distinct keys.
  for (int key = 0; key < KeyBindings::kKeys; ++key) {
    if (strcasecmp(wanted.c_str(), KeyName(key)) == 0) return key;
  }
  return -1;
}

}  // namespace host
