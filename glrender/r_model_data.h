// Per-model render data: built when the engine has loaded a model, released before it
// frees one (r_model_data.cpp); the alias branch of loading (r_alias_load.cpp).
#pragma once

#include "glrender/r_local.h"

qboolean Mod_LooksLikeWaterTexture(const char *name);
void Mod_UnloadTextures(model_t *mod);
void Mod_BrushUnloadTextures(model_t *mod);
void Mod_AliasUnloadTextures(void *data);
void Mod_StudioUnloadTextures(void *data);
// Builds an alias model's skins and display lists from the model file; `loaded` is set
// only when the header was there and every part of the file was sound.
void Mod_LoadAliasModel(model_t *mod, const void *buffer, size_t buffersize, qboolean *loaded);
