// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame/presentation_layout.h"

#include <gtest/gtest.h>

namespace vurnu::frontend {
namespace {

struct LayoutCase {
  std::string name;
  int source_w, source_h, output_w, output_h;
  int integer_scale;
  PixelRect picture;
  friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, FillsTheLargestCentred4By3AreaFromAWholeMultiple) {
  const LayoutCase& c = GetParam();
  const PresentationLayout layout =
      PlanPresentation(c.source_w, c.source_h, c.output_w, c.output_h);
  EXPECT_EQ(layout.integer_scale, c.integer_scale);
  EXPECT_EQ(layout.intermediate_width_px, c.source_w * c.integer_scale);
  EXPECT_EQ(layout.intermediate_height_px, c.source_h * c.integer_scale);
  EXPECT_EQ(layout.picture, c.picture);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LayoutTest,
    testing::Values(
        // Mode 12 in its own size: pixel for pixel.
        LayoutCase{"Mode12Exact", 640, 480, 640, 480, 1, {0, 0, 640, 480}},
        LayoutCase{"Mode12Double", 640, 480, 1280, 960, 2, {0, 0, 1280, 960}},
        // Mode 13 is stretched to 4:3: 320x200 fills 640x480 from a 640x400 stage.
        LayoutCase{"Mode13", 320, 200, 640, 480, 2, {0, 0, 640, 480}},
        LayoutCase{"Mode13Large", 320, 200, 1600, 1200, 5, {0, 0, 1600, 1200}},
        LayoutCase{"TextMode", 640, 400, 1280, 960, 2, {0, 0, 1280, 960}},
        // A wide window: bars left and right.
        LayoutCase{"Widescreen", 640, 480, 1920, 1080, 2, {240, 0, 1440, 1080}},
        // A tall window: bars above and below.
        LayoutCase{"Tall", 640, 480, 800, 1000, 1, {0, 200, 800, 600}},
        // Smaller than the mode: one-to-one stage, shrunk linearly.
        LayoutCase{"Small", 640, 480, 320, 240, 1, {0, 0, 320, 240}}),
    [](const testing::TestParamInfo<LayoutCase>& case_info) { return case_info.param.name; });

// Whole multiples only, as near 4:3 as they go, centred; smaller than the mode: as
// PlanPresentation.
TEST(IntegerLayout, WholeMultiplesAcrossAndDownCentredInBlack) {
  struct Case {
    int source_w, source_h, output_w, output_h;
    PixelRect picture;
  };
  const Case cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},
      {640, 480, 1000, 700, {180, 110, 640, 480}},  // not stretched to 933x700
      {640, 480, 1920, 1080, {320, 60, 1280, 960}},
      {320, 200, 1600, 1200, {0, 0, 1600, 1200}},     // five across, six down: 4:3 exactly
      {320, 200, 1920, 1080, {320, 40, 1280, 1000}},  // four across, five down
      {320, 200, 1280, 960, {160, 80, 960, 800}},     // three across, four down
      {320, 200, 640, 480, {0, 40, 640, 400}},        // two and two
      {640, 400, 1280, 960, {0, 80, 1280, 800}},
      {640, 480, 320, 240, {0, 0, 320, 240}},  // smaller than the mode
  };
  for (const Case& c : cases) {
    const PresentationLayout layout =
        PlanIntegerPresentation(c.source_w, c.source_h, c.output_w, c.output_h);
    EXPECT_EQ(layout.picture, c.picture)
        << c.source_w << "x" << c.source_h << " in " << c.output_w << "x" << c.output_h;
    if (c.output_w < c.source_w) continue;
    EXPECT_EQ(layout.picture.width_px % c.source_w, 0);
    EXPECT_EQ(layout.picture.height_px % c.source_h, 0);
  }
}

TEST(FittingWindowScale, LargestMultipleOf640x480ThatFits) {
  EXPECT_EQ(FittingWindowScale(1920, 1016), 2);
  EXPECT_EQ(FittingWindowScale(3840, 2100), 4);
  EXPECT_EQ(FittingWindowScale(1280, 1024), 2);
  EXPECT_EQ(FittingWindowScale(800, 600), 1);
  EXPECT_EQ(FittingWindowScale(600, 400), 1);  // at least 1
}

}  // namespace
}  // namespace vurnu::frontend
