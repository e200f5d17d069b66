// The walk through a channel's value stream: runs of {valid, total} headers and stored
// values. Every read stays before `end`, the end of the data the stream lies in; a run of
// total 0 ends the walk there, and a stream that breaks off counts as no stream.
#pragma once

#include <vector>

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

// How many of the first frames of each stream of one file lie inside it, with every run
// header read at most once however many channels share or overlap a stream: a walk that
// reaches a run an earlier walk has read takes that walk's answer. So asking it for every
// channel of every sequence costs the channels plus the file's length.
class StudioStreamFrames
{
public:
	// The data the streams lie in, from `start` (the file's header) to `end`.
	StudioStreamFrames(const byte *start, const byte *end) : start_(start), end_(end) {}

	// n when frames 0 to n - 1 of `stream` lie inside the data and frame n does not, INT_MAX
	// when every frame does: StudioStreamCovers(stream, end, frames) is Frames(stream) >= frames.
	// `stream` lies at or after `start`.
	int Frames(const mstudioanimvalue_t *stream);

	// The run headers read so far.
	long long RunsRead() const
	{
		return runs_read_;
	}

private:
	const byte *start_;
	const byte *end_;
	std::vector<int> frames_;                       // per 16-bit word after `start`, -1 until known
	std::vector<const mstudioanimvalue_t *> path_;  // the runs of the walk under way
	long long runs_read_ = 0;
};
