/*
 * Defines g_Environment, the one CEnvironment object that the header declares extern for other
 * client code.
 */
#include "cl_dll/stubs/weather.h"

CEnvironment g_Environment;
