// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/pitch.h"

#include <gtest/gtest.h>

namespace vurnu::sound {
namespace {

// Checks the two conversions from a note to the speaker: octave and semitone to whole hertz, and
// hertz to a timer divisor. Each row holds the expected C, A and B of one octave, which are
// semitones 0, 9 and 11 counted from C.
struct OctaveRow {
  int octave;
  std::uint16_t c_hz;
  std::uint16_t a_hz;
  std::uint16_t b_hz;
  friend void PrintTo(const OctaveRow& c, std::ostream* out) { *out << "octave " << c.octave; }
};

class NotePitch : public ::testing::TestWithParam<OctaveRow> {};

TEST_P(NotePitch, RoundsToTheNearestHertz) {
  const OctaveRow row = GetParam();
  EXPECT_EQ(NotePitchHz(row.octave, 0), row.c_hz);
  EXPECT_EQ(NotePitchHz(row.octave, 9), row.a_hz);
  EXPECT_EQ(NotePitchHz(row.octave, 11), row.b_hz);
}

INSTANTIATE_TEST_SUITE_P(AllOctaves, NotePitch,
                         ::testing::Values(OctaveRow{0, 65, 110, 123}, OctaveRow{1, 131, 220, 247},
                                           OctaveRow{2, 262, 440, 494}, OctaveRow{3, 523, 880, 988},
                                           OctaveRow{4, 1047, 1760, 1976},
                                           OctaveRow{5, 2093, 3520, 3951},
                                           OctaveRow{6, 4186, 7040, 7902}),
                         [](const auto& case_info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names.
                           return "octave_" + std::to_string(case_info.param.octave);
                         });

// An exact half tells rounding up from rounding to even, which would give 1244.
TEST(NotePitch, HalvesRoundUp) {
  // 4978 / 4 = 1244.5 (D# in octave 4).
  EXPECT_EQ(NotePitchHz(4, 3), 1245);
}

TEST(SpeakerDivisor, IsTheTimerRateDividedAndTruncated) {
  // The PC timer runs at about 1.19318 MHz. Divided by 440 that is about 2711.8, so rounding would
  // give 2712.
  EXPECT_EQ(DivisorForPitchHz(440), 2711);  // sounds 440.13 Hz
  EXPECT_EQ(DivisorForPitchHz(37), 32248);
  EXPECT_EQ(DivisorForPitchHz(32767), 36);
}

}  // namespace
}  // namespace vurnu::sound
