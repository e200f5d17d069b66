// Stand-in for the studio model renderer until it is built.
#pragma once

void StudioSetShadowSprite(int idx);
