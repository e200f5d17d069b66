// The engine's game-menu object, obtained through the engine's native object
// "MenuFactory" under "GameMenuExports001". The client calls only these six
// operations, named by what they do; the object and its other operations are the
// engine's.
#pragma once

#include "engine/interface.h"

#define GAMEMENUEXPORTS_INTERFACE_VERSION "GameMenuExports001"

class IGameMenuExports : public IBaseInterface
{
public:
	// Hands the menu this library's factory; false when the menu could not start.
	virtual bool Initialise(CreateInterfaceFn pFactory) = 0;
	virtual bool IsActive() = 0;
	virtual void KeyEvent(int key, int down) = 0;
	virtual void MousePosition(int x, int y) = 0;
	// A graphical menu by type; a and b mean what the type says.
	virtual void ShowMenu(int menuType, int a, int b) = 0;
	virtual void CloseBuyMenu() = 0;
};
