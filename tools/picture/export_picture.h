// SPDX-License-Identifier: GPL-2.0-or-later
// The game's picture pair to PNG, read by the game's own loader.
#pragma once

#include <filesystem>

#include "picture_pair.h"

namespace vurnu::picture_tool {

// The screen the game would show for this pair: the 6-bit colours (entry AND 63) and the first
// 64,000 bytes of the A000h window. A game error is thrown as ToolError
// "<file>: error <number> (<message>)".
IndexedPicture LoadGamePicture(const std::filesystem::path& base);

// Writes that screen as an 8-bit indexed PNG with all 256 colours.
void ExportPicture(const std::filesystem::path& base, const std::filesystem::path& png_path);

}  // namespace vurnu::picture_tool
