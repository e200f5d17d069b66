// The stand-in engine's game servers: the generator, and the query commands that schedule
// the answers the menu's frame delivers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/core/engine.h"
#include "host/menu/net_addresses.h"
#include "host/menu/server_generator.h"
#include "host/menu/server_lists.h"

namespace {

using host::GameServer;
using host::Servers;

// Each server becomes one "address info delay" string, so that whole lists, order included, can be
// compared with EXPECT_EQ.
std::vector<std::string> Describe(const std::vector<GameServer> &list) {
  std::vector<std::string> out;
  for (const GameServer &server : list) {
    out.push_back(host::AddressText(server.address) + " " + server.info + " " + std::to_string(server.delay));
  }
  return out;
}

TEST(ServerGenerator, TheSameSeedGivesTheSameServersAndTheFirstIsFull) {
  std::vector<GameServer> one, again, other;
  host::GenerateServers(one, false, 200, 7);
  host::GenerateServers(again, false, 200, 7);
  host::GenerateServers(other, false, 200, 8);
  // The same seed 7 must give identical lists, and seed 8 must give a different one.
  EXPECT_EQ(Describe(one), Describe(again));
  EXPECT_NE(Describe(one), Describe(other));
  // 200 servers were asked for, and the generator appends its 20 hostile entries after them.
  ASSERT_EQ(one.size(), 220u);  // and the hostile set of 20

  EXPECT_EQ(host::AddressText(one[0].address), "10.1.0.1:27015");
  const std::string &first = one[0].info;
  // Only the first server is full at 32 of 32, and it carries no password, p or td keys. Every
  // later one is checked below to lack numcl 32.
  EXPECT_NE(first.find("\\numcl\\32\\maxcl\\32"), std::string::npos) << first;
  EXPECT_EQ(first.find("\\password\\"), std::string::npos);
  EXPECT_EQ(first.find("\\p\\"), std::string::npos);
  EXPECT_EQ(first.find("\\td\\"), std::string::npos);
  std::set<std::string> addresses;
  size_t passwords = 0;
  // Only the 200 asked-for entries are checked. Their addresses are all distinct, their delays lie
  // in [0.001, 2.0], and at least one has a password.
  for (size_t i = 0; i < 200; ++i) {
    addresses.insert(host::AddressText(one[i].address));
    passwords += one[i].info.find("\\password\\1") != std::string::npos;
    EXPECT_GE(one[i].delay, 0.001);
    EXPECT_LE(one[i].delay, 2.0);
    if (i > 0) {
      EXPECT_EQ(one[i].info.find("\\numcl\\32"), std::string::npos) << one[i].info;
    }
  }
  EXPECT_EQ(addresses.size(), 200u);
  EXPECT_GT(passwords, 0u);
  std::vector<GameServer> lan;
  host::GenerateServers(lan, true, 1, 7);
  EXPECT_EQ(host::AddressText(lan[0].address), "192.168.0.1:27015");
}

TEST(ServerGenerator, HostileSetHasEveryKindOfBadAnswerAndOneAnswerNobodyAskedFor) {
  // Servers() is shared state, so it is reset here and earlier answers do not count. The clock is
  // set because generation schedules an answer relative to it.
  Servers() = host::ServerLists{};
  host::Engine().clock.Set(3.0);
  std::vector<GameServer> list;
  // A count of 0 leaves only the hostile set.
  host::GenerateServers(list, false, 0, 1);
  std::vector<std::string> addresses;
  size_t long_names = 0;
  for (const GameServer &server : list) {
    addresses.push_back(host::AddressText(server.address));
    long_names += server.info.size() > 4096;
  }
  // Exactly one hostile entry has an info string longer than 4096 bytes.
  EXPECT_EQ(long_names, 1u);
  for (const char *kind : {"loopback", "unused", "255.255.255.255:27015", "10.0.250.20:0"}) {
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), kind), addresses.end()) << kind;
  }
  // One hostile address appears twice in the list.
  EXPECT_EQ(std::count(addresses.begin(), addresses.end(), "10.0.250.15:27015"), 2);
  ASSERT_EQ(Servers().answers.size(), 1u);
  EXPECT_EQ(host::AddressText(Servers().answers[0].address), "10.0.250.99:27015");
  // The unrequested answer is scheduled 1.5 after the clock: 3.0 + 1.5 = 4.5.
  EXPECT_DOUBLE_EQ(Servers().answers[0].due, 4.5);
}

TEST(ServerQueries, ListQueriesPrintTheirNatChoiceAndSendEveryAnswer) {
  Servers() = host::ServerLists{};
  Servers().internet = {{*host::ParseAddress("10.0.0.1:27015"), "\\host\\A", 0.25},
                        {*host::ParseAddress("10.0.0.2:27015"), "\\host\\B", 0.5}};
  Servers().lan = {{*host::ParseAddress("192.168.0.1:27015"), "\\host\\L", 0.1}};
  host::Engine().clock.Set(2.0);
  // cl_nat is set before the query because the command prints the value it sees.
  host::Engine().cvars.FullSet("cl_nat", "1", 0);
  host::Engine().commands.Execute("internetservers");
  EXPECT_TRUE(host::Engine().console.Contains("cmd: internetservers"));
  EXPECT_TRUE(host::Engine().console.Contains("internetservers with cl_nat 1"));
  ASSERT_EQ(Servers().answers.size(), 2u);
  // Each answer is due at the clock plus that server's delay, so the second is due at 2.0 + 0.5 =
  // 2.5.
  EXPECT_DOUBLE_EQ(Servers().answers[1].due, 2.5);
  host::Engine().commands.Execute("localservers");
  EXPECT_TRUE(host::Engine().console.Contains("localservers with cl_nat 1"));
  // The answers are not cleared between queries: the two internet answers plus the one LAN answer
  // give 3.
  EXPECT_EQ(Servers().answers.size(), 3u);
}

TEST(ServerQueries, QueryServerSendsOnlyThatServersAnswers) {
  Servers() = host::ServerLists{};
  Servers().internet = {{*host::ParseAddress("10.0.0.1:27015"), "\\host\\A", 0.25},
                        {*host::ParseAddress("10.0.0.2:27015"), "\\host\\B", 0.5}};
  host::Engine().commands.Execute("ui_queryserver \"10.0.0.2:27015\" \"td\"");
  // The command echo shows each argument in brackets, with its quotes removed.
  EXPECT_TRUE(host::Engine().console.Contains("cmd: ui_queryserver [10.0.0.2:27015] [td]"));
  ASSERT_EQ(Servers().answers.size(), 1u);
  EXPECT_EQ(Servers().answers[0].info, "\\host\\B");
  host::Engine().commands.Execute("ui_queryserver 10.9.9.9:27015 49");
  // An address that is in no list schedules nothing, so the count stays at 1.
  EXPECT_EQ(Servers().answers.size(), 1u);
}

}  // namespace
