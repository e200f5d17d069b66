// Stand-in for key buttons, the user command and engine-driven input until they are built.
#pragma once

void InitInput();
void Input_Shutdown();
void IN_Commands();
int CL_ButtonBits(int bResetState);
void CL_ResetButtonBits(int bits);
