// Named interfaces that the engine and a library exchange as objects: the base of
// every such object and the factory that hands one out by name. C++ only: these
// are objects with virtual operations, not C tables.
#pragma once

// The name of the factory a library exports.
#define CREATEINTERFACE_PROCNAME "CreateInterface"

// Base of every interface handed out through a factory.
class IBaseInterface
{
public:
	virtual ~IBaseInterface() {}
};

enum
{
	IFACE_OK = 0,
	IFACE_FAILED = 1
};

// A factory: the interface of that name, or null; *returnCode (when given) says which.
typedef IBaseInterface *(*CreateInterfaceFn)(const char *pName, int *pReturnCode);
