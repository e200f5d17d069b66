/*
 * Builds the engine-side tables handed to a renderer: a stubbed ref_api_t with real
 * console-variable, memory-pool, sprite and visibility-trace entries, plus a two-entry file-system
 * table. Pool calls carry the caller's file and line, and on a bad handle or failed allocation
 * they record an error naming that place in the engine's error list. The file-system table is one
 * object shared by RefFileSystem and every table MakeRefEngineTable returns.
 */
#include "host/ref/ref_engine.h"

#include <string>

#include "host/core/engine.h"
#include "host/core/services.h"
#include "host/events/event_traces.h"
#include "host/ref/ref_slots.h"
#include "host/sprites/sprites.h"

namespace host {

namespace {

std::string Where(const char *file, int line) {
  return std::string(file != nullptr ? file : "?") + ":" + std::to_string(line);
}

// The renderer's convar_t pointer is reinterpreted as cvar_t and registered in the engine's
// console-variable list.
void Cvar_RegisterVariable(convar_t *var) { Engine().cvars.Register(reinterpret_cast<cvar_t *>(var)); }

// Memory pools. Misuse is reported as a Host_Error naming the caller's line.
poolhandle_t Mem_AllocPool(const char *name, int flags, const char *filename, int fileline) {
  return static_cast<poolhandle_t>(Engine().pools.AllocPool(name, flags));
}
void Mem_FreePool(poolhandle_t *pool, const char *filename, int fileline) {
  // A null pointer or a zero handle is a silent no-op.
  if (pool == nullptr || *pool == 0) return;
  // Handles wider than 32 bits cannot be MemPools handles and are reported rather than truncated.
  if (*pool > UINT32_MAX || !Engine().pools.FreePool(static_cast<MemPools::Handle>(*pool))) {
    Engine().errors.Record(Engine().console, "Mem_FreePool: not a pool (" + Where(filename, fileline) + ")");
  }
  *pool = 0;
}
void *Mem_Alloc(poolhandle_t pool, size_t size, qboolean clear, const char *filename, int fileline) {
  // An oversized handle yields null without touching the pools, and is then reported like any
  // other failed allocation.
  void *ptr = pool > UINT32_MAX
                  ? nullptr
                  : Engine().pools.Alloc(static_cast<MemPools::Handle>(pool), size, clear != 0, filename, fileline);
  if (ptr == nullptr) {
    Engine().errors.Record(Engine().console, "Mem_Alloc: cannot allocate " + std::to_string(size) + " bytes (" +
                                                 Where(filename, fileline) + ")");
  }
  return ptr;
}
void *Mem_Realloc(poolhandle_t pool, void *memptr, size_t size, qboolean clear, const char *filename, int fileline) {
  void *ptr = pool > UINT32_MAX ? nullptr
                                : Engine().pools.Realloc(static_cast<MemPools::Handle>(pool), memptr, size, clear != 0,
                                                         filename, fileline);
  if (ptr == nullptr) {
    Engine().errors.Record(Engine().console, "Mem_Realloc: cannot reallocate to " + std::to_string(size) + " bytes (" +
                                                 Where(filename, fileline) + ")");
  }
  return ptr;
}
void Mem_Free(void *data, const char *filename, int fileline) {
  if (!Engine().pools.Free(data)) {
    Engine().errors.Record(Engine().console, "Mem_Free: not an allocated block (" + Where(filename, fileline) + ")");
  }
}

// The file-system table.
bool g_direct_paths_requested = false;

int FileExists(const char *filename, int gamedironly) {
  // gamedironly is ignored, and a null name answers 0.
  return filename != nullptr && Engine().files.Exists(filename) ? 1 : 0;
}
// Only records the request; nothing in this table ever widens the paths it serves.
void AllowDirectPaths(qboolean enable) { g_direct_paths_requested = enable != 0; }

fs_api_t MakeFileSystem() {
  fs_api_t table = FsApiSlots::Stubbed();
  Serve<&fs_api_t::FileExists, FileExists>(table);
  Serve<&fs_api_t::AllowDirectPaths, AllowDirectPaths>(table);
  return table;
}

// Built once during static initialisation.
fs_api_t g_file_system = MakeFileSystem();

}  // namespace

fs_api_t *RefFileSystem() { return &g_file_system; }

bool RefDirectPathsRequested() { return g_direct_paths_requested; }

ref_api_t MakeRefEngineTable() {
  // Starts from the stub table so every slot not served below stays a stub, and each Serve line
  // then replaces one slot with a real function.
  ref_api_t table = RefApiSlots::Stubbed();
  InstallEngineServices(table);
  Serve<&ref_api_t::Cvar_RegisterVariable, Cvar_RegisterVariable>(table);
  Serve<&ref_api_t::_Mem_AllocPool, Mem_AllocPool>(table);
  Serve<&ref_api_t::_Mem_FreePool, Mem_FreePool>(table);
  Serve<&ref_api_t::_Mem_Alloc, Mem_Alloc>(table);
  Serve<&ref_api_t::_Mem_Realloc, Mem_Realloc>(table);
  Serve<&ref_api_t::_Mem_Free, Mem_Free>(table);
  Serve<&ref_api_t::R_GetSpriteFrame, sprites::GetSpriteFrame>(table);
  Serve<&ref_api_t::EV_VisTraceLine, event_traces::VisTraceLine>(table);
  Serve<&ref_api_t::GetDefaultSprite, sprites::GetDefaultSprite>(table);
  table.drawFuncs = nullptr;  // no client draw hooks: the renderer skips them
  table.fsapi = &g_file_system;
  return table;
}

}  // namespace host
