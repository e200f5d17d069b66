// The match HUD's one panel look: black at alpha 153 framed by 1-pixel orange lines.
#pragma once

// The orange frame of a w x h box at (x, y): top, left, right and bottom lines.
void HUD_DrawPanelFrame(int x, int y, int w, int h);
// The black fill at alpha 153 and the frame.
void HUD_DrawPanel(int x, int y, int w, int h);
