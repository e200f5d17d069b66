/*
 * Checks a studio model's header and the tables it points to before anything else reads them,
 * writing a description of the first defect into the caller's buffer and returning it, or
 * returning null when it finds none. StudioModelDefect runs the checks in dependency order: first
 * the header length and the counts against their limits, then each table's extent and offset
 * against the file length, and only then the records themselves through BonesDefect,
 * SequencesDefect and BodyDefect, which read records the earlier checks have placed inside the
 * file.
 */
#include "public/studio_check.h"

#include <cstdio>

namespace {

// Takes long long so that callers' ints widen to match %lld; returns out so a check can return its
// message directly.
const char *Say(char *out, size_t size, const char *format, long long a = 0, long long b = 0)
{
	std::snprintf(out, size, format, a, b);
	return out;
}

const char *BonesDefect(const studiohdr_t *h, char *out, size_t size)
{
	for (int i = 0; i < h->numbones; ++i)
	{
		const auto bone = StudioRecord<mstudiobone_t>(h, h->boneindex, i);
		// Parents must be -1 or an earlier bone, so walking bones in order meets each parent
		// before its children and no chain can loop.
		if (bone.parent < -1 || bone.parent >= i)
			return Say(out, size, "bone %lld has parent %lld, not an earlier bone", i, bone.parent);
		for (int c = 0; c < 6; ++c)
		{
			// Each of the six slots holds -1 for none or an index below numbonecontrollers.
			const int controller = bone.bonecontroller[c];
			if (controller != -1 && (controller < 0 || controller >= h->numbonecontrollers))
				return Say(out, size, "bone %lld names controller %lld", i, controller);
		}
	}
	for (int i = 0; i < h->numbonecontrollers; ++i)
	{
		const auto controller = StudioRecord<mstudiobonecontroller_t>(h, h->bonecontrollerindex, i);
		if (controller.bone < 0 || controller.bone >= h->numbones)
			return Say(out, size, "controller %lld drives bone %lld", i, controller.bone);
		if (controller.index < 0)
			return Say(out, size, "controller %lld has index %lld", i, controller.index);
	}
	for (int i = 0; i < h->numattachments; ++i)
	{
		const auto attachment = StudioRecord<mstudioattachment_t>(h, h->attachmentindex, i);
		if (attachment.bone < 0 || attachment.bone >= h->numbones)
			return Say(out, size, "attachment %lld is on bone %lld", i, attachment.bone);
	}
	return nullptr;
}

// A stream counts its frames in runs of at most 255, each behind a header of its own,
// so a stream inside the file counts at most this many: a writer never gives a sequence
// more frames than its streams hold.
long long MostFramesAnimated(const studiohdr_t *h)
{
	// Integer division comes first: the number of whole value records the file could hold, times
	// 255 frames per run.
	return static_cast<long long>(h->length) / static_cast<long long>(sizeof(mstudioanimvalue_t)) * 255;
}

const char *SequencesDefect(const studiohdr_t *h, char *out, size_t size)
{
	for (int i = 0; i < h->numseq; ++i)
	{
		const auto s = StudioRecord<mstudioseqdesc_t>(h, h->seqindex, i);
		if (s.numframes < 1)
			return Say(out, size, "sequence %lld has %lld frames", i, s.numframes);
		// Only group 0 is checked against this file's length, for both frame count and animation
		// extent.
		if (s.seqgroup == 0 && s.numframes > MostFramesAnimated(h))
			return Say(out, size, "sequence %lld has %lld frames, more than its file can animate", i, s.numframes);
		if (s.motionbone < 0 || s.motionbone >= h->numbones)
			return Say(out, size, "sequence %lld moves bone %lld", i, s.motionbone);
		if (s.seqgroup < 0 || s.seqgroup >= h->numseqgroups)
			return Say(out, size, "sequence %lld lies in group %lld", i, s.seqgroup);
		if (s.numblends < 1 || s.numblends > MAXSTUDIOBLENDS)
			return Say(out, size, "sequence %lld has %lld blends", i, s.numblends);
		// Group 0's animation spans numblends * numbones records from animindex; the product is
		// formed in long long so it cannot overflow an int.
		if (s.seqgroup == 0 &&
			!StudioRecordsInside(s.animindex, static_cast<long long>(s.numblends) * h->numbones,
				sizeof(mstudioanim_t), h->length))
			return Say(out, size, "the animation of sequence %lld lies outside the file", i);
		if (!StudioOffsetFits(s.animindex) || (s.numevents > 0 && !StudioOffsetFits(s.eventindex)))
			return Say(out, size, "the animation or events of sequence %lld lie at an odd offset", i);
	}
	return nullptr;
}

const char *BodyDefect(const studiohdr_t *h, char *out, size_t size)
{
	for (int i = 0; i < h->numbodyparts; ++i)
	{
		const auto part = StudioRecord<mstudiobodyparts_t>(h, h->bodypartindex, i);
		// A part needs a nonzero base, at least one submodel, and a submodel table inside the file
		// at an offset that fits.
		if (part.base == 0 || part.nummodels < 1 ||
			!StudioRecordsInside(part.modelindex, part.nummodels, sizeof(mstudiomodel_t), h->length) ||
			!StudioOffsetFits(part.modelindex))
			return Say(out, size, "body part %lld has no usable submodels", i);
	}
	return nullptr;
}

}  // namespace

// Used bones come first and -1 fills the rest: with 5 bones, {3, -1, -1, -1} passes, {3, -1, 2,
// -1} fails for a bone after a -1, a leading -1 fails for using none, and 7 fails as out of range.
bool StudioWeightSound(const mstudioboneweight_t &weight, int numbones)
{
	bool used = true;
	for (const int8_t bone : weight.bone)
	{
		if (bone == -1)
			used = false;
		else if (!used || bone < 0 || bone >= numbones)
			return false;
	}
	return weight.bone[0] != -1;
}

const char *StudioModelDefect(const studiohdr_t *h, char *out, size_t size)
{
	// The header must fit inside length before any of its offsets are compared with it.
	if (h->length < static_cast<int>(sizeof(studiohdr_t)))
		return Say(out, size, "length %lld is shorter than the header", h->length);
	if (h->numbones < 0 || h->numbones > MAXSTUDIOBONES)
		return Say(out, size, "%lld bones (at most %lld)", h->numbones, MAXSTUDIOBONES);
	if (h->numbonecontrollers < 0 || h->numbonecontrollers > MAXSTUDIOCONTROLLERS)
		return Say(out, size, "%lld bone controllers (at most %lld)", h->numbonecontrollers, MAXSTUDIOCONTROLLERS);
	// At least one group is required, since every sequence must name a group from 0 to
	// numseqgroups - 1.
	if (h->numseqgroups < 1 || h->numseqgroups > MAXSTUDIOGROUPS)
		return Say(out, size, "%lld sequence groups (1 to %lld)", h->numseqgroups, MAXSTUDIOGROUPS);

	struct Table
	{
		const char *what;
		int offset, count;
		size_t size;
	};
	const Table tables[] = {
		{"bones", h->boneindex, h->numbones, sizeof(mstudiobone_t)},
		{"bone controllers", h->bonecontrollerindex, h->numbonecontrollers, sizeof(mstudiobonecontroller_t)},
		{"sequences", h->seqindex, h->numseq, sizeof(mstudioseqdesc_t)},
		{"sequence groups", h->seqgroupindex, h->numseqgroups, sizeof(mstudioseqgroup_t)},
		{"attachments", h->attachmentindex, h->numattachments, sizeof(mstudioattachment_t)},
		{"body parts", h->bodypartindex, h->numbodyparts, sizeof(mstudiobodyparts_t)},
	};
	// Each table must lie wholly inside the file, and a non-empty one must start where
	// StudioOffsetFits allows; an empty table's offset is not checked for fit.
	for (const Table &t : tables)
	{
		if (!StudioRecordsInside(t.offset, t.count, static_cast<long long>(t.size), h->length))
		{
			std::snprintf(out, size, "%d %s at %d lie outside its %d bytes", t.count, t.what, t.offset, h->length);
			return out;
		}
		if (t.count > 0 && !StudioOffsetFits(t.offset))
		{
			std::snprintf(out, size, "%s at %d lie at an odd offset", t.what, t.offset);
			return out;
		}
	}
	// Record checks come last, once every table they read is known to lie inside the file.
	if (const char *defect = BonesDefect(h, out, size))
		return defect;
	if (const char *defect = SequencesDefect(h, out, size))
		return defect;
	return BodyDefect(h, out, size);
}
