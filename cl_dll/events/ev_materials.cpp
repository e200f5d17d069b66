/*
 * Maps a texture-type letter to a fixed material record: which impact sounds to pick from, their
 * volume and attenuation, a power factor, a dust colour and whether sparks fly. The records are
 * built once from the sound tables through the SOUNDS macro, which fills in both the sound list
 * and its length. EV_BulletMaterial returns a reference to one of these static records, which
 * stays valid for the whole run of the program.
 */
#include "cl_dll/events/ev_materials.h"

namespace {

const char *const kStep[] = {"player/pl_step1.wav", "player/pl_step2.wav"};
const char *const kDirt[] = {"player/pl_dirt1.wav", "player/pl_dirt2.wav", "player/pl_dirt3.wav"};
const char *const kFlesh[] = {"weapons/bullet_hit1.wav", "weapons/bullet_hit2.wav"};
const char *const kGrate[] = {"player/pl_grate1.wav", "player/pl_grate4.wav"};
const char *const kMetal[] = {"player/pl_metal1.wav", "player/pl_metal2.wav"};
const char *const kSnow[] = {"player/pl_snow1.wav", "player/pl_snow2.wav", "player/pl_snow3.wav",
	"player/pl_snow4.wav", "player/pl_snow5.wav", "player/pl_snow6.wav"};
const char *const kGlass[] = {"debris/glass1.wav", "debris/glass2.wav", "debris/glass3.wav"};
const char *const kSlosh[] = {"player/pl_slosh1.wav", "player/pl_slosh3.wav", "player/pl_slosh2.wav",
	"player/pl_slosh4.wav"};
const char *const kTile[] = {"player/pl_tile1.wav", "player/pl_tile3.wav", "player/pl_tile2.wav",
	"player/pl_tile4.wav"};
const char *const kDuct[] = {"player/pl_duct1.wav"};
const char *const kWood[] = {"debris/wood1.wav", "debris/wood2.wav", "debris/wood3.wav"};

// Fills the first two fields with an array and its element count. It only works on real arrays,
// not pointers. For example, kDirt gives kDirt and 3.
#define SOUNDS(list) list, static_cast<int>(sizeof(list) / sizeof(list[0]))

// Concrete differs from the default only in two ways: a 0.25 power factor and a lighter dust
// colour of 65 in each channel.
const BulletMaterial kConcrete = {SOUNDS(kStep), 0.9f, 0.8f, 0.25f, 65, 65, 65, true};
const BulletMaterial kOther = {SOUNDS(kStep), 0.9f, 0.8f, 1.0f, 40, 40, 40, true};
const BulletMaterial kDirtMaterial = {SOUNDS(kDirt), 0.9f, 0.8f, 1.0f, 40, 40, 40, true};
const BulletMaterial kFleshMaterial = {SOUNDS(kFlesh), 1.0f, 1.0f, 1.0f, 40, 40, 40, true};
const BulletMaterial kGrateMaterial = {SOUNDS(kGrate), 0.9f, 0.8f, 0.5f, 40, 40, 40, true};
const BulletMaterial kMetalMaterial = {SOUNDS(kMetal), 0.9f, 0.8f, 0.15f, 40, 40, 40, true};
const BulletMaterial kSnowMaterial = {SOUNDS(kSnow), 0.7f, 0.8f, 1.0f, 40, 40, 40, true};
// Pane and glass share the glass sounds. Pane takes a 0.4 power factor where glass takes 1.0.
const BulletMaterial kPaneMaterial = {SOUNDS(kGlass), 0.8f, 0.8f, 0.4f, 40, 40, 40, true};
const BulletMaterial kGlassMaterial = {SOUNDS(kGlass), 0.8f, 0.8f, 1.0f, 40, 40, 40, true};
const BulletMaterial kSloshMaterial = {SOUNDS(kSlosh), 0.9f, 0.8f, 1.0f, 40, 40, 40, true};
const BulletMaterial kTileMaterial = {SOUNDS(kTile), 0.8f, 0.8f, 0.65f, 40, 40, 40, true};
const BulletMaterial kDuctMaterial = {SOUNDS(kDuct), 0.5f, 0.8f, 0.5f, 40, 40, 40, true};
// Wood is the only material with a coloured dust (75, 42, 15) and the only one without sparks.
const BulletMaterial kWoodMaterial = {SOUNDS(kWood), 0.9f, 0.8f, 1.0f, 75, 42, 15, false};

#undef SOUNDS

}  // namespace

const BulletMaterial &EV_BulletMaterial(char textureType)
{
	// Letters are case-sensitive. A lowercase letter, 0 or any unlisted letter falls to kOther,
	// which has concrete's step sounds but a power factor of 1.0.
	switch (textureType)
	{
	case 'C': return kConcrete;
	case 'D': return kDirtMaterial;
	case 'F': return kFleshMaterial;
	case 'G': return kGrateMaterial;
	case 'M': return kMetalMaterial;
	case 'N': return kSnowMaterial;
	case 'P': return kPaneMaterial;
	case 'Y': return kGlassMaterial;
	case 'S': return kSloshMaterial;
	case 'T': return kTileMaterial;
	case 'V': return kDuctMaterial;
	case 'W': return kWoodMaterial;
	default: return kOther;
	}
}
