// SPDX-License-Identifier: GPL-2.0-or-later
// The error number a call stopped the program with, for tests of the operations that stop it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "console/program_stop.h"

namespace vurnu::testing {

// nullopt when the call did not stop the program; a stop of another kind fails the test.
template <typename Call>
std::optional<std::uint16_t> FatalErrorOf(Call&& call) {
  try {
    call();
  } catch (const console::ProgramStop& stop) {
    if (stop.kind == console::StopKind::kFatal) return stop.error_number;
    ADD_FAILURE() << "stopped, but not with a numbered error";
    return 0;
  }
  return std::nullopt;
}

}  // namespace vurnu::testing
