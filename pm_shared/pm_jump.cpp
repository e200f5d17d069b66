// Jumping (with the long jump and the bunny-jump cap) and landing.
#include <cmath>

#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"

namespace {

constexpr float JUMP_SPEED = 268.32816f;       // 45 units high
constexpr float LONG_JUMP_SPEED = 299.33258f;  // 56 units high
constexpr float LONG_JUMP_FORWARD = 350.0f * 1.6f;
constexpr float LONG_JUMP_PUNCH = -5.0f;
// Speeds above 1.2 times maxspeed are cut to 0.8 of that cap: with maxspeed 320 the cap is 384,
// and a speed of 500 becomes 307.2.
constexpr float BUNNYJUMP_MAX_SPEED_FACTOR = 1.2f;
constexpr float BUNNYJUMP_SLOWDOWN = 0.8f;
constexpr float FOOTSTEP_JUMP_SPEED = 150.0f;
constexpr float LONG_JUMP_MIN_SPEED = 50.0f;

constexpr float FALL_PUNCH_THRESHOLD = 250.0f;
constexpr float FALL_SAFE_SPEED = 290.0f;
constexpr float FALL_FATAL_SPEED = 580.0f;
constexpr float FALL_PUNCH_ROLL = 0.013f;
constexpr float FALL_PUNCH_PITCH_CAP = 8.0f;

constexpr int CONT_SLIME = -4;  // the liquid after water

float SwimOutSpeed(int watertype)
{
	if (watertype == CONT_WATER)
		return 100.0f;
	if (watertype == CONT_SLIME)
		return 80.0f;
	return 50.0f;
}

bool CanLongJump()
{
	const char *slj = pmove->PM_Info_ValueForKey(pmove->physinfo, "slj");
	return slj != nullptr && slj[0] == '1';
}

}  // namespace

// Vertical scale after a recent jump, with fuser2 in milliseconds: 1000 gives (100 - 19) / 100 =
// 0.81, and zero gives 1.
float PM_JumpSlowdown()
{
	return (100.0f - pmove->fuser2 * 0.001f * 19.0f) * 0.01f;
}

void PM_PreventMegaBunnyJumping()
{
	const float maxscaledspeed = BUNNYJUMP_MAX_SPEED_FACTOR * pmove->maxspeed;
	if (maxscaledspeed <= 0.0f)
		return;

	const float spd = Length(pmove->velocity);
	if (spd <= maxscaledspeed)
		return;

	VectorScale(pmove->velocity, maxscaledspeed / spd * BUNNYJUMP_SLOWDOWN, pmove->velocity);
}

void PM_Jump()
{
	if (pmove->dead)
	{
		// Marked as held so that a jump needs a fresh press once this branch stops returning.
		pmove->oldbuttons |= BUTTON_JUMP;
		return;
	}

	if (pmove->waterjumptime != 0.0f)
	{
		pmove->waterjumptime -= pmove->cmd.msec;
		if (pmove->waterjumptime < 0.0f)
			pmove->waterjumptime = 0.0f;
		return;
	}

	// Deep in liquid the button swims upward instead; the wade sound plays only when flSwimTime is
	// at or below zero, and setting it to 1000 holds off the next one.
	if (pmove->waterlevel >= 2)
	{
		pmove->onground = -1;
		pmove->velocity[2] = SwimOutSpeed(pmove->watertype);
		if (pmove->flSwimTime <= 0.0f)
		{
			pmove->flSwimTime = 1000.0f;
			PM_PlayWadeSound();
		}
		return;
	}

	if (pmove->onground == -1)
	{
		// A button held while airborne counts as held, so landing with the button down does not
		// jump.
		pmove->oldbuttons |= BUTTON_JUMP;
		return;
	}

	// The button must be released between jumps.
	if (pmove->oldbuttons & BUTTON_JUMP)
		return;
	if (pmove->bInDuck && (pmove->flags & PMF_DUCKING))
		return;

	// The material is read before leaving the ground, and speed is capped before it decides
	// whether the jump plays a step sound.
	PM_CatagorizeTextureType();
	pmove->onground = -1;
	PM_PreventMegaBunnyJumping();

	if (Length(pmove->velocity) >= FOOTSTEP_JUMP_SPEED)
		PM_PlayStepSound(PM_MapTextureTypeStepType(pmove->chtexturetype), 1.0f);

	const bool ducking = pmove->bInDuck || (pmove->flags & PMF_DUCKING);
	// A long jump needs a duck in progress or completed, the "slj" physinfo key starting with '1',
	// the duck button still down, a positive flDuckTime and more than 50 units per second.
	if (ducking && CanLongJump() && (pmove->cmd.buttons & BUTTON_DUCK) && pmove->flDuckTime > 0.0f &&
		Length(pmove->velocity) > LONG_JUMP_MIN_SPEED)
	{
		pmove->punchangle[0] = LONG_JUMP_PUNCH;
		pmove->velocity[0] = pmove->forward[0] * LONG_JUMP_FORWARD;
		pmove->velocity[1] = pmove->forward[1] * LONG_JUMP_FORWARD;
		pmove->velocity[2] = LONG_JUMP_SPEED;
	}
	else
	{
		pmove->velocity[2] = JUMP_SPEED;
	}

	if (pmove->fuser2 > 0.0f)
	{
		const float ratio = PM_JumpSlowdown();
		pmove->velocity[2] *= ratio;
	}
	pmove->fuser2 = PLAYER_JUMP_SLOWDOWN_MS;

	PM_FixupGravityVelocity();
	pmove->oldbuttons |= BUTTON_JUMP;
}

void PM_CheckFalling()
{
	if (pmove->onground == -1)
		return;

	if (!pmove->dead && pmove->flFallVelocity >= FALL_PUNCH_THRESHOLD)
	{
		float fvol;
		if (pmove->waterlevel > 0)
		{
			fvol = 0.5f;
		}
		else if (pmove->flFallVelocity > FALL_FATAL_SPEED)
		{
			fvol = 1.0f;
		}
		else if (pmove->flFallVelocity > FALL_SAFE_SPEED)
		{
			fvol = 0.85f;
		}
		else
		{
			// Landings between 250 and 290 on dry land are silent and cause no punch.
			pmove->flFallVelocity = 0.0f;
			return;
		}

		PM_CatagorizeTextureType();
		PM_PlayStepSound(PM_MapTextureTypeStepType(pmove->chtexturetype), fvol);
		pmove->flTimeStepSound = 300;
		// The roll kick grows with fall speed: a fall speed of 400 gives 5.2.
		pmove->punchangle[2] = pmove->flFallVelocity * FALL_PUNCH_ROLL;
		if (pmove->punchangle[0] > FALL_PUNCH_PITCH_CAP)
			pmove->punchangle[0] = FALL_PUNCH_PITCH_CAP;
	}

	pmove->flFallVelocity = 0.0f;
}
