// Runs a call that must stop the program and gives the error number it stopped with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "console/program_stop.h"

namespace vurnu::picture::testing {

template <typename Call>
std::optional<std::uint16_t> FatalErrorOf(Call&& call) {
  try {
    call();
  } catch (const console::ProgramStop& stop) {
    if (stop.kind == console::StopKind::kFatal) return stop.error_number;
    ADD_FAILURE() << "stopped, but not with a numbered error";
  }
  return std::nullopt;
}

}  // namespace vurnu::picture::testing
