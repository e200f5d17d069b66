// Stand-in for the HUD text message element until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/client_records.h"

class CHudMessage : public CHudBase
{
public:
	int Init() override;

	// Shows a ready record in place; the stand-in shows nothing.
	void MessageAdd(client_textmessage_t *newMessage);
};
