// Studio files come from servers and other players: a model is checked before anything
// is read from it, and the verdict is kept only while it can be about no other file.
#pragma once

#include <cstddef>

#include "engine/model.h"
#include "engine/studio.h"
#include "public/studio_check.h"

// A render frame as the studio table's GetTimes gives it. The engine loads and frees
// model data between frames, never inside one.
struct StudioFrame
{
	int count;
	double time;
};

// The verdict on a model whose header is `header`, drawn in `frame`. It is made again in
// every new frame: the engine may have freed the model since and loaded another file
// into the same record, at the same address, with the same header. A file that fails
// gets one console line naming the model and the defect, not one per frame.
bool StudioModelIsSound(const model_t *model, const studiohdr_t *header, const StudioFrame &frame);

// Forgets every verdict: the engine loads the models of a new map, and its frames count
// from the start again.
void StudioForgetVerdicts();
