#include "host/menu/server_lists.h"

#include <algorithm>

#include "host/core/engine.h"
#include "host/menu/menu_library.h"
#include "host/menu/net_addresses.h"

namespace host {

namespace {

// A query starts: the menu measures pings from now, and each server's answer is on its way.
void Query(const std::vector<GameServer> &servers) {
  MenuResetPing();
  const double now = Engine().clock.Now();
  for (const GameServer &server : servers) Servers().Send(server, now);
}

// "internetservers" and "localservers": the whole list, with the NAT choice of the moment.
void ListQuery(const std::vector<GameServer> &servers) {
  Engine().commands.EchoParsed();
  Engine().console.Printf("%s with cl_nat %s\n", Engine().commands.Argv(0), Engine().cvars.GetString("cl_nat"));
  Query(servers);
}

void InternetServers() { ListQuery(Servers().internet); }
void LocalServers() { ListQuery(Servers().lan); }

// "ui_queryserver ADDRESS PROTOCOL": the servers of either list at that address.
void QueryServer() {
  Engine().commands.EchoParsed();
  const std::string address = Engine().commands.Argv(1);
  std::vector<GameServer> found;
  for (const auto *list : {&Servers().internet, &Servers().lan}) {
    for (const GameServer &server : *list) {
      if (AddressText(server.address) == address) found.push_back(server);
    }
  }
  Query(found);
}

const StandInCommandRegistrar kInternetServers("internetservers", InternetServers);
const StandInCommandRegistrar kLocalServers("localservers", LocalServers);
const StandInCommandRegistrar kQueryServer("ui_queryserver", QueryServer);

}  // namespace

void ServerLists::Send(const GameServer &server, double now) {
  answers.push_back(Answer{server.address, server.info, now + server.delay, sent++});
}

ServerLists &Servers() {
  static ServerLists lists;
  return lists;
}

void DeliverServerAnswers() {
  const double now = Engine().clock.Now();
  std::vector<ServerLists::Answer> &answers = Servers().answers;
  // Taken off the list first: an answer's entry may start another query.
  const auto due = std::stable_partition(answers.begin(), answers.end(),
                                         [now](const ServerLists::Answer &answer) { return answer.due > now; });
  std::vector<ServerLists::Answer> arriving(std::make_move_iterator(due), std::make_move_iterator(answers.end()));
  answers.erase(due, answers.end());
  std::sort(arriving.begin(), arriving.end(), [](const ServerLists::Answer &a, const ServerLists::Answer &b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (const ServerLists::Answer &answer : arriving) MenuAddServerToList(answer.address, answer.info.c_str());
}

void ServerVariableDefaults() {
  struct Default {
    const char *name;
    const char *value;
  };
  static const Default kDefaults[] = {
      {"cl_nat", "0"},     {"public", "0"}, {"password", ""},          {"hostname", ""},
      {"sv_password", ""}, {"sv_nat", "0"}, {"host_serverstate", "0"}, {"lservercfgfile", "listenserver.cfg"},
  };
  for (const Default &d : kDefaults) Engine().cvars.FullSet(d.name, d.value, 0);
}

}  // namespace host
