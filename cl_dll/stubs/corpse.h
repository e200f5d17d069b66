// Stand-in for the corpse code of the bullet effects until it is built: CreateCorpse
// keeps what it was asked for, so that its caller can be checked.
#pragma once

#include "engine/basetypes.h"

void CreateCorpse(const vec3_t origin, const vec3_t angles, const char *model, float animTime, int sequence, int body);

// The arguments of the last CreateCorpse and how many calls there were.
struct CorpseRequest
{
	vec3_t origin;
	vec3_t angles;
	char model[64];
	float animTime;
	int sequence;
	int body;
};
extern CorpseRequest g_LastCorpse;
extern int g_iCorpseRequests;
