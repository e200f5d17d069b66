// The entry of one movement command and the steps that prepare it: parameters, timers
// and the view basis, then the order in which the other steps run.
#include "pm_shared/pm_shared.h"

#include <cmath>

#include "pm_shared/pm_math.h"
#include "pm_shared/pm_steps.h"

// Every step reads the record through this pointer; PM_Init and PM_Move set it before any step
// runs.
playermove_t *pmove = nullptr;
int g_onladder = 0;
int pm_shared_initialized = 0;

void PM_Init(playermove_t *ppmove)
{
	pmove = ppmove;
	PM_CreateStuckTable();
	PM_InitTextureTypes();
	pm_shared_initialized = 1;
}

void PM_Move(playermove_t *ppmove, int server)
{
	pmove = ppmove;
	PM_PlayerMove(server != 0);

	// After the command, PMF_ONGROUND mirrors onground, so the flag tells where the move ended.
	if (pmove->onground != -1)
		pmove->flags |= PMF_ONGROUND;
	else
		pmove->flags &= ~PMF_ONGROUND;

	// Outside multiplayer a walking player's friction does not outlast the command.
	if (!pmove->multiplayer && pmove->movetype == MOVE_WALK)
		pmove->friction = 1.0f;
}

int PM_GetVisEntInfo(int ent)
{
	// The index must be below both the record's count and MAX_PHYSENTS; with no record set yet,
	// the answer is also -1.
	if (pmove == nullptr || ent < 0 || ent >= pmove->numvisent || ent >= MAX_PHYSENTS)
		return -1;
	return pmove->visents[ent].info;
}

int PM_GetPhysEntInfo(int ent)
{
	if (pmove == nullptr || ent < 0 || ent >= pmove->numphysent || ent >= MAX_PHYSENTS)
		return -1;
	return pmove->physents[ent].info;
}

int PM_ShouldDoSpectMode()
{
	// Spectator movement runs when iuser3 is not positive or deadflag is 2.
	return pmove->iuser3 <= 0 || pmove->deadflag == 2;
}

void PM_DropPunchAngle(vec3_t punchangle)
{
	// The punch shrinks by 10 plus half its length per second and keeps its direction: length 20
	// at frametime 0.1 becomes 20 - 20 * 0.1 = 18, and never goes below 0.
	float len = VectorNormalize(punchangle);
	len -= (10.0f + len * 0.5f) * pmove->frametime;
	len = fmaxf(len, 0.0f);
	VectorScale(punchangle, len, punchangle);
}

float PM_CalcRoll(const vec3_t angles, const vec3_t velocity, float rollangle, float rollspeed)
{
	vec3_t forward, right, up;
	AngleVectors(angles, forward, right, up);

	// Roll grows linearly with sideways speed and stops at rollangle: with rollangle 2 and
	// rollspeed 200, 100 units/s sideways gives 1 degree, with the sign of the sideways speed.
	float side = _DotProduct(velocity, right);
	const float sign = side < 0.0f ? -1.0f : 1.0f;
	side = fabsf(side);
	if (side < rollspeed)
		side = side * rollangle / rollspeed;
	else
		side = rollangle;
	return side * sign;
}

void PM_CheckParameters()
{
	usercmd_t &cmd = pmove->cmd;
	const float spd = sqrtf(cmd.forwardmove * cmd.forwardmove + cmd.sidemove * cmd.sidemove + cmd.upmove * cmd.upmove);

	// A non-zero clientmaxspeed can only lower maxspeed.
	if (pmove->clientmaxspeed != 0.0f)
		pmove->maxspeed = fminf(pmove->clientmaxspeed, pmove->maxspeed);

	// The move vector keeps its direction but is scaled down to maxspeed: forward 400 and side 300
	// give 500, so maxspeed 250 halves them to 200 and 150; the zero test guards the division.
	if (spd != 0.0f && spd > pmove->maxspeed)
	{
		const float ratio = pmove->maxspeed / spd;
		cmd.forwardmove *= ratio;
		cmd.sidemove *= ratio;
		cmd.upmove *= ratio;
	}

	if ((pmove->flags & (PMF_FROZEN | PMF_LOCKED)) || pmove->dead)
	{
		cmd.forwardmove = 0.0f;
		cmd.sidemove = 0.0f;
		cmd.upmove = 0.0f;
	}

	// The punch decays before it is added to the view, so this command sees the reduced punch.
	PM_DropPunchAngle(pmove->punchangle);

	if (!pmove->dead)
	{
		vec3_t v_angle;
		_VectorAdd(cmd.viewangles, pmove->punchangle, v_angle);
		pmove->angles[PITCH] = v_angle[PITCH];
		pmove->angles[YAW] = v_angle[YAW];
		// Roll is four times the lean PM_CalcRoll returns.
		pmove->angles[ROLL] = 4.0f * PM_CalcRoll(v_angle, pmove->velocity, pmove->movevars->rollangle, pmove->movevars->rollspeed);
	}
	else
	{
		_VectorCopy(pmove->oldangles, pmove->angles);
	}

	// A dead player is taken out of the duck and given the dead eye height.
	if (pmove->dead)
	{
		if (pmove->bInDuck)
		{
			PM_UnDuck();
			pmove->bInDuck = 0;
		}
		pmove->view_ofs[2] = VEC_DEAD_VIEWHEIGHT;
	}

	// Only the upper side is wrapped: a yaw of 270 becomes -90.
	if (pmove->angles[YAW] > 180.0f)
		pmove->angles[YAW] -= 360.0f;
}

namespace {

// The countdown stops at zero and leaves timers already at zero or below untouched; the template
// lets each timer keep its own type.
template <typename T>
void CountDown(T &timer, int msec)
{
	if (timer > 0)
	{
		timer -= msec;
		if (timer < 0)
			timer = 0;
	}
}

// The dispatch of a ladder climb and of a walk step share the jump-button rule.
void JumpUnlessOnLadder(const physent_t *pLadder)
{
	// The jump button jumps only off a ladder; once the button is up, its bit is cleared from
	// oldbuttons.
	if (pmove->cmd.buttons & BUTTON_JUMP)
	{
		if (pLadder == nullptr)
			PM_Jump();
	}
	else
	{
		pmove->oldbuttons &= ~BUTTON_JUMP;
	}
}

void SwimStep()
{
	// At waist depth the player may climb out; a water jump already under way is cancelled once
	// the player falls.
	if (pmove->waterlevel == 2)
	{
		PM_CheckWaterJump();
		if (pmove->velocity[2] < 0.0f && pmove->waterjumptime != 0.0f)
			pmove->waterjumptime = 0.0f;
	}

	// Unlike the ground step, this jump runs even on a ladder.
	if (pmove->cmd.buttons & BUTTON_JUMP)
		PM_Jump();
	else
		pmove->oldbuttons &= ~BUTTON_JUMP;

	PM_WaterMove();
	// basevelocity is taken back out of velocity before the position is reassessed.
	_VectorSubtract(pmove->velocity, pmove->basevelocity, pmove->velocity);
	PM_CategorizePosition();
}

void GroundOrAirStep(const physent_t *pLadder)
{
	JumpUnlessOnLadder(pLadder);

	// On the ground, vertical speed is dropped before friction, so friction acts only on the
	// horizontal motion.
	if (pmove->onground != -1)
	{
		pmove->velocity[2] = 0.0f;
		PM_Friction();
	}

	PM_CheckVelocity();

	if (pmove->onground == -1)
		PM_AirMove();
	else
		PM_WalkMove();

	PM_CategorizePosition();
	_VectorSubtract(pmove->velocity, pmove->basevelocity, pmove->velocity);
	PM_CheckVelocity();

	// The second half of gravity is skipped in water, as the first half is in WalkStep.
	if (!PM_InWater())
		PM_FixupGravityVelocity();

	if (pmove->onground != -1)
		pmove->velocity[2] = 0.0f;

	PM_CheckFalling();
}

void WalkStep(const physent_t *pLadder)
{
	// The first half of gravity is applied before the move.
	if (!PM_InWater())
		PM_AddCorrectGravity();

	// A water jump replaces the whole step: no swimming, walking or water sounds run this command.
	if (pmove->waterjumptime != 0.0f)
	{
		PM_WaterJump();
		PM_FlyMove();
		PM_CheckWater();
		return;
	}

	if (pmove->waterlevel >= 2)
		SwimStep();
	else
		GroundOrAirStep(pLadder);

	PM_PlayWaterSounds();
}

void FlyStep(const physent_t *pLadder)
{
	PM_CheckWater();
	JumpUnlessOnLadder(pLadder);
	// basevelocity is part of velocity only during the slide.
	_VectorAdd(pmove->velocity, pmove->basevelocity, pmove->velocity);
	PM_FlyMove();
	_VectorSubtract(pmove->velocity, pmove->basevelocity, pmove->velocity);
}

}  // namespace

void PM_ReduceTimers()
{
	// Each timer drops by the command's milliseconds and stops at zero.
	const int msec = pmove->cmd.msec;
	CountDown(pmove->flTimeStepSound, msec);
	CountDown(pmove->flDuckTime, msec);
	CountDown(pmove->flSwimTime, msec);
	CountDown(pmove->fuser2, msec);
}

void PM_PlayerMove(qboolean server)
{
	pmove->server = server;
	PM_CheckParameters();

	pmove->numtouch = 0;
	// Milliseconds become seconds: a 16 ms command gives a frametime of 0.016.
	pmove->frametime = pmove->cmd.msec * 0.001f;

	PM_ReduceTimers();
	// The basis is built after PM_CheckParameters because that step sets the angles it reads.
	AngleVectors(pmove->angles, pmove->forward, pmove->right, pmove->up);

	// A spectator only moves and reassesses position; none of the stuck, ladder or duck steps run.
	if ((pmove->spectator || pmove->iuser1 > 0) && PM_ShouldDoSpectMode())
	{
		PM_SpectatorMove();
		PM_CategorizePosition();
		return;
	}

	if (pmove->movetype != MOVE_NONE && pmove->movetype != MOVE_NOCLIP)
	{
		// While the player is still stuck, the command does nothing further.
		if (PM_CheckStuck())
			return;
	}

	PM_CategorizePosition();
	pmove->oldwaterlevel = pmove->waterlevel;
	// An airborne player's downward speed is kept as a positive number.
	if (pmove->onground == -1)
		pmove->flFallVelocity = -pmove->velocity[2];

	const bool canMove = !pmove->dead && !(pmove->flags & PMF_LOCKED);
	physent_t *pLadder = nullptr;
	g_onladder = 0;
	// Dead or locked players look for no ladder, so g_onladder stays 0 for them.
	if (canMove)
	{
		pLadder = PM_Ladder();
		if (pLadder != nullptr)
			g_onladder = 1;
	}

	PM_Duck();
	PM_UpdateStepSound();

	if (canMove)
	{
		// For a player who can move, any movetype but walk and noclip is put back to walk away
		// from a ladder, so fly lasts only while a ladder is found.
		if (pLadder != nullptr)
			PM_LadderMove(pLadder);
		else if (pmove->movetype != MOVE_WALK && pmove->movetype != MOVE_NOCLIP)
			pmove->movetype = MOVE_WALK;
	}

	switch (pmove->movetype)
	{
	case MOVE_NONE:
		break;
	case MOVE_NOCLIP:
		PM_NoClip();
		break;
	case MOVE_TOSS:
	case MOVE_BOUNCE:
		PM_Physics_Toss();
		break;
	case MOVE_FLY:
		FlyStep(pLadder);
		break;
	case MOVE_WALK:
		WalkStep(pLadder);
		break;
	default:
		pmove->Con_DPrintf("Bogus pmove player movetype %i on (%i) 0=cl 1=sv\n", pmove->movetype, pmove->server);
		break;
	}
}
