// Stand-in for the radio element until it is built: it joins the HUD list and draws
// nothing; its broadcast already plays the radio sound, which weapon prediction calls.
#pragma once

#include "cl_dll/hud_base.h"

class CHudRadio : public CHudBase
{
public:
	int Init() override;
};

// Plays a radio sentence by name at a pitch through the engine; a name beginning with
// "%!" loses the "%" first.
void Broadcast(const char *msg, int pitch);
