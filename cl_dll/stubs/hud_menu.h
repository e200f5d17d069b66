// Stand-in for the HUD menus until they are built: it joins the HUD list and draws
// nothing. Whether a menu is shown is set from outside; choosing an item only records it.
#pragma once

#include "cl_dll/hud_base.h"

class CHudMenu : public CHudBase
{
public:
	int Init() override;
	void SelectMenuItem(int menu_item) { m_iLastSelectedItem = menu_item; }

	int m_fMenuDisplayed = 0;
	int m_iLastSelectedItem = 0;  // the last item asked for, 0 for none
};
