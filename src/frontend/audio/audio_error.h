// SPDX-License-Identifier: GPL-2.0-or-later
// A host failure of the audio output at start: a file that cannot be written.
#pragma once

#include <stdexcept>

namespace vurnu::frontend {

class AudioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vurnu::frontend
