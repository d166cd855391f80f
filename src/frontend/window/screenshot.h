// SPDX-License-Identifier: GPL-2.0-or-later
// The screenshot key's file: the screen in its own pixels as a palette PNG, as the snapshots
// write it, named by the date and time it was taken.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "frontend/frame/indexed_screen.h"

namespace vurnu::frontend {

struct ScreenshotResult {
  std::filesystem::path path;  // the file written, when `error` is empty
  std::string error;           // else a one-line reason
};

// Writes `screen` into `folder` (made when missing) as vurnu-YYYY-MM-DD-HH-MM-SS.png in local
// time, with -2, -3, ... after the time when a file of that name stands there already.
ScreenshotResult WriteScreenshot(const IndexedScreen& screen, const std::filesystem::path& folder,
                                 std::chrono::system_clock::time_point taken);

}  // namespace vurnu::frontend
