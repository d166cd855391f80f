// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/headless/headless_frontend.h"

namespace vurnu::frontend {

int HeadlessFrontend::Run(machine::Machine& /*machine*/, const std::function<int()>& game) {
  return game();
}

}  // namespace vurnu::frontend
