// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/square_wave_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frontend/audio/tick_frames.h"

namespace vurnu::frontend {
namespace {

constexpr std::int64_t kHalfPeriodsPerSecond = 2 * std::int64_t{machine::kTimerInputHz};
constexpr std::int64_t kHalfPeriodsPerTick = 2 * std::int64_t{machine::kTimerPeriodsPerPlayerTick};
constexpr int kHalfWidth = BandLimitedStep::kHalfWidthFrames;

// Gain of a fade `x` frames into it: a raised cosine from 0 to 1 over `fade` frames. It
// starts and ends flat, so the sound leaves silence and returns to it without a click.
double Ramp(double x, double fade) {
  if (x <= 0.0) return 0.0;
  if (x >= fade) return 1.0;
  const double s = std::sin(std::numbers::pi / 2.0 * x / fade);
  return s * s;
}

// The wave's shape, and the only place it is written: high from its origin, and each edge
// (counted from 1) turns it over, so it is low after an odd number of edges.
float Level(std::int64_t edges_passed) {
  return edges_passed % 2 == 0 ? kSpeakerAmplitude : -kSpeakerAmplitude;
}

// The height of edge `edge`: from the level before it to the level after it.
float EdgeHeight(std::int64_t edge) {
  return Level(edge) - Level(edge - 1);
}

}  // namespace

SquareWaveSynth::SquareWaveSynth(std::uint32_t sample_rate_hz)
    : sample_rate_hz_(sample_rate_hz),
      fade_frames_(static_cast<std::uint32_t>(std::lround(kFadeSeconds * sample_rate_hz))),
      // An edge's correction reaches kHalfWidth frames ahead and its height depends on a fade
      // up to fade_frames_ beyond it (plus the fraction of a frame the edge lies off the grid).
      lookahead_frames_(std::max<std::uint32_t>(fade_frames_ + kHalfWidth, 2 * kHalfWidth) + 2) {
  static_assert((kAccumulatorFrames & kRingMask) == 0, "a power of two");
  notes_.reserve(64);
}

bool SquareWaveSynth::IsAudible(std::uint16_t divisor) const {
  // The wave is 1,193,180 / divisor Hz; audible below half the sample rate.
  return divisor != 0 && kHalfPeriodsPerSecond < std::int64_t{divisor} * sample_rate_hz_;
}

void SquareWaveSynth::Hold(machine::SpeakerState state, std::uint64_t ticks) {
  if (finished_ || ticks == 0) return;
  Apply(state);
  input_ticks_ += ticks;
}

void SquareWaveSynth::Finish() {
  if (finished_) return;
  Apply({0, current_change_.value_or(0) + 1});
  finished_ = true;
}

void SquareWaveSynth::Restart() {
  notes_.clear();
  first_note_ = 0;
  current_change_.reset();
  input_ticks_ = 0;
  output_position_ = 0;
  finished_ = false;
  corrections_.fill(0.0f);
}

void SquareWaveSynth::Apply(machine::SpeakerState state) {
  if (current_change_ && state.change_count == *current_change_) return;
  current_change_ = state.change_count;
  const HalfPeriods now = static_cast<HalfPeriods>(input_ticks_) * kHalfPeriodsPerTick;
  const bool audible = IsAudible(state.divisor);
  if (!notes_.empty() && notes_.back().off == kOpenEnd) {
    notes_.back().off = now;
    notes_.back().fade_out = !audible;
  }
  if (audible) StartNote(state.divisor, now);
}

void SquareWaveSynth::StartNote(std::int64_t divisor, HalfPeriods at) {
  Note note{.on = at,
            .off = kOpenEnd,
            .origin = at,
            .divisor = divisor,
            .fade_in = true,
            .fade_out = false,
            .level_before = 0.0f};
  if (!notes_.empty() && notes_.back().off == at && !notes_.back().fade_out) {
    // Straight on from the note before: no fade, and a new pitch takes up the wave where the
    // old one was in its cycle (to the nearest half period of the timer's clock).
    const Note& before = notes_.back();
    note.fade_in = false;
    if (divisor != before.divisor) {
      const HalfPeriods into_cycle = (at - before.origin) % (2 * before.divisor);
      note.origin = at - (2 * into_cycle * divisor + before.divisor) / (2 * before.divisor);
    }
    const std::int64_t edges_before = (at - before.origin - 1) / before.divisor;
    note.level_before = Level(edges_before) * GainAt(before, ScaledTime(at));
  }
  note.next_edge = (at - note.origin) / divisor + 1;
  notes_.push_back(note);
}

std::uint64_t SquareWaveSynth::ReadyFrames() const {
  const std::uint64_t input_frames = FramesAfterTicks(input_ticks_, sample_rate_hz_);
  const std::uint64_t known = finished_                          ? input_frames
                              : input_frames > lookahead_frames_ ? input_frames - lookahead_frames_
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

float SquareWaveSynth::GainAt(const Note& note, Scaled at) const {
  const double fade = fade_frames_;
  double gain = 1.0;
  if (note.fade_in) {
    gain = Ramp(static_cast<double>(at - ScaledTime(note.on)) / kHalfPeriodsPerSecond, fade);
  }
  if (note.fade_out) {
    gain = std::min(gain,
                    Ramp(static_cast<double>(OffScaled(note) - at) / kHalfPeriodsPerSecond, fade));
  }
  return static_cast<float>(gain);
}

void SquareWaveSynth::AddStep(Scaled at, float height) {
  const std::int64_t base = at / kHalfPeriodsPerSecond;
  const double fraction =
      static_cast<double>(at % kHalfPeriodsPerSecond) / static_cast<double>(kHalfPeriodsPerSecond);
  std::array<float, BandLimitedStep::kTaps> taps{};
  step_.AddCorrection(taps.data(), fraction, height);
  const std::int64_t first = base + 1 - kHalfWidth;
  for (std::size_t tap = 0; tap < taps.size(); ++tap) {
    const std::int64_t frame = first + static_cast<std::int64_t>(tap);
    // What falls before the output so far is before the note too: silence.
    if (frame < static_cast<std::int64_t>(output_position_)) continue;
    corrections_[static_cast<std::uint64_t>(frame) & kRingMask] += taps[tap];
  }
}

void SquareWaveSynth::AddCorrections(Note& note, std::int64_t before_frame) {
  const Scaled limit = before_frame * kHalfPeriodsPerSecond;
  if (note.onset_pending) {
    const Scaled at = ScaledTime(note.on);
    if (at >= limit) return;
    note.onset_pending = false;
    // After silence the fade starts from nothing: there is no step.
    if (!note.fade_in) {
      const float level = Level((note.on - note.origin) / note.divisor) * GainAt(note, at);
      if (level != note.level_before) AddStep(at, level - note.level_before);
    }
  }
  for (;; ++note.next_edge) {
    const HalfPeriods edge = note.origin + note.next_edge * note.divisor;
    if (edge >= note.off) return;
    const Scaled at = ScaledTime(edge);
    if (at >= limit) return;
    const float height = EdgeHeight(note.next_edge) * GainAt(note, at);
    if (height != 0.0f) AddStep(at, height);
  }
}

void SquareWaveSynth::RenderNoteFrames(const Note& note, std::uint64_t from, std::uint64_t to,
                                       float* out) {
  // The naive wave at frame n has passed every edge before it (an edge exactly on a frame
  // is passed on the next one, the convention of BandLimitedStep).
  const Scaled edge_spacing = note.divisor * sample_rate_hz_;
  const Scaled origin = ScaledTime(note.origin);
  Scaled at = static_cast<Scaled>(from) * kHalfPeriodsPerSecond;
  std::int64_t edges_passed = (at - origin - 1) / edge_spacing;
  Scaled next_edge = origin + (edges_passed + 1) * edge_spacing;
  float level = Level(edges_passed);
  const Scaled fade_frames = Scaled{fade_frames_} * kHalfPeriodsPerSecond;
  const Scaled fade_in_until = note.fade_in ? ScaledTime(note.on) + fade_frames : INT64_MIN;
  const Scaled fade_out_from = note.fade_out ? OffScaled(note) - fade_frames : INT64_MAX;
  for (std::uint64_t frame = from; frame < to; ++frame, at += kHalfPeriodsPerSecond) {
    // An audible wave has more than a frame between its edges.
    if (at > next_edge) {
      level = Level(++edges_passed);
      next_edge += edge_spacing;
    }
    float sample = level;
    if (at < fade_in_until || at > fade_out_from) sample *= GainAt(note, at);
    float& correction = corrections_[frame & kRingMask];
    *out++ = correction + sample;
    correction = 0.0f;
  }
}

void SquareWaveSynth::RenderChunk(float* out, std::size_t frames) {
  const std::uint64_t begin = output_position_;
  const std::uint64_t end = begin + frames;
  const auto edges_before = static_cast<std::int64_t>(end) + kHalfWidth;
  for (std::size_t i = first_note_; i < notes_.size(); ++i) {
    if (ScaledTime(notes_[i].on) >= edges_before * kHalfPeriodsPerSecond) break;
    AddCorrections(notes_[i], edges_before);
  }
  // A note covers the frames after its onset, up to its end: through it when the next note
  // takes over there, before it when silence does.
  const auto first_frame = [&](const Note& note) {
    return static_cast<std::uint64_t>(ScaledTime(note.on) / kHalfPeriodsPerSecond) + 1;
  };
  const auto end_frame = [&](const Note& note) -> std::uint64_t {
    if (note.off == kOpenEnd) return UINT64_MAX;
    const Scaled off = ScaledTime(note.off);
    return static_cast<std::uint64_t>(note.fade_out ? (off + kHalfPeriodsPerSecond - 1) /
                                                          kHalfPeriodsPerSecond
                                                    : off / kHalfPeriodsPerSecond + 1);
  };
  std::size_t note = first_note_;
  for (std::uint64_t frame = begin; frame < end;) {
    while (note < notes_.size() && end_frame(notes_[note]) <= frame) ++note;
    std::uint64_t stop = end;
    if (note < notes_.size()) {
      const std::uint64_t note_begins = first_frame(notes_[note]);
      if (note_begins <= frame) {
        stop = std::min(end, end_frame(notes_[note]));
        RenderNoteFrames(notes_[note], frame, stop, out + (frame - begin));
        frame = stop;
        continue;
      }
      stop = std::min(end, note_begins);
    }
    // Silence is exact zero: what edge corrections reach into it is dropped.
    for (; frame < stop; ++frame) {
      out[frame - begin] = 0.0f;
      corrections_[frame & kRingMask] = 0.0f;
    }
  }
  while (first_note_ < notes_.size() && end_frame(notes_[first_note_]) <= end) ++first_note_;
  if (first_note_ == notes_.size()) {
    notes_.clear();
    first_note_ = 0;
  } else if (first_note_ >= 32) {
    notes_.erase(notes_.begin(), notes_.begin() + static_cast<std::ptrdiff_t>(first_note_));
    first_note_ = 0;
  }
  output_position_ = end;
}

}  // namespace vurnu::frontend
