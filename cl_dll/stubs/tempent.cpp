/*
 * The temporary-entity helpers leave each entity untouched, and TempEnt_ClientIndex answers 0.
 */
#include "cl_dll/stubs/tempent.h"

void TempEnt_Apply(TEMPENTITY *ent, const TempEntSettings &settings) {}

int TempEnt_ClientIndex(const TEMPENTITY *ent)
{
	return 0;
}

void TempEnt_End(TEMPENTITY *ent) {}
