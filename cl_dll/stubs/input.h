// The input code now lives in cl_dll/input/; this name stays until every includer
// points there.
#pragma once

#include "cl_dll/input/input.h"
