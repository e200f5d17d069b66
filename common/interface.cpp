#include "common/interface.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

#include "public/crtlib.h"

InterfaceReg *InterfaceReg::s_pInterfaceRegs = nullptr;

InterfaceReg::InterfaceReg(InstantiateInterfaceFn fn, const char *pName) : m_CreateFn(fn), m_pName(pName)
{
	m_pNext = s_pInterfaceRegs;
	s_pInterfaceRegs = this;
}

IBaseInterface *CreateInterfaceLocal(const char *pName, int *pReturnCode)
{
	if (pName != nullptr)
	{
		for (InterfaceReg *pCur = InterfaceReg::s_pInterfaceRegs; pCur != nullptr; pCur = pCur->m_pNext)
		{
			if (strcmp(pCur->m_pName, pName) == 0)
			{
				if (pReturnCode)
					*pReturnCode = IFACE_OK;
				return pCur->m_CreateFn();
			}
		}
	}
	if (pReturnCode)
		*pReturnCode = IFACE_FAILED;
	return nullptr;
}

IBaseInterface *CreateInterface(const char *pName, int *pReturnCode)
{
	return CreateInterfaceLocal(pName, pReturnCode);
}

CreateInterfaceFn Sys_GetFactoryThis()
{
	return CreateInterfaceLocal;
}

namespace {

// The platform's handle of a module; never dereferenced.
CSysModule *ToModule(void *handle)
{
	return reinterpret_cast<CSysModule *>(handle);
}

}  // namespace

CSysModule *Sys_LoadModule(const char *pModuleName)
{
	if (pModuleName == nullptr || pModuleName[0] == '\0')
		return nullptr;

	char szAbsoluteName[1024];
	if (pModuleName[0] == '/')
	{
		if (Q_snprintf(szAbsoluteName, sizeof(szAbsoluteName), "%s", pModuleName) < 0)
			return nullptr;
	}
	else
	{
		char szCwd[1024];
		if (getcwd(szCwd, sizeof(szCwd)) == nullptr)
			return nullptr;
		size_t len = strlen(szCwd);
		if (len > 0 && szCwd[len - 1] == '/')
			szCwd[len - 1] = '\0';
		// A name that does not fit is refused rather than cut into another file's name.
		if (Q_snprintf(szAbsoluteName, sizeof(szAbsoluteName), "%s/%s", szCwd, pModuleName) < 0)
			return nullptr;
	}

	void *hDLL = dlopen(szAbsoluteName, RTLD_NOW);
	if (hDLL == nullptr)
	{
		const char *error = dlerror();
		printf("Error:%s\n", error != nullptr ? error : "");

		char szWithSuffix[1024];
		if (Q_snprintf(szWithSuffix, sizeof(szWithSuffix), "%s.so", szAbsoluteName) >= 0)
			hDLL = dlopen(szWithSuffix, RTLD_NOW);
	}
	return ToModule(hDLL);
}

void Sys_UnloadModule(CSysModule *pModule)
{
	if (pModule != nullptr)
		dlclose(pModule);
}

void *Sys_GetProcAddress(void *pModule, const char *pName)
{
	if (pModule == nullptr || pName == nullptr)
		return nullptr;
	return dlsym(pModule, pName);
}

CreateInterfaceFn Sys_GetFactory(CSysModule *pModule)
{
	if (pModule == nullptr)
		return nullptr;
	return reinterpret_cast<CreateInterfaceFn>(dlsym(pModule, CREATEINTERFACE_PROCNAME));
}

namespace {

// A module that is already loaded, by its file name; null for a null name or one not loaded.
void *GetModuleHandle(const char *pName)
{
	if (pName == nullptr)
		return nullptr;
	return dlopen(pName, RTLD_NOW | RTLD_NOLOAD);
}

}  // namespace

CreateInterfaceFn Sys_GetFactory(const char *pModuleName)
{
	void *handle = GetModuleHandle(pModuleName);
	if (handle == nullptr)
		return nullptr;
	CreateInterfaceFn fn = reinterpret_cast<CreateInterfaceFn>(dlsym(handle, CREATEINTERFACE_PROCNAME));
	// RTLD_NOLOAD still counts a reference; the module stays as loaded as it was.
	dlclose(handle);
	return fn;
}
