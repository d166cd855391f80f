// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/staged_model.h"

#include <utility>

namespace vurnu::frontend {

StagedModel::StagedModel(std::unique_ptr<SpeakerModel> model,
                         std::vector<std::unique_ptr<OutputStage>> stages)
    : model_(std::move(model)), stages_(std::move(stages)) {}

void StagedModel::Restart() {
  model_->Restart();
  for (const auto& stage : stages_) stage->Reset();
}

std::size_t StagedModel::Render(std::span<float> out) {
  const std::size_t frames = model_->Render(out);
  for (const auto& stage : stages_) stage->Process(out.first(frames));
  return frames;
}

}  // namespace vurnu::frontend
