// Animation events of studio models: muzzle flashes, sparks and sounds at attachments.
#include <cstdlib>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "engine/cl_entity.h"
#include "engine/efx_api.h"
#include "engine/studio.h"

namespace {

// The options come from a model file: at most 64 characters, not always terminated.
struct EventOptions
{
	// The whole options array is copied and the extra byte set to the terminator. Text is
	// therefore always a string, even when the model's bytes fill every slot.
	explicit EventOptions(const mstudioevent_t &event)
	{
		std::memcpy(text, event.options, sizeof(event.options));
		text[sizeof(event.options)] = '\0';
	}
	// Reads a leading integer; text that starts with no digits gives 0.
	int Number() const { return std::atoi(text); }

	char text[sizeof(mstudioevent_t::options) + 1];
};

void MuzzleFlashAt(cl_entity_t *entity, int attachment, const EventOptions &options)
{
	// The caller picks attachment 0 to 3. The options number is passed as the flash's second
	// argument.
	gEngfuncs.pEfxAPI->R_MuzzleFlash(entity->attachment[attachment], options.Number());
}

}  // namespace

void HUD_StudioEvent(const mstudioevent_t *event, cl_entity_t *entity)
{
	if (event == nullptr || entity == nullptr)
		return;
	const EventOptions options(*event);
	// Events 5001, 5011, 5021 and 5031 flash at attachments 0 to 3. Event 5002 sparks at
	// attachment 0, using the options number. Event 5004 plays the sound named by the options. Any
	// other event is ignored.
	switch (event->event)
	{
	case 5001: MuzzleFlashAt(entity, 0, options); break;
	case 5011: MuzzleFlashAt(entity, 1, options); break;
	case 5021: MuzzleFlashAt(entity, 2, options); break;
	case 5031: MuzzleFlashAt(entity, 3, options); break;
	case 5002: gEngfuncs.pEfxAPI->R_SparkEffect(entity->attachment[0], options.Number(), -100, 100); break;
	case 5004:
		// The local player and the view model play the sound without a position. Other entities
		// play it at attachment 0.
		if (entity == gEngfuncs.GetLocalPlayer() || entity == gEngfuncs.GetViewModel())
			gEngfuncs.pfnPlaySoundByName(options.text, 1.0f);
		else
			gEngfuncs.pfnPlaySoundByNameAtLocation(const_cast<char *>(options.text), 1.0f, entity->attachment[0]);
		break;
	default: break;
	}
}
