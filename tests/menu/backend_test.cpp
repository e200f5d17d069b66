// The drawing backend, the embedded font and its glyph atlas pages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/term/backend.h"
#include "menu/term/font.h"
#include "menu/term/glyph_map.h"
#include "menu/term/terminal.h"
#include "host/core/engine.h"
#include "host/menu/menu_engine.h"
#include "tests/menu/host_binding.h"

using menu::term::QorvBackend;
using menu::term::QorvTerminal;
using menu_test::HostBinding;
namespace kit = menu::kit;

namespace {

// Reads four bytes at `at` as a little-endian unsigned value. The top byte is cast first because a
// byte of 128 or more, promoted to int and shifted by 24, would overflow the int.
uint32_t le32(const std::vector<uint8_t> &b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// What the picture slots were given, in order: the files the backend made and the names
// it gave back.
std::vector<std::pair<std::string, std::vector<uint8_t>>> g_loads;
// Paths handed to the picture-free slot, in call order; cleared together with g_loads each time a
// fixture terminal is built.
std::vector<std::string> g_freed;

// Stands in for the engine's picture-load slot. It records the path and a copy of the bytes, or an
// empty vector when there is no data or the length is not positive, then forwards to the host's
// own slot so the picture really exists.
HIMAGE LoadTap(const char *path, const uint8_t *data, int length, int flags) {
  g_loads.emplace_back(
      path, data != nullptr && length > 0 ? std::vector<uint8_t>(data, data + length) : std::vector<uint8_t>());
  return host::MenuEngineFuncs().pfnPIC_Load(path, data, length, flags);
}

// Records the freed path before passing it on, so tests can see which atlas pages a font size
// change releases.
void FreeTap(const char *path) {
  g_freed.emplace_back(path);
  host::MenuEngineFuncs().pfnPIC_Free(path);
}

// Searches from the newest load backwards, so a page rebuilt under the same name returns its
// latest bytes; nullptr if the name was never loaded.
const std::vector<uint8_t> *loaded(const std::string &name) {
  for (auto it = g_loads.rbegin(); it != g_loads.rend(); ++it) {
    if (it->first == name) return &it->second;
  }
  return nullptr;
}

// Looks a picture up by name in the host's table; the lookup still works after HostBinding::Clear,
// which is why the logo built during setup can be found.
const host::MenuPicture *picture_named(const std::string &name) {
  return host::MenuHost().pictures.Get(host::MenuHost().pictures.Find(name));
}

// Every page a test builds: its glyphs lie inside the page, none overlaps another,
// no pixel is written outside a glyph, and the picture has the page's size.
void expect_sound_pages(const menu::term::FontMap &pages) {
  // The owner grid marks each pixel claimed by a glyph rectangle. A second claim means two
  // rectangles overlap. A pixel with non-zero alpha (byte 3 of each RGBA quad) that no glyph
  // claimed means the page wrote outside its glyphs.
  for (const menu::term::GlyphMap &page : pages.pages()) {
    SCOPED_TRACE(page.name);
    const host::MenuPicture *picture = host::MenuHost().pictures.Get(page.picture.handle);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width, page.page_width);
    ASSERT_EQ(picture->height, page.page_height);
    std::vector<uint8_t> owner(static_cast<size_t>(page.page_width) * page.page_height, 0);
    for (size_t i = 0; i < 256; ++i) {
      const menu::term::GlyphRect &g = page.glyphs[i];
      if (g.empty()) continue;
      ASSERT_LE(g.x + g.width, page.page_width) << "glyph " << i << " past the right edge";
      ASSERT_LE(g.y + g.height, page.page_height) << "glyph " << i << " past the bottom";
      for (uint32_t y = g.y; y < g.y + g.height; ++y) {
        for (uint32_t x = g.x; x < g.x + g.width; ++x) {
          ASSERT_EQ(owner[y * page.page_width + x], 0) << "glyph " << i << " overlaps another at " << x << "," << y;
          owner[y * page.page_width + x] = 1;
        }
      }
    }
    for (uint32_t y = 0; y < page.page_height; ++y) {
      for (uint32_t x = 0; x < page.page_width; ++x) {
        if (picture->rgba[(y * page.page_width + x) * 4 + 3] != 0) {
          ASSERT_EQ(owner[y * page.page_width + x], 1) << "pixel outside every glyph at " << x << "," << y;
        }
      }
    }
  }
}

// Builds a terminal on a fresh host binding whose picture slots are tapped. TearDown re-checks
// every page that the test's terminal built.
class BackendTest : public testing::Test {
 protected:
  void TearDown() override {
    if (terminal_) expect_sound_pages(terminal_->backend().pages());
  }

  // Resets the terminal before the engine so the old terminal is torn down while its binding still
  // exists. The taps are rebound before the terminal is made, so its logo goes through LoadTap.
  // Clear and the vector resets then drop every call made while building and sizing, so a test
  // sees only its own draws.
  QorvTerminal &terminal(int width = 1920, int height = 1080) {
    terminal_.reset();
    engine_.reset();
    engine_ = std::make_unique<HostBinding>(width, height);
    ui_enginefuncs_s funcs = host::MenuEngineFuncs();
    funcs.pfnPIC_Load = LoadTap;
    funcs.pfnPIC_Free = FreeTap;
    HostBinding::Rebind(funcs);
    terminal_ = std::make_unique<QorvTerminal>();
    terminal_->resize(width, height);
    HostBinding::Clear();
    g_loads.clear();
    g_freed.clear();
    return *terminal_;
  }

  // The draw records since the terminal was made, in order.
  static const std::vector<std::string> &records() { return host::MenuHost().draws; }

  // Declared before terminal_, so at destruction the terminal goes first, matching the order that
  // terminal() resets them in.
  std::unique_ptr<HostBinding> engine_;
  std::unique_ptr<QorvTerminal> terminal_;
};

}  // namespace

// Checks cell width, height and ascent for four pixel sizes; height equals the pixel size in every
// row.
TEST(CellMetrics, TheTableFromTheFontUnits) {
  struct Row {
    float px;
    uint16_t w, h, a;
  };
  for (const Row &row : {Row{21, 10, 21, 16}, Row{28, 14, 28, 22}, Row{42, 21, 42, 33}, Row{58, 28, 58, 45}}) {
    const auto m = menu::term::cell_metrics(row.px, 550, -150, 350);
    EXPECT_EQ(m.width, row.w) << row.px;
    EXPECT_EQ(m.height, row.h) << row.px;
    EXPECT_EQ(m.ascent, row.a) << row.px;
  }
}

// The embedded font must agree with the table: glyph_size is width by pixel size, e.g. 28 gives 14
// by 28 with ascent 22.
TEST(CellMetrics, TheEmbeddedFontGivesTheSameCells) {
  for (const auto &[px, w, a] : {std::tuple{21, 10, 16}, std::tuple{28, 14, 22}, std::tuple{42, 21, 33}}) {
    const menu::term::Font font(static_cast<float>(px));
    EXPECT_EQ(font.glyph_size(), std::make_pair(static_cast<uint16_t>(w), static_cast<uint16_t>(px))) << px;
    EXPECT_EQ(font.ascent(), a) << px;
  }
}

// Boundaries: widths up to 1920 and from 720 give 28, anything wider gives 42, and narrower than
// 720 gives 21.
TEST(FontSize, DefaultFollowsTheScreenWidth) {
  EXPECT_EQ(menu::term::default_font_size(1920), 28);
  EXPECT_EQ(menu::term::default_font_size(1921), 42);
  EXPECT_EQ(menu::term::default_font_size(720), 28);
  EXPECT_EQ(menu::term::default_font_size(719), 21);
}

// At 28 pixels a cell is 14 by 28, so 1920 / 14 = 137 columns and 1080 / 28 = 38 rows, with the
// remainders dropped. The background is a single full-screen fill. The 136 by 151 logo has its
// bottom-right corner at 1904, 1036, which is 16 pixels in from the right and 44 up from the
// bottom.
TEST_F(BackendTest, FullHdGridAndLogoCorner) {
  QorvTerminal &term = terminal();
  EXPECT_EQ(term.backend().area(), (kit::Rect{0, 0, 137, 38}));
  term.backend().draw_background();
  const auto fills = HostBinding::draws("pfnFillRGBA");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0], (std::vector<int>{0, 0, 1920, 1080, 26, 26, 26, 255}));
  const auto draws = HostBinding::draws("pfnPIC_DrawTrans");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0][0] + draws[0][2], 1904);
  EXPECT_EQ(draws[0][1] + draws[0][3], 1036);
  EXPECT_EQ(draws[0][2], 136);
  EXPECT_EQ(draws[0][3], 151);
  EXPECT_NE(picture_named("#sorvel/backend/qorv_logo.png"), nullptr);
}

// A load slot that returns handle 0 makes the backend constructor stop, naming the logo and the
// picture error.
TEST(BackendDeathTest, RefusedLogoStopsWithThePictureError) {
  EXPECT_DEATH(
      {
        HostBinding engine;
        ui_enginefuncs_s refusing = host::MenuEngineFuncs();
        refusing.pfnPIC_Load = [](const char *, const uint8_t *, int, int) -> HIMAGE { return 0; };
        HostBinding::Rebind(refusing);
        QorvBackend backend;
      },
      "logo picture: LoadError");
}

// The page is 32 cells wide and 8 high: 32 * 14 = 448 and 8 * 28 = 224. Its BMP is a 54-byte
// header plus 448 * 224 * 4 = 401408 pixel bytes, 401462 in all, at 32 bits per pixel.
TEST_F(BackendTest, FirstPageAt28PixelsHasThePictureSize) {
  QorvTerminal &term = terminal();
  term.draw([](const kit::Rect &, kit::Buffer &buffer, const menu::ui::Screen &) {
    buffer.set_string(0, 0, "A", kit::Style());
  });
  const auto *page = picture_named("#sorvel/backend/map0000.bmp");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->width, 448);
  EXPECT_EQ(page->height, 224);
  const std::vector<uint8_t> *bytes = loaded("#sorvel/backend/map0000.bmp");
  ASSERT_NE(bytes, nullptr);
  ASSERT_EQ(bytes->size(), 401462u);
  EXPECT_EQ((*bytes)[0], 'B');
  EXPECT_EQ((*bytes)[1], 'M');
  EXPECT_EQ(le32(*bytes, 2), 401462u);
  EXPECT_EQ(le32(*bytes, 10), 54u);
  EXPECT_EQ(le32(*bytes, 14), 40u);
  EXPECT_EQ((*bytes)[28], 32);
  const auto &glyphs = term.backend().pages().pages().at(0).glyphs;
  for (size_t i = 0; i < 256; ++i) {
    // Control codes 0 to 0x1F and 0x7F to 0x9F get empty rectangles with zero offsets, so nothing
    // is ever drawn for them.
    if (i < 0x20 || (i >= 0x7F && i <= 0x9F)) {
      EXPECT_TRUE(glyphs[i].empty() && glyphs[i].left == 0 && glyphs[i].top == 0) << i;
    }
  }
  EXPECT_FALSE(glyphs[' '].empty()) << "the space holds the box glyph";
}

// At 2560 wide the default size is 42, giving 21 by 42 cells and a page of 32 * 21 = 672 by 8 * 42
// = 336.
TEST_F(BackendTest, PageAt42Pixels) {
  QorvTerminal &term = terminal(2560, 1440);
  term.draw([](const kit::Rect &, kit::Buffer &buffer, const menu::ui::Screen &) {
    buffer.set_string(0, 0, "x", kit::Style());
  });
  const auto *page = picture_named("#sorvel/backend/map0000.bmp");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->width, 672);
  EXPECT_EQ(page->height, 336);
}

// U+2190, U+2191 and U+2193 all fall on the page starting at 0x2100, so a single load serves both
// draws. Page names use lowercase hex with at least four digits.
TEST_F(BackendTest, ArrowPageIsNamedByItsStartAndBuiltOnce) {
  QorvTerminal &term = terminal();
  term.draw([](const kit::Rect &, kit::Buffer &buffer, const menu::ui::Screen &) {
    buffer.set_string(0, 0, "↑", kit::Style());
    buffer.set_string(0, 1, "↓", kit::Style());
  });
  term.draw([](const kit::Rect &, kit::Buffer &buffer, const menu::ui::Screen &) {
    buffer.set_string(3, 3, "←", kit::Style());
  });
  ASSERT_EQ(g_loads.size(), 1u);
  EXPECT_EQ(g_loads[0].first, "#sorvel/backend/map2100.bmp");
  EXPECT_EQ(menu::term::page_name(0x1F300), "#sorvel/backend/map1f300.bmp");
}

// A draw with nothing in the buffer makes no engine call at all; the setup calls were already
// cleared by terminal().
TEST_F(BackendTest, BlankBufferMakesNoEngineCall) {
  QorvTerminal &term = terminal();
  term.draw([](const kit::Rect &, kit::Buffer &, const menu::ui::Screen &) {});
  EXPECT_TRUE(host::Engine().calls.Calls().empty());
}

// Three of the cells are red, one is green on blue and one has the default style. Only the blue
// background needs a fill, and every fill must come before the first glyph draw. Packing each tint
// as r | g << 8 | b << 16 and requiring the list sorted shows that glyphs of one colour are drawn
// together.
TEST_F(BackendTest, FillsComeFirstAndGlyphsAreGroupedByColour) {
  QorvTerminal &term = terminal();
  term.draw([](const kit::Rect &, kit::Buffer &buffer, const menu::ui::Screen &) {
    buffer.set_string(0, 0, "ab", kit::Style().set_fg(kit::Color::Red));
    buffer.set_string(0, 1, "c", kit::Style().set_fg(kit::Color::Green).set_bg(kit::Color::Blue));
    buffer.set_string(5, 1, "d", kit::Style().set_fg(kit::Color::Red));
    buffer.set_string(0, 2, "e", kit::Style());
  });
  size_t last_fill = 0, first_glyph = records().size();
  for (size_t i = 0; i < records().size(); ++i) {
    if (records()[i].rfind("pfnFillRGBA ", 0) == 0) last_fill = i;
    if (records()[i].rfind("pfnPIC_DrawTrans ", 0) == 0) first_glyph = std::min(first_glyph, i);
  }
  std::vector<int> tints;  // packed colour of each glyph draw, in order
  for (const std::vector<int> &set : HostBinding::draws("pfnPIC_Set"))
    tints.push_back(set[0] | set[1] << 8 | set[2] << 16);
  EXPECT_LT(last_fill, first_glyph);
  EXPECT_EQ(engine_->count("pfnFillRGBA"), 1u) << "one coloured background";
  ASSERT_EQ(tints.size(), 5u);
  EXPECT_TRUE(std::is_sorted(tints.begin(), tints.end()));
  EXPECT_EQ(engine_->count("pfnPIC_DrawTrans"), 5u);
}

// The red space fills cell 1 of row 0 at x 14. The underline sits at row 2 (y 56), one pixel below
// the ascent of 22, and is 2 pixels high across one 14-pixel cell. Spaces load no page and queue
// no glyph.
TEST_F(BackendTest, SpacesFillAndUnderlineButQueueNoGlyph) {
  QorvTerminal &term = terminal();
  term.draw([](const kit::Rect &, kit::Buffer &buffer, const menu::ui::Screen &) {
    buffer.set_string(1, 0, " ", kit::Style().set_bg(kit::Color::Red));
    buffer.set_string(2, 2, " ", kit::Style().add(kit::Modifier::UNDERLINED));
  });
  const auto fills = HostBinding::draws("pfnFillRGBA");
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0], (std::vector<int>{14, 0, 14, 28, 244, 0, 95, 255}));
  EXPECT_EQ(fills[1], (std::vector<int>{28, 56 + 22 + 1, 14, 2, 246, 246, 239, 255}));
  EXPECT_EQ(engine_->count("pfnPIC_DrawTrans"), 0u);
  EXPECT_EQ(engine_->count("pfnPIC_Load"), 0u);
}

// The pen sits at column 2, row 1, which is 28, 28. A glyph is placed at the pen plus the ascent,
// shifted by its left and top offsets. Its source is the atlas rectangle given as x, x + width, y,
// y + height. The combining mark lands on a second page and is drawn at the same pen.
TEST_F(BackendTest, GlyphIsDrawnFromItsAtlasRectangleAtThePen) {
  QorvTerminal &term = terminal();
  term.draw([](const kit::Rect &, kit::Buffer &buffer, const menu::ui::Screen &) {
    buffer.set_string(2, 1, "e\u0301", kit::Style().set_fg(kit::Color::Cyan));
  });
  const auto &glyphs = term.backend().pages().pages();
  ASSERT_EQ(glyphs.size(), 2u) << "U+0301 lives on its own page";
  const auto draws = HostBinding::draws("pfnPIC_DrawTrans");
  ASSERT_EQ(draws.size(), 2u) << "base letter and mark at one pen position";
  const menu::term::GlyphRect e = glyphs[0].glyphs['e'];
  EXPECT_EQ(draws[0], (std::vector<int>{28 + e.left, 28 + 22 + e.top, e.width, e.height, e.x, e.x + e.width, e.y,
                                        e.y + e.height}));
  const std::string first_set = "pfnPIC_Set " + glyphs[0].name + " 88 209 235 255";
  EXPECT_NE(std::find(records().begin(), records().end(), first_set), records().end()) << first_set;
}

// Each page is exactly 32 cells wide and at least 8 cells high. The Greek Extended page must grow
// past 8 rows, and at least 68 sampled glyphs must be taller than a cell, so the overlap check
// really covers tall glyphs.
TEST_F(BackendTest, PagesNeverOverlapAtAnyDefaultSize) {
  // Greek Extended, arrows, operators, box drawing and blocks hold glyphs taller
  // than the cell; the pages grow instead of overlapping.
  const std::string sample = "ἀᾯ←⇿∀⋿─╿▀▟ÅÿЖӿ";
  for (const int width : {700, 1920, 2560}) {
    SCOPED_TRACE(width);
    QorvTerminal &term = terminal(width, 900);
    term.draw([&](const kit::Rect &, kit::Buffer &buffer, const menu::ui::Screen &) {
      buffer.set_string(0, 0, sample, kit::Style());
    });
    expect_sound_pages(term.backend().pages());
    const auto [w, h] = term.backend().cell_size_in_pixels();
    size_t taller_than_cell = 0;
    for (const auto &page : term.backend().pages().pages()) {
      EXPECT_EQ(page.page_width, 32 * w);
      EXPECT_GE(page.page_height, 8 * h);
      if (page.start == 0x1F00) {
        EXPECT_GT(page.page_height, 8 * h) << "Greek Extended needs more than 8 rows";
      }
      for (const auto &glyph : page.glyphs) taller_than_cell += glyph.height > h;
    }
    EXPECT_GE(taller_than_cell, 68u) << "box drawing and blocks reach past the cell";
  }
}

// Growing the font from 28 to 29 frees page 0000, and the next draw loads it again under the same
// name. Sizes are held between 8 and 128. A step past either end changes nothing and makes no
// engine call. A resize drops back to the default for the width.
TEST_F(BackendTest, SizeChangeFreesPagesAndRebuildsUnderTheSameNames) {
  QorvTerminal &term = terminal();
  auto draw_a = [](const kit::Rect &, kit::Buffer &buffer, const menu::ui::Screen &) {
    buffer.set_string(0, 0, "A", kit::Style());
  };
  term.draw(draw_a);
  term.backend().increase_font_size();
  EXPECT_EQ(term.backend().font_size(), 29);
  EXPECT_THAT(g_freed, testing::ElementsAre("#sorvel/backend/map0000.bmp"));
  term.draw(draw_a);
  ASSERT_EQ(g_loads.size(), 2u);
  EXPECT_EQ(g_loads[1].first, "#sorvel/backend/map0000.bmp");

  term.backend().set_font_size(128);
  HostBinding::Clear();
  term.backend().increase_font_size();
  EXPECT_EQ(term.backend().font_size(), 128);
  term.backend().set_font_size(8);
  HostBinding::Clear();
  term.backend().decrease_font_size();
  EXPECT_EQ(term.backend().font_size(), 8);
  EXPECT_TRUE(host::Engine().calls.Calls().empty());

  term.resize(1920, 1080);
  EXPECT_EQ(term.backend().font_size(), 28) << "a resize returns to the default size";
}

// 1919 / 14 = 137 and 1079 / 28 = 38, while a point at the screen size itself maps to 0, 0.
// set_cursor_position returns true only when the cell changes: 30, 60 is cell 2, 2, and repeating
// it returns false. In the area starting at row 4, rows 5 to 9 are items 0 to 4, and row 4 and row
// 10 are no item.
TEST_F(BackendTest, PointerPositionsMapToCellsAndListRows) {
  QorvBackend &backend = terminal().backend();
  EXPECT_EQ(backend.mouse_to_cursor(1919, 1079), (std::pair<uint16_t, uint16_t>(137, 38)));
  EXPECT_EQ(backend.mouse_to_cursor(1920, 1080), (std::pair<uint16_t, uint16_t>(0, 0)));
  EXPECT_FALSE(backend.set_cursor_position(0, 0));
  EXPECT_TRUE(backend.set_cursor_position(30, 60));
  EXPECT_EQ(backend.mouse_cell(), (std::pair<uint16_t, uint16_t>(2, 2)));
  EXPECT_FALSE(backend.set_cursor_position(30, 60));

  const kit::Rect area{1, 4, 10, 10};
  auto item_at_row = [&](uint16_t row) {
    backend.set_cursor_position(3 * 14, static_cast<uint16_t>(row * 28));
    return backend.cursor_to_item_in_area(1, 5, area);
  };
  EXPECT_FALSE(item_at_row(4)) << "the header row";
  EXPECT_EQ(item_at_row(5), 0);
  EXPECT_EQ(item_at_row(9), 4);
  EXPECT_FALSE(item_at_row(10)) << "the sixth row below the header";
}

// Cells scale by 14 and 28: {1, 2, 3, 4} becomes {14, 56, 42, 112}. Column 4000 starts at 56000,
// and its 1000-cell width, 14000 pixels, is cut so that the right edge stays at 65535.
TEST_F(BackendTest, AreaToPixelsSaturatesAtSixteenBits) {
  QorvBackend &backend = terminal().backend();
  EXPECT_EQ(backend.area_to_pixels(kit::Rect{1, 2, 3, 4}), (kit::Rect{14, 56, 42, 112}));
  const kit::Rect huge = backend.area_to_pixels(kit::Rect{4000, 0, 1000, 1});
  EXPECT_EQ(huge.x, 56000);
  EXPECT_EQ(huge.width, 65535 - 56000);
}
