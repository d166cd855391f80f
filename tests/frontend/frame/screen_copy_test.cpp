// SPDX-License-Identifier: GPL-2.0-or-later
// The window's copy of the screen: after every change its frame shows exactly what the screen
// shows, and it names only the pixel rows that changed (every row when the colours or the mode
// did), however many changes came between two conversions.
#include "frontend/frame/screen_copy.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "shown_colours.h"

namespace vurnu::frontend {
namespace {

using machine::DisplayMode;
using machine::VideoState;
using testing::ShownArgb;

// Glyph 0xDB fills its whole cell, so a text row's 16 pixel rows all change; 0xDC only its
// lower nine (pixel rows 7 to 15 of the cell in the VGA font).
constexpr std::uint8_t kBlock = 0xDB;
constexpr std::uint8_t kLowerHalfBlock = 0xDC;

struct Step {
  const char* what;
  // Each change is taken into the copy on its own; the conversion follows the last.
  std::vector<std::function<void(VideoState&)>> changes;
  std::vector<RowSpan> changed_rows;
};

TEST(ScreenCopyTest, ConvertsWhatChangedAndShowsTheScreen) {
  const std::vector<Step> steps = {
      {"the first look at mode 12",
       {[](VideoState& v) { v.SetMode(DisplayMode::kMode12); }},
       {{0, 480}}},
      {"nothing", {}, {}},
      {"a glyph in text row 3",
       {[](VideoState& v) { v.DrawGlyphCell(3, 5, kBlock, 2); }},
       {{32, 16}}},
      {"the same glyph over itself", {[](VideoState& v) { v.DrawGlyphCell(3, 5, kBlock, 2); }}, {}},
      {"glyphs in rows 2 and 10, taken apart",
       {[](VideoState& v) { v.DrawGlyphCell(10, 80, kBlock, 13); },
        [](VideoState& v) { v.DrawGlyphCell(2, 1, kBlock, 4); }},
       {{16, 16}, {144, 16}}},
      {"neighbouring rows 4 and 5",
       {[](VideoState& v) {
         v.DrawGlyphCell(4, 1, kBlock, 3);
         v.DrawGlyphCell(5, 1, kBlock, 3);
       }},
       {{48, 32}}},
      {"a lower half block in row 20",
       {[](VideoState& v) { v.DrawGlyphCell(20, 40, kLowerHalfBlock, 5); }},
       {{311, 9}}},
      // Row 4 gets row 5's equal content and stays; rows 19 and 20 move too.
      {"a scroll",
       {[](VideoState& v) { v.ScrollTextRowsUp(1, 29); }},
       {{0, 48}, {64, 16}, {128, 32}, {295, 9}, {311, 9}}},
      {"a DAC entry that no pixel shows",
       {[](VideoState& v) {
         v.dac()[200] = {1, 2, 3};
       }},
       {}},
      {"a colour on the screen",
       {[](VideoState& v) {
         v.dac()[2] = {63, 0, 0};
       }},
       {{0, 480}}},
      {"an attribute register",
       {[](VideoState& v) { v.attribute_registers()[13] = 40; }},
       {{0, 480}}},
      {"mode 13", {[](VideoState& v) { v.SetMode(DisplayMode::kMode13); }}, {{0, 200}}},
      {"pixels at the top and the bottom",
       {[](VideoState& v) { v.segment_a000()[5] = 77; },
        [](VideoState& v) { v.segment_a000()[199 * 320 + 319] = 250; }},
       {{0, 1}, {199, 1}}},
      {"the text mode", {[](VideoState& v) { v.SetMode(DisplayMode::kText); }}, {{0, 400}}},
  };
  VideoState video;
  ScreenCopy copy;
  HostFrame frame;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (const auto& change : step.changes) {
      change(video);
      copy.TakeChanges(video);
    }
    if (step.changes.empty()) copy.TakeChanges(video);
    EXPECT_EQ(copy.ConvertChanges(frame), step.changed_rows);
    EXPECT_EQ(frame.width_px, video.geometry().width_px);
    EXPECT_EQ(frame.height_px, video.geometry().height_px);
    EXPECT_TRUE(frame.argb == ShownArgb(video)) << "the frame differs from the screen";
  }
}

}  // namespace
}  // namespace vurnu::frontend
