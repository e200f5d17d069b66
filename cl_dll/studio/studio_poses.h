// The working poses of the studio renderer, static storage that every draw shares: the
// current pose, a second, third and fourth blend, and the previous sequence's pose.
#pragma once

#include "engine/studio.h"

extern float g_pos[MAXSTUDIOBONES][3];
extern vec4_t g_q[MAXSTUDIOBONES];
extern float g_pos2[MAXSTUDIOBONES][3];
extern vec4_t g_q2[MAXSTUDIOBONES];
extern float g_pos3[MAXSTUDIOBONES][3];
extern vec4_t g_q3[MAXSTUDIOBONES];
extern float g_pos4[MAXSTUDIOBONES][3];
extern vec4_t g_q4[MAXSTUDIOBONES];
extern float g_pos1b[MAXSTUDIOBONES][3];
extern vec4_t g_q1b[MAXSTUDIOBONES];
