// The walk through a channel's value stream: runs of {valid, total} headers and stored
// values. Every read stays before `end`, the end of the data the stream lies in; a run of
// total 0 ends the walk there, and a stream that breaks off counts as no stream.
#pragma once

#include "engine/studio.h"

struct StudioSamples
{
	float first;   // the frame's value
	float second;  // the next frame's value
};

// The start of channel `channel`'s stream of a bone's record, or null when the channel
// has none or its stream does not lie inside the data.
const mstudioanimvalue_t *StudioChannel(const mstudioanim_t *panim, int channel, const byte *end);

// A rotation channel at `frame`: the two samples to mix. `last` says the next frame lies
// at or past the sequence's last, so the second sample is the first.
void StudioSampleRotation(const mstudioanimvalue_t *stream, const byte *end, int frame, bool last,
	StudioSamples *samples);

// A position channel at `frame` + s, the stored values mixed (not yet scaled).
float StudioSamplePosition(const mstudioanimvalue_t *stream, const byte *end, int frame, float s, bool last);

// Whether frames 0 to `frames` - 1 of a stream all lie inside the data; one walk, in
// time proportional to the stream's length whatever `frames` is.
bool StudioStreamCovers(const mstudioanimvalue_t *stream, const byte *end, int frames);
