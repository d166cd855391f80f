// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows build's terminal front-end: none yet, and the reason says what plays instead.
#include "frontend/terminal/terminal_frontend.h"

namespace vurnu::frontend {

std::unique_ptr<Frontend> OpenTerminalFrontend(std::string& reason) {
  reason = "this build cannot play in the console; --video=window plays in a window";
  return nullptr;
}

}  // namespace vurnu::frontend
