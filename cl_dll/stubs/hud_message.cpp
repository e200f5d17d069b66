/*
 * Joins the HUD list, and MessageAdd ignores every record it is given.
 */
#include "cl_dll/hud.h"

int CHudMessage::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}

void CHudMessage::MessageAdd(client_textmessage_t *newMessage) {}
