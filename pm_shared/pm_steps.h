// The steps of one movement command, by the file that holds them. The order they run
// in is PM_PlayerMove's (pm_shared.cpp); each works on the record in pmove.
#pragma once

#include "engine/player_move.h"

// Eye heights above the origin.
constexpr float VEC_VIEW = 17.0f;
constexpr float VEC_DUCK_VIEW = 12.0f;
constexpr float VEC_DEAD_VIEWHEIGHT = -8.0f;

// Movement while ducking or unducking is scaled by this.
constexpr float PLAYER_DUCKING_MULTIPLIER = 0.333f;

// The milliseconds of the post-jump slowdown a jump starts (fuser2), and the factor
// it leaves on speed: 0.75 right after a jump, rising to 1 as the timer runs out.
constexpr float PLAYER_JUMP_SLOWDOWN_MS = 1315.7894f;
float PM_JumpSlowdown();

// Channel, attenuation and pitch of every movement sound.
constexpr int CHAN_BODY = 4;
constexpr float ATTN_NORM = 0.8f;
constexpr int PITCH_NORM = 100;

// pm_shared.cpp: the entry and the parameter steps.
void PM_PlayerMove(qboolean server);
void PM_CheckParameters();
void PM_ReduceTimers();
void PM_DropPunchAngle(vec3_t punchangle);
float PM_CalcRoll(const vec3_t angles, const vec3_t velocity, float rollangle, float rollspeed);
int PM_ShouldDoSpectMode();

// pm_position.cpp: where the player stands and how deep in liquid.
void PM_CategorizePosition();
qboolean PM_CheckWater();
qboolean PM_InWater();
void PM_CheckVelocity();

// pm_collide.cpp: the slide move and what it touches.
qboolean PM_AddToTouched(pmtrace_t tr, vec3_t impactvelocity);
int PM_ClipVelocity(const vec3_t in, const vec3_t normal, vec3_t out, float overbounce);
int PM_FlyMove();
pmtrace_t PM_PushEntity(const vec3_t push);

// pm_walk.cpp: friction, acceleration, gravity and the movement kinds.
void PM_Friction();
void PM_Accelerate(const vec3_t wishdir, float wishspeed, float accel);
void PM_AirAccelerate(const vec3_t wishdir, float wishspeed, float accel);
void PM_WalkMove();
void PM_AirMove();
void PM_AddGravity();
void PM_AddCorrectGravity();
void PM_FixupGravityVelocity();
void PM_Physics_Toss();
void PM_NoClip();

// pm_water.cpp: swimming and climbing out of water.
void PM_WaterMove();
void PM_CheckWaterJump();
void PM_WaterJump();
void PM_PlayWaterSounds();
// One of the four wade sounds at full volume, on the command's final run only.
void PM_PlayWadeSound();

// pm_ladder.cpp
physent_t *PM_Ladder();
void PM_LadderMove(physent_t *pLadder);

// pm_duck.cpp
void PM_Duck();
void PM_UnDuck();
int PM_FixPlayerCrouchStuck(int direction);
float PM_SplineFraction(float value, float scale);
float PM_SimpleSpline(float value);

// pm_jump.cpp: jumping and landing.
void PM_Jump();
void PM_PreventMegaBunnyJumping();
void PM_CheckFalling();

// pm_stuck.cpp: freeing a player whose hull overlaps something.
enum
{
	MAX_STUCK_OFFSETS = 54,
	MAX_STUCK_SLOTS = 32  // player slots the stuck tables keep
};
extern vec3_t rgv3tStuckTable[MAX_STUCK_OFFSETS];
extern int rgStuckLast[MAX_STUCK_SLOTS][2];
void PM_CreateStuckTable();
int PM_GetRandomStuckOffsets(int nIndex, int server, float *offset);
void PM_ResetStuckOffsets(int nIndex, int server);
int PM_CheckStuck();

// pm_spectator.cpp
void PM_SpectatorMove();

// pm_materials.cpp: the material table of "sound/materials.txt".
enum
{
	MAX_TEXTURES = 1024,
	MAX_TEXTURENAME_LENGHT = 17  // 16 characters and the terminator
};
extern int pm_gcTextures;
extern char pm_grgszTextureName[MAX_TEXTURES][MAX_TEXTURENAME_LENGHT];
extern char pm_grgchTextureType[MAX_TEXTURES];
void PM_InitTextureTypes();
void PM_SortTextures();
void PM_SwapTextures(int i, int j);
int PM_IsThereGrassTexture();

// pm_footsteps.cpp: footstep kinds and sounds.
enum
{
	FOOTSTEP_DEFAULT = 0,
	FOOTSTEP_METAL = 1,
	FOOTSTEP_DIRT = 2,
	FOOTSTEP_DUCT = 3,
	FOOTSTEP_GRATE = 4,
	FOOTSTEP_TILE = 5,
	FOOTSTEP_SLOSH = 6,
	FOOTSTEP_WADE = 7,
	FOOTSTEP_LADDER = 8,
	FOOTSTEP_SNOW = 9
};
constexpr char CHAR_TEX_CONCRETE = 'C';
void PM_CatagorizeTextureType();
int PM_MapTextureTypeStepType(char chTextureType);
void PM_UpdateStepSound();
void PM_PlayStepSound(int step, float fvol);

// pm_debug.cpp: outlines drawn with particles, for diagnosis.
void PM_ParticleLine(const vec3_t start, const vec3_t end, int pcolor, float life, int vert);
void PM_DrawRectangle(const vec3_t tl, const vec3_t bl, const vec3_t tr, const vec3_t br, int pcolor, float life);
void PM_DrawBBox(const vec3_t mins, const vec3_t maxs, const vec3_t origin, int pcolor, float life);
void PM_DrawPhysEntBBox(int num, int pcolor, float life);
void PM_ViewEntity();
void PM_ShowClipBox();
