// SPDX-License-Identifier: GPL-2.0-or-later
// No screen at all: the game runs on the calling thread, for scripts, recordings and tests.
#pragma once

#include "frontend/frontend.h"

namespace vurnu::frontend {

class HeadlessFrontend : public Frontend {
 public:
  int Run(machine::Machine& machine, const std::function<int()>& game) override;
};

}  // namespace vurnu::frontend
