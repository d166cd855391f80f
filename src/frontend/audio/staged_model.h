// SPDX-License-Identifier: GPL-2.0-or-later
// A speaker model followed by output stages, in order: itself a model, so what holds one does
// not know whether stages follow.
#pragma once

#include <memory>
#include <vector>

#include "frontend/audio/output_stage.h"
#include "frontend/audio/speaker_model.h"

namespace vurnu::frontend {

class StagedModel final : public SpeakerModel {
 public:
  StagedModel(std::unique_ptr<SpeakerModel> model,
              std::vector<std::unique_ptr<OutputStage>> stages);

  void Hold(machine::SpeakerState state, std::uint64_t ticks) override {
    model_->Hold(state, ticks);
  }
  void Finish() override { model_->Finish(); }
  void Restart() override;
  std::uint64_t ReadyFrames() const override { return model_->ReadyFrames(); }
  std::size_t Render(std::span<float> out) override;

 private:
  std::unique_ptr<SpeakerModel> model_;
  std::vector<std::unique_ptr<OutputStage>> stages_;
};

}  // namespace vurnu::frontend
