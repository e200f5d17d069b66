// Stand-in for event registration and the bullet effects' round clock until they are built.
#pragma once

void Game_HookEvents();
extern float g_flRoundTime;
