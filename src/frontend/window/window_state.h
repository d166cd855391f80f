// SPDX-License-Identifier: GPL-2.0-or-later
// What the window remembers from one run to the next: its size (in the desktop's points, as
// the window had it last when it was not fullscreen) and whether it was fullscreen. Kept in the
// state folder ($XDG_STATE_HOME/vurnu/window.state), apart from the player's settings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vurnu::frontend {

struct WindowState {
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  friend bool operator==(const WindowState&, const WindowState&) = default;
};

// The file's name in the state folder.
inline constexpr const char* kWindowStateFile = "window.state";

// The lines "width = W", "height = H" and "fullscreen = yes|no", each once, in any order. A
// file that is anything else (damaged, cut short, a size out of range) is nothing: the window
// then starts as it would without one.
std::optional<WindowState> ParseWindowState(std::string_view text);
std::string FormatWindowState(const WindowState& state);

// Nothing when the file is missing or damaged.
std::optional<WindowState> ReadWindowState(const std::filesystem::path& path);
// Made complete under a new name in the same folder (made when missing), then renamed over the
// old file, so a reader never meets half a file. Empty when written, else a one-line reason.
std::string WriteWindowState(const std::filesystem::path& path, const WindowState& state);

}  // namespace vurnu::frontend
