// Key buttons and the user command: the "+"/"-" console commands drive key buttons,
// and once per frame CL_CreateMove turns them, the engine-driven mouse and stick
// input and the view angles into one user command.
#pragma once

#include "engine/cvar.h"
#include "engine/usercmd.h"

// A named key button the engine can ask about (KB_Find).
struct kblist_t
{
	kblist_t *next;
	kbutton_t *pkey;
	char name[32];
};

extern kblist_t *g_kbkeys;

extern kbutton_t in_mlook, in_klook, in_jlook, in_left, in_right, in_forward, in_back, in_lookup, in_lookdown,
	in_moveleft, in_moveright, in_strafe, in_speed, in_use, in_jump, in_attack, in_attack2, in_up, in_down, in_duck,
	in_reload, in_alt1, in_score, in_break, in_graph;
extern int in_impulse;
extern int in_cancel;

extern cvar_t *cl_pitchup;
extern cvar_t *cl_pitchdown;
extern cvar_t *cl_forwardspeed;
extern cvar_t *cl_sidespeed;
extern cvar_t *cl_vsmoothing;

// Set-up and shutdown, from HUD_Init and HUD_Shutdown.
void InitInput();
void Input_Shutdown();

// The press and release steps of every "+" and "-" command; the key number is the
// command's first argument (none: typed at the console).
void KeyDown(kbutton_t *b);
void KeyUp(kbutton_t *b);
void IN_Cancel();

// The part of the frame the button was down; consumes its impulse bits.
float CL_KeyState(kbutton_t *key);
void CL_AdjustAngles(float frametime, float *viewangles);
int CL_ButtonBits(int bResetState);
void CL_ResetButtonBits(int bits);

void KB_Init();
void KB_Shutdown();
void KB_Add(const char *name, kbutton_t *pkb);
// Replaces each "+command" of a menu text by "[KEY]" when a key is bound to it.
// 1 with a new text in *ppout, which the caller frees with free(); 0 when ppout is null.
int KB_ConvertString(char *in, char **ppout);

// The engine-driven mouse, touch and stick input (in_engine.cpp).
void IN_Init();
void IN_Shutdown();
void IN_Commands();
void IN_Move(float frametime, usercmd_t *cmd);
void IN_ToggleButtons(float forwardmove, float sidemove);
extern cvar_t *in_joystick;
