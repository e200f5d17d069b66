// The third-person camera: an offset behind the local player in single-player games,
// steered by console commands and variables and eased toward its ideal every frame.
#pragma once

#include "engine/basetypes.h"

extern vec3_t cam_ofs;  // pitch, yaw, distance
extern int cam_thirdperson;
extern int cam_mousemove;
extern int cam_distancemove;

void CAM_Init();
void CAM_ToThirdPerson();
void CAM_ToFirstPerson();
void CAM_StartMouseMove();
void CAM_EndMouseMove();
void CAM_StartDistance();
void CAM_EndDistance();
void CAM_ToggleSnapto();
// One easing step of an angle toward goal; maxspeed is not used.
float MoveToward(float cur, float goal, float maxspeed);
