#include "public/studio_runs.h"

#include <climits>

#include "public/studio_check.h"

namespace {

bool Inside(const mstudioanimvalue_t *v, int words, const byte *end)
{
	return reinterpret_cast<const byte *>(v + words) <= end;
}

// The run that holds frame k (k becomes the frame within it), or null when the walk
// would leave the data or meets a run of total 0 first. The run's stored values lie
// inside the data.
const mstudioanimvalue_t *FindRun(const mstudioanimvalue_t *v, const byte *end, int &k)
{
	if (!Inside(v, 1, end))
		return nullptr;
	if (v->num.total < v->num.valid)
		k = 0;
	while (v->num.total <= k)
	{
		if (v->num.total == 0)
			return nullptr;
		k -= v->num.total;
		v += v->num.valid + 1;
		if (!Inside(v, 1, end))
			return nullptr;
		if (v->num.total < v->num.valid)
			k = 0;
	}
	return Inside(v, v->num.valid + 1, end) ? v : nullptr;
}

// The first value of the next run, or `fallback` when the stream has none inside.
float NextRunValue(const mstudioanimvalue_t *v, const byte *end, float fallback)
{
	const int at = v->num.valid + 2;
	return Inside(v, at + 1, end) ? v[at].value : fallback;
}

}  // namespace

const mstudioanimvalue_t *StudioChannel(const mstudioanim_t *panim, int channel, const byte *end)
{
	if (end == nullptr || panim->offset[channel] == 0 || !StudioOffsetFits(panim->offset[channel]))
		return nullptr;
	const auto *stream =
		reinterpret_cast<const mstudioanimvalue_t *>(reinterpret_cast<const byte *>(panim) + panim->offset[channel]);
	return Inside(stream, 1, end) ? stream : nullptr;
}

void StudioSampleRotation(const mstudioanimvalue_t *stream, const byte *end, int frame, bool last,
	StudioSamples *samples)
{
	int k = frame;
	const mstudioanimvalue_t *v = FindRun(stream, end, k);
	if (v == nullptr)
	{
		samples->first = samples->second = 0.0f;
		return;
	}
	const int valid = v->num.valid, total = v->num.total;
	if (valid > k)
	{
		samples->first = v[k + 1].value;
		if (valid > k + 1)
			samples->second = v[k + 2].value;
		else if (total > k + 1)
			samples->second = samples->first;
		else
			samples->second = NextRunValue(v, end, samples->first);
	}
	else
	{
		samples->first = v[valid].value;
		if (total > k + 1)
			samples->second = samples->first;
		else
			samples->second = NextRunValue(v, end, samples->first);
	}
	if (last)
		samples->second = samples->first;
}

float StudioSamplePosition(const mstudioanimvalue_t *stream, const byte *end, int frame, float s, bool last)
{
	int k = frame;
	const mstudioanimvalue_t *v = FindRun(stream, end, k);
	if (v == nullptr)
		return 0.0f;
	const int valid = v->num.valid, total = v->num.total;
	if (valid > k)
	{
		if (valid > k + 1 && !last)
			return v[k + 1].value * (1.0f - s) + v[k + 2].value * s;
		return v[k + 1].value;
	}
	if (total <= k + 1 && !last)
		return v[valid].value * (1.0f - s) + NextRunValue(v, end, v[valid].value) * s;
	return v[valid].value;
}

bool StudioStreamCovers(const mstudioanimvalue_t *stream, const byte *end, int frames)
{
	// The walk to a frame passes every run the walks to the earlier frames stop in, and
	// each of those runs' values lie before the next header it reads: so the walk to the
	// last frame alone tells, in one pass no longer than the stream.
	if (frames < 1)
		return true;
	int k = frames - 1;
	return FindRun(stream, end, k) != nullptr;
}

int StudioStreamFrames::Frames(const mstudioanimvalue_t *stream)
{
	// A stream at an odd offset from the start shares no run with one at an even offset, and
	// no stream of a sound file lies there: its walk is not kept.
	const bool kept = (reinterpret_cast<const byte *>(stream) - start_) % 2 == 0;
	if (kept && frames_.empty())
		frames_.assign(static_cast<size_t>(end_ - start_) / 2, -1);
	const auto known = [this](const mstudioanimvalue_t *v) -> int & {
		return frames_[static_cast<size_t>(reinterpret_cast<const byte *>(v) - start_) / 2];
	};

	// Forward to a run whose answer is known or needs no later run (as FindRun meets them),
	// then back over the runs passed: each holds its own frames and those after it.
	int after = 0;
	const mstudioanimvalue_t *v = stream;
	path_.clear();
	for (;;)
	{
		if (!Inside(v, 1, end_))
			break;
		if (kept && known(v) != -1)
		{
			after = known(v);
			break;
		}
		++runs_read_;
		const int valid = v->num.valid, total = v->num.total;
		if (total == 0 || !Inside(v, valid + 1, end_))
			break;
		if (total < valid)
		{
			after = INT_MAX;  // a run that restarts the count holds every frame from here on
			break;
		}
		path_.push_back(v);
		v += valid + 1;
	}
	if (kept && Inside(v, 1, end_))
		known(v) = after;
	while (!path_.empty())
	{
		const long long frames = path_.back()->num.total + static_cast<long long>(after);
		after = frames > INT_MAX ? INT_MAX : static_cast<int>(frames);
		if (kept)
			known(path_.back()) = after;
		path_.pop_back();
	}
	return after;
}
