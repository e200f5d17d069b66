// Stand-in for the third-person camera until it is built.
#pragma once

void CAM_ToFirstPerson();
