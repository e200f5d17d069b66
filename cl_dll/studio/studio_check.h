// Studio files come from servers and other players: each model is checked once, on its
// first use, before anything is read from it, and the verdict is kept with the model.
#pragma once

#include <cstddef>

#include "engine/model.h"
#include "engine/studio.h"
#include "public/studio_check.h"

// The kept verdict on a model whose header is `header`; the first call checks the file
// and prints one console line naming the model and the defect when it fails.
bool StudioModelIsSound(const model_t *model, const studiohdr_t *header);
