// SPDX-License-Identifier: GPL-2.0-or-later
// PNG to the game's picture pair.
#pragma once

#include <filesystem>
#include <string>

#include "picture_pair.h"
#include "png_file.h"

namespace vurnu::picture_tool {

// Throws ToolError unless the size is the title picture's, 320x200.
void RequireScreenSize(std::uint32_t width_px, std::uint32_t height_px, const std::string& name);

// An indexed PNG keeps its palette order (entries it lacks are black); any other PNG gets a
// palette of its colours in order of first appearance. `name` is the file named in errors.
// Throws ToolError for a size other than 320x200 or for more than 256 colours.
IndexedPicture PictureFromPng(const PngPicture& png, const std::string& name);

// Reads `png_path` and writes base + ".pal" and base + ".kuv".
void ImportPicture(const std::filesystem::path& png_path, const std::filesystem::path& base);

}  // namespace vurnu::picture_tool
