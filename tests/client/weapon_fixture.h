// The client bound to the stand-in engine over the generated sprites, with helpers to
// send the server's weapon messages, run console commands and frames, and read what the
// HUD drew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/ammo/ammo_history.h"
#include "client_fixture.h"
#include "host/client/client.h"
#include "host/ref/renderer.h"
#include "host/sprites/sprite_generator.h"

namespace weapon_test {

// A user message payload, field by field, little-endian.
class Msg {
 public:
  Msg &Byte(int v) { return Put(static_cast<uint32_t>(v), 1); }
  Msg &Char(int v) { return Put(static_cast<uint32_t>(v), 1); }
  Msg &Short(int v) { return Put(static_cast<uint32_t>(v), 2); }
  Msg &Long(int v) { return Put(static_cast<uint32_t>(v), 4); }
  // World units in eighths, as the server writes a coordinate.
  Msg &Coord(float v) { return Short(static_cast<int>(v * 8.0f)); }
  Msg &Str(const std::string &text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    return *this;
  }
  Msg &Cut(size_t keep) {
    if (keep < bytes_.size()) bytes_.resize(keep);
    return *this;
  }
  const std::vector<uint8_t> &Bytes() const { return bytes_; }

 private:
  Msg &Put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

// A "WeaponList" record: name, ammunition types and maxima, bucket, position, identifier, flags.
inline Msg WeaponList(const std::string &name, int ammo1, int max1, int ammo2, int max2, int slot, int pos, int id,
                      int flags = 0) {
  return Msg().Str(name).Char(ammo1).Byte(max1).Char(ammo2).Byte(max2).Char(slot).Char(pos).Char(id).Byte(flags);
}

constexpr uint32_t kSuit = 1u << 31;

class WeaponHud : public ClientTest {
 protected:
  void SetUp() override { StartAt(640, 480); }

  // The client bound over the generated game files, on a screen of that size.
  void StartAt(int width, int height) {
    host::SetWindowSize(width, height);
    for (const auto &[path, content] : host::sprites::GeneratedFiles()) host::Engine().files.Put(path, content);
    BindWith(host::ClientBindSteps{});
    Frame(1.0f);
  }

  static int Send(const std::string &name, const Msg &msg) { return host::DeliverUserMessage(name, msg.Bytes()); }
  static void Cmd(const std::string &text) {
    host::Engine().commands.Execute(text);
    host::Engine().commands.ExecuteBuffer();
  }
  // One engine frame of the client at that time; the draw record starts afresh.
  static void Frame(double time) {
    host::Engine().clock.Set(time);
    host::ClientFrame();
  }
  static void Carry(uint32_t bits) { host::ClientEngine().client_data.iWeaponBits = static_cast<int>(bits); }

  // The knife alone (bucket 2), the suit on, sorted into the grid.
  void GiveKnife() {
    ASSERT_EQ(Send("WeaponList", WeaponList("weapon_knife", -1, 255, -1, 255, 2, 1, WEAPON_KNIFE)), 1);
    Carry(kSuit | 1u << WEAPON_KNIFE);
    Frame(1.0f);
  }
  void HoldKnife() {
    GiveKnife();
    ASSERT_EQ(Send("CurWeapon", Msg().Byte(1).Char(WEAPON_KNIFE).Char(-1)), 1);
  }

  static std::vector<std::string> DrawsStartingWith(const std::string &prefix) {
    std::vector<std::string> out;
    for (const std::string &line : Draws()) {
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    }
    return out;
  }
  static const std::vector<std::string> &Commands() { return host::ClientEngine().commands; }
  static const std::vector<std::string> &Sounds() { return host::ClientEngine().sounds; }
};

}  // namespace weapon_test
