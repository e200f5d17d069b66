// Every event script the client handles, hooked once when the library loads: the 30
// scripts of every game, and 15 more in the campaign edition's directory.
#include <strings.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/events/ev_handlers.h"
#include "cl_dll/events/events.h"

namespace {

// Pairs an event script's path with the handler the engine calls for it.
struct EventHook
{
	const char *script;
	void (*handler)(event_args_t *args);
};

// Hooked for every game directory, in table order.
const EventHook kEvents[] = {
	{"events/ak47.sc", EV_FireAK47},
	{"events/aug.sc", EV_FireAUG},
	{"events/awp.sc", EV_FireAWP},
	{"events/createexplo.sc", EV_CreateExplo},
	{"events/createsmoke.sc", EV_CreateSmoke},
	{"events/deagle.sc", EV_FireDEAGLE},
	{"events/decal_reset.sc", EV_DecalReset},
	{"events/elite_left.sc", EV_FireEliteLeft},
	{"events/elite_right.sc", EV_FireEliteRight},
	{"events/famas.sc", EV_FireFAMAS},
	{"events/fiveseven.sc", EV_Fire57},
	{"events/g3sg1.sc", EV_FireG3SG1},
	{"events/galil.sc", EV_FireGALIL},
	{"events/glock18.sc", EV_Fireglock18},
	{"events/knife.sc", EV_Knife},
	{"events/m249.sc", EV_FireM249},
	{"events/m3.sc", EV_FireM3},
	{"events/m4a1.sc", EV_FireM4A1},
	{"events/mac10.sc", EV_FireMAC10},
	{"events/mp5n.sc", EV_FireMP5},
	{"events/p228.sc", EV_FireP228},
	{"events/p90.sc", EV_FireP90},
	{"events/scout.sc", EV_FireScout},
	{"events/sg550.sc", EV_FireSG550},
	{"events/sg552.sc", EV_FireSG552},
	{"events/tmp.sc", EV_FireTMP},
	{"events/ump45.sc", EV_FireUMP45},
	{"events/usp.sc", EV_FireUSP},
	{"events/vehicle.sc", EV_Vehicle},
	{"events/xm1014.sc", EV_FireXM1014},
};

// Hooked only after kEvents, and only when CampaignEdition holds.
const EventHook kCampaignEvents[] = {
	{"events/m60.sc", EV_FireM60},
	{"events/camera.sc", EV_FireCamera},
	{"events/fiberopticcamera.sc", EV_FireFiberOpticCamera},
	{"events/shieldgun.sc", EV_FireShieldGun},
	{"events/blowtorchholster.sc", EV_HolsterBlowtorch},
	{"events/blowtorchidle.sc", EV_IdleBlowtorch},
	{"events/blowtorch.sc", EV_FireBlowtorch},
	{"events/laws.sc", EV_FireLaws},
	{"events/briefcase.sc", EV_FireBriefcase},
	{"events/medkit.sc", EV_FireMedkit},
	{"events/syringe.sc", EV_FireSyringe},
	{"events/radio.sc", EV_FireRadio},
	{"events/zipline.sc", EV_FireZipline},
	{"events/create_glass.sc", EV_CreateGlass},
	{"events/explosion.sc", EV_GrenadeExplosion},
};

// Compares the game directory's name with bmcamp, ignoring case, so BMCAMP matches too. A missing
// function or a null name counts as not the campaign edition.
bool CampaignEdition()
{
	const char *directory = gEngfuncs.pfnGetGameDirectory ? gEngfuncs.pfnGetGameDirectory() : nullptr;
	return directory != nullptr && strcasecmp(directory, "bmcamp") == 0;
}

}  // namespace

// The shared table is hooked before the directory check, so its scripts are hooked whatever the
// check finds.
void Game_HookEvents()
{
	for (const EventHook &hook : kEvents)
		gEngfuncs.pfnHookEvent(hook.script, hook.handler);
	if (!CampaignEdition())
		return;
	for (const EventHook &hook : kCampaignEvents)
		gEngfuncs.pfnHookEvent(hook.script, hook.handler);
}
