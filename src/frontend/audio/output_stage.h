// SPDX-License-Identifier: GPL-2.0-or-later
// A stage that the samples of any speaker model go through on their way out (the small
// speaker's response, say): it works on the rendered samples alone, in order, and knows
// nothing of the speaker. StagedModel puts stages after a model.
#pragma once

#include <span>

namespace vurnu::frontend {

class OutputStage {
 public:
  virtual ~OutputStage() = default;
  // The next samples of the stream, changed in place.
  virtual void Process(std::span<float> samples) = 0;
  // The stream starts again from silence: forget what came before.
  virtual void Reset() = 0;
};

}  // namespace vurnu::frontend
