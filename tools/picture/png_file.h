// SPDX-License-Identifier: GPL-2.0-or-later
// PNG files through libpng: read as the file holds them (indexed or true colour), written
// indexed by the game's own PNG writer (frontend/frame/png_file.h).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vurnu::picture_tool {

struct Rgb8 {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

struct PngPicture {
  std::uint32_t width_px = 0;
  std::uint32_t height_px = 0;
  // An indexed file: its palette in file order, and one index per pixel.
  bool indexed = false;
  std::vector<Rgb8> palette;
  std::vector<std::uint8_t> indices;
  // Any other file: one colour per pixel, transparency dropped, 16-bit samples cut to 8.
  std::vector<Rgb8> colours;
};

// Sees the size the file declares before any memory is taken for its pixels; throws to refuse
// the file.
using PngSizeCheck = std::function<void(std::uint32_t width_px, std::uint32_t height_px)>;

// Throws ToolError with a one-line reason naming the file.
PngPicture ReadPngFile(const std::filesystem::path& path, const PngSizeCheck& check_size = {});
// The same from a file open for reading at its start, called `name` in the reasons.
PngPicture ReadPng(std::FILE* file, const std::string& name, const PngSizeCheck& check_size = {});

// Writes an 8-bit indexed PNG with the whole 256-entry palette, put in place whole. Throws
// ToolError.
void WriteIndexedPngFile(const std::filesystem::path& path, std::uint32_t width_px,
                         std::uint32_t height_px, const std::vector<std::uint8_t>& indices,
                         const std::array<Rgb8, 256>& palette);

}  // namespace vurnu::picture_tool
