/*
 * Keeps the view in first person: the third-person query answers 0 and the camera offset is
 * zeroed.
 */
#include "cl_dll/stubs/camera.h"

#include "cl_dll/exports.h"

void CAM_ToFirstPerson() {}

int CL_IsThirdPerson(void)
{
	return 0;
}

void CL_CameraOffset(float *ofs)
{
	if (ofs)
		ofs[0] = ofs[1] = ofs[2] = 0.0f;
}

void CAM_Think(void) {}
