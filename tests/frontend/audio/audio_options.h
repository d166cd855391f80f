// SPDX-License-Identifier: GPL-2.0-or-later
// Audio options for the tests, built field by field.
#pragma once

#include <filesystem>
#include <optional>

#include "frontend/audio/audio_output.h"

namespace vurnu::frontend::testing {

inline AudioOptions Options(AudioKind kind, std::filesystem::path wav_path = {},
                            std::optional<std::filesystem::path> speaker_log_path = {}) {
  AudioOptions options;
  options.kind = kind;
  options.wav_path = std::move(wav_path);
  options.speaker_log_path = std::move(speaker_log_path);
  return options;
}

}  // namespace vurnu::frontend::testing
