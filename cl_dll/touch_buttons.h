// The touch buttons the client offers a touch-screen engine by default.
#pragma once

struct DefaultTouchButton
{
	const char *name;
	const char *texture;
	const char *command;
	float x1, y1, x2, y2;  // screen fractions
	int round;
	float aspect;
	int flags;
};

extern const DefaultTouchButton g_DefaultTouchButtons[34];

// Resets the engine's default buttons and adds ours, in table order.
void TouchAddDefaultButtons();
