// SPDX-License-Identifier: GPL-2.0-or-later
// The oracle itself: it accepts what the glyph operations draw and finds a pixel they did not.
#include "support/shadow_check.h"

#include <gtest/gtest.h>

namespace vurnu::testing {
namespace {

using machine::CursorShape;
using machine::DisplayMode;
using machine::VideoState;

VideoState TextScreen() {
  VideoState video;
  video.SetMode(DisplayMode::kMode12);
  for (int column = 1; column <= 80; ++column) {
    video.DrawGlyphCell(29, column, static_cast<std::uint8_t>('A' + column % 26), 2);
  }
  video.XorInputCursor(29, 7, CursorShape::kLowerHalf, 2);
  video.ScrollTextRowsUp(1, 29);
  video.XorInputCursor(28, 7, CursorShape::kLowerHalf, 2);  // scrolled with its row, now gone
  video.DrawGlyphCell(3, 3, 0xDB, 15);
  video.XorInputCursor(3, 3, CursorShape::kBlock, 15);  // a block over a block: blank pixels
  return video;
}

TEST(ShadowCheck, TheGlyphOperationsAgreeWithThePixels) {
  const VideoState video = TextScreen();
  EXPECT_EQ(ShadowDisagreement(video), "");
}

TEST(ShadowCheck, APixelNoCellDrewIsFound) {
  VideoState video = TextScreen();
  video.mode12_pixels()[27 * 16 * 640 + 5 * 8 + 3] ^= 1;  // row 28, column 6
  EXPECT_EQ(ShadowDisagreement(video).rfind("row 28 column 6: ", 0), 0u)
      << ShadowDisagreement(video);
}

TEST(ShadowCheck, ACursorTheCellsDoNotKnowIsFound) {
  VideoState video = TextScreen();
  VideoState without_cursor = video;
  video.XorInputCursor(10, 10, CursorShape::kBlock, 4);
  without_cursor.mode12_pixels() = video.mode12_pixels();  // the pixels, but not the cursor
  EXPECT_NE(ShadowDisagreement(without_cursor), "");
}

}  // namespace
}  // namespace vurnu::testing
