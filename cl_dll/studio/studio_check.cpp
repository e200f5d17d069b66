#include "cl_dll/studio/studio_check.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "cl_dll/cl_dll.h"

bool StudioModelIsSound(const model_t *model, const studiohdr_t *header)
{
	struct Verdict
	{
		const studiohdr_t *header;
		studiohdr_t seen;
		bool sound;
	};
	// One entry per model ever drawn; it allocates only when a model is first seen. The
	// engine may load another file into the same record at the same address (a new map), so
	// a verdict holds only for the header it was made on.
	static std::unordered_map<const model_t *, Verdict> verdicts;
	auto found = verdicts.find(model);
	if (found != verdicts.end() && found->second.header == header &&
		std::memcmp(&found->second.seen, header, sizeof(studiohdr_t)) == 0)
		return found->second.sound;

	char defect[160];
	const char *why = StudioModelDefect(header, defect, sizeof(defect));
	if (why != nullptr)
	{
		char name[sizeof(model->name) + 1] = {};
		std::memcpy(name, model->name, sizeof(model->name));
		gEngfuncs.Con_Printf("Error: studio model %s refused: %s\n", name, why);
	}
	verdicts[model] = Verdict{header, *header, why == nullptr};
	return why == nullptr;
}
