// The slot-table kit refuses a table that serves a slot twice: the later serving would
// silently replace the earlier, so the stand-in stops at the assembly, naming the slot.
#include <gtest/gtest.h>

#include "host/client/client_engine.h"
#include "host/client/client_slots.h"
#include "host/core/slot_table.h"
#include "host/players/players.h"

namespace {

int FirstAnswer() { return 1; }
int SecondAnswer() { return 2; }

void ServeMaxClientsTwice() {
  cl_enginefunc_t table = host::ClEngineSlots::Stubbed();
  host::Serve<&cl_enginefunc_t::GetMaxClients, FirstAnswer>(table);
  host::Serve<&cl_enginefunc_t::GetMaxClients, SecondAnswer>(table);
}

TEST(SlotTableDeathTest, ASlotServedTwiceStopsTheStandInNamingIt) {
  EXPECT_DEATH(
      {
        cl_enginefunc_t table = host::ClEngineSlots::Stubbed();
        host::InstallPlayerSlots(&table);
        host::InstallPlayerSlots(&table);
      },
      "qorv-host: slot pfnGetPlayerInfo is served twice");
  EXPECT_DEATH(ServeMaxClientsTwice(), "qorv-host: slot GetMaxClients is served twice");
}

TEST(SlotTable, EveryTableServesItsSlotsOnceAndTheClientsTableAssembles) {
  cl_enginefunc_t first = host::ClEngineSlots::Stubbed();
  cl_enginefunc_t second = host::ClEngineSlots::Stubbed();
  host::InstallPlayerSlots(&first);
  host::InstallPlayerSlots(&second);
  EXPECT_EQ(first.pfnGetPlayerInfo, second.pfnGetPlayerInfo);
  EXPECT_NE(first.pfnGetPlayerInfo, host::ClEngineSlots::Stubbed().pfnGetPlayerInfo);
  // Assembled twice, as a client loaded again gets it: each table on its own.
  const cl_enginefunc_t client = host::MakeClientEngineTable();
  EXPECT_EQ(host::MakeClientEngineTable().pfnGetPlayerInfo, client.pfnGetPlayerInfo);
}

}  // namespace
