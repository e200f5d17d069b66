// The menu framework drawn through the stand-in engine's menu tables, checked by a
// scenario that saves a screenshot a person can read.
#include <gtest/gtest.h>

#include <string>

#include "host/core/engine.h"
#include "host/menu/menu_engine.h"
#include "host/scenario/verbs.h"
#include "menu/engine/ui_engine.h"
#include "menu/term/kit/block.h"
#include "menu/term/kit/gauge.h"
#include "menu/term/kit/layout.h"
#include "menu/term/kit/list.h"
#include "menu/term/kit/paragraph.h"
#include "menu/term/kit/scrollbar.h"
#include "menu/term/terminal.h"
#include "tests/support/staged_scenario.h"

namespace kit = menu::kit;

namespace {

// Stands in for the menu library until it is loaded as one: binds the framework to the
// stand-in engine's tables and draws one frame of widgets.
void DrawTestBuffer(host::scenario::Run &run, const host::scenario::Args &args) {
  // The verb takes no arguments.
  args.ExpectCount(0);
  menu::UiEngine::get().bind(host::MenuEngineFuncs(), &host::MenuHost().globals);
  menu::UiEngine::get().bind_ext(host::MenuExtendedFuncs());
  {
    menu::term::QorvTerminal terminal;
    // Sized from the host globals, which the scenario's screen setup controls.
    terminal.resize(host::MenuHost().globals.scrWidth, host::MenuHost().globals.scrHeight);
    // The background is drawn first so the widgets land on it.
    terminal.backend().draw_background();
    terminal.draw([](const kit::Rect &area, kit::Buffer &buffer, const menu::ui::Screen &) {
      // Leaves one cell free on the left, top and right, and five rows below the frame.
      const kit::Rect frame{1, 1, static_cast<uint16_t>(area.width - 2), static_cast<uint16_t>(area.height - 6)};
      const kit::Block block =
          kit::Block::bordered().title(kit::Line(" Test buffer ")).border_style(kit::fg(kit::Color::Cyan));
      block.render(frame, buffer);
      const kit::Rect inner = block.inner(frame);
      // A 24-column menu list, a two-cell gap, and the rest for text.
      const auto columns =
          kit::Layout::horizontal({kit::Constraint::length(24), kit::Constraint::fill(1)}).spacing(2).split(inner);
      kit::ListState state;
      // Index 1 highlights "Multiplayer ↑↓" with the "·" marker.
      state.selected = 1;
      // Mixes Latin, Cyrillic and arrow glyphs so the screenshot shows whether each is drawn.
      kit::ListWidget({kit::Text("New game"), kit::Text("Multiplayer ↑↓"), kit::Text("Настройки"), kit::Text("Выход")})
          .highlight_symbol("·")
          .highlight_spacing(kit::HighlightSpacing::Always)
          .highlight_style(kit::Style().set_fg(kit::Color::Black).set_bg(kit::Color::Blue))
          .block(kit::Block::bordered().title(kit::Line("Меню")))
          .render(columns[0], buffer, state);
      std::vector<kit::Line> lines;
      lines.push_back(kit::Line(
          {kit::Span("red ", kit::fg(kit::Color::Red)), kit::Span("green ", kit::fg(kit::Color::Green)),
           kit::Span("yellow ", kit::fg(kit::Color::Yellow)), kit::Span("blue ", kit::fg(kit::Color::Blue)),
           kit::Span("magenta ", kit::fg(kit::Color::Magenta)), kit::Span("cyan", kit::fg(kit::Color::Cyan))}));
      lines.push_back(kit::Line("Съешь же ещё этих мягких французских булок, да выпей чаю."));
      lines.push_back(kit::Line("Arrows: ← ↑ → ↓ ↔ ↕   Boxes: ┌─┬─┐ ╔═╗ ░▒▓█"));
      lines.push_back(kit::Line("Underlined and on dark grey",
                                kit::Style().set_bg(kit::Color::DarkGray).add(kit::Modifier::UNDERLINED)));
      kit::Text text;
      text.lines = std::move(lines);
      // Eight rows go to the paragraph, three to the bordered gauge (one inside its border), and
      // the rest to the scrollbar.
      const auto rows =
          kit::Layout::vertical({kit::Constraint::length(8), kit::Constraint::length(3), kit::Constraint::fill(1)})
              .split(columns[1]);
      kit::Paragraph(text).wrap(true).block(kit::Block::bordered().title(kit::Line("Text"))).render(rows[0], buffer);
      kit::Gauge()
          .ratio(0.62)
          .gauge_style(kit::fg(kit::Color::Green))
          .block(kit::Block::bordered())
          .render(rows[1], buffer);
      kit::Scrollbar()
          .symbols("│", "║", "↑", "↓")
          .thumb_style(kit::fg(kit::Color::Red))
          .render(rows[2], buffer, kit::ScrollbarState{20, 5, 0});
    });
    // Reports the cell grid size in the scenario's log.
    run.Say("drew " + std::to_string(terminal.backend().area().width) + "x" +
            std::to_string(terminal.backend().area().height) + " cells");
  }  // the terminal gives its pages back while the tables are still bound
  menu::UiEngine::get().unbind();
}

// Registered under "draw testbuffer" so the scenario file can call it by that name.
const host::scenario::VerbRegistrar kDrawTestBuffer("draw testbuffer", "draw testbuffer", DrawTestBuffer);

}  // namespace

TEST(MenuHostScenario, TestBufferScreenshotIsSaved) {
  qorv_test::StagedScenario("tests/menu/scenarios", "test_buffer.scenario", "menu-shots")
      .RunForShot("test_buffer.png", 1280, 720);
}
