// Named interfaces between modules: a registry of creators filled by static
// objects at load, the exported factory CreateInterface that searches it, and
// module helpers over the platform's dynamic loader. The base of the interfaces
// and the factory's type are the engine's (engine/interface.h).
#pragma once

#include "engine/interface.h"

typedef IBaseInterface *(*InstantiateInterfaceFn)();

// One registration. Constructing one prepends it to the list, so registrations are
// static objects built while the library loads.
class InterfaceReg
{
public:
	InterfaceReg(InstantiateInterfaceFn fn, const char *pName);

	InstantiateInterfaceFn m_CreateFn;
	const char *m_pName;
	InterfaceReg *m_pNext;

	static InterfaceReg *s_pInterfaceRegs;
};

// Registers one static object under a name; every request returns that same object.
#define EXPOSE_SINGLE_INTERFACE_GLOBALVAR(className, interfaceName, versionName, globalVarName) \
	static IBaseInterface *__Create##className##interfaceName##_interface()                     \
	{                                                                                           \
		return static_cast<interfaceName *>(&globalVarName);                                    \
	}                                                                                           \
	static InterfaceReg __g_Create##className##interfaceName##_reg(__Create##className##interfaceName##_interface, versionName)

extern "C" __attribute__((visibility("default"))) IBaseInterface *CreateInterface(const char *pName, int *pReturnCode);

// The same search, kept inside the library.
IBaseInterface *CreateInterfaceLocal(const char *pName, int *pReturnCode);

// This library's own factory.
CreateInterfaceFn Sys_GetFactoryThis();

// Modules over the dynamic loader. Nothing in the client loads a module at run
// time; these stay for code that shares the interface mechanism.
class CSysModule;

// A relative name is taken from the current folder; when the name does not open,
// one more attempt is made with ".so" appended.
CSysModule *Sys_LoadModule(const char *pModuleName);
void Sys_UnloadModule(CSysModule *pModule);
void *Sys_GetProcAddress(void *pModule, const char *pName);
// The module's "CreateInterface", or null.
CreateInterfaceFn Sys_GetFactory(CSysModule *pModule);
// The "CreateInterface" of a module that is already loaded, found by file name.
CreateInterfaceFn Sys_GetFactory(const char *pModuleName);
