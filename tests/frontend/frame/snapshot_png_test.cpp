// SPDX-License-Identifier: GPL-2.0-or-later
// A snapshot file decodes to exactly the colours the screen shows, pixel for pixel, in the
// mode's own size; the graphics modes are written as palette images of their own depth.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frontend/frame/png_file.h"
#include "machine/video_state.h"
#include "shown_colours.h"

namespace vurnu::frontend {
namespace {

using machine::DisplayMode;
using machine::VideoState;

// Writes a screen to a PNG through CopyIndexedScreen and WritePngFile, reads it back with libpng,
// and compares it with ShownArgb, which works the colours out from the video registers. The
// screens come from the small drawing functions that the cases name. Decode gathers two views of
// the file: the stored depth and colour type, taken from the raw header, and the pixels, expanded
// to 8-bit RGB. Both are needed, because the expanded pixels no longer tell how the file stored
// them.
struct DecodedPng {
  int width_px = 0;
  int height_px = 0;
  int bit_depth = 0;
  int colour_type = 0;
  std::vector<std::uint8_t> rgb;
};

DecodedPng Decode(const std::filesystem::path& path) {
  DecodedPng decoded;
  // The header's depth and colour type, from the IHDR chunk that every PNG begins with.
  std::ifstream file(path, std::ios::binary);
  // Eight signature bytes, the chunk's length and type (4 + 4) and the width and height (4 + 4)
  // make 24, so the depth is byte 24 and the colour type byte 25.
  std::array<char, 26> header{};
  file.read(header.data(), header.size());
  decoded.bit_depth = static_cast<std::uint8_t>(header[24]);
  decoded.colour_type = static_cast<std::uint8_t>(header[25]);

  // The simplified libpng API wants the structure zeroed and its version set before the read
  // begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << image.message;
    return decoded;
  }
  // The format is chosen after the header is read and before the buffer is sized, since
  // PNG_IMAGE_SIZE depends on it. It makes libpng turn palette indices into three bytes per pixel.
  image.format = PNG_FORMAT_RGB;
  decoded.width_px = static_cast<int>(image.width);
  decoded.height_px = static_cast<int>(image.height);
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << image.message;
  }
  return decoded;
}

// Mode 12 text in all 16 colours, shown through moved attribute registers and changed DAC
// entries, as a program may leave them.
void Mode12Transcript(VideoState& video) {
  video.SetMode(DisplayMode::kMode12);
  for (int row = 1; row <= 30; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // The cast wraps the glyph number at 256: row 30, column 80 gives 2480, which becomes 176.
      // The colour runs through all 16 values within any 16 neighbouring columns.
      video.DrawGlyphCell(row, column, static_cast<std::uint8_t>(row * 80 + column),
                          static_cast<std::uint8_t>((row + column) % 16));
    }
  }
  video.attribute_registers()[3] = 40;
  // Colour 9 now shows DAC entry 0, so a writer that used the colour number as the DAC index would
  // give wrong pixels.
  video.attribute_registers()[9] = 0;
  video.dac()[40] = {63, 1, 33};
  video.dac()[14] = {5, 62, 17};
}

// Every colour number of mode 13 in a mixed pattern, with a DAC that has repeated entries.
void Mode13Picture(VideoState& video) {
  video.SetMode(DisplayMode::kMode13);
  const auto visible_bytes = static_cast<std::size_t>(machine::kMode13Geometry.width_px) *
                             static_cast<std::size_t>(machine::kMode13Geometry.height_px);
  for (std::size_t i = 0; i < visible_bytes; ++i) {
    video.segment_a000()[i] = static_cast<std::uint8_t>((i * 7 + i / 320 * 13) % 256);
  }
  for (int entry = 0; entry < 256; ++entry) {
    const auto e = static_cast<std::uint8_t>(entry);
    video.dac()[entry] = {static_cast<std::uint8_t>(e % 64), static_cast<std::uint8_t>(e / 4),
                          static_cast<std::uint8_t>((e * 5) % 64)};
  }
  video.dac()[200] = video.dac()[7];
}

// The name serves as the test's suffix and as part of the file name, so it keeps to letters,
// digits and underscores.
struct SnapshotCase {
  const char* name;
  std::function<void(VideoState&)> make_screen;
  int width_px;
  int height_px;
  int bit_depth;
  int colour_type;
  friend void PrintTo(const SnapshotCase& c, std::ostream* out) { *out << c.name; }
};

class SnapshotPngTest : public ::testing::TestWithParam<SnapshotCase> {};

TEST_P(SnapshotPngTest, DecodesToTheColoursOnTheScreen) {
  const SnapshotCase& c = GetParam();
  VideoState video;
  c.make_screen(video);
  IndexedScreen screen;
  CopyIndexedScreen(video, screen);
  // The process id and the case name keep tests that run at the same time from sharing a file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("vurnu-snapshot-test-" + std::to_string(::getpid()) + "-" + c.name + ".png");
  ASSERT_EQ(WritePngFile(path, screen), "");
  const DecodedPng decoded = Decode(path);
  std::filesystem::remove(path);

  EXPECT_EQ(decoded.width_px, c.width_px);
  EXPECT_EQ(decoded.height_px, c.height_px);
  EXPECT_EQ(decoded.bit_depth, c.bit_depth);
  EXPECT_EQ(decoded.colour_type, c.colour_type);
  const std::vector<std::uint32_t> shown = testing::ShownArgb(video);
  // This check is fatal because the loop below indexes the decoded bytes by the size of the
  // expected picture.
  ASSERT_EQ(decoded.rgb.size(), shown.size() * 3);
  for (std::size_t pixel = 0; pixel < shown.size(); ++pixel) {
    const std::uint32_t decoded_argb = 0xFF000000u | std::uint32_t{decoded.rgb[pixel * 3]} << 16 |
                                       std::uint32_t{decoded.rgb[pixel * 3 + 1]} << 8 |
                                       decoded.rgb[pixel * 3 + 2];
    if (decoded_argb != shown[pixel]) {
      // Stops at the first difference instead of reporting thousands. With a width of 320, pixel
      // 645 is reported as (5, 2).
      FAIL() << "pixel (" << pixel % static_cast<std::size_t>(c.width_px) << ", "
             << pixel / static_cast<std::size_t>(c.width_px) << ") differs";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, SnapshotPngTest,
    ::testing::Values(SnapshotCase{"text_mode", [](VideoState&) {}, 640, 400, 8,
                                   PNG_COLOR_TYPE_RGB},
                      SnapshotCase{"mode12", Mode12Transcript, 640, 480, 4, PNG_COLOR_TYPE_PALETTE},
                      SnapshotCase{"mode13", Mode13Picture, 320, 200, 8, PNG_COLOR_TYPE_PALETTE}),
    [](const ::testing::TestParamInfo<SnapshotCase>& test) { return test.param.name; });

}  // namespace
}  // namespace vurnu::frontend
