// Stand-in for the shared player movement and the material table until they are built.
#pragma once

#include "engine/cdll_int.h"

void PM_Move(playermove_t *ppmove, int server);
void PM_Init(playermove_t *ppmove);
char PM_FindTextureType(char *name);
