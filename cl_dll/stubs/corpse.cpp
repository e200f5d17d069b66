/*
 * Records the arguments of the latest CreateCorpse call in g_LastCorpse and counts the calls in
 * g_iCorpseRequests.
 */
#include "cl_dll/stubs/corpse.h"

#include <cstring>

#include "public/crtlib.h"

CorpseRequest g_LastCorpse = {};
int g_iCorpseRequests = 0;

void CreateCorpse(const vec3_t origin, const vec3_t angles, const char *model, float animTime, int sequence, int body)
{
	memcpy(g_LastCorpse.origin, origin, sizeof(vec3_t));
	memcpy(g_LastCorpse.angles, angles, sizeof(vec3_t));
	// A null model is stored as an empty name.
	Q_strncpy(g_LastCorpse.model, model != nullptr ? model : "", sizeof(g_LastCorpse.model));
	g_LastCorpse.animTime = animTime;
	g_LastCorpse.sequence = sequence;
	g_LastCorpse.body = body;
	++g_iCorpseRequests;
}
