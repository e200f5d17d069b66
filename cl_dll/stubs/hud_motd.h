// Stand-in for the message-of-the-day box until it is built: it joins the HUD list and
// draws nothing; the input code scrolls and closes it through the fields below.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/cvar.h"

class CHudMOTD : public CHudBase
{
public:
	int Init() override;
	void Reset() override;

	bool m_bShow = false;            // the box is shown
	float scroll = 0.0f;             // scroll position, moved by the input code
	cvar_t *cl_hide_motd = nullptr;  // non-zero stops the mouse from scrolling the box
};
