// The video, gamepad, mouse and network settings: what each entry shows of its variable
// and what choosing, stepping or switching writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "menu/screens/gamepad_config.h"
#include "menu/screens/mouse_config.h"
#include "menu/screens/network_config.h"
#include "menu/screens/video_config.h"
#include "tests/menu-screens/menu_fixture.h"

namespace menu_test {
namespace {

namespace kit = menu::kit;
using menu::widgets::CheckBoxEntry;
using menu::widgets::ConfigList;
using menu::widgets::ListPopupEntry;
using menu::widgets::SliderEntry;

// Each settings screen is pushed directly over the main menu, then driven by keys; each check
// reads the entry's widget or the engine variable.
class SettingsScreens : public MenuFixture {
 protected:
  // The screen pushed over the main menu, as the options screen pushes it.
  template <typename Screen>
  Screen &open() {
    show();
    redraw();
    // The reference is taken before the unique_ptr is moved into the stack, which owns the screen
    // from then on.
    auto screen = std::make_unique<Screen>();
    Screen &added = *screen;
    ui().push(std::move(screen));
    return added;
  }
  // Assumes the top screen is a SettingsScreen; this holds until a popup or another screen is
  // pushed.
  ConfigList &list() { return static_cast<menu::screens::SettingsScreen *>(ui().top())->list; }
  template <typename Entry>
  Entry &entry(size_t index) {
    // at() throws on a bad index, and the cast to a reference throws std::bad_cast on a wrong
    // entry type, so either failure ends the test.
    return dynamic_cast<Entry &>(*list().items.at(index));
  }
  // Moves the selection to an entry with the arrow keys and activates it.
  void enter(size_t index) {
    tap(kHome);
    // The selection is also set to 0 directly, so the Down taps always count from the first entry.
    list().state.select(0);
    for (size_t i = 0; i < index; ++i) tap(kDown);
    tap(kEnter);
  }
  void taps(int key, int count) {
    for (int i = 0; i < count; ++i) tap(key);
  }
  // Sets the variable with no flags, as the engine stores a player's setting.
  static void set(const char *name, const char *value) { host::Engine().cvars.FullSet(name, value, 0); }
  static std::string cvar(const char *name) { return host::Engine().cvars.GetString(name); }
};

using Video = SettingsScreens;

TEST_F(Video, FpsLimitShowsTheLargestStepNotAboveTheVariable) {
  struct Case {
    const char *fps_max;
    const char *shown;
  };
  // The value shown is the largest step not above fps_max: 59 shows 30 and 243 shows 144. 0 and
  // negative values show Unlimited, and anything above the top step shows 960.
  const Case cases[] = {{"0", "Unlimited"}, {"59", "30"},     {"243", "144"},
                        {"244", "244"},     {"10000", "960"}, {"-5", "Unlimited"}};
  open<menu::screens::VideoConfig>();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fps_max);
    set("fps_max", c.fps_max);
    EXPECT_EQ(entry<ListPopupEntry>(5).value_text(), c.shown);
  }
  set("fps_max", "100");
  enter(5);
  // In the popup, End picks Unlimited, which writes 0, and Home picks the first step, 30.
  tap(kEnd);
  tap(kEnter);
  EXPECT_EQ(cvar("fps_max"), "0");
  enter(5);
  tap(kHome);
  tap(kEnter);
  EXPECT_EQ(cvar("fps_max"), "30");
}

TEST_F(Video, GammaAndBrightnessAreRemappedOntoTheirSliders) {
  set("gamma", "2.4");
  set("brightness", "0.2");
  open<menu::screens::VideoConfig>();
  // Slider 0.5 stands for gamma 2.4 and 0.25 for 2.1, a change of 0.3 in gamma per 0.25 of slider.
  // Brightness is a third of its slider: 0.6 gives 0.2 and 0.3 gives 0.1. Each Left moves a slider
  // by 0.025.
  EXPECT_NEAR(entry<SliderEntry>(1).widget.value, 0.5f, 1e-6f);
  EXPECT_NEAR(entry<SliderEntry>(2).widget.value, 0.6f, 1e-6f);
  EXPECT_TRUE(frame_has(frame(), "50%"));
  enter(1);
  taps(kLeft, 10);  // 0.25
  EXPECT_EQ(cvar("gamma"), "2.1");
  tap(kEnter);
  enter(2);
  taps(kLeft, 12);  // 0.3
  EXPECT_EQ(cvar("brightness"), "0.1");
}

TEST_F(Video, ChoosingAModeQueuesItThenKeepsIt) {
  open<menu::screens::VideoConfig>();
  // With the default vid_mode the entry shows the first mode, 640x480.
  EXPECT_TRUE(frame_has(frame(), "Resolution                      640x480 "));
  enter(3);
  EXPECT_TRUE(frame_has(frame(), "1920x1080"));
  take_commands();
  taps(kDown, 3);
  tap(kEnter);
  // The mode is queued as a command and vid_mode is written; the console line shows the command
  // ran after the entry.
  EXPECT_EQ(take_commands(), std::vector<std::string>{"queued vid_setmode 3"});
  EXPECT_EQ(cvar("vid_mode"), "3");
  EXPECT_TRUE(console_has("cmd: vid_setmode [3]"));
  set("vid_mode", "-1");
  // A vid_mode of -1 shows the first mode again.
  EXPECT_EQ(entry<ListPopupEntry>(3).value_text(), "640x480");
}

TEST_F(Video, RendererNoteWindowModeAndTextureFiltering) {
  set("r_refdll_loaded", "");
  set("fullscreen", "5");
  set("gl_texture_nearest", "0");
  open<menu::screens::VideoConfig>();
  // An empty r_refdll_loaded gives the "invalid" note, and a fullscreen value with no name shows
  // "Invalid".
  EXPECT_EQ(entry<ListPopupEntry>(7).note, std::optional<std::string>("(loaded: invalid)"));
  EXPECT_TRUE(frame_has(frame(), "(loaded: invalid)"));
  EXPECT_EQ(entry<ListPopupEntry>(4).value_text(), "Invalid");
  set("fullscreen", "2");
  EXPECT_EQ(entry<ListPopupEntry>(4).value_text(), "Borderless");
  // The checkbox is inverted: gl_texture_nearest 0 means filtering on, and 2 means off.
  EXPECT_TRUE(entry<CheckBoxEntry>(12).widget.value);
  EXPECT_EQ(*entry<CheckBoxEntry>(12).label, "Texture filtering");

  set("gl_texture_nearest", "2");
  set("r_refdll_loaded", "glrender");
  set("r_refdll", "nothing");
  open<menu::screens::VideoConfig>();
  EXPECT_FALSE(entry<CheckBoxEntry>(12).widget.value);
  EXPECT_EQ(entry<ListPopupEntry>(7).note, std::optional<std::string>("(loaded: OpenGL)"));
  EXPECT_EQ(entry<ListPopupEntry>(7).value_text(), "No drawing") << "a name no renderer has picks the first";
  enter(12);
  // Toggling the filter from off writes 0.
  EXPECT_EQ(cvar("gl_texture_nearest"), "0");
  enter(7);
  tap(kDown);
  tap(kEnter);
  EXPECT_EQ(cvar("r_refdll"), "glrender");
}

using Gamepad = SettingsScreens;

TEST_F(Gamepad, ASliderSetsTheMagnitudeAndItsSwitchTheSign) {
  set("joy_pitch", "-150");
  open<menu::screens::GamepadConfig>();
  // The slider holds the magnitude, 150 for -150, and the checkbox holds the sign.
  EXPECT_EQ(*entry<SliderEntry>(6).label, "Look X");
  EXPECT_EQ(entry<SliderEntry>(6).widget.value, 150.0f);
  EXPECT_TRUE(entry<CheckBoxEntry>(7).widget.value);
  enter(6);
  // 50 Left steps of 1 take 150 to 100, and the sign is kept, so -100 is written.
  taps(kLeft, 50);
  EXPECT_EQ(cvar("joy_pitch"), "-100");
  tap(kEnter);
  enter(7);
  EXPECT_EQ(cvar("joy_pitch"), "100");
}

TEST_F(Gamepad, AnInvertSwitchedOnAtZeroWritesNegativeZero) {
  set("joy_side", "0");
  open<menu::screens::GamepadConfig>();
  // Inverting zero writes "-0", and the float read back keeps its sign bit.
  enter(3);
  EXPECT_EQ(cvar("joy_side"), "-0");
  EXPECT_TRUE(std::signbit(host::Engine().cvars.GetFloat("joy_side")));
}

TEST_F(Gamepad, SideClampsAndNegativeSideShowsInverted) {
  set("joy_side", "3.0");
  set("joy_forward", "-0.5");
  open<menu::screens::GamepadConfig>();
  // 3.0 is clamped to the slider's top of 1.0; -0.5 shows as 0.5 with the invert switch on.
  EXPECT_EQ(entry<SliderEntry>(2).widget.value, 1.0f);
  EXPECT_FALSE(entry<CheckBoxEntry>(3).widget.value);
  EXPECT_EQ(entry<SliderEntry>(4).widget.value, 0.5f);
  EXPECT_TRUE(entry<CheckBoxEntry>(5).widget.value);
}

TEST_F(Gamepad, AxisBindingsKeepSixLetters) {
  struct Case {
    const char *before;
    size_t axis;
    size_t choose;  // rows down from the popup's first
    const char *after;
  };
  // The binding is always six letters: "" is padded with '0' and "sfpylrx" loses its seventh
  // letter. In the popup, row 0 writes '0', row 1 's' and row 4 'y'.
  const Case cases[] = {{"sfpylr", 2, 0, "sf0ylr"}, {"", 0, 1, "s00000"}, {"sfpylrx", 5, 4, "sfpyly"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.before);
    set("joy_axis_binding", c.before);
    open<menu::screens::GamepadConfig>();
    // Axis entries start at index 11.
    enter(11 + c.axis);
    EXPECT_TRUE(frame_has(frame(), "┌Axis " + std::to_string(c.axis)));
    tap(kHome);
    taps(kDown, static_cast<int>(c.choose));
    tap(kEnter);
    EXPECT_EQ(cvar("joy_axis_binding"), c.after);
  }
}

TEST_F(Gamepad, OnlyLowerCaseLettersBindAnAxis) {
  set("joy_axis_binding", "SFpylr");
  open<menu::screens::GamepadConfig>();
  // Upper-case letters bind nothing, so axes 0 and 1 show NOT BOUND while 'p' on axis 2 shows
  // Pitch.
  EXPECT_EQ(entry<ListPopupEntry>(11).value_text(), "NOT BOUND");
  EXPECT_EQ(entry<ListPopupEntry>(12).value_text(), "NOT BOUND");
  EXPECT_EQ(entry<ListPopupEntry>(13).value_text(), "Pitch");
  EXPECT_TRUE(frame_has(frame(), "# Axis binding map"));
}

using Mouse = SettingsScreens;

TEST_F(Mouse, ReverseMouseIsTheSignOfMPitch) {
  set("m_pitch", "-0.022");
  open<menu::screens::MouseConfig>();
  // Reverse is on whenever m_pitch is negative, and each toggle flips only the sign.
  EXPECT_TRUE(entry<CheckBoxEntry>(2).widget.value);
  enter(2);
  EXPECT_EQ(cvar("m_pitch"), "0.022");
  tap(kEnter);
  EXPECT_EQ(cvar("m_pitch"), "-0.022");
}

TEST_F(Mouse, SensitivityClampsAndStepsByATenth) {
  set("sensitivity", "25");
  open<menu::screens::MouseConfig>();
  // 25 is clamped to 20 on the slider, and one Left step of 0.1 from there writes 19.9.
  EXPECT_EQ(entry<SliderEntry>(9).widget.value, 20.0f);
  enter(9);
  tap(kLeft);
  EXPECT_EQ(cvar("sensitivity"), "19.9");
}

TEST_F(Mouse, HeldMouseLookLocksLookSpringAndLookStrafe) {
  set("lookspring", "0");
  set("lookstrafe", "1");
  // Holding +mlook turns mouse look on, which locks lookspring and lookstrafe.
  host::Engine().commands.Execute("+mlook");
  open<menu::screens::MouseConfig>();
  EXPECT_TRUE(entry<CheckBoxEntry>(3).widget.value);
  redraw();
  // Four rows below the list's top is lookspring's row; column 62 lies in its value.
  const int row = list().area.y + 4;
  EXPECT_EQ(ui().terminal().buffer().cell(62, row)->fg, kit::Color(kit::Color::DarkGray)) << "dimmed";
  enter(4);
  // Both entries are locked, so neither variable changes.
  enter(5);
  EXPECT_EQ(cvar("lookspring"), "0");
  EXPECT_EQ(cvar("lookstrafe"), "1");

  take_commands();
  enter(3);  // mouse look off: queued, run once the entry has returned
  EXPECT_EQ(take_commands(), std::vector<std::string>{"queued -mlook\n"});
  EXPECT_TRUE(console_has("cmd: -mlook"));
  enter(4);
  enter(5);
  EXPECT_EQ(cvar("lookspring"), "1");
  EXPECT_EQ(cvar("lookstrafe"), "0");
}

// Without the in_mlook record the engine returns no key state, so mouse look reads on, cannot be
// switched and queues nothing.
TEST_F(Mouse, WithoutAnInMlookRecordMouseLookReadsOnAndCannotBeChanged) {
  host::MenuHost().buttons.erase("in_mlook");
  open<menu::screens::MouseConfig>();
  EXPECT_TRUE(entry<CheckBoxEntry>(3).widget.value);
  EXPECT_FALSE(entry<CheckBoxEntry>(3).enabled());
  EXPECT_TRUE(entry<CheckBoxEntry>(4).enabled());
  take_commands();
  enter(3);
  EXPECT_TRUE(take_commands().empty());
  EXPECT_EQ(menu::UiEngine::get().funcs.pfnKeyGetState("in_mlook"), nullptr);
  EXPECT_EQ(menu::UiEngine::get().funcs.pfnKeyGetState("in_nobody"), nullptr);
}

using Network = SettingsScreens;

// Developer 2 opens every rate entry. The third preset writes three rates, yet the entry keeps
// showing "Select". cl_cmdrate 25 and the other rate of 30 each show 20, the largest listed value
// not above them.
TEST_F(Network, APresetWritesThreeRatesAndTheEntryStillShowsSelect) {
  host::Engine().cvars.Set("developer", "2");
  open<menu::screens::NetworkConfig>();
  enter(2);
  taps(kDown, 2);
  tap(kEnter);
  EXPECT_EQ(cvar("cl_cmdrate"), "25");
  EXPECT_EQ(cvar("cl_updaterate"), "30");
  EXPECT_EQ(cvar("rate"), "7500");
  EXPECT_EQ(entry<ListPopupEntry>(2).value_text(), "Select");
  EXPECT_EQ(entry<ListPopupEntry>(3).value_text(), "7500");
  EXPECT_EQ(entry<ListPopupEntry>(4).value_text(), "20");
  EXPECT_EQ(entry<ListPopupEntry>(5).value_text(), "20");
  EXPECT_TRUE(frame_has(frame(), "Network mode                    Select"));
}

TEST_F(Network, RatesShowTheLargestListedValueNotAbove) {
  struct Case {
    const char *rate;
    const char *shown;
  };
  open<menu::screens::NetworkConfig>();
  // 30000 shows 25000 and 200000 shows 100000; 5000 lies below every listed rate and shows 7500.
  for (const Case c : {Case{"30000", "25000"}, Case{"5000", "7500"}, Case{"200000", "100000"}}) {
    set("rate", c.rate);
    EXPECT_EQ(entry<ListPopupEntry>(3).value_text(), c.shown) << c.rate;
  }
  set("cl_cmdrate", "45");
  EXPECT_EQ(entry<ListPopupEntry>(4).backend->read(), std::optional<uint32_t>(2)) << "the second 40";
}

TEST_F(Network, TheDeveloperLevelAtOpeningDecidesWhichRatesOpen) {
  struct Case {
    const char *developer;
    std::vector<bool> open;
  };
  // With developer 0 no rate entry opens, with 1 only the first opens, and with 2 all three open.
  const Case cases[] = {{"0", {false, false, false}}, {"1", {true, false, false}}, {"2", {true, true, true}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.developer);
    host::Engine().cvars.Set("developer", c.developer);
    open<menu::screens::NetworkConfig>();
    host::Engine().cvars.Set("developer", "0");  // later changes do not count
    for (size_t i = 0; i < 3; ++i) {
      enter(3 + i);
      EXPECT_EQ(list().grabbed.has_value(), c.open[i]) << "rate entry " << i;
      // An opened popup is closed, so the next enter() drives the list and not the popup.
      if (list().grabbed) tap(kEscape);
    }
  }
}

}  // namespace
}  // namespace menu_test
