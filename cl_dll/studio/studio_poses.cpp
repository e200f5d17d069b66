/*
 * Zero-initialized static storage for the shared working poses: one position and one quaternion
 * per bone, for each pose.
 */
#include "cl_dll/studio/studio_poses.h"

float g_pos[MAXSTUDIOBONES][3];
vec4_t g_q[MAXSTUDIOBONES];
float g_pos2[MAXSTUDIOBONES][3];
vec4_t g_q2[MAXSTUDIOBONES];
float g_pos3[MAXSTUDIOBONES][3];
vec4_t g_q3[MAXSTUDIOBONES];
float g_pos4[MAXSTUDIOBONES][3];
vec4_t g_q4[MAXSTUDIOBONES];
float g_pos1b[MAXSTUDIOBONES][3];
vec4_t g_q1b[MAXSTUDIOBONES];
