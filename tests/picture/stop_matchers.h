// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a call that must stop the program and gives the error number it stopped with.
#pragma once

#include "support/fatal_error_of.h"

namespace vurnu::picture::testing {

using vurnu::testing::FatalErrorOf;

}  // namespace vurnu::picture::testing
