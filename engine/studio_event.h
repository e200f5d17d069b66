/*
 * An animation event of a studio model: the engine hands it to the client's studio
 * event hook when the model's animation passes its frame.
 */
#pragma once

#include "engine/records.h"

QORV_EXTERN_C_BEGIN

struct mstudioevent_s
{
	int32_t frame;
	int32_t event; /* 5000 and above: client events */
	int32_t unused;
	char options[64]; /* from the model file: not always terminated */
};

QORV_EXTERN_C_END

static_assert(sizeof(mstudioevent_t) == 76, "mstudioevent_t is 76 bytes");
static_assert(offsetof(mstudioevent_t, options) == 12, "mstudioevent_t.options");
