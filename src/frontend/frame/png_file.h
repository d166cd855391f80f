// SPDX-License-Identifier: GPL-2.0-or-later
// Writes a screen as a PNG file: mode 12 as a 4-bit palette image, mode 13 (and any other
// 256-colour picture) as an 8-bit palette image, the text mode as 8-bit RGB. Snapshots want it
// quick (no row filters, zlib's fastest level, which for these flat screens costs little in
// size); the picture tool wants it small.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/frame/indexed_screen.h"

namespace vurnu::frontend {

enum class PngCompression { kFastest, kSmallest };

// The file's bytes in `png`; empty on success, else libpng's reason.
std::string EncodePng(const IndexedScreen& screen, PngCompression compression,
                      std::vector<std::uint8_t>& png);

// Encodes and puts the file in place whole (frontend/output/replaced_file.h): whatever stands
// at `path` is replaced, never opened or written through, and a failed write leaves nothing.
// Empty on success, else one line that names the file and the reason.
std::string WritePngFile(const std::filesystem::path& path, const IndexedScreen& screen,
                         PngCompression compression = PngCompression::kFastest);

}  // namespace vurnu::frontend
