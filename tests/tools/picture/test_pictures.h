// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures and scratch files for the picture tool's tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "picture_pair.h"
#include "png_file.h"

namespace vurnu::picture_tool::testing {

// A fresh directory under the system's temporary directory, removed with the object.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// 320x200 indices that use every colour number, in no simple order.
std::vector<std::uint8_t> MixedIndices();

// 256 different 8-bit colours, none of them a plain ramp.
std::array<Rgb8, 256> MixedPalette();

// Writes an 8-bit RGB PNG (no palette) of the given colours, row by row.
void WriteRgbPng(const std::filesystem::path& path, std::uint32_t width_px, std::uint32_t height_px,
                 const std::vector<Rgb8>& colours);

// A small PNG file that declares an 8-bit RGB picture of the given size but holds almost no
// pixel data: what a reader allocates for it, it allocates on the header's word alone.
void WritePngDeclaringSize(const std::filesystem::path& path, std::uint32_t width_px,
                           std::uint32_t height_px);

std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace vurnu::picture_tool::testing
