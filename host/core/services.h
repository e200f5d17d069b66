// The engine services that several tables serve, each under its own slot names: console
// print and developer print, Host_Error, the console-variable calls, commands and the
// command buffer, game files, random numbers and the clock. InstallEngineServices serves
// every one of them into a table that has a slot of that name and parameters, and that
// no area has served: an area that answers such a slot itself (recording what the client
// registers, say) serves it first, and the engine's services fill in the rest.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <type_traits>

#include "engine/cvar.h"
#include "host/core/slot_table.h"

namespace host::services {

void ConPrintf(const char *format, va_list args);
// Developer print: shown only in developer mode.
void ConDPrintf(const char *format, va_list args);
void ConNPrintf(int line, const char *format, va_list args);
void ConsolePrint(const char *text);
// Recorded, echoed to the console, and the caller carries on.
void HostError(const char *format, va_list args);

cvar_t *CvarGet(const char *name, const char *value, int flags, const char *description);
cvar_t *CvarRegister(const char *name, const char *value, int flags);
cvar_t *CvarFind(const char *name);
float CvarFloat(const char *name);
const char *CvarString(const char *name);
void CvarSet(const char *name, const char *value);
void CvarSetValue(const char *name, float value);
void CvarFullSet(const char *name, const char *value, int flags);

int CmdAdd(const char *name, void (*function)(), const char *description);
int CmdAddPlain(const char *name, void (*function)());
void CmdRemove(const char *name);
int CmdArgc();
const char *CmdArgv(int index);
const char *CmdArgs();
void CbufAddText(const char *text);
void CbufInsertText(const char *text);
void CbufExecute();

// A game file in a buffer of the engine's, one zero byte past its end so that a text
// can be read as a string; null when it cannot be read.
uint8_t *LoadFile(const char *name, int *length);
// Only what LoadFile gave out is freed: anything else is recorded as a fault of the
// caller, which fails the scenario.
void FreeFile(void *buffer);

void RandomSeed(int seed);
float RandomFloat(float low, float high);
int RandomLong(int low, int high);
double Time();

}  // namespace host::services

// Slot name and service, for every name a table of the engine gives a service.
// clang-format off
#define QORV_ENGINE_SERVICES(X)                                                                     \
  X(Con_Printf, ConPrintf) X(Con_DPrintf, ConDPrintf) X(Con_Reportf, ConDPrintf)                    \
  X(Con_NPrintf, ConNPrintf) X(pfnConsolePrint, ConsolePrint) X(Host_Error, HostError)             \
  X(pfnHostError, HostError) X(Cvar_Get, CvarGet) X(pfnRegisterVariable, CvarRegister)              \
  X(pfnGetCvarPointer, CvarFind) X(pfnGetCvarFloat, CvarFloat) X(pfnGetCvarString, CvarString)      \
  X(Cvar_Set, CvarSet) X(pfnCvarSetString, CvarSet) X(Cvar_SetValue, CvarSetValue)                  \
  X(pfnCvarSetValue, CvarSetValue) X(Cvar_FullSet, CvarFullSet) X(Cmd_AddCommand, CmdAdd)           \
  X(pfnAddCommand, CmdAddPlain) X(Cmd_RemoveCommand, CmdRemove) X(pfnDelCommand, CmdRemove)         \
  X(Cmd_Argc, CmdArgc) X(pfnCmdArgc, CmdArgc) X(Cmd_Argv, CmdArgv) X(pfnCmdArgv, CmdArgv)           \
  X(Cmd_Args, CmdArgs) X(pfnCmd_Args, CmdArgs) X(Cbuf_AddText, CbufAddText)                         \
  X(Cbuf_InsertText, CbufInsertText) X(Cbuf_Execute, CbufExecute) X(COM_LoadFile, LoadFile)         \
  X(COM_FreeFile, FreeFile) X(COM_SetRandomSeed, RandomSeed) X(SetRandomSeed, RandomSeed)           \
  X(COM_RandomFloat, RandomFloat) X(pfnRandomFloat, RandomFloat) X(COM_RandomLong, RandomLong)      \
  X(pfnRandomLong, RandomLong) X(pfnTime, Time) X(pfnDoubleTime, Time)
// clang-format on

// The engine's printf-like slots carry a format attribute that a template argument drops;
// the slot's type is the same without it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-attributes"

namespace host {

namespace services_detail {

#define QORV_HAS_SLOT_(slot, service)     \
  template <typename T, typename = void>  \
  struct Has_##slot : std::false_type {}; \
  template <typename T>                   \
  struct Has_##slot<T, std::void_t<decltype(&T::slot)>> : std::true_type {};
QORV_ENGINE_SERVICES(QORV_HAS_SLOT_)
#undef QORV_HAS_SLOT_

// Whether a service can stand behind a slot: the slot's parameters (a va_list for its
// "...") reach the service.
template <typename Slot, auto Service>
struct Fits : std::false_type {};
template <typename R, typename... A, auto Service>
struct Fits<R (*)(A...), Service> : std::is_invocable<decltype(Service), A...> {};
template <typename R, typename... A, auto Service>
struct Fits<R (*)(A..., ...), Service> : std::is_invocable<decltype(Service), A..., va_list> {};

}  // namespace services_detail

template <typename Table>
void InstallEngineServices(Table &table) {
#define QORV_INSTALL_(slot, service)                                                       \
  if constexpr (services_detail::Has_##slot<Table>::value) {                               \
    if constexpr (services_detail::Fits<decltype(table.slot), services::service>::value) { \
      if (!IsServed<&Table::slot>(table)) Serve<&Table::slot, services::service>(table);   \
    }                                                                                      \
  }
  QORV_ENGINE_SERVICES(QORV_INSTALL_)
#undef QORV_INSTALL_
}

}  // namespace host

#pragma GCC diagnostic pop
