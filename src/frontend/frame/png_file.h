// SPDX-License-Identifier: GPL-2.0-or-later
// Writes a host frame as an 8-bit RGB PNG file.
#pragma once

#include <filesystem>
#include <string>

#include "frontend/frame/host_frame.h"

namespace vurnu::frontend {

// Returns an empty string on success, else a one-line reason. A symbolic link at `path` is not
// followed: the file is refused rather than written through it.
std::string WritePngFile(const std::filesystem::path& path, const HostFrame& frame);

}  // namespace vurnu::frontend
