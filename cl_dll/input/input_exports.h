// The input entry points the engine finds by plain name, beside the client table's.
#pragma once

#include "cl_dll/exports.h"

CLIENT_EXPORT void IN_ClientMoveEvent(float forwardmove, float sidemove);
CLIENT_EXPORT void IN_ClientLookEvent(float relyaw, float relpitch);
CLIENT_EXPORT void CAM_ClearStates(void);
