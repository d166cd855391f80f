// SPDX-License-Identifier: GPL-2.0-or-later
// The game's picture pair: a palette file of 768 numbers and a full-screen image file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace vurnu::picture_tool {

inline constexpr std::uint32_t kScreenWidthPx = 320;
inline constexpr std::uint32_t kScreenHeightPx = 200;
inline constexpr std::size_t kScreenPixels = std::size_t{kScreenWidthPx} * kScreenHeightPx;
inline constexpr std::size_t kPaletteNumbers = 768;

// A mode 13 screen: R, G, B (0 to 63) of colours 0 to 255, and one colour number per pixel,
// pixel (x, y) at 320 * y + x.
struct IndexedPicture {
  std::array<std::uint8_t, kPaletteNumbers> dac_palette{};
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kScreenPixels);
};

// base + ".pal" and base + ".kuv", whatever dots the base holds.
std::filesystem::path PaletteFileOf(const std::filesystem::path& base);
std::filesystem::path ImageFileOf(const std::filesystem::path& base);

// Each file is put in place whole (frontend/output/replaced_file.h); they throw ToolError.

// One number a line, CR LF line ends: the plainest form the game reads.
void WritePaletteFile(const std::filesystem::path& path,
                      const std::array<std::uint8_t, kPaletteNumbers>& dac_palette);

// 64,007 bytes: the header FD, segment A000h, offset 0, length 64,000, then the pixels.
void WriteImageFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels);

// base + ".pal" and base + ".kuv", both written before either takes its name, so that a
// failure leaves the old pair as it was.
void WritePicturePair(const std::filesystem::path& base, const IndexedPicture& picture);

}  // namespace vurnu::picture_tool
