// Scene records that the menu fills for its player-model preview and hands to the
// engine's scene rendering. The engine owns the entity; the menu writes a few fields.
#pragma once

#include "engine/basetypes.h"
#include "engine/cl_entity.h"
#include "engine/view_pass.h"

QORV_EXTERN_C_BEGIN

// Entity types for CL_CreateVisibleEntity.
enum
{
	ET_NORMAL = 0,
	ET_PLAYER = 1
};

// The effects bit that the menu sets on its preview entity.
enum
{
	EF_PREVIEW_FULLBRIGHT = 1 << 27
};

QORV_EXTERN_C_END
