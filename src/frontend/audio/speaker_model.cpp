// SPDX-License-Identifier: GPL-2.0-or-later
// The one place that names the models and the stages.
#include "frontend/audio/speaker_model.h"

#include <utility>
#include <vector>

#include "frontend/audio/gain_stage.h"
#include "frontend/audio/speaker_filter.h"
#include "frontend/audio/square_wave_synth.h"
#include "frontend/audio/staged_model.h"

namespace vurnu::frontend {

std::unique_ptr<SpeakerModel> MakeSpeakerModel(const SynthOptions& options) {
  std::unique_ptr<SpeakerModel> model = std::make_unique<SquareWaveSynth>(options.sample_rate_hz);
  std::vector<std::unique_ptr<OutputStage>> stages;
  // The stages, in the order the samples go through them.
  if (options.speaker_filter)
    stages.push_back(std::make_unique<SpeakerFilter>(options.sample_rate_hz));
  if (options.volume != nullptr) {
    stages.push_back(std::make_unique<GainStage>(*options.volume, options.sample_rate_hz));
  }
  if (stages.empty()) return model;
  return std::make_unique<StagedModel>(std::move(model), std::move(stages));
}

}  // namespace vurnu::frontend
