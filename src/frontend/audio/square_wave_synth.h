// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker's square wave as the listener hears it: band-limited (no aliasing even at the
// top note, 7,902 Hz), with short fades at note edges (no clicks), a restarted wave for every
// new note (so repeated notes stay separate), and optionally a small speaker's response.
//
// Input is a timeline of speaker states, each held for a number of frames; output frame n is
// input frame n. A note fades out in its own last frames, so the synth renders a frame only
// once it knows the input kLookaheadFrames beyond it (or the input has finished). Every note
// sounds exactly inside its own frames: silence between notes is exact zero (filter off).
//
// One thread at a time; nothing is allocated after construction in normal use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "frontend/audio/band_limited_step.h"
#include "frontend/audio/speaker_filter.h"
#include "machine/speaker.h"

namespace vurnu::frontend::audio {

struct SynthOptions {
  std::uint32_t sample_rate_hz = 48'000;
  bool speaker_filter = false;
};

class SquareWaveSynth {
 public:
  static constexpr float kAmplitude = 0.5f;
  // The fade at each end of a note: 1 ms at 48 kHz.
  static constexpr double kFadeSeconds = 0.001;

  explicit SquareWaveSynth(const SynthOptions& options);

  // The speaker holds `state` for the next `frames` input frames. A state with a new
  // change_count starts a new note, even at the same divisor.
  void Hold(machine::SpeakerState state, std::uint64_t frames);
  // The input ends: the speaker is off from here on, and every frame can be rendered.
  void Finish();

  // Frames that Render() can produce now.
  std::uint64_t ReadyFrames() const;
  // Renders up to out.size() ready frames into out; returns how many it wrote.
  std::size_t Render(std::span<float> out);

  std::uint64_t input_frames() const { return input_end_; }
  std::uint64_t rendered_frames() const { return output_position_; }
  std::uint32_t sample_rate_hz() const { return sample_rate_hz_; }
  std::uint32_t lookahead_frames() const { return lookahead_frames_; }

  // True for a divisor whose wave lies below half the sample rate (divisor 0 is off, and the
  // silent divisor 18 is far above hearing).
  bool IsAudible(std::uint16_t divisor) const;

 private:
  static constexpr std::uint64_t kOpenEnd = UINT64_MAX;
  static constexpr std::size_t kChunkFrames = 1024;
  static constexpr std::size_t kAccumulatorFrames = 2048;  // > chunk + edge correction width

  struct Note {
    std::uint64_t start;
    std::uint64_t end;  // kOpenEnd while it is still sounding at the input's end
    std::uint64_t
        edge_step;  // divisor * sample rate: edge k lies at start + k * step / kEdgeDenominator
    std::uint64_t next_edge = 1;  // the first edge whose correction is not yet added
  };

  void RenderChunk(float* out, std::size_t frames);
  void AddEdgeCorrections(Note& note, std::uint64_t before_frame);
  float NaiveSample(const Note& note, std::uint64_t frame) const;
  float FadeAt(const Note& note, double time) const;
  float FadeAtFrame(const Note& note, std::uint64_t frame) const;

  std::uint32_t sample_rate_hz_;
  std::uint32_t fade_frames_;
  std::uint32_t lookahead_frames_;
  BandLimitedStep step_;
  std::vector<float> fade_table_;  // fade gain at the centre of each of the first fade frames
  std::optional<SpeakerFilter> filter_;

  std::vector<Note> notes_;  // in time order; [first_note_, size) still matter
  std::size_t first_note_ = 0;
  std::optional<std::uint32_t> current_change_;
  std::uint64_t input_end_ = 0;
  std::uint64_t output_position_ = 0;
  bool finished_ = false;
  std::array<float, kAccumulatorFrames> corrections_{};  // ring, by absolute frame
};

}  // namespace vurnu::frontend::audio
