// SPDX-License-Identifier: GPL-2.0-or-later
// Reads a mono WAV file back, for the tests.
#pragma once

#include <sndfile.h>

#include <filesystem>
#include <vector>

namespace vurnu::frontend::testing {

// Loads a whole sound file into memory as floats through libsndfile; one that cannot be opened
// yields zero rate, zero channels and no samples, not an error.
struct WavContents {
  int sample_rate_hz = 0;
  int channels = 0;
  std::vector<float> samples;
};

inline WavContents ReadWav(const std::filesystem::path& path) {
  WavContents contents;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return contents;
  contents.sample_rate_hz = info.samplerate;
  contents.channels = info.channels;
  contents.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  // The count is in frames, hence the buffer of frames times channels; 16-bit PCM is scaled to
  // [-1, 1), so 16384 reads as 0.5.
  sf_readf_float(file, contents.samples.data(), info.frames);
  sf_close(file);
  return contents;
}

}  // namespace vurnu::frontend::testing
