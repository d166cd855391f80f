// SPDX-License-Identifier: GPL-2.0-or-later
// A mono 16-bit PCM WAV file being written, for the WAV output and the device's recording.
// libsndfile brings the header up to date after every write, so the file on disk is a whole
// WAV file at every moment, whatever ends the run. Not thread-safe: its owner serialises calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sf_private_tag;

namespace vurnu::frontend {

class Pcm16WavFile {
 public:
  // Creates the file now; throws AudioError naming `option` ("--audio=wav:") with the path and
  // the host's reason when it cannot.
  Pcm16WavFile(const std::filesystem::path& path, std::uint32_t sample_rate_hz,
               std::string_view option);
  ~Pcm16WavFile();
  Pcm16WavFile(const Pcm16WavFile&) = delete;
  Pcm16WavFile& operator=(const Pcm16WavFile&) = delete;

  bool is_open() const { return file_ != nullptr; }

  // Each sample rounded to the nearest step, a peak past full scale (the speaker filter's
  // overshoot) clipped instead of wrapping round: done here so the file's samples do not
  // depend on how a library converts.
  void Write(std::span<const float> samples);
  void WriteSilence(std::uint64_t frames);

  // Closes the file; later writes are ignored. Returns the first failure's reason (a write or
  // the close), empty when every write went through.
  std::string Close();

 private:
  void WritePcm(std::size_t frames);

  sf_private_tag* file_ = nullptr;
  std::vector<std::int16_t> pcm_;
  std::string failure_;
};

}  // namespace vurnu::frontend
