// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows build's text front-end: none yet (its reads and writes are POSIX's); the app says
// what plays instead.
#include "frontend/text/text_frontend.h"

namespace vurnu::frontend {

std::unique_ptr<Frontend> OpenTextFrontend(machine::Machine&, TextFrontendOptions) {
  return nullptr;
}

}  // namespace vurnu::frontend
