// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the screen as a PNG file, quickly: mode 12 as a 4-bit palette image, mode 13 as an
// 8-bit palette image, the text mode as 8-bit RGB; no row filters and zlib's fastest level,
// which for these flat screens costs little in size.
#pragma once

#include <filesystem>
#include <string>

#include "frontend/frame/indexed_screen.h"

namespace vurnu::frontend {

// Returns an empty string on success, else a one-line reason. A symbolic link at `path` is not
// followed: the file is refused rather than written through it.
std::string WritePngFile(const std::filesystem::path& path, const IndexedScreen& screen);

}  // namespace vurnu::frontend
