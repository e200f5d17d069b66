/*
 * Each service forwards to one part of the engine object: console, error list, console variables,
 * command table, file buffers, random source or clock. It answers in the int or pointer form the
 * slots expect. InstallEngineServices binds these functions into tables by slot name, so several
 * slot names reach the same function.
 */
#include "host/core/services.h"

#include "host/core/engine.h"

namespace host::services {

void ConPrintf(const char *format, va_list args) { Engine().console.VPrintf(format, args); }

void ConDPrintf(const char *format, va_list args) {
  // The developer setting is read on every call, so a change applies to the next print.
  Engine().console.DeveloperVPrintf(Engine().Developer(), format, args);
}

// The line argument is ignored and the text prints like Con_Printf.
void ConNPrintf(int, const char *format, va_list args) { Engine().console.VPrintf(format, args); }

// A null text prints nothing.
void ConsolePrint(const char *text) { Engine().console.Print(text != nullptr ? text : ""); }

void HostError(const char *format, va_list args) { Engine().errors.VRecord(Engine().console, format, args); }

cvar_t *CvarGet(const char *name, const char *value, int flags, const char *description) {
  return Engine().cvars.Get(name, value, flags, description);
}

cvar_t *CvarRegister(const char *name, const char *value, int flags) {
  // This slot carries no description, so an empty one is passed.
  return Engine().cvars.Get(name, value, flags, "");
}

// A null name answers null without asking the variable table.
cvar_t *CvarFind(const char *name) { return name != nullptr ? Engine().cvars.Find(name) : nullptr; }
float CvarFloat(const char *name) { return Engine().cvars.GetFloat(name); }
const char *CvarString(const char *name) { return Engine().cvars.GetString(name); }
void CvarSet(const char *name, const char *value) { Engine().cvars.Set(name, value); }
void CvarSetValue(const char *name, float value) { Engine().cvars.SetValue(name, value); }
void CvarFullSet(const char *name, const char *value, int flags) { Engine().cvars.FullSet(name, value, flags); }

int CmdAdd(const char *name, void (*function)(), const char *description) {
  // The table's bool becomes the 1 or 0 the slots return.
  return Engine().commands.Add(name, function, description) ? 1 : 0;
}

int CmdAddPlain(const char *name, void (*function)()) { return CmdAdd(name, function, ""); }
void CmdRemove(const char *name) { Engine().commands.Remove(name); }
int CmdArgc() { return Engine().commands.Argc(); }
const char *CmdArgv(int index) { return Engine().commands.Argv(index); }
const char *CmdArgs() { return Engine().commands.Args(); }

void CbufAddText(const char *text) {
  // Null text is ignored here, and likewise in CbufInsertText.
  if (text != nullptr) Engine().commands.AddText(text);
}

void CbufInsertText(const char *text) {
  if (text != nullptr) Engine().commands.InsertText(text);
}

void CbufExecute() { Engine().commands.ExecuteBuffer(); }

// The engine's file buffers keep track of each buffer they hand out, which lets FreeFile recognise
// its own.
uint8_t *LoadFile(const char *name, int *length) { return Engine().file_buffers.Load(Engine().files, name, length); }

void FreeFile(void *buffer) {
  if (buffer == nullptr) return;
  if (!Engine().file_buffers.Free(buffer)) {
    // A buffer that was never handed out is not freed; the fault is recorded against the caller.
    Engine().calls.Fault("COM_FreeFile was given a buffer COM_LoadFile never handed out");
  }
}

// A negative seed keeps its bits as unsigned: -1 becomes 4294967295.
void RandomSeed(int seed) { Engine().random.SetSeed(static_cast<uint32_t>(seed)); }
float RandomFloat(float low, float high) { return Engine().random.Float(low, high); }
int RandomLong(int low, int high) { return Engine().random.Long(low, high); }
double Time() { return Engine().clock.Now(); }

}  // namespace host::services
