#include "cl_dll/studio/studio_check.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "cl_dll/cl_dll.h"

namespace {

struct Verdict
{
	const studiohdr_t *header;
	studiohdr_t seen;
	StudioFrame frame;
	bool sound;
	char defect[160];  // the refusal the console was told of
};

// One entry per model record drawn since the last map began; it allocates only when a
// record is first seen.
std::unordered_map<const model_t *, Verdict> &Verdicts()
{
	static std::unordered_map<const model_t *, Verdict> verdicts;
	return verdicts;
}

bool SameFrame(const StudioFrame &a, const StudioFrame &b)
{
	return a.count == b.count && a.time == b.time;
}

}  // namespace

bool StudioModelIsSound(const model_t *model, const studiohdr_t *header, const StudioFrame &frame)
{
	auto &verdicts = Verdicts();
	auto found = verdicts.find(model);
	const bool same_header = found != verdicts.end() && found->second.header == header &&
		std::memcmp(&found->second.seen, header, sizeof(studiohdr_t)) == 0;
	if (same_header && SameFrame(found->second.frame, frame))
		return found->second.sound;

	char defect[160];
	const char *why = StudioModelDefect(header, defect, sizeof(defect));
	// The same refusal of what may well be the same file is not said again every frame.
	const bool told = same_header && !found->second.sound && why != nullptr && std::strcmp(found->second.defect, why) == 0;
	if (why != nullptr && !told)
	{
		char name[sizeof(model->name) + 1] = {};
		std::memcpy(name, model->name, sizeof(model->name));
		gEngfuncs.Con_Printf("Error: studio model %s refused: %s\n", name, why);
	}
	Verdict &verdict = verdicts[model];
	verdict = Verdict{header, *header, frame, why == nullptr, {}};
	if (why != nullptr)
		std::snprintf(verdict.defect, sizeof(verdict.defect), "%s", why);
	return why == nullptr;
}

void StudioForgetVerdicts()
{
	Verdicts().clear();
}
