// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/square_wave_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vurnu::frontend::audio {
namespace {

// A half period of divisor d is d * sample_rate / kEdgeDenominator frames: exact integers, so
// edges never drift and the naive wave and its corrections agree on every edge.
constexpr std::uint64_t kEdgeDenominator = 2 * std::uint64_t{machine::kTimerInputHz};
constexpr int kHalfWidth = BandLimitedStep::kHalfWidthFrames;

// Gain of a fade at `x` frames into it: a raised cosine from 0 to 1 over `fade` frames.
double Ramp(double x, double fade) {
  if (x <= 0.0) return 0.0;
  if (x >= fade) return 1.0;
  const double s = std::sin(std::numbers::pi / 2.0 * x / fade);
  return s * s;
}

}  // namespace

SquareWaveSynth::SquareWaveSynth(const SynthOptions& options)
    : sample_rate_hz_(options.sample_rate_hz),
      fade_frames_(static_cast<std::uint32_t>(std::lround(kFadeSeconds * options.sample_rate_hz))),
      // An edge's correction reaches kHalfWidth frames ahead and its height depends on a fade
      // up to fade_frames_ beyond it (plus the half frame the fades are centred on).
      lookahead_frames_(std::max<std::uint32_t>(fade_frames_ + kHalfWidth, 2 * kHalfWidth) + 2) {
  fade_table_.resize(fade_frames_);
  for (std::uint32_t k = 0; k < fade_frames_; ++k) {
    fade_table_[k] = static_cast<float>(Ramp(k + 0.5, fade_frames_));
  }
  if (options.speaker_filter) filter_.emplace(sample_rate_hz_);
  notes_.reserve(64);
}

bool SquareWaveSynth::IsAudible(std::uint16_t divisor) const {
  // The wave is 1,193,180 / divisor Hz; audible below half the sample rate.
  return divisor != 0 &&
         std::uint64_t{machine::kTimerInputHz} * 2 < std::uint64_t{divisor} * sample_rate_hz_;
}

void SquareWaveSynth::Hold(machine::SpeakerState state, std::uint64_t frames) {
  if (finished_) return;
  if (!current_change_ || state.change_count != *current_change_) {
    current_change_ = state.change_count;
    if (notes_.size() > first_note_ && notes_.back().end == kOpenEnd) {
      if (notes_.back().start == input_end_) {
        notes_.pop_back();
      } else {
        notes_.back().end = input_end_;
      }
    }
    if (IsAudible(state.divisor)) {
      notes_.push_back(Note{.start = input_end_,
                            .end = kOpenEnd,
                            .edge_step = std::uint64_t{state.divisor} * sample_rate_hz_});
    }
  }
  input_end_ += frames;
}

void SquareWaveSynth::Finish() {
  if (finished_) return;
  Hold({0, current_change_.value_or(0) + 1}, 0);
  finished_ = true;
}

std::uint64_t SquareWaveSynth::ReadyFrames() const {
  const std::uint64_t known = finished_                        ? input_end_
                              : input_end_ > lookahead_frames_ ? input_end_ - lookahead_frames_
                                                               : 0;
  return known > output_position_ ? known - output_position_ : 0;
}

std::size_t SquareWaveSynth::Render(std::span<float> out) {
  const auto frames = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), ReadyFrames()));
  for (std::size_t done = 0; done < frames;) {
    const std::size_t chunk = std::min(kChunkFrames, frames - done);
    RenderChunk(out.data() + done, chunk);
    done += chunk;
  }
  return frames;
}

float SquareWaveSynth::FadeAt(const Note& note, double time) const {
  const double fade = fade_frames_;
  const double rise = Ramp(time - static_cast<double>(note.start) + 0.5, fade);
  if (note.end == kOpenEnd) return static_cast<float>(rise);
  return static_cast<float>(std::min(rise, Ramp(static_cast<double>(note.end) - 0.5 - time, fade)));
}

float SquareWaveSynth::FadeAtFrame(const Note& note, std::uint64_t frame) const {
  const std::uint64_t from_start = frame - note.start;
  float gain = from_start < fade_frames_ ? fade_table_[from_start] : 1.0f;
  if (note.end != kOpenEnd) {
    const std::uint64_t to_end = note.end - 1 - frame;
    if (to_end < fade_frames_) gain = std::min(gain, fade_table_[to_end]);
  }
  return gain;
}

float SquareWaveSynth::NaiveSample(const Note& note, std::uint64_t frame) const {
  // The naive wave switches one frame after the whole part of each edge's position (the
  // convention of BandLimitedStep); it starts high.
  const std::uint64_t scaled = (frame - note.start) * kEdgeDenominator;
  const std::uint64_t edges_passed =
      scaled == 0 ? 0 : (scaled + note.edge_step - 1) / note.edge_step - 1;
  const float level = (edges_passed % 2 == 0) ? kAmplitude : -kAmplitude;
  return level * FadeAtFrame(note, frame);
}

void SquareWaveSynth::AddEdgeCorrections(Note& note, std::uint64_t before_frame) {
  constexpr std::uint64_t kMask = kAccumulatorFrames - 1;
  static_assert((kAccumulatorFrames & kMask) == 0);
  for (;; ++note.next_edge) {
    const std::uint64_t scaled = note.next_edge * note.edge_step;
    const std::uint64_t base = note.start + scaled / kEdgeDenominator;
    if (base >= before_frame || base >= note.end) return;
    const double fraction = static_cast<double>(scaled % kEdgeDenominator) / kEdgeDenominator;
    const float sign = note.next_edge % 2 == 1 ? -1.0f : 1.0f;
    const float height =
        2.0f * kAmplitude * sign * FadeAt(note, static_cast<double>(base) + fraction);
    if (height == 0.0f) continue;
    std::array<float, BandLimitedStep::kTaps> taps{};
    step_.AddCorrection(taps.data(), fraction, height);
    // Each note's sound stays inside its own frames.
    const std::uint64_t first = base + 1 - kHalfWidth;
    for (std::size_t tap = 0; tap < taps.size(); ++tap) {
      const std::uint64_t frame = first + tap;
      if (frame < note.start || frame >= note.end || frame < output_position_) continue;
      corrections_[frame & kMask] += taps[tap];
    }
  }
}

void SquareWaveSynth::RenderChunk(float* out, std::size_t frames) {
  constexpr std::uint64_t kMask = kAccumulatorFrames - 1;
  const std::uint64_t begin = output_position_;
  const std::uint64_t end = begin + frames;
  for (std::size_t i = first_note_; i < notes_.size(); ++i) {
    if (notes_[i].start >= end + kHalfWidth) break;
    AddEdgeCorrections(notes_[i], end + kHalfWidth);
  }
  std::size_t note = first_note_;
  for (std::uint64_t frame = begin; frame < end; ++frame) {
    while (note < notes_.size() && notes_[note].end <= frame) ++note;
    float sample = corrections_[frame & kMask];
    corrections_[frame & kMask] = 0.0f;
    if (note < notes_.size() && notes_[note].start <= frame)
      sample += NaiveSample(notes_[note], frame);
    out[frame - begin] = sample;
  }
  while (first_note_ < notes_.size() && notes_[first_note_].end <= end) ++first_note_;
  if (first_note_ == notes_.size()) {
    notes_.clear();
    first_note_ = 0;
  } else if (first_note_ >= 32) {
    notes_.erase(notes_.begin(), notes_.begin() + static_cast<std::ptrdiff_t>(first_note_));
    first_note_ = 0;
  }
  output_position_ = end;
  if (filter_) filter_->Process(std::span<float>(out, frames));
}

}  // namespace vurnu::frontend::audio
