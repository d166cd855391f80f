// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/browser/page_screen.h"

#include <gtest/gtest.h>

#include <array>

namespace vurnu::frontend {
namespace {

// Drives a machine::Screen through Update and checks what PageScreen holds after TakeChanges:
// changed row spans, RGBA bytes, size and text. A look reports what differs from the previous
// look, so the order of updates and looks in a test matters. PixelAt indexes the flat buffer at
// four bytes per pixel and needs x and y within the current size.
std::array<int, 4> PixelAt(const PageScreen& screen, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * screen.width_px() + x) * 4;
  const auto& rgba = screen.rgba();
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

TEST(PageScreen, GivesTheRowsThatChangedInTheCanvasByteOrder) {
  machine::Screen screen;
  screen.Update([](machine::VideoState& video) { video.SetMode(machine::DisplayMode::kMode12); });
  PageScreen page;
  ASSERT_TRUE(page.TakeChanges(screen));  // the first look: every row
  EXPECT_EQ(page.changed_rows(), (std::vector<RowSpan>{{0, 480}}));
  EXPECT_EQ(PixelAt(page, 0, 0), (std::array<int, 4>{0, 0, 0, 255}));

  // A full block in red (colour 4) at row 2, column 3: pixels 16-23 across, 16-31 down.
  screen.Update([](machine::VideoState& video) { video.DrawGlyphCell(2, 3, 0xDB, 4); });
  ASSERT_TRUE(page.TakeChanges(screen));
  // A span is first pixel row and row count: text row 2, counted from 1, starts at (2 - 1) * 16 =
  // 16.
  EXPECT_EQ(page.changed_rows(), (std::vector<RowSpan>{{16, 16}}));
  EXPECT_EQ(PixelAt(page, 16, 16), (std::array<int, 4>{0xAA, 0, 0, 255}));
  EXPECT_EQ(PixelAt(page, 23, 31), (std::array<int, 4>{0xAA, 0, 0, 255}));
  EXPECT_EQ(PixelAt(page, 24, 16), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(page.text(), "\n  \xE2\x96\x88");  // rows 1 and 2; nothing after the block

  EXPECT_FALSE(page.TakeChanges(screen));  // nothing new
  // A look that finds nothing must also clear the span left by the look before.
  EXPECT_TRUE(page.changed_rows().empty());
}

TEST(PageScreen, GivesTheCellsTextInItsColoursForTheTextView) {
  machine::Screen screen;
  screen.Update([](machine::VideoState& video) {
    video.SetMode(machine::DisplayMode::kMode12);
    // "Hi" in light green (10) at row 1, a blank, "!" in yellow (14) at row 2.
    video.DrawGlyphCell(1, 1, 'H', 10);
    video.DrawGlyphCell(1, 2, 'i', 10);
    video.DrawGlyphCell(2, 2, '!', 14);
    video.DrawGlyphCell(2, 4, 0x84, 14);  // ä
  });
  PageScreen page;
  ASSERT_TRUE(page.TakeChanges(screen));
  EXPECT_EQ(page.styled_text(),
            "\x1b"
            "55ff55Hi\n\x1b"
            "000000 \x1b"
            "ffff55! \xC3\xA4\n");
  EXPECT_EQ(page.background_rgb(), 0u);

  // The line input's cursor in white (15) at row 3, column 2, past any text of its row.
  screen.Update([](machine::VideoState& video) {
    video.XorInputCursor(3, 2, machine::CursorShape::kBlock, 15);
  });
  ASSERT_TRUE(page.TakeChanges(screen));
  EXPECT_EQ(page.styled_text(),
            "\x1b"
            "55ff55Hi\n\x1b"
            "000000 \x1b"
            "ffff55! \xC3\xA4\n\x1b"
            "000000 \x1b"
            "ffffff\x1c \n");

  screen.Update([](machine::VideoState& video) { video.SetMode(machine::DisplayMode::kMode13); });
  ASSERT_TRUE(page.TakeChanges(screen));
  EXPECT_EQ(page.styled_text(), "");
}

TEST(PageScreen, TheTitlePicturesModeHasNoText) {
  machine::Screen screen;
  screen.Update([](machine::VideoState& video) {
    video.SetMode(machine::DisplayMode::kMode13);
    video.segment_a000()[0] = 40;
  });
  PageScreen page;
  ASSERT_TRUE(page.TakeChanges(screen));
  EXPECT_EQ(page.width_px(), 320);
  EXPECT_EQ(page.height_px(), 200);
  EXPECT_EQ(page.text(), "");
}

}  // namespace
}  // namespace vurnu::frontend
