#include "host/ref/ref_engine.h"

#include <cstdarg>
#include <string>

#include "host/core/engine.h"
#include "host/core/recording_stub.h"
#include "host/ref/ref_slots.h"

namespace host {

namespace {

struct RefApiTag {
  static const char *Name(size_t slot) { return kRefApiNames[slot]; }
};

void Record(const char *name) { Engine().calls.Record(name); }

std::string Where(const char *file, int line) {
  return std::string(file != nullptr ? file : "?") + ":" + std::to_string(line);
}

// Console variables.
cvar_t *Cvar_Get(const char *name, const char *value, int flags, const char *description) {
  Record("Cvar_Get");
  return Engine().cvars.Get(name, value, flags, description);
}
cvar_t *pfnGetCvarPointer(const char *name) {
  Record("pfnGetCvarPointer");
  return name != nullptr ? Engine().cvars.Find(name) : nullptr;
}
float pfnGetCvarFloat(const char *name) {
  Record("pfnGetCvarFloat");
  return Engine().cvars.GetFloat(name);
}
const char *pfnGetCvarString(const char *name) {
  Record("pfnGetCvarString");
  return Engine().cvars.GetString(name);
}
void Cvar_SetValue(const char *name, float value) {
  Record("Cvar_SetValue");
  Engine().cvars.SetValue(name, value);
}
void Cvar_Set(const char *name, const char *value) {
  Record("Cvar_Set");
  Engine().cvars.Set(name, value);
}
void Cvar_RegisterVariable(convar_t *var) {
  Record("Cvar_RegisterVariable");
  Engine().cvars.Register(reinterpret_cast<cvar_t *>(var));
}
void Cvar_FullSet(const char *name, const char *value, int flags) {
  Record("Cvar_FullSet");
  Engine().cvars.FullSet(name, value, flags);
}

// Commands and the command buffer.
int Cmd_AddCommand(const char *name, void (*function)(void), const char *description) {
  Record("Cmd_AddCommand");
  return Engine().commands.Add(name, function, description) ? 1 : 0;
}
void Cmd_RemoveCommand(const char *name) {
  Record("Cmd_RemoveCommand");
  Engine().commands.Remove(name);
}
int Cmd_Argc() {
  Record("Cmd_Argc");
  return Engine().commands.Argc();
}
const char *Cmd_Argv(int arg) {
  Record("Cmd_Argv");
  return Engine().commands.Argv(arg);
}
const char *Cmd_Args() {
  Record("Cmd_Args");
  return Engine().commands.Args();
}
void Cbuf_AddText(const char *text) {
  Record("Cbuf_AddText");
  if (text != nullptr) Engine().commands.AddText(text);
}
void Cbuf_InsertText(const char *text) {
  Record("Cbuf_InsertText");
  if (text != nullptr) Engine().commands.InsertText(text);
}
void Cbuf_Execute() {
  Record("Cbuf_Execute");
  Engine().commands.ExecuteBuffer();
}

// Console output.
void Con_Printf(const char *fmt, ...) {
  Record("Con_Printf");
  va_list args;
  va_start(args, fmt);
  Engine().console.VPrintf(fmt, args);
  va_end(args);
}
void Con_DPrintf(const char *fmt, ...) {
  Record("Con_DPrintf");
  va_list args;
  va_start(args, fmt);
  Engine().console.DeveloperVPrintf(Engine().Developer(), fmt, args);
  va_end(args);
}
void Con_Reportf(const char *fmt, ...) {
  Record("Con_Reportf");
  va_list args;
  va_start(args, fmt);
  Engine().console.DeveloperVPrintf(Engine().Developer(), fmt, args);
  va_end(args);
}

// Fatal errors: recorded, and the caller carries on.
void Host_Error(const char *fmt, ...) {
  Record("Host_Error");
  va_list args;
  va_start(args, fmt);
  Engine().errors.VRecord(Engine().console, fmt, args);
  va_end(args);
}

// Random numbers and time.
void COM_SetRandomSeed(int seed) {
  Record("COM_SetRandomSeed");
  Engine().random.SetSeed(static_cast<uint32_t>(seed));
}
float COM_RandomFloat(float low, float high) {
  Record("COM_RandomFloat");
  return Engine().random.Float(low, high);
}
int COM_RandomLong(int low, int high) {
  Record("COM_RandomLong");
  return Engine().random.Long(low, high);
}
double pfnTime() {
  Record("pfnTime");
  return Engine().clock.Now();
}

// Memory pools. Misuse is reported as a Host_Error naming the caller's line.
poolhandle_t Mem_AllocPool(const char *name, int flags, const char *filename, int fileline) {
  Record("_Mem_AllocPool");
  return static_cast<poolhandle_t>(Engine().pools.AllocPool(name, flags));
}
void Mem_FreePool(poolhandle_t *pool, const char *filename, int fileline) {
  Record("_Mem_FreePool");
  if (pool == nullptr || *pool == 0) return;
  if (*pool > UINT32_MAX || !Engine().pools.FreePool(static_cast<MemPools::Handle>(*pool))) {
    Engine().errors.Record(Engine().console, "Mem_FreePool: not a pool (" + Where(filename, fileline) + ")");
  }
  *pool = 0;
}
void *Mem_Alloc(poolhandle_t pool, size_t size, qboolean clear, const char *filename, int fileline) {
  Record("_Mem_Alloc");
  void *ptr = pool > UINT32_MAX ? nullptr
                                : Engine().pools.Alloc(static_cast<MemPools::Handle>(pool), size, clear != 0, filename, fileline);
  if (ptr == nullptr) {
    Engine().errors.Record(Engine().console, "Mem_Alloc: cannot allocate " + std::to_string(size) + " bytes (" +
                                                 Where(filename, fileline) + ")");
  }
  return ptr;
}
void *Mem_Realloc(poolhandle_t pool, void *memptr, size_t size, qboolean clear, const char *filename, int fileline) {
  Record("_Mem_Realloc");
  void *ptr = pool > UINT32_MAX ? nullptr
                                : Engine().pools.Realloc(static_cast<MemPools::Handle>(pool), memptr, size, clear != 0,
                                                         filename, fileline);
  if (ptr == nullptr) {
    Engine().errors.Record(Engine().console, "Mem_Realloc: cannot reallocate to " + std::to_string(size) +
                                                 " bytes (" + Where(filename, fileline) + ")");
  }
  return ptr;
}
void Mem_Free(void *data, const char *filename, int fileline) {
  Record("_Mem_Free");
  if (!Engine().pools.Free(data)) {
    Engine().errors.Record(Engine().console,
                           "Mem_Free: not an allocated block (" + Where(filename, fileline) + ")");
  }
}

// The file-system table.
bool g_direct_paths_requested = false;

int FileExists(const char *filename, int gamedironly) {
  Record("FileExists");
  return filename != nullptr && Engine().files.Exists(filename) ? 1 : 0;
}
void AllowDirectPaths(qboolean enable) {
  Record("AllowDirectPaths");
  g_direct_paths_requested = enable != 0;
}

fs_api_t g_file_system = {FileExists, AllowDirectPaths};

}  // namespace

fs_api_t *RefFileSystem() { return &g_file_system; }

bool RefDirectPathsRequested() { return g_direct_paths_requested; }

ref_api_t MakeRefEngineTable() {
  ref_api_t table{};
#define QORV_STUB(name) \
  table.name = StubFor<RefApiTag, offsetof(ref_api_t, name) / sizeof(void *), decltype(table.name)>();
#define QORV_DATA(name)
  QORV_REF_API_SLOTS(QORV_STUB, QORV_DATA)
#undef QORV_STUB
#undef QORV_DATA

  table.Cvar_Get = Cvar_Get;
  table.pfnGetCvarPointer = pfnGetCvarPointer;
  table.pfnGetCvarFloat = pfnGetCvarFloat;
  table.pfnGetCvarString = pfnGetCvarString;
  table.Cvar_SetValue = Cvar_SetValue;
  table.Cvar_Set = Cvar_Set;
  table.Cvar_RegisterVariable = Cvar_RegisterVariable;
  table.Cvar_FullSet = Cvar_FullSet;
  table.Cmd_AddCommand = Cmd_AddCommand;
  table.Cmd_RemoveCommand = Cmd_RemoveCommand;
  table.Cmd_Argc = Cmd_Argc;
  table.Cmd_Argv = Cmd_Argv;
  table.Cmd_Args = Cmd_Args;
  table.Cbuf_AddText = Cbuf_AddText;
  table.Cbuf_InsertText = Cbuf_InsertText;
  table.Cbuf_Execute = Cbuf_Execute;
  table.Con_Printf = Con_Printf;
  table.Con_DPrintf = Con_DPrintf;
  table.Con_Reportf = Con_Reportf;
  table.Host_Error = Host_Error;
  table.COM_SetRandomSeed = COM_SetRandomSeed;
  table.COM_RandomFloat = COM_RandomFloat;
  table.COM_RandomLong = COM_RandomLong;
  table.pfnTime = pfnTime;
  table._Mem_AllocPool = Mem_AllocPool;
  table._Mem_FreePool = Mem_FreePool;
  table._Mem_Alloc = Mem_Alloc;
  table._Mem_Realloc = Mem_Realloc;
  table._Mem_Free = Mem_Free;

  table.drawFuncs = nullptr;  // no client draw hooks: the renderer skips them
  table.fsapi = &g_file_system;
  return table;
}

}  // namespace host
