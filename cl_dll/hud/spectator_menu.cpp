// The spectator's touch menu: the engine's touch layer runs the buttons' commands, and
// the element draws the same buttons each frame.
#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/hud/hud_panel.h"
#include "cl_dll/hud/hud_spectator_gui.h"
#include "engine/mobility_api.h"

namespace {

// The name is the button's id in the touch layer, and its position is given as screen fractions.
// AddButtons passes them in the order x1, y1, x2, y2.
struct TouchButtonDef
{
	const char *name;
	const char *command;
	float x1, x2, y1, y2;
};

// clang-format off
const TouchButtonDef kMenuBar[] = {
	{"_spec_menu_options", "_spec_toggle_menu_options", 0.03125f, 0.28125f, 0.85f, 0.95f},
	{"_spec_menu_find_next_player_reverse", "_spec_find_next_player_reverse", 0.3125f, 0.375f, 0.85f, 0.95f},
	{"_spec_menu_find_next_player", "_spec_find_next_player", 0.625f, 0.6875f, 0.85f, 0.95f},
	{"_spec_menu_spectate_options", "_spec_toggle_menu_spectate_options", 0.71875f, 0.96875f, 0.85f, 0.95f},
};
// The touch layer runs these buttons, but DrawMenu draws what is seen. These rows, 0.1 high from
// 0.25 to 0.85, must match DrawMenu's rows and labels, so moving a button in one place means
// moving it in the other.
const TouchButtonDef kOptions[] = {
	{"_spec_opt_close", "_spec_toggle_menu", 0.03125f, 0.28125f, 0.25f, 0.35f},
	{"_spec_opt_help", "spec_help; _spec_toggle_menu_options", 0.03125f, 0.28125f, 0.35f, 0.45f},
	{"_spec_opt_settings", "_spec_toggle_menu_options_settings", 0.03125f, 0.28125f, 0.45f, 0.55f},
	{"_spec_opt_pip", "spec_pip t; _spec_toggle_menu_options", 0.03125f, 0.28125f, 0.55f, 0.65f},
	{"_spec_opt_ad", "spec_autodirector t; _spec_toggle_menu_options", 0.03125f, 0.28125f, 0.65f, 0.75f},
	{"_spec_opt_showscores", "_spec_toggle_menu_options; scoreboard", 0.03125f, 0.28125f, 0.75f, 0.85f},
};
// These names also start with "_spec_opt_", so the options pattern removes them as well. The rows
// start at 0.45, matching DrawMenu's rows[i + 2].
const TouchButtonDef kSettings[] = {
	{"_spec_opt_chat_msgs", "hud_saytext t; _spec_toggle_menu_options_settings", 0.28125f, 0.53125f, 0.45f, 0.55f},
	{"_spec_opt_set_status", "spec_drawstatus t; _spec_toggle_menu_options_settings", 0.28125f, 0.53125f, 0.55f, 0.65f},
	{"_spec_opt_draw_cones", "spec_drawcone t; _spec_toggle_menu_options_settings", 0.28125f, 0.53125f, 0.65f, 0.75f},
	{"_spec_opt_draw_names", "spec_drawnames t; _spec_toggle_menu_options_settings", 0.28125f, 0.53125f, 0.75f, 0.85f},
};
// DrawMenu gives labels to these buttons by position, top row first, so the order here must match
// its modes list.
const TouchButtonDef kCameraModes[] = {
	{"_spec_spec_6", "spec_mode 6; _spec_toggle_menu_spectate_options", 0.71875f, 0.96875f, 0.25f, 0.35f},
	{"_spec_spec_5", "spec_mode 5; _spec_toggle_menu_spectate_options", 0.71875f, 0.96875f, 0.35f, 0.45f},
	{"_spec_spec_4", "spec_mode 4; _spec_toggle_menu_spectate_options", 0.71875f, 0.96875f, 0.45f, 0.55f},
	{"_spec_spec_3", "spec_mode 3; _spec_toggle_menu_spectate_options", 0.71875f, 0.96875f, 0.55f, 0.65f},
	{"_spec_spec_2", "spec_mode 2; _spec_toggle_menu_spectate_options", 0.71875f, 0.96875f, 0.65f, 0.75f},
	{"_spec_spec_1", "spec_mode 1; _spec_toggle_menu_spectate_options", 0.71875f, 0.96875f, 0.75f, 0.85f},
};
// clang-format on

template <size_t N>
void AddButtons(const TouchButtonDef (&buttons)[N])
{
	// Invisible: the element draws them itself.
	unsigned char colour[4] = {0, 0, 0, 0};
	// Alpha 0 keeps the buttons invisible. Each name is added as given, so a list should be added
	// only while it is closed.
	for (const TouchButtonDef &b : buttons)
		gMobileAPI.pfnTouchAddClientButton(b.name, "*white", b.command, b.x1, b.y1, b.x2, b.y2, colour, 0, 1.0f, 0);
}

template <size_t N>
void RemoveButtons(const TouchButtonDef (&buttons)[N])
{
	// Buttons are removed one at a time by their exact name.
	for (const TouchButtonDef &b : buttons)
		gMobileAPI.pfnTouchRemoveButton(b.name);
}

bool HasMobile()
{
	return g_iMobileAPIVersion != 0;
}

// Opens a list of the open menu (its bit and its buttons) or closes it, clearing the bits
// it takes along and removing its buttons by pattern, or one by one without one.
template <size_t N>
void ToggleListOf(byte &flags, int bit, int closes, const TouchButtonDef (&buttons)[N], const char *pattern)
{
	// Nothing happens without the mobile interface or while the menu bar is closed.
	if (!HasMobile() || !(flags & SPEC_MENU_OPEN))
		return;
	if (flags & bit)
	{
		// For example, closing the options with the settings open clears both bits, and the
		// pattern removes both lists' buttons.
		flags &= static_cast<byte>(~closes);
		if (pattern)
			gMobileAPI.pfnTouchRemoveButton(pattern);
		else
			RemoveButtons(buttons);
	}
	else
	{
		flags |= static_cast<byte>(bit);
		AddButtons(buttons);
	}
}

bool IsOn(const cvar_t *variable)
{
	return variable != nullptr && variable->value != 0.0f;
}

constexpr int kOrangeR = 255, kOrangeG = 140, kOrangeB = 0;

}  // namespace

void CHudSpectatorGui::UserCmd_ToggleSpectatorMenu()
{
	if (!HasMobile())
		return;
	// Client-only touch mode is on while the menu is open and off once it closes.
	const bool closing = (m_menuFlags & SPEC_MENU_OPEN) != 0;
	gMobileAPI.pfnTouchSetClientOnly(closing ? 0 : 1);
	if (closing)
	{
		// Closing clears every list's bit with the bar's bit, and "_spec_*" removes every button
		// from all four lists.
		m_menuFlags &= ~(SPEC_MENU_OPEN | SPEC_MENU_OPTIONS | SPEC_MENU_SETTINGS | SPEC_MENU_CAMERA);
		gMobileAPI.pfnTouchRemoveButton("_spec_*");
	}
	else
	{
		m_menuFlags |= SPEC_MENU_OPEN;
		AddButtons(kMenuBar);
	}
}

void CHudSpectatorGui::UserCmd_ToggleSpectatorMenuOptions()
{
	// Closing the options takes the settings list with it: "_spec_opt_*" names both.
	ToggleListOf(m_menuFlags, SPEC_MENU_OPTIONS, SPEC_MENU_OPTIONS | SPEC_MENU_SETTINGS, kOptions, "_spec_opt_*");
}

void CHudSpectatorGui::UserCmd_ToggleSpectatorMenuOptionsSettings()
{
	// No pattern is used here, because "_spec_opt_*" would also remove the options list, so the
	// settings buttons are removed by name.
	ToggleListOf(m_menuFlags, SPEC_MENU_SETTINGS, SPEC_MENU_SETTINGS, kSettings, nullptr);
}

void CHudSpectatorGui::UserCmd_ToggleSpectatorMenuSpectateOptions()
{
	ToggleListOf(m_menuFlags, SPEC_MENU_CAMERA, SPEC_MENU_CAMERA, kCameraModes, "_spec_spec_*");
}

void CHudSpectatorGui::DrawMenu()
{
	const int W = gHUD.m_scrinfo.iWidth;
	const int H = gHUD.m_scrinfo.iHeight;
	// Each button is a quarter of the screen wide and a tenth high, the same size as the touch
	// buttons from 0.03125 to 0.28125.
	const int wide = static_cast<int>(W * 0.25f);
	const int tall = static_cast<int>(H * 0.1f);
	auto X = [W](float f) { return static_cast<int>(W * f); };
	auto Y = [H](float f) { return static_cast<int>(H * f); };
	const float rows[] = {0.25f, 0.35f, 0.45f, 0.55f, 0.65f, 0.75f};
	auto Button = [&](float fx, float fy, const char *text, bool highlight) {
		DrawButtonWithText(X(fx), Y(fy), wide, tall, text, kOrangeR, kOrangeG, kOrangeB, highlight);
	};
	// The arrow boxes are 1/16 of the width, matching the touch buttons from 0.3125 to 0.375 and
	// from 0.625 to 0.6875. The box between them has no touch button.
	auto Box = [&](float fx, int boxWide, int arrow) {
		HUD_DrawPanel(X(fx), Y(0.85f), boxWide, tall);
		DrawIconOnButton(X(fx), Y(0.85f), boxWide, tall, arrow, 0);
	};

	// The menu bar.
	const bool options = (m_menuFlags & SPEC_MENU_OPTIONS) != 0;
	const bool camera = (m_menuFlags & SPEC_MENU_CAMERA) != 0;
	Button(0.03125f, 0.85f, "Options", options);
	DrawIconOnButton(X(0.03125f), Y(0.85f), wide, tall, options ? m_hArrowUp : m_hArrowDown, 1);
	Box(0.3125f, X(0.0625f), m_hArrowLeft);
	Box(0.375f, wide, 0);
	Box(0.625f, X(0.0625f), m_hArrowRight);
	Button(0.71875f, 0.85f, "Spectate Options", camera);
	DrawIconOnButton(X(0.71875f), Y(0.85f), wide, tall, camera ? m_hArrowUp : m_hArrowDown, 1);

	const CHudSpectator &spectator = gHUD.m_Spectator;
	if (options)
	{
		const bool settings = (m_menuFlags & SPEC_MENU_SETTINGS) != 0;
		// Close, Help and Settings never show a check. Show scores is checked when the scoreboard
		// is forced or being held.
		const bool checks[] = {false, false, false, IsOn(spectator.m_pip), IsOn(spectator.m_autoDirector),
			gHUD.m_Scoreboard.m_bForceDraw || gHUD.m_Scoreboard.m_bShowscoresHeld};
		const char *texts[] = {"Close", "Help", "Settings", "Picture-in-Picture", "Autodirector", "Show scores"};
		for (int i = 0; i < 6; ++i)
		{
			Button(0.03125f, rows[i], texts[i], i == 2 && settings);
			if (checks[i])
				DrawIconOnButton(X(0.03125f), Y(rows[i]), wide, tall, m_hChecked, -1);
		}
		// The Settings row carries a right arrow, whether its list is open or closed.
		DrawIconOnButton(X(0.03125f), Y(rows[2]), wide, tall, m_hArrowRight, 1);

		if (settings)
		{
			// These checks follow the four settings rows in kSettings order, drawn on rows[2] to
			// rows[5].
			const bool checked[] = {IsOn(spectator.m_HUD_saytext), IsOn(spectator.m_drawstatus),
				IsOn(spectator.m_drawcone), IsOn(spectator.m_drawnames)};
			const char *names[] = {"Chat messages", "Show status", "View cone", "Player names"};
			for (int i = 0; i < 4; ++i)
			{
				Button(0.28125f, rows[i + 2], names[i], false);
				if (checked[i])
					DrawIconOnButton(X(0.28125f), Y(rows[i + 2]), wide, tall, m_hChecked, -1);
			}
		}
	}

	if (camera)
	{
		const char *modes[] = {"Chase Map Overview", "Free Map Overview", "First Person", "Free look",
			"Free Chase Camera", "Locked Chase Camera"};
		for (int i = 0; i < 6; ++i)
			Button(0.71875f, rows[i], modes[i], false);
	}
}
