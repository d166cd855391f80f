// SPDX-License-Identifier: GPL-2.0-or-later
// Text of the command line and of the key scripts is UTF-8 on every host; a path made from it
// must say so, as Windows' paths are UTF-16 and would otherwise be read in the ANSI code page.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vurnu::app {

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

}  // namespace vurnu::app
