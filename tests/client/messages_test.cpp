// The message reader and the HUD's own messages.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "cl_dll/fog.h"
#include "cl_dll/parsemsg.h"
#include "client_fixture.h"

namespace {

// Each int is cut to uint8_t, so character literals and values such as 0xFE fit one byte each.
std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> out;
  for (int b : list) out.push_back(static_cast<uint8_t>(b));
  return out;
}

// Delivers the payload through the hook registered under that name. An empty payload goes as a
// null pointer with size 0. A missing hook fails the test and returns -1.
int Send(const char *name, std::vector<uint8_t> payload) {
  pfnUserMsgHook hook = host::ClientEngine().FindHook(name);
  EXPECT_NE(hook, nullptr) << name;
  if (hook == nullptr) return -1;
  return hook(name, static_cast<int>(payload.size()), payload.empty() ? nullptr : payload.data());
}

// The values are traced byte by byte. 0xFE read as a char is -2. 34 12 gives 0x1234 and 00 00 80
// 3F is 1.0f. Coord 10 00 is 16 eighths, which is 2.0. The angle byte 0x40 is 64 of 256 steps,
// which is 90 degrees.
TEST(ClientBufferReader, FieldsAreLittleEndian) {
  auto data =
      Bytes({0xFE, 0x80, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F, 0x10, 0x00, 0x40, 'h', 'i', 0});
  BufferReader reader("Test", data.data(), static_cast<int>(data.size()));
  EXPECT_EQ(reader.ReadChar(), -2);
  EXPECT_EQ(reader.ReadByte(), 0x80);
  EXPECT_EQ(reader.ReadShort(), 0x1234);
  EXPECT_EQ(reader.ReadLong(), 0x12345678);
  EXPECT_EQ(reader.ReadFloat(), 1.0f);
  EXPECT_EQ(reader.ReadCoord(), 2.0f);
  EXPECT_EQ(reader.ReadAngle(), 90.0f);
  EXPECT_STREQ(reader.ReadString(), "hi");
  EXPECT_TRUE(reader.Valid());
}

// Each read type gets its own empty reader, because a reader stays bad after its first failure.
// The failure values follow from -1: a coord is -1/8 = -0.125 and an angle is -1 × 360/256 =
// -1.40625.
TEST(ClientBufferReader, PastTheEndValues) {
  struct Case {
    const char *what;
    float value;
    float expected;
  };
  uint8_t none = 0;
  BufferReader r1("T", &none, 0), r2("T", &none, 0), r3("T", &none, 0), r4("T", &none, 0), r5("T", &none, 0),
      r6("T", &none, 0), r7("T", &none, 0);
  for (const Case &c : {Case{"char", float(r1.ReadChar()), -1}, Case{"byte", float(r2.ReadByte()), 255},
                        Case{"short", float(r3.ReadShort()), -1}, Case{"long", float(r4.ReadLong()), -1},
                        Case{"float", r5.ReadFloat(), -1.0f}, Case{"coord", r6.ReadCoord(), -0.125f},
                        Case{"angle", r7.ReadAngle(), -1.40625f}}) {
    EXPECT_EQ(c.value, c.expected) << c.what;
  }
  EXPECT_TRUE(r1.Bad());
}

// A long needs four bytes and only three exist. The failed read leaves the position at 0 and
// returns -1, and later reads fail as well.
TEST(ClientBufferReader, OnceBadEveryReadFails) {
  auto data = Bytes({1, 2, 3});
  BufferReader reader("T", data.data(), 3);
  EXPECT_EQ(reader.ReadLong(), -1);
  EXPECT_EQ(reader.Position(), 0);
  EXPECT_EQ(reader.ReadByte(), 255) << "a byte is there, but the reader is already bad";
  EXPECT_TRUE(reader.Bad());
}

// A 255 byte ends a string just as NUL does, and the next read starts after it. An unterminated
// string is still returned whole but marks the reader bad. A 3000-character string is cut to 2047
// characters, and the position stops at 2047, so the rest stays unread.
TEST(ClientBufferReader, StringsEndAtNulOr255AndAnUnterminatedOneIsBad) {
  auto unterminated = Bytes({'a', 'b', 'c'});
  BufferReader r1("T", unterminated.data(), 3);
  EXPECT_STREQ(r1.ReadString(), "abc");
  EXPECT_TRUE(r1.Bad());

  auto stopped = Bytes({'a', 255, 'b', 0});
  BufferReader r2("T", stopped.data(), 4);
  EXPECT_STREQ(r2.ReadString(), "a");
  EXPECT_STREQ(r2.ReadString(), "b");
  EXPECT_TRUE(r2.Valid());

  std::vector<uint8_t> longer(3000, 'x');
  longer.push_back(0);
  BufferReader r3("T", longer.data(), static_cast<int>(longer.size()));
  EXPECT_EQ(strlen(r3.ReadString()), 2047u);
  EXPECT_EQ(r3.Position(), 2047);
}

// Eof turns true only after every byte has been consumed. A reader over no bytes does not report
// Eof.
TEST(ClientBufferReader, EndOfPayload) {
  auto data = Bytes({1, 2});
  BufferReader reader("T", data.data(), 2);
  EXPECT_FALSE(reader.Eof());
  reader.ReadByte();
  EXPECT_TRUE(reader.Eof());
  BufferReader empty("T", nullptr, 0);
  EXPECT_FALSE(empty.Eof());
}

class ClientMessages : public ClientTest {};

// Zero means a field of view of 90 with a sensitivity of 0. An empty payload stores the failed
// byte read, 255.
TEST_F(ClientMessages, SetFovSetsTheFieldOfViewAndScalesTheSensitivity) {
  Start();
  host::Engine().cvars.Set("sensitivity", "3");
  EXPECT_EQ(Send("SetFOV", Bytes({40})), 1);
  EXPECT_EQ(gHUD.m_iFOV, 40);
  EXPECT_NEAR(gHUD.m_flMouseSensitivity, 1.6f, 1e-5);
  EXPECT_EQ(g_lastFOV, 40.0f);

  Send("SetFOV", Bytes({0}));
  EXPECT_EQ(gHUD.m_iFOV, 90);
  EXPECT_EQ(gHUD.m_flMouseSensitivity, 0.0f);

  Send("SetFOV", {});
  EXPECT_EQ(gHUD.m_iFOV, 255);

  // A default of 0 counts as 90 for the sensitivity instead of dividing by zero.
  host::Engine().cvars.Set("default_fov", "0");
  Send("SetFOV", Bytes({45}));
  EXPECT_TRUE(std::isfinite(gHUD.m_flMouseSensitivity));
  EXPECT_NEAR(gHUD.m_flMouseSensitivity, 1.8f, 1e-5);
}

// Of 100 characters only 63 are kept, which leaves room for the terminating NUL.
TEST_F(ClientMessages, ServerNameKeeps63Characters) {
  Start();
  std::vector<uint8_t> name(100, 'n');
  name.push_back(0);
  Send("ServerName", name);
  EXPECT_EQ(strlen(gHUD.m_szServerName), 63u);
}

// developer is set before Start. With only three bytes, the density float is missing and its bits
// all come out set. That pattern is a NaN, so it is compared through memcpy, because EXPECT_EQ on
// a NaN never passes. The green channel is also copied into the cl_fog_g cvar.
TEST_F(ClientMessages, FogOfThreeBytes) {
  host::Engine().cvars.Set("developer", "1");
  Start();
  Send("Fog", Bytes({10, 20, 30}));
  EXPECT_EQ(g_FogParameters.color[0], 10.0f);
  EXPECT_EQ(g_FogParameters.color[2], 30.0f);
  uint32_t bits;
  memcpy(&bits, &g_FogParameters.density, sizeof(bits));
  EXPECT_EQ(bits, 0xFFFFFFFFu);
  EXPECT_FALSE(g_FogParameters.affectsSkyBox);
  EXPECT_STREQ(host::Engine().cvars.GetString("cl_fog_g"), "20");

  // The float's raw bytes are appended in host order, which matches the reader's little-endian
  // layout on a little-endian host.
  const float density = 0.25f;
  auto full = Bytes({1, 2, 3});
  const auto *p = reinterpret_cast<const uint8_t *>(&density);
  full.insert(full.end(), p, p + 4);
  Send("Fog", full);
  EXPECT_EQ(g_FogParameters.density, 0.25f);
}

// The "maps/" prefix and the ".bsp" suffix are stripped. The prefix cvar holds the name up to and
// including its first underscore, or the whole name plus "_" when there is none. So "_x" gives "_"
// and "plain" gives "plain_".
TEST_F(ClientMessages, ResetHUDSetsMapNameAndPrefix) {
  Start();
  struct Case {
    const char *level, *map, *prefix;
  };
  for (const Case &c : {Case{"maps/ab_test.bsp", "ab_test", "ab_"}, Case{"maps/plain.bsp", "plain", "plain_"},
                        Case{"maps/_x.bsp", "_x", "_"}, Case{"", "", ""},
                        // Shorter than "maps/" and an extension: used as it is.
                        Case{"de_a", "de_a", "de_"}, Case{"x", "x", "x_"}}) {
    host::ClientEngine().level_name = c.level;
    Send("ResetHUD", {});
    EXPECT_STREQ(host::Engine().cvars.GetString("bmcl_currentmap"), c.map) << c.level;
    EXPECT_STREQ(host::Engine().cvars.GetString("bmcl_mapprefix"), c.prefix) << c.level;
  }
}

// Each handler stores 255, the failed byte read, when its payload is empty. The listed messages
// still answer 1 for a one-byte payload.
TEST_F(ClientMessages, ShortPayloadsStoreTheFailureValues) {
  Start();
  Send("Logo", {});
  EXPECT_EQ(gHUD.m_iLogo, 255);
  Send("GameMode", {});
  EXPECT_EQ(gHUD.m_Teamplay, 255);
  Send("Concuss", {});
  EXPECT_EQ(gHUD.m_iConcussionEffect, 255);
  for (const char *ignored : {"ADStop", "ItemStatus", "ForceCam", "Spectator", "ShadowIdx", "ViewMode", "InitHUD"}) {
    EXPECT_EQ(Send(ignored, Bytes({1})), 1) << ignored;
  }
}

}  // namespace
