// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker's square wave as the listener hears it. Every setting of the speaker sounds
// from the exact time of its player tick (a tick is not a whole number of samples: the edges
// fall between samples, band-limited, so there is no aliasing even at the top note, 7,902 Hz)
// for exactly its ticks.
//
// - From one pitch straight to another (legato) the wave goes on in phase, at full level: no
//   dip, no click. The same divisor set again (a repeated note) starts its wave afresh.
// - Only where sound begins after silence, or ends into it, is the edge softened: a short fade
//   that starts at the onset and ends at the end, so neither moves.
// - Silence (the speaker off, or a wave above hearing such as the silent divisor 18) is exact
//   zero.
//
// A frame is rendered only once the input is known a fade's length and an edge's reach beyond
// it (or has finished): a fade-out and the edges near a frame depend on what comes after it.
//
// Nothing is allocated after construction in normal use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "frontend/audio/band_limited_step.h"
#include "frontend/audio/speaker_model.h"
#include "machine/speaker.h"

namespace vurnu::frontend {

class SquareWaveSynth final : public SpeakerModel {
 public:
  // The fade where sound begins after silence or ends into it.
  static constexpr double kFadeSeconds = 0.001;

  explicit SquareWaveSynth(std::uint32_t sample_rate_hz);

  void Hold(machine::SpeakerState state, std::uint64_t ticks) override;
  void Finish() override;
  void Restart() override;
  std::uint64_t ReadyFrames() const override;
  std::size_t Render(std::span<float> out) override;

 private:
  // Times are counted in half periods of the timer's input clock, 1 / 2,386,360 s: every tick
  // and every edge of every wave falls on a whole number of them. Multiplied by the sample
  // rate they compare exactly with frame n, which lies at n * 2,386,360 of the same units.
  using HalfPeriods = std::int64_t;
  using Scaled = std::int64_t;  // half periods times the sample rate
  static constexpr HalfPeriods kOpenEnd = INT64_MAX;
  static constexpr std::size_t kChunkFrames = 1024;
  static constexpr std::size_t kAccumulatorFrames = 2048;  // > chunk + edge correction width
  static constexpr std::uint64_t kRingMask = kAccumulatorFrames - 1;

  struct Note {
    HalfPeriods on;
    HalfPeriods off;     // kOpenEnd while it still sounds at the input's end
    HalfPeriods origin;  // where a high half of the wave began: edge k lies at origin + k * divisor
    std::int64_t divisor;
    bool fade_in;        // begins after silence
    bool fade_out;       // ends into silence
    float level_before;  // the sound just before `on`: 0 after silence, else the note before's
    bool onset_pending = true;   // the step at `on` is not yet added
    std::int64_t next_edge = 0;  // the first edge after `on` whose correction is not yet added
  };

  // True for a divisor whose wave lies below half the sample rate (divisor 0 is off, and the
  // silent divisor 18 is far above hearing).
  bool IsAudible(std::uint16_t divisor) const;
  void Apply(machine::SpeakerState state);
  void StartNote(std::int64_t divisor, HalfPeriods at);
  void RenderChunk(float* out, std::size_t frames);
  void AddCorrections(Note& note, std::int64_t before_frame);
  void AddStep(Scaled at, float height);
  void RenderNoteFrames(const Note& note, std::uint64_t from, std::uint64_t to, float* out);
  float GainAt(const Note& note, Scaled at) const;
  Scaled ScaledTime(HalfPeriods time) const { return time * sample_rate_hz_; }
  Scaled OffScaled(const Note& note) const {
    return note.off == kOpenEnd ? INT64_MAX : ScaledTime(note.off);
  }

  std::uint32_t sample_rate_hz_;
  std::uint32_t fade_frames_;
  std::uint32_t lookahead_frames_;
  BandLimitedStep step_;

  std::vector<Note> notes_;  // in time order; [first_note_, size) still matter
  std::size_t first_note_ = 0;
  std::optional<std::uint32_t> current_change_;
  std::uint64_t input_ticks_ = 0;
  std::uint64_t output_position_ = 0;
  bool finished_ = false;
  std::array<float, kAccumulatorFrames> corrections_{};  // ring, by absolute frame
};

}  // namespace vurnu::frontend
