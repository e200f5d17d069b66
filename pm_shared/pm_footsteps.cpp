// Footsteps: the material under the player picks the kind, the speed and the place
// (ladder, wading, sloshing) the timing and volume.
#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"
#include "public/crtlib.h"

namespace {

constexpr float TEXTURE_PROBE_DEPTH = 64.0f;
// At or below this speed no step plays, and the check is retried 400 ms later.
constexpr float SILENT_SPEED = 150.0f;

// The wade skip counter: one wading step in four is silent.
int iSkipStep = 0;

// The first four files of a kind in the order a random pick of 0..3 takes them.
struct StepFiles
{
	const char *files[4];
};

// Indexed directly by the step kind, so the rows must follow the FOOTSTEP_ values, from
// FOOTSTEP_DEFAULT at index 0 up to FOOTSTEP_SNOW.
const StepFiles kStepFiles[] = {
	{{"player/pl_step1.wav", "player/pl_step3.wav", "player/pl_step2.wav", "player/pl_step4.wav"}},
	{{"player/pl_metal1.wav", "player/pl_metal3.wav", "player/pl_metal2.wav", "player/pl_metal4.wav"}},
	{{"player/pl_dirt1.wav", "player/pl_dirt3.wav", "player/pl_dirt2.wav", "player/pl_dirt4.wav"}},
	{{"player/pl_duct1.wav", "player/pl_duct3.wav", "player/pl_duct2.wav", "player/pl_duct4.wav"}},
	{{"player/pl_grate1.wav", "player/pl_grate3.wav", "player/pl_grate2.wav", "player/pl_grate4.wav"}},
	{{"player/pl_tile1.wav", "player/pl_tile3.wav", "player/pl_tile2.wav", "player/pl_tile4.wav"}},
	{{"player/pl_slosh1.wav", "player/pl_slosh3.wav", "player/pl_slosh2.wav", "player/pl_slosh4.wav"}},
	{{"player/pl_wade1.wav", "player/pl_wade2.wav", "player/pl_wade3.wav", "player/pl_wade4.wav"}},
	{{"player/pl_ladder1.wav", "player/pl_ladder3.wav", "player/pl_ladder2.wav", "player/pl_ladder4.wav"}},
	{{"player/pl_snow1.wav", "player/pl_snow3.wav", "player/pl_snow2.wav", "player/pl_snow4.wav"}},
};

// Prefixes of texture names that are not part of the material's name.
bool IsAnimationPrefix(char c)
{
	return c == '+' || c == '-';
}

bool IsRenderPrefix(char c)
{
	return c == '{' || c == '~' || c == ' ' || c == '!';
}

void PlayStep(const char *file, float fvol)
{
	pmove->PM_PlaySound(CHAN_BODY, file, fvol, ATTN_NORM, 0, PITCH_NORM);
}

}  // namespace

// The defaults are set before tracing, so a failed trace leaves an empty name and concrete; a name
// such as "+0~metal" loses "+0" and "~" and is looked up as "metal".
void PM_CatagorizeTextureType()
{
	vec3_t start, end;
	_VectorCopy(pmove->origin, start);
	_VectorCopy(pmove->origin, end);
	end[2] -= TEXTURE_PROBE_DEPTH;

	pmove->sztexturename[0] = '\0';
	pmove->chtexturetype = CHAR_TEX_CONCRETE;

	const char *pTextureName = pmove->PM_TraceTexture(pmove->onground, start, end);
	if (pTextureName == nullptr)
		return;

	// An animation prefix is two characters, "+0"; a name that stops after the first
	// is empty.
	if (IsAnimationPrefix(pTextureName[0]))
	{
		pTextureName++;
		if (pTextureName[0] != '\0')
			pTextureName++;
	}
	if (IsRenderPrefix(pTextureName[0]))
		pTextureName++;

	// Names from the map can be any length.
	Q_strncpy(pmove->sztexturename, pTextureName, sizeof(pmove->sztexturename));
	pmove->sztexturename[MAX_TEXTURENAME_LENGHT - 1] = '\0';
	pmove->chtexturetype = PM_FindTextureType(pmove->sztexturename);
}

int PM_MapTextureTypeStepType(char chTextureType)
{
	switch (chTextureType)
	{
	case 'D': return FOOTSTEP_DIRT;
	case 'G': return FOOTSTEP_GRATE;
	case 'M': return FOOTSTEP_METAL;
	case 'N': return FOOTSTEP_SNOW;
	case 'S': return FOOTSTEP_SLOSH;
	case 'T': return FOOTSTEP_TILE;
	case 'V': return FOOTSTEP_DUCT;
	default: return FOOTSTEP_DEFAULT;
	}
}

void PM_PlayStepSound(int step, float fvol)
{
	// Toggled before any early return so the feet keep alternating even when nothing plays; the
	// right foot draws table slots 0-1 and the left 2-3, which for most kinds means files 1 or 3
	// and 2 or 4.
	pmove->iStepLeft = !pmove->iStepLeft;
	if (!pmove->runfuncs)
		return;

	int irand = pmove->RandomLong(0, 1);
	if (pmove->multiplayer && !pmove->movevars->footsteps)
		return;
	irand += pmove->iStepLeft * 2;
	// Keeps the table index in range for unknown step kinds.
	if (irand < 0 || irand > 3 || step < FOOTSTEP_DEFAULT || step > FOOTSTEP_SNOW)
		return;

	switch (step)
	{
	case FOOTSTEP_TILE:
		// One tile step in five is the fifth sound.
		if (pmove->RandomLong(0, 4) == 0)
			PlayStep("player/pl_tile5.wav", fvol);
		else
			PlayStep(kStepFiles[step].files[irand], fvol);
		break;
	case FOOTSTEP_WADE:
		// The counter cycles 0 (silent, becomes 1), then 1 and 2 (play, count up), then 3 (play,
		// back to 0).
		if (iSkipStep == 0)
		{
			iSkipStep++;
			break;
		}
		if (iSkipStep++ == 3)
			iSkipStep = 0;
		PlayStep(kStepFiles[step].files[irand], fvol);
		break;
	default:
		PlayStep(kStepFiles[step].files[irand], fvol);
		break;
	}
}

void PM_UpdateStepSound()
{
	// Acts only once the timer has run down; every path that plays a sound sets it again, while
	// the frozen and airborne returns leave it where it is.
	if (pmove->flTimeStepSound > 0)
		return;
	if (pmove->flags & PMF_FROZEN)
		return;

	const float speed = Length(pmove->velocity);
	if (speed <= SILENT_SPEED)
	{
		pmove->flTimeStepSound = 400;  // walking is silent
		return;
	}

	const bool fLadder = pmove->movetype == MOVE_FLY;
	if (pmove->onground == -1 && !fLadder)
		return;

	PM_CatagorizeTextureType();

	// Water is probed at 30 and 50 percent of the current hull's height below the origin; for a
	// 72-unit hull that is 21.6 and 36 units down.
	const float height = pmove->player_maxs[pmove->usehull][2] - pmove->player_mins[pmove->usehull][2];
	vec3_t knee, feet;
	_VectorCopy(pmove->origin, knee);
	_VectorCopy(pmove->origin, feet);
	knee[2] = pmove->origin[2] - 0.3f * height;
	feet[2] = pmove->origin[2] - 0.5f * height;

	int step;
	float fvol;
	// A ladder beats knee-deep water, which beats foot-deep water, which beats the floor's
	// material.
	if (fLadder)
	{
		step = FOOTSTEP_LADDER;
		fvol = 0.35f;
		pmove->flTimeStepSound = 450;
	}
	else if (pmove->PM_PointContents(knee, nullptr) == CONT_WATER)
	{
		step = FOOTSTEP_WADE;
		fvol = 0.65f;
		pmove->flTimeStepSound = 600;
	}
	else if (pmove->PM_PointContents(feet, nullptr) == CONT_WATER)
	{
		step = FOOTSTEP_SLOSH;
		fvol = 0.5f;
		pmove->flTimeStepSound = 300;
	}
	else
	{
		step = PM_MapTextureTypeStepType(pmove->chtexturetype);
		pmove->flTimeStepSound = 300;
		if (pmove->chtexturetype == 'D')
			fvol = 0.55f;
		else if (pmove->chtexturetype == 'V')
			fvol = 0.7f;
		else
			fvol = 0.5f;
	}

	// Ducked steps come 100 ms further apart except on ladders, and they are scaled by 0.35 while
	// flDuckTime is under 950, so a 0.5 step plays at 0.175.
	if (pmove->flags & PMF_DUCKING)
	{
		if (!fLadder)
			pmove->flTimeStepSound += 100;
		if (pmove->flDuckTime < 950.0f)
			fvol *= 0.35f;
	}

	PM_PlayStepSound(step, fvol);
}
