// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's colours: DAC colours matched to the 256- and 16-colour palettes by how the eye
// sees them, and the depth chosen from what the terminal tells about itself.
#include "frontend/terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include <ostream>

#include "frontend/terminal/cie_lab.h"
#include "frontend/terminal/colour_support.h"
#include "machine/dac_palette.h"

namespace vurnu::frontend {
namespace {

// Checks two decisions that together settle how a colour appears in the terminal: which palette
// entry stands for a DAC colour, and which colour depth the terminal gets. The first half widens
// 6-bit DAC colours to 8 bits and matches them to both palettes, then checks the CIE Lab
// conversion and distance by themselves against known values. The second half builds a
// ColourEnvironment for each case with Term and With and passes it to ChooseColourDepth. The
// environments are plain values, so the results don't depend on the terminal that runs the tests.
struct DacCase {
  const char* what;
  int red, green, blue;  // 6-bit DAC components
  int xterm256;          // the nearest entry of xterm's cube or grey ramp
  int ansi16;            // the nearest of the 16 ANSI colours
};

// GoogleTest finds this by argument-dependent lookup and prints the case in failure messages
// instead of its raw bytes.
void PrintTo(const DacCase& c, std::ostream* out) {
  *out << c.what << " (" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// The matchers take 8-bit components, so 63 must become 255 and 42 become 170; unscaled DAC values
// would all look dark.
Rgb8 FromDac(const DacCase& c) {
  return {machine::DacComponentTo8Bit(static_cast<std::uint8_t>(c.red)),
          machine::DacComponentTo8Bit(static_cast<std::uint8_t>(c.green)),
          machine::DacComponentTo8Bit(static_cast<std::uint8_t>(c.blue))};
}

class NearestColourTest : public ::testing::TestWithParam<DacCase> {};

// Take strong_blue: (0, 12, 48) widens to (0, 49, 194). Green 49 is 46 from level 95 and 49 from
// level 0, so rounding by channel picks 16 + 6 * 1 + 3 = 25. The expected 19 is 16 + 3, with no
// green at all, which keeps the hue blue.
TEST_P(NearestColourTest, MatchesThePerceptuallyNearest) {
  const DacCase& c = GetParam();
  EXPECT_EQ(NearestXterm256(FromDac(c)), c.xterm256);
  EXPECT_EQ(NearestAnsi16(FromDac(c)), c.ansi16);
}

// Where rounding each channel to the cube's levels goes wrong, the case says what it chose.
INSTANTIATE_TEST_SUITE_P(
    DacColours, NearestColourTest,
    ::testing::Values(
        DacCase{"bright_red", 63, 0, 0, 196, 1}, DacCase{"vga_magenta", 42, 0, 42, 127, 5},
        // Per channel: 25 (0, 95, 175), a greenish blue.
        DacCase{"strong_blue", 0, 12, 48, 19, 4}, DacCase{"vga_brown", 42, 21, 0, 130, 3},
        DacCase{"dark_blue", 0, 0, 21, 17, 4},
        // Per channel: 238 (68, 68, 68), a grey; in 16 colours, dark grey.
        DacCase{"dark_violet", 12, 9, 27, 17, 5}, DacCase{"mid_grey", 32, 32, 32, 244, 7},
        DacCase{"near_black", 5, 5, 5, 233, 0}, DacCase{"light_grey", 56, 56, 56, 254, 15}),
    [](const ::testing::TestParamInfo<DacCase>& case_info) {
      // GoogleTest accepts only letters, digits and underscores here, and the names must be unique
      // within the suite.
      return std::string(case_info.param.what);
    });

TEST(CieLabTest, KnownColoursAndDistances) {
  const Lab white = LabFromSrgb({255, 255, 255});
  // White is the top of the lightness scale and has no hue, so both colour axes must come out at
  // zero.
  EXPECT_NEAR(white.lightness, 100.0, 0.01);
  EXPECT_NEAR(white.a, 0.0, 0.01);
  EXPECT_NEAR(white.b, 0.0, 0.01);
  const Lab red = LabFromSrgb({255, 0, 0});  // the published sRGB red: 53.24, 80.09, 67.20
  EXPECT_NEAR(red.lightness, 53.24, 0.05);
  EXPECT_NEAR(red.a, 80.09, 0.05);
  EXPECT_NEAR(red.b, 67.20, 0.05);
  // Black and white differ in lightness alone, by 100. The function returns the square of the
  // distance, hence 10,000 and not 100.
  EXPECT_NEAR(DeltaE76Squared(LabFromSrgb({0, 0, 0}), white), 100.0 * 100.0, 1.0);
  // The lightness term is 100 - 53.24 = 46.76, and the sum is about 13,117. The tolerance looks
  // wide but applies to the square: 10 there is only about 0.04 in the distance itself, which is
  // near 114.5.
  EXPECT_NEAR(DeltaE76Squared(red, white), 80.09 * 80.09 + 67.20 * 67.20 + 46.76 * 46.76, 10.0);
}

struct EnvironmentCase {
  const char* what;
  ColourEnvironment environment;
  ColourDepth depth;
};

void PrintTo(const EnvironmentCase& c, std::ostream* out) {
  *out << c.what;
}

class ColourDepthTest : public ::testing::TestWithParam<EnvironmentCase> {};

// The parameter's name isn't compared; it only labels the test, so a case can be renamed without
// changing what is checked.
TEST_P(ColourDepthTest, ChoosesTheDepthTheTerminalShows) {
  EXPECT_EQ(ChooseColourDepth(GetParam().environment), GetParam().depth);
}

// Leaving out the second argument means that there is no terminfo entry, which differs from an
// entry with few colours. The other fields keep their defaults until With changes them.
ColourEnvironment Term(std::string term, std::optional<TerminfoColours> terminfo = {}) {
  ColourEnvironment environment;
  environment.term = std::move(term);
  environment.terminfo = terminfo;
  return environment;
}

// Takes the environment by value, changes that copy and returns it, so a case can set one more
// variable inside a single expression. The change is a template parameter because the cases pass
// generic lambdas.
template <typename Change>
ColourEnvironment With(ColourEnvironment environment, Change change) {
  change(environment);
  return environment;
}

// The first member is the direct-colour flag and the second the number of colours. The flag counts
// for more than the number: {true, 256} is expected to give true colour, while {false, 256} gives
// 256 under a plain name.
const TerminfoColours k256Entry{false, 256};
const TerminfoColours k8Entry{false, 8};

// Several cases work in pairs that differ in one input, to pin down what decides. VTE version 3600
// gives true colour and 3405 doesn't; tmux features with RGB in the list do and the same list
// without it doesn't. Others set signals against each other: COLORTERM wins over an 8-colour
// entry, and the kitty name over a 256-colour one. When adding a rule, keep the cases that expect
// a lower depth, since they catch a rule that matches too much.
INSTANTIATE_TEST_SUITE_P(
    Environments, ColourDepthTest,
    ::testing::Values(
        EnvironmentCase{"colorterm_truecolor",
                        With(Term("xterm", k8Entry), [](auto& e) { e.colorterm = "truecolor"; }),
                        ColourDepth::kTrueColour},
        EnvironmentCase{"colorterm_24bit", With(Term(""), [](auto& e) { e.colorterm = "24bit"; }),
                        ColourDepth::kTrueColour},
        EnvironmentCase{"terminfo_rgb", Term("xterm-direct", TerminfoColours{true, 1 << 24}),
                        ColourDepth::kTrueColour},
        EnvironmentCase{"terminfo_tc_flag", Term("my-term", TerminfoColours{true, 256}),
                        ColourDepth::kTrueColour},
        EnvironmentCase{"direct_name_without_entry", Term("foot-direct"), ColourDepth::kTrueColour},
        EnvironmentCase{"kitty", Term("xterm-kitty", k256Entry), ColourDepth::kTrueColour},
        EnvironmentCase{"alacritty", Term("alacritty"), ColourDepth::kTrueColour},
        EnvironmentCase{
            "iterm_program",
            With(Term("xterm-256color", k256Entry), [](auto& e) { e.term_program = "iTerm.app"; }),
            ColourDepth::kTrueColour},
        EnvironmentCase{"apple_terminal",
                        With(Term("xterm-256color", k256Entry),
                             [](auto& e) { e.term_program = "Apple_Terminal"; }),
                        ColourDepth::k256},
        EnvironmentCase{
            "vte_0_36",
            With(Term("xterm-256color", k256Entry), [](auto& e) { e.vte_version = "3600"; }),
            ColourDepth::kTrueColour},
        EnvironmentCase{
            "vte_0_34",
            With(Term("xterm-256color", k256Entry), [](auto& e) { e.vte_version = "3405"; }),
            ColourDepth::k256},
        EnvironmentCase{
            "konsole",
            With(Term("xterm-256color", k256Entry), [](auto& e) { e.konsole_version = "230804"; }),
            ColourDepth::kTrueColour},
        EnvironmentCase{
            "windows_terminal",
            With(Term("xterm-256color", k256Entry), [](auto& e) { e.wt_session = "b6b5c3a2"; }),
            ColourDepth::kTrueColour},
        EnvironmentCase{"tmux_on_an_rgb_terminal",
                        With(Term("tmux-256color", k256Entry),
                             [](auto& e) { e.tmux_client_features = "256,bpaste,RGB,title"; }),
                        ColourDepth::kTrueColour},
        EnvironmentCase{"tmux_on_a_256_colour_terminal",
                        With(Term("tmux-256color", k256Entry),
                             [](auto& e) { e.tmux_client_features = "256,bpaste,title"; }),
                        ColourDepth::k256},
        EnvironmentCase{"tmux_that_cannot_say",
                        With(Term("screen", k8Entry), [](auto& e) { e.tmux_client_features = ""; }),
                        ColourDepth::k16},
        EnvironmentCase{"xterm_256color", Term("xterm-256color", k256Entry), ColourDepth::k256},
        EnvironmentCase{"256color_without_entry", Term("rxvt-unicode-256color"), ColourDepth::k256},
        EnvironmentCase{"entry_with_256", Term("rxvt-88color-ish", k256Entry), ColourDepth::k256},
        EnvironmentCase{"plain_xterm", Term("xterm", k8Entry), ColourDepth::k16},
        EnvironmentCase{"linux_console", Term("linux", k8Entry), ColourDepth::k16},
        EnvironmentCase{"nothing_known", Term(""), ColourDepth::k16}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& case_info) {
      // These names follow the same rule as the colour cases, which is why versions are written as
      // vte_0_36 and not with dots.
      return std::string(case_info.param.what);
    });

}  // namespace
}  // namespace vurnu::frontend
