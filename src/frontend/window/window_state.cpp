// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/window_state.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <span>

#include "frontend/output/replaced_file.h"

namespace vurnu::frontend {
namespace {

// A window from the smallest the window allows to larger than any display.
constexpr int kSmallestSide = 160;
constexpr int kLargestSide = 32768;
// A state file is a few dozen bytes; anything much larger is not one.
constexpr std::streamsize kLargestFile = 4096;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::optional<int> Side(std::string_view value) {
  int side = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), side);
  if (error != std::errc{} || end != value.data() + value.size()) return std::nullopt;
  if (side < kSmallestSide || side > kLargestSide) return std::nullopt;
  return side;
}

}  // namespace

std::optional<WindowState> ParseWindowState(std::string_view text) {
  std::optional<int> width;
  std::optional<int> height;
  std::optional<bool> fullscreen;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view name = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (name == "width" && !width) {
      width = Side(value);
      if (!width) return std::nullopt;
    } else if (name == "height" && !height) {
      height = Side(value);
      if (!height) return std::nullopt;
    } else if (name == "fullscreen" && !fullscreen && (value == "yes" || value == "no")) {
      fullscreen = value == "yes";
    } else {
      return std::nullopt;
    }
  }
  if (!width || !height || !fullscreen) return std::nullopt;
  return WindowState{*width, *height, *fullscreen};
}

std::string FormatWindowState(const WindowState& state) {
  return "# The vurnu window as it was last; remade by every run of the window.\n"
         "width = " +
         std::to_string(state.width) + "\nheight = " + std::to_string(state.height) +
         "\nfullscreen = " + (state.fullscreen ? "yes" : "no") + "\n";
}

std::optional<WindowState> ReadWindowState(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string text(static_cast<std::size_t>(kLargestFile) + 1, '\0');
  file.read(text.data(), kLargestFile + 1);
  if (file.gcount() > kLargestFile) return std::nullopt;
  text.resize(static_cast<std::size_t>(file.gcount()));
  return ParseWindowState(text);
}

std::string WriteWindowState(const std::filesystem::path& path, const WindowState& state) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return path.parent_path().string() + ": " + error.message();
  const std::string text = FormatWindowState(state);
  return ReplaceFile(path,
                     std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace vurnu::frontend
