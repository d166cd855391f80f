// SPDX-License-Identifier: GPL-2.0-or-later
// A failure of the picture tool, with a one-line reason for the user.
#pragma once

#include <stdexcept>
#include <string>

namespace vurnu::picture_tool {

class ToolError : public std::runtime_error {
 public:
  explicit ToolError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace vurnu::picture_tool
