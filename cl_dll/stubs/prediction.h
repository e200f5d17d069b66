// Stand-in for the weapon prediction globals until they are built.
#pragma once

extern int g_iFreezeTimeOver;
